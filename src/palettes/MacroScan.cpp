#include "palettes/MacroScan.h"

bool TMacroScan::ScanTo(qsizetype limit) {
  const qsizetype size = text_.size();
  while (!done_ && position_ < limit) {
    const qsizetype dollar = text_.indexOf(u'$', position_);
    if (dollar < 0) {
      done_ = true;
      break;
    }
    if (dollar + 1 < size && text_[dollar + 1] == u'{') {
      position_ = dollar + 1;  // a call
      continue;
    }
    const qsizetype brace = text_.indexOf(u'}', dollar + 1);
    if (brace < 0) {
      done_ = true;
      break;
    }
    found_.append({dollar, brace + 1});
    position_ = brace + 2;
  }
  if (position_ >= size) done_ = true;
  return !done_;
}

QStringList TMacroScan::Definitions() const {
  QStringList definitions;
  definitions.reserve(found_.size());
  for (const TRange& range : found_) definitions.append(text_.sliced(range.begin, range.end - range.begin).toString());
  return definitions;
}

QString MacroName(const QString& definition) {
  const qsizetype brace = definition.indexOf(u'{');
  if (brace < 0) return QString();
  return definition.mid(1, brace - 1);
}
