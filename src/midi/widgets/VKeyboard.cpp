#include "midi/widgets/VKeyboard.h"

#include "midi/widgets/KeyShape.h"
#include "music/MusicTables.h"

#include <QCursor>
#include <QMouseEvent>

TVKeyboard::TVKeyboard(QWidget* parent) : QFrame(parent) {
  whiteKey_.OnChange = [this] { Arrange(); };
  blackKey_.OnChange = [this] { Arrange(); };
  RebuildKeys();
}

void TVKeyboard::SetTopMargin(int margin) {
  topMargin_ = margin;
  Arrange();
}

void TVKeyboard::SetLeftMargin(int margin) {
  leftMargin_ = margin;
  Arrange();
}

void TVKeyboard::SetKeyCount(uint8_t count) {
  if (count == keyCount_) return;
  keyCount_ = count;
  RebuildKeys();
}

void TVKeyboard::SetPushedColor(QColor color) {
  pushedColor_ = color;
  for (int i = 0; i < static_cast<int>(keys_.size()); ++i) {
    if (IsPushed(i)) keys_[i]->SetFill(color);
  }
}

void TVKeyboard::SetOrigin(TEnumOriginKey origin) {
  if (origin == origin_) return;
  origin_ = origin;
  RebuildKeys();
}

int TVKeyboard::OriginPitchClass(TEnumOriginKey origin) {
  static constexpr int kPitchClasses[] = {0, 2, 4, 5, 7, 9, 11};
  return kPitchClasses[origin];
}

bool TVKeyboard::IsWhite(int keyId) const {
  return Music::WhiteKeys[(keyId + OriginPitchClass(origin_)) % Music::PitchClassCount] == 1;
}

bool TVKeyboard::IsPushed(int keyId) const {
  if (keyId < 0 || keyId >= static_cast<int>(keys_.size())) return false;
  return pushedState_ ? pushedState_(keyId) : bool(pushed_[keyId]);
}

void TVKeyboard::ShowState(std::function<bool(int keyId)> pushed) {
  pushedState_ = std::move(pushed);
  for (int i = 0; i < static_cast<int>(keys_.size()); ++i) ShowKey(i);
}

void TVKeyboard::ShowKey(int keyId) {
  if (TKeyShape* key = Key(keyId)) key->SetFill(IsPushed(keyId) ? pushedColor_ : NormalFill(keyId));
}

TKeyShape* TVKeyboard::Key(int keyId) const {
  if (keyId < 0 || keyId >= static_cast<int>(keys_.size())) return nullptr;
  return keys_[keyId];
}

void TVKeyboard::RebuildKeys() {
  // Held keys go with their shapes; the owner learns nothing of it, as a
  // rebuild only happens while the keyboard is being set up.
  for (TKeyShape* key : keys_) delete key;
  keys_.clear();
  pushed_.assign(keyCount_, false);
  for (int i = 0; i < keyCount_; ++i) {
    auto* key = new TKeyShape(i, this);
    key->OnMouseDown = [this](TKeyShape* k, QMouseEvent* e) { KeyMouseDown(k, e); };
    key->OnMouseUp = [this](TKeyShape* k, QMouseEvent* e) { KeyMouseUp(k, e); };
    key->show();
    keys_.push_back(key);
  }
  Arrange();
}

QColor TVKeyboard::NormalFill(int keyId) const {
  return IsWhite(keyId) ? whiteKey_.KeyColor() : blackKey_.KeyColor();
}

void TVKeyboard::Arrange() {
  int x = leftMargin_;
  const int whiteWidth = static_cast<int>(whiteKey_.KeyWidth());
  const int blackWidth = static_cast<int>(blackKey_.KeyWidth());
  for (int i = 0; i < static_cast<int>(keys_.size()); ++i) {
    TKeyShape* key = keys_[i];
    if (IsWhite(i)) {
      key->setGeometry(x, topMargin_, whiteWidth, static_cast<int>(whiteKey_.KeyHeight()));
      x += whiteWidth;
    } else {
      // Centred on the border between the two white keys around it.
      key->setGeometry(x - blackWidth / 2, topMargin_, blackWidth, static_cast<int>(blackKey_.KeyHeight()));
    }
    key->SetFill(IsPushed(i) ? pushedColor_ : NormalFill(i));
  }
  // Black keys cover the white ones they overlap.
  for (int i = 0; i < static_cast<int>(keys_.size()); ++i) {
    if (!IsWhite(i)) keys_[i]->raise();
  }
  updateGeometry();
}

QSize TVKeyboard::sizeHint() const {
  QRect bounds;
  for (const TKeyShape* key : keys_) bounds |= key->geometry();
  return QSize(bounds.right() + 1, bounds.bottom() + 1).expandedTo(QSize(1, 1));
}

QSize TVKeyboard::minimumSizeHint() const { return sizeHint(); }

void TVKeyboard::PressKey(int n) {
  const int keyId = n - OriginPitchClass(origin_);
  if (!Key(keyId)) return;
  Press(keyId, QCursor::pos(), Qt::LeftButton, Qt::NoModifier);
}

void TVKeyboard::ReleaseKey(int n) {
  const int keyId = n - OriginPitchClass(origin_);
  if (!Key(keyId)) return;
  Release(keyId, QCursor::pos(), Qt::LeftButton, Qt::NoModifier);
}

void TVKeyboard::KeyMouseDown(TKeyShape* key, QMouseEvent* event) {
  Press(key->KeyId(), key->mapTo(this, event->position().toPoint()), event->button(), event->modifiers());
}

void TVKeyboard::KeyMouseUp(TKeyShape* key, QMouseEvent* event) {
  Release(key->KeyId(), key->mapTo(this, event->position().toPoint()), event->button(), event->modifiers());
}

void TVKeyboard::Press(int keyId, QPoint point, Qt::MouseButton button, Qt::KeyboardModifiers shift) {
  if (IsPushed(keyId)) return;
  if (!pushedState_) {
    pushed_[keyId] = true;
    keys_[keyId]->SetFill(pushedColor_);
  }
  if (OnKeyCapture) OnKeyCapture(static_cast<uint8_t>(keyId), point, parentWidget(), button, shift);
}

void TVKeyboard::Release(int keyId, QPoint point, Qt::MouseButton button, Qt::KeyboardModifiers shift) {
  // Reported even for a key that was not down: a release never hurts, and a
  // note left sounding would.
  if (!pushedState_) {
    pushed_[keyId] = false;
    keys_[keyId]->SetFill(NormalFill(keyId));
  }
  if (OnKeyReleace) OnKeyReleace(static_cast<uint8_t>(keyId), point, parentWidget(), button, shift);
}
