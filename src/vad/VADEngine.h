#pragma once
// TVADEngine: what lies behind TDiviZivova.  The value and routine tables,
// the program read into tokens, the cursor the translator reads them with,
// the statement structure kept per piece of text, the translated tree and
// the run state.
// Only the engine's own sources include this header; hosts use VAD.h.
//
// The engine reads the settings a host fills in (Source, Define,
// DeclarePrototype, StepLimit, MaxStringLength) from its TDiviZivova at the
// moment it needs them, so a host may change them as before.

#include "vad/VAD.h"
#include "vad/VADMessages.h"
#include "vad/VADTokens.h"
#include "vad/VADTranslated.h"

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class TVADEngine {
 public:
  TVADEngine(TDiviZivova& owner, TVADHost* host);
  ~TVADEngine();
  TVADEngine(const TVADEngine&) = delete;
  TVADEngine& operator=(const TVADEngine&) = delete;

  struct Value {  // an intermediate value of any type
    uint8_t Type = ptInteger;
    int64_t I = 0;
    double R = 0.0;
    std::string S;
  };

  // ---- What TDiviZivova forwards -----------------------------------------
  void SetHost(TVADHost* host) { host_ = host ? host : &defaultHost_; }
  TVADHost* Host() const { return host_; }
  void Execute();
  void Resume() {
    if (running_) paused_ = false;
  }
  void RequestStop() { stop_.store(true, std::memory_order_relaxed); }
  bool Running() const { return running_.load(std::memory_order_relaxed); }
  bool Paused() const { return paused_; }

  void AddIntValue(const std::string& Name, bool ReadOnly, int64_t Value);
  void AddIntObject(const std::string& Name, bool ReadOnly, int32_t Index, int64_t Value);
  void AddStrValue(const std::string& Name, const std::string& Value, bool ReadOnly);
  void AddStrObject(const std::string& Name, const std::string& Value, int32_t Index,
                    bool ReadOnly);
  TPPARoutine& AddPrototype(const std::string& Line, bool BuiltIn);
  // Reads one prototype line into a routine without registering it; a name
  // |taken| answers true for is refused as a second routine of that name.
  static std::unique_ptr<TPPARoutine> ParsePrototype(const std::string& Line, bool BuiltIn,
                                                     const std::function<bool(const std::string&)>& taken);

  const TPPAValue* FindValue(std::string_view name) const;
  const TPPARoutine* FindProcedure(std::string_view name) const;
  const TPPARoutine* FindFunction(std::string_view name) const;

  // ---- What the built-in routines use (VADBuiltins.cpp) -------------------
  bool StopRequested() const { return stop_.load(std::memory_order_relaxed); }
  // TDiviZivova::Poll, and the same as a poll for the string helpers.
  void Poll();
  const TVADPoll& Poller() const { return poller_; }
  // Refuses a string of |n| bytes with the length message when too long.
  void CheckLength(size_t n) const {
    if (n > owner_.MaxStringLength) VADRaise(VADMsg::kStringTooLong);
  }
  // After a call that may have blocked for a while, the next statement list
  // processes messages at once.
  void PumpSoon() {
    pumpEvery_ = kPumpEveryMin;
    pumpCounter_ = kPumpEveryMin - 1;
    lastPump_ = {};
  }
  // Pauses the run until the host resumes or stops it.
  void RunPause();
  const std::vector<std::string>& Defines() const { return owner_.Define; }

 private:
  friend struct TVADXRun;  // the translated tree's node functions (VADTranslate.cpp)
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

  // Tables and registration (VADEngine.cpp).
  void AddValue(std::unique_ptr<TPPAValue> value);
  void Changed() { ++generation_; }
  void Resolve(TVADToken& t, const TVADTokenStore& s, uint32_t index);
  TVADToken& Lookup(const Cursor& c);
  void PrepareRun();
  void ReadVarSection(Cursor& c);

  // Host objects and host routines (VADEngine.cpp).
  int64_t ReadIntObject(TPPAValue& v);
  double ReadRealValue(TPPAValue& v);
  std::string ReadStrObject(TPPAValue& v);
  void RunHostRoutine(TPPARoutine& r, Value& result);
  void HostError(int code);
  // v += r, refused with the length message when the result would be too long.
  void AppendChecked(std::string& v, std::string_view r);
  int64_t RealToInt(double v);

  // Built-in routines (VADBuiltins.cpp): registered from one table, which
  // the signature check and the dispatch read too.
  void AddBuiltins();
  // The built-in table's row that a call of |r| runs, or -1 when a call
  // would be refused as an unknown built-in.
  int32_t BuiltinRow(const TPPARoutine& r) const;
  void RunBuiltinRow(int32_t row, const TPPAParam* args, Value& result);

  // The structure of statements and calls (VADStructure.cpp).
  const std::vector<TVADRange>& Split(TVADRange r);
  TVADRange CollectBranch(Cursor& c);
  TVADPlan& Plan(TVADRange r, TVADKeyword kind, uint32_t at);
  std::vector<TVADPlan::Label> SplitLabels(TVADRange r);
  const TVADPlan& CallPlan(TPPARoutine& r, const Cursor& c);
  uint8_t DetectType(Cursor& c);

  // Pacing a run (VADEngine.cpp).  Counts a statement or loop pass against
  // the step limit.
  void Step() {
    if (owner_.StepLimit != 0 && ++steps_ > owner_.StepLimit) StepLimitReached();
  }
  [[noreturn]] void StepLimitReached();
  // Keeps the window responsive without paying for a message pump on every
  // pass of a tight loop: at most one pump per few milliseconds, looked at
  // after every so many statement lists (and at once after a call that may
  // block).  Reading the clock costs as much as a short list, so while the
  // lists between two looks take well under a millisecond, looks become
  // rarer, up to one per 256 lists; a slower stretch brings them back to one
  // per 16 lists.  Only lists that slow down at once, from under 2
  // microseconds to over 0.4 milliseconds each, can delay a pump past a
  // tenth of a second.
  static constexpr uint32_t kPumpEveryMin = 16;
  static constexpr uint32_t kPumpEveryMax = 256;
  void PumpMessages() {
    if (++pumpCounter_ >= pumpEvery_) PumpIfDue();
  }
  std::chrono::steady_clock::time_point Now() const {
    return owner_.Clock ? owner_.Clock() : std::chrono::steady_clock::now();
  }
  void PumpIfDue();

  // The translated form (VADTranslate.cpp).  The outermost list is
  // translated before the run, each list inside a statement when it first
  // runs.
  void RunBlock(TVADRange block);
  void XList(TVADRange r, int depth, TVADXList& out);
  void XStatement(TVADRange r, int depth, TVADXStatement& out);
  std::unique_ptr<TVADXExpr> XText(TVADRange r, uint8_t type, int depth);
  std::unique_ptr<TVADXExpr> XIntExpr(Cursor& c, int d);
  std::unique_ptr<TVADXExpr> XIntSimple(Cursor& c, int d);
  std::unique_ptr<TVADXExpr> XIntTerm(Cursor& c, int d);
  std::unique_ptr<TVADXExpr> XIntFactor(Cursor& c, int d);
  std::unique_ptr<TVADXExpr> XIntOperand(Cursor& c, int d);
  std::unique_ptr<TVADXExpr> XRealExpr(Cursor& c, int d);
  std::unique_ptr<TVADXExpr> XRealSimple(Cursor& c, int d);
  std::unique_ptr<TVADXExpr> XRealTerm(Cursor& c, int d);
  std::unique_ptr<TVADXExpr> XRealFactor(Cursor& c, int d);
  std::unique_ptr<TVADXExpr> XRealOperand(Cursor& c, int d);
  std::unique_ptr<TVADXExpr> XStrExpr(Cursor& c, int d);
  std::unique_ptr<TVADXExpr> XStrConcat(Cursor& c, int d);
  std::unique_ptr<TVADXExpr> XStrFactor(Cursor& c, int d);
  std::unique_ptr<TVADXExpr> XStrOperand(Cursor& c, int d);
  std::unique_ptr<TVADXCall> XCall(TPPARoutine& r, Cursor& c, int d);
  // A node that ends the run with |message| (after evaluating |first|, when
  // given); the rest of |c| is never reached, so reading stops there.
  static std::unique_ptr<TVADXExpr> XFail(TVADXExpr::Op kind, Cursor& c, std::string message,
                                          std::unique_ptr<TVADXExpr> first = nullptr);
  void XCase(const TVADPlan& p, int depth, TVADXCase& out);
  int64_t RunIntChain(const TVADXExpr& e);
  double RunRealChain(const TVADXExpr& e);
  std::string RunStrChain(const TVADXExpr& e);
  void RunList(const TVADXList& list);
  void RunLazy(const TVADXLazy& l) {
    if (l.S == TVADXLazy::Ready) RunList(l.Items);
    else RunLazyFirst(l);
  }
  void RunLazyFirst(const TVADXLazy& l);
  void RunStatement(const TVADXStatement& s);
  void RunFor(const TVADXStatement& s);
  void RunCase(const TVADXCase& cs, int64_t selector);
  void RunAppend(const TVADXStatement& s);
  int64_t RunInt(const TVADXExpr& e);
  int64_t FastInt(const TVADXExpr& e);
  int64_t RunIntOther(const TVADXExpr& e);
  double RunReal(const TVADXExpr& e);
  double RunRealOther(const TVADXExpr& e);
  std::string RunStr(const TVADXExpr& e);
  std::string RunConcat(const TVADXExpr& e);
  void RunCall(const TVADXCall& call, Value& result);

  TDiviZivova& owner_;
  TVADHost defaultHost_;
  TVADHost* host_;
  Table values_;
  RoutineTable procedures_;
  RoutineTable functions_;
  uint32_t generation_ = 1;
  // The routines registered from the built-in table, by kind and Index
  // (BuiltinKey), in key order; Entry is the routine's row of the table.
  struct BuiltinSlot {
    uint64_t Key;
    const TPPARoutine* Routine;
    uint32_t Entry;
  };
  std::vector<BuiltinSlot> builtins_;

  std::unique_ptr<TVADTokenStore> program_;

  std::atomic<bool> running_{false};
  bool paused_ = false;
  bool break_ = false;
  bool continue_ = false;
  bool exit_ = false;
  std::atomic<bool> stop_{false};
  TVADPoll poller_;
  uint64_t steps_ = 0;
  uint32_t pumpCounter_ = 0;
  uint32_t pumpEvery_ = kPumpEveryMin;
  std::chrono::steady_clock::time_point lastPump_{};
  std::chrono::steady_clock::time_point lastLook_{};
};
