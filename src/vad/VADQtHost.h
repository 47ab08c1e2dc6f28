#pragma once
// The platform part of a script host on Qt Core: message processing,
// sleeping, starting programs, opening documents and Japanese collation.
// Hosts derive from it and add their dialogs (the editor: the prompt seam;
// vadrun: the console) and their own events.

#include "VADHost.h"

#include <QString>
#include <QStringList>

#include <string>

class TVADQtHost : public TVADHost {
 public:
  void ProcessMessages() override;
  void Sleep(uint32_t Milliseconds) override;
  bool Exec(const std::string& Path, const std::string& CmdLine, bool Wait,
            uint32_t& ExitCode) override;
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
