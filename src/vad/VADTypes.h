#pragma once
// Records shared by the engine and its host: one argument of a routine,
// one named value, one routine.  Strings are code page 932 bytes.

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

// Token classes of the script reader.  5 and 6 are unused on purpose: the
// numbers are part of what hosts and tests see.
enum TTokenKind : uint8_t {
  tkEnd = 0,
  tkSymbol = 1,
  tkString = 2,
  tkInteger = 3,
  tkReal = 4,
  tkComment = 7,
  tkIdent = 8,
  tkOperator = 100,
};

// The three value types of the language.
enum TPPAType : uint8_t { ptInteger = 0, ptReal = 1, ptString = 2 };

// One argument of a routine as handlers see it.  Only the field matching
// Type is meaningful.  A string value ends at its first NUL byte, because
// arguments travel as NUL-terminated strings.
struct TPPAParam {
  uint8_t Type = ptInteger;
  int64_t IntValue = 0;
  double RealValue = 0.0;
  std::string StrValue;
};

// A routine's formal parameters in prototype order: (upper-case name, record).
using TPPAParamList = std::vector<std::pair<std::string, TPPAParam>>;

// One entry of the values table.
struct TPPAValue {
  std::string Name;        // as registered or declared (case kept)
  bool Kept = false;       // survives runs (engine and host entries)
  bool ReadOnly = false;
  bool HostObject = false; // reads and writes also go to the host
  uint8_t Type = ptInteger;
  int64_t IntValue = 0;
  double RealValue = 0.0;
  std::string StrValue;    // never holds a NUL byte
  int32_t Index = 0;       // handed to the host's object events
};

// One built-in or host routine.
struct TPPARoutine {
  std::string Name;        // upper case
  bool BuiltIn = false;
  bool IsFunction = false;
  int32_t Index = 0;
  TPPAParamList Params;
  uint8_t ResultType = ptInteger;  // functions only
};

// Called now and then by a routine that works through a long text, so that
// the run can be stopped meanwhile (TDiviZivova::Poll): it lets the
// application handle its events and throws to abandon the work once a stop
// was requested.  An empty one is never called.
using TVADPoll = std::function<void()>;
