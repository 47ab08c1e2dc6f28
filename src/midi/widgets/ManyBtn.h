#pragma once
// A grid of flat captioned push buttons drawn as one control: any number of
// cells in rows and columns, the current cell, a pressed cell drawn sunken,
// and mouse events raised only for clicks on a cell that has a caption.
// Cells without a caption are blank and cannot be clicked.  The grid is
// drawn into an off-screen picture and copied to the screen; captions can be
// generated (kana, letters, numbers) and the font fitted to the cells.
//
// The rules of cells, captions and geometry live in TManyBtnModel (headless);
// this class draws them and turns mouse input into cell clicks.
//
// The keyboard reaches the grid with Tab (a click does not take the focus, so
// a text box keeps its caret and selection while cells are clicked): the
// arrow keys, Home and End move the current cell, shown by a focus frame,
// and Space or Enter click it with the modifiers held.

#include "midi/widgets/ManyBtnModel.h"

#include <QColor>
#include <QPixmap>
#include <QWidget>

#include <functional>

class QPainter;

class TManyBtn : public QWidget {
  Q_OBJECT
 public:
  using TMouseEvent = std::function<void(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, QPoint Point)>;
  using TMouseMoveEvent = std::function<void(Qt::KeyboardModifiers Shift, QPoint Point)>;

  explicit TManyBtn(QWidget* parent = nullptr);

  const TCaptionStrings& Captions() const { return model_.Captions(); }
  // The captions become a copy of |lines| (an empty list: one empty caption),
  // Cells their number; generation stops and the font is fitted.
  void SetCaptions(const QStringList& lines);
  // Changes the caption of cell |n| in place without redrawing; setting
  // Cells to itself afterwards redraws the grid.
  void PutCaption(int n, const QString& text) { model_.PutCaption(n, text); }

  int Cells() const { return model_.Cells(); }
  // Values outside 1 … 5000 change nothing (though a value below the current
  // cell still makes cell 1 current).  Setting the same value redraws.
  void SetCells(int n);
  int Cols() const { return model_.Cols(); }
  void SetCols(int n);  // ignored unless n > 0
  // The background and the colour of cells without a caption; the button
  // face until set.
  QColor BackColor() const;
  void SetBackColor(const QColor& color);
  TAutoCaption IsAutoCaption() const { return model_.AutoCaption(); }
  void SetIsAutoCaption(TAutoCaption kind);
  // Keeps the current cell drawn pressed.
  bool AllowRadio() const { return allowRadio_; }
  void SetAllowRadio(bool on);
  // The current cell's caption.
  QString Caption() const { return model_.Caption(); }
  void SetCaption(const QString& text);
  // Paints the margin right of and below the cells in the button face
  // (otherwise in BackColor).
  bool MarginErase() const { return marginErase_; }
  void SetMarginErase(bool on);

  int CurrentCell() const { return model_.CurrentCell(); }
  int CellWidth() const { return model_.CellWidth(); }
  int CellHeight() const { return model_.CellHeight(); }
  QRect CellRect(int n) const { return model_.CellRect(n); }
  // Makes cell |n| current when it exists (with AllowRadio the old one is
  // drawn raised and the new one pressed).
  void SelectCell(int n);
  // Hit test: true when (x, y) lies on a cell with a caption, which then
  // becomes the pressed cell and the current one the previous.
  bool CellAt(int x, int y);
  // Draws every cell into the off-screen picture.
  void Render();
  // Draws cell |n| with |caption| on |painter| raised or pressed.
  void DrawCell(int n, const QString& caption, QPainter& painter, bool pressed);
  // Fits the font to the widest caption and the cell height.
  void FitFont();

  // Is cell |n| drawn pressed at the moment?
  bool IsDrawnPressed(int n) const;
  // The off-screen picture (what the screen shows).
  const QPixmap& Bitmap() const { return bitmap_; }

  // Presses and releases cell |n| as a left click would, for assistive
  // tools and the keyboard; a cell without a caption does nothing.
  void ClickCell(int n, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

  TMouseEvent OnMouseDown;
  TMouseMoveEvent OnMouseMove;
  TMouseEvent OnMouseUp;

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  void Press(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint point);
  void Release(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint point);
  // Draws one cell into the picture and onto the screen.
  void RedrawCell(int n, bool pressed);
  void RenderAndRepaint();
  QColor Face() const;

  TManyBtnModel model_;
  QColor backColor_;  // invalid: the button face
  bool allowRadio_ = false;
  bool marginErase_ = true;
  bool pressedFlag_ = false;
  bool tracking_ = false;  // a press on a cell is held
  int pressedCell_ = 0;
  int previousCell_ = 0;
  QPixmap bitmap_;
  bool drawn_ = false;
  std::vector<bool> drawnPressed_;
};
