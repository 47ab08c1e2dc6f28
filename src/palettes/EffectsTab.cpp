#include "palettes/EffectsTab.h"

#include "common/Codec.h"
#include "editor/widgets/NuvoEdit.h"
#include "midi/widgets/PaletteHint.h"
#include "music/MusicTables.h"
#include "platform/EditBoxes.h"
#include "palettes/SpEffectDiagram.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>

#include <string>

namespace {

const char kAllMembers[] = "ABCDEFGHIJKLMNOZ";
constexpr int kBarMiddle = 64;

// Plain effects by list position: the list's text and the letter the
// value label starts with.
struct TPlainEffect {
  const char* name;
  const char* prefix;
};
const TPlainEffect kPlainEffects[] = {
    {"音量", "V "}, {"ステレオ", "S "}, {"残響", "R "}, {"ゆらぎ", "W "}, {"コーラス", "Q "}, {"ベロシティ", "v "},
};
constexpr int kStereo = 1;

// Special effects by list position, with their letters.
const char* const kSpecialEffects[] = {"出力変位特性", "変調特性", "周波数特性"};
const char kSpecialLetters[] = "RWQ";
constexpr int kResonance = 2;  // 周波数特性 takes two parameters only

QString Text(std::string_view bytes) { return Cp932::FromBytes(std::string(bytes)); }

}  // namespace

TMembersTab::TMembersTab(TNuvoEdit* edit, QWidget* parent) : QFrame(parent), edit_(edit) {
  setObjectName(QStringLiteral("MembersTab"));
  BuildControls();
  RewriteEvisi();
  RewriteSpMeater();
}

QPushButton* TMembersTab::MakeSetButton(const char* name, int tag, const QString& what) {
  auto* button = new QPushButton(QStringLiteral("…"), this);
  button->setObjectName(QString::fromLatin1(name));
  button->setProperty("Tag", tag);
  button->setToolTip(PaletteHint::Tip(QStringLiteral("指定項目をエディタにそう入します|そう入")));
  // Six buttons read "…": a screen reader says which row each inserts.
  button->setAccessibleName(what + QStringLiteral("をそう入"));
  button->setFixedWidth(button->fontMetrics().horizontalAdvance(QStringLiteral("…")) + 16);
  button->setFocusPolicy(Qt::TabFocus);
  connect(button, &QPushButton::clicked, this, [this, tag] { SetClick(tag); });
  return button;
}

QSlider* TMembersTab::MakeBar(const char* name, const QString& accessibleName) {
  auto* bar = new QSlider(Qt::Horizontal, this);
  bar->setObjectName(QString::fromLatin1(name));
  bar->setRange(0, 127);
  bar->setSingleStep(1);
  bar->setPageStep(8);
  bar->setValue(kBarMiddle);
  bar->setMinimumWidth(90);
  bar->setAccessibleName(accessibleName);
  return bar;
}

void TMembersTab::BuildControls() {
  auto label = [this](const QString& text, QWidget* buddy) {
    auto* caption = new QLabel(text, this);
    NameByLabel(*caption, *buddy);
    return caption;
  };

  CallMember = new QComboBox(this);
  CallMember->setObjectName(QStringLiteral("CallMember"));
  CallMember->addItem(QString());  // the design-time empty entry
  CallMember->setToolTip(PaletteHint::Tip(QStringLiteral(
      "メンバ宣言(@X)を選択します。\r宣言するメンバを選んで、…ボタンでそう入できます。\rメンバが選択されていない場合、\r"
      "直前に宣言されているメンバが対象になります。|メンバ宣言")));
  Instruments = new QComboBox(this);
  Instruments->setObjectName(QStringLiteral("Instruments"));
  Instruments->setToolTip(
      PaletteHint::Tip(QStringLiteral("楽器宣言(Px)を選択します。\r楽器番号を選んで、…ボタンでそう入できます。|楽器宣言")));
  Drams = new QComboBox(this);
  Drams->setObjectName(QStringLiteral("Drams"));
  Drams->setToolTip(
      PaletteHint::Tip(QStringLiteral("ドラム(oXx)を選択します。\rドラム番号を選んで、…ボタンでそう入できます。|ドラム")));
  for (QComboBox* list : {Instruments, Drams}) {
    list->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    list->setMinimumContentsLength(12);
  }
  Timings = new QLineEdit(QString::fromLatin1(kAllMembers), this);
  Timings->setObjectName(QStringLiteral("Timings"));
  KeepWholeText(*Timings);
  Timings->setToolTip(PaletteHint::Tip(QStringLiteral(
      "タイミング合わせ(%)をそう入します。\rタイミングを合わせるメンバを選び、…ボタンでそう入できます。|タイミング合わせ")));

  EffecList = new QComboBox(this);
  EffecList->setObjectName(QStringLiteral("EffecList"));
  for (const TPlainEffect& effect : kPlainEffects) EffecList->addItem(QString::fromUtf8(effect.name));
  EffecList->setAccessibleName(QStringLiteral("エフェクト"));
  EffecList->setToolTip(PaletteHint::Tip(QStringLiteral(
      "通常エフェクトをそう入します。\rエフェクトの種類を指定して、度数を右のバーで選択したあと、\r…ボタンでそう入できます。\r"
      "音量　　　…音量(Vxxx)をそう入します。メンバ単位の演奏ボリュームを示します。\r"
      "ステレオ　…ステレオ(Sｘｘｘ)をそう入します。そのメンバの演奏位置を指定します。\r"
      "残響　　　…残響(Rxxx)をそう入します。そのメンバの楽器の響きを変更します。\r"
      "ゆらぎ　　…ゆらぎ(Wxxx)をそう入します。そのメンバの楽器が、どれだけ音のゆらぎを持つかを設定します。\r"
      "コーラス　…コーラス(Qxxx)をそう入します。そのメンバの楽器の音の厚みを変更します。\r"
      "ベロシティ…ベロシティ(vxxx)をそう入します。指定したフィンガーが次以降に鳴らす音の強さを指定できます。|エフェクトそう入")));
  Effect = MakeBar("Effect", QStringLiteral("エフェクトの度数"));
  EVisi = new QLabel(this);
  EVisi->setObjectName(QStringLiteral("EVisi"));
  EVisi->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  EVisi->setMinimumWidth(EVisi->fontMetrics().horizontalAdvance(QStringLiteral("S -64")) + 4);

  SpEffecList = new QComboBox(this);
  SpEffecList->setObjectName(QStringLiteral("SpEffecList"));
  for (const char* name : kSpecialEffects) SpEffecList->addItem(QString::fromUtf8(name));
  SpEffecList->setAccessibleName(QStringLiteral("特殊エフェクト"));
  SpEffecList->setToolTip(PaletteHint::Tip(QStringLiteral(
      "特殊なエフェクトをそう入できます。\r右で特殊エフェクトのパラメータ3つを設定し、\r…ボタンでそう入できます。\r"
      "出力変位特性…出力変位特性(R=xx.xx.xx)を設定します。発音されてから停止までの、出力レベル変位を設定します。 \r"
      "変調特性　　…変調特性(W=xx.xx.xx)を設定します。ゆらぎの強さや周期などを設定します。\r"
      "周波数特性　…周波数特性(Q=xx.xx)を設定します。共鳴を設定します。3番目のパラメータは必要ありません。|特殊エフェクトそう入")));
  SpEffec1 = MakeBar("SpEffec1", QStringLiteral("特殊エフェクトのパラメータ1"));
  SpEffec2 = MakeBar("SpEffec2", QStringLiteral("特殊エフェクトのパラメータ2"));
  SpEffec3 = MakeBar("SpEffec3", QStringLiteral("特殊エフェクトのパラメータ3"));
  auto omit = [this](const char* name, int number) {
    auto* box = new QCheckBox(QStringLiteral("省略"), this);
    box->setObjectName(QString::fromLatin1(name));
    box->setAccessibleName(QStringLiteral("パラメータ%1を省略").arg(number));
    return box;
  };
  SpE1Opt = omit("SpE1Opt", 1);
  SpE2Opt = omit("SpE2Opt", 2);
  SpE3Opt = omit("SpE3Opt", 3);
  SpEfc = new TSpEffectArea(this);

  DefaulValue = new QPushButton(QStringLiteral("位置初期化"), this);
  DefaulValue->setObjectName(QStringLiteral("DefaulValue"));
  DefaulValue->setToolTip(
      PaletteHint::Tip(QStringLiteral("このタブの全ての選択項目の位置を、元に戻します。|全ての選択位置初期化")));

  SetMember = MakeSetButton("SetMember", 0, QStringLiteral("メンバ宣言"));
  SetInst = MakeSetButton("SetInst", 1, QStringLiteral("楽器"));
  SetDram = MakeSetButton("SetDram", 2, QStringLiteral("ドラム"));
  SetTiming = MakeSetButton("SetTiming", 3, QStringLiteral("タイミング合わせ"));
  SetEffect = MakeSetButton("SetEffect", 4, QStringLiteral("エフェクト"));
  SetSpEffect = MakeSetButton("SetSpEffect", 5, QStringLiteral("特殊エフェクト"));

  // Left: the four rows of label, list and "…".  Right: the plain effect
  // across the top, the special effect's list, bars and diagram below it.
  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(4, 3, 4, 3);
  grid->setHorizontalSpacing(4);
  grid->setVerticalSpacing(2);
  grid->addWidget(label(QStringLiteral("メンバ宣言"), CallMember), 0, 0);
  grid->addWidget(CallMember, 0, 1);
  grid->addWidget(SetMember, 0, 2);
  grid->addWidget(label(QStringLiteral("楽器"), Instruments), 1, 0);
  grid->addWidget(Instruments, 1, 1);
  grid->addWidget(SetInst, 1, 2);
  grid->addWidget(label(QStringLiteral("ドラム"), Drams), 2, 0);
  grid->addWidget(Drams, 2, 1);
  grid->addWidget(SetDram, 2, 2);
  grid->addWidget(label(QStringLiteral("タイミング合わせ"), Timings), 3, 0);
  grid->addWidget(Timings, 3, 1);
  grid->addWidget(SetTiming, 3, 2);
  grid->setColumnMinimumWidth(3, 8);
  grid->addWidget(EffecList, 0, 4);
  grid->addWidget(Effect, 0, 5);
  grid->addWidget(EVisi, 0, 6);
  grid->addWidget(SetEffect, 0, 7);
  grid->addWidget(SpEffecList, 1, 4);
  grid->addWidget(SpEffec1, 1, 5);
  grid->addWidget(SpE1Opt, 1, 6);
  grid->addWidget(SetSpEffect, 1, 7);
  grid->addWidget(SpEffec2, 2, 5);
  grid->addWidget(SpE2Opt, 2, 6);
  grid->addWidget(SpEffec3, 3, 5);
  grid->addWidget(SpE3Opt, 3, 6);
  grid->addWidget(DefaulValue, 3, 4);
  grid->addWidget(SpEfc, 2, 7, 2, 2, Qt::AlignLeft | Qt::AlignVCenter);
  grid->setColumnStretch(1, 1);
  grid->setColumnStretch(5, 1);
  grid->setRowStretch(4, 1);

  connect(EffecList, &QComboBox::currentIndexChanged, this, [this] { RewriteEvisi(); });
  connect(Effect, &QSlider::valueChanged, this, [this] { RewriteEvisi(); });
  connect(SpEffecList, &QComboBox::currentIndexChanged, this, [this] { RewriteSpMeater(); });
  for (QSlider* bar : {SpEffec1, SpEffec2, SpEffec3})
    connect(bar, &QSlider::valueChanged, this, [this] { RewriteSpMeater(); });
  // The omit boxes change the text the diagram shows.
  for (QCheckBox* box : {SpE1Opt, SpE2Opt, SpE3Opt})
    connect(box, &QCheckBox::toggled, this, [this] { RewriteSpMeater(); });
  connect(DefaulValue, &QPushButton::clicked, this, [this] { DefaulValueClick(); });
}

void TMembersTab::InitLists() {
  const QSignalBlocker blockMembers(CallMember);
  const QSignalBlocker blockInstruments(Instruments);
  const QSignalBlocker blockDrums(Drams);
  while (CallMember->count() > 1) CallMember->removeItem(1);
  for (std::string_view letter : Music::MemberLetters) CallMember->addItem(Text(letter));
  Instruments->clear();
  for (std::string_view name : Music::InstrumentNames) Instruments->addItem(Text(name));
  Drams->clear();
  for (std::string_view name : Music::DrumNames) Drams->addItem(Text(name));
  CallMember->setCurrentIndex(0);
  Instruments->setCurrentIndex(0);
  Drams->setCurrentIndex(0);
}

QString TMembersTab::GetSpEffectText() const {
  const int kind = std::max(0, SpEffecList->currentIndex());
  QString text = QString(QLatin1Char(kSpecialLetters[kind])) + u'=';
  if (!SpE1Opt->isChecked()) text += QString::number(SpEffec1->value());
  text += u'.';
  if (!SpE2Opt->isChecked()) text += QString::number(SpEffec2->value());
  text += u'.';
  if (!SpE3Opt->isChecked() && kind != kResonance) text += QString::number(SpEffec3->value());
  return text;
}

void TMembersTab::SetClick(int tag) {
  QString before;
  QString after;
  switch (tag) {
    case 0:
      before = QStringLiteral("@") + CallMember->currentText() + u' ';
      break;
    case 1:
      before = QStringLiteral("P%1 ").arg(Instruments->currentIndex() + 1);
      after = QStringLiteral(" ;") + Instruments->currentText();
      break;
    case 2: {
      const int drum = std::max(0, Drams->currentIndex());
      // Drums are always written with the Italian names, whatever the
      // editor's notation.
      before = QStringLiteral("o%1").arg(drum / Music::DrumsPerOctave + 1) +
               Text(Music::NoteNames[Music::Italy][drum % Music::DrumsPerOctave]);
      break;
    }
    case 3:
      // The full member set is the default: a bare "%" means all members.
      before = Timings->text() == QLatin1String(kAllMembers) ? QStringLiteral("%\r\n")
                                                             : QStringLiteral("%") + Timings->text() + QStringLiteral("\r\n");
      break;
    case 4:
      before = EVisi->text() + u' ';
      break;
    case 5:
      before = GetSpEffectText();
      break;
    default:
      return;
  }
  edit_->WrapSelection(before, after);
  ReturnFocus();
}

void TMembersTab::RewriteEvisi() {
  const int effect = std::max(0, EffecList->currentIndex());
  const int value = Effect->value();
  QString shown;
  if (effect == kStereo) {
    const int pan = value - kBarMiddle;
    shown = pan > 0 ? QStringLiteral("+%1").arg(pan) : QString::number(pan);
  } else {
    shown = QString::number(value);
  }
  EVisi->setText(QString::fromUtf8(kPlainEffects[effect].prefix) + shown);
}

void TMembersTab::RewriteSpMeater() {
  SpEfc->SetFigure(std::max(0, SpEffecList->currentIndex()), SpEffec1->value(), SpEffec2->value(), SpEffec3->value(),
                   GetSpEffectText());
}

void TMembersTab::DefaulValueClick() {
  CallMember->setCurrentIndex(0);
  Instruments->setCurrentIndex(0);
  Drams->setCurrentIndex(0);
  Timings->setText(QString::fromLatin1(kAllMembers));
  EffecList->setCurrentIndex(0);
  Effect->setValue(kBarMiddle);
  SpEffecList->setCurrentIndex(0);
  SpEffec1->setValue(kBarMiddle);
  SpEffec2->setValue(kBarMiddle);
  SpEffec3->setValue(kBarMiddle);
  RewriteEvisi();
  RewriteSpMeater();
}

void TMembersTab::ReturnFocus() {
  if (edit_->isEnabled() && edit_->isVisible()) edit_->setFocus(Qt::OtherFocusReason);
}
