#include "midi/widgets/ManyBtn.h"

#include "midi/widgets/ManyBtnAccessible.h"

#include <QEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <QMouseEvent>
#include <QPainter>
#include <QPaintEvent>

TManyBtn::TManyBtn(QWidget* parent) : QWidget(parent) {
  ManyBtnAccessible::Install();
  setObjectName(QStringLiteral("ManyBtn"));
  setMouseTracking(true);
  setFocusPolicy(Qt::TabFocus);
  setAttribute(Qt::WA_OpaquePaintEvent);
  setAccessibleName(QStringLiteral("ボタン"));
}

QSize TManyBtn::sizeHint() const { return QSize(100, 100); }

QColor TManyBtn::Face() const { return palette().color(QPalette::Button); }

QColor TManyBtn::BackColor() const { return backColor_.isValid() ? backColor_ : Face(); }

void TManyBtn::SetBackColor(const QColor& color) {
  if (color == backColor_) return;
  backColor_ = color;
  RenderAndRepaint();
}

void TManyBtn::SetCaptions(const QStringList& lines) {
  model_.SetCaptions(lines);
  FitFont();
}

void TManyBtn::SetCells(int n) {
  const int before = model_.CurrentCell();
  const bool accepted = model_.SetCells(n);
  if (model_.CurrentCell() != before && allowRadio_ && !accepted) {
    RedrawCell(before, false);
    RedrawCell(model_.CurrentCell(), true);
  }
  if (accepted) RenderAndRepaint();
}

void TManyBtn::SetCols(int n) {
  if (model_.SetCols(n)) RenderAndRepaint();
}

void TManyBtn::SetIsAutoCaption(TAutoCaption kind) {
  model_.SetAutoCaption(kind);
  FitFont();
}

void TManyBtn::SetAllowRadio(bool on) {
  allowRadio_ = on;
  if (on) pressedFlag_ = false;
  RedrawCell(model_.CurrentCell(), on);
}

void TManyBtn::SetCaption(const QString& text) {
  model_.SetCaption(text);
  RedrawCell(model_.CurrentCell(), allowRadio_);
}

void TManyBtn::SetMarginErase(bool on) {
  marginErase_ = on;
  RenderAndRepaint();
}

void TManyBtn::SelectCell(int n) {
  const int old = model_.CurrentCell();
  if (!model_.SelectCell(n)) return;
  if (hasFocus()) update();  // the focus frame follows
  if (allowRadio_) {
    RedrawCell(old, false);
    RedrawCell(n, true);
  }
}

bool TManyBtn::CellAt(int x, int y) {
  const int n = model_.CellAt(x, y);
  if (n == 0) return false;
  previousCell_ = model_.CurrentCell();
  pressedCell_ = n;
  return true;
}

bool TManyBtn::IsDrawnPressed(int n) const {
  return n >= 1 && n <= int(drawnPressed_.size()) && drawnPressed_[n - 1];
}

void TManyBtn::Render() {
  model_.SetSize(width(), height());
  const qreal ratio = devicePixelRatioF();
  bitmap_ = QPixmap(size() * ratio);
  bitmap_.setDevicePixelRatio(ratio);
  drawnPressed_.assign(model_.Cells(), false);
  if (bitmap_.isNull()) return;
  QPainter painter(&bitmap_);
  if (marginErase_) {
    painter.fillRect(rect(), Face());
    painter.fillRect(model_.GridRect(), BackColor());
  } else {
    painter.fillRect(rect(), BackColor());
  }
  for (int n = 1; n <= model_.Cells(); ++n)
    DrawCell(n, model_.CaptionOf(n), painter, allowRadio_ && n == model_.CurrentCell());
  drawn_ = true;
}

void TManyBtn::DrawCell(int n, const QString& caption, QPainter& painter, bool pressed) {
  const QRect cell = model_.CellRect(n);
  if (cell.width() <= 0 || cell.height() <= 0) return;
  painter.save();
  painter.setClipRect(cell);
  painter.fillRect(cell, caption.isEmpty() ? BackColor() : Face());
  if (n >= 1 && n <= int(drawnPressed_.size())) drawnPressed_[n - 1] = pressed && !caption.isEmpty();
  if (caption.isEmpty()) {
    painter.restore();
    return;
  }
  const QColor light = palette().color(QPalette::Light);
  const QColor shadow = palette().color(QPalette::Dark);
  const int left = cell.left(), top = cell.top(), right = cell.right(), bottom = cell.bottom();
  painter.setPen(QPen(pressed ? shadow : light, 1));
  painter.drawLine(right, top, left, top);
  painter.drawLine(left, top, left, bottom);
  painter.setPen(QPen(pressed ? light : shadow, 1));
  painter.drawLine(right, top, right, bottom);
  painter.drawLine(right, bottom, left, bottom);

  painter.setFont(font());
  const QFontMetrics metrics(font());
  const auto origin = model_.CaptionOrigin(n, metrics.horizontalAdvance(caption), metrics.height(), pressed);
  if (origin) {
    painter.setPen(palette().color(QPalette::ButtonText));
    painter.drawText(origin->x(), origin->y() + metrics.ascent(), caption);
  }
  painter.restore();
}

void TManyBtn::FitFont() {
  model_.SetSize(width(), height());
  QFont fitted = font();
  const int start = fitted.pixelSize() > 0 ? fitted.pixelSize() : QFontInfo(fitted).pixelSize();
  const auto size = model_.FitFontSize(start, [&fitted](int pixels, const QString& text) {
    QFont probe = fitted;
    probe.setPixelSize(pixels);
    const QFontMetrics metrics(probe);
    return QSize(metrics.horizontalAdvance(text), metrics.height());
  });
  if (!size) return;
  fitted.setPixelSize(*size);
  // Setting the font explicitly stops following the parent's; a change
  // renders through changeEvent, an equal font needs it here.
  if (fitted == font()) RenderAndRepaint();
  else setFont(fitted);
}

void TManyBtn::RedrawCell(int n, bool pressed) {
  if (n < 1 || n > model_.Cells()) return;
  // A picture that is out of date (the control was resized) is made anew
  // first, so the cell lands on what the screen will show.
  if (!drawn_ || bitmap_.size() != size() * devicePixelRatioF()) Render();
  {
    QPainter painter(&bitmap_);
    DrawCell(n, model_.CaptionOf(n), painter, pressed);
  }
  update(model_.CellRect(n));
}

void TManyBtn::RenderAndRepaint() {
  Render();
  update();
}

void TManyBtn::paintEvent(QPaintEvent* event) {
  if (!drawn_ || bitmap_.size() != size() * devicePixelRatioF()) Render();
  QPainter painter(this);
  painter.drawPixmap(event->rect(), bitmap_, QRectF(QPointF(event->rect().topLeft()) * devicePixelRatioF(),
                                                    QSizeF(event->rect().size()) * devicePixelRatioF()));
  // The focus frame is drawn on the screen only, never into the picture.
  if (hasFocus() && model_.CellWidth() > 4 && model_.CellHeight() > 4) {
    QStyleOptionFocusRect frame;
    frame.initFrom(this);
    frame.rect = model_.CellRect(model_.CurrentCell()).adjusted(2, 2, -2, -2);
    frame.backgroundColor = Face();
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &frame, &painter, this);
  }
}

void TManyBtn::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  model_.SetSize(width(), height());
  drawn_ = false;
}

void TManyBtn::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::FontChange || event->type() == QEvent::PaletteChange ||
      event->type() == QEvent::EnabledChange)
    RenderAndRepaint();
}

void TManyBtn::Press(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint point) {
  model_.SetSize(width(), height());
  if (!CellAt(point.x(), point.y())) return;
  RedrawCell(previousCell_, false);
  RedrawCell(pressedCell_, true);
  SelectCell(pressedCell_);
  if (!allowRadio_) pressedFlag_ = true;
  tracking_ = true;
  if (OnMouseDown) OnMouseDown(button, modifiers, point);
}

void TManyBtn::Release(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint point) {
  if (!allowRadio_ && pressedFlag_) {
    RedrawCell(model_.CurrentCell(), false);
    pressedFlag_ = false;
  }
  if (!tracking_) return;
  tracking_ = false;
  if (OnMouseUp) OnMouseUp(button, modifiers, point);
}

void TManyBtn::ClickCell(int n, Qt::KeyboardModifiers modifiers) {
  if (n < 1 || n > model_.Cells() || model_.CaptionOf(n).isEmpty()) return;
  const QPoint centre = model_.CellRect(n).center();
  Press(Qt::LeftButton, modifiers, centre);
  Release(Qt::LeftButton, modifiers, centre);
}

void TManyBtn::mousePressEvent(QMouseEvent* event) {
  Press(event->button(), event->modifiers(), event->position().toPoint());
}

void TManyBtn::mouseMoveEvent(QMouseEvent* event) {
  const QPoint point = event->position().toPoint();
  if (!allowRadio_ && pressedFlag_ && model_.CellIndexAt(point.x(), point.y()) != model_.CurrentCell()) {
    RedrawCell(model_.CurrentCell(), false);
    pressedFlag_ = false;
  }
  if (OnMouseMove) OnMouseMove(event->modifiers(), point);
}

void TManyBtn::mouseReleaseEvent(QMouseEvent* event) {
  Release(event->button(), event->modifiers(), event->position().toPoint());
}

void TManyBtn::keyPressEvent(QKeyEvent* event) {
  const int current = model_.CurrentCell();
  int target = 0;
  switch (event->key()) {
    case Qt::Key_Left: target = current - 1; break;
    case Qt::Key_Right: target = current + 1; break;
    case Qt::Key_Up: target = current - model_.Cols(); break;
    case Qt::Key_Down: target = current + model_.Cols(); break;
    case Qt::Key_Home: target = 1; break;
    case Qt::Key_End: target = model_.Cells(); break;
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
      if (!event->isAutoRepeat()) ClickCell(current, event->modifiers() & ~Qt::KeypadModifier);
      event->accept();
      return;
    default:
      QWidget::keyPressEvent(event);
      return;
  }
  SelectCell(target);  // a move past the grid's edge stays put
  event->accept();
}

void TManyBtn::focusInEvent(QFocusEvent* event) {
  QWidget::focusInEvent(event);
  update();
}

void TManyBtn::focusOutEvent(QFocusEvent* event) {
  QWidget::focusOutEvent(event);
  update();
}
