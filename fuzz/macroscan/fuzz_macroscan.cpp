// Zelmo texts from the input (code page 932, or with "$", "{", "}" made
// frequent): the definitions found are those a plain reading of the rule
// finds, whether the text is scanned whole or in pieces of any size, and
// each definition's name is what lies between its "$" and its first "{".
// Input: byte 0 the alphabet and the piece seed, then the text.

#include "FuzzInput.h"
#include "common/Codec.h"
#include "palettes/MacroScan.h"

#include <vector>

namespace {

std::vector<std::pair<qsizetype, qsizetype>> Plain(const QString& text) {
  std::vector<std::pair<qsizetype, qsizetype>> found;
  qsizetype at = 0;
  while (at < text.size()) {
    const qsizetype dollar = text.indexOf(u'$', at);
    if (dollar < 0) break;
    if (dollar + 1 < text.size() && text[dollar + 1] == u'{') {  // a call
      at = dollar + 1;
      continue;
    }
    const qsizetype brace = text.indexOf(u'}', dollar + 1);
    if (brace < 0) break;
    found.emplace_back(dollar, brace + 1);
    at = brace + 2;
  }
  return found;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TFuzzInput in(data, size);
  const uint8_t choice = in.Byte();
  const QByteArray bytes = in.Rest();
  QString text;
  if (choice & 1) {
    for (char b : bytes) text += QStringLiteral("${}ab \n")[uint8_t(b) % 7];
  } else {
    text = Cp932::Decode(bytes);
  }
  const auto expected = Plain(text);

  TMacroScan whole(text);
  whole.ScanAll();
  FUZZ_CHECK(whole.Done());
  FUZZ_CHECK(size_t(whole.Found().size()) == expected.size());
  for (size_t i = 0; i < expected.size(); ++i)
    FUZZ_CHECK(whole.Found()[qsizetype(i)].begin == expected[i].first && whole.Found()[qsizetype(i)].end == expected[i].second);

  TMacroScan pieces(text);
  unsigned seed = choice;
  qsizetype limit = 0;
  for (int steps = 0; steps < 100000; ++steps) {
    seed = seed * 1103515245u + 12345u;
    limit += (seed >> 16) % 7;
    const qsizetype before = pieces.Position();
    const bool more = pieces.ScanTo(limit);
    FUZZ_CHECK(more == !pieces.Done());
    FUZZ_CHECK(pieces.Position() >= before);
    if (!more) break;
  }
  FUZZ_CHECK(pieces.Done());
  FUZZ_CHECK(pieces.Definitions() == whole.Definitions());

  const QStringList definitions = whole.Definitions();
  for (const QString& definition : definitions) {
    FUZZ_CHECK(definition.startsWith(u'$') && definition.endsWith(u'}'));
    const qsizetype brace = definition.indexOf(u'{');
    FUZZ_CHECK(MacroName(definition) == (brace < 0 ? QString() : definition.mid(1, brace - 1)));
  }
  return 0;
}
