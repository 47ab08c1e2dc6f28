// Statements and control flow.  Collecting the pieces of a statement (its
// condition, branches, labels) depends on nothing but its tokens, so it is
// done once per piece and kept in a plan; each pass only evaluates and
// executes, and a loop never collects its body again.

#include "vad/VADEngine.h"

#include "vad/VADConvert.h"
#include "vad/VADDepthGuard.h"
#include "vad/VADMessages.h"

#include <algorithm>

namespace {

// How a token moves the nesting depth of blocks.
int DepthChange(TVADKeyword k) {
  if (k == kwBegin || k == kwRepeat || k == kwCase) return 1;
  if (k == kwEnd || k == kwUntil) return -1;
  return 0;
}

bool MayHoldDotDot(const TVADToken& t) { return t.Kind == tkString || t.Kind == tkComment; }

}  // namespace

void TVADEngine::StepLimitReached() {
  VADRaise(VADMsg::kStepLimit, std::to_string(owner_.StepLimit));
}

void TVADEngine::PumpIfDue() {
  pumpCounter_ = 0;
  const auto now = Now();
  if (now - lastLook_ < std::chrono::microseconds(500))
    pumpEvery_ = std::min(pumpEvery_ * 2, kPumpEveryMax);
  else
    pumpEvery_ = kPumpEveryMin;
  lastLook_ = now;
  if (now - lastPump_ < std::chrono::milliseconds(5)) return;
  lastPump_ = now;
  host_->ProcessMessages();
}

void TVADEngine::Poll() {
  // Called from inside one long call, so the statement loop's own pacing
  // does not apply: the caller already polls only every millisecond or so.
  if (!running_) return;
  if (StopRequested()) VADRaise(VADMsg::kStopped);
  lastPump_ = Now();
  host_->ProcessMessages();
  if (StopRequested()) VADRaise(VADMsg::kStopped);
}

std::vector<TVADStatement>& TVADEngine::Split(TVADRange r) {
  auto& splits = r.S->Splits();
  const uint64_t key = TVADTokenStore::Key(r.B, r.E);
  auto found = splits.find(key);
  if (found != splits.end()) return found->second;
  std::vector<TVADStatement> statements;
  int depth = 0;
  uint32_t start = r.B;
  for (uint32_t p = r.B; p < r.E; ++p) {
    const TVADKeyword k = r.S->At(p).Keyword;
    if (depth == 0 && k == kwSemicolon) {
      if (p > start) statements.push_back({r.S->Derive(start, p)});
      start = p + 1;
      continue;
    }
    depth += DepthChange(k);
  }
  if (r.E > start) statements.push_back({r.S->Derive(start, r.E)});
  return splits.emplace(key, std::move(statements)).first->second;
}

void TVADEngine::ExecStatements(std::vector<TVADStatement>& statements) {
  TVADDepthGuard guard(statementDepth_, TDiviZivova::kMaxStatementDepth);
  PumpMessages();
  for (TVADStatement& s : statements) {
    if (StopRequested()) VADRaise(VADMsg::kStopped);
    if (break_ || continue_ || exit_) return;
    Step();
    ExecStatement(s);
  }
}

void TVADEngine::ExecStatement(TVADStatement& s) {
  const TVADRange r = s.R;
  Cursor c{r.S, r.B, r.E};
  if (c.Kind() != tkIdent) VADRaise(VADMsg::kSyntaxError, c.Text());
  TVADToken& t = Lookup(c);
  if (t.Procedure || t.Function) {
    TPPARoutine& routine = t.Procedure ? *t.Procedure : *t.Function;
    c.Next();
    Value discarded;
    CallRoutine(routine, c, discarded);
    return;
  }
  if (t.Value) {
    Assign(*t.Value, c);
    return;
  }
  const TVADKeyword k = c.Kw();
  switch (k) {
    case kwBreak: break_ = true; return;
    case kwContinue: continue_ = true; return;
    case kwExit: exit_ = true; return;
    case kwBegin: case kwIf: case kwFor: case kwWhile: case kwRepeat: case kwCase: break;
    default: VADRaise(VADMsg::kSyntaxError, c.Text());
  }
  if (!s.Plan) s.Plan = &Plan(r, k, c.P);
  TVADPlan& p = *s.Plan;
  switch (k) {
    case kwBegin: ExecList(p.A, p.ListA); return;
    case kwIf: ExecIf(p); return;
    case kwFor: ExecFor(p, c); return;
    case kwWhile: ExecWhile(p); return;
    case kwRepeat: ExecRepeat(p); return;
    default: ExecCase(p); return;
  }
}

void TVADEngine::Assign(TPPAValue& v, Cursor& c) {
  if (v.ReadOnly) VADRaise(VADMsg::kReadOnlyAssign, c.Text());
  c.Next();
  if (!c.Check(kwAssign)) VADRaise(VADMsg::kSyntaxError, c.Text());
  const TVADRange rest{c.S, c.P, c.E};
  int err = 0;
  switch (v.Type) {
    case ptInteger:
      v.IntValue = EvalIntText(rest);
      if (v.HostObject) {
        int64_t value = v.IntValue;
        host_->IntObjParam(v.Name, v.Index, 1, err, value);
      }
      break;
    case ptReal:
      v.RealValue = EvalRealText(rest);
      if (v.HostObject) {
        double value = v.RealValue;
        host_->RealObjParam(v.Name, v.Index, 1, err, value);
      }
      break;
    default: {
      std::string s = EvalStrText(rest);
      const auto nul = s.find('\0');
      if (nul != std::string::npos) s.resize(nul);  // stored strings end at NUL
      v.StrValue = std::move(s);
      if (v.HostObject) {
        std::string value = v.StrValue;
        host_->StrObjParam(v.Name, v.Index, 1, err, value);
      }
      break;
    }
  }
  // A write's Err_CD is not looked at: the value is already stored.
}

TVADRange TVADEngine::CollectBranch(Cursor& c) {
  if (c.Is(kwBegin) || c.Is(kwElse) || c.Is(kwRepeat)) {
    const TVADKeyword closer = c.Is(kwRepeat) ? kwUntil : kwEnd;
    c.Next();
    if (c.Is(kwEnd) || c.Is(kwUntil)) return c.S->Derive(c.P, c.P);
    const uint32_t b = c.P;
    int depth = 0;
    while (!c.AtEnd()) {
      const TVADKeyword k = c.Kw();
      if (depth == 0 && k == closer) break;
      depth += DepthChange(k);
      c.Next();
    }
    return c.S->Derive(b, c.P);
  }
  // A single statement ends at ";" or, until an "if" of its own is met, at
  // "else".  An "end" does not stop it: it drives the depth below zero and
  // the statement then runs on to the end of the text.
  const uint32_t b = c.P;
  int depth = 0;
  bool ifSeen = false;
  while (!c.AtEnd()) {
    const TVADKeyword k = c.Kw();
    if (depth == 0 && (k == kwSemicolon || (!ifSeen && k == kwElse))) break;
    if (k == kwIf) ifSeen = true;
    depth += DepthChange(k);
    c.Next();
  }
  return c.S->Derive(b, c.P);
}

TVADPlan& TVADEngine::Plan(TVADRange r, TVADKeyword kind, uint32_t at) {
  auto& plans = r.S->Plans();
  const uint64_t key = TVADTokenStore::Key(r.B, r.E);
  auto found = plans.find(key);
  if (found != plans.end()) return *found->second;
  auto plan = std::make_unique<TVADPlan>();
  TVADPlan& p = *plan;
  Cursor c{r.S, at, r.E};
  auto skipUntil = [&](auto stop) {
    while (!c.AtEnd() && !stop()) c.Next();
  };
  switch (kind) {
    case kwBegin:
      p.Kind = TVADPlan::Begin;
      p.A = CollectBranch(c);
      break;
    case kwIf: {
      p.Kind = TVADPlan::If;
      c.Next();
      const uint32_t b = c.P;
      c.Next();  // the condition takes at least one token
      skipUntil([&] { return c.Is(kwThen); });
      p.A = r.S->Derive(b, c.P);
      c.Check(kwThen);
      if (c.AtEnd()) {
        p.Broken = true;
        break;
      }
      p.B = CollectBranch(c);
      c.Check(kwEnd);
      if (c.Check(kwElse)) {
        p.HasElse = true;
        p.C = CollectBranch(c);
      }
      break;
    }
    case kwFor: {
      p.Kind = TVADPlan::For;
      c.Next();
      const uint32_t b = c.P;
      skipUntil([&] { return c.Is(kwTo) || c.Is(kwDownto); });
      // The start text must hold ":=" somewhere, as text.
      bool assigns = false;
      for (uint32_t i = b; i < c.P; ++i)
        assigns = assigns || r.S->TokenText(i).find(":=") != std::string_view::npos;
      if (!assigns || c.AtEnd()) {
        p.Broken = true;
        break;
      }
      p.A = r.S->Derive(b, c.P);
      p.Down = !c.Is(kwTo);
      c.Next();
      const uint32_t lb = c.P;
      skipUntil([&] { return c.Is(kwDo); });
      if (c.AtEnd()) {
        p.LimitBroken = true;
        break;
      }
      p.B = r.S->Derive(lb, c.P);
      c.Next();
      p.C = CollectBranch(c);
      break;
    }
    case kwWhile: {
      p.Kind = TVADPlan::While;
      c.Next();
      const uint32_t b = c.P;
      skipUntil([&] { return c.Is(kwDo); });
      if (c.AtEnd()) {
        p.Broken = true;
        break;
      }
      p.A = r.S->Derive(b, c.P);
      c.Next();
      p.B = CollectBranch(c);
      break;
    }
    case kwRepeat: {
      p.Kind = TVADPlan::Repeat;
      p.B = CollectBranch(c);
      c.Check(kwUntil);
      const uint32_t b = c.P;
      skipUntil([&] { return c.Is(kwSemicolon); });
      p.A = r.S->Derive(b, c.P);
      break;
    }
    default: {
      p.Kind = TVADPlan::Case;
      c.Next();
      const uint32_t b = c.P;
      skipUntil([&] { return c.Is(kwOf); });
      if (c.AtEnd()) {
        p.Broken = true;
        break;
      }
      p.A = r.S->Derive(b, c.P);
      c.Next();
      do {
        const uint32_t lb = c.P;
        skipUntil([&] { return c.Is(kwColon); });
        if (!c.Is(kwColon)) {
          p.BadLabel = true;
          break;
        }
        TVADPlan::Branch branch;
        branch.Labels = SplitLabels(TVADRange{r.S, lb, c.P});
        c.Next();
        branch.Body = CollectBranch(c);
        p.Branches.push_back(std::move(branch));
        c.Check(kwEnd);
        c.Check(kwSemicolon);
      } while (!c.Is(kwElse) && !c.Is(kwEnd) && !c.AtEnd());
      if (p.BadLabel) break;
      if (c.Is(kwElse)) {
        p.HasElse = true;
        p.D = CollectBranch(c);
      }
      p.EndMissing = !c.Is(kwEnd);
      break;
    }
  }
  return *plans.emplace(key, std::move(plan)).first->second;
}

std::vector<TVADPlan::Label> TVADEngine::SplitLabels(TVADRange r) {
  std::vector<TVADPlan::Label> labels;
  auto addItem = [&](uint32_t b, uint32_t e) {
    TVADPlan::Label label;
    // The bounds are split at the first ".." of the item's text.  Only a
    // literal or comment can hide a ".." that is not the operator; then the
    // text itself is cut and read again.
    for (uint32_t i = b; i < e; ++i) {
      const TVADToken& t = r.S->At(i);
      if (t.Keyword == kwDotDot) {
        label.Low = r.S->Derive(b, i);
        label.High = r.S->Derive(i + 1, e);
        labels.push_back(label);
        return;
      }
      if (MayHoldDotDot(t) && r.S->TokenText(i).find("..") != std::string_view::npos) {
        const std::string text = r.S->Join(b, e);
        const size_t at = text.find("..");
        auto* low = r.S->Adopt(std::make_unique<TVADTokenStore>(text.substr(0, at), false));
        auto* high = r.S->Adopt(std::make_unique<TVADTokenStore>(text.substr(at + 2), false));
        label.Low = low->All();
        label.High = high->All();
        labels.push_back(label);
        return;
      }
    }
    label.Low = label.High = r.S->Derive(b, e);
    labels.push_back(label);
  };
  int depth = 0;
  uint32_t start = r.B;
  for (uint32_t p = r.B; p < r.E; ++p) {
    const TVADKeyword k = r.S->At(p).Keyword;
    if (k == kwLParen) ++depth;
    else if (k == kwRParen) --depth;
    else if (k == kwComma && depth == 0) {
      addItem(start, p);
      start = p + 1;
    }
  }
  addItem(start, r.E);
  return labels;
}

void TVADEngine::ExecIf(TVADPlan& p) {
  if (p.Broken) VADRaise(VADMsg::kSyntaxError, "if");
  if (EvalIntText(p.A) != 0) ExecList(p.B, p.ListB);
  else if (p.HasElse) ExecList(p.C, p.ListC);
}

void TVADEngine::ExecFor(TVADPlan& p, Cursor& c) {
  Cursor v{c.S, c.P + 1, c.E};
  TPPAValue* counter = nullptr;
  if (v.Kind() == tkIdent) counter = Lookup(v).Value;
  if (!counter || counter->Type != ptInteger || counter->ReadOnly)
    VADRaise(VADMsg::kSyntaxError, "for");
  if (p.Broken) VADRaise(VADMsg::kSyntaxError, "for");
  ExecList(p.A, p.ListA);
  const int64_t start = static_cast<int32_t>(static_cast<uint32_t>(counter->IntValue));
  if (p.LimitBroken) VADRaise(VADMsg::kSyntaxError, "for");
  const int64_t limit = static_cast<int32_t>(static_cast<uint32_t>(EvalIntText(p.B)));
  const int64_t step = p.Down ? -1 : 1;
  if (p.Down ? limit <= start : limit >= start) {
    for (int64_t i = start;; i += step) {
      if (StopRequested()) VADRaise(VADMsg::kStopped);
      Step();
      counter->IntValue = i;  // no object event for the per-pass write
      continue_ = false;
      ExecList(p.C, p.ListC);
      if (exit_ || break_ || i == limit) break;
    }
  }
  break_ = continue_ = false;
}

void TVADEngine::ExecWhile(TVADPlan& p) {
  if (p.Broken) VADRaise(VADMsg::kSyntaxError, "while");
  for (;;) {
    if (StopRequested()) VADRaise(VADMsg::kStopped);
    Step();
    if (EvalIntText(p.A) == 0) break;
    continue_ = false;
    ExecList(p.B, p.ListB);
    if (exit_ || break_) break;
  }
  break_ = continue_ = false;
}

void TVADEngine::ExecRepeat(TVADPlan& p) {
  int64_t done = 0;
  for (;;) {
    if (StopRequested()) VADRaise(VADMsg::kStopped);
    if (done != 0) break;
    Step();
    continue_ = false;
    ExecList(p.B, p.ListB);
    if (exit_ || break_) break;
    done = EvalIntText(p.A);
  }
  break_ = continue_ = false;
}

bool TVADEngine::LabelsMatch(const TVADPlan::Branch& b, int64_t selector) {
  for (const auto& label : b.Labels) {
    const int64_t low = EvalIntText(label.Low);
    const int64_t high = EvalIntText(label.High);
    if (low <= selector && selector <= high) return true;
  }
  return false;
}

void TVADEngine::ExecCase(TVADPlan& p) {
  if (p.Broken) VADRaise(VADMsg::kNoOf, "case");
  const int64_t selector = EvalIntText(p.A);
  bool ran = false;
  // Every branch whose labels match runs, in order.
  for (auto& branch : p.Branches) {
    if (LabelsMatch(branch, selector)) {
      ExecList(branch.Body, branch.List);
      ran = true;
    }
  }
  if (p.BadLabel) VADRaise(VADMsg::kBadExpression, "case");
  if (p.HasElse && !ran) ExecList(p.D, p.ListD);
  if (p.EndMissing) VADRaise(VADMsg::kNoEnd, "case");
}
