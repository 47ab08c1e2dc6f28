#include "palettes/InsertTab.h"

#include "editor/widgets/NuvoEdit.h"
#include "midi/widgets/PaletteHint.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QFontInfo>
#include <QFontMetrics>
#include <QPushButton>
#include <QResizeEvent>

namespace {

constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 25;

// The finger letters in button order: two rows of eight.
constexpr char kFingers[] = "ABCDEFGHIJKLMNOZ";

struct TMarkButton {
  const char* name;
  const char* caption;  // its first character goes in front, its third behind
  const char* hint;
};

// The third row after the separator.  The tool tips name the key each
// button has in EditKeyDown's table.
const TMarkButton kMarks[] = {
    {"InsertAA", "( ) 連符", "連符を示す記号の( )で、選択範囲を囲みます。(Shift+Ctrl+P)|連符そう入"},
    {"InsertBB", "[ ] 和音", "和音を示す記号の[ ]で、選択範囲を囲みます。(Shift+Ctrl+W)|和音そう入"},
    {"InsertCC", "{ } 無名ﾏｸﾛ", "無名マクロを示す記号の{ }で、選択範囲を囲みます。(Shift+Ctrl+R)|無名マクロそう入"},
    {"InsertDD", "' 'ｺｰﾄﾞ", "コードを示す記号の' 'で、選択範囲を囲みます。(Shift+Ctrl+Y)|コードそう入"},
    {"InsertGG", "> <ｵｸﾀｰﾌﾞ上下2",
     "オクターブを相対的に下降させること示す>を選択範囲の前に、\rオクターブを相対的に上昇させること示す<を選択範囲の後に、\r"
     "それぞれそう入します。(Shift+Ctrl+X)|オクターブ上下記号そう入"},
    {"InsertEE", "! !ｺﾒﾝﾄ", "複数行コメントを示す記号の! !で、選択範囲を囲みます。(Shift+Ctrl+Q)|コメントそう入"},
    {"InsertFF", "< >ｵｸﾀｰﾌﾞ上下1",
     "オクターブを相対的に上昇させること示す<を選択範囲の前に、\rオクターブを相対的に下降させること示す>を選択範囲の後に、\r"
     "それぞれそう入します。(Shift+Ctrl+T)|オクターブ上下記号そう入"},
};

}  // namespace

TInsTab::TInsTab(TNuvoEdit* edit, std::function<QString()> separator, QWidget* parent)
    : QFrame(parent), edit_(edit), separator_(std::move(separator)) {
  setObjectName(QStringLiteral("InsTab"));
  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(4, 3, 4, 3);
  grid->setSpacing(2);
  auto place = [this, grid](QPushButton* button, const QString& name, const QString& hint, int index) {
    button->setObjectName(name);
    // The designed 75 × 25, growing with the palette's width.
    button->setMinimumSize(kButtonWidth, kButtonHeight);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    button->setToolTip(PaletteHint::Tip(hint));
    // The palette never keeps the focus: the editor gets it back after a click.
    button->setFocusPolicy(Qt::TabFocus);
    grid->addWidget(button, index / 8, index % 8);
  };

  for (int i = 0; i < 16; ++i) {
    const QString letter(QLatin1Char(kFingers[i]));
    auto* button = new QPushButton(QStringLiteral("#") + letter, this);
    place(button, QStringLiteral("Insert") + letter,
          QStringLiteral("フィンガー宣言\"#%1\"を選択範囲の前にそう入します。\r(Shift+Ctrl+%1)|フィンガー宣言そう入").arg(letter), i);
    connect(button, &QPushButton::clicked, this, [this, button] { InsertFingClick(button); });
  }

  auto* separatorButton = new QPushButton(QStringLiteral("ｾﾊﾟﾚｰﾀ"), this);
  place(separatorButton, QStringLiteral("InsertSep"),
        QStringLiteral("設定されたセパレータを選択範囲の前にそう入します。\rセパレータはZelmo文法には抵触しないものの、\r"
                       "可読性をあげるものであることが必要です(Shift+Ctrl+S)|セパレータのそう入"),
        16);
  separatorButton->setAccessibleName(QStringLiteral("セパレータ"));
  connect(separatorButton, &QPushButton::clicked, this, [this] { InsertSepClick(); });

  int index = 17;
  for (const TMarkButton& mark : kMarks) {
    auto* button = new QPushButton(QString::fromUtf8(mark.caption), this);
    place(button, QString::fromLatin1(mark.name), QString::fromUtf8(mark.hint), index++);
    // The half-width katakana captions read badly aloud; the title of the
    // hint says what the button does.
    button->setAccessibleName(QString::fromUtf8(mark.hint).section(u'|', 1));
    connect(button, &QPushButton::clicked, this, [this, button] { InsertMark(button); });
  }
  for (int column = 0; column < 8; ++column) grid->setColumnStretch(column, 1);
  grid->setRowStretch(3, 1);
}

void TInsTab::resizeEvent(QResizeEvent* event) {
  QFrame::resizeEvent(event);
  FitCaptions();
}

void TInsTab::FitCaptions() {
  // The longest captions ("> <ｵｸﾀｰﾌﾞ上下2") were made for a narrow bitmap
  // font; where the buttons are too narrow for them in the fonts at hand
  // they get a smaller size rather than a clipped end.
  for (QPushButton* button : findChildren<QPushButton*>(Qt::FindDirectChildrenOnly)) {
    QFont font = this->font();
    const int room = button->width() - 8;
    int pixels = QFontInfo(font).pixelSize();
    while (pixels > 9 && QFontMetrics(font).horizontalAdvance(button->text()) > room) font.setPixelSize(--pixels);
    button->setFont(font);
  }
}

QPushButton* TInsTab::Button(const char* name) const {
  return findChild<QPushButton*>(QString::fromLatin1(name), Qt::FindDirectChildrenOnly);
}

const char* TInsTab::ButtonForKey(int key) {
  static const char* const kByLetter[26] = {
      "InsertA", "InsertB", "InsertC",  "InsertD",  "InsertE",   "InsertF", "InsertG", "InsertH", "InsertI",
      "InsertJ", "InsertK", "InsertL",  "InsertM",  "InsertN",   "InsertO", "InsertAA", "InsertEE", "InsertCC",
      "InsertSep", "InsertFF", nullptr, nullptr, "InsertBB", "InsertGG", "InsertDD", "InsertZ"};
  if (key < Qt::Key_A || key > Qt::Key_Z) return nullptr;
  return kByLetter[key - Qt::Key_A];
}

bool TInsTab::EditKeyDown(const QKeyEvent* event) {
  const Qt::KeyboardModifiers held =
      event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
  if (held != (Qt::ShiftModifier | Qt::ControlModifier)) return false;
  const char* name = ButtonForKey(event->key());
  QPushButton* button = name ? Button(name) : nullptr;
  if (!button) return false;
  button->click();
  return true;
}

void TInsTab::InsertFingClick(QPushButton* button) {
  edit_->WrapSelection(button->text(), QString());
  ReturnFocus();
}

void TInsTab::InsertSepClick() {
  edit_->WrapSelection(separator_ ? separator_() : QString(), QString());
  ReturnFocus();
}

void TInsTab::InsertMark(QPushButton* button) {
  const QString caption = button->text();
  edit_->WrapSelection(caption.left(1), caption.mid(2, 1));
  ReturnFocus();
}

void TInsTab::ReturnFocus() {
  if (edit_->isEnabled() && edit_->isVisible()) edit_->setFocus(Qt::OtherFocusReason);
}
