#include "zelmo/ZelmoCommands.h"

#include "commands/CommandIds.h"
#include "commands/CommandRegistry.h"
#include "commands/NotifyList.h"
#include "commands/NumberedMenu.h"
#include "common/Prompt.h"
#include "editor/Settings.h"
#include "editor/widgets/NuvoEdit.h"
#include "platform/DirInfo.h"
#include "platform/Launcher.h"
#include "platform/QtPrompt.h"
#include "zelmo/OpenDlgSupport.h"
#include "zelmo/Zelmo.h"
#include "zelmo/ZelmoEntries.h"

#include <QAction>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QEvent>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QRegularExpression>
#include <QUrl>
#include <QWidget>

#include <unistd.h>

using ZelmoEntries::TPlayerMode;

namespace {

const QLatin1String kOptionPrefix{"ZelmoOpen"};
const QLatin1String kPlayerPrefix{"Player"};

// Removes every item of |menu| after its first |keep|.
void TrimMenu(QMenu* menu, int keep) {
  const QList<QAction*> actions = menu->actions();
  for (qsizetype i = keep; i < actions.size(); ++i) {
    menu->removeAction(actions[i]);
    if (actions[i]->parent() == menu) actions[i]->deleteLater();
  }
}

// "C:\\Players\\p.exe midi" → "p": the program's file name without extension.
QString PlayerCaption(const QString& entry) {
  QString name = ZelmoEntries::ParsePlayer(entry).Program();
  name = name.mid(qMax(name.lastIndexOf(u'/'), name.lastIndexOf(u'\\')) + 1);
  const qsizetype dot = name.lastIndexOf(u'.');
  return dot > 0 ? name.left(dot) : name;
}

bool SamePath(const QString& a, const QString& b) {
  const QString ca = QFileInfo(a).canonicalFilePath();
  return !ca.isEmpty() && ca == QFileInfo(b).canonicalFilePath();
}

}  // namespace

TZelmoCommands::TZelmoCommands(TCommandRegistry& commands, TZelmoContext context, QObject* parent)
    : QObject(parent), commands_(commands), context_(std::move(context)) {
  setObjectName(QStringLiteral("ZelmoCommands"));
}

void TZelmoCommands::Install() {
  using namespace CommandId;
  // What earlier sessions handed to the players.
  TZelmo::RemoveOldPlayFiles();
  connect(commands_.AddAction(ExecZelmo, QStringLiteral("普通に演奏する(&E)"), QKeySequence(QStringLiteral("F5"))),
          &QAction::triggered, this, &TZelmoCommands::ExecZelmoClick);
  connect(commands_.AddAction(ReloadZelmo, QStringLiteral("リロード(&R)"), QKeySequence(QStringLiteral("Alt+F5"))),
          &QAction::triggered, this, &TZelmoCommands::ReloadZelmoClick);
  connect(commands_.AddAction(ZelmoSelExec, QStringLiteral("選択範囲再生(&S)"), QKeySequence(QStringLiteral("Shift+F5"))),
          &QAction::triggered, this, &TZelmoCommands::ZelmoSelExecClick);
  connect(commands_.AddAction(FavoritePlayerExec, QStringLiteral("標準(&D)"), QKeySequence(QStringLiteral("Ctrl+F5"))),
          &QAction::triggered, this, &TZelmoCommands::FavoritePlayerExecClick);
  connect(context_.ZelmoCostom, &TNotifyList::Changed, this, &TZelmoCommands::RebuildOptionMenu);
  connect(context_.Players, &TNotifyList::Changed, this, &TZelmoCommands::RebuildPlayerMenu);
  connect(commands_.Menu(ZelmoMenus), &QMenu::aboutToShow, this, &TZelmoCommands::UpdateZelmoEnabled);
  // The tool button's arrow opens the play menu without the Zelmo menu.
  connect(commands_.Menu(ZelmoPlayMenu), &QMenu::aboutToShow, this, &TZelmoCommands::UpdateZelmoEnabled);
  connect(commands_.Menu(FavoritePlayerMenu), &QMenu::aboutToShow, this, &TZelmoCommands::FavoritePlayerMenuClick);
  // Coming back to the window (from the settings dialog, from installing
  // Zelmo) shows the play button as it now is.
  if (QWidget* window = commands_.Window()) window->installEventFilter(this);
  UpdateZelmoEnabled();
}

void TZelmoCommands::Attach(QMenu* popupMenu) {
  if (popupMenu) connect(popupMenu, &QMenu::aboutToShow, this, &TZelmoCommands::FavoritePlayerMenuClick);
  if (QAction* help = commands_.Action(CommandId::ZelmoHelp)) {
    help->setEnabled(true);
    connect(help, &QAction::triggered, this, &TZelmoCommands::ZelmoHelpClick);
  }
  UpdateZelmoEnabled();
  FavoritePlayerMenuClick();
}

bool TZelmoCommands::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::WindowActivate) UpdateZelmoEnabled();
  return QObject::eventFilter(watched, event);
}

void TZelmoCommands::UpdateZelmoEnabled() {
  using namespace CommandId;
  const bool present = !TZelmo().GetZelmoPath().isEmpty();
  commands_.Menu(ZelmoPlayMenu)->menuAction()->setEnabled(present);
  for (QLatin1String id : {ExecZelmo, ReloadZelmo, ZelmoSelExec}) commands_.Action(id)->setEnabled(present);
}

// ===========================================================================
// Playing with Zelmo

void TZelmoCommands::PlayDocument(const QString& text, const QString& options, bool updateLabel) {
  if (context_.Deactivate) context_.Deactivate();
  if (!Launcher::Started(TZelmo().PlayText(text, options))) {
    InformBox(QStringLiteral("Zelmo起動に失敗しました"), TPromptKind::Information);
    return;
  }
  if (updateLabel) UpdateLastPlayed();
}

void TZelmoCommands::ExecZelmoClick() { PlayDocument(context_.Edit->toPlainText(), context_.Settings->CommandStr, true); }

void TZelmoCommands::ZelmoSelExecClick() {
  PlayDocument(context_.Edit->SelectedText(), context_.Settings->CommandStr, false);
}

void TZelmoCommands::ZelmoOpenClick(int index) {
  const QString entry = context_.ZelmoCostom->At(index);
  PlayDocument(context_.Edit->toPlainText(), ZelmoEntries::ParseOptionSet(entry).options, true);
}

void TZelmoCommands::PlaySelectedFile(const QString& path) { TZelmo().PlayFile(path, context_.Settings->CommandStr); }

bool TZelmoCommands::MayRewrite(const QString& path) const {
  // The title of another program's window names the file: only a file this
  // program made for playing, or the document's own file, is rewritten.
  const QFileInfo info(path);
  if (!info.isFile() || info.isSymLink()) return false;
  if (!context_.Edit->FileName().isEmpty() && SamePath(path, context_.Edit->FileName())) return true;
  static const QRegularExpression tempName(QStringLiteral("^zmo[0-9A-Za-z]+\\.zmo$"));
  return tempName.match(info.fileName()).hasMatch() && info.ownerId() == ::getuid() &&
         info.canonicalPath() == QFileInfo(TDirInfo::TempDir()).canonicalFilePath();
}

void TZelmoCommands::ReloadZelmoClick() {
  const TZelmo zelmo;
  const TZelmo::Window window = zelmo.FindPlayerWindow();
  if (!window) return;
  const QString path = zelmo.GetPlayingFile(window);
  if (!MayRewrite(path)) {
    InformBox(QStringLiteral("Zelmoが演奏しているファイル「%1」は演奏用の一時ファイルではないため、書き換えません。")
                  .arg(QDir::toNativeSeparators(path)),
              TPromptKind::Warning);
    return;
  }
  // The player's temporary copy: written as "?" too once the user agrees.
  TDocResult saved = context_.Edit->SaveToFile(path, false);
  if (saved == TDocKind::NeedsConfirmation) {
    if (!AskYesNo(saved.message, TPromptKind::Confirmation, false)) return;
    saved = context_.Edit->SaveToFile(path, false, TUnencodable::Replace);
  }
  if (!saved.Ok()) {
    InformBox(saved.message, TPromptKind::Error);
    return;
  }
  zelmo.SendReload(window);
  UpdateLastPlayed();
}

void TZelmoCommands::UpdateLastPlayed() {
  QLabel* label = context_.LastTimeLabel ? context_.LastTimeLabel() : nullptr;
  if (!label) return;
  const TZelmo zelmo;
  label->setText(QStringLiteral("最終再生時 ") + zelmo.ReadPlayerTitle(2, zelmo.FindPlayerWindow()));
}

void TZelmoCommands::ZelmoHelpClick() { TZelmo().OpenManual(); }

// ===========================================================================
// Menus

void TZelmoCommands::RebuildOptionMenu() {
  QMenu* menu = commands_.Menu(CommandId::ZelmoPlayMenu);
  TrimMenu(menu, 3);
  const QStringList& sets = context_.ZelmoCostom->Items();
  const QList<QAction*> built = BuildNumberedMenu(sets, menu, kOptionPrefix, true, false,
                                                  [this](int index) { ZelmoOpenClick(index); });
  // The separator is position 0: the first set is numbered 1.
  for (QAction* action : built) {
    const int index = action->data().toInt();
    action->setText(NumberedCaption(index + 1, sets[index]));
  }
}

void TZelmoCommands::RebuildPlayerMenu() {
  QMenu* menu = commands_.Menu(CommandId::FavoritePlayerMenu);
  TrimMenu(menu, 1);
  const QStringList& players = context_.Players->Items();
  const QList<QAction*> built = BuildNumberedMenu(players, menu, kPlayerPrefix, true, false,
                                                  [this](int index) { PlayerExecClick(index); });
  for (QAction* action : built) {
    const int index = action->data().toInt();
    action->setText(NumberedCaption(index + 1, PlayerCaption(players[index])));
    action->setStatusTip(players[index]);
  }
}

// ===========================================================================
// External players

void TZelmoCommands::FavoritePlayerMenuClick() {
  commands_.Action(CommandId::FavoritePlayerExec)
      ->setEnabled(StandardPlayerAvailable());
}

bool TZelmoCommands::StandardPlayerAvailable() const {
  return ZelmoEntries::PlayerAvailable(context_.Settings->CustomPlayer);
}

void TZelmoCommands::RunStandardPlayerOn(const QString& path) { RunPlayer(context_.Settings->CustomPlayer, true, path); }

void TZelmoCommands::AttachPreview(QFileDialog& dialog) { new TOpenDlgSupport(dialog, this); }

void TZelmoCommands::HookFileDialogs(TQtPrompt& prompt) {
  QPointer<TZelmoCommands> self(this);
  prompt.customizeFileDialog = [self](QFileDialog& dialog) {
    if (self) self->AttachPreview(dialog);
  };
}

void TZelmoCommands::FavoritePlayerExecClick() { RunPlayer(context_.Settings->CustomPlayer, false); }

void TZelmoCommands::PlayerExecClick(int index) {
  const QString entry = context_.Players->At(index);
  if (ZelmoEntries::PlayerAvailable(entry)) {
    RunPlayer(entry, false);
    return;
  }
  if (AskYesNo(QStringLiteral("このファイルパスは存在しません。削除しますか？"), TPromptKind::Confirmation, true))
    context_.Players->RemoveAt(index);
}

void TZelmoCommands::Launch(const QString& program, const QStringList& files) {
  if (!Launcher::Started(Launcher::StartDetached(program, files)))
    InformBox(QStringLiteral("アプリケーションの起動に失敗しました"), TPromptKind::Information);
}

void TZelmoCommands::RunPlayer(const QString& entry, bool fromDialog, const QString& chosenFile) {
  const ZelmoEntries::TPlayerEntry player = ZelmoEntries::ParsePlayer(entry);
  const QString program = player.Program();
  if (context_.Deactivate) context_.Deactivate();
  const TZelmo zelmo;
  QWidget* owner = context_.Edit->window();
  switch (player.mode) {
    case TPlayerMode::Midi: {
      const QString midi =
          TDirInfo::MakeTempFileName(TDirInfo::TempDir(), QStringLiteral("zmo"), QStringLiteral("mid"));
      if (midi.isEmpty()) return;
      const TZelmo::TConversion result = fromDialog ? zelmo.FileToMidi(chosenFile, midi, nullptr, owner)
                                                    : zelmo.TextToMidi(context_.Edit->toPlainText(), midi, nullptr, owner);
      if (result == TZelmo::TConversion::Aborted) {
        QFile::remove(midi);
        return;
      }
      if (result != TZelmo::TConversion::Done) {
        // A converter that made no MIDI file failed too: the player would get an empty file.
        QFile::remove(midi);
        InformBox(QStringLiteral("ファイルの変換に失敗しました。"), TPromptKind::Information);
        return;
      }
      Launch(program, {midi});
      return;
    }
    case TPlayerMode::Zelmo: {
      const QString file = fromDialog ? chosenFile : zelmo.TextToTempFile(context_.Edit->toPlainText());
      if (file.isEmpty()) return;
      Launch(program, {file});
      return;
    }
    case TPlayerMode::File: {
      const QString file = fromDialog ? chosenFile : context_.Edit->FileName();
      if (file.isEmpty() || !QFileInfo(file).isFile()) return;
      Launch(program, {file});
      return;
    }
    case TPlayerMode::None: {
      // Opened as the desktop opens it: a program runs, a document opens in its program.
      const QFileInfo info(program);
      if (info.isFile() && (info.isExecutable() || Launcher::IsWindowsProgram(program)))
        Launcher::StartDetached(program, {});
      else if (!program.isEmpty())
        QDesktopServices::openUrl(QUrl::fromLocalFile(program));
      return;
    }
  }
}
