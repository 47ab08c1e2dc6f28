#include "SplashScreen.h"

#include "VersionInfo.h"

#include <QApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QScreen>

TOrlentaOpening::TOrlentaOpening(QWidget* owner)
    : QWidget(owner, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
  setObjectName(QStringLiteral("OrlentaOpening"));
  setAttribute(Qt::WA_DeleteOnClose, false);
  setFixedSize(400, 250);
  if (QScreen* screen = QGuiApplication::primaryScreen())
    move(screen->availableGeometry().center() - rect().center());
  // Shown and painted at once: it stays up while the settings are read.
  show();
  repaint();
  QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

QPixmap TOrlentaOpening::TitleImage() {
  QPixmap pixmap(400, 250);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  QLinearGradient sky(0, 0, 0, 250);
  sky.setColorAt(0, QColor(24, 40, 88));
  sky.setColorAt(1, QColor(90, 130, 200));
  p.fillRect(pixmap.rect(), sky);
  // A staff of five lines across the picture.
  p.setPen(QPen(QColor(255, 255, 255, 90), 1.5));
  for (int i = 0; i < 5; ++i) p.drawLine(20, 150 + i * 12, 380, 150 + i * 12);
  QFont note(QStringLiteral("ＭＳ Ｐゴシック"));
  note.setPixelSize(46);
  p.setFont(note);
  p.setPen(QColor(255, 255, 255, 160));
  p.drawText(QRect(250, 120, 120, 90), Qt::AlignCenter, QStringLiteral("♪♫"));
  QFont title(QStringLiteral("ＭＳ Ｐゴシック"));
  title.setPixelSize(54);
  title.setBold(true);
  p.setFont(title);
  p.setPen(Qt::white);
  p.drawText(QRect(30, 40, 340, 80), Qt::AlignLeft | Qt::AlignVCenter, VersionInfo::ProductName());
  QFont small(QStringLiteral("ＭＳ Ｐゴシック"));
  small.setPixelSize(13);
  p.setFont(small);
  p.drawText(QRect(34, 105, 340, 24), Qt::AlignLeft | Qt::AlignVCenter,
             QStringLiteral("Zelmo 作曲エディタ  バージョン ") + VersionInfo::ProductVersion());
  p.drawText(QRect(20, 220, 360, 20), Qt::AlignRight | Qt::AlignVCenter, VersionInfo::LegalCopyright());
  return pixmap;
}

void TOrlentaOpening::paintEvent(QPaintEvent*) {
  static const QPixmap image = TitleImage();
  QPainter p(this);
  p.drawPixmap(0, 0, image);
}
