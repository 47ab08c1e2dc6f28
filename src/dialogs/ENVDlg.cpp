#include "dialogs/ENVDlg.h"

#include "common/AppDir.h"
#include "common/Prompt.h"
#include "dialogs/ColorCombo.h"
#include "dialogs/FontNameCombo.h"
#include "editor/ColoringFile.h"
#include "editor/Settings.h"
#include "editor/widgets/EditorLook.h"
#include "platform/EditBoxes.h"
#include "platform/HelpViewer.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QRegularExpression>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The hint texts keep their classic line breaks ("\r").
QString Tip(const char16_t* text) { return QString::fromUtf16(text).replace(u'\r', u'\n'); }

QString WithoutMnemonic(QString caption) {
  caption.remove(QRegularExpression(QStringLiteral("\\(&.\\)")));
  return caption.remove(u'&');
}

QLabel* BuddyLabel(const QString& caption, QWidget* buddy) {
  auto* label = new QLabel(caption);
  NameByLabel(*label, *buddy);
  // Paths and names are kept whole, however long.
  if (auto* edit = qobject_cast<QLineEdit*>(buddy)) KeepWholeText(*edit);
  return label;
}

// The rows of the path grid and the file filters of their choosers.
struct TPathRow {
  const char16_t* caption;
  const char16_t* filter;
};
constexpr TPathRow kPathRows[3] = {
    {u"Zelmoファイルパス", u"Zelmo.exe|Zelmo.exe|"},
    {u"Transkoファイルパス", u"Transko.exe|Transko.exe|"},
    {u"オフラインマニュアル", u"オフラインマニュアル(o_index?.htm)|o_index?.htm|"},
};

const QString kZclFilter = QStringLiteral("Orlenta色分けファイル(*.zcl)|*.zcl|");

constexpr int kMemberEntry = kWorkingColorCount;  // "メンバ･フィンガー宣言", after the 17 colours

}  // namespace

TOrlentaENVDialog::TOrlentaENVDialog(const TENVContext& context, const TENVValues& values, QWidget* parent)
    : QDialog(parent), context_(context), values_(values) {
  setObjectName(QStringLiteral("OrlentaENVDialog"));
  setWindowTitle(QStringLiteral("作曲環境の設定"));
  setAccessibleName(windowTitle());
  setModal(true);

  PageControl = new QTabWidget(this);
  PageControl->setObjectName(QStringLiteral("PageControl"));
  PageControl->setAccessibleName(QStringLiteral("設定のページ"));
  PageControl->addTab(BuildSelfData(), QStringLiteral("個人情報(&I)"));
  PageControl->addTab(BuildBasicProps(), QStringLiteral("基本設定(&B)"));
  PageControl->addTab(BuildPlaysProp(), QStringLiteral("演奏設定(&P)"));
  PageControl->addTab(BuildColoringProps(), QStringLiteral("色分け(&C)"));

  auto* buttons = new QDialogButtonBox(this);
  OKBtn = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
  OKBtn->setObjectName(QStringLiteral("OKBtn"));
  OKBtn->setDefault(true);
  CancelBtn = buttons->addButton(QStringLiteral("キャンセル"), QDialogButtonBox::RejectRole);
  CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
  HelpBtn = buttons->addButton(QStringLiteral("ヘルプ(&H)"), QDialogButtonBox::HelpRole);
  HelpBtn->setObjectName(QStringLiteral("HelpBtn"));
  for (QPushButton* b : {OKBtn, CancelBtn, HelpBtn}) b->setAccessibleName(WithoutMnemonic(b->text()));
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(buttons, &QDialogButtonBox::helpRequested, this, &TOrlentaENVDialog::HelpBtnClick);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(PageControl);
  layout->addWidget(buttons);

  FillFromValues();
  if (parent) {
    adjustSize();
    move(parent->geometry().center() - rect().center());
  }
}

// ---------------------------------------------------------------------------
// Pages

QWidget* TOrlentaENVDialog::BuildSelfData() {
  auto* page = new QWidget;
  page->setObjectName(QStringLiteral("SelfData"));
  auto* form = new QFormLayout(page);
  auto addEdit = [&](QLineEdit*& edit, const char* name, const QString& caption, const char16_t* tip) {
    edit = new QLineEdit;
    edit->setObjectName(QLatin1String(name));
    edit->setToolTip(Tip(tip));
    form->addRow(BuddyLabel(caption, edit), edit);
  };
  addEdit(Name, "Name", QStringLiteral("あなたの名前(&N)"),
          u"あなたの名前を入力します。\rこれは、新規作成時のダイアログで使用されます。");
  addEdit(Addr, "Addr", QStringLiteral("メールアドレス(&M)"),
          u"あなたのメールアドレスを入力します。\rこれは、新規作成時のダイアログで使用されます。");
  addEdit(HP, "HP", QStringLiteral("ホームページ(&H)"),
          u"あなたのホームページURLがあれば、入力します。\rこれは、新規作成時のダイアログで使用されます。");
  return page;
}

QWidget* TOrlentaENVDialog::BuildBasicProps() {
  auto* page = new QWidget;
  page->setObjectName(QStringLiteral("BasicProps"));
  auto* layout = new QVBoxLayout(page);

  PathList = new QTableWidget(3, 2);
  PathList->setObjectName(QStringLiteral("PathList"));
  PathList->setAccessibleName(QStringLiteral("ファイルパス"));
  PathList->setHorizontalHeaderLabels({QString(), QStringLiteral("パス")});
  PathList->verticalHeader()->hide();
  PathList->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
  PathList->horizontalHeader()->setStretchLastSection(true);
  PathList->setSelectionBehavior(QAbstractItemView::SelectRows);
  PathList->setSelectionMode(QAbstractItemView::SingleSelection);
  PathList->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked |
                            QAbstractItemView::AnyKeyPressed);
  for (int row = 0; row < 3; ++row) {
    auto* caption = new QTableWidgetItem(QString::fromUtf16(kPathRows[row].caption));
    caption->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    PathList->setItem(row, 0, caption);
    PathList->setItem(row, 1, new QTableWidgetItem);
  }
  PathList->resizeColumnToContents(0);
  PathList->setFixedHeight(PathList->horizontalHeader()->sizeHint().height() + 3 * PathList->rowHeight(0) + 4);
  connect(PathList, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { PathListDblClick(row); });
  if (!context_.ReadPaths || !context_.WritePaths) {
    PathList->setEnabled(false);
    PathList->setToolTip(QStringLiteral("Zelmoとの連携が組み込まれていないため、パスは設定できません。"));
  } else {
    PathList->setToolTip(Tip(u"それぞれのファイルパスを設定します。\rこの設定は、レジストリに保存されます。\r"
                             u"項目をダブルクリックすると、ファイルを参照できます。"));
  }
  layout->addWidget(PathList);

  auto* grid = new QGridLayout;
  MIDIDevice = new QComboBox;
  MIDIDevice->setObjectName(QStringLiteral("MIDIDevice"));
  MIDIDevice->setToolTip(Tip(u"Orlenta内で使用する、MIDIデバイスを選択します。\r(デフォルト：MIDIマッパー)"));
  MIDIDevice->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  MIDIDevice->setMinimumContentsLength(24);
  grid->addWidget(BuddyLabel(QStringLiteral("MIDIデバイス(&D)"), MIDIDevice), 0, 0);
  grid->addWidget(MIDIDevice, 0, 1);
  MIDIInput = new QComboBox;
  MIDIInput->setObjectName(QStringLiteral("MIDIInput"));
  MIDIInput->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  MIDIInput->setMinimumContentsLength(24);
  grid->addWidget(BuddyLabel(QStringLiteral("MIDI入力(&I)"), MIDIInput), 1, 0);
  grid->addWidget(MIDIInput, 1, 1);
  SeparateChar = new QLineEdit;
  SeparateChar->setObjectName(QStringLiteral("SeparateChar"));
  SeparateChar->setToolTip(Tip(u"ファイル内の小節区切りなどで使用する区切り文字(セパレータ)を指定します。\r"
                               u"セパレータはZelmoの文法で無視されるものにしてください。\r(デフォルト：|)"));
  SeparateChar->setMaximumWidth(120);
  grid->addWidget(BuddyLabel(QStringLiteral("使用するセパレータ文字(&E)"), SeparateChar), 2, 0);
  grid->addWidget(SeparateChar, 2, 1, Qt::AlignLeft);
  grid->setColumnStretch(1, 1);
  layout->addLayout(grid);

  auto* keymap = new QGroupBox(QStringLiteral("キーボードの使用キーマップ(&M)"));
  keymap->setObjectName(QStringLiteral("UseKeymap"));
  keymap->setToolTip(Tip(u"鍵盤モードでのキーマップを指定します。\r調べた限りでは、\r"
                         u"全角半角キーのあるキーボードの場合、106キーボード用キーマップ\r"
                         u"ない場合、101キーボード用キーマップを使用します。"));
  keymap->setAccessibleName(QStringLiteral("キーボードの使用キーマップ"));
  UseKeymap = new QButtonGroup(keymap);
  auto* keymapLayout = new QVBoxLayout(keymap);
  const QString maps[2] = {QStringLiteral("101キーボード用キーマップ"), QStringLiteral("106キーボード用キーマップ")};
  for (int i = 0; i < 2; ++i) {
    auto* radio = new QRadioButton(maps[i]);
    radio->setObjectName(QStringLiteral("UseKeymap%1").arg(i));
    radio->setAccessibleName(maps[i]);
    UseKeymap->addButton(radio, i);
    keymapLayout->addWidget(radio);
  }
  layout->addWidget(keymap);
  layout->addStretch(1);
  return page;
}

QWidget* TOrlentaENVDialog::BuildPlaysProp() {
  auto* page = new QWidget;
  page->setObjectName(QStringLiteral("PlaysProp"));
  auto* layout = new QVBoxLayout(page);

  // One group: a default entry with its ellipsis button, a list, three buttons.
  auto group = [&](const QString& title, const char* groupName, QLineEdit*& edit, const char* editName,
                   const QString& editCaption, const char16_t* editTip, QListWidget*& list, const char* listName,
                   const char16_t* listTip, QPushButton*& add, const char* addName, const QString& addCaption,
                   const char16_t* addTip, QPushButton*& remove, const char* removeName, const QString& removeCaption,
                   QPushButton*& change, const char* editButtonName) {
    auto* box = new QGroupBox(title);
    box->setObjectName(QLatin1String(groupName));
    auto* grid = new QGridLayout(box);
    edit = new QLineEdit;
    edit->setObjectName(QLatin1String(editName));
    edit->setToolTip(Tip(editTip));
    auto* ellipsis = new QToolButton;
    ellipsis->setObjectName(QLatin1String(editName) + QStringLiteral("Ellipsis"));
    ellipsis->setText(QStringLiteral("..."));
    ellipsis->setAccessibleName(WithoutMnemonic(editCaption) + QStringLiteral("を編集"));
    ellipsis->setToolTip(edit->toolTip());
    auto* editRow = new QHBoxLayout;
    editRow->setSpacing(2);
    editRow->addWidget(edit);
    editRow->addWidget(ellipsis);
    grid->addWidget(BuddyLabel(editCaption, edit), 0, 0);
    grid->addLayout(editRow, 0, 1, 1, 2);
    list = new QListWidget;
    list->setObjectName(QLatin1String(listName));
    list->setToolTip(Tip(listTip));
    list->setAccessibleName(title + QStringLiteral("の一覧"));
    grid->addWidget(list, 1, 0, 1, 2);
    auto* buttons = new QVBoxLayout;
    add = new QPushButton(addCaption);
    add->setObjectName(QLatin1String(addName));
    add->setToolTip(Tip(addTip));
    remove = new QPushButton(removeCaption);
    remove->setObjectName(QLatin1String(removeName));
    remove->setToolTip(Tip(u"選択した項目を削除します。"));
    change = new QPushButton(QStringLiteral("編集(&E)"));
    change->setObjectName(QLatin1String(editButtonName));
    change->setToolTip(Tip(u"選択した項目を編集します。"));
    for (QPushButton* b : {add, remove, change}) {
      b->setAccessibleName(WithoutMnemonic(b->text()));
      buttons->addWidget(b);
    }
    remove->setEnabled(false);
    change->setEnabled(false);
    buttons->addStretch(1);
    grid->addLayout(buttons, 1, 2);
    grid->setColumnStretch(1, 1);
    layout->addWidget(box);
    return ellipsis;
  };

  QToolButton* playerEllipsis = group(
      QStringLiteral("その他のプレイヤー"), "CustomPlayers", CustomPlayer, "CustomPlayer", QStringLiteral("標準(&F)"),
      u"標準の外部プレイヤーを設定します。", CustomPlayerList, "CustomPlayerList",
      u"ドロップダウンメニューから選択できる、\rプレイヤーを設定します。", CAdd, "CAdd", QStringLiteral("追加(&P)"),
      u"プレイヤーを追加します。", CRemove, "CRemove", QStringLiteral("削除(&M)"), CEdit, "CEdit");
  QToolButton* optionEllipsis = group(
      QStringLiteral("Zelmo起動オプション"), "ZelmoOptions", ZelmoDefault, "ZelmoDefault", QStringLiteral("標準(&D)"),
      u"Zelmoを通常状態で起動したときの\rコマンドラインオプションを設定します。", CustomOpen, "CustomOpen",
      u"ドロップダウンメニューから起動するときの、\rZelmoオプションを設定します。", Add, "Add", QStringLiteral("追加(&A)"),
      u"カスタムZelmoオプションを追加します。", Remove, "Remove", QStringLiteral("削除(&R)"), Edit, "Edit");

  connect(playerEllipsis, &QToolButton::clicked, this, &TOrlentaENVDialog::CustomPlayerEllipsisClick);
  connect(CAdd, &QPushButton::clicked, this, &TOrlentaENVDialog::CAddClick);
  connect(CRemove, &QPushButton::clicked, this, &TOrlentaENVDialog::CRemoveClick);
  connect(CEdit, &QPushButton::clicked, this, &TOrlentaENVDialog::CEditClick);
  connect(CustomPlayerList, &QListWidget::itemClicked, this, &TOrlentaENVDialog::CustomPlayerListClick);
  connect(CustomPlayerList, &QListWidget::currentRowChanged, this, [this](int row) {
    if (row >= 0) CustomPlayerListClick();
  });
  connect(optionEllipsis, &QToolButton::clicked, this, &TOrlentaENVDialog::ZelmoDefaultEllipsisClick);
  connect(Add, &QPushButton::clicked, this, &TOrlentaENVDialog::AddClick);
  connect(Remove, &QPushButton::clicked, this, &TOrlentaENVDialog::RemoveClick);
  connect(Edit, &QPushButton::clicked, this, &TOrlentaENVDialog::EditClick);
  connect(CustomOpen, &QListWidget::itemClicked, this, &TOrlentaENVDialog::CustomOpenClick);
  connect(CustomOpen, &QListWidget::currentRowChanged, this, [this](int row) {
    if (row >= 0) CustomOpenClick();
  });

  // Adding and editing need the option and player dialogs.
  if (!context_.EditPlayer) {
    for (QWidget* w : std::initializer_list<QWidget*>{CAdd, playerEllipsis}) w->setEnabled(false);
    CEdit->setProperty("needsDialog", true);
  }
  if (!context_.EditOptions) {
    for (QWidget* w : std::initializer_list<QWidget*>{Add, optionEllipsis}) w->setEnabled(false);
    Edit->setProperty("needsDialog", true);
  }
  return page;
}

QWidget* TOrlentaENVDialog::BuildColoringProps() {
  auto* page = new QWidget;
  page->setObjectName(QStringLiteral("ColoringProps"));
  auto* layout = new QHBoxLayout(page);

  auto* listGroup = new QGroupBox(QStringLiteral("色分け項目"));
  listGroup->setObjectName(QStringLiteral("ColoringListGroup"));
  auto* listLayout = new QVBoxLayout(listGroup);
  ColoringList = new QListWidget;
  ColoringList->setObjectName(QStringLiteral("ColoringList"));
  ColoringList->setAccessibleName(QStringLiteral("色分け項目"));
  const QString tip = Tip(u"色分けできる項目のリストです。\r色分け項目を選択し、色を選択します。");
  ColoringList->setToolTip(tip);
  ColoringList->addItem(QStringLiteral("テキスト"));
  ColoringList->addItem(QStringLiteral("背景色"));
  for (int i = 0; i < kCategoryCount; ++i) ColoringList->addItem(CategoryCaption(i));
  ColoringList->addItem(MemberColorsCaption());
  listLayout->addWidget(ColoringList);
  auto* fileButtons = new QHBoxLayout;
  SaveToFile = new QPushButton(QStringLiteral("保存(&S)"));
  SaveToFile->setObjectName(QStringLiteral("SaveToFile"));
  SaveToFile->setToolTip(QStringLiteral("色の設定を色分けファイルに保存します。"));
  LoadFromFile = new QPushButton(QStringLiteral("読込(&L)"));
  LoadFromFile->setObjectName(QStringLiteral("LoadFromFile"));
  LoadFromFile->setToolTip(QStringLiteral("色分けファイルから色の設定を読み込みます。"));
  for (QPushButton* b : {SaveToFile, LoadFromFile}) {
    b->setAccessibleName(QStringLiteral("色分けファイルの") + WithoutMnemonic(b->text()));
    fileButtons->addWidget(b);
  }
  listLayout->addLayout(fileButtons);
  layout->addWidget(listGroup, 1);

  auto* right = new QVBoxLayout;
  MembersList = new QListWidget;
  MembersList->setObjectName(QStringLiteral("MembersList"));
  MembersList->setAccessibleName(QStringLiteral("メンバ"));
  MembersList->setToolTip(tip);
  // Four columns of four letters, filled column by column.
  MembersList->setFlow(QListView::TopToBottom);
  MembersList->setWrapping(true);
  MembersList->setResizeMode(QListView::Adjust);
  MembersList->setGridSize(QSize(48, 22));
  MembersList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  MembersList->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  MembersList->setFixedSize(4 * 48 + 8, 4 * 22 + 8);
  for (int n = 1; n <= 16; ++n) MembersList->addItem(QString(QLatin1Char(kMemberString[n - 1])));
  right->addWidget(MembersList);

  ColorCombo = new TColorCombo;
  ColorCombo->setObjectName(QStringLiteral("ColorCombo"));
  ColorCombo->setToolTip(QStringLiteral("色を選択します。"));
  right->addWidget(BuddyLabel(QStringLiteral("色(&O)："), ColorCombo));
  right->addWidget(ColorCombo);

  auto* fontGroup = new QGroupBox(QStringLiteral("フォント"));
  fontGroup->setObjectName(QStringLiteral("DefFontset"));
  auto* fontLayout = new QFormLayout(fontGroup);
  FontNames = new TFontNameCombo;
  FontNames->setObjectName(QStringLiteral("FontNames"));
  FontNames->setToolTip(QStringLiteral("エディタで使用するフォント名を選択します。"));
  FontNames->setMinimumContentsLength(14);
  FontNames->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  fontLayout->addRow(BuddyLabel(QStringLiteral("フォント名(&F)："), FontNames), FontNames);
  FontSize = new QSpinBox;
  FontSize->setObjectName(QStringLiteral("FontSize"));
  FontSize->setRange(TOrlentaSettings::kMinFontSize, TOrlentaSettings::kMaxFontSize);
  FontSize->setToolTip(QStringLiteral("エディタで使用するフォントサイズを選択します。"));
  fontLayout->addRow(BuddyLabel(QStringLiteral("サイズ(&S)："), FontSize), FontSize);
  right->addWidget(fontGroup);
  right->addStretch(1);
  layout->addLayout(right);

  connect(ColoringList, &QListWidget::currentRowChanged, this, &TOrlentaENVDialog::ColoringListClick);
  connect(MembersList, &QListWidget::currentRowChanged, this, &TOrlentaENVDialog::MembersListClick);
  connect(ColorCombo, &TColorCombo::ColorChange, this, &TOrlentaENVDialog::ColorComboChange);
  connect(SaveToFile, &QPushButton::clicked, this, &TOrlentaENVDialog::SaveToFileClick);
  connect(LoadFromFile, &QPushButton::clicked, this, &TOrlentaENVDialog::LoadFromFileClick);
  return page;
}

void TOrlentaENVDialog::FillFromValues() {
  const QStringList devices = context_.DeviceEntries ? context_.DeviceEntries() : QStringList();
  MIDIDevice->addItems(devices);
  // A stored device that is not listed now stays selectable, so OK does not
  // quietly change it.
  const int position = values_.Devicenum + 1;
  if (position >= MIDIDevice->count())
    for (int i = MIDIDevice->count(); i <= position; ++i)
      MIDIDevice->addItem(QStringLiteral("(見つからないデバイス %1)").arg(i - 1));
  MIDIDevice->setCurrentIndex(std::max(0, position));
  FillInputPorts();

  Name->setText(values_.YourName);
  Addr->setText(values_.MailAddr);
  HP->setText(values_.HomePage);
  for (int row = 0; row < 3; ++row) PathList->item(row, 1)->setText(values_.Paths[size_t(row)]);
  SeparateChar->setText(values_.SeparatorChar);
  UseKeymap->button(values_.Keymap == 1 ? 1 : 0)->setChecked(true);
  ZelmoDefault->setText(values_.CommandStr);
  CustomOpen->addItems(values_.ZelmoCostom);
  CustomPlayer->setText(values_.CustomPlayer);
  CustomPlayerList->addItems(values_.Players);
  FontNames->SetFontName(values_.FontName);
  FontSize->setValue(values_.FontSize);
  // No entry is clicked yet: removing and editing wait for one.
  CustomOpen->setCurrentRow(-1);
  CustomPlayerList->setCurrentRow(-1);
  Remove->setEnabled(false);
  Edit->setEnabled(false);
  CRemove->setEnabled(false);
  CEdit->setEnabled(false);

  MembersList->setCurrentRow(0);
  ColoringList->setCurrentRow(0);
  RefreshSwatches();
  ColoringListClick();
}

void TOrlentaENVDialog::FillInputPorts() {
  const bool available = context_.InputAvailable && context_.InputAvailable();
  MIDIInput->addItem(QStringLiteral("なし"), QString());
  const QStringList ports = available && context_.InputPorts ? context_.InputPorts() : QStringList();
  for (const QString& port : ports) MIDIInput->addItem(port, port);
  // The saved port under the name it has now (a keyboard plugged in again
  // may have new numbers); one not listed stays selected, so OK keeps it.
  const QString& saved = values_.MidiInput;
  const QString listed = context_.FindInputPort ? context_.FindInputPort(ports, saved)
                         : ports.contains(saved)  ? saved
                                                  : QString();
  if (!saved.isEmpty() && listed.isEmpty())
    MIDIInput->addItem(QStringLiteral("(見つからないポート) %1").arg(saved), saved);
  const int index = MIDIInput->findData(listed.isEmpty() ? saved : listed);
  MIDIInput->setCurrentIndex(std::max(0, index));
  if (available) {
    MIDIInput->setToolTip(Tip(u"MIDIキーボードをつないだ入力ポートを選択します。\r"
                              u"鍵盤モードでは、弾いた音をエディタにそう入します。\r(デフォルト：なし)"));
  } else {
    MIDIInput->setEnabled(false);
    MIDIInput->setToolTip(QStringLiteral("ALSAシーケンサを開けないため、MIDI入力は選べません。"));
  }
}

TENVValues TOrlentaENVDialog::Values() const {
  TENVValues v = values_;
  v.YourName = Name->text();
  v.MailAddr = Addr->text();
  v.HomePage = HP->text();
  for (int row = 0; row < 3; ++row) v.Paths[size_t(row)] = PathList->item(row, 1)->text();
  v.Devicenum = MIDIDevice->currentIndex() - 1;
  v.MidiInput = MIDIInput->currentData().toString();
  v.SeparatorChar = SeparateChar->text();
  v.Keymap = UseKeymap->checkedId() == 1 ? 1 : 0;
  v.CommandStr = ZelmoDefault->text();
  v.ZelmoCostom = Entries(CustomOpen);
  v.CustomPlayer = CustomPlayer->text();
  v.Players = Entries(CustomPlayerList);
  v.FontName = FontNames->FontName();
  v.FontSize = FontSize->value();
  return v;
}

QStringList TOrlentaENVDialog::Entries(const QListWidget* list) {
  QStringList entries;
  for (int i = 0; i < list->count(); ++i) entries << list->item(i)->text();
  return entries;
}

// ---------------------------------------------------------------------------
// Help and paths

void TOrlentaENVDialog::HelpBtnClick() {
  const int page = std::clamp(PageControl->currentIndex(), 0, 3);
  THelpViewer::ShowTopic(this, kHelpTopics[page]);
}

void TOrlentaENVDialog::PathListDblClick(int row) {
  if (row < 0 || row > 2 || !PathList->isEnabled()) return;
  QTableWidgetItem* value = PathList->item(row, 1);
  TFileRequest request;
  request.filter = QString::fromUtf16(kPathRows[row].filter);
  const QFileInfo current(value->text());
  request.initialDir = value->text().isEmpty() ? QString() : current.absolutePath();
  request.fileName = value->text();
  const TFileAnswer answer = Prompt().OpenFile(request);
  if (answer.accepted) value->setText(answer.path);
}

// ---------------------------------------------------------------------------
// The option sets and players

bool TOrlentaENVDialog::RunEntryDialog(bool option, QString& entry, bool hideTitle) {
  if (option) return context_.EditOptions && context_.EditOptions(this, entry, hideTitle);
  return context_.EditPlayer && context_.EditPlayer(this, entry);
}

void TOrlentaENVDialog::AddEntry(QListWidget* list, bool option) {
  QString entry;
  if (RunEntryDialog(option, entry, false)) list->addItem(entry);
}

void TOrlentaENVDialog::EditEntry(QListWidget* list, bool option) {
  QListWidgetItem* item = list->currentItem();
  if (!item) return;
  QString entry = item->text();
  if (RunEntryDialog(option, entry, false)) item->setText(entry);
}

void TOrlentaENVDialog::RemoveEntry(QListWidget* list, QPushButton* remove, QPushButton* edit) {
  const int row = list->currentRow();
  if (row < 0) return;
  if (!AskYesNo(QStringLiteral("この設定を削除しますか？"), TPromptKind::Confirmation, true)) return;
  delete list->takeItem(row);
  list->setCurrentRow(-1);
  list->clearSelection();
  remove->setEnabled(false);
  edit->setEnabled(false);
}

void TOrlentaENVDialog::CustomOpenClick() {
  if (CustomOpen->currentRow() < 0) return;
  Remove->setEnabled(true);
  Edit->setEnabled(!Edit->property("needsDialog").toBool());
}

void TOrlentaENVDialog::CustomPlayerListClick() {
  if (CustomPlayerList->currentRow() < 0) return;
  CRemove->setEnabled(true);
  CEdit->setEnabled(!CEdit->property("needsDialog").toBool());
}

void TOrlentaENVDialog::AddClick() { AddEntry(CustomOpen, true); }
void TOrlentaENVDialog::EditClick() { EditEntry(CustomOpen, true); }
void TOrlentaENVDialog::RemoveClick() { RemoveEntry(CustomOpen, Remove, Edit); }
void TOrlentaENVDialog::CAddClick() { AddEntry(CustomPlayerList, false); }
void TOrlentaENVDialog::CEditClick() { EditEntry(CustomPlayerList, false); }
void TOrlentaENVDialog::CRemoveClick() { RemoveEntry(CustomPlayerList, CRemove, CEdit); }

void TOrlentaENVDialog::ZelmoDefaultEllipsisClick() {
  QString entry = ZelmoDefault->text();
  if (RunEntryDialog(true, entry, true)) ZelmoDefault->setText(entry);
}

void TOrlentaENVDialog::CustomPlayerEllipsisClick() {
  QString entry = CustomPlayer->text();
  if (RunEntryDialog(false, entry, false)) CustomPlayer->setText(entry);
}

// ---------------------------------------------------------------------------
// Colours

void TOrlentaENVDialog::RefreshSwatches() {
  for (int i = 0; i < kWorkingColorCount; ++i) ColoringList->item(i)->setIcon(ColorSwatch(values_.Colors[size_t(i)], QSize(14, 14)));
  for (int n = 1; n <= 16; ++n) MembersList->item(n - 1)->setIcon(ColorSwatch(values_.MemberColors[size_t(n)], QSize(14, 14)));
  // The member entry shows four of its colours, so its text lines up too.
  QPixmap members(14, 14);
  members.fill(Qt::transparent);
  QPainter painter(&members);
  painter.setPen(Qt::black);
  for (int n = 1; n <= 4; ++n) {
    painter.setBrush(ColorToQColor(values_.MemberColors[size_t(n)]));
    painter.drawRect(((n - 1) % 2) * 7, ((n - 1) / 2) * 7, 6, 6);
  }
  painter.end();
  ColoringList->item(kMemberEntry)->setIcon(QIcon(members));
}

void TOrlentaENVDialog::ColoringListClick() {
  const bool members = ColoringList->currentRow() == kMemberEntry;
  MembersList->setEnabled(members);
  if (members) {
    MembersListClick();
    return;
  }
  const int row = std::clamp(ColoringList->currentRow(), 0, kWorkingColorCount - 1);
  ColorCombo->SetColor(values_.Colors[size_t(row)]);
}

void TOrlentaENVDialog::MembersListClick() {
  if (!MembersList->isEnabled()) return;
  const int row = std::clamp(MembersList->currentRow(), 0, 15);
  ColorCombo->SetColor(values_.MemberColors[size_t(row + 1)]);
}

void TOrlentaENVDialog::ColorComboChange(int color) {
  if (MembersList->isEnabled()) {
    const int row = std::clamp(MembersList->currentRow(), 0, 15);
    values_.MemberColors[size_t(row + 1)] = color;
  } else {
    const int row = std::clamp(ColoringList->currentRow(), 0, kWorkingColorCount - 1);
    values_.Colors[size_t(row)] = color;
  }
  RefreshSwatches();
}

void TOrlentaENVDialog::SaveToFileClick() {
  TFileRequest request;
  request.filter = kZclFilter;
  request.defaultExt = QStringLiteral("zcl");
  request.initialDir = AppDir();
  const TFileAnswer answer = Prompt().SaveFile(request);
  if (!answer.accepted) return;
  ShowResult(TColoringFile::Save(answer.path, {values_.Colors, values_.MemberColors}));
}

void TOrlentaENVDialog::LoadFromFileClick() {
  TFileRequest request;
  request.filter = kZclFilter;
  request.defaultExt = QStringLiteral("zcl");
  request.initialDir = AppDir();
  const TFileAnswer answer = Prompt().OpenFile(request);
  if (!answer.accepted) return;
  TColoringSet set{values_.Colors, values_.MemberColors};
  const TResult loaded = TColoringFile::Load(answer.path, set);
  // What was read before a bad value is kept, as the message says.
  values_.Colors = set.Colors;
  values_.MemberColors = set.Members;
  RefreshSwatches();
  ColoringListClick();
  ShowResult(loaded);
}
