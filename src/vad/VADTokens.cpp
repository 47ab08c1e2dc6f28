#include "vad/VADTokens.h"

#include "vad/PPAParser.h"
#include "vad/VADConvert.h"

#include <array>
#include <utility>

namespace {

struct KeywordName {
  std::string_view text;
  TVADKeyword keyword;
};

constexpr std::array kKeywords{
    KeywordName{";", kwSemicolon},   KeywordName{",", kwComma},
    KeywordName{"(", kwLParen},      KeywordName{")", kwRParen},
    KeywordName{"+", kwPlus},        KeywordName{"-", kwMinus},
    KeywordName{"*", kwStar},        KeywordName{"/", kwSlash},
    KeywordName{"=", kwEqual},       KeywordName{"<", kwLess},
    KeywordName{">", kwGreater},     KeywordName{":", kwColon},
    KeywordName{":=", kwAssign},     KeywordName{"<=", kwLessEqual},
    KeywordName{"<>", kwNotEqual},   KeywordName{">=", kwGreaterEqual},
    KeywordName{"..", kwDotDot},     KeywordName{"BEGIN", kwBegin},
    KeywordName{"END", kwEnd},       KeywordName{"REPEAT", kwRepeat},
    KeywordName{"UNTIL", kwUntil},   KeywordName{"CASE", kwCase},
    KeywordName{"OF", kwOf},         KeywordName{"IF", kwIf},
    KeywordName{"THEN", kwThen},     KeywordName{"ELSE", kwElse},
    KeywordName{"WHILE", kwWhile},   KeywordName{"DO", kwDo},
    KeywordName{"FOR", kwFor},       KeywordName{"TO", kwTo},
    KeywordName{"DOWNTO", kwDownto}, KeywordName{"BREAK", kwBreak},
    KeywordName{"CONTINUE", kwContinue}, KeywordName{"EXIT", kwExit},
    KeywordName{"VAR", kwVar},       KeywordName{"INTEGER", kwInteger},
    KeywordName{"REAL", kwReal},     KeywordName{"STRING", kwString},
    KeywordName{"DIV", kwDiv},       KeywordName{"MOD", kwMod},
    KeywordName{"AND", kwAnd},       KeywordName{"OR", kwOr},
    KeywordName{"XOR", kwXor},       KeywordName{"NOT", kwNot},
    KeywordName{"SHL", kwShl},       KeywordName{"SHR", kwShr},
    KeywordName{"INDEX", kwIndex},
};

bool OnlyDigits(std::string_view s) {
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return !s.empty();
}

}  // namespace

TVADKeyword VADKeywordOf(std::string_view upperText) {
  if (upperText.empty() || upperText.size() > 8) return kwNone;
  for (const auto& k : kKeywords)
    if (k.text == upperText) return k.keyword;
  return kwNone;
}

bool VADDecodeLiteral(std::string_view token, std::string& out) {
  if (!token.empty() && token.front() == '\'' && token.back() == '\'') {
    out.clear();
    const std::string_view inner =
        token.size() >= 2 ? token.substr(1, token.size() - 2) : std::string_view();
    for (size_t i = 0; i < inner.size(); ++i) {
      out.push_back(inner[i]);
      if (inner[i] == '\'' && i + 1 < inner.size() && inner[i + 1] == '\'') ++i;
    }
    return true;
  }
  const auto hash = token.find('#');
  if (hash == std::string_view::npos) {
    out.assign(token);  // an unterminated literal keeps its opening apostrophe
    return true;
  }
  std::string number;
  if (hash + 1 < token.size() && token[hash + 1] == '$') {
    number.push_back('$');
    number.append(token.substr(hash + 2, 3));
  } else {
    number.append(token.substr(hash + 1, 3));
  }
  int64_t code = 0;
  if (!VADStrToInt(number, code)) {
    out = number;
    return false;
  }
  out.clear();
  if (code < 256) out.push_back(static_cast<char>(static_cast<unsigned char>(code & 0xFF)));
  return true;
}

TVADTokenStore::TVADTokenStore(std::string text, bool asNormalized) : text_(std::move(text)) {
  const auto nul = text_.find('\0');
  if (nul != std::string::npos) text_.resize(nul);
  size_t pos = 0;
  swallowPrefix_.push_back(0);
  for (;;) {
    size_t start = 0, end = 0;
    bool unterminated = false;
    const TTokenKind kind = VADScanToken(text_, pos, start, end, unterminated);
    if (kind == tkEnd) break;
    pos = end;
    TVADToken t;
    t.Offset = uint32_t(start);
    t.Length = uint32_t(end - start);
    t.Kind = kind;
    const std::string_view view = std::string_view(text_).substr(start, end - start);
    t.Swallows = kind == tkComment || unterminated;
    if (kind == tkIdent || kind == tkSymbol || kind == tkOperator)
      t.Keyword = VADKeywordOf(kind == tkIdent ? VADUpper(view) : std::string(view));
    if (kind == tkInteger || kind == tkReal) {
      // A number followed by "." (as in 1..5) is classed real where it
      // stands, but every piece of the program is read again with a blank
      // after each token, where plain digits are an integer.
      if (asNormalized && kind == tkReal && OnlyDigits(view)) t.Kind = tkInteger;
      if (!VADStrToInt(view, t.IntValue)) t.IntValue = 0;
      if (!VADStrToFloat(view, t.RealValue)) t.RealValue = 0.0;
    }
    if (kind == tkString) {
      std::string decoded;
      t.LiteralError = !VADDecodeLiteral(view, decoded);
      t.Literal = int32_t(literals_.size());
      literals_.push_back(std::move(decoded));
    }
    tokens_.push_back(t);
    swallowPrefix_.push_back(swallowPrefix_.back() + (t.Swallows ? 1 : 0));
  }
}

std::string TVADTokenStore::Join(uint32_t b, uint32_t e) const {
  std::string out;
  for (uint32_t i = b; i < e && i < Size(); ++i) {
    out.append(TokenText(i));
    out.push_back(' ');
  }
  return out;
}

TVADRange TVADTokenStore::Derive(uint32_t b, uint32_t e) {
  if (e > Size()) e = Size();
  if (b >= e) return TVADRange{this, e, e};
  if (swallowPrefix_[e] == swallowPrefix_[b]) return TVADRange{this, b, e};
  const uint64_t key = Key(b, e);
  auto found = derived_.find(key);
  if (found == derived_.end()) {
    auto* store = Adopt(std::make_unique<TVADTokenStore>(Join(b, e), false));
    found = derived_.emplace(key, store).first;
  }
  return found->second->All();
}

TVADTokenStore* TVADTokenStore::Adopt(std::unique_ptr<TVADTokenStore> store) {
  owned_.push_back(std::move(store));
  return owned_.back().get();
}
