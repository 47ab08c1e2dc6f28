#pragma once
// The little diagram of the effects palette's special effect: an envelope
// for 出力変位特性, a delayed wobble for 変調特性, a resonance peak for
// 周波数特性, with the effect's text written where the figure leaves the pen.

#include <QList>
#include <QPoint>
#include <QString>
#include <QWidget>

// The figure as connected lines, and the top-left corner of its text.
struct TSpEffectFigure {
  QList<QPoint> points;
  QPoint textAt;
};

// |kind| 0 出力変位特性, 1 変調特性, 2 周波数特性; |width| × |height| the
// area; |p1| … |p3| the three bars (0 … 127); |textHeight| the height of
// a line of the area's font.
TSpEffectFigure SpEffectFigure(int kind, int width, int height, int p1, int p2, int p3, int textHeight);

// The paint area: fills its background, draws the figure with the default
// pen and writes the text.
class TSpEffectArea : public QWidget {
  Q_OBJECT

 public:
  explicit TSpEffectArea(QWidget* parent = nullptr);

  // What to draw; repaints when it changed.
  void SetFigure(int kind, int p1, int p2, int p3, const QString& text);
  QString Text() const { return text_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  int kind_ = 0;
  int p1_ = 64, p2_ = 64, p3_ = 64;
  QString text_;
};
