// Orlenta: start the application, the main window and the data module.
#include "DataModule.h"
#include "Main.h"
#include "QtPrompt.h"

#include <QApplication>
#include <QFont>

namespace {

// The program asks for the Windows Japanese fonts by name; on Linux they are
// served by the IPA fonts (or Noto CJK when that is what is installed).
void SubstituteJapaneseFonts() {
  QFont::insertSubstitutions(QStringLiteral("ＭＳ ゴシック"),
                             {QStringLiteral("IPAGothic"), QStringLiteral("IPAゴシック"),
                              QStringLiteral("Noto Sans Mono CJK JP"), QStringLiteral("Noto Sans CJK JP")});
  QFont::insertSubstitutions(QStringLiteral("ＭＳ Ｐゴシック"),
                             {QStringLiteral("IPAPGothic"), QStringLiteral("IPA Pゴシック"),
                              QStringLiteral("Noto Sans CJK JP"), QStringLiteral("IPAGothic")});
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Orlenta"));
  QApplication::setApplicationDisplayName(QStringLiteral("Orlenta"));
  SubstituteJapaneseFonts();
  QFont uiFont(QStringLiteral("ＭＳ Ｐゴシック"));
  uiFont.setPixelSize(12);
  QApplication::setFont(uiFont);

  QStringList arguments = QApplication::arguments();
  arguments.removeFirst();

  TOrlentaMainForm mainForm(arguments);
  TQtPrompt prompt([&mainForm]() -> QWidget* {
    QWidget* active = QApplication::activeModalWidget();
    return active ? active : &mainForm;
  });
  SetPrompt(&prompt);
  TDatas datas(&mainForm);
  mainForm.show();
  const int result = app.exec();
  SetPrompt(nullptr);
  return result;
}
