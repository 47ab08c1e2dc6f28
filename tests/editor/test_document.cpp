// The document without a view: loading (decoding, line ends, progress
// steps, Cancel), the modified state, saving through the checked writer,
// and the results with their messages when something fails.
#include "editor/Document.h"

#include "TestFiles.h"
#include "common/Codec.h"
#include "common/FileIO.h"
#include "editor/TextFinder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace {

// QTextDocument wants a QGuiApplication for its fonts; no window is shown.
class GuiEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    app_ = std::make_unique<QGuiApplication>(argc_, argv_);
  }
  void TearDown() override { app_.reset(); }

 private:
  int argc_ = 1;
  char name_[16] = "test_document";
  char* argv_[2] = {name_, nullptr};
  std::unique_ptr<QGuiApplication> app_;
};
const auto* const kGui = ::testing::AddGlobalTestEnvironment(new GuiEnvironment);

class DocumentTest : public ::testing::Test {
 public:  // the cases' lambdas reach the fixture through a reference
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    QObject::connect(&doc, &TDocument::FileChanged, [this] { ++fileSignals; });
    QObject::connect(&doc, &TDocument::ModifiedChanged, [this] { ++modifiedSignals; });
  }
  QString Path(const QString& name) const { return dir.filePath(name); }
  QString Text() const { return doc.Text()->toPlainText(); }
  void Type(const QString& text) {
    QTextCursor cursor(doc.Text());
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(text);
  }

  QTemporaryDir dir;
  TDocument doc;
  int fileSignals = 0;
  int modifiedSignals = 0;
};

TEST_F(DocumentTest, LoadDecodesCodePage932AndEveryLineEndUnmodified) {
  WriteAll(Path("a.zmo"), QByteArray("\x83h\x83\x8C\x83~\r\nb\rc\nd"));
  const TDocResult result = doc.LoadFile(Path("a.zmo"));
  ASSERT_TRUE(result.Ok()) << result.message.toStdString();
  EXPECT_TRUE(result.message.isEmpty());
  EXPECT_EQ(Text(), QStringLiteral("ドレミ\nb\nc\nd"));
  EXPECT_EQ(doc.FileName(), Path("a.zmo"));
  EXPECT_FALSE(doc.Modified());
  EXPECT_EQ(fileSignals, 1);
  EXPECT_GE(modifiedSignals, 1);
  EXPECT_FALSE(doc.Text()->isUndoAvailable()) << "a loaded file starts a new undo history";
}

// A failed load leaves text, name and modified state as they were and says
// why in Japanese.
TEST_F(DocumentTest, FailedLoadsKeepTheDocumentAndSayWhy) {
  doc.Load(QString(), QStringLiteral("mine"));
  Type(QStringLiteral("!"));
  ASSERT_TRUE(doc.Modified());
  QDir(dir.path()).mkdir(QStringLiteral("folder.zmo"));
  const struct {
    const char* name;
    QString path;
  } cases[] = {
      {"missing file", Path("missing.zmo")},
      {"a folder", Path("folder.zmo")},
      {"empty name", QString()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const TDocResult result = doc.LoadFile(c.path);
    EXPECT_EQ(result.kind, TDocKind::Failed);
    EXPECT_FALSE(result.message.isEmpty());
    EXPECT_EQ(Text(), QStringLiteral("mine!"));
    EXPECT_TRUE(doc.FileName().isEmpty());
    EXPECT_TRUE(doc.Modified());
  }
}

// A large file decodes piece by piece, a step before each piece and one at
// the end; pieces never split a double-byte character or a CR LF.
TEST_F(DocumentTest, LargeFilesDecodeInPiecesWithSteps) {
  // A double-byte character and a CR LF straddle every piece boundary.
  QByteArray bytes;
  while (bytes.size() < 3 * TDocument::kLoadPiece) bytes += QByteArray("\x83h a\r\n\x83\x8C", 9);
  std::vector<qint64> steps;
  QString text;
  const TDocResult result = TDocument::Decode(bytes, &text, [&](qint64 done) {
    steps.push_back(done);
    return true;
  });
  ASSERT_TRUE(result.Ok());
  EXPECT_EQ(text, Cp932::DecodeLines(bytes));
  ASSERT_GE(steps.size(), 4u);
  EXPECT_EQ(steps.front(), 0);
  EXPECT_EQ(steps.back(), bytes.size());
  EXPECT_TRUE(std::is_sorted(steps.begin(), steps.end()));
}

// Cancel at any step, the last one too, leaves the document as it was.
TEST_F(DocumentTest, CancelledLoadLeavesTheDocumentAsItWas) {
  const QByteArray bytes = QByteArray("o4 cde\n").repeated(2 * TDocument::kLoadPiece / 7 + 10);
  WriteAll(Path("big.zmo"), bytes);
  doc.Load(Path("old.zmo"), QStringLiteral("old"));
  int steps = 0;
  QString whole;
  ASSERT_TRUE(TDocument::Decode(bytes, &whole, [&](qint64) { return ++steps > 0; }).Ok());
  ASSERT_GE(steps, 3);
  for (int stopAt = 0; stopAt < steps; ++stopAt) {
    SCOPED_TRACE(stopAt);
    int step = 0;
    const TDocResult result = doc.LoadFile(Path("big.zmo"), [&](qint64) { return step++ < stopAt; });
    EXPECT_EQ(result.kind, TDocKind::Cancelled);
    EXPECT_TRUE(result.message.isEmpty());
    EXPECT_EQ(Text(), QStringLiteral("old"));
    EXPECT_EQ(doc.FileName(), Path("old.zmo"));
  }
  EXPECT_TRUE(doc.LoadFile(Path("big.zmo"), [](qint64) { return true; }).Ok());
  EXPECT_EQ(Text(), whole);
}

TEST_F(DocumentTest, EditsModifyLoadingDoesNot) {
  doc.Load(Path("x.zmo"), QStringLiteral("abc"));
  EXPECT_FALSE(doc.Modified());
  const int before = modifiedSignals;
  Type(QStringLiteral("d"));
  EXPECT_TRUE(doc.Modified());
  EXPECT_GT(modifiedSignals, before);
  doc.SetModified(false);
  EXPECT_FALSE(doc.Modified());
  // A text the view puts in itself while loading is not a change either.
  doc.SetLoading(true);
  Type(QStringLiteral("e"));
  doc.SetLoading(false);
  EXPECT_FALSE(doc.Modified());
}

// Bytes the user did not edit come back as they were; lines end in CR LF.
TEST_F(DocumentTest, SaveKeepsUneditedBytesAndWritesCrLf) {
  const QByteArray original = QByteArray("bad\x81\n", 5) + QByteArray("\xFF\xA0x", 3);
  WriteAll(Path("j.zmo"), original);
  ASSERT_TRUE(doc.LoadFile(Path("j.zmo")).Ok());
  Type(QStringLiteral("y"));
  const TDocResult result = doc.Save();
  ASSERT_TRUE(result.Ok()) << result.message.toStdString();
  EXPECT_EQ(ReadAll(Path("j.zmo")), QByteArray("bad\x81\r\n\xFF\xA0xy"));
  EXPECT_FALSE(doc.Modified());
}

// Every way a save does not happen: the result's kind and message, the file
// on disk untouched, and the document still modified under its old name.
TEST_F(DocumentTest, SavesThatDoNotHappenChangeNothing) {
  const QByteArray old("old");
  struct Case {
    const char* name;
    std::function<void(DocumentTest&)> prepare;  // leaves an edited document
    std::function<TDocResult(TDocument&)> save;
    TDocKind kind;
    bool message;
  };
  const std::vector<Case> cases = {
      {"untitled", [](DocumentTest& t) { t.doc.Load(QString(), QStringLiteral("new")); },
       [](TDocument& d) { return d.Save(); }, TDocKind::NoFile, false},
      {"file vanished",
       [](DocumentTest& t) {
         WriteAll(t.Path("gone.zmo"), "x");
         ASSERT_TRUE(t.doc.LoadFile(t.Path("gone.zmo")).Ok());
         QFile::remove(t.Path("gone.zmo"));
       },
       [](TDocument& d) { return d.Save(); }, TDocKind::NoFile, false},
      {"unencodable character",
       [](DocumentTest& t) {
         ASSERT_TRUE(t.doc.LoadFile(t.Path("s.zmo")).Ok());
         t.Type(QString::fromUtf8("\xF0\x9F\x8E\xB5"));
       },
       [](TDocument& d) { return d.Save(); }, TDocKind::NeedsConfirmation, true},
      {"folder missing", [](DocumentTest& t) { ASSERT_TRUE(t.doc.LoadFile(t.Path("s.zmo")).Ok()); },
       [this](TDocument& d) { return d.SaveToFile(Path("none/n.zmo"), true); }, TDocKind::Failed, true},
      {"disk full",
       [](DocumentTest& t) { ASSERT_TRUE(t.doc.LoadFile(t.Path("s.zmo")).Ok()); },
       [](TDocument& d) {
         TScopedWriteFaults full(TWriteFaults{.failAfterBytes = 1});
         return d.Save();
       },
       TDocKind::Failed, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteAll(Path("s.zmo"), old);
    c.prepare(*this);
    Type(QStringLiteral("!"));
    const QString name = doc.FileName();
    const TDocResult result = c.save(doc);
    EXPECT_EQ(result.kind, c.kind);
    EXPECT_EQ(!result.message.isEmpty(), c.message) << result.message.toStdString();
    EXPECT_EQ(ReadAll(Path("s.zmo")), old);
    EXPECT_FALSE(QFileInfo::exists(Path("none/n.zmo")));
    EXPECT_EQ(doc.FileName(), name);
    EXPECT_TRUE(doc.Modified());
  }
}

TEST_F(DocumentTest, UnencodableCharactersAreWrittenAsQuestionMarksOnceAgreed) {
  WriteAll(Path("u.zmo"), "old");
  ASSERT_TRUE(doc.LoadFile(Path("u.zmo")).Ok());
  Type(QString::fromUtf8(" \xF0\x9F\x8E\xB5"));
  const TDocResult asked = doc.Save();
  EXPECT_EQ(asked.kind, TDocKind::NeedsConfirmation);
  EXPECT_EQ(asked.message, TDocument::UnencodableQuestion());
  EXPECT_TRUE(doc.Save(TUnencodable::Replace).Ok());
  EXPECT_EQ(ReadAll(Path("u.zmo")), QByteArray("old ?"));
  EXPECT_FALSE(doc.Modified());
}

// Save As makes the new file the document's; a copy written elsewhere (the
// player's temporary file) changes neither name nor modified state.
TEST_F(DocumentTest, SaveToFileMakesCurrentOnlyWhenAsked) {
  doc.Load(Path("a.zmo"), QStringLiteral("a"));
  Type(QStringLiteral("b"));
  fileSignals = 0;
  ASSERT_TRUE(doc.SaveToFile(Path("copy.zmo"), false).Ok());
  EXPECT_EQ(ReadAll(Path("copy.zmo")), QByteArray("ab"));
  EXPECT_EQ(doc.FileName(), Path("a.zmo"));
  EXPECT_TRUE(doc.Modified());
  EXPECT_EQ(fileSignals, 0);
  ASSERT_TRUE(doc.SaveToFile(Path("b.zmo"), true).Ok());
  EXPECT_EQ(doc.FileName(), Path("b.zmo"));
  EXPECT_FALSE(doc.Modified());
  EXPECT_EQ(fileSignals, 1);
}

// Find runs over the text as the editor shows it: a needle's CR LF is a
// line break, whole words and letter case as asked.
TEST_F(DocumentTest, FindOverTheText) {
  doc.Load(QString(), QStringLiteral("cat concat Cat\nab\ncd"));
  const struct {
    const char* needle;
    bool wholeWord, matchCase;
    int from, expected;
  } cases[] = {
      {"cat", false, true, 0, 0},   {"cat", false, true, 1, 7},   {"cat", false, true, 8, -1},
      {"cat", true, false, 1, 11},  {"CAT", false, false, 1, 7},  {"ab\r\ncd", false, true, 0, 15},
      {"", false, true, 0, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.needle);
    EXPECT_EQ(doc.Find(QString::fromUtf8(c.needle), c.wholeWord, c.matchCase, c.from), c.expected);
  }
  // The text searched follows every edit.
  Type(QStringLiteral(" cat"));
  EXPECT_EQ(doc.Find(QStringLiteral("cat"), true, true, 12), 21);
}

// Replace-all from a hit: every later hit as a search after each
// replacement finds it, one undo step, the caret position after the last.
TEST_F(DocumentTest, ReplaceAllFromAHitIsOneUndoStep) {
  const QString needle = QStringLiteral("ab");
  const TTextFinder finder({reinterpret_cast<const char16_t*>(needle.constData()), 2}, false, false);
  doc.Load(QString(), QStringLiteral("ab AB ab aab"));
  EXPECT_TRUE(doc.MatchesAt(finder, 3, 2));
  EXPECT_FALSE(doc.MatchesAt(finder, 2, 2));
  EXPECT_EQ(doc.ReplaceAllFrom(finder, 3, QStringLiteral("xyz")), 15);
  EXPECT_EQ(Text(), QStringLiteral("ab xyz xyz axyz"));
  EXPECT_TRUE(doc.Modified());
  doc.Text()->undo();
  EXPECT_EQ(Text(), QStringLiteral("ab AB ab aab"));
  EXPECT_EQ(TDocument::ReplaceQuestion(QString()), QStringLiteral("選択文字列を削除しますか？"));
}

}  // namespace
