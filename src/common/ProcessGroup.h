#pragma once
// A program we wait for runs in a session (and so a process group) of its
// own, so that ending it ends what it started too: a shell script's
// children, the processes Wine starts for a Windows program.  Ending one is
// asked politely first (SIGTERM, to the whole group), then forced (SIGKILL,
// to the whole group) when anything is still there after the grace time.
//
// A new session rather than only a new group: a program in a background
// group of our terminal would be stopped the moment it read from it.

#include <QtGlobal>

#include <functional>

class QProcess;

class TProcessGroup {
 public:
  // How long a group asked to end may take before it is killed.
  static constexpr int kGraceMs = 2000;

  // Makes |process| start in a session and group of its own; call it before
  // starting the process.
  static void Separate(QProcess& process);

  // The group led by the running |process| (separated as above).
  static TProcessGroup Of(const QProcess& process);

  TProcessGroup() = default;
  explicit TProcessGroup(qint64 id);

  qint64 Id() const { return id_; }
  // Some process of the group still runs (zombies left to a parent that
  // does not reap them are not counted: they are ended).
  bool Alive() const;
  // SIGTERM (and SIGCONT, so that a stopped process sees it) to the group.
  void Terminate() const;
  // SIGKILL to the group.
  void Kill() const;
  // Terminate, wait up to |graceMs| for the group to end, then Kill what is
  // left and wait for it to go.  |leader|, when given, is reaped as it ends;
  // |waiting| runs now and then while waiting (to keep a window painted).
  void End(QProcess* leader, int graceMs = kGraceMs, const std::function<void()>& waiting = {}) const;

 private:
  // False for ids no group of ours can have: 0 and 1 would signal our own
  // group or every process, and our own group is never ours to end.
  bool Valid() const;
  bool WaitUntilEnded(QProcess* leader, int ms, const std::function<void()>& waiting) const;

  qint64 id_ = 0;
};
