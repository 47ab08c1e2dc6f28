#include "editor/EBM.h"

#include <algorithm>
#include <climits>
#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define ORLENTA_EBM_X86 1
#endif

namespace {

constexpr std::int32_t kNoMinLen = INT_MAX;

unsigned char UpperAscii(unsigned char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<unsigned char>(c - 'a' + 'A') : c;
}

// Code page 932 byte classes.  A lead byte starts a double-byte character
// only when a valid second byte follows; otherwise it stands alone and the
// next byte is read as a character of its own.  This is how the editor's
// decoder reads broken text too, so the colouring agrees with what is shown.
bool IsLead(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }
bool IsTrail(unsigned char c) { return (c >= 0x40 && c <= 0x7E) || (c >= 0x80 && c <= 0xFC); }

}  // namespace

void TEBMSearch::SetPatterns(std::vector<std::string> patterns) {
  patterns_ = std::move(patterns);
  Invalidate();
}

void TEBMSearch::AddPattern(std::string pattern) {
  patterns_.push_back(std::move(pattern));
  Invalidate();
}

void TEBMSearch::ClearPatterns() {
  patterns_.clear();
  Invalidate();
}

void TEBMSearch::SetOptions(int options) {
  if (options == options_) return;
  if ((options ^ options_) & kIgnoreCase) Invalidate();
  options_ = options;
}

void TEBMSearch::Prepare() {
  table_.clear();
  out_.clear();
  edge_shift_.clear();
  root_step_one_ = false;
  min_len_ = kNoMinLen;
  max_len_ = 0;

  // With ignore case the trie holds upper-cased patterns and lower-case text
  // follows the upper-case entries (copied below).
  std::vector<std::string> keys = patterns_;
  if (options_ & kIgnoreCase) {
    for (std::string& key : keys)
      for (char& c : key) c = static_cast<char>(UpperAscii(static_cast<unsigned char>(c)));
  }

  std::size_t total = 0;
  for (const std::string& key : keys) {
    if (key.empty()) continue;
    total += key.size();
    min_len_ = std::min<std::int32_t>(min_len_, static_cast<std::int32_t>(key.size()));
    max_len_ = std::max<int>(max_len_, static_cast<int>(key.size()));
  }
  if (min_len_ != kNoMinLen) {
    table_.assign((total + 1) * 256, -min_len_);
    out_.assign(total + 1, -1);
    BuildTrie(keys);
    ComputeShifts(keys);
    if (options_ & kIgnoreCase) {
      for (std::size_t s = 0; s < out_.size(); ++s)
        for (int c = 'A'; c <= 'Z'; ++c) table_[s * 256 + c - 'A' + 'a'] = table_[s * 256 + c];
    }
    root_step_one_ = true;
    for (int c = 0; c < 256; ++c)
      if (table_[static_cast<std::size_t>(c)] < -1) root_step_one_ = false;
    BuildByteSets();
  }
  prepared_ = true;
}

// States are created level by level (all of depth 1, then depth 2, ...) and
// within a level in pattern order, so a parent always has a lower number
// than its children.  Equal patterns share a state; the later one owns it.
void TEBMSearch::BuildTrie(const std::vector<std::string>& keys) {
  std::vector<std::int32_t> node(keys.size(), 0);
  std::int32_t count = 1;
  for (int level = 1; level <= max_len_; ++level) {
    for (std::size_t i = 0; i < keys.size(); ++i) {
      const std::string& key = keys[i];
      const int len = static_cast<int>(key.size());
      if (len < level) continue;
      const auto c = static_cast<unsigned char>(key[static_cast<std::size_t>(len - level)]);
      std::int32_t& entry = table_[static_cast<std::size_t>(node[i]) * 256 + c];
      if (entry <= 0) entry = count++;
      node[i] = entry;
      if (level == len) out_[static_cast<std::size_t>(entry)] = static_cast<std::int32_t>(i);
    }
  }
  const auto states = static_cast<std::size_t>(count);
  table_.resize(states * 256);
  table_.shrink_to_fit();
  out_.resize(states);
  out_.shrink_to_fit();
}

// Shifts.  Let the walk from window end E have matched the trie string u
// (the text read leftwards from E) and then found byte c with no successor.
// A pattern p can end at E + k only if its reversed text, from index k on,
// agrees with "u c" wherever both exist.  Two ways to agree, for 1 <= k:
//  (a) "u c" lies wholly inside reversed p at index k: walking the trie from
//      index k of reversed p stops exactly at state u on byte c;
//  (b) reversed p ends inside u: its tail from index k is a prefix of u,
//      that is a trie state on u's path (u itself or an ancestor).
// The safe shift is the least such k, and never more than MinLen (a
// shortest pattern ending MinLen bytes further overlaps nothing known).
// Only k < MinLen can improve on the default, which keeps this cheap.
// At the range start nothing left of u is known but no occurrence may start
// there either, which leaves only case (b).
void TEBMSearch::ComputeShifts(const std::vector<std::string>& keys) {
  const std::size_t states = out_.size();
  std::vector<std::int32_t> tail_shift(states, min_len_);  // case (b) per state
  for (const std::string& key : keys) {
    const int len = static_cast<int>(key.size());
    if (len == 0) continue;
    for (int k = 1; k < min_len_ && k < len; ++k) {
      // Reversed index j is key[len - 1 - j].
      std::int32_t s = 0;
      int j = k;
      while (j < len) {
        const auto c = static_cast<unsigned char>(key[static_cast<std::size_t>(len - 1 - j)]);
        const std::int32_t t = table_[static_cast<std::size_t>(s) * 256 + c];
        if (t <= 0) {
          std::int32_t& entry = table_[static_cast<std::size_t>(s) * 256 + c];
          entry = std::max(entry, -k);
          break;
        }
        s = t;
        ++j;
      }
      if (j == len) tail_shift[static_cast<std::size_t>(s)] = std::min(tail_shift[static_cast<std::size_t>(s)], k);
    }
  }

  // Case (b) holds for u when it holds for any state on u's path; parents
  // come first in numbering, so one forward pass accumulates it.
  std::vector<std::int32_t> parent(states, 0);
  for (std::size_t s = 0; s < states; ++s)
    for (int c = 0; c < 256; ++c) {
      const std::int32_t t = table_[s * 256 + static_cast<std::size_t>(c)];
      if (t > 0) parent[static_cast<std::size_t>(t)] = static_cast<std::int32_t>(s);
    }
  edge_shift_.assign(states, -min_len_);
  for (std::size_t s = 1; s < states; ++s) {
    const std::size_t p = static_cast<std::size_t>(parent[s]);
    if (p != 0) tail_shift[s] = std::min(tail_shift[s], tail_shift[p]);
  }
  for (std::size_t s = 0; s < states; ++s) {
    const std::int32_t limit = s == 0 ? min_len_ : tail_shift[s];
    edge_shift_[s] = -limit;
    if (s == 0) continue;
    std::int32_t* row = &table_[s * 256];
    for (int c = 0; c < 256; ++c)
      if (row[c] < 0) row[c] = std::max(row[c], -limit);
  }
}

void TEBMSearch::SetRange(const char* start, const char* end) {
  if (!prepared_) Prepare();
  start_ = reinterpret_cast<const unsigned char*>(start);
  end_ = reinterpret_cast<const unsigned char*>(end);
  if (end_ < start_) end_ = start_;
  const auto length = static_cast<std::size_t>(end_ - start_);
  if (min_len_ == kNoMinLen || static_cast<std::size_t>(min_len_) > length)
    window_end_ = end_;
  else
    window_end_ = start_ + (min_len_ - 1);
  state_ = 0;
  found_pos_ = nullptr;
  found_index_ = -1;
  boundary_ = start_;
}

// Nibble tables for the bytes that start a walk.  Bytes are grouped by high
// nibble into eight buckets; with at most eight distinct high nibbles the
// test is exact, beyond that it lets a few extra bytes through, which the
// table lookup then rejects.
void TEBMSearch::BuildByteSets() {
  std::memset(low_nibbles_, 0, sizeof low_nibbles_);
  std::memset(high_nibbles_, 0, sizeof high_nibbles_);
  for (int c = 0; c < 256; ++c) {
    if (table_[static_cast<std::size_t>(c)] <= 0) continue;
    const auto bit = static_cast<unsigned char>(1u << ((c >> 4) & 7));
    low_nibbles_[c & 15] |= bit;
    high_nibbles_[c >> 4] |= bit;
  }
}

namespace {

#ifdef ORLENTA_EBM_X86
__attribute__((target("avx2"))) std::size_t SkipAvx2(const unsigned char* text, std::size_t e, std::size_t n,
                                                      const unsigned char* low, const unsigned char* high) {
  const __m256i lo = _mm256_broadcastsi128_si256(_mm_load_si128(reinterpret_cast<const __m128i*>(low)));
  const __m256i hi = _mm256_broadcastsi128_si256(_mm_load_si128(reinterpret_cast<const __m128i*>(high)));
  const __m256i nibble = _mm256_set1_epi8(0x0F);
  const __m256i zero = _mm256_setzero_si256();
  while (e + 32 <= n) {
    const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(text + e));
    const __m256i l = _mm256_shuffle_epi8(lo, _mm256_and_si256(v, nibble));
    const __m256i h = _mm256_shuffle_epi8(hi, _mm256_and_si256(_mm256_srli_epi16(v, 4), nibble));
    const auto none = static_cast<unsigned>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(_mm256_and_si256(l, h), zero)));
    if (none != 0xFFFFFFFFu) return e + static_cast<std::size_t>(__builtin_ctz(~none));
    e += 32;
  }
  return e;
}

__attribute__((target("ssse3"))) std::size_t SkipSsse3(const unsigned char* text, std::size_t e, std::size_t n,
                                                        const unsigned char* low, const unsigned char* high) {
  const __m128i lo = _mm_load_si128(reinterpret_cast<const __m128i*>(low));
  const __m128i hi = _mm_load_si128(reinterpret_cast<const __m128i*>(high));
  const __m128i nibble = _mm_set1_epi8(0x0F);
  const __m128i zero = _mm_setzero_si128();
  while (e + 16 <= n) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + e));
    const __m128i l = _mm_shuffle_epi8(lo, _mm_and_si128(v, nibble));
    const __m128i h = _mm_shuffle_epi8(hi, _mm_and_si128(_mm_srli_epi16(v, 4), nibble));
    const auto none = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_and_si128(l, h), zero)));
    if (none != 0xFFFFu) return e + static_cast<std::size_t>(__builtin_ctz(~none & 0xFFFFu));
    e += 16;
  }
  return e;
}

enum class Vector { kNone, kSsse3, kAvx2 };

Vector DetectVector() {
  __builtin_cpu_init();
  if (__builtin_cpu_supports("avx2")) return Vector::kAvx2;
  if (__builtin_cpu_supports("ssse3")) return Vector::kSsse3;
  return Vector::kNone;
}

const Vector kVector = DetectVector();
#endif

}  // namespace

// With every root shift one byte, the walk starts exactly at the bytes that
// end some pattern: skip to the next such byte, whole vectors at a time.
// Only full vectors inside the range are loaded; the tail goes byte by byte.
std::size_t TEBMSearch::SkipToCandidate(std::size_t e, std::size_t n) const {
  const unsigned char* const text = start_;
#ifdef ORLENTA_EBM_X86
  if (kVector == Vector::kAvx2) e = SkipAvx2(text, e, n, low_nibbles_, high_nibbles_);
  else if (kVector == Vector::kSsse3) e = SkipSsse3(text, e, n, low_nibbles_, high_nibbles_);
#endif
  const std::int32_t* root = table_.data();
  while (e < n && root[text[e]] < 0) ++e;
  return e;
}

// Is |pos| the first byte of a character, reading from the range start?
// A byte that cannot be a second byte, or one after a byte that cannot be a
// first byte, always starts a character; only the rest needs the reading.
inline bool TEBMSearch::IsCharStart(const unsigned char* pos, std::size_t window_end) {
  if (pos == start_ || !IsTrail(pos[0]) || !IsLead(pos[-1])) return true;
  return WalkIsCharStart(pos, window_end);
}

// Here pos[-1] may be a first byte and pos[0] a second byte.  A byte that
// cannot be a first byte always ends a character, and so does the byte
// before a remembered character start; from there on every byte can be
// either, so they pair up and pos starts a character exactly when it lies
// an even distance away.  Every occurrence still to come ends at or after
// the current window end, so it starts no earlier than max_len_ - 1 bytes
// before it: the remembered start moves up to there, which keeps the
// backward reads linear over a whole scan.
bool TEBMSearch::WalkIsCharStart(const unsigned char* pos, std::size_t window_end) {
  const unsigned char* run = pos;
  while (run > boundary_ && IsLead(run[-1])) --run;
  const bool char_start = (pos - run) % 2 == 0;
  const std::size_t back = static_cast<std::size_t>(max_len_ - 1);
  const unsigned char* const low_bound = start_ + (window_end >= back ? window_end - back : 0);
  if (low_bound > run) {
    const unsigned char* const last = std::min(low_bound, pos);
    const unsigned char* const start = run + ((last - run) & ~static_cast<std::ptrdiff_t>(1));
    if (start > boundary_) boundary_ = start;
  }
  return char_start;
}

// The search proper (fast search, or with kVerify the verified one: a hit
// starting on a second byte is passed over and the walk goes on).  The trie
// walk is itself the comparison of the text with the pattern: exact bytes,
// or ASCII letters folded with ignore case and nothing else folded, so no
// second comparison is needed (a locale's collation, which may equate
// different bytes, is deliberately not used).
template <bool kVerify>
bool TEBMSearch::Scan() {
  if (table_.empty()) {
    found_index_ = -1;
    return false;
  }
  const std::int32_t* table = table_.data();
  const std::int32_t* out = out_.data();
  const std::int32_t* edge = edge_shift_.data();
  const unsigned char* const begin = start_;
  // Offsets, not pointers: a shift may carry the window end past the range.
  const std::size_t n = static_cast<std::size_t>(end_ - begin);
  std::size_t e = static_cast<std::size_t>(window_end_ - begin);
  std::int32_t s = state_;
  std::size_t pos = 0;
  bool walking = false;
  bool found = false;
  if (s > 0) {
    pos = static_cast<std::size_t>(reinterpret_cast<const unsigned char*>(found_pos_) - begin);
    walking = true;  // resume left of the occurrence just reported
  }
  while (!found) {
    if (!walking) {
      if (root_step_one_) {
        e = SkipToCandidate(e, n);
        if (e >= n) break;
      } else {
        if (e >= n) break;
        const std::int32_t t = table[begin[e]];
        if (t < 0) {
          e += static_cast<std::size_t>(-t);
          continue;
        }
      }
      s = table[begin[e]];
      pos = e;
      if (out[s] >= 0 && (!kVerify || IsCharStart(begin + pos, e))) {
        found = true;
        break;
      }
    }
    walking = false;
    for (;;) {
      if (pos == 0) {
        e += static_cast<std::size_t>(-edge[s]);
        break;
      }
      --pos;
      const std::int32_t t = table[static_cast<std::size_t>(s) * 256 + begin[pos]];
      if (t < 0) {
        e += static_cast<std::size_t>(-t);
        break;
      }
      s = t;
      if (out[s] >= 0 && (!kVerify || IsCharStart(begin + pos, e))) {
        found = true;
        break;
      }
    }
    if (!found) s = 0;
  }
  if (!found) {
    window_end_ = end_;
    state_ = 0;
    found_index_ = -1;
    return false;
  }
  window_end_ = begin + e;
  state_ = s;
  found_pos_ = reinterpret_cast<const char*>(begin + pos);
  found_index_ = out[s];
  return true;
}

bool TEBMSearch::Search() {
  return (options_ & kVerified) ? Scan<true>() : Scan<false>();
}
