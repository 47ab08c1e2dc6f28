#include "platform/QtTextsJa.h"

#include <cstring>

namespace {

struct TText {
  const char* context;
  const char* source;
  const char16_t* japanese;
};

// The texts, as Explorer and the Japanese desktops name them.
constexpr TText kTexts[] = {
    {"QAbstractFileIconProvider", "Folder", u"フォルダー"},
    {"QAbstractFileIconProvider", "File Folder", u"ファイル フォルダー"},
    {"QAbstractFileIconProvider", "Drive", u"ドライブ"},
    {"QAbstractFileIconProvider", "File", u"ファイル"},
    {"QAbstractFileIconProvider", "Shortcut", u"ショートカット"},
    {"QAbstractFileIconProvider", "Alias", u"エイリアス"},
    {"QAbstractFileIconProvider", "Unknown", u"不明"},
};

}  // namespace

QString TQtTextsJa::translate(const char* context, const char* sourceText, const char*, int) const {
  if (!context || !sourceText) return {};
  for (const TText& t : kTexts)
    if (std::strcmp(context, t.context) == 0 && std::strcmp(sourceText, t.source) == 0)
      return QString::fromUtf16(t.japanese);
  return {};
}
