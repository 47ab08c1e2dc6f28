#include "midi/widgets/ManyBtnModel.h"

#include <algorithm>

TManyBtnModel::TManyBtnModel() { captions_.Add(QString()); }

void TManyBtnModel::SetSize(int width, int height) {
  width_ = std::max(0, width);
  height_ = std::max(0, height);
}

QRect TManyBtnModel::CellRect(int n) const {
  const int column = (n - 1) % cols_;
  const int row = (n - 1) / cols_;
  return QRect(CellWidth() * column, CellHeight() * row, CellWidth(), CellHeight());
}

QRect TManyBtnModel::GridRect() const { return QRect(0, 0, cols_ * CellWidth(), Rows() * CellHeight()); }

int TManyBtnModel::CellIndexAt(int x, int y) const {
  // A control narrower than its columns or lower than its rows has cells of
  // no size: nothing can be hit, and nothing may be divided by their size.
  if (CellWidth() <= 0 || CellHeight() <= 0 || x < 0 || y < 0) return 0;
  return (y / CellHeight()) * cols_ + x / CellWidth() + 1;
}

int TManyBtnModel::CellAt(int x, int y) const {
  if (CellWidth() <= 0 || CellHeight() <= 0 || x < 0 || y < 0) return 0;
  const int column = x / CellWidth() + 1;
  if (column > cols_) return 0;
  const int n = column + cols_ * (y / CellHeight());
  if (n < 1 || n > cells_ || CaptionOf(n).isEmpty()) return 0;
  return n;
}

bool TManyBtnModel::SetCells(int n) {
  // The current cell is checked first, so even a value that is then refused
  // can move the selection back to cell 1.
  if (n < currentCell_) SelectCell(1);
  if (n < kMinCells || n > kMaxCells) return false;
  cells_ = n;
  captions_.Resize(n);
  return true;
}

bool TManyBtnModel::SetCols(int n) {
  if (n <= 0) return false;
  cols_ = n;
  return true;
}

void TManyBtnModel::SetCaptions(const QStringList& lines) {
  captions_ = TCaptionStrings(lines.isEmpty() ? QStringList{QString()} : lines);
  cells_ = captions_.Count();
  autoCaption_ = acNone;
}

bool TManyBtnModel::SelectCell(int n) {
  if (n < 1 || n > cells_) return false;
  currentCell_ = n;
  return true;
}

void TManyBtnModel::SetCaption(const QString& text) {
  if (captions_.Count() >= currentCell_) captions_.Put(currentCell_ - 1, text);
  else captions_.Add(text);
  autoCaption_ = acNone;
}

void TManyBtnModel::SetAutoCaption(TAutoCaption kind) {
  AutoCaption::Generate(kind, captions_, cells_);
  autoCaption_ = kind;
}

std::optional<QPoint> TManyBtnModel::CaptionOrigin(int n, int textWidth, int fontHeight, bool pressed) const {
  const int cellWidth = CellWidth();
  const int cellHeight = CellHeight();
  const int v = cellHeight - fontHeight;
  const int h = cellWidth - textWidth;
  if (v < cellHeight / 15 || h < cellWidth / 15) return std::nullopt;
  const int d = (pressed && v > 3 && h > 3) ? 1 : 0;
  const QRect cell = CellRect(n);
  return QPoint(cell.x() + h / 2 + d, cell.y() + v / 2 + d);
}

std::optional<int> TManyBtnModel::FitFontSize(int size, const TMeasure& measure) const {
  size = std::abs(size);
  if (size < 3) size = 2;
  const int cellWidth = CellWidth();
  const int cellHeight = CellHeight();

  // The widest caption decides; the first of equally wide ones.
  QString widest;
  int width = -1;
  for (const QString& caption : captions_.Lines()) {
    const int w = measure(size, caption).width();
    if (w > width) {
      widest = caption;
      width = w;
    }
  }
  if (widest.isEmpty()) return std::nullopt;

  while (cellWidth - width > cellWidth / 15 + 2 && size < kMaxFitSize) {
    ++size;
    width = measure(size, widest).width();
  }
  while (cellWidth - width < cellWidth / 15) {
    --size;
    if (size < 3) break;
    width = measure(size, widest).width();
  }
  size = std::max(size, 1);

  // Too high for the cell: the height that leaves a fifteenth of the cell
  // and three pixels.
  if (cellHeight - measure(size, widest).height() < cellHeight / 15 + 2) {
    const int target = cellHeight - cellHeight / 15 - 3;
    while (size > 1 && measure(size, widest).height() > target) --size;
  }
  return size;
}
