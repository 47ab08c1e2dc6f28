#pragma once
// An on-screen piano keyboard: a row of keys, white keys side by side and
// black keys centred on the borders between them.  A key is pressed with the
// mouse or by PressKey and shows PushedColor while held; pressing a key that
// is already down does nothing.  On its own the keyboard keeps which keys are
// down; as the view of a keyboard player (ShowState) it shows the player's
// state and only forwards presses and releases to its owner.

#include "midi/widgets/VKeyboardKey.h"

#include <QColor>
#include <QFrame>
#include <QPoint>

#include <cstdint>
#include <functional>
#include <vector>

class QMouseEvent;
class TKeyShape;

// The note of the first key.
enum TEnumOriginKey { vkDo, vkRe, vkMi, vkFa, vkSo, vkLa, vkSi };

// A key went down or up.  KeyID is the key's position from the left
// (whatever the origin); Sender is the keyboard's parent.
using TKeysEvent = std::function<void(uint8_t KeyID, QPoint Point, QObject* Sender, Qt::MouseButton Button,
                                      Qt::KeyboardModifiers Shift)>;

class TVKeyboard : public QFrame {
  Q_OBJECT
 public:
  explicit TVKeyboard(QWidget* parent = nullptr);

  int TopMargin() const { return topMargin_; }
  void SetTopMargin(int margin);
  int LeftMargin() const { return leftMargin_; }
  void SetLeftMargin(int margin);
  uint8_t KeyCount() const { return keyCount_; }
  void SetKeyCount(uint8_t count);  // rebuilds the keys
  QColor PushedColor() const { return pushedColor_; }
  void SetPushedColor(QColor color);
  TKey& WhiteKey() { return whiteKey_; }
  TKey& BlackKey() { return blackKey_; }
  TEnumOriginKey Origin() const { return origin_; }
  void SetOrigin(TEnumOriginKey origin);  // rebuilds the keys

  // Press or release key n − (the origin's pitch class), as the left mouse
  // button would, with no shift state and the cursor position as the point.
  // A number outside the keyboard is ignored.
  void PressKey(int n);
  void ReleaseKey(int n);
  // Lays the keys out; runs after every change of margins or key looks.
  void Arrange();

  // Makes the keyboard a view: |pushed| says which keys are down, and a
  // press or release is only reported (OnKeyCapture, OnKeyReleace) for the
  // owner to play; the owner calls ShowKey after each change of the state.
  void ShowState(std::function<bool(int keyId)> pushed);
  // Repaints key |keyId| from the state; ignored outside the keyboard.
  void ShowKey(int keyId);

  // The pitch class of |origin|: 0, 2, 4, 5, 7, 9, 11.
  static int OriginPitchClass(TEnumOriginKey origin);
  bool IsWhite(int keyId) const;
  bool IsPushed(int keyId) const;
  // The key shape at |keyId|, null outside the keyboard.
  TKeyShape* Key(int keyId) const;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

  TKeysEvent OnKeyCapture;
  TKeysEvent OnKeyReleace;

 private:
  void RebuildKeys();
  void KeyMouseDown(TKeyShape* key, QMouseEvent* event);
  void KeyMouseUp(TKeyShape* key, QMouseEvent* event);
  void Press(int keyId, QPoint point, Qt::MouseButton button, Qt::KeyboardModifiers shift);
  void Release(int keyId, QPoint point, Qt::MouseButton button, Qt::KeyboardModifiers shift);
  QColor NormalFill(int keyId) const;

  int topMargin_ = 0;
  int leftMargin_ = 0;
  uint8_t keyCount_ = 12;
  QColor pushedColor_{0, 255, 255};  // aqua
  TKey whiteKey_{QColor(255, 255, 255), 80, 15};
  TKey blackKey_{QColor(128, 128, 128), 52, 9};  // gray
  TEnumOriginKey origin_ = vkDo;
  std::vector<TKeyShape*> keys_;
  std::vector<bool> pushed_;
  std::function<bool(int keyId)> pushedState_;
};
