#include "app/MenuImage.h"


#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {

constexpr int kSize = 32;  // drawn large, scaled down crisply

QPixmap Canvas() {
  QPixmap pixmap(kSize, kSize);
  pixmap.fill(Qt::transparent);
  return pixmap;
}

void Page(QPainter& p, QRectF r, const QColor& fill) {
  QPainterPath path;
  path.moveTo(r.left(), r.top());
  path.lineTo(r.right() - 7, r.top());
  path.lineTo(r.right(), r.top() + 7);
  path.lineTo(r.right(), r.bottom());
  path.lineTo(r.left(), r.bottom());
  path.closeSubpath();
  p.setBrush(fill);
  p.drawPath(path);
}

// A note head with its stem and flag, the head's centre at |head|.
void Note(QPainter& p, QPointF head, const QColor& color) {
  p.save();
  p.setPen(QPen(color, 2.2, Qt::SolidLine, Qt::RoundCap));
  p.setBrush(color);
  p.translate(head);
  p.rotate(-20);
  p.drawEllipse(QRectF(-4.5, -3.2, 9, 6.4));
  p.restore();
  p.save();
  p.setPen(QPen(color, 2.2, Qt::SolidLine, Qt::RoundCap));
  const QPointF top(head.x() + 4, head.y() - 17);
  p.drawLine(QPointF(head.x() + 4, head.y() - 1), top);
  QPainterPath flag;
  flag.moveTo(top);
  flag.cubicTo(top + QPointF(2, 5), top + QPointF(9, 6), top + QPointF(6, 13));
  p.setBrush(Qt::NoBrush);
  p.drawPath(flag);
  p.restore();
}

QPixmap Draw(int index) {
  QPixmap pixmap = Canvas();
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(60, 60, 60), 1.6));
  switch (index) {
    case 0:  // new: a blank page with a star
      Page(p, QRectF(6, 3, 20, 26), Qt::white);
      p.setBrush(QColor(250, 200, 40));
      p.setPen(Qt::NoPen);
      p.drawEllipse(QPointF(23, 8), 5, 5);
      break;
    case 1: {  // open: a folder
      p.setBrush(QColor(240, 200, 90));
      p.drawRect(QRectF(3, 9, 26, 18));
      p.setBrush(QColor(250, 220, 120));
      QPolygonF flap({QPointF(3, 27), QPointF(8, 14), QPointF(31, 14), QPointF(29, 27)});
      p.drawPolygon(flap);
      break;
    }
    case 2:  // save: a floppy disk
      p.setBrush(QColor(70, 110, 190));
      p.drawRoundedRect(QRectF(4, 4, 24, 24), 2, 2);
      p.setBrush(Qt::white);
      p.drawRect(QRectF(9, 4, 14, 9));
      p.setBrush(QColor(200, 200, 200));
      p.drawRect(QRectF(8, 18, 16, 10));
      break;
    case 5: {  // undo: a curved arrow
      p.setPen(QPen(QColor(40, 90, 170), 3.2, Qt::SolidLine, Qt::RoundCap));
      QPainterPath arc;
      arc.moveTo(9, 12);
      arc.cubicTo(20, 6, 30, 14, 24, 25);
      p.drawPath(arc);
      p.setBrush(QColor(40, 90, 170));
      p.setPen(Qt::NoPen);
      p.drawPolygon(QPolygonF({QPointF(3, 12), QPointF(12, 5), QPointF(12, 19)}));
      break;
    }
    case 7: {  // cut: scissors
      p.setPen(QPen(QColor(70, 70, 70), 2.4, Qt::SolidLine, Qt::RoundCap));
      p.drawLine(QPointF(9, 4), QPointF(20, 21));
      p.drawLine(QPointF(23, 4), QPointF(12, 21));
      p.setPen(QPen(QColor(180, 40, 40), 2.6));
      p.setBrush(Qt::NoBrush);
      p.drawEllipse(QRectF(5, 20, 9, 9));
      p.drawEllipse(QRectF(18, 20, 9, 9));
      break;
    }
    case 8:  // copy: two pages
      Page(p, QRectF(4, 3, 16, 20), QColor(230, 230, 230));
      Page(p, QRectF(12, 9, 16, 20), Qt::white);
      break;
    case 9:  // paste: a clipboard with a page
      p.setBrush(QColor(170, 120, 60));
      p.drawRoundedRect(QRectF(4, 5, 20, 24), 2, 2);
      p.setBrush(QColor(200, 200, 200));
      p.drawRect(QRectF(10, 2, 8, 6));
      Page(p, QRectF(13, 12, 15, 18), Qt::white);
      break;
    case 16: {  // Zelmo: a note with a play triangle
      Note(p, QPointF(8, 24), QColor(30, 30, 30));
      p.setBrush(QColor(40, 160, 60));
      p.setPen(Qt::NoPen);
      p.drawPolygon(QPolygonF({QPointF(17, 12), QPointF(31, 21), QPointF(17, 30)}));
      break;
    }
    case 17: {  // external player: a speaker
      p.setBrush(QColor(80, 80, 80));
      p.drawPolygon(QPolygonF({QPointF(4, 12), QPointF(10, 12), QPointF(18, 5), QPointF(18, 27), QPointF(10, 20), QPointF(4, 20)}));
      p.setBrush(Qt::NoBrush);
      p.setPen(QPen(QColor(80, 80, 80), 2));
      p.drawArc(QRectF(14, 9, 10, 14), -60 * 16, 120 * 16);
      p.drawArc(QRectF(14, 4, 16, 24), -60 * 16, 120 * 16);
      break;
    }
    case 18: {  // instruments: piano keys
      p.setBrush(Qt::white);
      for (int i = 0; i < 4; ++i) p.drawRect(QRectF(3 + i * 6.5, 6, 6.5, 20));
      p.setBrush(Qt::black);
      for (int i : {0, 1, 3}) p.drawRect(QRectF(7.5 + i * 6.5, 6, 4, 12));
      break;
    }
    case 19:  // drums: a drum
      p.setBrush(QColor(200, 60, 60));
      p.drawRect(QRectF(5, 12, 22, 12));
      p.setBrush(QColor(240, 240, 240));
      p.drawEllipse(QRectF(5, 7, 22, 9));
      p.setPen(QPen(QColor(120, 80, 40), 2));
      p.drawLine(QPointF(9, 2), QPointF(15, 11));
      p.drawLine(QPointF(25, 2), QPointF(19, 11));
      break;
    case 22: {  // script: a page with lines of text
      Page(p, QRectF(5, 3, 22, 26), QColor(255, 250, 220));
      p.setPen(QPen(QColor(90, 60, 160), 2.2, Qt::SolidLine, Qt::RoundCap));
      for (int line = 0; line < 4; ++line) p.drawLine(QPointF(9, 10 + line * 5), QPointF(line % 2 ? 18 : 22, 10 + line * 5));
      break;
    }
    case 23:  // help: a question mark in a circle
      p.setBrush(QColor(50, 110, 200));
      p.setPen(Qt::NoPen);
      p.drawEllipse(QRectF(3, 3, 26, 26));
      {
        // A question mark: a hook and a dot.
        p.setPen(QPen(Qt::white, 3.4, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        QPainterPath hook;
        hook.moveTo(11.5, 12);
        hook.cubicTo(11.5, 6, 20.5, 6, 20.5, 11.5);
        hook.cubicTo(20.5, 15.5, 16, 15.5, 16, 19.5);
        p.drawPath(hook);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(16, 24.5), 2.1, 2.1);
      }
      break;
    default:
      break;
  }
  return pixmap;
}

}  // namespace

QIcon MenuImage::Icon(int index) { return QIcon(Draw(index)); }
