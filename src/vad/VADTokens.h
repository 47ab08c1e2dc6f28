#pragma once
// A script text read once into tokens.  The engine never re-reads text:
// every piece of text it works on (a statement, a branch, an argument) is a
// range of tokens of some store.  Pieces are defined as "their tokens
// joined by single blanks", and reading such a joined text again gives the
// same tokens, except for two kinds that swallow what follows them: a
// comment and a literal without its closing apostrophe.  A range holding
// one of those is written out as text and read again into a store of its
// own (TVADTokenStore::Derive), so the engine behaves exactly as if it had
// re-read every piece of text.

#include "vad/VADTypes.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// Words and symbols the engine tests for, found once per token.
enum TVADKeyword : uint8_t {
  kwNone,
  kwSemicolon, kwComma, kwLParen, kwRParen, kwPlus, kwMinus, kwStar, kwSlash,
  kwEqual, kwLess, kwGreater, kwColon, kwAssign, kwLessEqual, kwNotEqual, kwGreaterEqual,
  kwDotDot,
  kwBegin, kwEnd, kwRepeat, kwUntil, kwCase, kwOf, kwIf, kwThen, kwElse, kwWhile, kwDo,
  kwFor, kwTo, kwDownto, kwBreak, kwContinue, kwExit, kwVar, kwInteger, kwReal, kwString,
  kwDiv, kwMod, kwAnd, kwOr, kwXor, kwNot, kwShl, kwShr, kwIndex,
};

struct TVADToken {
  uint32_t Offset = 0;
  uint32_t Length = 0;
  TTokenKind Kind = tkEnd;
  TVADKeyword Keyword = kwNone;
  bool Swallows = false;  // comment or unterminated literal
  bool LiteralError = false;
  int32_t Literal = -1;   // decoded string literal (or the failed number text)
  int64_t IntValue = 0;   // integer number read by the string-to-integer rule
  double RealValue = 0;   // number read as a real
  // Name lookup, valid while Generation matches the engine's tables.
  uint32_t Generation = 0;
  TPPAValue* Value = nullptr;
  TPPARoutine* Procedure = nullptr;
  TPPARoutine* Function = nullptr;
};

class TVADTokenStore;

// A piece of text: the tokens [B, E) of a store.
struct TVADRange {
  TVADTokenStore* S = nullptr;
  uint32_t B = 0;
  uint32_t E = 0;
  bool Empty() const { return B >= E; }
};

class TVADTokenStore {
 public:
  // Reads |text| (up to its first NUL) into tokens.  |asNormalized| marks the
  // program text itself, whose number tokens are classed as every later
  // reading of a piece of it classes them.
  TVADTokenStore(std::string text, bool asNormalized);

  const std::string& Text() const { return text_; }
  uint32_t Size() const { return uint32_t(tokens_.size()); }
  TVADToken& At(uint32_t i) { return tokens_[i]; }
  const TVADToken& At(uint32_t i) const { return tokens_[i]; }
  std::string_view TokenText(uint32_t i) const {
    return std::string_view(text_).substr(tokens_[i].Offset, tokens_[i].Length);
  }
  const std::string& Literal(const TVADToken& t) const { return literals_[size_t(t.Literal)]; }

  // The tokens [b, e) joined, each followed by one blank.
  std::string Join(uint32_t b, uint32_t e) const;
  // The range as the text a reader would see when re-reading it.
  TVADRange Derive(uint32_t b, uint32_t e);
  TVADRange All() { return TVADRange{this, 0, Size()}; }

  // Caches owned by the store, keyed by a range of it.
  static uint64_t Key(uint32_t b, uint32_t e) { return (uint64_t(b) << 32) | e; }
  std::unordered_map<uint64_t, std::vector<TVADRange>>& Splits() { return splits_; }
  std::unordered_map<uint64_t, std::unique_ptr<struct TVADPlan>>& Plans() { return plans_; }

  // A store of its own for an arbitrary text, owned by this one.
  TVADTokenStore* Adopt(std::unique_ptr<TVADTokenStore> store);

 private:
  std::string text_;
  std::vector<TVADToken> tokens_;
  std::vector<std::string> literals_;
  std::vector<uint32_t> swallowPrefix_;  // count of swallowing tokens before i
  std::unordered_map<uint64_t, std::vector<TVADRange>> splits_;
  std::unordered_map<uint64_t, std::unique_ptr<struct TVADPlan>> plans_;
  std::unordered_map<uint64_t, TVADTokenStore*> derived_;
  std::vector<std::unique_ptr<TVADTokenStore>> owned_;
};

// What a statement, a call or a case label collected from its tokens.
// Collecting depends on nothing but the tokens, so it is done once per
// piece of text and kept; only evaluating and executing happen every time.
struct TVADPlan {
  enum Type : uint8_t { Begin, If, For, While, Repeat, Case, Call };
  Type Kind = Begin;
  bool Broken = false;       // the statement's own syntax error (if, for, while, of)
  bool LimitBroken = false;  // for: no "do" after the limit
  bool Down = false;         // for: downto
  bool HasElse = false;
  TVADRange A, B, C, D;      // if: cond, then, else; for: start, limit, body;
                             // while/repeat: cond, body; case: selector, else
  struct Label { TVADRange Low, High; };
  struct Branch {
    std::vector<Label> Labels;
    TVADRange Body;
  };
  std::vector<Branch> Branches;  // case
  bool BadLabel = false;         // case: a label list without ":" after the branches
  bool EndMissing = false;       // case: no closing "end"
  // call: argument texts, and where the reader stands after the last one
  std::vector<TVADRange> Args;
  uint32_t After = 0;
};

TVADKeyword VADKeywordOf(std::string_view upperText);
// Decodes a string literal token; false with |out| = the text that failed
// to read as a number when a character code has no digits.
bool VADDecodeLiteral(std::string_view token, std::string& out);
