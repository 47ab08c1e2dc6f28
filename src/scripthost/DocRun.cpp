#include "scripthost/DocRun.h"

#include "common/Codec.h"
#include "common/FileIO.h"
#include "music/NoteConverter.h"
#include "scripthost/ScriptBindings.h"
#include "scripthost/ScriptTextBuffer.h"
#include "editor/Settings.h"

#include <QFileInfo>

#include <cerrno>
#include <csignal>
#include <iostream>
#include <istream>
#include <ostream>
#include <poll.h>
#include <unistd.h>

namespace DocRun {
namespace {

// The engine Ctrl+C stops; set only while a run is in progress.
TDiviZivova* volatile gRunning = nullptr;

void OnInterrupt(int) {
  if (TDiviZivova* engine = gRunning) engine->Stop();
  std::signal(SIGINT, SIG_DFL);  // a second Ctrl+C ends the program at once
}

std::string Utf8(const std::string& cp932) { return Cp932::FromBytes(cp932).toStdString(); }

// The bindings with a console instead of dialogs.
class TConsoleBindings : public TScriptBindings {
 public:
  TConsoleBindings(TDiviZivova& engine, Music::TNoteConverter& notes, std::istream& in, std::ostream& out)
      : TScriptBindings(engine, notes), in_(in), out_(out) {}

  int MessageBox(const std::string& Text, const std::string&, int) override {
    out_ << Utf8(Text) << '\n' << std::flush;
    return 1;
  }
  void Alert(const std::string& Text) override { out_ << Utf8(Text) << '\n' << std::flush; }
  std::string InputBox(const std::string&, const std::string&, const std::string& ADefault) override {
    if (&in_ == &std::cin) WaitForTerminalLine(Engine());
    std::string line;
    if (!std::getline(in_, line)) return ADefault;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return Cp932::ToBytes(QString::fromStdString(line));
  }

 private:
  std::istream& in_;
  std::ostream& out_;
};

struct Options {
  QString document;
  QString script;
  bool write = false;
};

bool Parse(const QStringList& args, Options& options) {
  if (args.size() < 3 || args[0] != QLatin1String("--doc")) return false;
  options.document = args[1];
  for (qsizetype i = 2; i < args.size(); ++i) {
    if (args[i] == QLatin1String("--write")) {
      options.write = true;
    } else if (options.script.isEmpty()) {
      options.script = args[i];
    } else {
      return false;
    }
  }
  return !options.script.isEmpty();
}

}  // namespace

void WaitForTerminalLine(TDiviZivova& engine) {
  if (!isatty(STDIN_FILENO)) return;
  // A terminal hands over whole lines, so once it has something to read a
  // line (or the end of input) is there.
  pollfd input{STDIN_FILENO, POLLIN, 0};
  for (;;) {
    engine.Poll();
    const int ready = ::poll(&input, 1, 10);
    if (ready > 0 || (ready < 0 && errno != EINTR)) return;
  }
}

bool Wanted(const QStringList& arguments) { return !arguments.isEmpty() && arguments[0] == QLatin1String("--doc"); }

int Main(const QStringList& arguments, std::istream& in, std::ostream& out, std::ostream& err) {
  Options options;
  if (!Parse(arguments, options)) {
    err << "使い方: vadrun --doc 文書ファイル [--write] スクリプトファイル\n";
    return 2;
  }
  const TFileBytes documentRead = ReadFileBytes(options.document);
  const TFileBytes scriptRead = documentRead ? ReadFileBytes(options.script) : TFileBytes{};
  for (const TFileBytes* read : {&documentRead, &scriptRead})
    if (!*read) {
      err << read->message.toStdString() << '\n';
      return 1;
    }
  const QByteArray& documentBytes = documentRead.value;
  const QByteArray& scriptBytes = scriptRead.value;

  TScriptTextBuffer document(Cp932::DecodeLines(documentBytes), QFileInfo(options.document).absoluteFilePath());
  TDiviZivova engine;
  // The notation and separator come from the user's settings, so a batch
  // run writes the same note names as the editor would.
  TOrlentaSettings settings;
  settings.Load(TOrlentaSettings::DefaultPath());
  Music::TNoteConverter notes;
  notes.SetNoteType(settings.NoteTypes & 0xFF);
  TConsoleBindings bindings(engine, notes, in, out);
  bindings.SetDocument(&document);
  bindings.SetSeparatorSource([&settings] { return settings.SeparatorChar; });

  gRunning = &engine;
  const auto previous = std::signal(SIGINT, OnInterrupt);
  try {
    bindings.Run(std::string(scriptBytes.constData(), size_t(scriptBytes.size())));
  } catch (const EVADError& e) {
    gRunning = nullptr;
    std::signal(SIGINT, previous);
    out << std::flush;
    err << Utf8(e.what()) << '\n';
    return 1;
  }
  gRunning = nullptr;
  std::signal(SIGINT, previous);

  const QByteArray result = Cp932::FileBytes(document.Text(), Cp932::TLastLineEnd::AsTyped);
  if (options.write) {
    if (const TResult written = WriteFileAtomically(options.document, result); !written) {
      err << written.message.toStdString() << '\n';
      return 1;
    }
  } else {
    out.write(result.constData(), result.size());
    out << std::flush;
  }
  return 0;
}

}  // namespace DocRun
