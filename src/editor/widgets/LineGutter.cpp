#include "editor/widgets/LineGutter.h"

#include "editor/widgets/NuvoEdit.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPaintEvent>
#include <QPainter>
#include <QTextBlock>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kMinDigits = 3;
constexpr int kPadLeft = 4;
constexpr int kPadRight = 6;  // includes the separating line

int Digits(int count) {
  int digits = 1;
  for (int n = std::max(count, 1); n >= 10; n /= 10) ++digits;
  return std::max(digits, kMinDigits);
}

QColor Mix(const QColor& a, const QColor& b, double share) {
  return QColor::fromRgbF(a.redF() * (1 - share) + b.redF() * share, a.greenF() * (1 - share) + b.greenF() * share,
                          a.blueF() * (1 - share) + b.blueF() * share);
}

}  // namespace

TLineGutter::TLineGutter(TNuvoEdit* edit) : QWidget(edit), edit_(edit) {
  setObjectName(QStringLiteral("LineGutter"));
  setAccessibleName(QStringLiteral("行番号"));
  setFont(edit->font());
  // The strip paints every pixel of what it is asked to paint.
  setAttribute(Qt::WA_OpaquePaintEvent);
  hide();
  connect(edit_, &QPlainTextEdit::updateRequest, this, &TLineGutter::UpdateRequest);
  connect(edit_, &QPlainTextEdit::blockCountChanged, this, &TLineGutter::LineCountChanged);
  edit_->installEventFilter(this);
  edit_->viewport()->installEventFilter(this);
}

void TLineGutter::SetShown(bool shown) {
  if (shown == shown_) return;
  shown_ = shown;
  Place();
  setVisible(shown);
}

int TLineGutter::StripWidth() const {
  return kPadLeft + QFontMetrics(font()).horizontalAdvance(u'9') * Digits(edit_->blockCount()) + kPadRight;
}

void TLineGutter::Place() {
  width_ = shown_ ? StripWidth() : 0;
  edit_->SetLeftMargin(width_);
  PlaceBesideText();
}

void TLineGutter::PlaceBesideText() {
  // Beside the viewport, not over the frame's whole height: the horizontal
  // scroll bar runs below both.
  const QRect text = edit_->viewport()->geometry();
  setGeometry(text.left() - width_, text.top(), width_, text.height());
}

void TLineGutter::LineCountChanged() {
  if (shown_ && StripWidth() != width_) {
    Place();
    update();
  }
}

void TLineGutter::UpdateRequest(const QRect& rect, int dy) {
  if (!shown_) return;
  if (dy != 0) scroll(0, dy);
  else update(0, rect.y(), width(), rect.height());
}

bool TLineGutter::eventFilter(QObject* watched, QEvent* event) {
  if (watched == edit_->viewport()) {
    if (shown_ && (event->type() == QEvent::Resize || event->type() == QEvent::Move)) PlaceBesideText();
  } else if (watched == edit_) {
    if (event->type() == QEvent::FontChange) {
      setFont(edit_->font());
      if (shown_) {
        Place();
        update();
      }
    }
  }
  return QWidget::eventFilter(watched, event);
}

void TLineGutter::paintEvent(QPaintEvent* event) {
  if (edit_->LayingOut()) return;  // the lines' rows are not known yet
  QPainter painter(this);
  const QRect area = event->rect();
  const QColor base = edit_->palette().color(QPalette::Base);
  const QColor text = edit_->palette().color(QPalette::Text);
  painter.fillRect(area, Mix(base, text, 0.06));
  painter.setPen(Mix(base, text, 0.25));
  painter.drawLine(width() - 1, area.top(), width() - 1, area.bottom());
  painter.setPen(Mix(base, text, 0.55));
  painter.setFont(font());

  const QFontMetrics metrics(font());
  const int right = width() - kPadRight;
  // The strip sits at the viewport's height, so a line's rectangle in the
  // viewport is its place here too.
  for (QTextBlock block = edit_->FirstShownBlock(); block.isValid(); block = block.next()) {
    const QRectF bounds = edit_->LineRect(block);
    if (bounds.top() > area.bottom()) break;
    if (!block.isVisible() || bounds.bottom() < area.top()) continue;
    // On the first row's baseline, as the editor draws that row.
    const QTextLayout* layout = block.layout();
    double baseline = bounds.top() + metrics.ascent();
    if (layout && layout->lineCount() > 0) {
      const QTextLine row = layout->lineAt(0);
      baseline = bounds.top() + row.y() + row.ascent();
    }
    const QString number = QString::number(block.blockNumber() + 1);
    painter.drawText(QPointF(right - metrics.horizontalAdvance(number), std::round(baseline)), number);
  }
}
