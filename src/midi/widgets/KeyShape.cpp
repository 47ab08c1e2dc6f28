#include "midi/widgets/KeyShape.h"

#include <QMouseEvent>
#include <QPainter>

TKeyShape::TKeyShape(int keyId, QWidget* parent) : QWidget(parent), keyId_(keyId) {
  setObjectName(QStringLiteral("KeyID%1").arg(keyId));
  setFocusPolicy(Qt::NoFocus);
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void TKeyShape::SetFill(QColor fill) {
  if (fill == fill_) return;
  fill_ = fill;
  update();
}

void TKeyShape::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), fill_);
  painter.setPen(Qt::black);
  painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void TKeyShape::mousePressEvent(QMouseEvent* event) {
  if (OnMouseDown) OnMouseDown(this, event);
  event->accept();
}

void TKeyShape::mouseReleaseEvent(QMouseEvent* event) {
  if (OnMouseUp) OnMouseUp(this, event);
  event->accept();
}
