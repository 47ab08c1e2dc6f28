#pragma once
// The splash window shown while the main window starts: no border, on top,
// centred, 400 × 250 pixels filled by the title picture.

#include <QWidget>

class TOrlentaOpening : public QWidget {
  Q_OBJECT
 public:
  explicit TOrlentaOpening(QWidget* owner = nullptr);
  // The title picture, drawn once.
  static QPixmap TitleImage();

 protected:
  void paintEvent(QPaintEvent* event) override;
};
