#pragma once
// The translated form of a program: statements and expressions read once
// from their tokens into a tree whose names are already resolved to the
// value records and routines they denote, whose constants are made once and
// whose case labels are sorted.  Running it walks the tree, never tokens.
//
// The tree evaluates left to right, operand by operand, as the text reads.
// A mistake in the text (an "if" without "then", an unknown name, a missing
// parenthesis...) becomes a node that raises its message when the run
// reaches it, after whatever the text evaluates before it, so a mistake in
// a branch that never runs stays silent; nesting past the limits is such a
// mistake too.  The lists inside a statement are translated when first
// run.  Only the engine's own sources include this header.

#include "vad/VADTokens.h"
#include "vad/VADTypes.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TVADEngine;
struct TVADXCall;
struct TVADXExpr;

// Runs one integer node.  Each node carries the function made for its
// operator and the shapes of its operands (a variable, a number, anything
// else), so an operator reads a variable or a number operand directly and
// reaches any other through one call, without a dispatch on the kind.
using TVADXIntFn = int64_t (*)(TVADEngine&, const TVADXExpr&);
using TVADXRealFn = double (*)(TVADEngine&, const TVADXExpr&);  // the same for real nodes

struct TVADXExpr {
  enum Op : uint8_t {
    // integer results
    IConst, IVar, IObj, ICall, IAdd, ISub, IOr, IXor, IMul, IDiv, IMod, IAnd, IShl, IShr,
    INot, INeg, ICmp, IChain, IFromReal, IFromStr, IFail,
    // real results
    RConst, RValue, RCall, RAdd, RSub, RMul, RDiv, RNeg, RCmp, RChain, RFromInt, RFromStr, RFail,
    // string results
    SConst, SVar, SObj, SCall, SConcat, SCmp, SChain, SFail,
  };
  // IChain, RChain, SChain: a long run of operators of one level, as
  // "0 + 1 + 1 ...": A, then each of Parts joined to the result so far by
  // the operator of the same row of Steps, left to right in a loop, so that
  // neither running nor freeing the tree recurses once per operator.
  struct Step {
    Op Kind;          // the binary node kind the operator would have had
    TVADKeyword Cmp;  // its relation, for ICmp, RCmp and SCmp
  };
  // IFail, RFail, SFail: a mistake in the text, met where reading the text
  // meets it.  The node evaluates A first when it has one (what comes
  // before the mistake, as the inside of an unclosed parenthesis), then
  // ends the run with Message.
  Op Kind = IConst;
  TVADXIntFn IntFn = nullptr;   // integer nodes only
  TVADXRealFn RealFn = nullptr; // real nodes only
  TVADKeyword Cmp = kwNone;     // the relation of ICmp, RCmp, SCmp
  int64_t I = 0;
  double R = 0;
  const std::string* Literal = nullptr;  // SConst
  std::string Message;                   // IFail, RFail, SFail
  TPPAValue* Var = nullptr;
  std::unique_ptr<TVADXExpr> A, B;
  std::unique_ptr<TVADXCall> Call;
  // SConcat: its parts; the leading |PlainLead| parts are literals or plain
  // variables, whose summed length is checked before anything is built.
  // A chain: its operands after A.
  std::vector<std::unique_ptr<TVADXExpr>> Parts;
  std::vector<Step> Steps;  // a chain's operators, one per part
  uint32_t PlainLead = 0;
  // Nodes on the longest path down from here; running and freeing the tree
  // recurse this deep.
  uint32_t Height = 1;
};

struct TVADXCall {
  TPPARoutine* Routine = nullptr;
  int32_t Builtin = -1;  // row of the built-in table, -1 for a host routine
  std::vector<std::unique_ptr<TVADXExpr>> Args;  // typed as the parameters
  // Mistakes of the call's own shape, raised where the call reaches them:
  // Unknown after the arguments instead of running a built-in the table
  // does not have; After once the routine has run (no ")" after the last
  // argument).
  std::string Unknown;
  std::string After;
};

struct TVADXStatement;
using TVADXList = std::vector<TVADXStatement>;

// A statement list inside a statement (a branch, a loop's body): translated
// the first time it runs, so text that never runs costs nothing.  A list
// nested deeper than the limit ends the run each time it would start,
// before anything in it runs.
struct TVADXLazy {
  enum State : uint8_t { Waiting, Ready };
  TVADRange R{};
  int Depth = 0;
  mutable State S = Waiting;
  mutable TVADXList Items;
};

struct TVADXCase {
  struct Label { int64_t Low, High; };
  struct Branch {
    std::vector<Label> Labels;
    TVADXLazy Body;
    // When Dynamic: the labels as expressions (low, high), read on every
    // pass in order until one matches.
    std::vector<std::pair<std::unique_ptr<TVADXExpr>, std::unique_ptr<TVADXExpr>>> Read;
  };
  bool Dynamic = false;  // a label reads a value or a routine, or fails
  std::vector<Branch> Branches;
  // When no two branches share a value: every label as (low, high, branch),
  // sorted by low, so a selector finds its branch by binary search.
  struct Span { int64_t Low, High; uint32_t Branch; };
  bool Disjoint = false;
  std::vector<Span> Spans;
  bool HasElse = false;
  TVADXLazy Else;
  bool BadLabel = false;
  bool EndMissing = false;
};

struct TVADXStatement {
  enum Kind : uint8_t {
    Raise, Call, Assign, AssignInt, AssignReal, AppendInPlace, Block, Begin, If, For, While,
    Repeat, Case, Break, Continue, Exit,
  };
  Kind K = Raise;
  std::string Message;           // Raise
  TPPAValue* Var = nullptr;      // Assign, AppendInPlace, For (the counter)
  std::unique_ptr<TVADXExpr> E;  // Assign, If/While/Repeat condition, For limit, Case selector
  std::unique_ptr<TVADXCall> C;  // Call
  bool Down = false;             // For
  bool LimitBroken = false;      // For: raise after the start statements
  // Begin: a block's "begin", with the block's statements after it in the
  // same list (a Block is only built to be spread so).
  TVADXList A;                   // Block
  TVADXLazy B, D;                // If: B then, D else; For: D start, B body;
                                 // While/Repeat: B body
  bool HasElse = false;          // If
  std::unique_ptr<TVADXCase> Cs;
};
