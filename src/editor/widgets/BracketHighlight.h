#pragma once
// TBracketHighlight: marks the bracket at an editor's caret and its
// partner (TBracketFinder says which), as extra selections of the editor
// with a background colour, so the colouring's text colours stay.  A
// bracket without partner is marked alone, in the "unmatched" colour; a
// bracket whose partner lies beyond the finder's reach is not marked.
//
// The marks are recomputed once the caret has moved or the text changed and
// control is back in the event loop: a script or a replace making
// thousands of changes in a row costs one search, not thousands.  Extra
// selections that other features set are kept.

#include "editor/BracketFinder.h"

#include <QColor>
#include <QList>
#include <QObject>
#include <QTextFormat>
#include <QTimer>

class TNuvoEdit;

class TBracketHighlight : public QObject {
  Q_OBJECT

 public:
  // Off until switched on.
  explicit TBracketHighlight(TNuvoEdit* edit);

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);

  // The backgrounds of a bracket pair and of a bracket without partner.
  static QColor MatchedColor() { return QColor(0x9C, 0xD8, 0xFF); }
  static QColor UnmatchedColor() { return QColor(0xFF, 0xA8, 0xA8); }
  // The property that tells this highlight's extra selections from others'.
  static constexpr int kMarkProperty = QTextFormat::UserProperty + 0x4B48;

  // Looks again now (the editor's signals have it done soon).
  void Refresh();

 private:
  struct TMark {
    int position;
    bool matched;
    bool operator==(const TMark&) const = default;
  };
  QList<TMark> FindMarks() const;
  void Show(const QList<TMark>& marks);

  TNuvoEdit* edit_;
  QTimer soon_;
  bool enabled_ = false;
  QList<TMark> marks_;
  int shownRevision_ = -1;  // the text's revision when marks_ were set
  // What the marks were computed for.
  int revision_ = -1;
  int position_ = -1;
};
