#pragma once
// The main window: one document in the editor, the menus, the tool bar, the
// palettes and the status bar; opening, saving and closing the document.

#include "commands/NotifyList.h"
#include "editor/Settings.h"
#include "app/EditCommands.h"
#include "app/FileCommands.h"
#include "commands/CommandRegistry.h"

#include <QHash>
#include <QMainWindow>
#include <QPointer>

#include <array>

class QAction;
class QLabel;
class QMenu;
class QTabWidget;
class TColoring;
class TDatas;
class TDocument;
class TNuvoEdit;
class TOrlentaOpening;
class TDocumentStatus;
class TPalettePages;
class TRecovery;
class TSoundCtrl;
class TStatusPanels;
class TZelmoCommands;

class TOrlentaMainForm : public QMainWindow {
  Q_OBJECT

 public:
  // The window's create step: splash, menus, palettes, lists.
  // The editor shows |document| (made by the composition root; it outlives
  // the window), or a document of its own when none is given.
  explicit TOrlentaMainForm(const QStringList& arguments = {}, QWidget* parent = nullptr,
                            TDocument* document = nullptr);
  ~TOrlentaMainForm() override;

  // The data module, made right after the window as its child; null until
  // it has attached itself.
  TDatas* Datas() const;
  // Wires the menus, palettes and status bar to the data module's port,
  // keyboard input and script host, and to what it reports.
  void AttachDatas(TDatas& datas);
  // Null until the first show.
  TRecovery* Recovery() const { return recovery_; }
  // The palette pages under the editor.
  TPalettePages& Palettes() { return *palettes_; }
  // The sound control palette, made on first use; null without a MIDI port.
  TSoundCtrl* SoundCtrl();

  bool ConfirmDiscard() { return files_->ConfirmDiscard(); }
  void OpenDocument(const QString& path) { files_->OpenDocument(path); }

  // Runs the first-show step now if it has not run (tests call it directly).
  void FormShow();

  TNuvoEdit* Edit = nullptr;
  TStatusPanels* StatusBar = nullptr;
  QTabWidget* EditorPallete = nullptr;
  QLabel* LastTimeLabel = nullptr;
  std::array<QWidget*, 5> Frames{};

  // Menu items and menus by their names (CommandId::Save …); scripts and
  // other features look items up this way.
  QAction* MenuItem(const QString& name) const { return commands_.Action(name); }
  QMenu* Menu(const QString& name) const { return commands_.Menu(name); }
  TCommandRegistry& Commands() { return commands_; }
  // The play commands (Zelmo, external players, the file dialogs' preview).
  TZelmoCommands* Zelmo() const { return zelmo_; }

  TNotifyList FileHistory;
  TNotifyList ZelmoCostom;
  TNotifyList Players;

  TOrlentaSettings& Settings() { return settings_; }
  QString SettingsPath() const;
  // Writes the settings file now; false (after telling the user) on failure.
  bool SaveUpdate();

  TColoring* Coloring() const { return coloring_; }
  QString AppDir() const { return appDir_; }

  // Menu commands (public so scripts, palettes and tests reach them); the
  // command units hold them.
  void NewClick() { files_->NewClick(); }
  void OpenClick() { files_->OpenClick(); }
  bool SaveClick() { return files_->SaveClick(); }
  bool SaveAsClick() { return files_->SaveAsClick(); }
  void HistoryClick(int index) { files_->HistoryClick(index); }
  void AllRemoveClick() { files_->AllRemoveClick(); }
  void JumpClick() { edits_->JumpClick(); }
  void OpenFolder(int tag) { files_->OpenFolder(tag); }
  // Files dropped from the desktop: the first one becomes the document.
  void DropFiles(const QStringList& paths) { files_->DropFiles(paths); }

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  // Every area's commands, the menus, the tool bar and the context menu.
  void InstallCommands();
  // "作曲環境の設定(&E)" over the settings, the editor and the lists.
  void AttachSettingsDialog();
  void CreatePalettes();
  // Checks the notation's menu item and shows it in the status bar.
  void ShowNotation(int notation);
  void LoadSettings();
  void AskYourName();
  // Closes the splash window, at the end of the first show or before a
  // question that must not hide behind it.
  void CloseSplash();
  void StartRecovery();
  // The desktop ends the program: settings and unsaved text are kept.
  void EndSession();

  TCommandRegistry commands_;
  TFileCommands* files_ = nullptr;
  TEditCommands* edits_ = nullptr;
  TZelmoCommands* zelmo_ = nullptr;
  TPalettePages* palettes_ = nullptr;
  TDocumentStatus* status_ = nullptr;
  TOrlentaOpening* splash_ = nullptr;
  TColoring* coloring_ = nullptr;
  TRecovery* recovery_ = nullptr;
  QPointer<TDatas> datas_;
  TOrlentaSettings settings_;
  QStringList arguments_;
  QString appDir_;
  bool shown_ = false;
  bool closing_ = false;
};
