#pragma once
// A drop-down of the installed fixed-pitch fonts, each name shown in its own
// face.  A name that is not installed (any more) is shown as an entry of its
// own, in the default face, so the current choice is never silently lost.

#include <QComboBox>

class TFontNameCombo : public QComboBox {
  Q_OBJECT
 public:
  explicit TFontNameCombo(QWidget* parent = nullptr);

  QString FontName() const { return currentText(); }
  void SetFontName(const QString& family);

  // The families offered, in the font database's order.
  static QStringList FixedPitchFamilies();
};
