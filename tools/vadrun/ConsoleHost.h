#pragma once
// vadrun's host: message boxes print their text on standard output (UTF-8)
// and answer OK, input boxes read a line from standard input.  What needs
// Qt (starting programs, Japanese collation) goes to the Qt part, which is
// opened on its first use; a script that needs none runs without Qt.

#include "vad/VADHost.h"

#include <string>

class TDiviZivova;
class TVadrunQtLoader;

class TConsoleHost : public TVADHost {
 public:
  TConsoleHost(TDiviZivova& engine, TVadrunQtLoader& qt) : engine_(engine), qt_(qt) {}

  int MessageBox(const std::string& Text, const std::string& Caption, int Flags) override;
  std::string InputBox(const std::string& ACaption, const std::string& APrompt,
                       const std::string& ADefault) override;
  // As in the editor, a pause ends as soon as it is announced.
  void PauseProc() override;

  // Once the Qt part is open these keep its events processed too.
  void ProcessMessages() override;
  void Sleep(uint32_t Milliseconds, const TVADStopQuery& Stopping) override;

  bool Exec(const std::string& Path, const std::string& CmdLine, bool Wait, uint32_t& ExitCode,
            const TVADStopQuery& Stopping) override;
  int Shell(const std::string& Path, const std::string& CmdLine) override;
  int CompareStr(const std::string& S1, const std::string& S2) override;

 private:
  // The Qt part's platform; ends the run with the loader's message when
  // the module cannot be opened.
  TVADHost& Qt();
  // On a terminal, waits until the user has ended a line, looking at the
  // stop request all the while, so that Ctrl+C at the prompt ends the run
  // at once rather than after the next Enter.
  void AwaitTypedLine();

  TDiviZivova& engine_;
  TVadrunQtLoader& qt_;
};
