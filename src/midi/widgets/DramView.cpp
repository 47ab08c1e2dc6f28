#include "midi/widgets/DramView.h"

#include "common/Codec.h"
#include "dialogs/HistoryCombo.h"
#include "editor/widgets/NuvoEdit.h"
#include "midi/MIDI.h"
#include "midi/widgets/CheckList.h"
#include "midi/widgets/ManyBtn.h"
#include "midi/widgets/RadioGroup.h"
#include "midi/widgets/ViewerBars.h"
#include "music/MusicTables.h"
#include "platform/Fonts.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include <string>

namespace {

constexpr int kCellsPerOctave = Music::DrumsPerOctave;
constexpr int kOctaves = 6;

QString DrumCaption(int index) {
  return Cp932::FromBytes(
      std::string(index < Music::DrumCount ? Music::DrumNames[index] : Music::UnknownDrumName));
}

}  // namespace

TDramViewer::TDramViewer(TMIDI& midi, QWidget* parent) : QDialog(parent), midi_(midi) {
  setObjectName(QStringLiteral("DramViewer"));
  setWindowTitle(QStringLiteral("ドラムの視聴・選択"));
  BuildControls();
  FormCreate();
}

TMIDIDevice& TDramViewer::Channel() { return midi_.Channels(kChannel); }

void TDramViewer::BuildControls() {
  using namespace ViewerBars;
  QStringList octaves;
  for (int c = 1; c <= kOctaves; ++c) octaves << QStringLiteral("o%1").arg(c);
  Categories = new TRadioGroup(QStringLiteral("カテゴリ(&L)"), octaves, 1, this);
  Categories->setObjectName(QStringLiteral("Categories"));
  Categories->SetItemIndex(0);

  DramTest = new TManyBtn(this);
  DramTest->setObjectName(QStringLiteral("DramTest"));
  DramTest->setAccessibleName(QStringLiteral("ドラム"));
  DramTest->setFixedSize(269, 113);
  DramTest->setFont(JapaneseFont(UiFontName(), 13));
  DramTest->SetMarginErase(false);
  DramTest->SetCols(2);
  DramTest->SetCells(kCellsPerOctave);
  for (int j = 1; j <= kCellsPerOctave; ++j) DramTest->PutCaption(j, DrumCaption(j - 1));
  DramTest->SetCells(kCellsPerOctave);

  auto rowCaption = [this](const char* name, const QString& text) {
    auto* b = new QPushButton(text, this);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    return b;
  };
  SetStereo = rowCaption("SetStereo", QStringLiteral("ステレオ"));
  SetReborve = rowCaption("SetReborve", QStringLiteral("残響"));
  SetModulation = rowCaption("SetModulation", QStringLiteral("ゆらぎ"));
  SetCorlas = rowCaption("SetCorlas", QStringLiteral("コーラス"));
  StereoBar = MakeBar(this, "StereoBar", -64, 64, 0);
  ReborveBar = MakeBar(this, "ReborveBar", 0, 127, kReverbDefault);
  ModulationBar = MakeBar(this, "ModulationBar", 0, 127, 0);
  CorlasBar = MakeBar(this, "CorlasBar", 0, 127, 0);
  Stereos = MakeValueLabel(this, "Stereos", 0);
  Reborves = MakeValueLabel(this, "Reborves", kReverbDefault);
  Modulations = MakeValueLabel(this, "Modulations", 0);
  Corlass = MakeValueLabel(this, "Corlass", 0);

  TestNotes = new QGroupBox(QStringLiteral("テスト音(&T)"), this);
  TestNotes->setObjectName(QStringLiteral("TestNotes"));
  PitchList = new TCheckList({QStringLiteral("ピッチ++"), QStringLiteral("ピッチ+"), QStringLiteral("原音"),
                              QStringLiteral("ピッチ-"), QStringLiteral("ピッチ--")},
                             1, TestNotes);
  PitchList->setObjectName(QStringLiteral("PitchList"));
  PitchList->setAccessibleName(QStringLiteral("テスト音"));
  auto* testNotesLayout = new QVBoxLayout(TestNotes);
  testNotesLayout->setContentsMargins(6, 2, 6, 6);
  testNotesLayout->addWidget(PitchList);

  Label2 = new QLabel(QStringLiteral("ドラム名ボタンをクリックで試聴、Shiftキー同時押しで下にそう入"), this);
  Label2->setObjectName(QStringLiteral("Label2"));
  Label2->setAlignment(Qt::AlignCenter);
  Label1 = new QLabel(QStringLiteral("パターン(&P)"), this);
  Label1->setObjectName(QStringLiteral("Label1"));
  Pattern = new THistoryCombo(this);
  Pattern->setObjectName(QStringLiteral("Pattern"));
  Pattern->setAccessibleName(QStringLiteral("パターン"));
  UseHistoryList(*Pattern, kPatternHistory);
  Pattern->SetHistoryCount(kPatternHistoryCount);
  Pattern->SetTopOfNew(false);
  Label1->setBuddy(Pattern);

  StopVol = rowCaption("StopVol", QStringLiteral("停止(&S)"));
  ResetDev = rowCaption("ResetDev", QStringLiteral("ﾘｾｯﾄ(&R)"));
  Close = rowCaption("Close", QStringLiteral("閉じる(&C)"));
  SetCall = rowCaption("SetCall", QStringLiteral("ｴﾃﾞｨﾀへ(&E)"));
  SetCall->setDefault(true);

  // Top: the octaves beside the grid; then the controller rows beside the
  // pitch bends; the hint, the pattern and the buttons along the bottom.
  auto* top = new QHBoxLayout;
  top->setSpacing(8);
  top->addWidget(Categories);
  top->addWidget(DramTest, 0, Qt::AlignTop);
  top->addStretch(1);

  auto* controllers = new QGridLayout;
  controllers->setHorizontalSpacing(4);
  controllers->setVerticalSpacing(2);
  const struct {
    QPushButton* caption;
    QScrollBar* bar;
    QLabel* value;
  } rows[] = {{SetStereo, StereoBar, Stereos},
              {SetReborve, ReborveBar, Reborves},
              {SetModulation, ModulationBar, Modulations},
              {SetCorlas, CorlasBar, Corlass}};
  int row = 0;
  for (const auto& r : rows) {
    r.bar->setAccessibleName(r.caption->text());
    // The row's caption button moves the focus to its bar.
    QScrollBar* bar = r.bar;
    connect(r.caption, &QPushButton::clicked, bar, [bar] { bar->setFocus(); });
    controllers->addWidget(r.caption, row, 0);
    controllers->addWidget(r.bar, row, 1);
    controllers->addWidget(r.value, row, 2);
    ++row;
  }
  controllers->setColumnStretch(1, 1);
  auto* middle = new QHBoxLayout;
  middle->setSpacing(8);
  middle->addLayout(controllers, 1);
  middle->addWidget(TestNotes);

  auto* pattern = new QHBoxLayout;
  pattern->addWidget(Label1);
  pattern->addWidget(Pattern, 1);

  auto* buttons = new QHBoxLayout;
  buttons->setSpacing(6);
  buttons->addWidget(StopVol);
  buttons->addWidget(ResetDev);
  buttons->addStretch(1);
  buttons->addWidget(SetCall);
  buttons->addWidget(Close);

  auto* all = new QVBoxLayout(this);
  all->setContentsMargins(8, 8, 8, 8);
  all->setSpacing(6);
  all->addLayout(top);
  all->addLayout(middle);
  all->addWidget(Label2);
  all->addLayout(pattern);
  all->addLayout(buttons);

  Categories->OnClick = [this] { CategoriesClick(); };
  DramTest->OnMouseDown = [this](Qt::MouseButton, Qt::KeyboardModifiers shift, QPoint) { DramTestMouseDown(shift); };
  PitchList->OnClickCheck = [this] { TestNote(); };
  TestNotes->installEventFilter(this);
  connect(StereoBar, &QScrollBar::valueChanged, this, [this] { StereoBarChange(); });
  connect(ReborveBar, &QScrollBar::valueChanged, this, [this] { ReborveBarChange(); });
  connect(ModulationBar, &QScrollBar::valueChanged, this, [this] { ModulationBarChange(); });
  connect(CorlasBar, &QScrollBar::valueChanged, this, [this] { CorlasBarChange(); });
  connect(StopVol, &QPushButton::clicked, this, [this] { StopVolClick(); });
  connect(ResetDev, &QPushButton::clicked, this, [this] { ResetDevClick(); });
  connect(Close, &QPushButton::clicked, this, &QDialog::reject);
  connect(SetCall, &QPushButton::clicked, this, &QDialog::accept);

  resize(380, 279);
}

bool TDramViewer::eventFilter(QObject* watched, QEvent* event) {
  // A click on the test-note frame plays the drum again.
  if (watched == TestNotes && event->type() == QEvent::MouseButtonRelease) TestNote();
  return QDialog::eventFilter(watched, event);
}

void TDramViewer::FormCreate() {
  const bool open = midi_.IsOpen();
  PitchList->setEnabled(open);
  if (open) PitchList->SetChecked(2, true);
  Channel().ResetChannel();
}

void TDramViewer::CategoriesClick() {
  const int first = kCellsPerOctave * Categories->ItemIndex();
  for (int j = 1; j <= kCellsPerOctave; ++j) DramTest->PutCaption(j, DrumCaption(first + j - 1));
  DramTest->SetCells(DramTest->Cells());
}

void TDramViewer::TestNote() {
  Channel().AllNotesOff();
  const int note = 12 * (Categories->ItemIndex() + 2) + DramTest->CurrentCell() - 1;
  for (int i = 0; i < PitchList->Count(); ++i) {
    if (!PitchList->Checked(i)) continue;
    // The bend's upper seven bits in the low byte, the lower seven (0) in the high.
    Channel().SetPitchBend(static_cast<uint16_t>(64 + kPitchOffsets[i]));
    Channel().NoteOn({static_cast<uint8_t>(note)});
  }
}

void TDramViewer::DramTestMouseDown(Qt::KeyboardModifiers shift) {
  TestNote();
  if (shift & Qt::ShiftModifier) WriteDrum();
}

void TDramViewer::WriteDrum() {
  const int c = Categories->ItemIndex();
  const int k = DramTest->CurrentCell();
  QString octave;
  if (LastCategory && *LastCategory == c - 1) octave = QStringLiteral("<");
  else if (LastCategory && *LastCategory == c + 1) octave = QStringLiteral(">");
  else if (!LastCategory || *LastCategory != c) octave = QStringLiteral("o%1").arg(c + 1);
  // Drums are written with the Italian names whatever the notation.
  const QString name = Cp932::FromBytes(std::string(Music::NoteNames[Music::Italy][k - 1]));
  QLineEdit* box = Pattern->lineEdit();
  box->insert(octave);
  box->insert(name);
  LastCategory = c;
}

void TDramViewer::StereoBarChange() {
  const int p = StereoBar->value();
  Stereos->setText(ViewerBars::PanText(p));
  Channel().SetPan(ViewerBars::BothBytes(p + 64));
}

void TDramViewer::ReborveBarChange() {
  const int p = ReborveBar->value();
  Reborves->setText(QString::number(p));
  Channel().SetReverb(static_cast<uint8_t>(p));
}

void TDramViewer::ModulationBarChange() {
  const int p = ModulationBar->value();
  Modulations->setText(QString::number(p));
  Channel().SetModulation(ViewerBars::BothBytes(p));
}

void TDramViewer::CorlasBarChange() {
  const int p = CorlasBar->value();
  Corlass->setText(QString::number(p));
  Channel().SetChorus(static_cast<uint8_t>(p));
}

void TDramViewer::StopVolClick() { midi_.AllNotesOffAll(); }

void TDramViewer::ResetDevClick() {
  Channel().ResetChannel();
  ReborveBar->setValue(ViewerBars::kReverbDefault);
  StereoBar->setValue(0);
  ModulationBar->setValue(0);
  CorlasBar->setValue(0);
}

void TDramViewer::done(int result) {
  midi_.AllNotesOffAll();
  QDialog::done(result);
}

QString TDramViewer::PatternText() const { return Pattern->currentText(); }

void TDramViewer::DramListClick(TMIDI& midi, TNuvoEdit& edit, QWidget* parent) {
  TDramViewer viewer(midi, parent);
  if (viewer.exec() == QDialog::Accepted) {
    edit.WrapSelection(viewer.PatternText(), QString());
    edit.setFocus();
  }
  // The pattern box stores its text in the history as the dialog goes.
}
