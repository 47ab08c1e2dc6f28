#pragma once
// The data module: the long-lived non-visual objects beside the main window —
// the history lists of the combo boxes and the application's activate and
// deactivate hooks (reloading a document another program changed).

#include <QDateTime>
#include <QObject>

class TOrlentaMainForm;
class TOrlentaSettings;

class TDatas : public QObject {
  Q_OBJECT
 public:
  explicit TDatas(TOrlentaMainForm* mainForm);
  ~TDatas() override;

  // Values the data module owns, read from and written to the settings.
  void ApplySettings(const TOrlentaSettings& settings);
  void StoreSettings(TOrlentaSettings& settings) const;

  // Orlenta goes to the background: remember the document file's time.
  void ApplicationDeactivate();
  // Orlenta comes back: offer to reload a document another program changed.
  void ApplicationActivate();
  // The main window is closing.
  void Closing();

 private:
  void ApplicationStateChanged(Qt::ApplicationState state);
  // Checks the notation's menu item and shows it in the status bar.
  void NoteTypeChanged(int notation);

  TOrlentaMainForm* main_;
  QDateTime recordedFileTime_;
  bool deactivated_ = false;
  int noteTypeListener_ = -1;
};
