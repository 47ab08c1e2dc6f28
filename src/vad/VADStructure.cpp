// Reading the structure of a statement from its tokens: where a statement
// list splits into statements, and what a statement (its condition,
// branches, labels) or a call (its argument texts) is made of.  The
// structure depends on nothing but the tokens, so each piece is read once
// and kept in its token store; the translator reads expressions from the
// pieces.

#include "vad/VADEngine.h"

namespace {

// How a token moves the nesting depth of blocks.
int DepthChange(TVADKeyword k) {
  if (k == kwBegin || k == kwRepeat || k == kwCase) return 1;
  if (k == kwEnd || k == kwUntil) return -1;
  return 0;
}

bool MayHoldDotDot(const TVADToken& t) { return t.Kind == tkString || t.Kind == tkComment; }

}  // namespace

const std::vector<TVADRange>& TVADEngine::Split(TVADRange r) {
  auto& splits = r.S->Splits();
  const uint64_t key = TVADTokenStore::Key(r.B, r.E);
  auto found = splits.find(key);
  if (found != splits.end()) return found->second;
  std::vector<TVADRange> statements;
  int depth = 0;
  uint32_t start = r.B;
  for (uint32_t p = r.B; p < r.E; ++p) {
    const TVADKeyword k = r.S->At(p).Keyword;
    if (depth == 0 && k == kwSemicolon) {
      if (p > start) statements.push_back(r.S->Derive(start, p));
      start = p + 1;
      continue;
    }
    depth += DepthChange(k);
  }
  if (r.E > start) statements.push_back(r.S->Derive(start, r.E));
  return splits.emplace(key, std::move(statements)).first->second;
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

// The type an expression at |c| has: the kind of its first operand.  A name
// that is neither a value nor a function reads as an integer expression,
// which then reports it.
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
