#include "midi/widgets/MIDIDevCtrl.h"

#include "common/Codec.h"
#include "midi/MIDI.h"
#include "music/MusicTables.h"
#include "midi/widgets/PaletteHint.h"
#include "midi/widgets/ValueBar.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>

#include <algorithm>
#include <string>

namespace {

// Both bytes of a 16-bit controller pair carry |value| (coarse and fine).
uint16_t BothBytes(int value) {
  const auto byte = static_cast<uint16_t>(value & 0xFF);
  return static_cast<uint16_t>((byte << 8) | byte);
}

constexpr int kReverbDefault = 40;

}  // namespace

TSoundCtrl::TSoundCtrl(TMIDI* midi, QWidget* parent) : QFrame(parent), midi_(midi) {
  setObjectName(QStringLiteral("SoundCtrl"));
  BuildControls();
  InitInstrumentLists();
}

QScrollBar* TSoundCtrl::MakeBar(const char* name, int minimum, int maximum, int value, const QString& hint) {
  auto* bar = new TValueBar(this);
  bar->setObjectName(QString::fromLatin1(name));
  bar->setRange(minimum, maximum);
  bar->setSingleStep(1);
  bar->setPageStep(10);
  bar->setValue(value);
  bar->setFocusPolicy(Qt::StrongFocus);
  bar->setToolTip(PaletteHint::Tip(hint));
  bar->setMinimumWidth(120);
  return bar;
}

QLabel* TSoundCtrl::MakeValueLabel(const char* name, int value) {
  auto* label = new QLabel(QString::number(value), this);
  label->setObjectName(QString::fromLatin1(name));
  label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  // Room for "-64" so the bar does not move as the value changes.
  label->setMinimumWidth(label->fontMetrics().horizontalAdvance(QStringLiteral("-000")));
  return label;
}

void TSoundCtrl::BuildControls() {
  auto caption = [this](const char* name, const QString& text, QWidget* buddy) {
    auto* label = new QLabel(text, this);
    label->setObjectName(QString::fromLatin1(name));
    label->setBuddy(buddy);
    return label;
  };

  Instruments = new QComboBox(this);
  Instruments->setObjectName(QStringLiteral("Instruments"));
  Instruments->setToolTip(PaletteHint::Tip(QStringLiteral(
      "MIDIデバイス1で使用する楽器を設定します。\rキーボードそう入モードでは、キーボードShift+Ctrlキーと上か下のキーを押すことで、\r"
      "使用楽器を変更することができます。|楽器選択")));
  Label8 = caption("Label8", QStringLiteral("使用する楽器(&I)"), Instruments);

  UseToneBank = new QCheckBox(QStringLiteral("トーンバンク(&T)"), this);
  UseToneBank->setObjectName(QStringLiteral("UseToneBank"));
  UseToneBank->setToolTip(PaletteHint::Tip(QStringLiteral(
      "トーンバンク楽器を使用するかどうかを指定します。\rトーンバンク楽器には、メイン楽器と同じ設定がなされます。|トーンバンクの使用不使用設定")));

  TInstruments = new QComboBox(this);
  TInstruments->setObjectName(QStringLiteral("TInstruments"));
  TInstruments->setToolTip(PaletteHint::Tip(QStringLiteral(
      "MIDIデバイス1で、トーンバンク楽器として、同時に再生する楽器を指定します。\rキーボードそう入モードでは、キーボードAltキーと上か下のキーを押すことで、\r"
      "使用楽器を変更することができます。\r|楽器選択")));

  StereoBar = MakeBar("StereoBar", -64, 64, 0, QStringLiteral("ステレオの数値を指定します。|ステレオ設定"));
  Stereos = MakeValueLabel("Stereos", 0);
  Label9 = caption("Label9", QStringLiteral("ステレオ(&S)"), StereoBar);
  ReborveBar = MakeBar("ReborveBar", 0, 127, kReverbDefault, QStringLiteral("残響の数値を設定します。|残響設定"));
  Reborves = MakeValueLabel("Reborves", kReverbDefault);
  Label10 = caption("Label10", QStringLiteral("残響(&R)"), ReborveBar);
  ModulationBar = MakeBar("ModulationBar", 0, 127, 0, QStringLiteral("ゆらぎの数値を設定します。|ゆらぎ変更"));
  Modulations = MakeValueLabel("Modulations", 0);
  Label11 = caption("Label11", QStringLiteral("ゆらぎ(&W)"), ModulationBar);
  CorlasBar = MakeBar("CorlasBar", 0, 127, 0, QStringLiteral("コーラスの数値を設定します。|コーラス値増減"));
  Corlass = MakeValueLabel("Corlass", 0);
  Label12 = caption("Label12", QStringLiteral("コーラス(&Q)"), CorlasBar);
  BankBar = MakeBar("BankBar", 0, 127, 0, QStringLiteral("バリエーションを設定します。|バリエーション設定"));
  Banks = MakeValueLabel("Banks", 0);
  Label13 = caption("Label13", QStringLiteral("ﾊﾞﾘｴｰｼｮﾝ(&B)"), BankBar);

  ResetAllControler = new QPushButton(QStringLiteral("設定リセット"), this);
  ResetAllControler->setObjectName(QStringLiteral("ResetAllControler"));
  ResetAllControler->setToolTip(PaletteHint::Tip(QStringLiteral("全設定をリセットします。|コントローラリセット")));

  // Two columns of caption, bar and value, apart by a gap so that a value
  // never runs into the next caption; the instruments across the top.
  constexpr int kGapColumn = 3;
  constexpr int kSecond = kGapColumn + 1;  // first column of the right-hand group
  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(4, 3, 4, 3);
  grid->setHorizontalSpacing(6);
  grid->setVerticalSpacing(2);
  grid->setColumnMinimumWidth(kGapColumn, 10);
  grid->addWidget(Label8, 0, 0);
  grid->addWidget(Instruments, 0, 1, 1, 2);
  grid->addWidget(UseToneBank, 0, kSecond, 1, 1, Qt::AlignRight);
  grid->addWidget(TInstruments, 0, kSecond + 1, 1, 2);
  const struct {
    QLabel* caption;
    QScrollBar* bar;
    QLabel* value;
  } rows[] = {{Label9, StereoBar, Stereos},
              {Label10, ReborveBar, Reborves},
              {Label11, ModulationBar, Modulations},
              {Label12, CorlasBar, Corlass},
              {Label13, BankBar, Banks}};
  for (int i = 0; i < 5; ++i) {
    const int row = 1 + i / 2;
    const int column = (i % 2) * kSecond;
    grid->addWidget(rows[i].caption, row, column);
    grid->addWidget(rows[i].bar, row, column + 1);
    grid->addWidget(rows[i].value, row, column + 2);
  }
  grid->addWidget(ResetAllControler, 3, kSecond + 1, 1, 2);
  grid->setColumnStretch(1, 1);
  grid->setColumnStretch(kSecond + 1, 1);
  grid->setRowStretch(4, 1);

  connect(Instruments, &QComboBox::currentIndexChanged, this, [this] { InstrumentsChange(); });
  connect(TInstruments, &QComboBox::currentIndexChanged, this, [this] { TInstrumentsChange(); });
  connect(UseToneBank, &QCheckBox::clicked, this, [this] { UseToneBankClick(); });
  connect(StereoBar, &QScrollBar::valueChanged, this, [this] { StereoBarChange(); });
  connect(ReborveBar, &QScrollBar::valueChanged, this, [this] { ReborveBarChange(); });
  connect(ModulationBar, &QScrollBar::valueChanged, this, [this] { ModulationBarChange(); });
  connect(CorlasBar, &QScrollBar::valueChanged, this, [this] { CorlasBarChange(); });
  connect(BankBar, &QScrollBar::valueChanged, this, [this] { BankBarChange(); });
  connect(ResetAllControler, &QPushButton::clicked, this, [this] { ResetAllControlerClick(); });
}

void TSoundCtrl::InitInstrumentLists() {
  const QSignalBlocker blockMain(Instruments);
  const QSignalBlocker blockToneBank(TInstruments);
  Instruments->clear();
  TInstruments->clear();
  for (std::string_view name : Music::InstrumentNames) {
    const QString text = Cp932::FromBytes(std::string(name));
    Instruments->addItem(text);
    TInstruments->addItem(text);
  }
  Instruments->setCurrentIndex(0);
  TInstruments->setCurrentIndex(0);
}

void TSoundCtrl::StepInstrument(int delta) {
  Instruments->setCurrentIndex(std::clamp(Instruments->currentIndex() + delta, 0, Instruments->count() - 1));
}

void TSoundCtrl::StepToneBankInstrument(int delta) {
  TInstruments->setCurrentIndex(std::clamp(TInstruments->currentIndex() + delta, 0, TInstruments->count() - 1));
}

bool TSoundCtrl::UseToneBankChecked() const { return UseToneBank->isChecked(); }

void TSoundCtrl::BothChannels(const std::function<void(TMIDIDevice&)>& send) {
  if (!midi_) return;
  send(midi_->Channels(0));
  send(midi_->Channels(1));
}

void TSoundCtrl::SendPan() {
  // Coarse and fine both p + 64; 64 gives 128, which the channel sends as 127.
  const uint16_t pan = BothBytes(StereoBar->value() + 64);
  BothChannels([pan](TMIDIDevice& channel) { channel.SetPan(pan); });
}

void TSoundCtrl::SendReverb() {
  const auto reverb = static_cast<uint8_t>(ReborveBar->value());
  BothChannels([reverb](TMIDIDevice& channel) { channel.SetReverb(reverb); });
}

void TSoundCtrl::SendModulation() {
  const uint16_t modulation = BothBytes(ModulationBar->value());
  BothChannels([modulation](TMIDIDevice& channel) { channel.SetModulation(modulation); });
}

void TSoundCtrl::SendChorus() {
  const auto chorus = static_cast<uint8_t>(CorlasBar->value());
  BothChannels([chorus](TMIDIDevice& channel) { channel.SetChorus(chorus); });
}

void TSoundCtrl::SendBank() {
  // Bank select coarse p, fine 0.
  const auto bank = static_cast<uint16_t>(BankBar->value() << 8);
  BothChannels([bank](TMIDIDevice& channel) { channel.SetBank(bank); });
}

void TSoundCtrl::InstrumentsChange() {
  if (midi_ && Instruments->currentIndex() >= 0) {
    midi_->Channels(0).SetProgram(static_cast<uint8_t>(Instruments->currentIndex()));
  }
}

void TSoundCtrl::TInstrumentsChange() {
  if (midi_ && TInstruments->currentIndex() >= 0) {
    midi_->Channels(1).SetProgram(static_cast<uint8_t>(TInstruments->currentIndex()));
  }
}

void TSoundCtrl::UseToneBankClick() {
  if (OnUseToneBankChange) OnUseToneBankChange(UseToneBank->isChecked());
}

void TSoundCtrl::StereoBarChange() {
  Stereos->setText(QString::number(StereoBar->value()));
  SendPan();
}

void TSoundCtrl::ReborveBarChange() {
  Reborves->setText(QString::number(ReborveBar->value()));
  SendReverb();
}

void TSoundCtrl::ModulationBarChange() {
  Modulations->setText(QString::number(ModulationBar->value()));
  SendModulation();
}

void TSoundCtrl::CorlasBarChange() {
  Corlass->setText(QString::number(CorlasBar->value()));
  SendChorus();
}

void TSoundCtrl::BankBarChange() {
  Banks->setText(QString::number(BankBar->value()));
  SendBank();
}

void TSoundCtrl::ResetAllControlerClick() {
  {
    // Program 0 goes out once per channel below, whatever the boxes held.
    const QSignalBlocker blockMain(Instruments);
    const QSignalBlocker blockToneBank(TInstruments);
    Instruments->setCurrentIndex(0);
    TInstruments->setCurrentIndex(0);
  }
  if (midi_) {
    midi_->Channels(0).SetProgram(0);
    midi_->Channels(1).SetProgram(0);
  }
  // A bar that really moves runs its handler; one already in place is quiet.
  StereoBar->setValue(0);
  ReborveBar->setValue(kReverbDefault);
  ModulationBar->setValue(0);
  CorlasBar->setValue(0);
  BankBar->setValue(0);
  if (midi_) midi_->ResetAll();
}

void TSoundCtrl::ApplyToDevice() {
  if (!midi_) return;
  midi_->Channels(0).SetProgram(static_cast<uint8_t>(std::max(0, Instruments->currentIndex())));
  midi_->Channels(1).SetProgram(static_cast<uint8_t>(std::max(0, TInstruments->currentIndex())));
  SendPan();
  SendReverb();
  SendModulation();
  SendChorus();
  SendBank();
}
