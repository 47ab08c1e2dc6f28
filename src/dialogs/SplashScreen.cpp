#include "dialogs/SplashScreen.h"

#include "platform/Fonts.h"
#include "platform/VersionInfo.h"

#include <QApplication>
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

// Resources of a static library must be registered by hand.
static void InitDialogResources() { Q_INIT_RESOURCE(dialogs); }

QPixmap TOrlentaOpening::TitleImage() {
  static const bool registered = (InitDialogResources(), true);
  Q_UNUSED(registered);
  // The picture is an asset; the version and copyright lines are written at
  // run time in the window's own font, so they never go stale.
  QPixmap pixmap(QStringLiteral(":/dialogs/Splash.png"));
  QPainter p(&pixmap);
  p.setFont(JapaneseFont(UiFontName(), 12));
  p.setPen(Qt::white);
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
