// Expressions: the integer, real and string evaluators, operands, and the
// call mechanism shared with statements.

#include "vad/VADEngine.h"

#include "vad/VADConvert.h"
#include "vad/VADDepthGuard.h"
#include "vad/VADMessages.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

bool IsRelational(TVADKeyword k) {
  return k == kwEqual || k == kwNotEqual || k == kwLess || k == kwLessEqual || k == kwGreater ||
         k == kwGreaterEqual;
}

template <typename T>
bool Compare(TVADKeyword k, const T& a, const T& b) {
  switch (k) {
    case kwEqual: return a == b;
    case kwNotEqual: return a != b;
    case kwLess: return a < b;
    case kwLessEqual: return a <= b;
    case kwGreater: return a > b;
    default: return a >= b;
  }
}

int64_t Wrap(uint64_t v) { return static_cast<int64_t>(v); }

int64_t StrToIntOr(const std::string& s, int64_t fallback) {
  int64_t v = 0;
  return VADStrToInt(s, v) ? v : fallback;
}

double StrToFloatOr(const std::string& s) {
  double v = 0;
  return VADStrToFloat(s, v) ? v : 0.0;
}

// A real result that left the finite range came from an overflow: the
// operands are always finite numbers.
double CheckedReal(double v) {
  if (!std::isfinite(v)) VADRaise(VADMsg::kRealOverflow);
  return v;
}

}  // namespace

// ---------------------------------------------------------------------------
// Entry points

uint8_t TVADEngine::DetectType(Cursor& c) {
  switch (c.Kind()) {
    case tkString: return ptString;
    case tkInteger: return ptInteger;
    case tkReal: return ptReal;
    case tkIdent: {
      const TVADToken& t = Lookup(c);
      if (t.Value) return t.Value->Type;
      if (t.Function) return t.Function->ResultType;
      return ptInteger;
    }
    default: return ptInteger;
  }
}

int64_t TVADEngine::EvalIntText(TVADRange r) {
  if (r.E == r.B + 1) {
    // A lone number or plain variable, as in most labels, bounds and counters.
    TVADToken& t = r.S->At(r.B);
    if (t.Kind == tkInteger) return t.IntValue;
    if (t.Kind == tkIdent) {
      const Cursor c{r.S, r.B, r.E};
      const TVADToken& named = Lookup(c);
      if (named.Value && named.Value->Type == ptInteger && !named.Value->HostObject)
        return named.Value->IntValue;
    }
  }
  TVADDepthGuard guard(expressionDepth_, TDiviZivova::kMaxExpressionDepth);
  Cursor c{r.S, r.B, r.E};
  switch (DetectType(c)) {
    case ptReal: return RealToInt(RealExpr(c));
    case ptString: return StrToIntOr(StrExpr(c), -1);
    default: return IntExpr(c);
  }
}

double TVADEngine::EvalRealText(TVADRange r) {
  TVADDepthGuard guard(expressionDepth_, TDiviZivova::kMaxExpressionDepth);
  Cursor c{r.S, r.B, r.E};
  return RealExpr(c);
}

std::string TVADEngine::EvalStrText(TVADRange r) {
  TVADDepthGuard guard(expressionDepth_, TDiviZivova::kMaxExpressionDepth);
  Cursor c{r.S, r.B, r.E};
  return StrExpr(c);
}

int64_t TVADEngine::RealToInt(double v) {
  if (!(v >= -9223372036854775808.0 && v < 9223372036854775808.0))
    VADRaise(VADMsg::kRealOverflow);
  return static_cast<int64_t>(v);
}

// ---------------------------------------------------------------------------
// Integer evaluator

int64_t TVADEngine::IntExpr(Cursor& c) {
  int64_t v = IntSimple(c);
  while (IsRelational(c.Kw())) {
    const TVADKeyword op = c.Kw();
    c.Next();
    const int64_t r = IntSimple(c);
    v = Compare(op, v, r) ? -1 : 0;
  }
  return v;
}

int64_t TVADEngine::IntSimple(Cursor& c) {
  int64_t v = IntTerm(c);
  for (;;) {
    const TVADKeyword op = c.Kw();
    if (op != kwPlus && op != kwMinus && op != kwOr && op != kwXor) return v;
    c.Next();
    const int64_t r = IntTerm(c);
    switch (op) {
      case kwPlus: v = Wrap(uint64_t(v) + uint64_t(r)); break;
      case kwMinus: v = Wrap(uint64_t(v) - uint64_t(r)); break;
      case kwOr: v |= r; break;
      default: v ^= r; break;
    }
  }
}

int64_t TVADEngine::IntTerm(Cursor& c) {
  const bool negate = c.Check(kwNot);
  int64_t v = IntFactor(c);
  if (negate) v = ~v;
  for (;;) {
    const TVADKeyword op = c.Kw();
    if (op != kwStar && op != kwDiv && op != kwMod && op != kwAnd && op != kwShl && op != kwShr)
      return v;
    c.Next();
    const int64_t r = IntFactor(c);
    switch (op) {
      case kwStar: v = Wrap(uint64_t(v) * uint64_t(r)); break;
      case kwDiv:
      case kwMod:
        if (r == 0) VADRaise(VADMsg::kDivByZero);
        // The one quotient that does not fit wraps like the other operators.
        if (r == -1) v = op == kwDiv ? Wrap(0 - uint64_t(v)) : 0;
        else v = op == kwDiv ? v / r : v % r;
        break;
      case kwAnd: v &= r; break;
      case kwShl: {
        const unsigned n = unsigned(r) & 0xFF;
        v = n >= 64 ? 0 : Wrap(uint64_t(v) << n);
        break;
      }
      default: {
        const unsigned n = unsigned(r) & 0xFF;
        v = n >= 64 ? 0 : Wrap(uint64_t(v) >> n);
        break;
      }
    }
  }
}

int64_t TVADEngine::IntFactor(Cursor& c) {
  switch (c.Kw()) {
    case kwLParen: {
      TVADDepthGuard guard(expressionDepth_, TDiviZivova::kMaxExpressionDepth);
      c.Next();
      int64_t v = 0;
      switch (DetectType(c)) {
        case ptReal: v = RealToInt(RealExpr(c)); break;
        case ptString: v = StrToIntOr(StrExpr(c), -1); break;
        default: v = IntExpr(c); break;
      }
      if (!c.Check(kwRParen)) VADRaise(VADMsg::kNoRightParen);
      return v;
    }
    case kwRParen: VADRaise(VADMsg::kSyntaxError, c.Text());
    case kwPlus: {
      TVADDepthGuard guard(expressionDepth_, TDiviZivova::kMaxExpressionDepth);
      c.Next();
      return IntTerm(c);
    }
    case kwMinus: {
      TVADDepthGuard guard(expressionDepth_, TDiviZivova::kMaxExpressionDepth);
      c.Next();
      return Wrap(0 - uint64_t(IntTerm(c)));
    }
    default: return IntOperand(c);
  }
}

int64_t TVADEngine::IntOperand(Cursor& c) {
  switch (c.Kind()) {
    case tkInteger: {
      const int64_t v = c.Tok()->IntValue;
      c.Next();
      return v;
    }
    case tkIdent: {
      TVADToken& t = Lookup(c);
      if (t.Value) {
        if (t.Value->Type != ptInteger) VADRaise(VADMsg::kValueTypeMismatch, c.Text());
        const int64_t v = t.Value->HostObject ? ReadIntObject(*t.Value) : t.Value->IntValue;
        c.Next();
        return v;
      }
      if (t.Function) {
        if (t.Function->ResultType != ptInteger) VADRaise(VADMsg::kResultTypeMismatch, c.Text());
        c.Next();
        Value result;
        CallRoutine(*t.Function, c, result);
        return result.I;
      }
      VADRaise(VADMsg::kUndeclaredName, c.Text());
    }
    default: VADRaise(VADMsg::kSyntaxError, c.Text());
  }
}

// ---------------------------------------------------------------------------
// Real evaluator

double TVADEngine::RealExpr(Cursor& c) {
  double v = RealSimple(c);
  while (IsRelational(c.Kw())) {
    const TVADKeyword op = c.Kw();
    c.Next();
    const double r = RealSimple(c);
    v = Compare(op, v, r) ? -1.0 : 0.0;
  }
  return v;
}

double TVADEngine::RealSimple(Cursor& c) {
  double v = RealTerm(c);
  for (;;) {
    const TVADKeyword op = c.Kw();
    if (op != kwPlus && op != kwMinus) return v;
    c.Next();
    const double r = RealTerm(c);
    v = CheckedReal(op == kwPlus ? v + r : v - r);
  }
}

double TVADEngine::RealTerm(Cursor& c) {
  double v = RealFactor(c);
  for (;;) {
    const TVADKeyword op = c.Kw();
    if (op != kwStar && op != kwSlash) return v;
    c.Next();
    const double r = RealFactor(c);
    if (op == kwStar) {
      v = CheckedReal(v * r);
    } else {
      if (r == 0.0) VADRaise(v == 0.0 ? VADMsg::kInvalidRealOp : VADMsg::kRealDivByZero);
      v = CheckedReal(v / r);
    }
  }
}

double TVADEngine::RealFactor(Cursor& c) {
  switch (c.Kw()) {
    case kwLParen: {
      TVADDepthGuard guard(expressionDepth_, TDiviZivova::kMaxExpressionDepth);
      c.Next();
      double v = 0;
      switch (DetectType(c)) {
        case ptInteger: v = double(IntExpr(c)); break;
        case ptString: v = StrToFloatOr(StrExpr(c)); break;
        default: v = RealExpr(c); break;
      }
      if (!c.Check(kwRParen)) VADRaise(VADMsg::kNoRightParen);
      return v;
    }
    case kwRParen: VADRaise(VADMsg::kSyntaxError, c.Text());
    case kwPlus: {
      TVADDepthGuard guard(expressionDepth_, TDiviZivova::kMaxExpressionDepth);
      c.Next();
      return RealTerm(c);
    }
    case kwMinus: {
      TVADDepthGuard guard(expressionDepth_, TDiviZivova::kMaxExpressionDepth);
      c.Next();
      return -RealTerm(c);
    }
    default: return RealOperand(c);
  }
}

double TVADEngine::RealOperand(Cursor& c) {
  switch (c.Kind()) {
    case tkInteger:
    case tkReal: {
      const double v = c.Tok()->RealValue;
      c.Next();
      return v;
    }
    case tkIdent: {
      TVADToken& t = Lookup(c);
      if (t.Value) {
        if (t.Value->Type == ptString) VADRaise(VADMsg::kValueTypeMismatch, c.Text());
        const double v = ReadRealValue(*t.Value);
        c.Next();
        return v;
      }
      if (t.Function) {
        if (t.Function->ResultType == ptString) VADRaise(VADMsg::kResultTypeMismatch, c.Text());
        c.Next();
        Value result;
        CallRoutine(*t.Function, c, result);
        return result.Type == ptInteger ? double(result.I) : result.R;
      }
      VADRaise(VADMsg::kUndeclaredName, c.Text());
    }
    default: VADRaise(VADMsg::kSyntaxError, c.Text());
  }
}

// ---------------------------------------------------------------------------
// String evaluator

std::string TVADEngine::StrExpr(Cursor& c) {
  std::string v = StrConcat(c);
  while (IsRelational(c.Kw())) {
    const TVADKeyword op = c.Kw();
    c.Next();
    const std::string r = StrConcat(c);
    v = Compare(op, v, r) ? "-1" : "0";  // char_traits<char> compares unsigned bytes
  }
  return v;
}

const std::string* TVADEngine::PlainString(const Cursor& c) {
  switch (c.Kind()) {
    case tkString: {
      const TVADToken& t = *c.Tok();
      return t.LiteralError ? nullptr : &c.S->Literal(t);
    }
    case tkIdent: {
      const TPPAValue* v = Lookup(c).Value;
      return v && v->Type == ptString && !v->HostObject ? &v->StrValue : nullptr;
    }
    default: return nullptr;
  }
}

uint64_t TVADEngine::PlainRunLength(Cursor c) {
  uint64_t total = 0;
  for (;;) {
    const std::string* part = PlainString(c);
    if (!part) return total;
    total += part->size();
    c.Next();
    if (c.Is(kwPlus)) c.Next();
    else if (c.Kind() != tkString) return total;
  }
}

void TVADEngine::AppendChecked(std::string& v, std::string_view r) {
  const size_t needed = v.size() + r.size();
  CheckLength(needed);
  // Grow geometrically for long chains, but never past the limit.
  if (needed > v.capacity())
    v.reserve(std::max(needed, std::min(v.capacity() * 2, owner_.MaxStringLength)));
  v.append(r);
}

std::string TVADEngine::StrConcat(Cursor& c) {
  // The length of literals and plain variables is known before anything is
  // copied, so "s := s + s" is refused before it costs memory, and a chain
  // of them is built in one allocation.
  const uint64_t known = PlainRunLength(c);
  if (known > owner_.MaxStringLength) VADRaise(VADMsg::kStringTooLong);
  std::string v;
  v.reserve(size_t(known));
  for (bool first = true;; first = false) {
    if (!first) {
      if (c.Is(kwPlus)) c.Next();
      else if (c.Kind() != tkString) return v;  // 'a' 'b' and 'x'#13#10 join without "+"
    }
    if (const std::string* part = PlainString(c)) {
      AppendChecked(v, *part);
      c.Next();
    } else if (first) {
      v = StrFactor(c);
    } else {
      const std::string r = StrFactor(c);
      AppendChecked(v, r);
    }
  }
}

std::string TVADEngine::StrFactor(Cursor& c) {
  switch (c.Kw()) {
    case kwLParen: {
      TVADDepthGuard guard(expressionDepth_, TDiviZivova::kMaxExpressionDepth);
      c.Next();
      std::string v = StrExpr(c);
      if (!c.Check(kwRParen)) VADRaise(VADMsg::kNoRightParen);
      return v;
    }
    case kwRParen: VADRaise(VADMsg::kSyntaxError, c.Text());
    default: return StrOperand(c);
  }
}

std::string TVADEngine::StrOperand(Cursor& c) {
  switch (c.Kind()) {
    case tkString: {
      const TVADToken& t = *c.Tok();
      if (t.LiteralError) VADRaise(VADMsg::kNotAnInteger, c.S->Literal(t));
      std::string v = c.S->Literal(t);
      c.Next();
      return v;
    }
    case tkIdent: {
      TVADToken& t = Lookup(c);
      if (t.Value) {
        if (t.Value->Type != ptString) VADRaise(VADMsg::kValueTypeMismatch, c.Text());
        std::string v = t.Value->HostObject ? ReadStrObject(*t.Value) : t.Value->StrValue;
        c.Next();
        return v;
      }
      if (t.Function) {
        if (t.Function->ResultType != ptString) VADRaise(VADMsg::kResultTypeMismatch, c.Text());
        c.Next();
        Value result;
        CallRoutine(*t.Function, c, result);
        return std::move(result.S);
      }
      VADRaise(VADMsg::kUndeclaredName, c.Text());
    }
    default: VADRaise(VADMsg::kSyntaxError, c.Text());
  }
}

// ---------------------------------------------------------------------------
// Host objects

void TVADEngine::HostError(int code) {
  std::string message;
  host_->ErrorProc(code, message);
  // An empty text would end the run without telling the user anything.
  if (message.empty()) message = VADFormat(VADMsg::kHostError, std::to_string(code));
  throw EVADError(message);
}

int64_t TVADEngine::ReadIntObject(TPPAValue& v) {
  int64_t value = v.IntValue;
  int err = 0;
  host_->IntObjParam(v.Name, v.Index, 0, err, value);
  if (err != 0) HostError(err);
  return value;
}

double TVADEngine::ReadRealValue(TPPAValue& v) {
  if (v.Type == ptInteger) return double(v.HostObject ? ReadIntObject(v) : v.IntValue);
  if (!v.HostObject) return v.RealValue;
  double value = v.RealValue;
  int err = 0;
  host_->RealObjParam(v.Name, v.Index, 0, err, value);
  if (err != 0) HostError(err);
  return value;
}

std::string TVADEngine::ReadStrObject(TPPAValue& v) {
  std::string value = v.StrValue;
  int err = 0;
  host_->StrObjParam(v.Name, v.Index, 0, err, value);
  if (err != 0) HostError(err);
  CheckLength(value.size());
  return value;
}

// ---------------------------------------------------------------------------
// Calls

const TVADPlan& TVADEngine::CallPlan(TPPARoutine& r, const Cursor& c) {
  const uint32_t count = uint32_t(r.Params.size());
  const uint64_t key = TVADTokenStore::Key(c.P, 0x80000000u | count);
  auto& plans = c.S->Plans();
  auto found = plans.find(key);
  if (found != plans.end()) return *found->second;
  auto plan = std::make_unique<TVADPlan>();
  plan->Kind = TVADPlan::Call;
  uint32_t p = c.P + 1;  // past "("
  for (uint32_t i = 0; i < count; ++i) {
    const uint32_t start = p;
    int depth = 0;
    while (p < c.E) {
      const TVADKeyword k = c.S->At(p).Keyword;
      if (depth == 0 && (k == kwComma || k == kwRParen)) break;
      if (k == kwLParen) ++depth;
      else if (k == kwRParen) --depth;
      ++p;
    }
    plan->Args.push_back(c.S->Derive(start, p));
    if (i + 1 < count && p < c.E) ++p;  // past the token that ended the argument
  }
  plan->After = p;
  return *plans.emplace(key, std::move(plan)).first->second;
}

void TVADEngine::CallRoutine(TPPARoutine& r, Cursor& c, Value& result) {
  const size_t count = r.Params.size();
  std::array<TPPAParam, 4> small;
  std::vector<TPPAParam> large;
  TPPAParam* args = small.data();
  if (count > 0) {
    if (!c.Is(kwLParen)) VADRaise(VADMsg::kSyntaxError, c.Text());
    const TVADPlan& plan = CallPlan(r, c);
    if (count > small.size()) {
      large.resize(count);
      args = large.data();
    }
    // Every argument is evaluated before any is stored, so an argument that
    // calls the same routine cannot disturb this call's values.
    for (size_t i = 0; i < count; ++i) {
      TPPAParam& a = args[i];
      a.Type = r.Params[i].second.Type;
      switch (a.Type) {
        case ptInteger: a.IntValue = EvalIntText(plan.Args[i]); break;
        case ptReal: a.RealValue = EvalRealText(plan.Args[i]); break;
        default: {
          a.StrValue = EvalStrText(plan.Args[i]);
          const auto nul = a.StrValue.find('\0');
          if (nul != std::string::npos) a.StrValue.resize(nul);
          break;
        }
      }
    }
    c.P = plan.After;
  }
  result.Type = r.ResultType;
  if (r.BuiltIn) {
    RunBuiltin(r, args, result, c);
  } else {
    for (size_t i = 0; i < count; ++i) r.Params[i].second = std::move(args[i]);
    RunHostRoutine(r, result);
  }
  if (count > 0 && !c.Check(kwRParen)) VADRaise(VADMsg::kSyntaxError, c.Text());
}

void TVADEngine::RunHostRoutine(TPPARoutine& r, Value& result) {
  // Argument strings belong to the call only, also when a handler throws.
  struct ArgumentRelease {
    TPPAParamList& params;
    ~ArgumentRelease() {
      for (auto& param : params) std::string().swap(param.second.StrValue);
    }
  } release{r.Params};
  int err = 0;
  if (!r.IsFunction) {
    host_->ProcParam(r.Name, r.Index, r.Params, err);
  } else {
    switch (r.ResultType) {
      case ptInteger: host_->IntFuncParam(r.Name, r.Index, r.Params, err, result.I); break;
      case ptReal: host_->RealFuncParam(r.Name, r.Index, r.Params, err, result.R); break;
      default: host_->StrFuncParam(r.Name, r.Index, r.Params, err, result.S); break;
    }
  }
  if (err != 0) HostError(err);
  CheckLength(result.S.size());
}
