#include "dialogs/ColorCombo.h"

#include "editor/ColorTables.h"
#include "editor/widgets/EditorLook.h"

#include <QColorDialog>
#include <QPainter>
#include <QPixmap>

namespace {

constexpr int kColorRole = Qt::UserRole;
constexpr int kPickMarker = 0x7FFFFFFF;  // not a colour: the "other colour" entry

struct TNamed {
  const char16_t* name;
  int color;
};

// Colour numbers: red in the low byte.
constexpr TNamed kStandard[] = {
    {u"黒", 0x000000},     {u"栗色", 0x000080},   {u"緑", 0x008000},     {u"オリーブ", 0x008080},
    {u"紺", 0x800000},     {u"紫", 0x800080},     {u"青緑", 0x808000},   {u"灰色", 0x808080},
    {u"銀色", 0xC0C0C0},   {u"赤", 0x0000FF},     {u"ライム", 0x00FF00}, {u"黄", 0x00FFFF},
    {u"青", 0xFF0000},     {u"赤紫", 0xFF00FF},   {u"水色", 0xFFFF00},   {u"白", 0xFFFFFF},
    {u"マネーグリーン", 0xC0DCC0}, {u"スカイブルー", 0xF0CAA6}, {u"クリーム", 0xF0FBFF}, {u"中間の灰色", 0xA4A0A0},
};

constexpr TNamed kSystem[] = {
    {u"ウィンドウの文字", SystemColor(8)},  {u"ウィンドウの背景", SystemColor(5)},
    {u"ボタンの表面", SystemColor(15)},      {u"ボタンの文字", SystemColor(18)},
    {u"選択範囲", SystemColor(13)},          {u"選択範囲の文字", SystemColor(14)},
    {u"淡色表示の文字", SystemColor(17)},    {u"ヒントの文字", SystemColor(23)},
    {u"ヒントの背景", SystemColor(24)},      {u"ボタンの影", SystemColor(16)},
};

QString HexName(int color) {
  if (IsSystemColor(color)) return QStringLiteral("システム色 %1").arg(color & 0xFF);
  return QStringLiteral("#%1%2%3")
      .arg(ColorRed(color), 2, 16, QLatin1Char('0'))
      .arg(ColorGreen(color), 2, 16, QLatin1Char('0'))
      .arg(ColorBlue(color), 2, 16, QLatin1Char('0'))
      .toUpper();
}

}  // namespace

QIcon ColorSwatch(int color, QSize size) {
  QPixmap pixmap(size);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setPen(Qt::black);
  painter.setBrush(ColorToQColor(color));
  painter.drawRect(0, 0, size.width() - 1, size.height() - 1);
  return QIcon(pixmap);
}

TColorCombo::TColorCombo(QWidget* parent) : QComboBox(parent) {
  setMaxVisibleItems(20);
  for (const TNamed& c : kStandard) AddEntry(QString::fromUtf16(c.name), c.color);
  // The member defaults, so a member's own colour is one click away.
  const TMemberColors members = DefaultMemberColors();
  for (int n = 1; n <= 16; ++n)
    AddEntry(QStringLiteral("%1メンバ").arg(QLatin1Char(kMemberString[n - 1])), members[size_t(n)]);
  for (const TNamed& c : kSystem) AddEntry(QString::fromUtf16(c.name), c.color);
  addItem(QStringLiteral("その他の色..."), kPickMarker);
  pickIndex_ = count() - 1;
  PickColor = [](QWidget* owner, int& color) {
    const QColor chosen = QColorDialog::getColor(ColorToQColor(color), owner, QStringLiteral("色の選択"));
    if (!chosen.isValid()) return false;
    color = ColorFromRgb(chosen.red(), chosen.green(), chosen.blue());
    return true;
  };
  connect(this, &QComboBox::activated, this, &TColorCombo::Activated);
  SetColor(0);
}

void TColorCombo::AddEntry(const QString& name, int color) { addItem(ColorSwatch(color), name, color); }

int TColorCombo::IndexOf(int color) const {
  for (int i = 0; i < count(); ++i)
    if (i != pickIndex_ && itemData(i, kColorRole).toInt() == color) return i;
  return -1;
}

int TColorCombo::Color() const { return current_; }

void TColorCombo::SetColor(int color) {
  current_ = color;
  const int index = IndexOf(color);
  if (index >= 0) {
    setCurrentIndex(index);
    return;
  }
  ShowOther(color);
}

void TColorCombo::ShowOther(int color) {
  // One entry for the colour no named entry has, just above "その他の色...".
  if (otherIndex_ < 0) {
    insertItem(pickIndex_, QString());
    otherIndex_ = pickIndex_++;
  }
  setItemIcon(otherIndex_, ColorSwatch(color));
  setItemText(otherIndex_, HexName(color));
  setItemData(otherIndex_, color, kColorRole);
  setCurrentIndex(otherIndex_);
}

void TColorCombo::Activated(int index) {
  if (index == pickIndex_) {
    int color = current_;
    if (!PickColor || !PickColor(this, color)) {
      SetColor(current_);  // back to what was shown
      return;
    }
    SetColor(color);
  } else {
    current_ = itemData(index, kColorRole).toInt();
  }
  emit ColorChange(current_);
}
