#include "midi/widgets/VKeyboardKey.h"

TKey::TKey(QColor color, unsigned height, unsigned width) : color_(color), height_(height), width_(width) {}

TKey::TKey(const TKey& other) : color_(other.color_), height_(other.height_), width_(other.width_) {}

TKey& TKey::operator=(const TKey& other) {
  Assign(other);
  return *this;
}

void TKey::Assign(const TKey& other) {
  if (this == &other) return;
  color_ = other.color_;
  height_ = other.height_;
  width_ = other.width_;
  Changed();
}

void TKey::SetKeyColor(QColor color) {
  if (color == color_) return;
  color_ = color;
  Changed();
}

void TKey::SetKeyHeight(unsigned height) {
  if (height == height_) return;
  height_ = height;
  Changed();
}

void TKey::SetKeyWidth(unsigned width) {
  if (width == width_) return;
  width_ = width;
  Changed();
}

bool TKey::operator==(const TKey& other) const {
  return color_ == other.color_ && height_ == other.height_ && width_ == other.width_;
}

void TKey::Changed() {
  if (OnChange) OnChange();
}
