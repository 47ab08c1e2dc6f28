#pragma once
// The platform part of a script host on Qt Core: message processing,
// sleeping, starting programs, opening documents and Japanese collation.
// Hosts derive from it and add their dialogs (the editor: the prompt seam;
// vadrun: the console) and their own events.

#include "vad/VADHost.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <string>

class TVADQtHost : public TVADHost {
 public:
  void ProcessMessages() override;
  // Both keep the application's events processed while they wait, so that
  // a stop request (Escape, the stop button) can arrive, and return within
  // a few milliseconds of it.  A program Exec waited for is then ended with
  // all it started: asked to terminate, and killed two seconds later if
  // anything is still there.
  void Sleep(uint32_t Milliseconds, const TVADStopQuery& Stopping) override;
  bool Exec(const std::string& Path, const std::string& CmdLine, bool Wait, uint32_t& ExitCode,
            const TVADStopQuery& Stopping) override;
  int Shell(const std::string& Path, const std::string& CmdLine) override;
  int CompareStr(const std::string& S1, const std::string& S2) override;

  // Code page 932 bytes <-> text.
  static QString ToText(const std::string& bytes);
  static std::string ToBytes(const QString& text);

  // The program and arguments that start |path| with |arguments|: a Windows
  // program (.exe, .com, .bat) goes through wine when wine is installed.
  static void ProgramFor(const QString& path, QStringList& arguments, QString& program);

 protected:
  // Opens a document, folder or address with the desktop's program; false
  // when nothing could be started.  The editor's host may use
  // QDesktopServices instead.
  virtual bool OpenDocument(const QString& target);
};
