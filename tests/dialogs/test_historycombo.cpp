// The history combo box: where its entries come from and go to, the rules by
// which the typed text joins them, and what happens when its file cannot be
// written.  Every case goes through a real dialog: shown, typed into,
// closed with its buttons and destroyed.
#include "common/AppDir.h"
#include "common/Codec.h"
#include "common/FileIO.h"
#include "dialogs/HistoryCombo.h"
#include "common/HistoryLists.h"
#include "ScopedEnv.h"
#include "common/ScriptedPrompt.h"
#include "TestFiles.h"
#include "TinyFilesystem.h"
#include "WaitForWindow.h"
#include "ModalDialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <memory>

namespace {

QString U(const char* utf8) { return QString::fromUtf8(utf8); }

QStringList L(std::initializer_list<const char*> items) {
  QStringList out;
  for (const char* s : items) out << U(s);
  return out;
}

QByteArray Cp(const char* utf8) { return Cp932::Encode(U(utf8)); }

// A dialog as the program's dialogs are built: a label naming the combo,
// the combo, OK and Cancel.
struct TComboDialog {
  std::unique_ptr<QDialog> dialog = std::make_unique<QDialog>();
  QLabel* label = nullptr;
  THistoryCombo* combo = nullptr;
  QDialogButtonBox* buttons = nullptr;

  explicit TComboDialog(const char* labelText = "編曲者(&A)") {
    auto* layout = new QVBoxLayout(dialog.get());
    label = new QLabel(U(labelText), dialog.get());
    combo = new THistoryCombo(dialog.get());
    label->setBuddy(combo);
    buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog.get());
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog.get(), &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog.get(), &QDialog::reject);
    layout->addWidget(label);
    layout->addWidget(combo);
    layout->addWidget(buttons);
  }

  void Show() {
    dialog->show();
    ASSERT_TRUE(WaitForWindowExposed(dialog.get()));
  }

  // Types |text| as the user does: ASCII through the keyboard, anything else
  // committed by the input method.
  void Type(const QString& text) {
    QLineEdit* edit = combo->lineEdit();
    edit->setFocus();
    bool ascii = true;
    for (QChar c : text) ascii = ascii && c.unicode() < 0x80;
    if (ascii) {
      QTest::keyClicks(edit, text);
    } else {
      QInputMethodEvent commit;
      commit.setCommitString(text);
      QApplication::sendEvent(edit, &commit);
    }
  }

  void Destroy() { dialog.reset(); }
};

// Every test runs with its own AppDir and a prompt that would record any box.
class HistoryComboTest : public ::testing::Test {
 protected:
  QTemporaryDir home;
  std::unique_ptr<ScopedEnv> env;
  TScriptedPrompt prompt;
  THistoryLists lists;

  void SetUp() override {
    ASSERT_TRUE(home.isValid());
    env = std::make_unique<ScopedEnv>("ORLENTA_HOME", QFile::encodeName(home.path()));
  }
  void TearDown() override { EXPECT_TRUE(prompt.asked.empty()) << "a history combo showed a box"; }

  QString Path(const char* name) const { return home.filePath(U(name)); }
};

// ---------------------------------------------------------------------------
// The four load types: what the file holds before, what the drop-down shows,
// what the file holds after the dialog is closed and destroyed.

TEST_F(HistoryComboTest, LoadTypesReadAndWriteTheirFiles) {
  const QString selfIni = AppExeName() + QStringLiteral(".ini");
  struct Case {
    const char* name;
    TLoadType type;
    QString file;        // relative to AppDir; empty for ltLoadSelfIni
    const char* section; // nullptr: the default
    const char* key;
    QString onDisk;      // the file's name in AppDir
    QByteArray before;   // empty: no file
    QStringList loaded;
    const char* typed;
    QByteArray after;
  } cases[] = {
      {"own INI, other sections and keys kept", ltLoadSelfIni, QString(), nullptr, nullptr, selfIni,
       Cp("[Other]\r\nkeep=1\r\n\r\n[EnumLog]\r\nHistoryCombo=あいう,\"a b\",x\r\nzz=9\r\n\r\n"),
       L({"あいう", "a b", "x"}), "new",
       Cp("[Other]\r\nkeep=1\r\n\r\n[EnumLog]\r\nHistoryCombo=あいう,\"a b\",x,new\r\nzz=9\r\n\r\n")},
      {"own INI created when missing", ltLoadSelfIni, QString(), nullptr, nullptr, selfIni, QByteArray(), {},
       "first", Cp("[EnumLog]\r\nHistoryCombo=first\r\n\r\n")},
      {"named INI with its own section and key; names compared without case", ltLoadIni,
       QStringLiteral("names.ini"), "Hist", "Names", QStringLiteral("names.ini"),
       Cp("[hist]\r\nnames=\"Bach, J. S.\",作曲者\r\nother=1\r\n\r\n"), L({"Bach, J. S.", "作曲者"}), "x y",
       Cp("[hist]\r\nnames=\"Bach, J. S.\",作曲者,\"x y\"\r\nother=1\r\n\r\n")},
      {"text file, one entry per line", ltLoadFromFile, QStringLiteral("hist.txt"), nullptr, nullptr,
       QStringLiteral("hist.txt"), Cp("one\r\nふたつ\nthree"), L({"one", "ふたつ", "three"}), "four",
       Cp("one\r\nふたつ\r\nthree\r\nfour\r\n")},
      {"text file created when missing", ltLoadFromFile, QStringLiteral("new.txt"), nullptr, nullptr,
       QStringLiteral("new.txt"), QByteArray(), {}, "only", Cp("only\r\n")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString onDisk = home.filePath(c.onDisk);
    QFile::remove(onDisk);
    if (!c.before.isEmpty()) WriteAll(onDisk, c.before);

    TComboDialog d;
    d.combo->SetLoadFile(c.type);
    d.combo->SetFileName(c.file);
    if (c.section) d.combo->SetSection(U(c.section));
    if (c.key) d.combo->SetKey(U(c.key));
    d.Show();
    EXPECT_EQ(d.combo->Entries(), c.loaded);
    EXPECT_EQ(d.combo->currentText(), QString());
    d.Type(U(c.typed));
    d.buttons->button(QDialogButtonBox::Ok)->click();
    d.Destroy();
    EXPECT_EQ(ReadAll(onDisk), c.after);
  }
}

TEST_F(HistoryComboTest, FilesAreCodePage932) {
  WriteAll(Path("hist.txt"), QByteArray("\x82\xa0\r\n", 4));  // あ
  TComboDialog d;
  d.combo->SetLoadFile(ltLoadFromFile);
  d.combo->SetFileName(Path("hist.txt"));  // an absolute name works as well
  d.Show();
  EXPECT_EQ(d.combo->Entries(), L({"あ"}));
  d.Type(U("い"));
  d.Destroy();
  EXPECT_EQ(ReadAll(Path("hist.txt")), QByteArray("\x82\xa0\r\n\x82\xa2\r\n"));
}

TEST_F(HistoryComboTest, OwnerInsertCallsTheOwnerOrNothing) {
  // With callbacks: each runs once, loading at the show, saving at destruction.
  QStringList calls;
  {
    TComboDialog d;
    d.combo->SetOnNeedLoad([&](THistoryCombo& c) {
      calls << QStringLiteral("load");
      c.SetEntries(L({"from owner"}));
    });
    d.combo->SetOnNeedSave([&](THistoryCombo& c) { calls << QStringLiteral("save:") + c.Entries().join(u'|'); });
    EXPECT_TRUE(calls.isEmpty()) << "nothing is loaded before the combo is shown";
    d.Show();
    EXPECT_EQ(calls, QStringList{QStringLiteral("load")});
    EXPECT_EQ(d.combo->Entries(), L({"from owner"}));
    d.Type(QStringLiteral("typed"));
    d.dialog->hide();
    d.Show();  // showing again does not load again
    d.Destroy();
  }
  EXPECT_EQ(calls, (QStringList{QStringLiteral("load"), QStringLiteral("save:from owner|typed")}));

  // Without callbacks nothing is loaded, stored or written anywhere.
  {
    TComboDialog d;
    d.Show();
    EXPECT_EQ(d.combo->count(), 0);
    d.Type(QStringLiteral("lost"));
    d.Destroy();
  }
  EXPECT_EQ(QDir(home.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
}

// ---------------------------------------------------------------------------
// How the typed text joins the history (through the process-wide lists).

TEST_F(HistoryComboTest, TypedTextJoinsTheHistory) {
  struct Case {
    const char* name;
    QStringList before;
    const char* typed;
    bool topOfNew;
    int historyCount;
    QStringList after;
  } cases[] = {
      {"empty text adds nothing", L({"a", "b"}), "", false, 10, L({"a", "b"})},
      {"new text appended at the end", L({"a", "b"}), "c", false, 10, L({"a", "b", "c"})},
      {"known text not added again, stays in place", L({"a", "Bach", "c"}), "BACH", false, 10,
       L({"a", "Bach", "c"})},
      {"known text moves to the front with TopOfNew", L({"a", "b", "c"}), "c", true, 10, L({"c", "a", "b"})},
      {"new text still appended with TopOfNew", L({"a", "b"}), "c", true, 10, L({"a", "b", "c"})},
      {"cap keeps the newest: the earliest entry goes", L({"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}), "11",
       false, 10, L({"2", "3", "4", "5", "6", "7", "8", "9", "10", "11"})},
      {"an overlong list is cut when something is added", L({"a", "b", "c", "d", "e"}), "f", false, 3,
       L({"d", "e", "f"})},
      {"the entry moved to the front survives the cap", L({"a", "b", "c", "d"}), "d", true, 3, L({"d", "b", "c"})},
      {"HistoryCount 0: no cap", L({"a", "b", "c"}), "d", false, 0, L({"a", "b", "c", "d"})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    lists[2] = c.before;
    TComboDialog d;
    UseHistoryList(*d.combo, 2, &lists);
    d.combo->SetTopOfNew(c.topOfNew);
    d.combo->SetHistoryCount(c.historyCount);
    d.Show();
    EXPECT_EQ(d.combo->Entries(), c.before);
    d.Type(U(c.typed));
    d.Destroy();
    EXPECT_EQ(lists[2], c.after);
  }
}

TEST_F(HistoryComboTest, CancelStillRecords) {
  lists[3] = L({"Mozart"});
  auto d = std::make_unique<TComboDialog>("作曲者(&C)");
  UseHistoryList(*d->combo, 3, &lists);
  int result = -1;
  EXPECT_TRUE(WithModalWidget([&] { result = d->dialog->exec(); },
                              [&](QWidget& shown) {
                                if (&shown != d->dialog.get()) return false;
                                EXPECT_EQ(d->combo->Entries(), L({"Mozart"}));
                                d->Type(QStringLiteral("Bach"));
                                d->buttons->button(QDialogButtonBox::Cancel)->click();
                                return true;
                              }));
  EXPECT_EQ(result, QDialog::Rejected);
  EXPECT_EQ(lists[3], L({"Mozart"})) << "the entries are stored when the dialog goes, not when it closes";
  d.reset();
  EXPECT_EQ(lists[3], L({"Mozart", "Bach"}));
}

TEST_F(HistoryComboTest, TwoBoxesWithTheSameTagShareOneList) {
  // The arranger box of the new-file dialog and another box on list 5.
  {
    TComboDialog arranger("編曲者(&A)");
    UseHistoryList(*arranger.combo, 5, &lists);
    arranger.Show();
    arranger.Type(U("山田"));
  }
  {
    TComboDialog other("内容");
    UseHistoryList(*other.combo, 5, &lists);
    other.Show();
    EXPECT_EQ(other.combo->Entries(), L({"山田"}));
    other.Type(QStringLiteral("Text"));
  }
  EXPECT_EQ(lists[5], L({"山田", "Text"}));
  for (int i = 0; i < THistoryLists::Count; ++i) {
    if (i != 5) EXPECT_TRUE(lists[i].isEmpty()) << i;
  }
}

TEST_F(HistoryComboTest, TheTagIsReadWhenLoadingAndWhenStoring) {
  lists[0] = L({"pattern"});
  {
    TComboDialog d;
    UseHistoryList(*d.combo, 0, &lists);
    d.Show();
    d.combo->SetTag(4);  // an owner moving its box to a slot of its own
    d.Type(QStringLiteral("x"));
  }
  EXPECT_EQ(lists[0], L({"pattern"}));
  EXPECT_EQ(lists[4], L({"pattern", "x"}));
}

TEST_F(HistoryComboTest, BoxNeverShownStoresNothing) {
  // A dialog created and freed without being shown must not replace the
  // history with an empty one.
  lists[1] = L({"keep", "these"});
  {
    TComboDialog d;
    UseHistoryList(*d.combo, 1, &lists);
    d.combo->setEditText(QStringLiteral("x"));
  }
  EXPECT_EQ(lists[1], L({"keep", "these"}));

  // An owner storing before the first show gets the history plus the text.
  TComboDialog d;
  UseHistoryList(*d.combo, 1, &lists);
  d.combo->setEditText(QStringLiteral("y"));
  EXPECT_TRUE(d.combo->SaveHistory());
  EXPECT_EQ(lists[1], L({"keep", "these", "y"}));
}

TEST_F(HistoryComboTest, LoadingKeepsTheTextAndEnterAddsNothing) {
  lists[3] = L({"Bach", "Mozart"});
  TComboDialog d("作曲者(&C)");
  UseHistoryList(*d.combo, 3, &lists);
  d.combo->setEditText(U("作者名"));  // the owner's default, set before the show
  d.Show();
  EXPECT_EQ(d.combo->Entries(), L({"Bach", "Mozart"}));
  EXPECT_EQ(d.combo->currentText(), U("作者名"));

  // Choosing an entry from the drop-down puts it into the text.
  d.combo->setCurrentIndex(1);
  EXPECT_EQ(d.combo->currentText(), QStringLiteral("Mozart"));

  // Enter does not add the text; only the history rules do, at the end.
  d.combo->lineEdit()->clear();
  d.Type(QStringLiteral("Haydn"));
  QTest::keyClick(d.combo->lineEdit(), Qt::Key_Return);
  EXPECT_EQ(d.combo->Entries(), L({"Bach", "Mozart"}));
  d.Destroy();
  EXPECT_EQ(lists[3], L({"Bach", "Mozart", "Haydn"}));
}

TEST_F(HistoryComboTest, AccessibleNameComesFromTheLabel) {
  struct Case {
    const char* label;      // nullptr: no label
    const char* ownerName;  // nullptr: the owner sets none
    const char* expected;
  } cases[] = {
      {"作曲者(&C)", nullptr, "作曲者"},
      {"&Pattern", nullptr, "Pattern"},
      {"A && B", nullptr, "A & B"},
      {"作曲者(&C)", "作曲者の名前", "作曲者の名前"},
      {nullptr, nullptr, "入力履歴"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    TComboDialog d(c.label ? c.label : "");
    if (!c.label) d.label->setBuddy(nullptr);
    if (c.ownerName) d.combo->setAccessibleName(U(c.ownerName));
    d.combo->LoadHistory();  // an owner loading early still gets the name
    d.Show();
    EXPECT_EQ(d.combo->accessibleName(), U(c.expected));
  }
}

// ---------------------------------------------------------------------------
// Files that cannot be written or read: the old file stays as it was, the
// owner hears of it (return value, signal), nothing crashes and no box comes
// up from inside a destructor.

TEST_F(HistoryComboTest, WriteFailureLosesNothingAndIsReported) {
  const QString selfIni = home.filePath(AppExeName() + QStringLiteral(".ini"));
  struct Case {
    const char* name;
    TLoadType type;
    QString path;
    QByteArray before;
  } cases[] = {
      {"own INI", ltLoadSelfIni, selfIni, Cp("[Other]\r\nkeep=1\r\n\r\n[EnumLog]\r\nHistoryCombo=a\r\n\r\n")},
      {"named INI", ltLoadIni, Path("h.ini"), Cp("[EnumLog]\r\nHistoryCombo=a,b\r\n\r\n")},
      {"text file", ltLoadFromFile, Path("h.txt"), Cp("a\r\nb\r\n")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteAll(c.path, c.before);
    QStringList heard;
    {
      TComboDialog d;
      d.combo->SetLoadFile(c.type);
      d.combo->SetFileName(c.path);
      QObject::connect(d.combo, &THistoryCombo::HistoryFailed, [&](const QString& m) { heard << m; });
      d.Show();
      d.Type(QStringLiteral("new"));

      TScopedWriteFaults full({.failAfterBytes = 0});
      // The owner asking itself gets false and the message.
      QString message;
      EXPECT_FALSE(d.combo->SaveHistory(&message));
      EXPECT_TRUE(message.contains(U("ディスクの空き容量が不足しています"))) << message.toStdString();
      EXPECT_EQ(d.combo->Entries().last(), QStringLiteral("new")) << "the entries stay in the combo";
      // The destructor tries again, fails again and says so.
      d.Destroy();
    }
    EXPECT_EQ(heard.size(), 2);
    EXPECT_EQ(ReadAll(c.path), c.before);
    EXPECT_EQ(QDir(home.path()).entryList(QDir::Hidden | QDir::Files).filter(QRegularExpression(QStringLiteral("^\\."))),
              QStringList())
        << "no temporary or lock file left behind";
  }
}

TEST_F(HistoryComboTest, RetryAfterAFailedStoreWritesEverything) {
  WriteAll(Path("h.txt"), Cp("a\r\n"));
  TComboDialog d;
  d.combo->SetLoadFile(ltLoadFromFile);
  d.combo->SetFileName(Path("h.txt"));
  d.Show();
  d.Type(QStringLiteral("b"));
  {
    TScopedWriteFaults full({.failAfterBytes = 0});
    EXPECT_FALSE(d.combo->SaveHistory());
  }
  d.Destroy();  // the disk has room again
  EXPECT_EQ(ReadAll(Path("h.txt")), Cp("a\r\nb\r\n"));
}

TEST_F(HistoryComboTest, FullDiskKeepsTheOldFile) {
  TTinyFilesystem disk(64);
  if (!disk.Mounted()) GTEST_SKIP() << disk.Why().toStdString();
  const QString path = disk.FilePath(QStringLiteral("h.ini"));
  const QByteArray before = Cp("[EnumLog]\r\nHistoryCombo=a,b\r\n\r\n");
  WriteAll(path, before);
  ASSERT_GT(disk.Fill(), 0);
  QStringList heard;
  {
    TComboDialog d;
    d.combo->SetLoadFile(ltLoadIni);
    d.combo->SetFileName(path);
    QObject::connect(d.combo, &THistoryCombo::HistoryFailed, [&](const QString& m) { heard << m; });
    d.Show();
    d.Type(QString(3000, u'x'));
  }
  ASSERT_EQ(heard.size(), 1);
  EXPECT_FALSE(heard[0].isEmpty());
  EXPECT_EQ(ReadAll(path), before);
}

TEST_F(HistoryComboTest, UnreadableFileIsNotOverwritten) {
  // A folder where the history file should be: it cannot be read, so what
  // the history holds is unknown and nothing is written there, not even when
  // a file has taken the folder's place by the time the combo goes.
  for (TLoadType type : {ltLoadIni, ltLoadFromFile}) {
    for (bool replacedByFile : {false, true}) {
      SCOPED_TRACE(QStringLiteral("type %1, replaced %2").arg(int(type)).arg(replacedByFile).toStdString());
      const QString path = Path(type == ltLoadIni ? "folder.ini" : "folder.txt");
      QFile::remove(path);
      QDir(path).removeRecursively();
      ASSERT_TRUE(QDir().mkpath(path + QStringLiteral("/inside")));
      QStringList heard;
      {
        TComboDialog d;
        d.combo->SetLoadFile(type);
        d.combo->SetFileName(path);
        QObject::connect(d.combo, &THistoryCombo::HistoryFailed, [&](const QString& m) { heard << m; });
        d.Show();
        EXPECT_EQ(d.combo->count(), 0);
        d.Type(QStringLiteral("x"));
        if (replacedByFile) {
          ASSERT_TRUE(QDir(path).removeRecursively());
          WriteAll(path, "[EnumLog]\r\nHistoryCombo=precious\r\n");
        }
      }
      ASSERT_EQ(heard.size(), 2);  // reading, then refusing to write
      EXPECT_TRUE(heard[0].contains(U("読み込めません"))) << heard[0].toStdString();
      EXPECT_TRUE(heard[1].contains(U("上書きしませんでした"))) << heard[1].toStdString();
      if (replacedByFile)
        EXPECT_EQ(ReadAll(path), QByteArray("[EnumLog]\r\nHistoryCombo=precious\r\n"));
      else
        EXPECT_TRUE(QFileInfo(path + QStringLiteral("/inside")).isDir());
    }
  }
}

}  // namespace
