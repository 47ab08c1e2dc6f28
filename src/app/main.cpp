// Orlenta: start the application, the main window and the data module.
#include "app/Composition.h"
#include "app/DataModule.h"
#include "app/HelpPictures.h"
#include "app/Main.h"
#include "common/PathBytes.h"
#include "platform/Fonts.h"
#include "platform/QtPrompt.h"
#include "zelmo/ZelmoCommands.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  // The name only: a display name would be appended to every window title
  // on X11 ("ファイルを保存 — Orlenta"); message boxes without a caption
  // still read "Orlenta".
  QApplication::setApplicationName(QStringLiteral("Orlenta"));
  // The standard dialogs (files, colours) in Japanese, like the rest.
  InstallQtTranslations();
  // The program asks for the Windows Japanese fonts by name; on Linux they
  // are served by the IPA fonts (or Noto CJK).
  InstallJapaneseFontSubstitutions();
  QApplication::setFont(JapaneseFont(UiFontName(), 12));

  // From the argument bytes themselves (QApplication has taken its own
  // options out of them): Qt's list would replace the bytes of a file name
  // that is not UTF-8, and that file could not be opened.
  QStringList arguments = PathBytes::Arguments(argc, argv);
  // The help's pictures are taken from the real windows (scripts/help-pictures.sh).
  const QString pictures = THelpPictures::TakeOption(arguments);

  // The composition root: the long-lived parts first (the document among
  // them), the window next, then the data module that joins them (the window
  // owns and deletes it).
  TComposition parts;
  TOrlentaMainForm mainForm(arguments, nullptr, &parts.Document());
  TQtPrompt prompt([&mainForm]() -> QWidget* {
    QWidget* active = QApplication::activeModalWidget();
    return active ? active : &mainForm;
  });
  SetPrompt(&prompt);
  // The open and save dialogs show the preview panel of Zelmo files.
  mainForm.Zelmo()->HookFileDialogs(prompt);
  new TDatas(&mainForm, parts);
  mainForm.show();
  if (!pictures.isEmpty()) {
    new THelpPictures(mainForm, pictures, [](const QStringList& missing) {
      for (const QString& file : missing) std::fprintf(stderr, "not taken: %s\n", qPrintable(file));
      QCoreApplication::exit(missing.isEmpty() ? 0 : 1);
    });
  }
  const int result = app.exec();
  SetPrompt(nullptr);
  return result;
}
