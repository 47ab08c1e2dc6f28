#pragma once
// The script editor: a text box for a script, with buttons to start from
// the template, open and save script files, run the script (the dialog
// closes with OK and the caller runs the text) or close.

#include <QDialog>

#include <functional>

class QPlainTextEdit;
class QPushButton;
class TScriptHost;

class TPPAScriptEditor : public QDialog {
  Q_OBJECT
 public:
  // |lastSource| is the last script run (empty: the template is shown);
  // |scriptFolder| is where the file dialogs start.
  TPPAScriptEditor(QWidget* owner, const QString& lastSource, const QString& scriptFolder);

  // The help topic of this dialog.
  static constexpr int kHelpTopic = 52;
  // Shows a help topic; the program installs its help window here.
  std::function<void(int topic)> OnHelp;

  QString ScriptText() const;
  QString ScriptFolder() const { return scriptFolder_; }

  QPlainTextEdit* AFEdit = nullptr;
  QWidget* ControlPanel = nullptr;
  QWidget* CtrlPanel = nullptr;
  QPushButton* NewWrite = nullptr;
  QPushButton* LoadFromFile = nullptr;
  QPushButton* SaveToFile = nullptr;
  QPushButton* ExecScript = nullptr;
  QPushButton* Close = nullptr;
  QPushButton* Help = nullptr;

  void NewWriteClick();
  void LoadFromFileClick();
  void SaveToFileClick();
  void HelpClick();

 private:
  void FormCreate(const QString& lastSource);
  QPushButton* AddButton(QWidget* panel, const QString& name, const QString& caption);

  QString scriptFolder_;
};

// The "スクリプトの使用(&S)..." command: shows the script editor over
// |owner| with the last script run, and runs the text when the user presses
// 実行.  |help| shows help topics (may be empty).
void UseScriptEditorClick(QWidget* owner, TScriptHost& host, const QString& scriptFolder,
                          const std::function<void(int)>& help = {});
