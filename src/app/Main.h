#pragma once
// The main window: one document in the editor, the menus, the tool bar, the
// palettes and the status bar; opening, saving and closing the document.

#include "MIDIDevCtrl.h"
#include "MIDIDevPiano.h"
#include "NotifyList.h"
#include "Settings.h"

#include <QHash>
#include <QMainWindow>
#include <QPointer>

#include <array>

class QAction;
class QLabel;
class QMenu;
class QTabWidget;
class QToolBar;
class QToolButton;
class TColoring;
class TDatas;
class TJumpLine;
class TNuvoEdit;
class TOrlentaOpening;
class TStatusPanels;

class TOrlentaMainForm : public QMainWindow {
  Q_OBJECT

 public:
  // The window's create step: splash, menus, palettes, lists.
  explicit TOrlentaMainForm(const QStringList& arguments = {}, QWidget* parent = nullptr);
  ~TOrlentaMainForm() override;

  // The data module is created right after the window (it needs the window).
  void SetDatas(TDatas* datas) { datas_ = datas; }
  // Once the data module's MIDI port exists: the two MIDI palettes and
  // keyboard insertion mode.
  void CreateMidiPalettes();
  // Before the data module's port goes away.
  void DestroyMidiPalettes();
  TMIDIVote* MIDIVote() const { return midiVote_; }
  // The sound control palette, made on first use.
  TSoundCtrl* SoundCtrl();
  TDatas* Datas() const { return datas_; }

  bool ConfirmDiscard();
  void OpenDocument(const QString& path);

  // Runs the first-show step now if it has not run (tests call it directly).
  void FormShow();

  TNuvoEdit* Edit = nullptr;
  TStatusPanels* StatusBar = nullptr;
  QTabWidget* EditorPallete = nullptr;
  QLabel* LastTimeLabel = nullptr;
  std::array<QWidget*, 5> Frames{};

  // Menu items and tool buttons by their names ("Save", "UseDevice" …).
  QAction* MenuItem(const QString& name) const { return actions_.value(name); }
  QMenu* Menu(const QString& name) const { return menus_.value(name); }

  TNotifyList FileHistory;
  TNotifyList ZelmoCostom;
  TNotifyList Players;

  TOrlentaSettings& Settings() { return settings_; }
  QString SettingsPath() const;
  // Writes the settings file now; false (after telling the user) on failure.
  bool SaveUpdate();

  TColoring* Coloring() const { return coloring_; }
  QString AppDir() const { return appDir_; }
  QString ExeName() const { return exeName_; }

  // Menu commands (public so scripts, palettes and tests reach them).
  void NewClick();
  void OpenClick();
  bool SaveClick();
  bool SaveAsClick();
  void HistoryClick(int index);
  void AllRemoveClick();
  void JumpClick();
  void OpenFolder(int tag);
  // Files dropped from the desktop: the first one becomes the document.
  void DropFiles(const QStringList& paths);

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QAction* AddAction(QMenu* menu, const QString& name, const QString& caption,
                     const QKeySequence& shortcut = {}, bool enabled = true);
  QMenu* AddMenu(QMenu* parent, const QString& name, const QString& caption);
  void CreateMenus();
  void CreateFileMenu();
  void CreateEditMenu();
  void CreateZelmoMenu();
  void CreateToolMenu();
  void CreateHelpMenu();
  void CreateToolBar();
  void CreatePopupMenu();
  void CreatePalettes();
  void ConnectEditor();
  void LoadSettings();
  void AskYourName();
  // Closes the splash window, at the end of the first show or before a
  // question that must not hide behind it.
  void CloseSplash();
  void RebuildFileHistoryMenu();
  void UpdateFolderMenu();
  void EditChangeFile();
  void EditChangeModify();
  void EditChangeOverWrite();
  void EditSelectionChange();
  void EditKeyDown(QKeyEvent* event);
  void EditKeyUp(QKeyEvent* event);
  bool HandleDrop(QDropEvent* event);
  QString DocumentFolder() const;
  static QString OpenFilter();
  static QString SaveFilter();

  TDatas* datas_ = nullptr;
  TOrlentaOpening* splash_ = nullptr;
  TJumpLine* jumpLine_ = nullptr;
  TColoring* coloring_ = nullptr;
  QPointer<TMIDIVote> midiVote_;
  QPointer<TSoundCtrl> soundCtrl_;
  QToolBar* toolBar_ = nullptr;
  QMenu* popupMenu_ = nullptr;
  QHash<QString, QAction*> actions_;
  QHash<QString, QMenu*> menus_;
  QList<QAction*> historyItems_;
  TOrlentaSettings settings_;
  QStringList arguments_;
  QString appDir_;
  QString exeName_;
  bool shown_ = false;
  bool closing_ = false;
};
