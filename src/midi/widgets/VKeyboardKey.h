#pragma once
// The look of one kind of key (white or black) of an on-screen keyboard:
// fill colour, height and width.  The owning keyboard lays its keys out
// again whenever one of them changes.

#include <QColor>

#include <functional>

class TKey {
 public:
  TKey(QColor color, unsigned height, unsigned width);
  // Copies the look only; the copy keeps its own change listener.
  TKey& operator=(const TKey& other);
  TKey(const TKey& other);

  QColor KeyColor() const { return color_; }
  unsigned KeyHeight() const { return height_; }
  unsigned KeyWidth() const { return width_; }
  void SetKeyColor(QColor color);
  void SetKeyHeight(unsigned height);
  void SetKeyWidth(unsigned width);
  // Copies all three values (one change notice).
  void Assign(const TKey& other);

  bool operator==(const TKey& other) const;

  // Raised after every change.
  std::function<void()> OnChange;

 private:
  void Changed();

  QColor color_;
  unsigned height_;
  unsigned width_;
};
