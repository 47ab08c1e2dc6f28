#pragma once
// The small window shown while a script runs: it says a script is running
// and offers a stop button.  Escape stops the script too, from anywhere in
// the application while no dialog of the script is open.  It appears only
// after a moment, so quick scripts do not flash it.

#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;
class QTimer;

class TScriptRunIndicator : public QWidget {
  Q_OBJECT
 public:
  // |owner| is the window it is placed over; |onStop| asks the run to end.
  TScriptRunIndicator(QWidget* owner, std::function<void()> onStop);
  ~TScriptRunIndicator() override;

  // Starts watching for Escape and shows the window after |delayMs|.
  void Start(int delayMs = 400);
  // Hides the window and stops watching.
  void Finish();

  QPushButton* StopButton() const { return stopButton_; }
  QLabel* Label() const { return label_; }
  bool StopRequested() const { return stopRequested_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void RequestStop();
  void Appear();

  QWidget* owner_;
  std::function<void()> onStop_;
  QLabel* label_;
  QPushButton* stopButton_;
  QTimer* showTimer_;
  bool watching_ = false;
  bool stopRequested_ = false;
};
