// The headless text buffer behaves as the editor control does for the
// primitives scripts use.

#include "scripthost/ScriptTextBuffer.h"

#include "common/Codec.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <random>
#include <string>

namespace {

TEST(ScriptTextBuffer, SelectionIsClampedAndMayRunBackwards) {
  TScriptTextBuffer b(QStringLiteral("ab\r\ncd\ref"));
  EXPECT_EQ(b.Text(), QStringLiteral("ab\ncd\nef"));
  EXPECT_EQ(b.SelStart(), 0);
  EXPECT_EQ(b.SelLength(), 0);
  b.SetSelection(5, 1);
  EXPECT_EQ(b.SelStart(), 1);
  EXPECT_EQ(b.SelLength(), 4);
  EXPECT_EQ(b.Caret(), 1);
  EXPECT_EQ(b.SelectedText(), QStringLiteral("b\ncd"));
  b.SetSelection(-3, 99);
  EXPECT_EQ(b.SelStart(), 0);
  EXPECT_EQ(b.SelLength(), 8);
}

TEST(ScriptTextBuffer, ReplaceLeavesTheCaretAfterTheNewText) {
  TScriptTextBuffer b(QStringLiteral("ドレミ"));
  b.SetSelection(1, 2);
  b.ReplaceSelection(QStringLiteral("x\r\ny"), false);
  EXPECT_EQ(b.Text(), QStringLiteral("ドx\nyミ"));
  EXPECT_EQ(b.SelStart(), 4);
  EXPECT_EQ(b.SelLength(), 0);
}

TEST(ScriptTextBuffer, WrapKeepsTheSameTextSelected) {
  TScriptTextBuffer b(QStringLiteral("abc"));
  b.SetSelection(2, 1);
  b.WrapSelection(QStringLiteral("<<\r\n"), QStringLiteral(">"));
  EXPECT_EQ(b.Text(), QStringLiteral("a<<\nb>c"));
  EXPECT_EQ(b.SelectedText(), QStringLiteral("b"));
  EXPECT_EQ(b.SelStart(), 4);

  b.SetSelection(0, 0);
  b.WrapSelection(QStringLiteral("("), QStringLiteral(")"));
  EXPECT_EQ(b.Text(), QStringLiteral("()a<<\nb>c"));
  EXPECT_EQ(b.Caret(), 1);
  EXPECT_EQ(b.SelLength(), 0);
}

// The same document as one flat string, each primitive written the plain
// way.  Simple enough to be right by reading, so the buffer, which keeps its
// text around a movable gap, must agree with it after every step.
class TFlatDocument {
 public:
  explicit TFlatDocument(const QString& text) : text_(Cp932::NormalizeLineEnds(text)) {}

  QString Text() const { return text_; }
  void SetText(const QString& text) {
    text_ = Cp932::NormalizeLineEnds(text);
    anchor_ = caret_ = 0;
  }
  int Caret() const { return caret_; }
  int Length() const { return static_cast<int>(text_.size()); }
  QString SelectedText() const { return text_.mid(SelStart(), SelLength()); }
  int SelStart() const { return std::min(anchor_, caret_); }
  int SelLength() const { return std::abs(caret_ - anchor_); }
  void SetSelection(int start, int finish) {
    anchor_ = Clamp(start);
    caret_ = Clamp(finish);
  }
  void ReplaceSelection(const QString& text) {
    const QString inserted = Cp932::NormalizeLineEnds(text);
    const int start = SelStart();
    text_.replace(start, SelLength(), inserted);
    anchor_ = caret_ = start + static_cast<int>(inserted.size());
  }
  void WrapSelection(const QString& before, const QString& after) {
    const int start = SelStart();
    const int end = start + SelLength();
    const QString beforeText = Cp932::NormalizeLineEnds(before);
    ReplaceSelection(beforeText + SelectedText() + after);
    const int shift = static_cast<int>(beforeText.size());
    SetSelection(start + shift, end + shift);
  }

 private:
  int Clamp(int position) const { return std::clamp(position, 0, Length()); }

  QString text_;
  int anchor_ = 0;
  int caret_ = 0;
};

// Draws the steps of a random script run: positions anywhere (out of the
// text too, at its ends, next to the caret where the gap usually is) and
// texts with every kind of line end, Japanese and surrogate pairs.
class TRandomSteps {
 public:
  explicit TRandomSteps(std::uint32_t seed) : rng_(seed) {}

  std::uint32_t Below(std::uint32_t n) { return rng_() % n; }

  int Position(const TFlatDocument& doc) {
    const int length = doc.Length();
    switch (Below(9)) {
      case 0: return 0;
      case 1: return length;
      case 2: return length + 1 + static_cast<int>(Below(3));
      case 3: return -1 - static_cast<int>(Below(3));
      case 4: return Below(2) ? INT_MIN : INT_MAX;
      case 5:
      case 6: return doc.Caret() + static_cast<int>(Below(17)) - 8;
      default: return static_cast<int>(Below(static_cast<std::uint32_t>(length) + 1));
    }
  }

  QString Text() {
    static const char16_t* const kPieces[] = {
        u"", u"a", u"o4cde ", u"ドレミ", u"x\r\ny", u"\r", u"\n", u"\r\n", u"\U0001D11E", u"歌\U0001F3B5\r",
    };
    QString text;
    if (Below(40) == 0) {
      // Now and then a long text, so the gap has to grow.
      text = QString(static_cast<qsizetype>(Below(3000)), QChar(u'a' + Below(26)));
      return text;
    }
    for (std::uint32_t n = Below(5); n > 0; --n) text += QString::fromUtf16(kPieces[Below(std::size(kPieces))]);
    return text;
  }

 private:
  std::mt19937 rng_;
};

std::string Show(const QString& text) {
  if (text.size() > 40) return std::to_string(text.size()) + " characters";
  std::string shown(1, '"');
  shown += text.toStdString();
  shown += '"';
  return shown;
}

TEST(ScriptTextBuffer, RandomEditsMatchAFlatString) {
  for (const std::uint32_t seed : {1u, 2u, 3u, 20261216u}) {
    TRandomSteps steps(seed);
    const QString start = QStringLiteral("ab\r\ncd\ref ドレミ\n\U0001D11E");
    TScriptTextBuffer buffer(start);
    TFlatDocument flat(start);
    for (int step = 0; step < 4000; ++step) {
      std::string what;
      const std::uint32_t kind = steps.Below(100);
      if (kind < 35) {
        const int anchor = steps.Position(flat), caret = steps.Position(flat);
        what = "SetSelection(" + std::to_string(anchor) + ", " + std::to_string(caret) + ")";
        buffer.SetSelection(anchor, caret);
        flat.SetSelection(anchor, caret);
      } else if (kind < 55) {
        // Deleting keeps the text from only growing: the gap then also
        // sits inside or beside the erased text.
        what = "ReplaceSelection(\"\")";
        buffer.ReplaceSelection({}, steps.Below(2));
        flat.ReplaceSelection({});
      } else if (kind < 84) {
        const QString text = steps.Text();
        what = "ReplaceSelection(" + Show(text) + ")";
        buffer.ReplaceSelection(text, steps.Below(2));
        flat.ReplaceSelection(text);
      } else if (kind < 99) {
        const QString before = steps.Text(), after = steps.Text();
        what = "WrapSelection(" + Show(before) + ", " + Show(after) + ")";
        buffer.WrapSelection(before, after);
        flat.WrapSelection(before, after);
      } else {
        const QString text = steps.Text();
        what = "SetText(" + Show(text) + ")";
        buffer.SetText(text);
        flat.SetText(text);
      }
      SCOPED_TRACE("seed " + std::to_string(seed) + ", step " + std::to_string(step) + ": " + what);
      ASSERT_EQ(buffer.Length(), flat.Length());
      ASSERT_EQ(buffer.SelStart(), flat.SelStart());
      ASSERT_EQ(buffer.SelLength(), flat.SelLength());
      ASSERT_EQ(buffer.Caret(), flat.Caret());
      ASSERT_TRUE(buffer.SelectedText() == flat.SelectedText());
      ASSERT_TRUE(buffer.Text() == flat.Text()) << "texts differ";
    }
  }
}

}  // namespace
