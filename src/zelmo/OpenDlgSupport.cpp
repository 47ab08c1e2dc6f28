#include "zelmo/OpenDlgSupport.h"

#include "common/Codec.h"
#include "platform/Fonts.h"
#include "zelmo/SongTitleText.h"
#include "zelmo/ZelmoCommands.h"

#include <QAbstractItemView>
#include <QAction>
#include <QItemSelectionModel>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The row of the icon and the song title, of a fixed height.  The title
// wraps its words, which makes a label ask for a height that depends on its
// width once it first holds a text; passed up, that switched the whole
// dialog to such a layout and moved the icon and the list by some rows
// just as a file was selected.  The row's height is fixed, so it has no
// such height to pass up.
class TTitleRow : public QWidget {
 public:
  using QWidget::QWidget;
  bool hasHeightForWidth() const override { return false; }
};

}  // namespace

TOpenDlgSupport::TOpenDlgSupport(QFileDialog& dialog, TZelmoCommands* commands)
    : QWidget(&dialog), commands_(commands) {
  setObjectName(QStringLiteral("OpenDlgSupport"));
  setMinimumSize(305, 155);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 4, 0, 0);
  UseOpenPreview = new QCheckBox(QStringLiteral("プレビュー"), this);
  UseOpenPreview->setObjectName(QStringLiteral("UseOpenPreview"));
  UseOpenPreview->setChecked(true);
  layout->addWidget(UseOpenPreview);

  auto* titlePanel = new TTitleRow(this);
  titlePanel->setObjectName(QStringLiteral("TitlePanel"));
  titlePanel->setFixedHeight(34);
  auto* titleRow = new QHBoxLayout(titlePanel);
  titleRow->setContentsMargins(0, 0, 0, 0);
  PreviewIcon = new QToolButton(titlePanel);
  PreviewIcon->setObjectName(QStringLiteral("PreviewIcon"));
  PreviewIcon->setAccessibleName(QStringLiteral("演奏"));
  PreviewIcon->setToolTip(QStringLiteral("このファイルを演奏します"));
  PreviewIcon->setAutoRaise(true);
  PreviewIcon->setFixedSize(32, 32);
  PreviewIcon->setIconSize(QSize(28, 28));
  PreviewIcon->setIcon(style()->standardIcon(QStyle::SP_MediaPlay));
  SongTitle = new QLabel(titlePanel);
  SongTitle->setObjectName(QStringLiteral("SongTitle"));
  SongTitle->setAccessibleName(QStringLiteral("曲のタイトル"));
  SongTitle->setAlignment(Qt::AlignCenter);
  SongTitle->setWordWrap(true);
  SongTitle->setTextFormat(Qt::PlainText);
  QFont titleFont = JapaneseFont(UiFontName(), 15);
  titleFont.setPixelSize(15);
  titleFont.setBold(true);
  SongTitle->setFont(titleFont);
  SongTitle->setStyleSheet(QStringLiteral("color: navy;"));
  titleRow->addWidget(PreviewIcon);
  titleRow->addWidget(SongTitle, 1);
  layout->addWidget(titlePanel);

  DescriptView = new QPlainTextEdit(this);
  DescriptView->setObjectName(QStringLiteral("DescriptView"));
  DescriptView->setAccessibleName(QStringLiteral("ファイルの内容"));
  DescriptView->setReadOnly(true);
  DescriptView->setLineWrapMode(QPlainTextEdit::NoWrap);
  DescriptView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  DescriptView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  layout->addWidget(DescriptView, 1);

  PreviewPopup = new QMenu(this);
  PreviewPopup->setObjectName(QStringLiteral("PreviewPopup"));
  QAction* play = PreviewPopup->addAction(QStringLiteral("Zelmoで演奏(&P)"));
  play->setObjectName(QStringLiteral("ExecZelmo3"));
  QAction* player = PreviewPopup->addAction(QStringLiteral("外部プレイヤー(&Y)"));
  player->setObjectName(QStringLiteral("FavoritePlayerExec3"));
  connect(PreviewPopup, &QMenu::aboutToShow, this, &TOpenDlgSupport::PopupOpening);
  connect(play, &QAction::triggered, this, [this] {
    if (commands_ && !selected_.isEmpty()) commands_->PlaySelectedFile(selected_);
  });
  connect(player, &QAction::triggered, this, [this] {
    if (commands_ && !selected_.isEmpty()) commands_->RunStandardPlayerOn(selected_);
  });
  // The menu opens at the icon, on a click as on Space: opened at the mouse
  // pointer, it showed wherever the pointer happened to be, far from a
  // button pressed from the keyboard.
  PreviewIcon->setMenu(PreviewPopup);
  PreviewIcon->setPopupMode(QToolButton::InstantPopup);
  PreviewIcon->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(PreviewIcon, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { PreviewPopup->popup(PreviewIcon->mapToGlobal(at)); });

  connect(UseOpenPreview, &QCheckBox::clicked, this, &TOpenDlgSupport::FolderChange);
  connect(&dialog, &QFileDialog::directoryEntered, this, &TOpenDlgSupport::FolderChange);
  connect(&dialog, &QFileDialog::currentChanged, this, &TOpenDlgSupport::SelectionChange);
  // Typing a name selects its file without making it current: the
  // selection counts too (the list and the detail view share it).
  if (auto* list = dialog.findChild<QAbstractItemView*>(QStringLiteral("listView")); list && list->selectionModel()) {
    QFileDialog* owner = &dialog;
    connect(list->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this, owner] {
      const QStringList chosen = owner->selectedFiles();
      if (!chosen.isEmpty() && chosen.first() != selected_) SelectionChange(chosen.first());
    });
  }

  dialog.setOption(QFileDialog::DontUseNativeDialog, true);
  // Room for the file list above the panel.
  dialog.resize(qMax(dialog.width(), 640), qMax(dialog.height(), 400) + minimumHeight());
  if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout()))
    grid->addWidget(this, grid->rowCount(), 0, 1, grid->columnCount());
  else if (dialog.layout())
    dialog.layout()->addWidget(this);
}

bool TOpenDlgSupport::Previewed(const QString& path) {
  const QString name = QFileInfo(path).fileName();
  const qsizetype dot = name.lastIndexOf(u'.');
  const QString extension = dot >= 0 ? name.mid(dot) : QString();
  return extension == QLatin1String(".zmo") || extension == QLatin1String(".128");
}

bool TOpenDlgSupport::PreviewText(const QString& path, QString* text) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return false;
  // Room to reach the end of a character past the limit.
  const QByteArray bytes = file.read(kPreviewBytes + 4096);
  if (file.error() != QFileDevice::NoError) return false;
  *text = Cp932::DecodeLines(QByteArrayView(bytes).first(Cp932::PieceEnd(bytes, 0, kPreviewBytes)));
  return true;
}

QString TOpenDlgSupport::SongTitleOf(const QString& text) { return SongTitleText::Of(text); }

void TOpenDlgSupport::FolderChange() {
  DescriptView->clear();
  SongTitle->clear();
}

void TOpenDlgSupport::SelectionChange(const QString& path) {
  selected_ = path;
  if (!UseOpenPreview->isChecked()) return;
  if (!QFileInfo(path).isFile() || !Previewed(path)) return;
  QString text;
  // A file that cannot be read leaves the panel as it was.
  if (!PreviewText(path, &text)) return;
  DescriptView->setPlainText(text);
  SongTitle->setText(SongTitleOf(text));
}

void TOpenDlgSupport::PopupOpening() {
  if (commands_) commands_->FavoritePlayerMenuClick();
  const bool available = commands_ && commands_->StandardPlayerAvailable();
  PreviewPopup->findChild<QAction*>(QStringLiteral("FavoritePlayerExec3"))->setEnabled(available);
}
