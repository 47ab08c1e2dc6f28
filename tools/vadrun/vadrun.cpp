// vadrun SCRIPT: runs a script file (code page 932) with a console host.
// Message boxes print their text on standard output and answer OK; input
// boxes read one line from standard input.  The run's error message goes to
// standard error with exit status 1.  Ctrl+C (or the terminal's hang-up)
// stops a runaway script, also while it waits (Sleep, Exec, an input box on
// a terminal) or works through a long text: the handler makes the same stop
// request as the editor's Escape key.

#include "scripthost/DocRun.h"
#include "vad/VAD.h"
#include "vad/VADQtHost.h"

#include <QCoreApplication>
#include <QFile>

#include <csignal>
#include <cstdio>
#include <iostream>
#include <string>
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

std::string Utf8(const std::string& cp932) {
  return TVADQtHost::ToText(cp932).toStdString();
}

class TConsoleHost : public TVADQtHost {
 public:
  explicit TConsoleHost(TDiviZivova& engine) : engine_(engine) {}

  int MessageBox(const std::string& Text, const std::string&, int) override {
    std::cout << Utf8(Text) << '\n' << std::flush;
    return 1;
  }

  std::string InputBox(const std::string&, const std::string& APrompt,
                       const std::string& ADefault) override {
    if (isatty(STDIN_FILENO)) std::cerr << Utf8(APrompt) << ' ' << std::flush;
    DocRun::WaitForTerminalLine(engine_);
    std::string line;
    if (!std::getline(std::cin, line)) return ADefault;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return ToBytes(QString::fromStdString(line));
  }

  // As in the editor, a pause ends as soon as it is announced.
  void PauseProc() override { engine_.Resume(); }

 private:
  TDiviZivova& engine_;
};

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QStringList arguments = QCoreApplication::arguments().mid(1);
  if (DocRun::Wanted(arguments)) return DocRun::Main(arguments, std::cin, std::cout, std::cerr);
  if (argc != 2) {
    std::cerr << "使い方: vadrun スクリプトファイル\n"
                 "        vadrun --doc 文書ファイル [--write] スクリプトファイル\n";
    return 2;
  }
  QFile file(QString::fromLocal8Bit(argv[1]));
  if (!file.open(QIODevice::ReadOnly)) {
    std::cerr << "スクリプトファイルを開けません: " << argv[1] << '\n';
    return 1;
  }
  const QByteArray bytes = file.readAll();

  TDiviZivova engine;
  TConsoleHost host(engine);
  engine.SetHost(&host);
  engine.SetSourceText(std::string_view(bytes.constData(), size_t(bytes.size())));
  gEngine = &engine;
  std::signal(SIGINT, OnInterrupt);
  std::signal(SIGHUP, OnInterrupt);
  try {
    engine.Execute();
  } catch (const EVADError& e) {
    std::cout << std::flush;
    std::cerr << Utf8(e.what()) << '\n';
    return 1;
  }
  return 0;
}
