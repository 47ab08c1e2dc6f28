#include "app/FileCommands.h"

#include "app/Main.h"
#include "commands/NotifyList.h"
#include "commands/NumberedMenu.h"
#include "editor/widgets/NuvoEdit.h"
#include "commands/CommandIds.h"
#include "commands/CommandRegistry.h"
#include "common/FileIO.h"
#include "common/PathBytes.h"
#include "common/Prompt.h"
#include "dialogs/HistoryCombo.h"
#include "dialogs/NewWriteDlg.h"
#include "platform/DirInfo.h"
#include "zelmo/Zelmo.h"

#include <QAction>
#include <QAbstractScrollArea>
#include <QDesktopServices>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QUrl>

namespace {
const int kHistoryLimit = 10;
// The save dialog's "MIDIファイル(*.mid)", counted from 1.
const int kMidiFilter = 2;
}  // namespace

TFileCommands::TFileCommands(TOrlentaMainForm& form, TCommandRegistry& commands)
    : QObject(&form), form_(form), commands_(commands) {}

void TFileCommands::Install() {
  using namespace CommandId;
  connect(commands_.AddAction(New1, QStringLiteral("新規作成(&N)"), QKeySequence(QStringLiteral("Ctrl+N"))),
          &QAction::triggered, this, &TFileCommands::NewClick);
  connect(commands_.AddAction(Open, QStringLiteral("開く(&O)..."), QKeySequence(QStringLiteral("Ctrl+O"))),
          &QAction::triggered, this, &TFileCommands::OpenClick);
  connect(commands_.AddAction(Save, QStringLiteral("上書き保存(&S)"), QKeySequence(QStringLiteral("Ctrl+S"))),
          &QAction::triggered, this, [this] { SaveClick(); });
  connect(commands_.AddAction(SaveAs, QStringLiteral("名前をつけて保存(&A)...")), &QAction::triggered, this,
          [this] { SaveAsClick(); });
  connect(commands_.AddAction(AllRemove, QStringLiteral("全削除(&R)")), &QAction::triggered, this,
          &TFileCommands::AllRemoveClick);
  connect(&form_.FileHistory, &TNotifyList::Changed, this, &TFileCommands::RebuildFileHistoryMenu);
  // Printing has no behaviour: the items exist but stay hidden.
  commands_.AddAction(Print, QStringLiteral("印刷(&P)..."), QKeySequence(QStringLiteral("Ctrl+P")))->setVisible(false);
  commands_.AddAction(PrintSetup, QStringLiteral("ページ設定(&R)..."))->setVisible(false);
  connect(commands_.AddAction(EndExit, QStringLiteral("終了(&X)")), &QAction::triggered, &form_, &QWidget::close);

  const char* folderCaptions[DirOpenCount] = {"&Windowsフォルダ", "&Systemフォルダ",
                                              "マイドキュンメントフォルダ(&M)", "&exeフォルダ",
                                              "ファイルのあるフォルダ(&F)"};
  for (int tag = 0; tag < DirOpenCount; ++tag) {
    QAction* item = commands_.AddAction(DirOpenItem(tag), QString::fromUtf8(folderCaptions[tag]));
    item->setData(tag);
    connect(item, &QAction::triggered, this, [this, tag] { OpenFolder(tag); });
  }
  connect(commands_.Menu(DirOpenMenu), &QMenu::aboutToShow, this, &TFileCommands::UpdateFolderMenu);
  connect(commands_.AddAction(CommandId::SaveUpdate, QStringLiteral("今すぐ設定を保存(&S)")), &QAction::triggered,
          this, [this] { form_.SaveUpdate(); });
}

// ===========================================================================
// Document lifecycle

// No gives the changes up only in so far as the document may now be replaced:
// they stay (changed state, undo history, recovery file) until something
// takes the document's place, so an open that fails after the question, or a
// new-file dialog that is cancelled, loses nothing.
bool TFileCommands::ConfirmDiscard() {
  TNuvoEdit* edit = form_.Edit;
  if (!edit->Modified()) return true;
  TMessageRequest question;
  question.kind = TPromptKind::Confirmation;
  question.text = QStringLiteral("ファイルは変更されています。保存しますか？");
  question.buttons = pbYes | pbNo | pbCancel;
  question.defaultButton = pbYes;
  switch (Prompt().Message(question)) {
    case pbYes:
      SaveClick();
      break;
    case pbNo:
      return true;
    default:
      return false;
  }
  return !edit->Modified();
}

void TFileCommands::NewClick() {
  if (!ConfirmDiscard()) return;
  TNewWriteDialog dialog(&form_);
  const TOrlentaSettings& settings = form_.Settings();
  dialog.Composer->setEditText(settings.YourName);
  dialog.MailAddress->setText(settings.MailAddr);
  dialog.URL->setText(settings.HomePage);
  if (dialog.exec() != QDialog::Accepted) return;
  // Untitled and unmodified: the header alone is no change worth a question.
  form_.Edit->NewText(dialog.NewDocumentText());
}

QString TFileCommands::OpenFilter() {
  return QStringLiteral("Zelmoファイル(*.zmo,*.128)|*.zmo;*.128|MIDIファイル(*.mid)|*.mid|すべてのファイル|*");
}

QString TFileCommands::SaveFilter() { return OpenFilter(); }

QString TFileCommands::DocumentFolder() const {
  if (form_.Edit->FileName().isEmpty()) return {};
  return QFileInfo(form_.Edit->FileName()).absolutePath();
}

void TFileCommands::OpenClick() {
  if (!ConfirmDiscard()) return;
  TFileRequest request;
  request.initialDir = DocumentFolder();
  request.filter = OpenFilter();
  request.defaultExt = QStringLiteral("zmo");
  request.preview = true;
  const TFileAnswer answer = Prompt().OpenFile(request);
  if (answer.accepted) OpenDocument(answer.path);
}

void TFileCommands::OpenDocument(const QString& path) {
  // The "MThd" test reads the file before anything changes.
  const TFileBytes read = ReadFileBytes(path);
  if (!read) {
    ShowResult(read);
    return;
  }
  const QByteArray& bytes = read.value;
  if (bytes.startsWith("MThd")) {
    ImportMidi(path);
    return;
  }
  const TDocResult loaded = form_.Edit->LoadFromBytes(path, bytes);
  if (!loaded.Ok()) {
    // Stopped by the user (no message) or failed: the old document stays.
    if (!loaded.message.isEmpty()) InformBox(loaded.message, TPromptKind::Error);
    return;
  }
  form_.FileHistory.AddHistory(path, false, kHistoryLimit);
}

// Runs |save|; when the text holds characters code page 932 cannot hold,
// asks before they are written as "?" (No writes nothing).  A failure is
// shown; true when the file was written.
TDocResult TFileCommands::SaveAsking(const std::function<TDocResult(TUnencodable)>& save) {
  TDocResult result = save(TUnencodable::Ask);
  if (result == TDocKind::NeedsConfirmation)
    result = AskYesNo(result.message, TPromptKind::Confirmation, false) ? save(TUnencodable::Replace)
                                                                         : TDocResult{TDocKind::Cancelled, {}};
  if (result == TDocKind::Failed) InformBox(result.message, TPromptKind::Error);
  return result;
}

bool TFileCommands::SaveClick() {
  TDocument& doc = form_.Edit->Doc();
  const TDocResult result = SaveAsking([&](TUnencodable unencodable) { return doc.Save(unencodable); });
  if (result == TDocKind::NoFile) return SaveAsClick();
  return result.Ok();
}

bool TFileCommands::SaveAsClick() {
  TFileRequest request;
  request.title = QStringLiteral("ファイルを保存");
  request.initialDir = DocumentFolder();
  request.fileName = form_.Edit->FileName().isEmpty() ? QString() : QFileInfo(form_.Edit->FileName()).fileName();
  request.filter = SaveFilter();
  request.defaultExt = QStringLiteral("zmo");
  request.preview = true;
  const TFileAnswer answer = Prompt().SaveFile(request);
  if (!answer.accepted || answer.path.isEmpty()) return false;
  if (answer.filterIndex == kMidiFilter) return ExportMidi(answer.path);
  TDocument& doc = form_.Edit->Doc();
  const TDocResult result =
      SaveAsking([&](TUnencodable unencodable) { return doc.SaveToFile(answer.path, true, unencodable); });
  if (!result.Ok()) return false;
  form_.FileHistory.AddHistory(answer.path, true, kHistoryLimit);
  return true;
}

// ===========================================================================
// MIDI files: in through Transko, out through the Zelmo player

void TFileCommands::ImportMidi(const QString& path) {
  const TZelmo zelmo;
  if (zelmo.GetTranskoPath().isEmpty()) {
    InformBox(QStringLiteral("Transkoが見つかりません。\r\nTranskoがなければ、このファイルを開くことはできません"),
              TPromptKind::Warning);
    return;
  }
  QString text, error;
  switch (zelmo.MidiToText(path, &text, &error, &form_)) {
    case TZelmo::TConversion::Done:
      // A new untitled document; the MIDI file is not remembered.
      form_.Edit->NewText(text);
      return;
    case TZelmo::TConversion::Aborted:
      return;
    case TZelmo::TConversion::NotStarted:
      InformBox(QStringLiteral("Transkoを起動できませんでした。"), TPromptKind::Error);
      return;
    case TZelmo::TConversion::NoOutput:
      InformBox(error.isEmpty() ? QStringLiteral("Transkoがファイルを変換できませんでした。\r\n%1")
                                      .arg(QDir::toNativeSeparators(path))
                                : error,
                TPromptKind::Error);
      return;
  }
}

bool TFileCommands::ExportMidi(const QString& path) {
  if (!AskYesNo(QStringLiteral("この形式で保存すると、元の形に復元はできなくなります。続けますか？"),
                TPromptKind::Confirmation, true))
    return false;
  const TZelmo zelmo;
  if (zelmo.GetZelmoPath().isEmpty()) {
    InformBox(QStringLiteral("Zelmoが見つかりません。\r\nZelmoがなければ、MIDIファイルに保存することはできません"),
              TPromptKind::Warning);
    return false;
  }
  // The document keeps its file name and modified state.
  QString error;
  switch (zelmo.TextToMidi(form_.Edit->toPlainText(), path, &error, &form_)) {
    case TZelmo::TConversion::Done:
      return true;
    case TZelmo::TConversion::Aborted:
      return false;
    case TZelmo::TConversion::NotStarted:
      InformBox(QStringLiteral("Zelmo起動に失敗しました"), TPromptKind::Information);
      return false;
    case TZelmo::TConversion::NoOutput:
      InformBox(error.isEmpty() ? QStringLiteral("ファイルの変換に失敗しました。") : error, TPromptKind::Error);
      return false;
  }
  return false;
}

// ===========================================================================
// File history

void TFileCommands::RebuildFileHistoryMenu() {
  QMenu* menu = commands_.Menu(CommandId::FileHistory);
  QAction* allRemove = commands_.Action(CommandId::AllRemove);
  for (QAction* action : menu->actions())
    if (action != allRemove) {
      menu->removeAction(action);
      if (action->parent() == menu) action->deleteLater();
    }
  const QStringList& items = form_.FileHistory.Items();
  if (items.isEmpty()) return;
  const QList<QAction*> built = BuildNumberedMenu(items, menu, CommandId::HistoryPrefix, false, false,
                                                  [this](int index) { HistoryClick(index); });
  for (QAction* action : built) {
    const int index = action->data().toInt();
    action->setText(NumberedCaption(index, QFileInfo(items[index]).fileName()));
    action->setStatusTip(items[index]);
    menu->removeAction(action);
    menu->insertAction(allRemove, action);
  }
  menu->insertSeparator(allRemove);
}

void TFileCommands::HistoryClick(int index) {
  if (!ConfirmDiscard()) return;
  const QString path = form_.FileHistory.At(index);
  if (IsPlainFile(path)) {
    OpenDocument(path);
    return;
  }
  if (AskYesNo(QStringLiteral("このファイルはすでに存在しません、削除しますか？"), TPromptKind::Confirmation, true))
    form_.FileHistory.RemoveAt(index);
}

void TFileCommands::AllRemoveClick() {
  if (AskYesNo(QStringLiteral("一覧を削除します。よろしいですか？"), TPromptKind::Confirmation, false))
    form_.FileHistory.Clear();
}

// ===========================================================================
// Folders

void TFileCommands::UpdateFolderMenu() {
  const QString folders[] = {TDirInfo::WindowsDir(), TDirInfo::SystemDir(), TDirInfo::DocumentsDir(), form_.AppDir(),
                             DocumentFolder()};
  for (int tag = 0; tag < CommandId::DirOpenCount; ++tag)
    commands_.Action(CommandId::DirOpenItem(tag))->setEnabled(!folders[tag].isEmpty() && QFileInfo(folders[tag]).isDir());
}

void TFileCommands::OpenFolder(int tag) {
  QString folder;
  switch (tag) {
    case 0: folder = TDirInfo::WindowsDir(); break;
    case 1: folder = TDirInfo::SystemDir(); break;
    case 2: folder = TDirInfo::DocumentsDir(); break;
    case 3: folder = form_.AppDir(); break;
    case 4: folder = DocumentFolder(); break;
    default: return;
  }
  if (folder.isEmpty() || !QFileInfo(folder).isDir()) return;
  QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
}


void TFileCommands::DropFiles(const QStringList& paths) {
  // Only the first file of a drop is opened.
  if (!paths.isEmpty() && ConfirmDiscard()) OpenDocument(paths.first());
}

// ===========================================================================
// Drag and drop

void TFileCommands::AcceptDropsOn(QWidget* editor) {
  if (auto* area = qobject_cast<QAbstractScrollArea*>(editor)) area->viewport()->installEventFilter(this);
  editor->installEventFilter(this);
}

void TFileCommands::DragEnter(QDragEnterEvent* event) {
  if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

bool TFileCommands::Drop(QDropEvent* event) {
  QStringList paths;
  for (const QUrl& url : event->mimeData()->urls())
    if (url.isLocalFile()) paths << QDir::toNativeSeparators(PathBytes::LocalFile(url));
  if (paths.isEmpty()) return false;
  event->acceptProposedAction();
  DropFiles(paths);
  return true;
}

bool TFileCommands::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove) {
    auto* drag = static_cast<QDragMoveEvent*>(event);
    if (drag->mimeData()->hasUrls()) {
      drag->acceptProposedAction();
      return true;
    }
  } else if (event->type() == QEvent::Drop) {
    if (Drop(static_cast<QDropEvent*>(event))) return true;
  }
  return QObject::eventFilter(watched, event);
}
