#pragma once
// Finds the macro definitions of a Zelmo text: a "$" not directly followed
// by "{", up to and including the next "}".  A call "${name}" is no
// definition.  After a definition the scan goes on at the second character
// behind its "}", so "$a{x}$b{y}" lists "$a{x}" only while "$a{x} $b{y}"
// lists both; a "$" with no "}" after it ends the scan.
//
// The scan runs in pieces (ScanTo), so a caller can keep its window painted
// and let the user stop it; every piece is linear in the text it covers.

#include <QList>
#include <QString>
#include <QStringView>

class TMacroScan {
 public:
  // A definition: the text from |begin| to |end| - 1.
  struct TRange {
    qsizetype begin = 0;
    qsizetype end = 0;
  };

  // |text| must outlive the scan.
  explicit TMacroScan(QStringView text) : text_(text) {}

  // Scans on until the next "$" to look at lies at or beyond |limit| (or the
  // text ends).  False once the whole text is done.
  bool ScanTo(qsizetype limit);
  // Scans the whole text.
  void ScanAll() { ScanTo(text_.size()); }

  bool Done() const { return done_; }
  // Where the scan goes on.
  qsizetype Position() const { return position_; }
  const QList<TRange>& Found() const { return found_; }
  // The definitions found so far, as text.
  QStringList Definitions() const;

 private:
  QStringView text_;
  qsizetype position_ = 0;
  bool done_ = false;
  QList<TRange> found_;
};

// The name of the macro a definition defines: what lies between its
// leading "$" and its first "{" (empty without a "{").
QString MacroName(const QString& definition);
