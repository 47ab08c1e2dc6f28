#include "midi/widgets/ViewerDialog.h"

#include "editor/widgets/NuvoEdit.h"
#include "midi/MIDI.h"
#include "midi/widgets/CheckList.h"
#include "midi/widgets/ViewerBars.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

TViewerDialog::TViewerDialog(TMIDI& midi, int channel, QWidget* parent)
    : QDialog(parent), midi_(midi), channel_(channel) {}

TMIDIDevice& TViewerDialog::Channel() { return midi_.Channels(channel_); }

QPushButton* TViewerDialog::MakeButton(const char* name, const QString& text) {
  auto* b = new QPushButton(text, this);
  b->setObjectName(QString::fromLatin1(name));
  b->setAutoDefault(false);
  return b;
}

void TViewerDialog::MakeBars() {
  using namespace ViewerBars;
  StereoBar = MakeBar(this, "StereoBar", -64, 64, 0);
  ReborveBar = MakeBar(this, "ReborveBar", 0, 127, kReverbDefault);
  ModulationBar = MakeBar(this, "ModulationBar", 0, 127, 0);
  CorlasBar = MakeBar(this, "CorlasBar", 0, 127, 0);
  Stereos = MakeValueLabel(this, "Stereos", 0);
  Reborves = MakeValueLabel(this, "Reborves", kReverbDefault);
  Modulations = MakeValueLabel(this, "Modulations", 0);
  Corlass = MakeValueLabel(this, "Corlass", 0);
}

QVBoxLayout* TViewerDialog::MakeTestNotes() {
  TestNotes = new QGroupBox(QStringLiteral("テスト音(&T)"), this);
  TestNotes->setObjectName(QStringLiteral("TestNotes"));
  auto* layout = new QVBoxLayout(TestNotes);
  layout->setContentsMargins(6, 2, 6, 6);
  return layout;
}

void TViewerDialog::MakeButtons() {
  StopVol = MakeButton("StopVol", QStringLiteral("停止(&S)"));
  ResetDev = MakeButton("ResetDev", QStringLiteral("ﾘｾｯﾄ(&R)"));
  Close = MakeButton("Close", QStringLiteral("閉じる(&C)"));
  SetCall = MakeButton("SetCall", QStringLiteral("ｴﾃﾞｨﾀへ(&E)"));
  SetCall->setDefault(true);
}

QGridLayout* TViewerDialog::BarRows(std::initializer_list<BarRow> rows) {
  auto* grid = new QGridLayout;
  grid->setHorizontalSpacing(4);
  grid->setVerticalSpacing(2);
  int row = 0;
  for (const BarRow& r : rows) {
    r.bar->setAccessibleName(r.caption->text());
    grid->addWidget(r.caption, row, 0);
    grid->addWidget(r.bar, row, 1);
    grid->addWidget(r.value, row, 2);
    ++row;
  }
  grid->setColumnStretch(1, 1);
  return grid;
}

QHBoxLayout* TViewerDialog::ButtonRow() {
  auto* buttons = new QHBoxLayout;
  buttons->setSpacing(6);
  buttons->addWidget(StopVol);
  buttons->addWidget(ResetDev);
  buttons->addStretch(1);
  buttons->addWidget(SetCall);
  buttons->addWidget(Close);
  return buttons;
}

void TViewerDialog::ConnectShared() {
  connect(StereoBar, &QScrollBar::valueChanged, this, [this] { StereoBarChange(); });
  connect(ReborveBar, &QScrollBar::valueChanged, this, [this] { ReborveBarChange(); });
  connect(ModulationBar, &QScrollBar::valueChanged, this, [this] { ModulationBarChange(); });
  connect(CorlasBar, &QScrollBar::valueChanged, this, [this] { CorlasBarChange(); });
  connect(StopVol, &QPushButton::clicked, this, [this] { StopVolClick(); });
  connect(ResetDev, &QPushButton::clicked, this, [this] { ResetDevClick(); });
  connect(Close, &QPushButton::clicked, this, &QDialog::reject);
  connect(SetCall, &QPushButton::clicked, this, &QDialog::accept);
}

void TViewerDialog::StartTestNotes(TCheckList& list, int ticked) {
  // Without a device nothing could sound: the test notes stay unticked and
  // cannot be ticked.
  const bool open = midi_.IsOpen();
  list.setEnabled(open);
  if (open) list.SetChecked(ticked, true);
  Channel().ResetChannel();
}

void TViewerDialog::BarChanged() {}

void TViewerDialog::StereoBarChange() {
  const int p = StereoBar->value();
  Stereos->setText(ViewerBars::PanText(p));
  Channel().SetPan(ViewerBars::BothBytes(p + 64));
  BarChanged();
}

void TViewerDialog::ReborveBarChange() {
  const int p = ReborveBar->value();
  Reborves->setText(QString::number(p));
  Channel().SetReverb(static_cast<uint8_t>(p));
  BarChanged();
}

void TViewerDialog::ModulationBarChange() {
  const int p = ModulationBar->value();
  Modulations->setText(QString::number(p));
  Channel().SetModulation(ViewerBars::BothBytes(p));
  BarChanged();
}

void TViewerDialog::CorlasBarChange() {
  const int p = CorlasBar->value();
  Corlass->setText(QString::number(p));
  Channel().SetChorus(static_cast<uint8_t>(p));
  BarChanged();
}

void TViewerDialog::StopVolClick() { midi_.AllNotesOffAll(); }

void TViewerDialog::ResetDevClick() {
  Channel().ResetChannel();
  // Each control that moves runs its own handler; those already at their
  // start values stay quiet.
  ReborveBar->setValue(ViewerBars::kReverbDefault);
  StereoBar->setValue(0);
  ModulationBar->setValue(0);
  CorlasBar->setValue(0);
}

void TViewerDialog::done(int result) {
  midi_.AllNotesOffAll();
  QDialog::done(result);
}

QString TViewerDialog::TextAfter() const { return QString(); }

void TViewerDialog::ExecToEditor(TNuvoEdit& edit) {
  if (exec() != QDialog::Accepted) return;
  edit.WrapSelection(TextBefore(), TextAfter());
  edit.setFocus();
}
