#pragma once
// One key of an on-screen keyboard: a filled rectangle with a dark outline
// that reports mouse presses and releases to its keyboard.  It never takes
// the focus, so clicking a key leaves the keyboard focus in the editor.

#include <QColor>
#include <QWidget>

#include <functional>

class QMouseEvent;

class TKeyShape : public QWidget {
  Q_OBJECT
 public:
  // Named "KeyID" + |keyId|, the key's position counted from the left.
  TKeyShape(int keyId, QWidget* parent);

  int KeyId() const { return keyId_; }
  QColor Fill() const { return fill_; }
  void SetFill(QColor fill);

  std::function<void(TKeyShape*, QMouseEvent*)> OnMouseDown;
  std::function<void(TKeyShape*, QMouseEvent*)> OnMouseUp;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  int keyId_;
  QColor fill_ = Qt::white;
};
