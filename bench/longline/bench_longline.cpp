// Typing on one 1 MiB line: the editor's main window (editor, colouring,
// status bar and every handler a key press reaches) against a bare
// QPlainTextEdit holding the same line, with the same font, size and
// no-wrap mode, typing the same keys at the same places in the same run.
//
// Each key is timed from the key press to the end of the repaint it causes
// (events posted by the key are processed too).  Keys are typed near the
// start, in the middle and at the end of the line.
//
// Last line: "longline typing editor/peer time: R" (target: at most 1.5).
#include "app/DataModule.h"
#include "app/Main.h"
#include "common/Codec.h"
#include "editor/widgets/Coloring.h"
#include "editor/widgets/NuvoEdit.h"
#include "ZelmoText.h"

#include <QApplication>
#include <QFile>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>

#include "BenchTiming.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace {

using bench::Clock;
using bench::Median;
using bench::Ms;

// One line of realistic Zelmo source (notes, brackets, commands, comments,
// Japanese text), its line breaks turned into blanks.
QString LongLine(std::size_t bytes) {
  std::string text = MakeZelmoText(bytes, 7);
  text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
  std::replace(text.begin(), text.end(), '\n', ' ');
  text.resize(bytes);
  return Cp932::Decode(QByteArrayView(text.data(), static_cast<qsizetype>(text.size())));
}

struct TPlace {
  const char* name;
  double fraction;  // of the line's length
};
constexpr TPlace kPlaces[] = {{"start", 0.0001}, {"middle", 0.5}, {"end", 1.0}};

// Are the characters around the caret in the colours the whole line's scan
// gives them?  (The measurement must not be won by leaving colours out.)
bool ColoursRightNearCaret(TNuvoEdit* edit, TColoring* coloring) {
  const QTextBlock block = edit->textCursor().block();
  const int caret = edit->textCursor().positionInBlock();
  const auto colourAt = [](const QList<QTextLayout::FormatRange>& ranges, int i) {
    for (const auto& r : ranges)
      if (i >= r.start && i < r.start + r.length) return r.format.foreground().color();
    return QColor();
  };
  const auto wanted = coloring->FormatsFor(block.text());
  const auto shown = block.layout()->formats();
  for (int i = std::max(0, caret - 100); i < std::min(block.length() - 1, caret + 100); ++i)
    if (colourAt(wanted, i) != colourAt(shown, i)) return false;
  return !shown.isEmpty();
}

// Types |keys| key presses at each place; returns the median per place.
std::vector<double> Type(QPlainTextEdit* edit, int keys, TColoring* coloring = nullptr) {
  std::vector<double> medians;
  static const Qt::Key kKeys[] = {Qt::Key_C, Qt::Key_BracketLeft, Qt::Key_D, Qt::Key_Semicolon,
                                  Qt::Key_E, Qt::Key_Backspace,  Qt::Key_At, Qt::Key_A};
  for (const TPlace& place : kPlaces) {
    QTextCursor cursor = edit->textCursor();
    const int length = edit->document()->characterCount() - 1;
    cursor.setPosition(static_cast<int>(length * place.fraction));
    edit->setTextCursor(cursor);
    edit->ensureCursorVisible();
    edit->viewport()->repaint();
    QApplication::processEvents();
    std::vector<double> times;
    for (int i = 0; i < keys; ++i) {
      const auto begin = Clock::now();
      QTest::keyClick(edit->viewport(), kKeys[i % std::size(kKeys)]);
      edit->viewport()->repaint();
      QApplication::processEvents();
      times.push_back(Ms(begin));
    }
    medians.push_back(Median(times));
    if (coloring && !ColoursRightNearCaret(static_cast<TNuvoEdit*>(edit), coloring))
      std::printf("(the colours near the caret are wrong at the %s!)\n", place.name);
  }
  return medians;
}

void Prepare(QWidget* window, QPlainTextEdit* edit) {
  window->resize(1000, 700);
  window->show();
  edit->setFocus();
  QApplication::processEvents();
}

std::vector<double> TypeInEditor(const QString& line, int keys) {
  auto form = std::make_unique<TOrlentaMainForm>();
  new TDatas(form.get());
  form->FormShow();
  form->Edit->NewText(line);
  Prepare(form.get(), form->Edit);
  std::vector<double> times = Type(form->Edit, keys, form->Coloring());
  form->Edit->SetModified(false);  // no save question on the way out
  return times;
}

std::vector<double> TypeInPeer(const QString& line, const QFont& font, int keys) {
  QMainWindow window;
  auto* edit = new QPlainTextEdit;
  edit->setLineWrapMode(QPlainTextEdit::NoWrap);
  edit->setFont(font);
  window.setCentralWidget(edit);
  edit->setPlainText(line);
  Prepare(&window, edit);
  return Type(edit, keys);
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QTemporaryDir home;
  qputenv("ORLENTA_HOME", home.path().toLocal8Bit());
  {
    // A settings file with a name, so no welcome question waits for a person.
    QFile settings(home.filePath(QStringLiteral("Orlenta.env")));
    settings.open(QIODevice::WriteOnly);
    settings.write("[Personal]\r\nYourName=Bench\r\n[Coloring]\r\nColoring=1\r\n");
  }
  QApplication app(argc, argv);
  const int keys = argc > 1 ? std::max(1, std::atoi(argv[1])) : 40;
  const QString line = LongLine(1 << 20);
  // The peer gets the editor's font family and size, with Qt's defaults
  // for everything else: what a bare QPlainTextEdit would show this text in.
  const QFont editorFont = TNuvoEdit().font();
  QFont font(editorFont.family());
  font.setPixelSize(editorFont.pixelSize());

  // Alternate the two, so a change in the machine's load hits both alike.
  std::vector<double> ours(std::size(kPlaces), 0), peer(std::size(kPlaces), 0);
  for (int round = 0; round < 2; ++round) {
    const std::vector<double> p = TypeInPeer(line, font, keys);
    const std::vector<double> o = TypeInEditor(line, keys);
    for (std::size_t i = 0; i < std::size(kPlaces); ++i) {
      peer[i] += p[i] / 2;
      ours[i] += o[i] / 2;
    }
  }
  std::printf("typing on one line of 1 MiB, median ms per key (key press to repaint):\n");
  double ourSum = 0, peerSum = 0;
  for (std::size_t i = 0; i < std::size(kPlaces); ++i) {
    std::printf("  %-7s editor %8.2f ms   bare QPlainTextEdit %8.2f ms\n", kPlaces[i].name, ours[i], peer[i]);
    ourSum += ours[i];
    peerSum += peer[i];
  }
  std::printf("longline typing editor/peer time: %.3f\n", ourSum / peerSum);
  return 0;
}
