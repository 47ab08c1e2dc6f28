// The engine's own routines, chosen by the Index of their prototype.

#include "VAD.h"

#include "VADConvert.h"
#include "VADMessages.h"

#include <chrono>
#include <cmath>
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

// The parameter types each built-in reads ('I' integer, 'R' real, 'S'
// string).  A routine registered with the built-in flag but another
// parameter list is refused instead of reading arguments it does not have.
const char* Signature(bool isFunction, int32_t index) {
  if (!isFunction) {
    switch (index) {
      case 0x0001: return "";
      case 0x0002: return "I";
      case 0x0003: return "";
      default: return nullptr;
    }
  }
  switch (index) {
    case 0x1001: case 0x1002: return "SII";
    case 0x1003: return "SSS";
    case 0x1004: return "SSI";
    case 0x1005: return "I";
    case 0x1006: case 0x1007: case 0x1008: case 0x1009: case 0x100A: return "S";
    case 0x100B: return "R";
    case 0x2001: return "SS";
    case 0x2002: return "SSI";
    case 0x2003: return "S";
    case 0x2004: return "SSI";
    case 0x2005: case 0x2006: return "SS";
    case 0x2007: case 0x2008: return "S";
    case 0x2009: case 0x200A: return "R";
    case 0x3001: case 0x3002: return "R";
    case 0x3003: return "S";
    default: return nullptr;
  }
}

bool Fits(const TPPARoutine& r) {
  const char* sig = Signature(r.IsFunction, r.Index);
  if (!sig) return false;
  if (r.IsFunction) {
    const int group = (r.Index >> 12) & 0xF;  // 1 string, 2 integer, 3 real
    const uint8_t type = group == 1 ? ptString : group == 2 ? ptInteger : ptReal;
    if (r.ResultType != type) return false;
  }
  if (std::string_view(sig).size() != r.Params.size()) return false;
  for (size_t i = 0; i < r.Params.size(); ++i) {
    const char want = r.Params[i].second.Type == ptInteger ? 'I'
                      : r.Params[i].second.Type == ptReal  ? 'R'
                                                           : 'S';
    if (sig[i] != want) return false;
  }
  return true;
}

}  // namespace

void TDiviZivova::RunPause() {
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

void TDiviZivova::RunBuiltin(TPPARoutine& r, TPPAParam* a, Value& result, const Cursor& c) {
  if (!Fits(r))
    VADRaise(r.IsFunction ? VADMsg::kUnknownBuiltinFunc : VADMsg::kUnknownBuiltinProc, c.Text());
  if (!r.IsFunction) {
    switch (r.Index) {
      case 0x0001: host_->ProcessMessages(); return;
      case 0x0002:
        host_->Sleep(static_cast<uint32_t>(a[0].IntValue), [this] { return StopRequested(); });
        if (StopRequested()) VADRaise(VADMsg::kStopped);
        PumpSoon();
        return;
      case 0x0003: RunPause(); return;
      default: VADRaise(VADMsg::kUnknownBuiltinProc, c.Text());
    }
  }
  switch (r.ResultType) {
    case ptString:
      switch (r.Index) {
        case 0x1001: result.S = Copy(a[0].StrValue, Low32(a[1]), Low32(a[2])); return;
        case 0x1002: result.S = Delete(a[0].StrValue, Low32(a[1]), Low32(a[2])); return;
        case 0x1003:
          result.S = host_->InputBox(a[0].StrValue, a[1].StrValue, a[2].StrValue);
          PumpSoon();
          CheckLength(result.S.size());
          return;
        case 0x1004:
          CheckLength(a[0].StrValue.size() + a[1].StrValue.size());
          result.S = Insert(a[0].StrValue, a[1].StrValue, Low32(a[2]));
          return;
        case 0x1005: result.S = std::to_string(a[0].IntValue); return;
        case 0x1006: result.S = VADLower(a[0].StrValue); return;
        case 0x1007: result.S = std::string(VADTrim(a[0].StrValue)); return;
        case 0x1008: result.S = std::string(VADTrimLeft(a[0].StrValue)); return;
        case 0x1009: result.S = std::string(VADTrimRight(a[0].StrValue)); return;
        case 0x100A: result.S = VADUpper(a[0].StrValue); return;
        case 0x100B: result.S = VADFloatToStr(a[0].RealValue); return;
        default: break;
      }
      break;
    case ptInteger:
      switch (r.Index) {
        case 0x2001: {
          const int v = host_->CompareStr(a[0].StrValue, a[1].StrValue);
          result.I = v < 0 ? -1 : (v > 0 ? 1 : 0);
          return;
        }
        case 0x2002: {
          // Only True (all 64 bits set) waits; any other value returns at once.
          const bool wait = a[2].IntValue == -1;
          uint32_t code = 0;
          const bool started =
              host_->Exec(a[0].StrValue, a[1].StrValue, wait, code, [this] { return StopRequested(); });
          if (StopRequested()) VADRaise(VADMsg::kStopped);
          result.I = !started ? 0 : wait ? int64_t(code) : -1;
          PumpSoon();
          return;
        }
        case 0x2003: result.I = int64_t(a[0].StrValue.size()); return;
        case 0x2004:
          result.I = host_->MessageBox(a[0].StrValue, a[1].StrValue, Low32(a[2]));
          PumpSoon();
          return;
        case 0x2005: result.I = VADPos(a[0].StrValue, a[1].StrValue); return;
        case 0x2006:
          result.I = host_->Shell(a[0].StrValue, a[1].StrValue);
          PumpSoon();
          return;
        case 0x2007:
          if (!VADStrToInt(a[0].StrValue, result.I)) result.I = 0;
          return;
        case 0x2008: {
          const std::string wanted = VADUpper(a[0].StrValue);
          result.I = 0;
          for (const auto& line : Define)
            if (VADUpper(line) == wanted) result.I = -1;
          return;
        }
        case 0x2009: result.I = CheckedInt(std::trunc(a[0].RealValue)); return;
        case 0x200A: result.I = CheckedInt(std::nearbyint(a[0].RealValue)); return;
        default: break;
      }
      break;
    default:
      switch (r.Index) {
        case 0x3001: result.R = a[0].RealValue - std::trunc(a[0].RealValue); return;
        case 0x3002: result.R = std::trunc(a[0].RealValue); return;
        case 0x3003:
          if (!VADStrToFloat(a[0].StrValue, result.R)) result.R = 0.0;
          return;
        default: break;
      }
      break;
  }
  VADRaise(VADMsg::kUnknownBuiltinFunc, c.Text());
}
