#include "ConsoleHost.h"

#include "Cp932Converter.h"
#include "VadrunQtLoader.h"

#include "vad/VAD.h"

#include <cerrno>
#include <iostream>
#include <poll.h>
#include <unistd.h>

int TConsoleHost::MessageBox(const std::string& Text, const std::string&, int) {
  std::cout << TCp932Converter::ToUtf8(Text) << '\n' << std::flush;
  return 1;
}

std::string TConsoleHost::InputBox(const std::string&, const std::string& APrompt, const std::string& ADefault) {
  if (isatty(STDIN_FILENO)) std::cerr << TCp932Converter::ToUtf8(APrompt) << ' ' << std::flush;
  AwaitTypedLine();
  std::string line;
  if (!std::getline(std::cin, line)) return ADefault;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return TCp932Converter::FromUtf8(line);
}

void TConsoleHost::AwaitTypedLine() {
  if (!isatty(STDIN_FILENO)) return;
  // A terminal hands over whole lines: once there is something to read, a
  // line (or the end of input) is there.
  pollfd terminal{STDIN_FILENO, POLLIN, 0};
  int ready = 0;
  do {
    engine_.Poll();  // throws once Ctrl+C has asked the run to stop
    ready = ::poll(&terminal, 1, 10);
  } while (ready == 0 || (ready < 0 && errno == EINTR));
}

void TConsoleHost::PauseProc() { engine_.Resume(); }

void TConsoleHost::ProcessMessages() {
  if (qt_.Loaded()) qt_.Get()->Platform().ProcessMessages();
}

void TConsoleHost::Sleep(uint32_t Milliseconds, const TVADStopQuery& Stopping) {
  if (qt_.Loaded()) qt_.Get()->Platform().Sleep(Milliseconds, Stopping);
  else TVADHost::Sleep(Milliseconds, Stopping);
}

bool TConsoleHost::Exec(const std::string& Path, const std::string& CmdLine, bool Wait, uint32_t& ExitCode,
                        const TVADStopQuery& Stopping) {
  return Qt().Exec(Path, CmdLine, Wait, ExitCode, Stopping);
}

int TConsoleHost::Shell(const std::string& Path, const std::string& CmdLine) { return Qt().Shell(Path, CmdLine); }

int TConsoleHost::CompareStr(const std::string& S1, const std::string& S2) { return Qt().CompareStr(S1, S2); }

TVADHost& TConsoleHost::Qt() {
  TVadrunQt* part = qt_.Get();
  // The run ends with the message, as any error of the script does (the
  // engine's messages are code page 932).
  if (!part) throw EVADError(TCp932Converter::FromUtf8(qt_.Error()));
  return part->Platform();
}
