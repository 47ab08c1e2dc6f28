#pragma once
// The button grid without its window: cells, captions, columns, the current
// cell, the division of the control into cells, hit tests, where a caption
// goes, and the font size that fits the captions.  TManyBtn draws and
// handles the mouse on top of it; everything here can be tested headless.

#include "midi/widgets/AutoCaption.h"
#include "midi/widgets/CaptionStrings.h"

#include <QPoint>
#include <QRect>
#include <QSize>

#include <functional>
#include <optional>

class TManyBtnModel {
 public:
  static constexpr int kMinCells = 1;
  static constexpr int kMaxCells = 5000;
  // FitFont never grows a font past this pixel size: a caption whose width
  // does not grow with the font (zero-width characters) would otherwise
  // never stop it.
  static constexpr int kMaxFitSize = 1000;

  TManyBtnModel();

  // --- size and geometry ---
  void SetSize(int width, int height);
  int Width() const { return width_; }
  int Height() const { return height_; }
  int Rows() const { return (cells_ - 1) / cols_ + 1; }
  int CellWidth() const { return width_ / cols_; }
  int CellHeight() const { return height_ / Rows(); }
  // Cell n (1-based) lies in column (n − 1) mod Cols and row (n − 1) div Cols.
  QRect CellRect(int n) const;
  // The cells' area from the top left; what is right of and below it is the
  // margin the division into cells leaves over.
  QRect GridRect() const;

  // The cell a click at (x, y) hits: 0 for none — outside the control, in
  // the margin, past the last cell, or on a cell without a caption (a blank
  // cell cannot be clicked).
  int CellAt(int x, int y) const;
  // The cell index under (x, y) counted as row × Cols + column + 1, whether
  // or not such a cell exists (0 when the grid has no room for cells or the
  // point lies left of or above it).
  int CellIndexAt(int x, int y) const;

  // --- cells and captions ---
  int Cells() const { return cells_; }
  // The Cells rule: first, when |n| is below the current cell, cell 1
  // becomes current; then a value outside 1 … 5000 is ignored (false);
  // otherwise empty captions are appended or those past |n| deleted.
  bool SetCells(int n);
  int Cols() const { return cols_; }
  // Ignored (false) unless |n| > 0.
  bool SetCols(int n);

  const TCaptionStrings& Captions() const { return captions_; }
  // The caption of cell n, empty for cells without one.
  QString CaptionOf(int n) const { return captions_.At(n - 1); }
  // Replaces the captions with a copy of |lines| (an empty list becomes one
  // empty caption); Cells becomes their number and generation stops.
  void SetCaptions(const QStringList& lines);
  // Changes one caption in place, as a viewer does before redrawing.
  void PutCaption(int n, const QString& text) { captions_.Put(n - 1, text); }

  int CurrentCell() const { return currentCell_; }
  // Makes cell |n| current when 1 ≤ n ≤ Cells; false otherwise.
  bool SelectCell(int n);
  // The caption of the current cell.
  QString Caption() const { return CaptionOf(currentCell_); }
  // The current cell's caption becomes |text|: replaced, or appended when
  // the list is shorter; generation stops.
  void SetCaption(const QString& text);

  TAutoCaption AutoCaption() const { return autoCaption_; }
  // Generates the captions of every cell and remembers |kind|.
  void SetAutoCaption(TAutoCaption kind);

  // --- drawing decisions ---
  // Where a caption |textWidth| wide in a font |fontHeight| high is drawn in
  // cell |n| (its top left), or nothing when it does not fit with the
  // margins of a fifteenth of the cell each way.  A pressed cell moves the
  // caption one pixel right and down when there are more than 3 pixels to
  // spare both ways.
  std::optional<QPoint> CaptionOrigin(int n, int textWidth, int fontHeight, bool pressed) const;

  // Measures |text| in the font of pixel size |size|: its width and the
  // font's height.
  using TMeasure = std::function<QSize(int size, const QString& text)>;
  // The pixel size that fits the widest caption into a cell, starting from
  // |size|; nothing when every caption is empty (the font stays).
  std::optional<int> FitFontSize(int size, const TMeasure& measure) const;

 private:
  TCaptionStrings captions_;
  int cells_ = 1;
  int cols_ = 1;
  int width_ = 0;
  int height_ = 0;
  int currentCell_ = 1;
  TAutoCaption autoCaption_ = acNone;
};
