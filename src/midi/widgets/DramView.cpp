#include "midi/widgets/DramView.h"

#include "common/Codec.h"
#include "dialogs/HistoryCombo.h"
#include "midi/MIDI.h"
#include "midi/widgets/CheckList.h"
#include "midi/widgets/ManyBtn.h"
#include "midi/widgets/RadioGroup.h"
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
#include <utility>

namespace {

constexpr int kCellsPerOctave = Music::DrumsPerOctave;
constexpr int kOctaves = 6;

QString DrumCaption(int index) {
  return Cp932::FromBytes(
      std::string(index < Music::DrumCount ? Music::DrumNames[index] : Music::UnknownDrumName));
}

}  // namespace

TDramViewer::TDramViewer(TMIDI& midi, QWidget* parent) : TViewerDialog(midi, kChannel, parent) {
  setObjectName(QStringLiteral("DramViewer"));
  setWindowTitle(QStringLiteral("ドラムの視聴・選択"));
  BuildControls();
  FormCreate();
}

void TDramViewer::BuildControls() {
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

  SetStereo = MakeButton("SetStereo", QStringLiteral("ステレオ"));
  SetReborve = MakeButton("SetReborve", QStringLiteral("残響"));
  SetModulation = MakeButton("SetModulation", QStringLiteral("ゆらぎ"));
  SetCorlas = MakeButton("SetCorlas", QStringLiteral("コーラス"));
  MakeBars();

  QVBoxLayout* testNotesLayout = MakeTestNotes();
  PitchList = new TCheckList({QStringLiteral("ピッチ++"), QStringLiteral("ピッチ+"), QStringLiteral("原音"),
                              QStringLiteral("ピッチ-"), QStringLiteral("ピッチ--")},
                             1, TestNotes);
  PitchList->setObjectName(QStringLiteral("PitchList"));
  PitchList->setAccessibleName(QStringLiteral("テスト音"));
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

  MakeButtons();

  // Top: the octaves beside the grid; then the controller rows beside the
  // pitch bends; the hint, the pattern and the buttons along the bottom.
  auto* top = new QHBoxLayout;
  top->setSpacing(8);
  top->addWidget(Categories);
  top->addWidget(DramTest, 0, Qt::AlignTop);
  top->addStretch(1);

  QGridLayout* controllers = BarRows({{SetStereo, StereoBar, Stereos},
                                      {SetReborve, ReborveBar, Reborves},
                                      {SetModulation, ModulationBar, Modulations},
                                      {SetCorlas, CorlasBar, Corlass}});
  // The row's caption button moves the focus to its bar.
  for (auto [caption, bar] : {std::pair{SetStereo, StereoBar}, std::pair{SetReborve, ReborveBar},
                              std::pair{SetModulation, ModulationBar}, std::pair{SetCorlas, CorlasBar}})
    connect(caption, &QPushButton::clicked, bar, [bar] { bar->setFocus(); });
  auto* middle = new QHBoxLayout;
  middle->setSpacing(8);
  middle->addLayout(controllers, 1);
  middle->addWidget(TestNotes);

  auto* pattern = new QHBoxLayout;
  pattern->addWidget(Label1);
  pattern->addWidget(Pattern, 1);

  auto* all = new QVBoxLayout(this);
  all->setContentsMargins(8, 8, 8, 8);
  all->setSpacing(6);
  all->addLayout(top);
  all->addLayout(middle);
  all->addWidget(Label2);
  all->addLayout(pattern);
  all->addLayout(ButtonRow());

  Categories->OnClick = [this] { CategoriesClick(); };
  DramTest->OnMouseDown = [this](Qt::MouseButton, Qt::KeyboardModifiers shift, QPoint) { DramTestMouseDown(shift); };
  PitchList->OnClickCheck = [this] { TestNote(); };
  TestNotes->installEventFilter(this);
  ConnectShared();

  resize(380, 279);
}

bool TDramViewer::eventFilter(QObject* watched, QEvent* event) {
  // A click on the test-note frame plays the drum again.
  if (watched == TestNotes && event->type() == QEvent::MouseButtonRelease) TestNote();
  return QDialog::eventFilter(watched, event);
}

void TDramViewer::FormCreate() {
  StartTestNotes(*PitchList, 2);  // 原音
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

QString TDramViewer::PatternText() const { return Pattern->currentText(); }

QString TDramViewer::TextBefore() const { return PatternText(); }

void TDramViewer::DramListClick(TMIDI& midi, TNuvoEdit& edit, QWidget* parent) {
  TDramViewer viewer(midi, parent);
  viewer.ExecToEditor(edit);
  // The pattern box stores its text in the history as the dialog goes.
}
