#pragma once
// Keeps unsaved text safe from crashes: a few seconds after the last change
// to a modified document, its text (as it would be saved) and file name go
// to this program's recovery file; a save, a discard or a normal close
// removes it.  At the next start, texts left by programs that did not end
// normally are offered back one by one.  Recovery never writes to the
// user's own files: a restored text comes back as a modified document.

#include "common/RecoveryStore.h"

#include <QObject>
#include <QStringList>
#include <QTimer>

#include <functional>

class TNuvoEdit;

class TRecovery : public QObject {
  Q_OBJECT
 public:
  TRecovery(TNuvoEdit* edit, const QString& folder, QObject* parent = nullptr);

  // The quiet time after the last change before the text is kept.
  static constexpr int kDelayMs = 3000;
  void SetDelay(int ms) { timer_.setInterval(ms); }
  // A change is waiting out the delay (tests wait for it to be over rather
  // than for a time).
  bool Pending() const { return timer_.isActive(); }

  // Asks about each left-over text, newest first: Yes restores it (into
  // this window when it holds nothing yet, or holds that text's own file
  // unchanged, as opened from disk; else into a new Orlenta), No removes it.
  void OfferLeftovers();
  // Restores the left-over file |path| (another Orlenta handed it over).
  void Restore(const QString& path);
  // Keeps the text at once (the desktop is ending the program).
  void KeepNow();
  // The text was saved or given up: nothing is kept any more.
  void Discard();

  const TRecoveryStore& Store() const { return store_; }

  // Starts the Orlenta a text is handed over to ("--recover FILE"), without
  // waiting; tests put a recorder here so that nothing starts.
  using TStartProgram = std::function<bool(const QString& program, const QStringList& arguments)>;
  static TStartProgram& StartProgram();

 private:
  void ContentsChanged();
  void ModifiedChanged();
  void Keep();
  bool RestoresHere(const TRecoveredText& text) const;
  bool Take(const TRecoveredText& text);
  void HandOver(const TRecoveredText& text);

  TNuvoEdit* edit_;
  TRecoveryStore store_;
  QTimer timer_;
  bool toldFailure_ = false;
  bool restored_ = false;
};
