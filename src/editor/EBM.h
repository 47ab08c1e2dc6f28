#pragma once
// TEBMSearch: finds every occurrence of a set of byte-string patterns in one
// left-to-right pass over code page 932 text (a Commentz-Walter search: the
// patterns sit reversed in a trie, a window end moves through the text and
// the trie is walked leftwards from it; mismatches move the window end right
// by a shift that never steps over a position where some pattern ends).
//
// The colouring runs it over the visible lines at every repaint, so a search
// step is a table lookup per byte and never allocates.
//
// Standard library only.

#include <cstdint>
#include <string>
#include <vector>

class TEBMSearch {
 public:
  // Option bits.
  static constexpr int kIgnoreCase = 1;  // ASCII letters only
  static constexpr int kVerified = 2;    // see Search()

  TEBMSearch() = default;

  // The ordered pattern list; a pattern's number is its position.  Any change
  // marks the prepared tables as out of date (they are rebuilt by SetRange).
  const std::vector<std::string>& Patterns() const { return patterns_; }
  void SetPatterns(std::vector<std::string> patterns);
  void AddPattern(std::string pattern);
  void ClearPatterns();

  int Options() const { return options_; }
  // Only a change of the ignore-case bit invalidates the tables; the
  // verified bit only chooses which search Search() runs.
  void SetOptions(int options);

  // Starts a new scan of the bytes [start, end); prepares the tables first
  // when they are out of date.  The caller keeps those bytes unchanged until
  // the last Search().  In verified mode |start| must be a character
  // boundary (the start of a line, say), because double-byte characters are
  // judged by reading from there.
  void SetRange(const char* start, const char* end);

  // Finds the next occurrence.  Occurrences come in order of their last
  // byte; those ending on the same byte come shortest pattern first.  An
  // occurrence never starts before the range start nor ends at or after the
  // range end, and no byte at or after the range end is read.  In verified
  // mode an occurrence whose first byte is the second byte of a double-byte
  // character is skipped.
  bool Search();

  // After a successful Search(): the first byte of the occurrence, and the
  // number of its pattern.  FoundIndex() is -1 once the range is exhausted.
  const char* FoundPos() const { return found_pos_; }
  int FoundIndex() const { return found_index_; }

  // Prepared tables, exposed for inspection (tests, diagnostics).  Built by
  // Prepare(); empty when there is no non-empty pattern.
  void Prepare();
  bool Prepared() const { return prepared_; }
  int MinLen() const { return min_len_; }
  int StateCount() const { return static_cast<int>(out_.size()); }
  // Entry for |state| and |byte|: > 0 the next state, < 0 minus the shift.
  std::int32_t Table(int state, unsigned char byte) const {
    return table_[static_cast<std::size_t>(state) * 256 + byte];
  }
  std::int32_t Out(int state) const { return out_[static_cast<std::size_t>(state)]; }
  std::int32_t EdgeShift(int state) const {
    return edge_shift_[static_cast<std::size_t>(state)];
  }

 private:
  void Invalidate() { prepared_ = false; }
  void BuildTrie(const std::vector<std::string>& keys);
  void ComputeShifts(const std::vector<std::string>& keys);
  template <bool kVerify>
  bool Scan();
  std::size_t SkipToCandidate(std::size_t e, std::size_t n) const;
  bool IsCharStart(const unsigned char* pos, std::size_t window_end);
  bool WalkIsCharStart(const unsigned char* pos, std::size_t window_end);
  void BuildByteSets();

  std::vector<std::string> patterns_;
  int options_ = 0;

  bool prepared_ = false;
  int min_len_ = 0;
  int max_len_ = 0;
  std::vector<std::int32_t> table_;       // 256 entries per state
  std::vector<std::int32_t> out_;         // pattern number per state, or -1
  std::vector<std::int32_t> edge_shift_;  // negative shifts
  // True when every negative entry of the root row is -1, so a run of bytes
  // that start no match can be skipped without looking at shifts.
  bool root_step_one_ = false;
  // Bytes with a positive root entry as two nibble tables (a byte may end an
  // occurrence only if its low- and high-nibble entries share a bit); the
  // vector scan skips the runs of bytes that cannot.
  alignas(16) unsigned char low_nibbles_[16] = {};
  alignas(16) unsigned char high_nibbles_[16] = {};

  // Scan state.
  const unsigned char* start_ = nullptr;
  const unsigned char* end_ = nullptr;
  const unsigned char* window_end_ = nullptr;
  std::int32_t state_ = 0;
  const char* found_pos_ = nullptr;
  int found_index_ = -1;
  // Verified mode: a known character boundary at or before every start that
  // can still be reported.
  const unsigned char* boundary_ = nullptr;
};
