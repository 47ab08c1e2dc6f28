#include "zelmo/PathWithName.h"

#include "common/Prompt.h"
#include "platform/EditBoxes.h"
#include "zelmo/ZelmoEntries.h"

#include <QButtonGroup>
#include <algorithm>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using ZelmoEntries::TPlayerMode;

namespace {

// Item order of CommandLines.
constexpr TPlayerMode kModes[] = {TPlayerMode::Midi, TPlayerMode::Zelmo, TPlayerMode::File, TPlayerMode::None};

}  // namespace

TPlayerPathInput::TPlayerPathInput(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("PlayerPathInput"));
  setWindowTitle(QStringLiteral("プレイヤーの設定"));
  auto* layout = new QVBoxLayout(this);

  auto* pathRow = new QHBoxLayout;
  auto* pathLabel = new QLabel(QStringLiteral("パス(&P)："), this);
  PlayerPath = new QLineEdit(this);
  PlayerPath->setObjectName(QStringLiteral("PlayerPath"));
  PlayerPath->setMinimumWidth(320);
  KeepWholeText(*PlayerPath);
  NameByLabel(*pathLabel, *PlayerPath);
  BrowseButton = new QPushButton(QStringLiteral("..."), this);
  BrowseButton->setObjectName(QStringLiteral("BrowseButton"));
  BrowseButton->setAccessibleName(QStringLiteral("参照"));
  BrowseButton->setToolTip(QStringLiteral("参照"));
  BrowseButton->setAutoDefault(false);
  BrowseButton->setFixedWidth(BrowseButton->fontMetrics().horizontalAdvance(QStringLiteral("...")) + 24);
  pathRow->addWidget(pathLabel);
  pathRow->addWidget(PlayerPath, 1);
  pathRow->addWidget(BrowseButton);
  layout->addLayout(pathRow);
  connect(BrowseButton, &QPushButton::clicked, this, &TPlayerPathInput::BrowseClick);

  CommandLines = new QGroupBox(QStringLiteral("コマンドライン"), this);
  CommandLines->setObjectName(QStringLiteral("CommandLines"));
  auto* column = new QVBoxLayout(CommandLines);
  group_ = new QButtonGroup(this);
  const char* captions[] = {"&MIDIに変換したファイルパスを送る", "Z&elmoファイルを直接送る",
                            "編集中ファイルパスそのものを送る(&F)", "なにもおくらない(&N)"};
  for (int i = 0; i < 4; ++i) {
    items_[i] = new QRadioButton(QString::fromUtf8(captions[i]), CommandLines);
    items_[i]->setObjectName(QStringLiteral("CommandLine%1").arg(i));
    group_->addButton(items_[i], i);
    column->addWidget(items_[i]);
  }
  items_[3]->setChecked(true);
  layout->addWidget(CommandLines);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
  buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("キャンセル"));
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
}

int TPlayerPathInput::ItemIndex() const { return group_->checkedId(); }

void TPlayerPathInput::SetItemIndex(int index) {
  if (index >= 0 && index < 4) items_[index]->setChecked(true);
}

void TPlayerPathInput::LoadEntry(const QString& entry) {
  const ZelmoEntries::TPlayerEntry parsed = ZelmoEntries::ParsePlayer(entry);
  PlayerPath->setText(parsed.path);
  if (parsed.mode != TPlayerMode::None) SetItemIndex(int(std::find(std::begin(kModes), std::end(kModes), parsed.mode) - std::begin(kModes)));
}

QString TPlayerPathInput::ResultEntry() const {
  const int index = ItemIndex();
  return ZelmoEntries::ComposePlayer(PlayerPath->text(), kModes[index >= 0 && index < 4 ? index : 3]);
}

void TPlayerPathInput::BrowseClick() {
  TFileRequest request;
  const QFileInfo current(ZelmoEntries::TPlayerEntry{PlayerPath->text()}.Program());
  if (!PlayerPath->text().trimmed().isEmpty()) {
    request.initialDir = current.absolutePath();
    request.fileName = current.fileName();
  }
  // Native players on Linux have no extension: all files are offered too.
  request.filter = QStringLiteral("実行可能ファイル(*.exe,*.com,*.bat,*.pif)|*.exe;*.com;*.bat;*.pif|すべてのファイル|*");
  const TFileAnswer answer = Prompt().OpenFile(request);
  if (answer.accepted && !answer.path.isEmpty()) PlayerPath->setText(answer.path);
}
