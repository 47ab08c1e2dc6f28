#pragma once
// The open and save dialogs of the script editor.  Both go through the
// prompt seam; with the program's own file dialog they carry a panel with
// "内容をプレビューする(&P)" and a read-only box showing the first 1024
// bytes of the file under the cursor, and choosing another filter moves
// the default extension (and the typed name's extension) with it.

#include "common/Prompt.h"

class QFileDialog;

namespace TextFileDialog {

// How many bytes of a file the preview shows.
inline constexpr int kPreviewBytes = 1024;

// TTextOpenDialog / TTextSaveDialog: ask through the prompt seam with the
// text preview attached.
TFileAnswer Open(const TFileRequest& request);
TFileAnswer Save(const TFileRequest& request);

// Adds the preview panel and the filter behaviour to |dialog| (what the
// two functions above install on the program's file dialog).
void Attach(QFileDialog& dialog);

// The text the preview shows for |path|: its first kPreviewBytes bytes as
// code page 932, or empty for a pattern, a folder or an unreadable file.
QString PreviewText(const QString& path);

// The extension a filter's first pattern gives ("*.p2s" → "p2s", "*" → "").
QString ExtensionOfFilter(const QString& qtFilter);

}  // namespace TextFileDialog
