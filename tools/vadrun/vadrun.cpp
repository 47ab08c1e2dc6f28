// vadrun SCRIPT: runs a script file (code page 932) with a console host.
// Message boxes print their text on standard output and answer OK; input
// boxes read one line from standard input.  The run's error message goes to
// standard error with exit status 1.  Ctrl+C (or the terminal's hang-up)
// stops a runaway script, also while it waits (Sleep, Exec, an input box on
// a terminal) or works through a long text: the handler makes the same stop
// request as the editor's Escape key.
//
// vadrun links no Qt, so that a plain script starts at once; what needs Qt
// (Exec, Shell, CompareStr and "vadrun --doc") lives in vadrun_qt.so,
// opened on first use (VadrunQt.h).

#include "ConsoleHost.h"
#include "Cp932Converter.h"
#include "VadrunQtLoader.h"

#include "vad/VAD.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <iostream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

TDiviZivova* gEngine = nullptr;

// Ctrl+C, or the terminal went away: the script stops, and with it the
// program it waits for, which runs in a session of its own, out of the
// terminal's reach.
void OnInterrupt(int signalNumber) {
  if (gEngine) gEngine->Stop();
  std::signal(signalNumber, SIG_DFL);  // a second one ends vadrun at once
}

// The whole file at |path|; false when it cannot be read (a folder cannot).
bool ReadScript(const char* path, std::string& bytes) {
  const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st {};
  bool ok = ::fstat(fd, &st) == 0 && !S_ISDIR(st.st_mode);
  char buf[65536];
  while (ok) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n > 0) bytes.append(buf, size_t(n));
    else if (n == 0) break;
    else if (errno != EINTR) ok = false;
  }
  ::close(fd);
  return ok;
}

int RunDocument(TVadrunQtLoader& qt) {
  TVadrunQt* part = qt.Get();
  if (!part) {
    std::cerr << qt.Error() << '\n';
    return 1;
  }
  return part->RunDocument(std::cin, std::cout, std::cerr);
}

int RunScript(const char* path, TVadrunQtLoader& qt) {
  std::string bytes;
  if (!ReadScript(path, bytes)) {
    std::cerr << "スクリプトファイルを開けません: " << path << '\n';
    return 1;
  }
  TDiviZivova engine;
  TConsoleHost host(engine, qt);
  engine.SetHost(&host);
  engine.SetSourceText(bytes);
  gEngine = &engine;
  std::signal(SIGINT, OnInterrupt);
  std::signal(SIGHUP, OnInterrupt);
  int status = 0;
  try {
    engine.Execute();
  } catch (const EVADError& e) {
    std::cout << std::flush;
    std::cerr << TCp932Converter::ToUtf8(e.what()) << '\n';
    status = 1;
  }
  gEngine = nullptr;
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  // Declared first so that it goes last: the Qt part's application ends
  // after the run, taking along any program a stopped script waited for.
  TVadrunQtLoader qt(argc, argv);
  if (argc >= 2 && std::strcmp(argv[1], "--doc") == 0) return RunDocument(qt);
  if (argc != 2) {
    std::cerr << "使い方: vadrun スクリプトファイル\n"
                 "        vadrun --doc 文書ファイル [--write] スクリプトファイル\n";
    return 2;
  }
  return RunScript(argv[1], qt);
}
