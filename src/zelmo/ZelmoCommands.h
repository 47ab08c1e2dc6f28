#pragma once
// The play commands: playing the document with Zelmo (all of it, the
// selection, with an option set), reloading the running player, the
// standard and listed external players, their menus and tool buttons, the
// last-played label, and the Zelmo manual.

#include <QObject>
#include <QString>

#include <functional>

class QFileDialog;
class QLabel;
class QMenu;
class TCommandRegistry;
class TNotifyList;
class TNuvoEdit;
class TQtPrompt;
class TOrlentaSettings;

// What the play commands use of the main window.
struct TZelmoContext {
  TNuvoEdit* Edit = nullptr;
  TOrlentaSettings* Settings = nullptr;  // CommandStr, CustomPlayer
  TNotifyList* ZelmoCostom = nullptr;
  TNotifyList* Players = nullptr;
  // The tool bar's last-played label (made after the commands).
  std::function<QLabel*()> LastTimeLabel;
  // The application-deactivate step run before every launch (the MIDI
  // device is released for the player, the document file's time recorded).
  std::function<void()> Deactivate;
};

class TZelmoCommands : public QObject {
  Q_OBJECT
 public:
  TZelmoCommands(TCommandRegistry& commands, TZelmoContext context, QObject* parent);

  // Creates the play items with their handlers (the menus must exist).
  void Install();
  // After every unit installed and the layout placed the items: the
  // context menu's player item, the manual, the enabled states.
  void Attach(QMenu* popupMenu);

  // Commands (public for the menu, scripts and tests).
  void ExecZelmoClick();
  void ZelmoSelExecClick();
  void ZelmoOpenClick(int index);
  void ReloadZelmoClick();
  void FavoritePlayerExecClick();
  void PlayerExecClick(int index);
  void FavoritePlayerMenuClick();
  void ZelmoHelpClick();
  // Runs an external player entry on the document, or (|fromDialog|) on
  // |chosenFile|, the file selected in a file dialog.
  void RunPlayer(const QString& entry, bool fromDialog, const QString& chosenFile = {});
  // Plays |path| itself with the options of normal play (the file dialogs' preview).
  void PlaySelectedFile(const QString& path);
  // The standard player on |path| (the file dialogs' preview).
  void RunStandardPlayerOn(const QString& path);
  bool StandardPlayerAvailable() const;
  // Puts the preview panel into a file dialog of the program.
  void AttachPreview(QFileDialog& dialog);
  // Makes |prompt|'s open and save dialogs of documents show the panel.
  void HookFileDialogs(TQtPrompt& prompt);
  void UpdateLastPlayed();
  // The play menu and buttons follow whether the Zelmo player exists.
  void UpdateZelmoEnabled();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void PlayDocument(const QString& text, const QString& options, bool updateLabel);
  void RebuildOptionMenu();
  void RebuildPlayerMenu();
  // Starts |program| with |files|; the message when it did not start.
  void Launch(const QString& program, const QStringList& files);
  // Whether a reload may write the editor's text to |path|.
  bool MayRewrite(const QString& path) const;

  TCommandRegistry& commands_;
  TZelmoContext context_;
};
