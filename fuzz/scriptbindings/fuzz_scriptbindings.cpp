// The routines and objects the editor gives scripts, called as the engine
// calls them, with arguments from the input, over a text buffer: a run of
// calls chosen by the input.  Each call ends with a result, a failure code
// or the run's own error (EVADError), and:
//  - Replace gives what a plain search and replace gives, and is refused
//    exactly when that is longer than the string limit;
//  - no text a routine builds, nor the document, outgrows the string limit;
//  - a refused change leaves the document as it was; wrapping keeps the
//    selection on the same text; written selections read back;
//  - Random stays below its maximum, Inc/Dec/IncParam wrap around;
//  - every error code has a message.
// Input: byte 0 the string limit, then the document, then the calls.

#include "FuzzInput.h"
#include "common/Codec.h"
#include "music/NoteConverter.h"
#include "scripthost/ScriptBindings.h"
#include "scripthost/ScriptDateTime.h"
#include "scripthost/ScriptTextBuffer.h"
#include "vad/VAD.h"
#include "vad/VADError.h"

#include <QTemporaryDir>

#include <cstdlib>

namespace {

struct TSetup {
  QTemporaryDir home;
  TDiviZivova engine;
  Music::TNoteConverter notes;
  TScriptBindings* bindings = nullptr;
  TSetup() {
    qputenv("ORLENTA_HOME", home.path().toUtf8());
    bindings = new TScriptBindings(engine, notes);
    bindings->SetClock([] { return QDateTime(QDate(2026, 12, 16), QTime(13, 4, 5, 678)); });
  }
};

TSetup& Setup() {
  static TSetup setup;
  return setup;
}

// Arguments travel as NUL-terminated strings.
std::string Arg(TFuzzInput& in, size_t max) {
  std::string s = in.String(max);
  const size_t nul = s.find('\0');
  return nul == std::string::npos ? s : s.substr(0, nul);
}

TPPAParam Str(std::string s) {
  TPPAParam p;
  p.Type = ptString;
  p.StrValue = std::move(s);
  return p;
}
TPPAParam Int(int64_t v) {
  TPPAParam p;
  p.IntValue = v;
  return p;
}
TPPAParamList List(std::initializer_list<TPPAParam> params) {
  TPPAParamList list;
  for (const TPPAParam& p : params) list.push_back({"P", p});
  return list;
}

int64_t Number(TFuzzInput& in) {
  switch (in.Byte() % 4) {
    case 0: return in.Int(-3, 130);
    case 1: return int64_t(int32_t(in.Int(INT32_MIN, INT32_MAX)));
    default: return in.Any64();
  }
}

std::string PlainReplace(std::string_view text, std::string_view find, std::string_view by, bool all) {
  if (find.empty()) return std::string(text);
  std::string out;
  bool replaced = false;
  for (size_t i = 0; i < text.size();) {
    if ((all || !replaced) && text.substr(i, find.size()) == find) {
      out += by;
      i += find.size();
      replaced = true;
      continue;
    }
    const size_t length = Cp932::IsLeadByte(uint8_t(text[i])) && i + 1 < text.size() ? 2 : 1;
    out += text.substr(i, length);
    i += length;
  }
  return out;
}

// The Index of the routine |name| (upper case) in the prototypes the
// bindings declare to the engine: calls reach the row a script's call does.
int Index(TSetup& s, const char* name, bool function) {
  for (const std::string& line : s.engine.DeclarePrototype) {
    const TPPARoutine routine = TDiviZivova::ParsePrototype(line);
    if (routine.Name == name && routine.IsFunction == function) return routine.Index;
  }
  FUZZ_CHECK(!"a routine the bindings declare");
  return -1;
}

// The Index the bindings registered the object |name| with.
int ObjectIndex(TSetup& s, const char* name) {
  const TPPAValue* object = s.engine.FindValue(name);
  FUZZ_CHECK(object != nullptr && object->HostObject);
  return object->Index;
}

void Call(TFuzzInput& in, TSetup& s, TScriptTextBuffer& doc) {
  TScriptBindings& b = *s.bindings;
  const size_t limit = s.engine.MaxStringLength;
  const QString before = doc.Text();
  const int selStart = doc.SelStart(), selLength = doc.SelLength();
  int err = 0;
  int64_t number = 0;
  std::string text;
  const uint8_t op = in.Byte() % 18;
  try {
    switch (op) {
      case 0: {  // insertText
        const std::string a = Arg(in, 40), z = Arg(in, 40);
        const QString selected = doc.SelectedText();
        b.ProcParam("INSERTTEXT", Index(s, "INSERTTEXT", false), List({Str(a), Str(z)}), err);
        FUZZ_CHECK(doc.SelectedText() == selected);
        break;
      }
      case 1: {  // Error
        const int64_t code = Number(in);
        b.ProcParam("ERROR", Index(s, "ERROR", false), List({Int(code), Str(Arg(in, 20))}), err);
        FUZZ_CHECK(err == (int32_t(code) > 20 ? int32_t(code) : Music::ERR_OUTOFPARAM));
        break;
      }
      case 2:
        b.ProcParam("RESETRELATIVENOTE", Index(s, "RESETRELATIVENOTE", false), List({Int(Number(in))}), err);
        break;
      case 3:
        b.IntFuncParam("CHARTONOTE", Index(s, "CHARTONOTE", true), List({Str(Arg(in, 20))}), err, number);
        if (err == 0) FUZZ_CHECK(number >= -1 && number <= 12 * 9 + 12);
        break;
      case 4:
        b.StrFuncParam("NOTETOCHAR", Index(s, "NOTETOCHAR", true), List({Int(Number(in))}), err, text);
        break;
      case 5:
        b.StrFuncParam("NOTETOCHAROCTAVE", Index(s, "NOTETOCHAROCTAVE", true), List({Int(Number(in)), Int(Number(in))}),
                       err, text);
        break;
      case 6:
        b.StrFuncParam("NOTETOCHARRELATIVE", Index(s, "NOTETOCHARRELATIVE", true), List({Int(Number(in))}), err, text);
        FUZZ_CHECK(text.size() <= size_t(Music::MaxOctaveMarks) + 2);
        break;
      case 7:
        b.IntFuncParam("NOTEFLATSHARP", Index(s, "NOTEFLATSHARP", true), List({Int(Number(in))}), err, number);
        break;
      case 8: {
        const int64_t max = Number(in);
        b.IntFuncParam("RANDOM", Index(s, "RANDOM", true), List({Int(max)}), err, number);
        const uint32_t range = uint32_t(uint64_t(max));
        FUZZ_CHECK(range == 0 ? number == 0 : (number >= 0 && number < int64_t(range)));
        break;
      }
      case 9: {
        const int64_t a = Number(in), c = Number(in);
        b.IntFuncParam("INC", Index(s, "INC", true), List({Int(a)}), err, number);
        FUZZ_CHECK(number == int64_t(uint64_t(a) + 1));
        b.IntFuncParam("DEC", Index(s, "DEC", true), List({Int(a)}), err, number);
        FUZZ_CHECK(number == int64_t(uint64_t(a) - 1));
        b.IntFuncParam("INCPARAM", Index(s, "INCPARAM", true), List({Int(a), Int(c)}), err, number);
        FUZZ_CHECK(number == int64_t(uint64_t(a) + uint64_t(c)));
        break;
      }
      case 10: {
        const std::string t = Arg(in, 80), f = Arg(in, 6), r = Arg(in, 20);
        const int64_t all = Number(in);
        const std::string expected = PlainReplace(t, f, r, all != 0);
        try {
          b.StrFuncParam("REPLACE", Index(s, "REPLACE", true), List({Str(t), Str(f), Str(r), Int(all)}), err, text);
        } catch (const EVADError&) {
          FUZZ_CHECK(expected.size() > limit);
          throw;
        }
        FUZZ_CHECK(text == expected && err == 0);
        break;
      }
      case 11: {
        const std::string format = Arg(in, 80);
        const QString full =
            ScriptDateTime::Format(Cp932::FromBytes(format), QDateTime(QDate(2026, 12, 16), QTime(13, 4, 5, 678)));
        try {
          b.StrFuncParam("FORMATDATETIME", Index(s, "FORMATDATETIME", true), List({Str(format)}), err, text);
        } catch (const EVADError&) {
          FUZZ_CHECK(size_t(Cp932::EncodedSize(full)) > limit);
          throw;
        }
        FUZZ_CHECK(text == Cp932::ToBytes(full));
        break;
      }
      case 12: {
        const std::string t = Arg(in, 80);
        const int64_t from = Number(in), to = Number(in);
        const auto expected = Music::TNoteConverter::ExchangeNoteType(t, int32_t(from), int32_t(to));
        try {
          b.StrFuncParam("EXCHANGENOTETYPE", Index(s, "EXCHANGENOTETYPE", true), List({Str(t), Int(from), Int(to)}),
                         err, text);
        } catch (const EVADError&) {
          FUZZ_CHECK(expected.Ok() && expected.Value.size() > limit);
          throw;
        }
        FUZZ_CHECK(err == expected.Err);
        if (expected.Ok()) FUZZ_CHECK(text == expected.Value);
        break;
      }
      case 13: {  // SelText written, then read
        std::string value = Arg(in, 60);
        const QString written = Cp932::NormalizeLineEnds(Cp932::FromBytes(value));
        b.StrObjParam("SELTEXT", ObjectIndex(s, "SELTEXT"), 1, err, value);
        FUZZ_CHECK(doc.Text() == before.left(selStart) + written + before.mid(selStart + selLength));
        FUZZ_CHECK(doc.SelLength() == 0 && doc.SelStart() == selStart + written.size());
        doc.SetSelection(selStart, selStart + int(written.size()));
        std::string read;
        const std::string expected = Cp932::ToBytes(Cp932::ToCrLf(written));
        try {
          b.StrObjParam("SELTEXT", ObjectIndex(s, "SELTEXT"), 0, err, read);
        } catch (const EVADError&) {
          // Two bytes a character, CR LF a line break: more than a string holds.
          FUZZ_CHECK(expected.size() > limit);
          return;
        }
        FUZZ_CHECK(read == expected);
        break;
      }
      case 14: {  // SelStart and SelLength
        int64_t value = Number(in);
        b.IntObjParam("SELSTART", ObjectIndex(s, "SELSTART"), 1, err, value);
        value = Number(in);
        b.IntObjParam("SELLENGTH", ObjectIndex(s, "SELLENGTH"), 1, err, value);
        int64_t start = -1, length = -1;
        b.IntObjParam("SELSTART", ObjectIndex(s, "SELSTART"), 0, err, start);
        b.IntObjParam("SELLENGTH", ObjectIndex(s, "SELLENGTH"), 0, err, length);
        FUZZ_CHECK(start >= 0 && length >= 0 && start + length <= doc.Length());
        break;
      }
      case 15: {  // NoteType and Update
        int64_t value = Number(in);
        b.IntObjParam("NOTETYPE", ObjectIndex(s, "NOTETYPE"), 1, err, value);
        int64_t type = -1;
        b.IntObjParam("NOTETYPE", ObjectIndex(s, "NOTETYPE"), 0, err, type);
        FUZZ_CHECK(type >= 0 && type <= 2);
        value = Number(in);
        b.IntObjParam("UPDATE", ObjectIndex(s, "UPDATE"), 1, err, value);
        break;
      }
      case 16: {
        std::string value;
        b.StrObjParam("SEPARATOR", ObjectIndex(s, "SEPARATOR"), 0, err, value);
        FUZZ_CHECK(value == "|");
        b.StrObjParam("EDITINGFILE", ObjectIndex(s, "EDITINGFILE"), 0, err, value);
        break;
      }
      default: {
        std::string message;
        b.ErrorProc(int(int32_t(Number(in))), message);
        FUZZ_CHECK(!message.empty());
        break;
      }
    }
  } catch (const EVADError&) {
    // The run ends here; a change refused for its length left nothing behind.
    FUZZ_CHECK(doc.Text() == before && doc.SelStart() == selStart && doc.SelLength() == selLength);
    return;
  }
  // Note names are short by construction (a relative one has at most
  // MaxOctaveMarks marks); every other text obeys the limit.
  if (op < 4 || op > 6) FUZZ_CHECK(text.size() <= limit);
  FUZZ_CHECK(size_t(doc.Length()) <= std::max<size_t>(limit, size_t(before.size())));
  if (err != 0) {
    std::string message;
    b.ErrorProc(err, message);
    FUZZ_CHECK(!message.empty());
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TSetup& s = Setup();
  TFuzzInput in(data, size);
  const uint8_t limit = in.Byte();
  s.engine.MaxStringLength = limit >= 200 ? size_t(1) << 30 : size_t(limit) + 1;
  s.notes.ResetRelativeNote(Music::RelativeOctaveUnset);
  s.notes.SetNoteType(Music::Italy);
  TScriptTextBuffer doc(Cp932::Decode(in.Bytes(100)), QStringLiteral("/songs/曲.zmo"));
  s.bindings->SetDocument(&doc);
  for (int calls = 0; calls < 64 && !in.Empty(); ++calls) Call(in, s, doc);
  s.bindings->SetDocument(nullptr);
  return 0;
}
