#pragma once
// TDiviZivova: the VAD script engine.  Headless; standard library only.
//
// A host registers named values, host objects and host routine prototypes,
// fills Source (and Define, DeclarePrototype), and calls Execute.  The run
// ends normally, or with an EVADError whose message (code page 932) is what
// the user should see.  Host events and the platform services the built-in
// routines need go through the TVADHost given to the engine.

#include "VADError.h"
#include "VADHost.h"
#include "VADTokens.h"
#include "VADTypes.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class TDiviZivova {
 public:
  explicit TDiviZivova(TVADHost* host = nullptr);
  ~TDiviZivova();
  TDiviZivova(const TDiviZivova&) = delete;
  TDiviZivova& operator=(const TDiviZivova&) = delete;

  // The host that receives events and platform requests; nullptr gives the
  // default behaviour of TVADHost (no host routines, no dialogs).
  void SetHost(TVADHost* host);
  TVADHost* Host() const { return host_; }

  // Names for IsDefine, the script, and one host prototype per line.
  std::vector<std::string> Define;
  std::vector<std::string> Source;
  std::vector<std::string> DeclarePrototype;
  // Fills Source from a whole text, split at CR LF, CR or LF.
  void SetSourceText(std::string_view text);

  // Runs Source.  Throws EVADError with the message that ended the run.
  void Execute();
  // Ends a pause; does nothing when no run is active.
  void Resume();
  // Asks the running script to stop: it ends before its next statement or
  // loop pass (or at once when paused) with the message that it was stopped.
  // Safe to call from any thread; cleared when the next run starts.
  void Stop() { stop_.store(true, std::memory_order_relaxed); }
  bool Running() const { return running_.load(std::memory_order_relaxed); }
  bool Paused() const { return paused_; }
  static int Version() { return 124; }

  // Registration.  Raise EVADError when the name is already a value.
  void AddIntValue(const std::string& Name, bool ReadOnly, int64_t Value);
  void AddIntObject(const std::string& Name, bool ReadOnly, int32_t Index, int64_t Value);
  void AddStrValue(const std::string& Name, const std::string& Value, bool ReadOnly);
  void AddStrObject(const std::string& Name, const std::string& Value, int32_t Index,
                    bool ReadOnly);
  void AddPrototype(const std::string& Line, bool BuiltIn);

  // The program as the engine runs it: each line's tokens without comments,
  // each followed by one blank, empty lines dropped, lines ending in CR LF.
  static std::string NormalizeSource(const std::vector<std::string>& lines);

  // Lookups for hosts and tests (nullptr when absent); names ignore case.
  const TPPAValue* FindValue(std::string_view name) const;
  const TPPARoutine* FindProcedure(std::string_view name) const;
  const TPPARoutine* FindFunction(std::string_view name) const;

  // Safety limits.  Nesting of blocks, branches, loops and parenthesised or
  // nested expressions is bounded so that no script can overflow the stack.
  static constexpr int kMaxStatementDepth = 256;
  static constexpr int kMaxExpressionDepth = 256;
  // Statements plus loop passes a run may take; 0 means no limit.
  uint64_t StepLimit = 0;
  // Longest string a script may build, in bytes.  Every string is checked
  // against it before it is built (hosts building strings for the script
  // check it too), so reaching it never costs much more memory than it.
  size_t MaxStringLength = size_t(1) << 30;

 private:
  struct Value {  // an intermediate value of any type
    uint8_t Type = ptInteger;
    int64_t I = 0;
    double R = 0.0;
    std::string S;
  };
  struct Cursor {
    TVADTokenStore* S;
    uint32_t P;
    uint32_t E;
    bool AtEnd() const { return P >= E; }
    TVADToken* Tok() const { return P < E ? &S->At(P) : nullptr; }
    TTokenKind Kind() const { return P < E ? S->At(P).Kind : tkEnd; }
    TVADKeyword Kw() const { return P < E ? S->At(P).Keyword : kwNone; }
    bool Is(TVADKeyword k) const { return P < E && S->At(P).Keyword == k; }
    void Next() {
      if (P < E) ++P;
    }
    bool Check(TVADKeyword k) {
      if (!Is(k)) return false;
      ++P;
      return true;
    }
    std::string_view Text() const { return P < E ? S->TokenText(P) : std::string_view(); }
  };
  using Table = std::unordered_map<std::string, std::unique_ptr<TPPAValue>>;
  using RoutineTable = std::unordered_map<std::string, std::unique_ptr<TPPARoutine>>;

  // Tables and registration (VAD.cpp).
  void AddValue(std::unique_ptr<TPPAValue> value);
  void Changed() { ++generation_; }
  void Resolve(TVADToken& t, const TVADTokenStore& s, uint32_t index);
  TVADToken& Lookup(const Cursor& c);
  void PrepareRun();
  void ReadVarSection(Cursor& c);

  // Expressions (VADEval.cpp).
  uint8_t DetectType(Cursor& c);
  int64_t EvalIntText(TVADRange r);
  double EvalRealText(TVADRange r);
  std::string EvalStrText(TVADRange r);
  int64_t IntExpr(Cursor& c);
  int64_t IntSimple(Cursor& c);
  int64_t IntTerm(Cursor& c);
  int64_t IntFactor(Cursor& c);
  int64_t IntOperand(Cursor& c);
  double RealExpr(Cursor& c);
  double RealSimple(Cursor& c);
  double RealTerm(Cursor& c);
  double RealFactor(Cursor& c);
  double RealOperand(Cursor& c);
  std::string StrExpr(Cursor& c);
  std::string StrConcat(Cursor& c);
  // A string literal or a plain string variable at |c| (its text without a
  // copy), else nullptr; and the summed length of such operands joined by
  // "+" from |c| on.
  const std::string* PlainString(const Cursor& c);
  uint64_t PlainRunLength(Cursor c);
  // v += r, refused with the length message when the result would be too long.
  void AppendChecked(std::string& v, std::string_view r);
  std::string StrFactor(Cursor& c);
  std::string StrOperand(Cursor& c);
  int64_t ReadIntObject(TPPAValue& v);
  double ReadRealValue(TPPAValue& v);
  std::string ReadStrObject(TPPAValue& v);
  void CallRoutine(TPPARoutine& r, Cursor& c, Value& result);
  const TVADPlan& CallPlan(TPPARoutine& r, const Cursor& c);
  void RunBuiltin(TPPARoutine& r, TPPAParam* args, Value& result, const Cursor& c);
  void RunPause();
  void RunHostRoutine(TPPARoutine& r, Value& result);
  void HostError(int code);
  int64_t RealToInt(double v);
  void CheckLength(size_t n);

  // Statements (VADExec.cpp).
  void ExecList(TVADRange r) { ExecStatements(Split(r)); }
  void ExecList(TVADRange r, std::vector<TVADStatement>*& cache) {
    if (!cache) cache = &Split(r);
    ExecStatements(*cache);
  }
  void ExecStatements(std::vector<TVADStatement>& list);
  std::vector<TVADStatement>& Split(TVADRange r);
  void ExecStatement(TVADStatement& s);
  void Assign(TPPAValue& v, Cursor& c);
  TVADRange CollectBranch(Cursor& c);
  TVADPlan& Plan(TVADRange r, TVADKeyword kind, uint32_t at);
  void ExecIf(TVADPlan& p);
  void ExecFor(TVADPlan& p, Cursor& c);
  void ExecWhile(TVADPlan& p);
  void ExecRepeat(TVADPlan& p);
  void ExecCase(TVADPlan& p);
  bool LabelsMatch(const TVADPlan::Branch& b, int64_t selector);
  std::vector<TVADPlan::Label> SplitLabels(TVADRange r);
  bool Interrupted() const { return break_ || continue_ || exit_ || StopRequested(); }
  bool StopRequested() const { return stop_.load(std::memory_order_relaxed); }
  void Step();
  void PumpMessages();
  // After a call that may have blocked for a while, the next statement list
  // processes messages at once.
  void PumpSoon() {
    pumpCounter_ = 15;
    lastPump_ = {};
  }

  TVADHost defaultHost_;
  TVADHost* host_;
  Table values_;
  RoutineTable procedures_;
  RoutineTable functions_;
  uint32_t generation_ = 1;

  std::unique_ptr<TVADTokenStore> program_;

  std::atomic<bool> running_{false};
  bool paused_ = false;
  bool break_ = false;
  bool continue_ = false;
  bool exit_ = false;
  std::atomic<bool> stop_{false};
  int statementDepth_ = 0;
  int expressionDepth_ = 0;
  uint64_t steps_ = 0;
  uint32_t pumpCounter_ = 0;
  std::chrono::steady_clock::time_point lastPump_{};
};
