#include "app/HelpPictures.h"

#include "app/Main.h"
#include "commands/CommandIds.h"
#include "editor/widgets/NuvoEdit.h"
#include "palettes/Fonts.h"
#include "palettes/TextEffect.h"
#include "platform/HelpPictureList.h"
#include "platform/HelpViewer.h"
#include "zelmo/CmdOptions.h"
#include "zelmo/PathWithName.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QImage>
#include <QImageWriter>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPushButton>
#include <QPixmap>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>

#include <algorithm>
#include <cstdio>

namespace {

// The palette pages by their sheets' names, and their pictures.
struct SheetPicture {
  const char* sheet;
  const char* file;
};
constexpr SheetPicture kSheets[] = {
    {"KeyPallete", "palette-piano.png"},       {"PropertyPallete", "palette-sound.png"},
    {"InsertPallete", "palette-insert.png"},   {"EffectsPallete", "palette-effects.png"},
    {"EffecExPallete", "palette-syntax.png"},
};

constexpr const char* kSettingsPages[] = {"settings-personal.png", "settings-basic.png", "settings-play.png",
                                          "settings-coloring.png"};

constexpr int kPageWidth = 720;

void Settle() {
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
}

}  // namespace

QString THelpPictures::TakeOption(QStringList& arguments) {
  const int at = arguments.indexOf(QStringLiteral("--help-pictures"));
  if (at < 0 || at + 1 >= arguments.size()) return QString();
  const QString folder = arguments.at(at + 1);
  arguments.remove(at, 2);
  return folder;
}

THelpPictures::THelpPictures(TOrlentaMainForm& form, const QString& folder,
                             std::function<void(const QStringList&)> done, int settle)
    : QObject(&form), form_(form), folder_(folder), done_(std::move(done)), settle_(settle) {
  QDir().mkpath(folder_);
  BuildSteps();
  // The splash window and the first show go first.
  Then(settle_ * 4);
}

bool THelpPictures::Save(QWidget* widget, const QString& file) {
  if (!widget) return false;
  Settle();
  QImage image = widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
  // The page beside the contents is about 800 pixels wide: a wider window
  // is shown smaller rather than scrolled sideways.
  if (image.width() > kPageWidth) image = image.scaledToWidth(kPageWidth, Qt::SmoothTransformation);
  // A window's few colours fit a palette; the anti-aliased text keeps its
  // look with the nearest of 256 colours.
  image = image.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither | Qt::AvoidDither);
  QImageWriter writer(QDir(folder_).filePath(file), "png");
  writer.setQuality(0);  // the strongest compression
  if (!writer.write(image)) {
    std::fprintf(stderr, "%s: %s\n", qPrintable(file), qPrintable(writer.errorString()));
    return false;
  }
  taken_.insert(file);
  std::printf("%s %dx%d\n", qPrintable(file), image.width(), image.height());
  std::fflush(stdout);
  return true;
}

void THelpPictures::Then(int delay) { QTimer::singleShot(delay, this, &THelpPictures::Next); }

void THelpPictures::Next() {
  if (step_ < steps_.size()) {
    steps_[step_++]();
    return;
  }
  QStringList missing;
  for (const HelpPictures::TPicture& p : HelpPictures::kPictures)
    if (!taken_.contains(QString::fromLatin1(p.file))) missing.append(QString::fromLatin1(p.file));
  done_(missing);
}

void THelpPictures::Modal(const QString& command, const QString& objectName, std::function<void(QWidget*)> take) {
  QTimer::singleShot(settle_ * 2, this, [this, objectName, take] {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal && modal->objectName() == objectName) {
      take(modal);
    } else {
      std::fprintf(stderr, "expected the window %s, found %s\n", qPrintable(objectName),
                   modal ? qPrintable(modal->objectName()) : "none");
    }
    if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->reject();
    else if (modal) modal->close();
  });
  if (QAction* item = form_.MenuItem(command); item && item->isEnabled()) item->trigger();
  Then(settle_);
}

void THelpPictures::BuildSteps() {
  QTabWidget* palettes = form_.EditorPallete;
  steps_.push_back([this, palettes] {
    form_.resize(720, 540);
    if (palettes) palettes->setCurrentIndex(0);
    form_.Edit->SetSelection(0, 0);
    form_.Edit->setFocus();
    Then(settle_);
  });
  steps_.push_back([this] {
    Save(&form_, QStringLiteral("main.png"));
    Save(form_.statusBar(), QStringLiteral("statusbar.png"));
    Then(0);
  });
  for (const SheetPicture& sheet : kSheets) {
    steps_.push_back([this, palettes, sheet] {
      if (palettes) {
        for (int i = 0; i < palettes->count(); ++i)
          if (palettes->widget(i)->objectName() == QLatin1String(sheet.sheet)) palettes->setCurrentIndex(i);
      }
      QTimer::singleShot(settle_, this, [this, palettes, sheet] {
        // The macro list shows the song's macros, as after "再検索".
        if (auto* research = palettes->findChild<QPushButton*>(QStringLiteral("MacroResearch"))) {
          research->click();
          if (auto* macros = palettes->findChild<QListView*>(QStringLiteral("Macros")); macros && macros->model())
            macros->setCurrentIndex(macros->model()->index(0, 0));
        }
        Save(palettes, QString::fromLatin1(sheet.file));
        Then(0);
      });
    });
  }
  // The special-syntax palette's two dialogs, shown on their own.
  steps_.push_back([this, palettes] {
    if (palettes) palettes->setCurrentIndex(0);
    TFontDialog font(&form_);
    font.show();
    Settle();
    Save(&font, QStringLiteral("syntax-font.png"));
    TTextWipeDialog wipe(&form_);
    wipe.show();
    Settle();
    Save(&wipe, QStringLiteral("syntax-wipe.png"));
    Then(0);
  });
  using namespace CommandId;
  steps_.push_back([this] {
    Modal(InstList, QStringLiteral("InstViewer"), [this](QWidget* w) { Save(w, QStringLiteral("viewer-inst.png")); });
  });
  steps_.push_back([this] {
    Modal(DramList, QStringLiteral("DramViewer"), [this](QWidget* w) { Save(w, QStringLiteral("viewer-drum.png")); });
  });
  steps_.push_back([this] {
    Modal(New1, QStringLiteral("NewWriteDialog"), [this](QWidget* w) { Save(w, QStringLiteral("newfile.png")); });
  });
  steps_.push_back([this] {
    Modal(Find, QStringLiteral("SearchDialog"), [this](QWidget* w) { Save(w, QStringLiteral("search.png")); });
  });
  steps_.push_back([this] {
    Modal(Replace, QStringLiteral("ReplaceDialog"), [this](QWidget* w) { Save(w, QStringLiteral("replace.png")); });
  });
  steps_.push_back([this] {
    Modal(EditENV, QStringLiteral("OrlentaENVDialog"), [this](QWidget* w) {
      // Its designed height leaves most pages half empty.
      w->resize(w->width(), std::max(w->minimumSizeHint().height(), 480));
      auto* pages = w->findChild<QTabWidget*>();
      for (int i = 0; pages && i < pages->count() && i < 4; ++i) {
        pages->setCurrentIndex(i);
        Settle();
        Save(w, QString::fromLatin1(kSettingsPages[i]));
      }
    });
  });
  steps_.push_back([this] {
    TCmdOptionDialog options(&form_);
    options.show();
    Settle();
    Save(&options, QStringLiteral("options.png"));
    TPlayerPathInput player(&form_);
    player.show();
    Settle();
    Save(&player, QStringLiteral("player.png"));
    Then(0);
  });
  steps_.push_back([this] {
    Modal(UseScriptEditor, QStringLiteral("PPAScriptEditor"),
          [this](QWidget* w) { Save(w, QStringLiteral("script-editor.png")); });
  });
  steps_.push_back([this] {
    THelpViewer* help = THelpViewer::ShowPage(&form_, THelpViewer::ContentsUrl(THelpViewer::Book::Orlenta));
    help->resize(720, 500);
    help->Navigation()->setCurrentIndex(1);
    help->SearchText()->setText(QStringLiteral("鍵盤"));
    if (help->Hits()->count() > 0) help->Hits()->setCurrentRow(0);
    QTimer::singleShot(settle_, this, [this, help] {
      Save(help, QStringLiteral("help.png"));
      help->close();
      Then(0);
    });
  });
}
