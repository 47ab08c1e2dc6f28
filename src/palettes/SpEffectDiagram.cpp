#include "palettes/SpEffectDiagram.h"

#include <QPainter>

#include <cstdlib>

TSpEffectFigure SpEffectFigure(int kind, int width, int height, int p1, int p2, int p3, int textHeight) {
  TSpEffectFigure figure;
  QList<QPoint>& points = figure.points;
  const int w = width;
  const int h = height;
  switch (kind) {
    case 0:  // attack, decay to the sustain level, release
      points << QPoint(0, h) << QPoint(p1 / 6, 0) << QPoint(p1 / 6 + p2 / 6, h / 2) << QPoint(w - 21, h / 2)
             << QPoint(w - 21 + p3 / 6, h);
      figure.textAt = QPoint(40, 0);
      break;
    case 1: {  // a flat start of p3, then a zigzag: p1 its speed, p2 its depth
      int x = 20 + p3 / 6;
      points << QPoint(0, h / 2) << QPoint(20, h / 2) << QPoint(x, h / 2);
      const int u = std::abs(p1 - 127) / 6;
      const int d = u + 2;
      while (x <= w) {
        x += d;
        points << QPoint(x, h / 2 - p2 / 7 - 3) << QPoint(x + u + 4, h / 2 + p2 / 7 + 3);
        x += d;
      }
      figure.textAt = QPoint(0, h - textHeight);
      break;
    }
    default: {  // a peak at p1, p2 high, falling to the floor
      const int x = 20 + p1 / 6;
      points << QPoint(0, h / 2) << QPoint(20, h / 2) << QPoint(x, h / 2) << QPoint(x + 5, h / 2 - p2 / 6)
             << QPoint(x + 10, h - 1) << QPoint(w, h - 1);
      figure.textAt = QPoint(0, 0);
      break;
    }
  }
  return figure;
}

TSpEffectArea::TSpEffectArea(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("SpEfc"));
  setFixedSize(97, 45);
  setAutoFillBackground(true);
  setAccessibleName(QStringLiteral("特殊エフェクトの図"));
  // A small font: the envelope's text starts 40 pixels in and should show
  // whole in the remaining width.
  QFont small = font();
  small.setPixelSize(9);
  setFont(small);
}

void TSpEffectArea::SetFigure(int kind, int p1, int p2, int p3, const QString& text) {
  if (kind == kind_ && p1 == p1_ && p2 == p2_ && p3 == p3_ && text == text_) return;
  kind_ = kind;
  p1_ = p1;
  p2_ = p2;
  p3_ = p3;
  text_ = text;
  setAccessibleDescription(text);
  update();
}

void TSpEffectArea::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), palette().window());
  painter.setPen(palette().windowText().color());
  const TSpEffectFigure figure =
      SpEffectFigure(kind_, width(), height(), p1_, p2_, p3_, painter.fontMetrics().height());
  painter.drawPolyline(figure.points.constData(), int(figure.points.size()));
  painter.drawText(QRect(figure.textAt, QSize(width() * 4, height() * 2)), Qt::AlignLeft | Qt::AlignTop, text_);
}
