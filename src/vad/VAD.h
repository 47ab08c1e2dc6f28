#pragma once
// TDiviZivova: the VAD script engine.  Headless; standard library only.
//
// A host registers named values, host objects and host routine prototypes,
// fills Source (and Define, DeclarePrototype), and calls Execute.  The run
// ends normally, or with an EVADError whose message (code page 932) is what
// the user should see.  Host events and the platform services the built-in
// routines need go through the TVADHost given to the engine.
//
// This header is the engine's whole surface; how it reads and runs a
// program lives behind it (VADEngine.h, included by the engine only).

#include "vad/VADError.h"
#include "vad/VADHost.h"
#include "vad/VADTypes.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class TVADEngine;

class TDiviZivova {
 public:
  explicit TDiviZivova(TVADHost* host = nullptr);
  ~TDiviZivova();
  TDiviZivova(const TDiviZivova&) = delete;
  TDiviZivova& operator=(const TDiviZivova&) = delete;

  // The host that receives events and platform requests; nullptr gives the
  // default behaviour of TVADHost (no host routines, no dialogs).
  void SetHost(TVADHost* host);
  TVADHost* Host() const;

  // ---- Running ----------------------------------------------------------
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
  void Stop();
  // For a host routine that works through a long text or the document:
  // lets the application handle its pending events (so that Escape or the
  // stop button can arrive) and, once a stop was requested, ends the run by
  // throwing EVADError with the message that it was stopped.  Call it every
  // millisecond or so of such work, not on every character.  Outside a run
  // it does nothing.
  void Poll();
  bool Running() const;
  bool Paused() const;
  static int Version() { return 124; }

  // ---- Registration -----------------------------------------------------
  // Raise EVADError when the name is already a value.
  void AddIntValue(const std::string& Name, bool ReadOnly, int64_t Value);
  void AddIntObject(const std::string& Name, bool ReadOnly, int32_t Index, int64_t Value);
  void AddStrValue(const std::string& Name, const std::string& Value, bool ReadOnly);
  void AddStrObject(const std::string& Name, const std::string& Value, int32_t Index,
                    bool ReadOnly);
  void AddPrototype(const std::string& Line, bool BuiltIn);
  // Reads a prototype line as AddPrototype does, without registering it:
  // the routine it declares (upper-case name, kind, Index, parameters,
  // result type), or EVADError with the message AddPrototype would give.
  // Hosts read their own prototypes with it, so that what their handlers
  // expect is what the engine passes.
  static TPPARoutine ParsePrototype(const std::string& Line);

  // The program as the engine runs it: each line's tokens without comments,
  // each followed by one blank, empty lines dropped, lines ending in CR LF.
  static std::string NormalizeSource(const std::vector<std::string>& lines);

  // Lookups for hosts and tests (nullptr when absent); names ignore case.
  const TPPAValue* FindValue(std::string_view name) const;
  const TPPARoutine* FindProcedure(std::string_view name) const;
  const TPPARoutine* FindFunction(std::string_view name) const;

  // ---- Limits -----------------------------------------------------------
  // Nesting of blocks, branches, loops and parenthesised or nested
  // expressions is bounded so that no script can overflow the stack.
  static constexpr int kMaxStatementDepth = 256;
  static constexpr int kMaxExpressionDepth = 256;
  // Statements plus loop passes a run may take; 0 means no limit.
  uint64_t StepLimit = 0;
  // Longest string a script may build, in bytes.  Every string is checked
  // against it before it is built (hosts building strings for the script
  // check it too), so reaching it never costs much more memory than it.
  size_t MaxStringLength = size_t(1) << 30;
  // The clock that paces message processing during a run (at most one
  // round every few milliseconds); empty: the steady clock.  Tests give one
  // they move themselves.
  std::function<std::chrono::steady_clock::time_point()> Clock;

 private:
  // Tables, program, run state; reads the public settings above.
  std::unique_ptr<TVADEngine> engine_;
};
