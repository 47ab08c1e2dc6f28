#pragma once
// A colour drop-down: the standard colours by name, the sixteen member
// colours ("Aメンバ" … "Zメンバ"), the desktop's system colours, and
// "その他の色..." for any other colour.  Each entry shows a swatch.  A
// colour that is in none of the entries is shown as an entry of its own.

#include <QComboBox>
#include <QIcon>
#include <QSize>

#include <functional>

// A framed square of |color| (a colour value of the settings), as the colour
// lists show it.
QIcon ColorSwatch(int color, QSize size = QSize(16, 12));

class TColorCombo : public QComboBox {
  Q_OBJECT

 public:
  explicit TColorCombo(QWidget* parent = nullptr);

  int Color() const;
  // Shows |color| without raising ColorChange.
  void SetColor(int color);

  // How "その他の色..." asks for a colour; a test replaces it.  Returns false
  // when the user cancelled.
  std::function<bool(QWidget* parent, int& color)> PickColor;

 signals:
  // The user chose a colour.
  void ColorChange(int color);

 private:
  void AddEntry(const QString& name, int color);
  int IndexOf(int color) const;
  void Activated(int index);
  void ShowOther(int color);

  int otherIndex_ = -1;   // the entry of a colour no other entry has
  int pickIndex_ = -1;    // "その他の色..."
  int current_ = 0;
};
