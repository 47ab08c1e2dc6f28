// The engine's own routines.  Each is one row of kBuiltins: its prototype,
// registered when an engine is made, and its handler.  The call check and
// the dispatch read the same row, found by the kind and Index of the routine
// called, so a routine's number, parameters and code cannot drift apart.

#include "vad/VADEngine.h"

#include "vad/VADConvert.h"
#include "vad/VADMessages.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <iterator>
#include <stdexcept>
#include <string_view>
#include <thread>

namespace {

// Integer parameters are used as their low 32 bits unless a routine says
// otherwise.
int32_t Low32(const TPPAParam& p) { return static_cast<int32_t>(static_cast<uint32_t>(p.IntValue)); }

// Trunc and Round accept only values that fit 64 bits.
int64_t CheckedInt(double v) {
  if (!(v >= -9223372036854775808.0 && v < 9223372036854775808.0))
    VADRaise(VADMsg::kInvalidRealOp);
  return static_cast<int64_t>(v);
}

std::string Copy(const std::string& s, int32_t start, int32_t length) {
  if (start < 1) start = 1;
  if (length < 0 || size_t(start) > s.size()) return {};
  return s.substr(size_t(start) - 1, size_t(length));
}

std::string Delete(std::string s, int32_t index, int32_t count) {
  if (index < 1 || size_t(index) > s.size() || count <= 0) return s;
  s.erase(size_t(index) - 1, size_t(count));
  return s;
}

std::string Insert(const std::string& source, std::string s, int32_t index) {
  size_t at = index < 1 ? 0 : size_t(index) - 1;
  if (at > s.size()) at = s.size();
  s.insert(at, source);
  return s;
}

using Value = TVADEngine::Value;

struct TBuiltin {
  const char* Prototype;
  void (*Run)(TVADEngine& e, const TPPAParam* a, Value& result);
};

// Registered in this order.  The Index of a prototype chooses its row when
// the routine is called; a function's Index group gives its result type
// ($1xxx String, $2xxx Integer, $3xxx Real).
constexpr TBuiltin kBuiltins[] = {
    {"procedure ProcessMessages;Index $0001;",
     [](TVADEngine& e, const TPPAParam*, Value&) { e.Host()->ProcessMessages(); }},
    {"procedure Sleep(Milliseconds:Integer);Index $0002;",
     [](TVADEngine& e, const TPPAParam* a, Value&) {
       e.Host()->Sleep(static_cast<uint32_t>(a[0].IntValue), [&e] { return e.StopRequested(); });
       if (e.StopRequested()) VADRaise(VADMsg::kStopped);
       e.PumpSoon();
     }},
    {"procedure Pause;Index $0003;",
     [](TVADEngine& e, const TPPAParam*, Value&) { e.RunPause(); }},

    {"function Copy(S:String;Start,Length:Integer):String;Index $1001;",
     [](TVADEngine&, const TPPAParam* a, Value& r) {
       r.S = Copy(a[0].StrValue, Low32(a[1]), Low32(a[2]));
     }},
    {"function Delete(S:String;Index,Count:Integer):String;Index $1002;",
     [](TVADEngine&, const TPPAParam* a, Value& r) {
       r.S = Delete(a[0].StrValue, Low32(a[1]), Low32(a[2]));
     }},
    {"function InputBox(ACaption,APrompt,ADefault:String):String;Index $1003;",
     [](TVADEngine& e, const TPPAParam* a, Value& r) {
       r.S = e.Host()->InputBox(a[0].StrValue, a[1].StrValue, a[2].StrValue);
       e.PumpSoon();
       e.CheckLength(r.S.size());
     }},
    {"function Insert(Source:String;S:String;Index:Integer):String;Index $1004;",
     [](TVADEngine& e, const TPPAParam* a, Value& r) {
       e.CheckLength(a[0].StrValue.size() + a[1].StrValue.size());
       r.S = Insert(a[0].StrValue, a[1].StrValue, Low32(a[2]));
     }},
    {"function IntToStr(Value:Integer):String;Index $1005;",
     [](TVADEngine&, const TPPAParam* a, Value& r) { r.S = std::to_string(a[0].IntValue); }},
    {"function LowerCase(S:String):String;Index $1006;",
     [](TVADEngine& e, const TPPAParam* a, Value& r) { r.S = VADLower(a[0].StrValue, e.Poller()); }},
    {"function Trim(S:String):String;Index $1007;",
     [](TVADEngine& e, const TPPAParam* a, Value& r) { r.S = std::string(VADTrim(a[0].StrValue, e.Poller())); }},
    {"function TrimLeft(S:String):String;Index $1008;",
     [](TVADEngine& e, const TPPAParam* a, Value& r) {
       r.S = std::string(VADTrimLeft(a[0].StrValue, e.Poller()));
     }},
    {"function TrimRight(S:String):String;Index $1009;",
     [](TVADEngine& e, const TPPAParam* a, Value& r) {
       r.S = std::string(VADTrimRight(a[0].StrValue, e.Poller()));
     }},
    {"function UpperCase(S:String):String;Index $100A;",
     [](TVADEngine& e, const TPPAParam* a, Value& r) { r.S = VADUpper(a[0].StrValue, e.Poller()); }},
    {"function FloatToStr(Value:Real):String;Index $100B;",
     [](TVADEngine&, const TPPAParam* a, Value& r) { r.S = VADFloatToStr(a[0].RealValue); }},

    {"function CompareStr(S1,S2:String):Integer;Index $2001;",
     [](TVADEngine& e, const TPPAParam* a, Value& r) {
       const int v = e.Host()->CompareStr(a[0].StrValue, a[1].StrValue);
       r.I = v < 0 ? -1 : (v > 0 ? 1 : 0);
     }},
    {"function Exec(Path,CmdLine:String;Wait:Integer):Integer;Index $2002;",
     [](TVADEngine& e, const TPPAParam* a, Value& r) {
       // Only True (all 64 bits set) waits; any other value returns at once.
       const bool wait = a[2].IntValue == -1;
       uint32_t code = 0;
       const bool started = e.Host()->Exec(a[0].StrValue, a[1].StrValue, wait, code,
                                           [&e] { return e.StopRequested(); });
       if (e.StopRequested()) VADRaise(VADMsg::kStopped);
       r.I = !started ? 0 : wait ? int64_t(code) : -1;
       e.PumpSoon();
     }},
    {"function Length(S:String):Integer;Index $2003;",
     [](TVADEngine&, const TPPAParam* a, Value& r) { r.I = int64_t(a[0].StrValue.size()); }},
    {"function MessageBox(Text,Caption:String;Flags:Integer):Integer;Index $2004;",
     [](TVADEngine& e, const TPPAParam* a, Value& r) {
       r.I = e.Host()->MessageBox(a[0].StrValue, a[1].StrValue, Low32(a[2]));
       e.PumpSoon();
     }},
    {"function Pos(Substr:String;S:String): Integer;Index $2005;",
     [](TVADEngine& e, const TPPAParam* a, Value& r) {
       r.I = VADPos(a[0].StrValue, a[1].StrValue, e.Poller());
     }},
    {"function Shell(Path,CmdLine:String):Integer;Index $2006;",
     [](TVADEngine& e, const TPPAParam* a, Value& r) {
       r.I = e.Host()->Shell(a[0].StrValue, a[1].StrValue);
       e.PumpSoon();
     }},
    {"function StrToInt(S: String):Integer;Index $2007;",
     [](TVADEngine& e, const TPPAParam* a, Value& r) {
       if (!VADStrToInt(a[0].StrValue, r.I, e.Poller())) r.I = 0;
     }},
    {"function IsDefine(S:String):Integer;Index $2008;",
     [](TVADEngine& e, const TPPAParam* a, Value& r) {
       const std::string wanted = VADUpper(a[0].StrValue);
       r.I = 0;
       for (const auto& line : e.Defines())
         if (VADUpper(line) == wanted) r.I = -1;
     }},
    {"function Trunc(X:Real):Integer;Index $2009;",
     [](TVADEngine&, const TPPAParam* a, Value& r) {
       r.I = CheckedInt(std::trunc(a[0].RealValue));
     }},
    {"function Round(X:Real):Integer;Index $200A;",
     [](TVADEngine&, const TPPAParam* a, Value& r) {
       r.I = CheckedInt(std::nearbyint(a[0].RealValue));
     }},

    {"function Frac(X:Real):Real;Index $3001;",
     [](TVADEngine&, const TPPAParam* a, Value& r) {
       r.R = a[0].RealValue - std::trunc(a[0].RealValue);
     }},
    {"function Int(X:Real):Real;Index $3002;",
     [](TVADEngine&, const TPPAParam* a, Value& r) { r.R = std::trunc(a[0].RealValue); }},
    {"function StrToFloat(S:String):Real;Index $3003;",
     [](TVADEngine& e, const TPPAParam* a, Value& r) {
       if (!VADStrToFloat(a[0].StrValue, r.R, e.Poller())) r.R = 0.0;
     }},
};

// Where a routine is looked for among the built-ins: its kind and Index.
uint64_t BuiltinKey(const TPPARoutine& r) {
  return (uint64_t(r.IsFunction) << 32) | static_cast<uint32_t>(r.Index);
}

// A routine registered by a host with the built-in flag runs a built-in's
// code only when it declares that built-in's parameters and result type, so
// a handler never reads arguments the call does not have.
bool SameSignature(const TPPARoutine& r, const TPPARoutine& builtin) {
  if (&r == &builtin) return true;
  if (r.IsFunction && r.ResultType != builtin.ResultType) return false;
  if (r.Params.size() != builtin.Params.size()) return false;
  for (size_t i = 0; i < r.Params.size(); ++i)
    if (r.Params[i].second.Type != builtin.Params[i].second.Type) return false;
  return true;
}

}  // namespace

void TVADEngine::AddBuiltins() {
  builtins_.reserve(std::size(kBuiltins));
  for (uint32_t i = 0; i < std::size(kBuiltins); ++i) {
    const TPPARoutine& r = AddPrototype(kBuiltins[i].Prototype, true);
    builtins_.push_back({BuiltinKey(r), &r, i});
  }
  std::sort(builtins_.begin(), builtins_.end(),
            [](const BuiltinSlot& a, const BuiltinSlot& b) { return a.Key < b.Key; });
  // Two rows of one kind and Index would leave the second unreachable.
  const auto same = std::adjacent_find(builtins_.begin(), builtins_.end(),
                                       [](const BuiltinSlot& a, const BuiltinSlot& b) {
                                         return a.Key == b.Key;
                                       });
  if (same != builtins_.end()) throw std::logic_error("two built-in routines share an Index");
}

void TVADEngine::RunPause() {
  paused_ = true;
  host_->PauseProc();
  // The host ends the pause with Resume, from PauseProc or from a message
  // handler; a stop request ends it too.
  while (paused_) {
    if (StopRequested()) VADRaise(VADMsg::kStopped);
    host_->ProcessMessages();
    if (paused_) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

int32_t TVADEngine::BuiltinRow(const TPPARoutine& r) const {
  if (!r.BuiltIn) return -1;
  const uint64_t key = BuiltinKey(r);
  const auto slot = std::lower_bound(
      builtins_.begin(), builtins_.end(), key,
      [](const BuiltinSlot& s, uint64_t k) { return s.Key < k; });
  if (slot == builtins_.end() || slot->Key != key || !SameSignature(r, *slot->Routine)) return -1;
  return int32_t(slot->Entry);
}

void TVADEngine::RunBuiltinRow(int32_t row, const TPPAParam* a, Value& result) {
  kBuiltins[row].Run(*this, a, result);
}
