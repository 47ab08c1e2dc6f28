#include "dialogs/FontNameCombo.h"

#include <QFontDatabase>
#include <QAbstractItemView>
#include <QFontMetricsF>

namespace {

bool EvenCells(const QString& family) {
  QFont font(family);
  font.setPixelSize(16);
  const QFontMetricsF metrics(font);
  const qreal narrow = metrics.horizontalAdvance(u'i');
  return narrow > 0 && narrow == metrics.horizontalAdvance(u'W') && narrow == metrics.horizontalAdvance(u'.');
}

}  // namespace

QStringList TFontNameCombo::FixedPitchFamilies() {
  QStringList families;
  for (const QString& family : QFontDatabase::families()) {
    if (QFontDatabase::isPrivateFamily(family)) continue;
    // The database's flag misses many Japanese fonts whose cells are even
    // (their files declare a "dual" width): measuring narrow and wide
    // letters tells.
    if (QFontDatabase::isFixedPitch(family) || EvenCells(family)) families << family;
  }
  return families;
}

TFontNameCombo::TFontNameCombo(QWidget* parent) : QComboBox(parent) {
  setMaxVisibleItems(16);
  for (const QString& family : FixedPitchFamilies()) {
    addItem(family);
    QFont face(family);
    face.setPointSize(font().pointSize() > 0 ? font().pointSize() : 10);
    setItemData(count() - 1, face, Qt::FontRole);
  }
  // Names in their own faces can be wider than the box: the list shows them whole.
  view()->setMinimumWidth(view()->sizeHintForColumn(0) + 24);
}

void TFontNameCombo::SetFontName(const QString& family) {
  int index = findText(family, Qt::MatchFixedString);
  if (index < 0) {
    addItem(family);
    index = count() - 1;
    setItemData(index, QStringLiteral("このフォントはインストールされていません"), Qt::ToolTipRole);
  }
  setCurrentIndex(index);
}
