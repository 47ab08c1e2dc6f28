// What a script pays for calling into the editor: each case runs a script
// whose loop calls one binding 100 000 times over a 2 000-line Zelmo
// document, through the same bindings and headless document a batch run
// (vadrun --doc) uses, and prints the time per call.  Next to it stands the
// same loop with the call replaced by a plain variable, so the binding's own
// cost can be read off.  Each script's outcome is checked (what it read, how
// the document changed, that the binding was reached once a pass) and a
// wrong one ends the bench with status 1: a figure for a script that did not
// do its work would mean nothing.
//
// Processor time (std::clock), best of three rounds, as bench_vad measures.
//
//   bench_vad_bindings [CALLS [LINES]]   (100 000 passes over 2 000 lines unless given)

#include "common/Codec.h"
#include "music/NoteConverter.h"
#include "scripthost/ScriptBindings.h"
#include "scripthost/ScriptTextBuffer.h"
#include "vad/VAD.h"

#include "../support/BenchSong.h"

#include <QCoreApplication>
#include <QString>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr int kRounds = 3;
constexpr int kDefaultCalls = 100000;
constexpr int kDefaultLines = 2000;

// The bindings as a batch run has them, with the boxes a script shows
// collected instead of asked.  The timed runs use these.
class TBenchBindings : public TScriptBindings {
 public:
  using TScriptBindings::TScriptBindings;
  std::vector<std::string> Shown;

  void Alert(const std::string& Text) override { Shown.push_back(Text); }
  int MessageBox(const std::string& Text, const std::string&, int) override {
    Shown.push_back(Text);
    return 1;
  }
};

// The same, counting each call into the bindings by name and kind
// ("SELSTART get", "INSERTTEXT" ...), so a case can tell that its loop
// reached the binding on every pass and its plain loop never did.  Counting
// costs more than some bindings do, so it runs apart from the timed runs.
class TCountingBindings : public TBenchBindings {
 public:
  using TBenchBindings::TBenchBindings;
  std::map<std::string, int> Events;

  void ProcParam(const std::string& Name, int Index, const TPPAParamList& Argument, int& Err_CD) override {
    Count(Name, "");
    TBenchBindings::ProcParam(Name, Index, Argument, Err_CD);
  }
  void IntFuncParam(const std::string& Name, int Index, const TPPAParamList& Argument, int& Err_CD,
                    int64_t& Result) override {
    Count(Name, "");
    TBenchBindings::IntFuncParam(Name, Index, Argument, Err_CD, Result);
  }
  void StrFuncParam(const std::string& Name, int Index, const TPPAParamList& Argument, int& Err_CD,
                    std::string& Result) override {
    Count(Name, "");
    TBenchBindings::StrFuncParam(Name, Index, Argument, Err_CD, Result);
  }
  void IntObjParam(const std::string& Name, int Index, uint8_t GS_Mode, int& Err_CD, int64_t& Value) override {
    Count(Name, GS_Mode == 1 ? " set" : " get");
    TBenchBindings::IntObjParam(Name, Index, GS_Mode, Err_CD, Value);
  }
  void StrObjParam(const std::string& Name, int Index, uint8_t GS_Mode, int& Err_CD, std::string& Value) override {
    Count(Name, GS_Mode == 1 ? " set" : " get");
    TBenchBindings::StrObjParam(Name, Index, GS_Mode, Err_CD, Value);
  }

 private:
  void Count(const std::string& name, const char* kind) {
    ++Events[QString::fromStdString(name).toUpper().toStdString() + kind];
  }
};

// The first |lines| lines of the benchmarks' song (notes, octaves,
// brackets, commands, Japanese lyrics), as the editor holds them.
QString MakeDocument(int lines) {
  const QByteArray song = bench::MakeSong(qsizetype(lines) * 256);
  qsizetype end = 0;
  for (int line = 0; line < lines; ++line) {
    end = song.indexOf("\r\n", end);
    if (end < 0) return {};
    end += 2;
  }
  return Cp932::DecodeLines(QByteArrayView(song.constData(), end));
}

// Where the document stands before a run: its text and selection.
struct TStart {
  QString text;
  int anchor = 0;
  int caret = 0;
};

// What a run left behind, for the case's check.
struct TOutcome {
  const TScriptTextBuffer& doc;
  const std::vector<std::string>& shown;
};

struct TCase {
  const char* name;
  // The loop body with the binding call, and the same with the call
  // replaced by a plain variable; |result| is the string expression the
  // script shows after the loop.
  const char* call;
  const char* alone;
  const char* result;
  // The binding's calls as TCountingBindings counts them: one per pass.
  const char* event;
  // Where the selection starts: the whole middle line, or the caret at its start.
  bool selectLine;
  // Empty when the run did what it should; otherwise what went wrong.
  std::function<std::string(const TStart&, const TOutcome&, int calls)> check;
};

std::string Script(const char* body, const char* result, int calls) {
  return std::string("var i, p, q: Integer; s, t: String;\nbegin\n  for i := 1 to ") + std::to_string(calls) +
         " do\n    " + body + ";\n  Alert(" + result + ");\nend.\n";
}

std::string Utf8(const QString& text) { return text.toStdString(); }

// The outcome checks.  Each compares the whole result, not a sample.
std::string ShownIs(const TOutcome& o, const std::string& expected) {
  if (o.shown.size() != 1) return "shown " + std::to_string(o.shown.size()) + " boxes, expected 1";
  if (o.shown[0] != expected)
    return "shown \"" + Utf8(Cp932::FromBytes(o.shown[0])) + "\", expected \"" + Utf8(Cp932::FromBytes(expected)) + "\"";
  return {};
}

std::string TextIs(const TOutcome& o, const QString& expected) {
  const QString text = o.doc.Text();
  if (text == expected) return {};
  qsizetype at = 0;
  while (at < text.size() && at < expected.size() && text[at] == expected[at]) ++at;
  return "document has " + std::to_string(text.size()) + " characters, expected " + std::to_string(expected.size()) +
         "; first difference at " + std::to_string(at);
}

std::string SelectionIs(const TOutcome& o, int start, int length) {
  if (o.doc.SelStart() == start && o.doc.SelLength() == length) return {};
  return "selection " + std::to_string(o.doc.SelStart()) + "+" + std::to_string(o.doc.SelLength()) + ", expected " +
         std::to_string(start) + "+" + std::to_string(length);
}

std::string FirstFailure(std::initializer_list<std::string> failures) {
  for (const std::string& f : failures)
    if (!f.empty()) return f;
  return {};
}

int SelStartOf(const TStart& s) { return std::min(s.anchor, s.caret); }
int SelLengthOf(const TStart& s) { return std::abs(s.caret - s.anchor); }

const std::vector<TCase>& Cases() {
  static const std::vector<TCase> cases = {
      {"SelStart read", "p := SelStart", "p := q", "IntToStr(p)", "SELSTART get", false,
       [](const TStart& s, const TOutcome& o, int) {
         return FirstFailure({ShownIs(o, std::to_string(s.caret)), TextIs(o, s.text)});
       }},
      {"SelText read (one line)", "s := SelText", "s := t", "s", "SELTEXT get", true,
       [](const TStart& s, const TOutcome& o, int) {
         return FirstFailure(
             {ShownIs(o, Cp932::ToBytes(s.text.mid(SelStartOf(s), SelLengthOf(s)))), TextIs(o, s.text)});
       }},
      {"SelStart write", "SelStart := i", "q := i", "IntToStr(SelStart)", "SELSTART set", false,
       [](const TStart& s, const TOutcome& o, int calls) {
         const int last = std::min(calls, int(s.text.size()));
         return FirstFailure({ShownIs(o, std::to_string(last)), SelectionIs(o, last, 0), TextIs(o, s.text)});
       }},
      {"SelText write (insert 6)", "SelText := 'o4cde '", "t := 'o4cde '", "IntToStr(SelStart)", "SELTEXT set", false,
       [](const TStart& s, const TOutcome& o, int calls) {
         const QString piece = QStringLiteral("o4cde ");
         const int caret = s.caret + int(piece.size()) * calls;
         return FirstFailure({TextIs(o, s.text.left(s.caret) + piece.repeated(calls) + s.text.mid(s.caret)),
                              ShownIs(o, std::to_string(caret)), SelectionIs(o, caret, 0)});
       }},
      {"insertText wrap (1+2)", "insertText('(', ')3')", "t := '('", "IntToStr(SelLength)", "INSERTTEXT", true,
       [](const TStart& s, const TOutcome& o, int calls) {
         const int start = SelStartOf(s), length = SelLengthOf(s);
         const QString expected = s.text.left(start) + QStringLiteral("(").repeated(calls) + s.text.mid(start, length) +
                                  QStringLiteral(")3").repeated(calls) + s.text.mid(start + length);
         return FirstFailure(
             {TextIs(o, expected), SelectionIs(o, start + calls, length), ShownIs(o, std::to_string(length))});
       }},
      {"CharToNote('o4d')", "p := CharToNote('o4d')", "p := q", "IntToStr(p)", "CHARTONOTE", false,
       [](const TStart& s, const TOutcome& o, int) { return FirstFailure({ShownIs(o, "48"), TextIs(o, s.text)}); }},
  };
  return cases;
}

// One engine with its bindings over a headless document, as a batch run
// wires them.
template <class Bindings>
struct TRig {
  TDiviZivova engine;
  Music::TNoteConverter notes;
  Bindings bindings{engine, notes};
  TScriptTextBuffer doc;

  TRig() { bindings.SetDocument(&doc); }

  // Runs |script| over a fresh copy of |start| and sets |seconds| to the
  // processor time of the run alone.  Answers the message that ended it,
  // or empty.
  std::string Run(const TStart& start, const std::string& script, double& seconds) {
    doc.SetText(start.text);
    doc.SetSelection(start.anchor, start.caret);
    bindings.Shown.clear();
    const std::clock_t begin = std::clock();
    try {
      bindings.Run(script);
    } catch (const EVADError& e) {
      return "the script failed: " + Utf8(Cp932::FromBytes(e.what()));
    }
    seconds = double(std::clock() - begin) / CLOCKS_PER_SEC;
    return {};
  }
  TOutcome Outcome() const { return TOutcome{doc, bindings.Shown}; }
};

std::string CalledTimes(const std::map<std::string, int>& events, const std::string& event, int expected) {
  const auto found = events.find(event);
  const int times = found == events.end() ? 0 : found->second;
  if (times == expected) return {};
  return event + " called " + std::to_string(times) + " times, expected " + std::to_string(expected);
}

// One counted run of each script: the loop reaches the binding once a pass
// and does what it should; the plain loop never reaches it.
std::string Verify(TRig<TCountingBindings>& rig, const TCase& c, const TStart& start, int calls) {
  double seconds = 0;
  std::string failure = rig.Run(start, Script(c.call, c.result, calls), seconds);
  if (failure.empty())
    failure = FirstFailure({CalledTimes(rig.bindings.Events, c.event, calls), c.check(start, rig.Outcome(), calls)});
  rig.bindings.Events.clear();
  if (failure.empty()) failure = rig.Run(start, Script(c.alone, c.result, calls), seconds);
  if (failure.empty()) failure = CalledTimes(rig.bindings.Events, c.event, 0);
  rig.bindings.Events.clear();
  return failure;
}

// The best processor time of |kRounds| runs of |body|'s loop; every round
// of the binding's loop (|check| given) must still do what it should.
double Best(TRig<TBenchBindings>& rig, const TCase& c, const TStart& start, const char* body, int calls, bool check,
            std::string& failure) {
  double best = 1e100;
  for (int round = 0; round < kRounds && failure.empty(); ++round) {
    double seconds = 0;
    failure = rig.Run(start, Script(body, c.result, calls), seconds);
    if (failure.empty() && check) failure = c.check(start, rig.Outcome(), calls);
    best = std::min(best, seconds);
  }
  return best;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const int calls = argc > 1 ? std::atoi(argv[1]) : kDefaultCalls;
  const int lines = argc > 2 ? std::atoi(argv[2]) : kDefaultLines;
  if (calls <= 0 || lines < 2 || argc > 3) {
    std::fprintf(stderr, "usage: bench_vad_bindings [CALLS [LINES]]\n");
    return 2;
  }

  const QString text = MakeDocument(lines);
  if (text.isEmpty()) {
    std::fprintf(stderr, "could not build the %d-line document\n", lines);
    return 1;
  }
  // The caret sits on the middle line, so an insert has half the document
  // before it and half behind.
  const int caretLine = lines / 2;
  int lineStart = 0;
  for (int line = 0; line < caretLine; ++line) lineStart = int(text.indexOf(u'\n', lineStart)) + 1;
  const int lineEnd = int(text.indexOf(u'\n', lineStart));

  TRig<TBenchBindings> timed;
  TRig<TCountingBindings> counted;
  std::printf("document: %d lines, %lld characters; caret on line %d (%d characters)\n", lines,
              static_cast<long long>(text.size()), caretLine + 1, lineEnd - lineStart);
  std::printf("%-25s %8s %10s %9s %14s %12s\n", "binding", "calls", "total ms", "us/call", "loop us/pass",
              "net us/call");
  int status = 0;
  for (const TCase& c : Cases()) {
    const TStart start{text, lineStart, c.selectLine ? lineEnd : lineStart};
    std::string failure = Verify(counted, c, start, calls);
    const double with = failure.empty() ? Best(timed, c, start, c.call, calls, true, failure) : 0;
    const double alone = failure.empty() ? Best(timed, c, start, c.alone, calls, false, failure) : 0;
    if (!failure.empty()) {
      std::printf("%-25s failed: %s\n", c.name, failure.c_str());
      status = 1;
      continue;
    }
    const double perCall = with * 1e6 / calls;
    const double perPass = alone * 1e6 / calls;
    std::printf("%-25s %8d %10.2f %9.3f %14.3f %12.3f\n", c.name, calls, with * 1e3, perCall, perPass,
                perCall - perPass);
  }
  return status;
}
