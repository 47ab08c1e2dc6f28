#pragma once
// TLineGutter: line numbers in a strip left of an editor's text.
//
// It repaints only what changed: the editor reports every part of its
// viewport it repaints (updateRequest); the gutter repaints the same rows,
// and when the text scrolls it moves its pixels along and paints only the
// rows that come into view.  Its width follows the number of digits the
// last line number needs (at least three), so it changes only when the
// document crosses 1 000, 10 000 … lines.  The numbers use the editor's
// font, and a line wrapped over several rows gets its number on its first.

#include <QWidget>

class QTextBlock;
class TNuvoEdit;

class TLineGutter : public QWidget {
  Q_OBJECT

 public:
  // Hidden until switched on.
  explicit TLineGutter(TNuvoEdit* edit);

  bool Shown() const { return shown_; }
  // Shows or hides the strip and gives the text its room back.
  void SetShown(bool shown);

  // The width the strip takes for the editor's current line count.
  int StripWidth() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void UpdateRequest(const QRect& rect, int dy);
  void LineCountChanged();
  // Sets the editor's margin and this strip's place from the width.
  void Place();
  void PlaceBesideText();

  TNuvoEdit* edit_;
  bool shown_ = false;
  int width_ = 0;  // the width placed last
};
