// The real dialogs behind the prompt seam: which button a click returns, the
// default and escape buttons, input boxes, file filters; and the system
// folders the folder menu opens.
#include "ScopedEnv.h"
#include "platform/DirInfo.h"
#include "platform/QtPrompt.h"
#include "WaitUntil.h"
#include "ModalDialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <functional>

namespace {

// Calls |ask|, runs |action| on the modal dialog it shows, and gives back
// |ask|'s answer.
template <class F>
auto Answer(F ask, const std::function<void(QWidget*)>& action) {
  decltype(ask()) answer{};
  const bool shown = WithModalWidget([&] { answer = ask(); },
                                     [&](QWidget& box) {
                                       action(&box);
                                       return true;
                                     });
  EXPECT_TRUE(shown) << "no modal dialog showed";
  return answer;
}

QPushButton* ButtonWithText(QWidget* box, const QString& text) {
  for (QPushButton* button : box->findChildren<QPushButton*>())
    if (button->text() == text) return button;
  return nullptr;
}

TMessageRequest ReplaceQuestion() {
  TMessageRequest request;
  request.kind = TPromptKind::Confirmation;
  request.text = QStringLiteral("選択文字列を削除しますか？");
  request.buttons = pbYes | pbNo | pbAbort | pbYesToAll;
  request.defaultButton = pbYes;
  return request;
}

TEST(QtPrompt, ClickedButtonIsReturned) {
  TQtPrompt prompt([] { return nullptr; });
  const struct {
    const char* caption;
    TPromptButton expected;
  } cases[] = {{"はい(&Y)", pbYes}, {"いいえ(&N)", pbNo}, {"中止(&A)", pbAbort}, {"すべてはい(&L)", pbYesToAll}};
  for (const auto& c : cases) {
    const TPromptButton answer = Answer([&] { return prompt.Message(ReplaceQuestion()); },
                                        [&c](QWidget* box) {
                                          QPushButton* button = ButtonWithText(box, QString::fromUtf8(c.caption));
                                          ASSERT_NE(button, nullptr) << c.caption;
                                          button->click();
                                        });
    EXPECT_EQ(answer, c.expected) << c.caption;
  }
}

TEST(QtPrompt, DefaultAndEscapeButtons) {
  TQtPrompt prompt([] { return nullptr; });
  TMessageRequest request;
  request.text = QStringLiteral("一覧を削除します。よろしいですか？");
  request.buttons = pbYes | pbNo;
  request.defaultButton = pbNo;
  EXPECT_EQ(Answer([&] { return prompt.Message(request); },
                   [](QWidget* box) {
                     auto* messageBox = qobject_cast<QMessageBox*>(box);
                     ASSERT_NE(messageBox, nullptr);
                     EXPECT_EQ(messageBox->defaultButton()->text(), QStringLiteral("いいえ(&N)"));
                     EXPECT_EQ(messageBox->text(), QStringLiteral("一覧を削除します。よろしいですか？"));
                     QTest::keyClick(box, Qt::Key_Escape);
                   }),
            pbNo);
  // With a Cancel button, Escape means Cancel.
  request.buttons = pbYes | pbNo | pbCancel;
  EXPECT_EQ(Answer([&] { return prompt.Message(request); }, [](QWidget* box) { QTest::keyClick(box, Qt::Key_Escape); }),
            pbCancel);
}

TEST(QtPrompt, MessageTextsUseLineFeeds) {
  TQtPrompt prompt([] { return nullptr; });
  TMessageRequest request;
  request.text = QStringLiteral("一行目\r\n二行目");
  EXPECT_EQ(Answer([&] { return prompt.Message(request); },
                   [](QWidget* box) {
                     EXPECT_EQ(qobject_cast<QMessageBox*>(box)->text(), QStringLiteral("一行目\n二行目"));
                     qobject_cast<QMessageBox*>(box)->button(QMessageBox::Ok)->click();
                   }),
            pbOk);
}

TEST(QtPrompt, InputBoxAcceptedOrCancelled) {
  TQtPrompt prompt([] { return nullptr; });
  TInputRequest request;
  request.prompt = QStringLiteral("名前を入力してください");
  request.value = QStringLiteral("user");
  request.maxLength = 8;
  TInputAnswer answer = Answer([&] { return prompt.Input(request); },
                               [](QWidget* box) {
                                 auto* edit = box->findChild<QLineEdit*>();
                                 ASSERT_NE(edit, nullptr);
                                 EXPECT_EQ(edit->text(), QStringLiteral("user"));
                                 EXPECT_EQ(edit->maxLength(), 8);
                                 edit->setText(QStringLiteral("作曲者"));
                                 qobject_cast<QDialog*>(box)->accept();
                               });
  EXPECT_TRUE(answer.accepted);
  EXPECT_EQ(answer.value, QStringLiteral("作曲者"));
  answer = Answer([&] { return prompt.Input(request); }, [](QWidget* box) { qobject_cast<QDialog*>(box)->reject(); });
  EXPECT_FALSE(answer.accepted);
}

// A script's input box with no limit of its own keeps a text longer than
// QLineEdit's default 32 767 characters.
TEST(QtPrompt, InputBoxWithoutALimitKeepsALongTextWhole) {
  TQtPrompt prompt([] { return nullptr; });
  TInputRequest request;
  request.prompt = QStringLiteral("文字列");
  request.value = QString(40000, u'あ');
  const TInputAnswer answer =
      Answer([&] { return prompt.Input(request); }, [](QWidget* box) { qobject_cast<QDialog*>(box)->accept(); });
  EXPECT_TRUE(answer.accepted);
  EXPECT_EQ(answer.value, request.value);
}

TEST(QtPrompt, FiltersBecomeQtNameFilters) {
  EXPECT_EQ(TQtPrompt::QtFilters(QStringLiteral(
                "Zelmoファイル(*.zmo,*.128)|*.zmo;*.128|MIDIファイル(*.mid)|*.mid|すべてのファイル|*")),
            QStringList({QStringLiteral("Zelmoファイル(*.zmo,*.128) (*.zmo *.128)"),
                         QStringLiteral("MIDIファイル(*.mid) (*.mid)"), QStringLiteral("すべてのファイル (*)")}));
  // A dangling description without patterns is dropped.
  EXPECT_EQ(TQtPrompt::QtFilters(QStringLiteral("text|*.txt|broken")), QStringList({QStringLiteral("text (*.txt)")}));
}

QStringList ComboTexts(QWidget* dialog, const char* name) {
  QStringList texts;
  if (auto* combo = dialog->findChild<QComboBox*>(QString::fromLatin1(name)))
    for (int i = 0; i < combo->count(); ++i) texts << combo->itemText(i);
  return texts;
}

QStringList ButtonTexts(QWidget* dialog) {
  QStringList texts;
  for (QPushButton* button : dialog->findChildren<QPushButton*>())
    if (button->isVisible()) texts << button->text();
  return texts;
}

TEST(QtPrompt, FileDialogsReadInJapaneseAndShowEachPatternOnce) {
  ASSERT_TRUE(InstallQtTranslations()) << "qtbase_ja.qm missing (Debian package qt6-translations-l10n)";
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  TQtPrompt prompt([] { return nullptr; });
  TFileRequest request;
  request.initialDir = folder.path();
  request.filter = QStringLiteral("Zelmoファイル(*.zmo,*.128)|*.zmo;*.128|MIDIファイル(*.mid)|*.mid|すべてのファイル|*");
  request.defaultExt = QStringLiteral("zmo");
  const QStringList shownFilters{QStringLiteral("Zelmoファイル(*.zmo,*.128)"), QStringLiteral("MIDIファイル(*.mid)"),
                                 QStringLiteral("すべてのファイル")};

  EXPECT_FALSE(Answer([&] { return prompt.OpenFile(request); }, [&](QWidget* dialog) {
    EXPECT_EQ(ComboTexts(dialog, "fileTypeCombo"), shownFilters);
    EXPECT_EQ(dialog->findChild<QLabel*>(QStringLiteral("fileNameLabel"))->text(), QStringLiteral("ファイル名(&N):"));
    EXPECT_EQ(dialog->findChild<QLabel*>(QStringLiteral("fileTypeLabel"))->text(), QStringLiteral("ファイルの種類:"));
    EXPECT_EQ(ButtonTexts(dialog), QStringList({QStringLiteral("開く(&O)"), QStringLiteral("キャンセル")}));
    qobject_cast<QDialog*>(dialog)->reject();
  }).accepted);

  // The save dialog: its own title exactly, the Save button, and the filter
  // picked in the list comes back by its number.
  request.title = QStringLiteral("ファイルを保存");
  request.filter = QStringLiteral("Zelmoファイル(*.zmo,*.128)|*.zmo;*.128|すべてのファイル|*");
  const TFileAnswer answer = Answer([&] { return prompt.SaveFile(request); }, [&](QWidget* dialog) {
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("ファイルを保存"));
    EXPECT_EQ(ComboTexts(dialog, "fileTypeCombo"), QStringList({shownFilters[0], shownFilters[2]}));
    EXPECT_EQ(ButtonTexts(dialog), QStringList({QStringLiteral("保存(&S)"), QStringLiteral("キャンセル")}));
    auto* fileDialog = qobject_cast<QFileDialog*>(dialog);
    fileDialog->selectNameFilter(QStringLiteral("すべてのファイル (*)"));
    fileDialog->selectFile(QStringLiteral("song.zmo"));
    QPushButton* save = ButtonWithText(dialog, QStringLiteral("保存(&S)"));
    ASSERT_NE(save, nullptr);
    save->click();
  });
  EXPECT_TRUE(answer.accepted);
  EXPECT_EQ(answer.path, QDir::toNativeSeparators(QDir(folder.path()).filePath(QStringLiteral("song.zmo"))));
  EXPECT_EQ(answer.filterIndex, 2);
}

// A text with no Japanese in it: English words ("Folder", "Date Modified",
// "26 bytes", "Dec") where the list should read Japanese.  Digits and signs
// alone ("2026/12/16 1:15", "1.21 KB") are no words.
bool EnglishOnly(const QString& text) {
  static const QRegularExpression word(QStringLiteral("[A-Za-z]{2,}"));
  for (QChar c : text)
    if (c.unicode() > 0x7f) return false;
  return text.contains(word) && !QRegularExpression(QStringLiteral("^[0-9.,:/ ]*[KMGT]?B$")).match(text).hasMatch();
}

// The open dialog's detail list: every column header and the texts of a
// folder's and a file's row read in Japanese, and every column is wide
// enough for its header and its texts and shows without scrolling.
TEST(QtPrompt, TheFileListReadsInJapaneseAndShowsEveryColumn) {
  InstallQtTranslations();
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("songs")));
  QFile file(QDir(folder.path()).filePath(QStringLiteral("a.zmo")));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("cde\r\n");
  file.close();
  TQtPrompt prompt([] { return nullptr; });
  TFileRequest request;
  request.initialDir = folder.path();
  request.filter = QStringLiteral("すべてのファイル|*");
  bool checked = false;
  EXPECT_FALSE(Answer([&] { return prompt.OpenFile(request); }, [&](QWidget* shown) {
    auto* dialog = qobject_cast<QFileDialog*>(shown);
    auto* list = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
    ASSERT_NE(list, nullptr);
    QAbstractItemModel* model = list->model();
    const QModelIndex root = list->rootIndex();
    // The folder is read by another thread.
    ASSERT_TRUE(WaitUntil(
        [&] {
          if (model->rowCount(root) != 2) return false;
          for (int row = 0; row < 2; ++row)
            if (model->index(row, 3, root).data().toString().isEmpty()) return false;
          return true;
        },
        "the file list"));
    WaitForPostedEvents();  // the columns follow the texts
    QHeaderView* header = list->header();
    for (int c = 0; c < 4; ++c) {
      const QString caption = model->headerData(c, Qt::Horizontal).toString();
      EXPECT_FALSE(caption.isEmpty()) << c;
      EXPECT_FALSE(EnglishOnly(caption)) << caption.toStdString();
    }
    for (int row = 0; row < 2; ++row) {
      const bool isFolder = model->index(row, 0, root).data().toString() == QStringLiteral("songs");
      for (int c = 1; c < 4; ++c) {
        const QString text = model->index(row, c, root).data().toString();
        if (isFolder && c == 2) EXPECT_EQ(text, QStringLiteral("フォルダー"));
        EXPECT_FALSE(EnglishOnly(text)) << row << "," << c << ": " << text.toStdString();
      }
    }
    for (int c = 1; c < 4; ++c) {
      EXPECT_GE(header->sectionSize(c), header->sectionSizeHint(c)) << c;
      EXPECT_GE(header->sectionSize(c), static_cast<QAbstractItemView*>(list)->sizeHintForColumn(c)) << c;
    }
    EXPECT_LE(header->sectionViewportPosition(3) + header->sectionSize(3), list->viewport()->width());
    EXPECT_LE(dialog->frameGeometry().width(), dialog->screen()->availableGeometry().width());
    checked = true;
    dialog->reject();
  }).accepted);
  EXPECT_TRUE(checked);
}

TEST(DirInfo, WindowsFoldersComeFromTheWinePrefix) {
  QTemporaryDir prefix;
  ScopedEnv wine("WINEPREFIX", prefix.path().toLocal8Bit());
  EXPECT_TRUE(TDirInfo::WindowsDir().isEmpty());  // no such folder yet: the menu item is disabled
  ASSERT_TRUE(QDir(prefix.path()).mkpath(QStringLiteral("drive_c/windows/system32")));
  EXPECT_EQ(TDirInfo::WindowsDir(), prefix.path() + QStringLiteral("/drive_c/windows/"));
  EXPECT_EQ(TDirInfo::SystemDir(), prefix.path() + QStringLiteral("/drive_c/windows/system32/"));
}

}  // namespace
