// The script engine's translator: reads a program into the tree of
// VADTranslated.h and runs that tree.  The readers follow the grammar one
// level each (expression, simple expression, term, factor, operand), take
// each piece's structure from VADStructure.cpp, and keep the order in which
// the text is evaluated; where the text holds a mistake, the reader builds a
// node that raises its message when the run reaches it, nesting past the
// limits included.

#include "vad/VADEngine.h"

#include "vad/VADConvert.h"
#include "vad/VADMessages.h"

#include <algorithm>
#include <array>
#include <cmath>

using X = TVADXExpr;

// The node functions of integer nodes (see TVADXIntFn).  An operator reads
// its left operand before its right one.
struct TVADXRun {
  enum Shape { kVar, kConst, kOther };

  static Shape ShapeOf(const X& e) {
    return e.Kind == X::IVar ? kVar : e.Kind == X::IConst ? kConst : kOther;
  }

  template <int S>
  static int64_t Operand(TVADEngine& en, const X& e) {
    if constexpr (S == kVar) return e.Var->IntValue;
    else if constexpr (S == kConst) return e.I;
    else return e.IntFn(en, e);
  }

  template <class Op, int SA, int SB>
  static int64_t Binary(TVADEngine& en, const X& e) {
    const int64_t a = Operand<SA>(en, *e.A);
    return Op::Apply(a, Operand<SB>(en, *e.B));
  }

  template <class Op>
  static TVADXIntFn Pick(Shape a, Shape b) {
    static constexpr TVADXIntFn table[3][3] = {
        {&Binary<Op, kVar, kVar>, &Binary<Op, kVar, kConst>, &Binary<Op, kVar, kOther>},
        {&Binary<Op, kConst, kVar>, &Binary<Op, kConst, kConst>, &Binary<Op, kConst, kOther>},
        {&Binary<Op, kOther, kVar>, &Binary<Op, kOther, kConst>, &Binary<Op, kOther, kOther>},
    };
    return table[a][b];
  }

  template <int SA>
  struct NegFn {
    static int64_t Run(TVADEngine& en, const X& e) { return S(0 - U(Operand<SA>(en, *e.A))); }
  };
  template <int SA>
  struct NotFn {
    static int64_t Run(TVADEngine& en, const X& e) { return ~Operand<SA>(en, *e.A); }
  };
  template <template <int> class F>
  static TVADXIntFn PickUnary(Shape a) {
    return a == kVar ? &F<kVar>::Run : a == kConst ? &F<kConst>::Run : &F<kOther>::Run;
  }

  static int64_t Const(TVADEngine&, const X& e) { return e.I; }
  static int64_t Var(TVADEngine&, const X& e) { return e.Var->IntValue; }
  static int64_t Other(TVADEngine& en, const X& e) { return en.RunIntOther(e); }

  static uint64_t U(int64_t v) { return static_cast<uint64_t>(v); }
  static int64_t S(uint64_t v) { return static_cast<int64_t>(v); }
  struct Add { static int64_t Apply(int64_t a, int64_t b) { return S(U(a) + U(b)); } };
  struct Sub { static int64_t Apply(int64_t a, int64_t b) { return S(U(a) - U(b)); } };
  struct Mul { static int64_t Apply(int64_t a, int64_t b) { return S(U(a) * U(b)); } };
  struct Or { static int64_t Apply(int64_t a, int64_t b) { return a | b; } };
  struct Xor { static int64_t Apply(int64_t a, int64_t b) { return a ^ b; } };
  struct And { static int64_t Apply(int64_t a, int64_t b) { return a & b; } };
  struct Shl {
    static int64_t Apply(int64_t a, int64_t b) {
      const unsigned n = unsigned(b) & 0xFF;
      return n >= 64 ? 0 : S(U(a) << n);
    }
  };
  struct Shr {
    static int64_t Apply(int64_t a, int64_t b) {
      const unsigned n = unsigned(b) & 0xFF;
      return n >= 64 ? 0 : S(U(a) >> n);
    }
  };
  // A 64-bit division takes several times as long as a 32-bit one on many
  // processors; most operands fit in 32 bits.
  static bool Fits32(int64_t v) { return U(v) + 0x80000000u <= 0xFFFFFFFFu; }
  struct Div {
    static int64_t Apply(int64_t a, int64_t b) {
      if (b == 0) VADRaise(VADMsg::kDivByZero);
      // The one quotient that does not fit wraps like the other operators.
      if (b == -1) return S(0 - U(a));
      if (Fits32(a) && Fits32(b)) return int32_t(a) / int32_t(b);
      return a / b;
    }
  };
  struct Mod {
    static int64_t Apply(int64_t a, int64_t b) {
      if (b == 0) VADRaise(VADMsg::kDivByZero);
      if (b == -1) return 0;
      if (Fits32(a) && Fits32(b)) return int32_t(a) % int32_t(b);
      return a % b;
    }
  };
  struct Eq { static int64_t Apply(int64_t a, int64_t b) { return a == b ? -1 : 0; } };
  struct Ne { static int64_t Apply(int64_t a, int64_t b) { return a != b ? -1 : 0; } };
  struct Lt { static int64_t Apply(int64_t a, int64_t b) { return a < b ? -1 : 0; } };
  struct Le { static int64_t Apply(int64_t a, int64_t b) { return a <= b ? -1 : 0; } };
  struct Gt { static int64_t Apply(int64_t a, int64_t b) { return a > b ? -1 : 0; } };
  struct Ge { static int64_t Apply(int64_t a, int64_t b) { return a >= b ? -1 : 0; } };

  // ---- Real nodes: the same, with a plain integer variable as a fourth
  // operand shape (a loop counter in real arithmetic).
  enum RealShape { kRVar, kRIntVar, kRConst, kROther };

  static RealShape RealShapeOf(const X& e) {
    if (e.Kind == X::RConst) return kRConst;
    if (e.Kind == X::RValue && !e.Var->HostObject)
      return e.Var->Type == ptReal ? kRVar : e.Var->Type == ptInteger ? kRIntVar : kROther;
    return kROther;
  }

  template <int S>
  static double RealOperand(TVADEngine& en, const X& e) {
    if constexpr (S == kRVar) return e.Var->RealValue;
    else if constexpr (S == kRIntVar) return double(e.Var->IntValue);
    else if constexpr (S == kRConst) return e.R;
    else return e.RealFn(en, e);
  }

  template <class Op, int SA, int SB>
  static double RealBinary(TVADEngine& en, const X& e) {
    const double a = RealOperand<SA>(en, *e.A);
    return Op::Apply(a, RealOperand<SB>(en, *e.B));
  }

  template <class Op, int SA>
  static TVADXRealFn RealPickB(RealShape b) {
    switch (b) {
      case kRVar: return &RealBinary<Op, SA, kRVar>;
      case kRIntVar: return &RealBinary<Op, SA, kRIntVar>;
      case kRConst: return &RealBinary<Op, SA, kRConst>;
      default: return &RealBinary<Op, SA, kROther>;
    }
  }

  template <class Op>
  static TVADXRealFn RealPick(RealShape a, RealShape b) {
    switch (a) {
      case kRVar: return RealPickB<Op, kRVar>(b);
      case kRIntVar: return RealPickB<Op, kRIntVar>(b);
      case kRConst: return RealPickB<Op, kRConst>(b);
      default: return RealPickB<Op, kROther>(b);
    }
  }

  // A real result that left the finite range came from an overflow: the
  // operands are always finite numbers.
  static double Checked(double v) {
    if (!std::isfinite(v)) VADRaise(VADMsg::kRealOverflow);
    return v;
  }
  struct RAdd { static double Apply(double a, double b) { return Checked(a + b); } };
  struct RSub { static double Apply(double a, double b) { return Checked(a - b); } };
  struct RMul { static double Apply(double a, double b) { return Checked(a * b); } };
  struct RDiv {
    static double Apply(double a, double b) {
      if (b == 0.0) VADRaise(a == 0.0 ? VADMsg::kInvalidRealOp : VADMsg::kRealDivByZero);
      return Checked(a / b);
    }
  };
  struct REq { static double Apply(double a, double b) { return a == b ? -1.0 : 0.0; } };
  struct RNe { static double Apply(double a, double b) { return a != b ? -1.0 : 0.0; } };
  struct RLt { static double Apply(double a, double b) { return a < b ? -1.0 : 0.0; } };
  struct RLe { static double Apply(double a, double b) { return a <= b ? -1.0 : 0.0; } };
  struct RGt { static double Apply(double a, double b) { return a > b ? -1.0 : 0.0; } };
  struct RGe { static double Apply(double a, double b) { return a >= b ? -1.0 : 0.0; } };

  static double RealConst(TVADEngine&, const X& e) { return e.R; }
  static double RealFromInt(TVADEngine& en, const X& e) { return double(e.A->IntFn(en, *e.A)); }
  static double RealOther(TVADEngine& en, const X& e) { return en.RunRealOther(e); }

  static TVADXRealFn RealFor(const X& e) {
    switch (e.Kind) {
      case X::RConst: return &RealConst;
      case X::RFromInt: return e.A ? &RealFromInt : &RealOther;
      case X::RAdd: case X::RSub: case X::RMul: case X::RDiv: case X::RCmp: break;
      default: return &RealOther;
    }
    if (!e.A || !e.B) return &RealOther;  // not complete yet: Finish sets it again
    const RealShape a = RealShapeOf(*e.A), b = RealShapeOf(*e.B);
    switch (e.Kind) {
      case X::RAdd: return RealPick<RAdd>(a, b);
      case X::RSub: return RealPick<RSub>(a, b);
      case X::RMul: return RealPick<RMul>(a, b);
      case X::RDiv: return RealPick<RDiv>(a, b);
      default: break;
    }
    switch (e.Cmp) {
      case kwEqual: return RealPick<REq>(a, b);
      case kwNotEqual: return RealPick<RNe>(a, b);
      case kwLess: return RealPick<RLt>(a, b);
      case kwLessEqual: return RealPick<RLe>(a, b);
      case kwGreater: return RealPick<RGt>(a, b);
      default: return RealPick<RGe>(a, b);
    }
  }

  // One operator of an integer chain.
  static int64_t ApplyInt(const X::Step& s, int64_t a, int64_t b) {
    switch (s.Kind) {
      case X::IAdd: return Add::Apply(a, b);
      case X::ISub: return Sub::Apply(a, b);
      case X::IMul: return Mul::Apply(a, b);
      case X::IDiv: return Div::Apply(a, b);
      case X::IMod: return Mod::Apply(a, b);
      case X::IOr: return Or::Apply(a, b);
      case X::IXor: return Xor::Apply(a, b);
      case X::IAnd: return And::Apply(a, b);
      case X::IShl: return Shl::Apply(a, b);
      case X::IShr: return Shr::Apply(a, b);
      default: break;
    }
    switch (s.Cmp) {
      case kwEqual: return Eq::Apply(a, b);
      case kwNotEqual: return Ne::Apply(a, b);
      case kwLess: return Lt::Apply(a, b);
      case kwLessEqual: return Le::Apply(a, b);
      case kwGreater: return Gt::Apply(a, b);
      default: return Ge::Apply(a, b);
    }
  }

  // One operator of a real chain.
  static double ApplyReal(const X::Step& s, double a, double b) {
    switch (s.Kind) {
      case X::RAdd: return RAdd::Apply(a, b);
      case X::RSub: return RSub::Apply(a, b);
      case X::RMul: return RMul::Apply(a, b);
      case X::RDiv: return RDiv::Apply(a, b);
      default: break;
    }
    switch (s.Cmp) {
      case kwEqual: return REq::Apply(a, b);
      case kwNotEqual: return RNe::Apply(a, b);
      case kwLess: return RLt::Apply(a, b);
      case kwLessEqual: return RLe::Apply(a, b);
      case kwGreater: return RGt::Apply(a, b);
      default: return RGe::Apply(a, b);
    }
  }

  // The function of a node whose kind (and operands) are set.
  static TVADXIntFn For(const X& e) {
    switch (e.Kind) {
      case X::IConst: return &Const;
      case X::IVar: return &Var;
      case X::INeg: return e.A ? PickUnary<NegFn>(ShapeOf(*e.A)) : &Other;
      case X::INot: return e.A ? PickUnary<NotFn>(ShapeOf(*e.A)) : &Other;
      case X::IAdd: case X::ISub: case X::IMul: case X::IDiv: case X::IMod: case X::IOr:
      case X::IXor: case X::IAnd: case X::IShl: case X::IShr: case X::ICmp: break;
      default: return &Other;
    }
    if (!e.A || !e.B) return &Other;  // not complete yet: Finish sets it again
    const Shape a = ShapeOf(*e.A), b = ShapeOf(*e.B);
    switch (e.Kind) {
      case X::IAdd: return Pick<Add>(a, b);
      case X::ISub: return Pick<Sub>(a, b);
      case X::IMul: return Pick<Mul>(a, b);
      case X::IDiv: return Pick<Div>(a, b);
      case X::IMod: return Pick<Mod>(a, b);
      case X::IOr: return Pick<Or>(a, b);
      case X::IXor: return Pick<Xor>(a, b);
      case X::IAnd: return Pick<And>(a, b);
      case X::IShl: return Pick<Shl>(a, b);
      case X::IShr: return Pick<Shr>(a, b);
      default: break;
    }
    switch (e.Cmp) {
      case kwEqual: return Pick<Eq>(a, b);
      case kwNotEqual: return Pick<Ne>(a, b);
      case kwLess: return Pick<Lt>(a, b);
      case kwLessEqual: return Pick<Le>(a, b);
      case kwGreater: return Pick<Gt>(a, b);
      default: return Pick<Ge>(a, b);
    }
  }
};

namespace {

using XPtr = std::unique_ptr<TVADXExpr>;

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

// A run of operators of one level becomes nested binary nodes, each with
// the function made for its operator and operands, while it is short and
// the tree stays low; a longer one ("i := 0 + 1 + 1 ..." over a megabyte
// line) becomes one chain node, run in a loop, since the nested nodes would
// recurse once per operator when run and when freed.
constexpr size_t kMaxNested = 16;
constexpr uint32_t kMaxHeight = 1000;

void Grow(X& e, const X& child) { e.Height = std::max(e.Height, child.Height + 1); }

// Integer nodes get their function here, once their operands are in place.
XPtr Finish(XPtr e) {
  if (e->Kind <= X::IFail) e->IntFn = TVADXRun::For(*e);
  else if (e->Kind <= X::RFail) e->RealFn = TVADXRun::RealFor(*e);
  return e;
}

XPtr Leaf(X::Op op) {
  auto e = std::make_unique<X>();
  e->Kind = op;
  if (op <= X::IFail) e->IntFn = TVADXRun::For(*e);
  else if (op <= X::RFail) e->RealFn = TVADXRun::RealFor(*e);
  return e;
}

XPtr Unary(X::Op op, XPtr a) {
  auto e = Leaf(op);
  Grow(*e, *a);
  e->A = std::move(a);
  return Finish(std::move(e));
}

XPtr Binary(X::Op op, XPtr a, XPtr b, TVADKeyword cmp = kwNone) {
  auto e = Leaf(op);
  e->Cmp = cmp;
  Grow(*e, *a);
  Grow(*e, *b);
  e->A = std::move(a);
  e->B = std::move(b);
  return Finish(std::move(e));
}

// The operators of one level as they are read: the first operand, then
// each operator with its right operand.  Done() makes them nested binary
// nodes or one chain node (see kMaxNested).
class TChain {
 public:
  TChain(X::Op chainKind, XPtr first) : kind_(chainKind), first_(std::move(first)) {}
  void Add(X::Op op, XPtr operand, TVADKeyword cmp = kwNone) {
    steps_.push_back({op, cmp});
    operands_.push_back(std::move(operand));
  }
  XPtr Done() {
    uint32_t height = first_->Height;
    for (const auto& o : operands_) height = std::max(height, o->Height);
    if (operands_.size() <= kMaxNested && height + operands_.size() <= kMaxHeight) {
      XPtr v = std::move(first_);
      for (size_t i = 0; i < operands_.size(); ++i)
        v = Binary(steps_[i].Kind, std::move(v), std::move(operands_[i]), steps_[i].Cmp);
      return v;
    }
    XPtr e = Leaf(kind_);
    Grow(*e, *first_);
    for (const auto& o : operands_) Grow(*e, *o);
    e->A = std::move(first_);
    e->Parts = std::move(operands_);
    e->Steps = std::move(steps_);
    return e;
  }

 private:
  X::Op kind_;
  XPtr first_;
  std::vector<X::Step> steps_;
  std::vector<XPtr> operands_;
};

bool IsPlain(const X& e) { return e.Kind == X::SConst || e.Kind == X::SVar; }

const std::string& PlainText(const X& e) {
  return e.Kind == X::SConst ? *e.Literal : e.Var->StrValue;
}

// True when |e| reads nothing that can change: no value, no call.
bool IsConstant(const X& e) {
  switch (e.Kind) {
    case X::IVar: case X::IObj: case X::ICall: case X::RValue: case X::RCall: case X::SVar:
    case X::SObj: case X::SCall:
      return false;
    default: break;
  }
  if (e.A && !IsConstant(*e.A)) return false;
  if (e.B && !IsConstant(*e.B)) return false;
  for (const auto& p : e.Parts)
    if (!IsConstant(*p)) return false;
  return true;
}

// True when evaluating |e| may read |v|, or may ask the host (a host
// routine or object), which may read any value through the engine's lookups.
bool MayRead(const X& e, const TPPAValue* v) {
  if (e.Var == v || (e.Var && e.Var->HostObject)) return true;
  if (e.Call) {
    if (e.Call->Builtin < 0) return true;
    for (const auto& a : e.Call->Args)
      if (MayRead(*a, v)) return true;
  }
  if (e.A && MayRead(*e.A, v)) return true;
  if (e.B && MayRead(*e.B, v)) return true;
  for (const auto& p : e.Parts)
    if (MayRead(*p, v)) return true;
  return false;
}

// The statement lists inside a statement are translated when first run.
void Later(TVADRange r, int depth, TVADXLazy& out) {
  out.R = r;
  out.Depth = depth;
}

// The message when nesting passes |limit|.
std::string TooDeep(int limit) { return VADFormat(VADMsg::kTooDeep, std::to_string(limit)); }

// One more level of expression nesting, or false past the limit, where
// reading stops.
bool Deeper(int d, int& inner) {
  inner = d + 1;
  return inner <= TDiviZivova::kMaxExpressionDepth;
}

}  // namespace

// A variable or a number is read here, without a call: most operands of a
// loop's arithmetic are one or the other.
__attribute__((always_inline)) inline int64_t TVADEngine::FastInt(const TVADXExpr& e) {
  if (e.Kind == X::IVar) return e.Var->IntValue;
  if (e.Kind == X::IConst) return e.I;
  return e.IntFn(*this, e);
}

// ---------------------------------------------------------------------------
// A run

void TVADEngine::RunBlock(TVADRange block) {
  TVADXList tree;
  XList(block, 1, tree);
  lastPump_ = Now();
  RunList(tree);
}

// ---------------------------------------------------------------------------
// Statements

void TVADEngine::XList(TVADRange r, int depth, TVADXList& out) {
  const std::vector<TVADRange>& list = Split(r);
  out.reserve(list.size());
  for (const TVADRange& statement : list) {
    TVADXStatement s;
    XStatement(statement, depth, s);
    if (s.K != TVADXStatement::Block) {
      out.push_back(std::move(s));
      continue;
    }
    // A block's statements join this list after a mark that stands for its
    // "begin".  Running them here checks, counts and stops exactly as
    // running the block's own list would: the mark is counted as the block
    // statement was, and a break, continue or exit inside ends this list as
    // it would have ended both.
    TVADXStatement mark;
    mark.K = TVADXStatement::Begin;
    out.push_back(std::move(mark));
    for (auto& inner : s.A) out.push_back(std::move(inner));
  }
}

void TVADEngine::XStatement(TVADRange r, int depth, TVADXStatement& s) {
  Cursor c{r.S, r.B, r.E};
  auto raise = [&](std::string_view pattern, std::string_view arg) {
    s.K = TVADXStatement::Raise;
    s.Message = VADFormat(pattern, arg);
  };
  if (c.Kind() != tkIdent) return raise(VADMsg::kSyntaxError, c.Text());
  TVADToken& t = Lookup(c);
  if (t.Procedure || t.Function) {
    TPPARoutine& routine = t.Procedure ? *t.Procedure : *t.Function;
    c.Next();
    if (!routine.Params.empty() && !c.Is(kwLParen)) return raise(VADMsg::kSyntaxError, c.Text());
    s.K = TVADXStatement::Call;
    s.C = XCall(routine, c, 0);
    return;
  }
  if (t.Value) {
    TPPAValue& v = *t.Value;
    if (v.ReadOnly) return raise(VADMsg::kReadOnlyAssign, c.Text());
    c.Next();
    if (!c.Check(kwAssign)) return raise(VADMsg::kSyntaxError, c.Text());
    s.K = TVADXStatement::Assign;
    s.Var = &v;
    s.E = XText(TVADRange{c.S, c.P, c.E}, v.Type, 0);
    // "s := s + ..." grows s where it lies, when nothing after the first
    // part can see s meanwhile.
    if (v.Type == ptString && !v.HostObject && s.E->Kind == X::SConcat &&
        s.E->Parts.size() > 1 && s.E->Parts[0]->Kind == X::SVar && s.E->Parts[0]->Var == &v) {
      bool reads = false;
      for (size_t i = 1; i < s.E->Parts.size(); ++i) reads = reads || MayRead(*s.E->Parts[i], &v);
      if (!reads) s.K = TVADXStatement::AppendInPlace;
    }
    if (v.Type == ptInteger && !v.HostObject) s.K = TVADXStatement::AssignInt;
    if (v.Type == ptReal && !v.HostObject) s.K = TVADXStatement::AssignReal;
    return;
  }
  const TVADKeyword k = c.Kw();
  switch (k) {
    case kwBreak: s.K = TVADXStatement::Break; return;
    case kwContinue: s.K = TVADXStatement::Continue; return;
    case kwExit: s.K = TVADXStatement::Exit; return;
    case kwBegin: case kwIf: case kwFor: case kwWhile: case kwRepeat: case kwCase: break;
    default: return raise(VADMsg::kSyntaxError, c.Text());
  }
  const TVADPlan& p = Plan(r, k, c.P);
  switch (k) {
    case kwBegin:
      // The "begin" counts as a step, and then its list is refused.
      if (depth + 1 > TDiviZivova::kMaxStatementDepth) {
        s.K = TVADXStatement::Raise;
        s.Message = TooDeep(TDiviZivova::kMaxStatementDepth);
        return;
      }
      s.K = TVADXStatement::Block;
      XList(p.A, depth + 1, s.A);
      return;
    case kwIf:
      if (p.Broken) return raise(VADMsg::kSyntaxError, "if");
      s.K = TVADXStatement::If;
      s.E = XText(p.A, ptInteger, 0);
      Later(p.B, depth + 1, s.B);
      s.HasElse = p.HasElse;
      if (p.HasElse) Later(p.C, depth + 1, s.D);
      return;
    case kwFor: {
      Cursor v{c.S, c.P + 1, c.E};
      TPPAValue* counter = nullptr;
      if (v.Kind() == tkIdent) counter = Lookup(v).Value;
      if (!counter || counter->Type != ptInteger || counter->ReadOnly || p.Broken)
        return raise(VADMsg::kSyntaxError, "for");
      s.K = TVADXStatement::For;
      s.Var = counter;
      Later(p.A, depth + 1, s.D);
      if (p.LimitBroken) {
        s.LimitBroken = true;
        return;
      }
      s.Down = p.Down;
      s.E = XText(p.B, ptInteger, 0);
      Later(p.C, depth + 1, s.B);
      return;
    }
    case kwWhile:
      if (p.Broken) return raise(VADMsg::kSyntaxError, "while");
      s.K = TVADXStatement::While;
      s.E = XText(p.A, ptInteger, 0);
      Later(p.B, depth + 1, s.B);
      return;
    case kwRepeat:
      s.K = TVADXStatement::Repeat;
      Later(p.B, depth + 1, s.B);
      s.E = XText(p.A, ptInteger, 0);
      return;
    default:
      if (p.Broken) return raise(VADMsg::kNoOf, "case");
      s.K = TVADXStatement::Case;
      s.E = XText(p.A, ptInteger, 0);
      s.Cs = std::make_unique<TVADXCase>();
      XCase(p, depth, *s.Cs);
      return;
  }
}

void TVADEngine::XCase(const TVADPlan& p, int depth, TVADXCase& out) {
  for (const auto& branch : p.Branches) {
    TVADXCase::Branch b;
    for (const auto& label : branch.Labels) {
      // A label of numbers only is read once, here; one that reads a value
      // or calls a routine, or one that fails, is read on every pass (the
      // low bound, then the high one).
      XPtr low = XText(label.Low, ptInteger, 0);
      XPtr high = XText(label.High, ptInteger, 0);
      if (!out.Dynamic && IsConstant(*low) && IsConstant(*high)) {
        try {
          b.Labels.push_back({RunInt(*low), RunInt(*high)});
        } catch (const EVADError&) {
          out.Dynamic = true;
        }
      } else {
        out.Dynamic = true;
      }
      b.Read.emplace_back(std::move(low), std::move(high));
    }
    Later(branch.Body, depth + 1, b.Body);
    out.Branches.push_back(std::move(b));
  }
  out.BadLabel = p.BadLabel;
  out.HasElse = p.HasElse;
  if (p.HasElse && !p.BadLabel) Later(p.D, depth + 1, out.Else);
  out.EndMissing = p.EndMissing;
  // Every branch whose labels match runs; when no value has two branches
  // (the usual case), one search finds the only one.
  for (uint32_t i = 0; i < out.Branches.size(); ++i)
    for (const auto& l : out.Branches[i].Labels)
      if (l.Low <= l.High) out.Spans.push_back({l.Low, l.High, i});
  std::sort(out.Spans.begin(), out.Spans.end(),
            [](const auto& a, const auto& b) { return a.Low < b.Low; });
  // Spans of one branch that overlap are merged; spans of two branches
  // that overlap leave the case to the ordered scan.
  out.Disjoint = true;
  std::vector<TVADXCase::Span> merged;
  for (const auto& sp : out.Spans) {
    if (!merged.empty() && sp.Low <= merged.back().High) {
      if (sp.Branch != merged.back().Branch) {
        out.Disjoint = false;
        break;
      }
      merged.back().High = std::max(merged.back().High, sp.High);
    } else {
      merged.push_back(sp);
    }
  }
  out.Spans = std::move(merged);
}

// ---------------------------------------------------------------------------
// Expressions

std::unique_ptr<TVADXExpr> TVADEngine::XText(TVADRange r, uint8_t type, int depth) {
  Cursor c{r.S, r.B, r.E};
  // A lone number or plain integer variable is read without counting a
  // level, so that one passes even at the limit.
  auto lone = [&] {
    if (type != ptInteger || r.E != r.B + 1) return false;
    if (c.Kind() == tkInteger) return true;
    if (c.Kind() != tkIdent) return false;
    const TPPAValue* v = Lookup(c).Value;
    return v && v->Type == ptInteger && !v->HostObject;
  };
  int d = 0;
  if (!Deeper(depth, d) && !lone()) {
    const X::Op fail = type == ptReal ? X::RFail : type == ptString ? X::SFail : X::IFail;
    return XFail(fail, c, TooDeep(TDiviZivova::kMaxExpressionDepth));
  }
  if (type == ptReal) return XRealExpr(c, d);
  if (type == ptString) return XStrExpr(c, d);
  switch (DetectType(c)) {
    case ptReal: return Unary(X::IFromReal, XRealExpr(c, d));
    case ptString: return Unary(X::IFromStr, XStrExpr(c, d));
    default: return XIntExpr(c, d);
  }
}

std::unique_ptr<TVADXExpr> TVADEngine::XIntExpr(Cursor& c, int d) {
  TChain v(X::IChain, XIntSimple(c, d));
  while (IsRelational(c.Kw())) {
    const TVADKeyword op = c.Kw();
    c.Next();
    v.Add(X::ICmp, XIntSimple(c, d), op);
  }
  return v.Done();
}

std::unique_ptr<TVADXExpr> TVADEngine::XIntSimple(Cursor& c, int d) {
  TChain v(X::IChain, XIntTerm(c, d));
  for (;;) {
    const TVADKeyword op = c.Kw();
    X::Op x;
    switch (op) {
      case kwPlus: x = X::IAdd; break;
      case kwMinus: x = X::ISub; break;
      case kwOr: x = X::IOr; break;
      case kwXor: x = X::IXor; break;
      default: return v.Done();
    }
    c.Next();
    v.Add(x, XIntTerm(c, d));
  }
}

std::unique_ptr<TVADXExpr> TVADEngine::XIntTerm(Cursor& c, int d) {
  const bool negate = c.Check(kwNot);
  XPtr first = XIntFactor(c, d);
  if (negate) first = Unary(X::INot, std::move(first));
  TChain v(X::IChain, std::move(first));
  for (;;) {
    X::Op x;
    switch (c.Kw()) {
      case kwStar: x = X::IMul; break;
      case kwDiv: x = X::IDiv; break;
      case kwMod: x = X::IMod; break;
      case kwAnd: x = X::IAnd; break;
      case kwShl: x = X::IShl; break;
      case kwShr: x = X::IShr; break;
      default: return v.Done();
    }
    c.Next();
    v.Add(x, XIntFactor(c, d));
  }
}

std::unique_ptr<TVADXExpr> TVADEngine::XIntFactor(Cursor& c, int d) {
  switch (c.Kw()) {
    case kwLParen: {
      int inner = 0;
      if (!Deeper(d, inner))
        return XFail(X::IFail, c, TooDeep(TDiviZivova::kMaxExpressionDepth));
      c.Next();
      XPtr v;
      switch (DetectType(c)) {
        case ptReal: v = Unary(X::IFromReal, XRealExpr(c, inner)); break;
        case ptString: v = Unary(X::IFromStr, XStrExpr(c, inner)); break;
        default: v = XIntExpr(c, inner); break;
      }
      if (!c.Check(kwRParen)) return XFail(X::IFail, c, VADMsg::kNoRightParen, std::move(v));
      return v;
    }
    case kwPlus: {
      int inner = 0;
      if (!Deeper(d, inner))
        return XFail(X::IFail, c, TooDeep(TDiviZivova::kMaxExpressionDepth));
      c.Next();
      return XIntTerm(c, inner);
    }
    case kwMinus: {
      int inner = 0;
      if (!Deeper(d, inner))
        return XFail(X::IFail, c, TooDeep(TDiviZivova::kMaxExpressionDepth));
      c.Next();
      return Unary(X::INeg, XIntTerm(c, inner));
    }
    case kwRParen: return XFail(X::IFail, c, VADFormat(VADMsg::kSyntaxError, c.Text()));
    default: return XIntOperand(c, d);
  }
}

std::unique_ptr<TVADXExpr> TVADEngine::XIntOperand(Cursor& c, int d) {
  switch (c.Kind()) {
    case tkInteger: {
      XPtr v = Leaf(X::IConst);
      v->I = c.Tok()->IntValue;
      c.Next();
      return v;
    }
    case tkIdent: {
      TVADToken& t = Lookup(c);
      if (t.Value) {
        if (t.Value->Type != ptInteger)
          return XFail(X::IFail, c, VADFormat(VADMsg::kValueTypeMismatch, c.Text()));
        XPtr v = Leaf(t.Value->HostObject ? X::IObj : X::IVar);
        v->Var = t.Value;
        c.Next();
        return v;
      }
      if (t.Function) {
        if (t.Function->ResultType != ptInteger)
          return XFail(X::IFail, c, VADFormat(VADMsg::kResultTypeMismatch, c.Text()));
        TPPARoutine& f = *t.Function;
        c.Next();
        if (!f.Params.empty() && !c.Is(kwLParen))
          return XFail(X::IFail, c, VADFormat(VADMsg::kSyntaxError, c.Text()));
        XPtr v = Leaf(X::ICall);
        v->Call = XCall(f, c, d);
        for (const auto& a : v->Call->Args) Grow(*v, *a);
        return v;
      }
      return XFail(X::IFail, c, VADFormat(VADMsg::kUndeclaredName, c.Text()));
    }
    default: return XFail(X::IFail, c, VADFormat(VADMsg::kSyntaxError, c.Text()));
  }
}

std::unique_ptr<TVADXExpr> TVADEngine::XRealExpr(Cursor& c, int d) {
  TChain v(X::RChain, XRealSimple(c, d));
  while (IsRelational(c.Kw())) {
    const TVADKeyword op = c.Kw();
    c.Next();
    v.Add(X::RCmp, XRealSimple(c, d), op);
  }
  return v.Done();
}

std::unique_ptr<TVADXExpr> TVADEngine::XRealSimple(Cursor& c, int d) {
  TChain v(X::RChain, XRealTerm(c, d));
  for (;;) {
    const TVADKeyword op = c.Kw();
    if (op != kwPlus && op != kwMinus) return v.Done();
    c.Next();
    v.Add(op == kwPlus ? X::RAdd : X::RSub, XRealTerm(c, d));
  }
}

std::unique_ptr<TVADXExpr> TVADEngine::XRealTerm(Cursor& c, int d) {
  TChain v(X::RChain, XRealFactor(c, d));
  for (;;) {
    const TVADKeyword op = c.Kw();
    if (op != kwStar && op != kwSlash) return v.Done();
    c.Next();
    v.Add(op == kwStar ? X::RMul : X::RDiv, XRealFactor(c, d));
  }
}

std::unique_ptr<TVADXExpr> TVADEngine::XRealFactor(Cursor& c, int d) {
  switch (c.Kw()) {
    case kwLParen: {
      int inner = 0;
      if (!Deeper(d, inner))
        return XFail(X::RFail, c, TooDeep(TDiviZivova::kMaxExpressionDepth));
      c.Next();
      XPtr v;
      switch (DetectType(c)) {
        case ptInteger: v = Unary(X::RFromInt, XIntExpr(c, inner)); break;
        case ptString: v = Unary(X::RFromStr, XStrExpr(c, inner)); break;
        default: v = XRealExpr(c, inner); break;
      }
      if (!c.Check(kwRParen)) return XFail(X::RFail, c, VADMsg::kNoRightParen, std::move(v));
      return v;
    }
    case kwPlus: {
      int inner = 0;
      if (!Deeper(d, inner))
        return XFail(X::RFail, c, TooDeep(TDiviZivova::kMaxExpressionDepth));
      c.Next();
      return XRealTerm(c, inner);
    }
    case kwMinus: {
      int inner = 0;
      if (!Deeper(d, inner))
        return XFail(X::RFail, c, TooDeep(TDiviZivova::kMaxExpressionDepth));
      c.Next();
      return Unary(X::RNeg, XRealTerm(c, inner));
    }
    case kwRParen: return XFail(X::RFail, c, VADFormat(VADMsg::kSyntaxError, c.Text()));
    default: return XRealOperand(c, d);
  }
}

std::unique_ptr<TVADXExpr> TVADEngine::XRealOperand(Cursor& c, int d) {
  switch (c.Kind()) {
    case tkInteger:
    case tkReal: {
      XPtr v = Leaf(X::RConst);
      v->R = c.Tok()->RealValue;
      c.Next();
      return v;
    }
    case tkIdent: {
      TVADToken& t = Lookup(c);
      if (t.Value) {
        if (t.Value->Type == ptString)
          return XFail(X::RFail, c, VADFormat(VADMsg::kValueTypeMismatch, c.Text()));
        XPtr v = Leaf(X::RValue);
        v->Var = t.Value;
        c.Next();
        return v;
      }
      if (t.Function) {
        if (t.Function->ResultType == ptString)
          return XFail(X::RFail, c, VADFormat(VADMsg::kResultTypeMismatch, c.Text()));
        TPPARoutine& f = *t.Function;
        c.Next();
        if (!f.Params.empty() && !c.Is(kwLParen))
          return XFail(X::RFail, c, VADFormat(VADMsg::kSyntaxError, c.Text()));
        XPtr v = Leaf(X::RCall);
        v->Call = XCall(f, c, d);
        for (const auto& a : v->Call->Args) Grow(*v, *a);
        return v;
      }
      return XFail(X::RFail, c, VADFormat(VADMsg::kUndeclaredName, c.Text()));
    }
    default: return XFail(X::RFail, c, VADFormat(VADMsg::kSyntaxError, c.Text()));
  }
}

std::unique_ptr<TVADXExpr> TVADEngine::XStrExpr(Cursor& c, int d) {
  TChain v(X::SChain, XStrConcat(c, d));
  while (IsRelational(c.Kw())) {
    const TVADKeyword op = c.Kw();
    c.Next();
    v.Add(X::SCmp, XStrConcat(c, d), op);
  }
  return v.Done();
}

std::unique_ptr<TVADXExpr> TVADEngine::XStrConcat(Cursor& c, int d) {
  XPtr v = Leaf(X::SConcat);
  bool lead = true;
  for (bool first = true;; first = false) {
    if (!first) {
      if (c.Is(kwPlus)) c.Next();
      else if (c.Kind() != tkString) break;
    }
    const std::string* literal = nullptr;
    TPPAValue* plain = nullptr;
    if (c.Kind() == tkString && !c.Tok()->LiteralError) {
      literal = &c.S->Literal(*c.Tok());
    } else if (c.Kind() == tkIdent) {
      TPPAValue* value = Lookup(c).Value;
      if (value && value->Type == ptString && !value->HostObject) plain = value;
    }
    if (literal || plain) {
      XPtr part = Leaf(literal ? X::SConst : X::SVar);
      part->Literal = literal;
      part->Var = plain;
      v->Parts.push_back(std::move(part));
      c.Next();
      if (lead) ++v->PlainLead;
    } else {
      lead = false;
      v->Parts.push_back(XStrFactor(c, d));
      Grow(*v, *v->Parts.back());
    }
  }
  return v;
}

std::unique_ptr<TVADXExpr> TVADEngine::XStrFactor(Cursor& c, int d) {
  switch (c.Kw()) {
    case kwLParen: {
      int inner = 0;
      if (!Deeper(d, inner))
        return XFail(X::SFail, c, TooDeep(TDiviZivova::kMaxExpressionDepth));
      c.Next();
      XPtr v = XStrExpr(c, inner);
      if (!c.Check(kwRParen)) return XFail(X::SFail, c, VADMsg::kNoRightParen, std::move(v));
      return v;
    }
    case kwRParen: return XFail(X::SFail, c, VADFormat(VADMsg::kSyntaxError, c.Text()));
    default: return XStrOperand(c, d);
  }
}

std::unique_ptr<TVADXExpr> TVADEngine::XStrOperand(Cursor& c, int d) {
  switch (c.Kind()) {
    case tkString: {
      // Only a literal that fails to read comes here; the others are parts
      // of the join.
      const TVADToken& t = *c.Tok();
      if (t.LiteralError)
        return XFail(X::SFail, c, VADFormat(VADMsg::kNotAnInteger, c.S->Literal(t)));
      XPtr v = Leaf(X::SConst);
      v->Literal = &c.S->Literal(t);
      c.Next();
      return v;
    }
    case tkIdent: {
      TVADToken& t = Lookup(c);
      if (t.Value) {
        if (t.Value->Type != ptString)
          return XFail(X::SFail, c, VADFormat(VADMsg::kValueTypeMismatch, c.Text()));
        XPtr v = Leaf(t.Value->HostObject ? X::SObj : X::SVar);
        v->Var = t.Value;
        c.Next();
        return v;
      }
      if (t.Function) {
        if (t.Function->ResultType != ptString)
          return XFail(X::SFail, c, VADFormat(VADMsg::kResultTypeMismatch, c.Text()));
        TPPARoutine& f = *t.Function;
        c.Next();
        if (!f.Params.empty() && !c.Is(kwLParen))
          return XFail(X::SFail, c, VADFormat(VADMsg::kSyntaxError, c.Text()));
        XPtr v = Leaf(X::SCall);
        v->Call = XCall(f, c, d);
        for (const auto& a : v->Call->Args) Grow(*v, *a);
        return v;
      }
      return XFail(X::SFail, c, VADFormat(VADMsg::kUndeclaredName, c.Text()));
    }
    default: return XFail(X::SFail, c, VADFormat(VADMsg::kSyntaxError, c.Text()));
  }
}

std::unique_ptr<TVADXCall> TVADEngine::XCall(TPPARoutine& r, Cursor& c, int d) {
  auto call = std::make_unique<TVADXCall>();
  call->Routine = &r;
  const size_t count = r.Params.size();
  if (count > 0) {
    if (!c.Is(kwLParen)) {
      // The callers raise this one before they come here; kept so that the
      // call still fails before any argument.
      call->Unknown = VADFormat(VADMsg::kSyntaxError, c.Text());
      c.P = c.E;
      return call;
    }
    const TVADPlan& plan = CallPlan(r, c);
    for (size_t i = 0; i < count; ++i)
      call->Args.push_back(XText(plan.Args[i], r.Params[i].second.Type, d));
    c.P = plan.After;
  }
  if (r.BuiltIn) {
    call->Builtin = BuiltinRow(r);
    if (call->Builtin < 0)
      call->Unknown =
          VADFormat(r.IsFunction ? VADMsg::kUnknownBuiltinFunc : VADMsg::kUnknownBuiltinProc,
                    c.Text());
  }
  if (count > 0 && !c.Check(kwRParen)) {
    call->After = VADFormat(VADMsg::kSyntaxError, c.Text());
    c.P = c.E;  // the run ends after this call
  }
  return call;
}

std::unique_ptr<TVADXExpr> TVADEngine::XFail(TVADXExpr::Op kind, Cursor& c, std::string message,
                                             std::unique_ptr<TVADXExpr> first) {
  XPtr e = Leaf(kind);
  e->Message = std::move(message);
  if (first) {
    Grow(*e, *first);
    e->A = std::move(first);
  }
  c.P = c.E;
  return e;
}

// ---------------------------------------------------------------------------
// Running the tree: before each statement a stop request ends the run and a
// break, continue or exit ends the list; each statement and each loop pass
// counts as a step.

void TVADEngine::RunList(const TVADXList& list) {
  // No depth count here: a list's nesting is fixed by the text, and a list
  // nested deeper than the limit never starts (RunLazyFirst, XStatement).
  PumpMessages();
  for (const TVADXStatement& s : list) {
    if (StopRequested()) VADRaise(VADMsg::kStopped);
    if (break_ || continue_ || exit_) return;
    Step();
    // The most frequent statements are run here, without a call.
    if (s.K == TVADXStatement::AssignInt) {
      s.Var->IntValue = FastInt(*s.E);
    } else if (s.K == TVADXStatement::If) {
      if (FastInt(*s.E) != 0) RunLazy(s.B);
      else if (s.HasElse) RunLazy(s.D);
    } else if (s.K != TVADXStatement::Begin) {
      RunStatement(s);
    }
  }
}

void TVADEngine::RunLazyFirst(const TVADXLazy& l) {
  // A list nested past the limit is refused as it starts, before anything
  // in it, each time it would start.
  if (l.Depth > TDiviZivova::kMaxStatementDepth) {
    throw EVADError(TooDeep(TDiviZivova::kMaxStatementDepth));
  }
  XList(l.R, l.Depth, l.Items);
  l.S = TVADXLazy::Ready;
  RunList(l.Items);
}

void TVADEngine::RunStatement(const TVADXStatement& s) {
  switch (s.K) {
    case TVADXStatement::Raise: throw EVADError(s.Message);
    case TVADXStatement::Call: {
      Value discarded;
      RunCall(*s.C, discarded);
      return;
    }
    case TVADXStatement::AssignInt: s.Var->IntValue = FastInt(*s.E); return;
    case TVADXStatement::AssignReal: s.Var->RealValue = s.E->RealFn(*this, *s.E); return;
    case TVADXStatement::Assign: {
      TPPAValue& v = *s.Var;
      int err = 0;
      switch (v.Type) {
        case ptInteger:
          v.IntValue = FastInt(*s.E);
          if (v.HostObject) {
            int64_t value = v.IntValue;
            host_->IntObjParam(v.Name, v.Index, 1, err, value);
          }
          return;
        case ptReal:
          v.RealValue = RunReal(*s.E);
          if (v.HostObject) {
            double value = v.RealValue;
            host_->RealObjParam(v.Name, v.Index, 1, err, value);
          }
          return;
        default: {
          std::string text = RunStr(*s.E);
          const auto nul = text.find('\0');
          if (nul != std::string::npos) text.resize(nul);
          v.StrValue = std::move(text);
          if (v.HostObject) {
            std::string value = v.StrValue;
            host_->StrObjParam(v.Name, v.Index, 1, err, value);
          }
          return;
        }
      }
    }
    case TVADXStatement::AppendInPlace: RunAppend(s); return;
    case TVADXStatement::Block: RunList(s.A); return;
    case TVADXStatement::Begin: return;
    case TVADXStatement::If:
      if (FastInt(*s.E) != 0) RunLazy(s.B);
      else if (s.HasElse) RunLazy(s.D);
      return;
    case TVADXStatement::For: RunFor(s); return;
    case TVADXStatement::While:
      for (;;) {
        if (StopRequested()) VADRaise(VADMsg::kStopped);
        Step();
        if (FastInt(*s.E) == 0) break;
        continue_ = false;
        RunLazy(s.B);
        if (exit_ || break_) break;
      }
      break_ = continue_ = false;
      return;
    case TVADXStatement::Repeat: {
      int64_t done = 0;
      for (;;) {
        if (StopRequested()) VADRaise(VADMsg::kStopped);
        if (done != 0) break;
        Step();
        continue_ = false;
        RunLazy(s.B);
        if (exit_ || break_) break;
        done = FastInt(*s.E);
      }
      break_ = continue_ = false;
      return;
    }
    case TVADXStatement::Case: RunCase(*s.Cs, FastInt(*s.E)); return;
    case TVADXStatement::Break: break_ = true; return;
    case TVADXStatement::Continue: continue_ = true; return;
    case TVADXStatement::Exit: exit_ = true; return;
  }
}

void TVADEngine::RunFor(const TVADXStatement& s) {
  TPPAValue& counter = *s.Var;
  RunLazy(s.D);
  const int64_t start = static_cast<int32_t>(static_cast<uint32_t>(counter.IntValue));
  if (s.LimitBroken) VADRaise(VADMsg::kSyntaxError, "for");
  const int64_t limit = static_cast<int32_t>(static_cast<uint32_t>(RunInt(*s.E)));
  const int64_t step = s.Down ? -1 : 1;
  if (s.Down ? limit <= start : limit >= start) {
    for (int64_t i = start;; i += step) {
      if (StopRequested()) VADRaise(VADMsg::kStopped);
      Step();
      counter.IntValue = i;  // no object event for the per-pass write
      continue_ = false;
      RunLazy(s.B);
      if (exit_ || break_ || i == limit) break;
    }
  }
  break_ = continue_ = false;
}

void TVADEngine::RunCase(const TVADXCase& cs, int64_t selector) {
  bool ran = false;
  if (cs.Dynamic) {
    for (const auto& branch : cs.Branches) {
      bool match = false;
      for (const auto& [low, high] : branch.Read) {
        const int64_t l = RunInt(*low);
        const int64_t h = RunInt(*high);
        if (l <= selector && selector <= h) {
          match = true;
          break;
        }
      }
      if (match) {
        RunLazy(branch.Body);
        ran = true;
      }
    }
  } else if (cs.Disjoint) {
    auto it = std::upper_bound(cs.Spans.begin(), cs.Spans.end(), selector,
                               [](int64_t v, const TVADXCase::Span& sp) { return v < sp.Low; });
    if (it != cs.Spans.begin() && selector <= (it - 1)->High) {
      RunLazy(cs.Branches[(it - 1)->Branch].Body);
      ran = true;
    }
  } else {
    for (const auto& branch : cs.Branches) {
      bool match = false;
      for (const auto& l : branch.Labels) match = match || (l.Low <= selector && selector <= l.High);
      if (match) {
        RunLazy(branch.Body);
        ran = true;
      }
    }
  }
  if (cs.BadLabel) VADRaise(VADMsg::kBadExpression, "case");
  if (cs.HasElse && !ran) RunLazy(cs.Else);
  if (cs.EndMissing) VADRaise(VADMsg::kNoEnd, "case");
}

void TVADEngine::RunAppend(const TVADXStatement& s) {
  const TVADXExpr& e = *s.E;
  std::string& target = s.Var->StrValue;
  uint64_t known = 0;
  for (uint32_t i = 0; i < e.PlainLead; ++i) known += PlainText(*e.Parts[i]).size();
  if (known > owner_.MaxStringLength) VADRaise(VADMsg::kStringTooLong);
  const size_t before = target.size();
  try {
    for (size_t i = 1; i < e.Parts.size(); ++i) {
      const TVADXExpr& part = *e.Parts[i];
      if (IsPlain(part)) {
        AppendChecked(target, PlainText(part));
      } else {
        const std::string r = RunStr(part);
        AppendChecked(target, r);
      }
    }
  } catch (...) {
    target.resize(before);  // the assignment did not happen
    throw;
  }
  const auto nul = target.find('\0', before);
  if (nul != std::string::npos) target.resize(nul);
}

int64_t TVADEngine::RunInt(const TVADXExpr& e) { return e.IntFn(*this, e); }

// The integer nodes without an operator function of their own.
int64_t TVADEngine::RunIntOther(const TVADXExpr& e) {
  switch (e.Kind) {
    case X::IConst: return e.I;
    case X::IVar: return e.Var->IntValue;
    case X::IObj: return ReadIntObject(*e.Var);
    case X::ICall: {
      Value result;
      RunCall(*e.Call, result);
      return result.I;
    }
    case X::INot: return ~FastInt(*e.A);
    case X::INeg: return Wrap(0 - uint64_t(FastInt(*e.A)));
    case X::IChain: return RunIntChain(e);
    case X::IFromReal: return RealToInt(RunReal(*e.A));
    case X::IFromStr: return StrToIntOr(RunStr(*e.A), -1);
    case X::IFail:
      if (e.A) RunInt(*e.A);
      throw EVADError(e.Message);
    default: return e.IntFn(*this, e);  // an operator: its own function
  }
}

double TVADEngine::RunReal(const TVADXExpr& e) { return e.RealFn(*this, e); }

// The real nodes without an operator function of their own.
double TVADEngine::RunRealOther(const TVADXExpr& e) {
  switch (e.Kind) {
    case X::RConst: return e.R;
    case X::RValue: return ReadRealValue(*e.Var);
    case X::RCall: {
      Value result;
      RunCall(*e.Call, result);
      return result.Type == ptInteger ? double(result.I) : result.R;
    }
    case X::RNeg: return -RunReal(*e.A);
    case X::RChain: return RunRealChain(e);
    case X::RFromInt: return double(RunInt(*e.A));
    case X::RFromStr: return StrToFloatOr(RunStr(*e.A));
    case X::RFail:
      if (e.A) RunReal(*e.A);
      throw EVADError(e.Message);
    default: return e.RealFn(*this, e);  // an operator: its own function
  }
}

std::string TVADEngine::RunStr(const TVADXExpr& e) {
  switch (e.Kind) {
    case X::SConst: return *e.Literal;
    case X::SVar: return e.Var->StrValue;
    case X::SObj: return ReadStrObject(*e.Var);
    case X::SCall: {
      Value result;
      RunCall(*e.Call, result);
      return std::move(result.S);
    }
    case X::SConcat: return RunConcat(e);
    case X::SChain: return RunStrChain(e);
    case X::SFail:
      if (e.A) RunStr(*e.A);
      throw EVADError(e.Message);
    default: {  // SCmp
      const std::string v = RunStr(*e.A);
      const std::string r = RunStr(*e.B);
      return Compare(e.Cmp, v, r) ? "-1" : "0";
    }
  }
}

// Chains: each operand is read, then joined to the result so far, left to
// right.
int64_t TVADEngine::RunIntChain(const TVADXExpr& e) {
  int64_t v = FastInt(*e.A);
  for (size_t i = 0; i < e.Parts.size(); ++i) {
    const int64_t r = FastInt(*e.Parts[i]);
    v = TVADXRun::ApplyInt(e.Steps[i], v, r);
  }
  return v;
}

double TVADEngine::RunRealChain(const TVADXExpr& e) {
  double v = RunReal(*e.A);
  for (size_t i = 0; i < e.Parts.size(); ++i) {
    const double r = RunReal(*e.Parts[i]);
    v = TVADXRun::ApplyReal(e.Steps[i], v, r);
  }
  return v;
}

std::string TVADEngine::RunStrChain(const TVADXExpr& e) {
  std::string v = RunStr(*e.A);
  for (size_t i = 0; i < e.Parts.size(); ++i) {
    const std::string r = RunStr(*e.Parts[i]);
    v = Compare(e.Steps[i].Cmp, v, r) ? "-1" : "0";
  }
  return v;
}

std::string TVADEngine::RunConcat(const TVADXExpr& e) {
  uint64_t known = 0;
  for (uint32_t i = 0; i < e.PlainLead; ++i) known += PlainText(*e.Parts[i]).size();
  if (known > owner_.MaxStringLength) VADRaise(VADMsg::kStringTooLong);
  std::string v;
  v.reserve(size_t(known));
  for (size_t i = 0; i < e.Parts.size(); ++i) {
    const TVADXExpr& part = *e.Parts[i];
    if (IsPlain(part)) {
      AppendChecked(v, PlainText(part));
    } else if (i == 0) {
      v = RunStr(part);
    } else {
      const std::string r = RunStr(part);
      AppendChecked(v, r);
    }
  }
  return v;
}

void TVADEngine::RunCall(const TVADXCall& call, Value& result) {
  TPPARoutine& r = *call.Routine;
  const size_t count = call.Args.size();
  std::array<TPPAParam, 4> small;
  std::vector<TPPAParam> large;
  TPPAParam* args = small.data();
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
      case ptInteger: a.IntValue = RunInt(*call.Args[i]); break;
      case ptReal: a.RealValue = RunReal(*call.Args[i]); break;
      default: {
        a.StrValue = RunStr(*call.Args[i]);
        const auto nul = a.StrValue.find('\0');
        if (nul != std::string::npos) a.StrValue.resize(nul);
        break;
      }
    }
  }
  result.Type = r.ResultType;
  if (!call.Unknown.empty()) throw EVADError(call.Unknown);
  if (call.Builtin >= 0) {
    RunBuiltinRow(call.Builtin, args, result);
  } else {
    for (size_t i = 0; i < count; ++i) r.Params[i].second = std::move(args[i]);
    RunHostRoutine(r, result);
  }
  if (!call.After.empty()) throw EVADError(call.After);
}
