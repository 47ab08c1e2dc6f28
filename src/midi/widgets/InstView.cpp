#include "midi/widgets/InstView.h"

#include "common/Codec.h"
#include "midi/MIDI.h"
#include "midi/widgets/CheckList.h"
#include "midi/widgets/ManyBtn.h"
#include "midi/widgets/RadioGroup.h"
#include "midi/widgets/ViewerBars.h"
#include "music/MusicTables.h"
#include "platform/EditBoxes.h"
#include "platform/Fonts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QSlider>
#include <QVBoxLayout>

#include <string>

namespace {

constexpr int kCellsPerCategory = 8;
constexpr int kOctaveDefault = 4;

QString InstrumentName(int program) {
  return Cp932::FromBytes(std::string(Music::InstrumentNames[program]));
}

}  // namespace

TInstViewer::TInstViewer(TMIDI& midi, QWidget* parent) : TViewerDialog(midi, kChannel, parent) {
  setObjectName(QStringLiteral("InstViewer"));
  setWindowTitle(QStringLiteral("楽器の試聴・選択"));
  BuildControls();
  FormCreate();
}

void TInstViewer::BuildControls() {
  using namespace ViewerBars;
  Categories = new TRadioGroup(QStringLiteral("カテゴリ(&T)"),
                               {QStringLiteral("ピアノ(1～8)"), QStringLiteral("クロマチック(9～16)"),
                                QStringLiteral("オルガン(17～24)"), QStringLiteral("ギター(25～32)"),
                                QStringLiteral("ベース(33～40)"), QStringLiteral("オーケストラ(41～48)"),
                                QStringLiteral("アンサンブル(49～56)"), QStringLiteral("ブラス(57～64)"),
                                QStringLiteral("リード(65～72)"), QStringLiteral("管楽器(73～80)"),
                                QStringLiteral("シンセリード(81～88)"), QStringLiteral("シンセパッド(89～96)"),
                                QStringLiteral("シンセSFX(97～104)"), QStringLiteral("エスニックMISC(105～112)"),
                                QStringLiteral("パーカッション(113～120)"), QStringLiteral("SFX(121～128)")},
                               2, this);
  Categories->setObjectName(QStringLiteral("Categories"));
  Categories->SetItemIndex(0);

  InstTest = new TManyBtn(this);
  InstTest->setObjectName(QStringLiteral("InstTest"));
  InstTest->setAccessibleName(QStringLiteral("楽器"));
  InstTest->setFixedSize(205, 197);
  InstTest->setFont(JapaneseFont(FixedFontName(), 13));
  InstTest->SetMarginErase(false);
  InstTest->SetCells(kCellsPerCategory);
  for (int j = 1; j <= kCellsPerCategory; ++j) InstTest->PutCaption(j, InstrumentName(j - 1));
  InstTest->SetCells(kCellsPerCategory);

  QVBoxLayout* testNotesLayout = MakeTestNotes();
  Octvs = new QSlider(Qt::Horizontal, TestNotes);
  Octvs->setObjectName(QStringLiteral("Octvs"));
  Octvs->setAccessibleName(QStringLiteral("オクターブ"));
  Octvs->setRange(0, 8);
  Octvs->setSingleStep(1);
  Octvs->setPageStep(1);
  Octvs->setTickPosition(QSlider::TicksBelow);
  Octvs->setTickInterval(1);
  Octvs->setValue(kOctaveDefault);
  NoteList = new TCheckList({QStringLiteral("ド"), QStringLiteral("ミ"), QStringLiteral("ソ"), QStringLiteral("シ"),
                             QStringLiteral("ド♯"), QStringLiteral("ファ"), QStringLiteral("ソ♯"),
                             QStringLiteral("ド↑")},
                            2, TestNotes);
  NoteList->setObjectName(QStringLiteral("NoteList"));
  NoteList->setAccessibleName(QStringLiteral("テスト音"));
  testNotesLayout->setSpacing(2);
  testNotesLayout->addWidget(Octvs);
  testNotesLayout->addWidget(NoteList);

  auto check = [this](const char* name, const QString& text) {
    auto* box = new QCheckBox(text, this);
    box->setObjectName(QString::fromLatin1(name));
    return box;
  };
  UseStereo = check("UseStereo", QStringLiteral("ステレオ"));
  UseReborve = check("UseReborve", QStringLiteral("残響"));
  UseModulation = check("UseModulation", QStringLiteral("ゆらぎ"));
  UseCorlas = check("UseCorlas", QStringLiteral("コーラス"));
  UseBank = check("UseBank", QStringLiteral("ﾊﾞﾘｴｰｼｮﾝ"));
  MakeBars();
  BankBar = MakeBar(this, "BankBar", 0, 127, 0);
  Banks = MakeValueLabel(this, "Banks", 0);

  Label7 = new QLabel(QStringLiteral("@"), this);
  Label7->setObjectName(QStringLiteral("Label7"));
  CallMember = new QComboBox(this);
  CallMember->setObjectName(QStringLiteral("CallMember"));
  CallMember->setAccessibleName(QStringLiteral("メンバー"));
  Label7->setBuddy(CallMember);
  InsertTo = new QLineEdit(this);
  InsertTo->setObjectName(QStringLiteral("InsertTo"));
  InsertTo->setAccessibleName(QStringLiteral("前に入れる文字列"));
  KeepWholeText(*InsertTo);
  InsertFor = new QLineEdit(this);
  InsertFor->setObjectName(QStringLiteral("InsertFor"));
  InsertFor->setAccessibleName(QStringLiteral("後に入れる文字列"));
  KeepWholeText(*InsertFor);

  MakeButtons();

  // Left the categories, in the middle the grid, right the test notes over
  // the controller rows; the text and the buttons along the bottom.
  QGridLayout* controllers = BarRows({{UseStereo, StereoBar, Stereos},
                                      {UseReborve, ReborveBar, Reborves},
                                      {UseModulation, ModulationBar, Modulations},
                                      {UseCorlas, CorlasBar, Corlass},
                                      {UseBank, BankBar, Banks}});

  auto* right = new QVBoxLayout;
  right->setSpacing(4);
  right->addWidget(TestNotes);
  right->addLayout(controllers);
  right->addStretch(1);

  auto* top = new QHBoxLayout;
  top->setSpacing(8);
  top->addWidget(Categories, 0, Qt::AlignTop);
  top->addWidget(InstTest, 0, Qt::AlignTop);
  top->addLayout(right, 1);

  auto* text = new QHBoxLayout;
  text->setSpacing(4);
  text->addWidget(Label7);
  text->addWidget(CallMember);
  text->addWidget(InsertTo, 3);
  text->addWidget(InsertFor, 2);

  auto* all = new QVBoxLayout(this);
  all->setContentsMargins(8, 8, 8, 8);
  all->setSpacing(6);
  all->addLayout(top);
  all->addLayout(text);
  all->addLayout(ButtonRow());

  Categories->OnClick = [this] { CategoriesClick(); };
  InstTest->OnMouseDown = [this](Qt::MouseButton, Qt::KeyboardModifiers, QPoint) { InstTestMouseDown(); };
  connect(Octvs, &QSlider::valueChanged, this, [this] { TestNote(); });
  NoteList->OnClickCheck = [this] { TestNote(); };
  for (QCheckBox* box : {UseStereo, UseReborve, UseModulation, UseCorlas, UseBank})
    connect(box, &QCheckBox::toggled, this, [this] { MakeNoteMsg(); });
  connect(BankBar, &QScrollBar::valueChanged, this, [this] { BankBarChange(); });
  ConnectShared();

  resize(676, 276);
}

void TInstViewer::FormCreate() {
  StartTestNotes(*NoteList, 0);
  for (std::string_view letter : Music::MemberLetters) CallMember->addItem(Cp932::FromBytes(std::string(letter)));
  CallMember->setCurrentIndex(-1);
  MakeNoteMsg();
}

void TInstViewer::InstTestMouseDown() {
  Channel().SetProgram(static_cast<uint8_t>(kCellsPerCategory * Categories->ItemIndex() + InstTest->CurrentCell() - 1));
  TestNote();
  MakeNoteMsg();
}

void TInstViewer::CategoriesClick() {
  const int first = kCellsPerCategory * Categories->ItemIndex();
  for (int j = 1; j <= kCellsPerCategory; ++j) InstTest->PutCaption(j, InstrumentName(first + j - 1));
  InstTest->SetCells(InstTest->Cells());
}

void TInstViewer::TestNote() {
  Channel().AllNotesOff();
  const int base = 12 * (Octvs->value() + 1);
  TNoteArray notes;
  for (int i = 0; i < NoteList->Count(); ++i)
    notes.push_back(NoteList->Checked(i) ? static_cast<uint8_t>(base + kNoteOffsets[i]) : Music::NoTone);
  Channel().NoteOn(notes);
}

void TInstViewer::MakeNoteMsg() {
  const int program = Channel().Program();
  QString before = QStringLiteral("P%1 ").arg(program + 1);
  if (UseBank->isChecked()) before += QStringLiteral("/") + Banks->text() + QStringLiteral(" ");
  if (UseStereo->isChecked()) before += QStringLiteral("S") + Stereos->text() + QStringLiteral(" ");
  if (UseReborve->isChecked()) before += QStringLiteral("R") + Reborves->text() + QStringLiteral(" ");
  if (UseModulation->isChecked()) before += QStringLiteral("W") + Modulations->text() + QStringLiteral(" ");
  if (UseCorlas->isChecked()) before += QStringLiteral("Q") + Corlass->text() + QStringLiteral(" ");
  InsertTo->setText(before);
  InsertFor->setText(QStringLiteral(";") + InstrumentName(program));
}

void TInstViewer::BarChanged() { MakeNoteMsg(); }

void TInstViewer::BankBarChange() {
  const int p = BankBar->value();
  Banks->setText(QString::number(p));
  Channel().SetBank(static_cast<uint16_t>(p << 8));
  MakeNoteMsg();
}

void TInstViewer::ResetDevClick() {
  TViewerDialog::ResetDevClick();
  BankBar->setValue(0);
  // Moving the octave plays the test notes again.
  Octvs->setValue(kOctaveDefault);
}

QString TInstViewer::TextBefore() const {
  if (CallMember->currentIndex() >= 0 && !CallMember->currentText().isEmpty())
    return QStringLiteral("@%1  %2").arg(CallMember->currentText(), InsertTo->text());
  return InsertTo->text();
}

QString TInstViewer::TextAfter() const { return InsertFor->text(); }

void TInstViewer::InstListClick(TMIDI& midi, TNuvoEdit& edit, QWidget* parent) {
  TInstViewer viewer(midi, parent);
  viewer.ExecToEditor(edit);
}
