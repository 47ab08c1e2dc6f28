// A stand-in for the Zelmo player, for Transko and for wine, for the tests.
// Which one it is follows from the name it runs under: "wine" shifts to the
// program named next; a program whose name contains "transko" converts;
// anything else is the player.
//
// Every run appends one line to $FAKE_ZELMO_LOG: the role, the process id,
// then each argument, separated by tabs.
//
// The player: with "*o" it writes a small MIDI file beside the Zelmo file it
// got and ends.  Otherwise, with a display, it opens a window of class
// "CN_zelmo" (or, under wine, named after its program as Wine names windows)
// titled "「name」[folder]演奏中 HH:MM", logs each key it receives ("key
// press Down") and lives $FAKE_ZELMO_SECONDS seconds (20); without a
// display it ends at once.
//
// The converter: $FAKE_TRANSKO_MODE "" writes "<name>.zmo" into the current
// folder holding a known text (for a file that starts with "MThd"), "none"
// writes nothing, "hang" sleeps for a minute first.
#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#ifdef ORLENTA_HAVE_X11
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <sys/select.h>
#endif

namespace {

std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return s;
}

std::string BaseName(const std::string& path) {
  const size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// "Z:\\tmp\\a.zmo" → "/tmp/a.zmo"; other paths as they are.
std::string LinuxPath(std::string path) {
  if (path.size() >= 3 && (path[0] == 'Z' || path[0] == 'z') && path[1] == ':') {
    path = path.substr(2);
    std::replace(path.begin(), path.end(), '\\', '/');
  }
  return path;
}

void Log(const std::string& line) {
  const char* file = std::getenv("FAKE_ZELMO_LOG");
  if (!file) return;
  std::ofstream out(file, std::ios::app);
  out << line << "\n";
}

int Convert(const std::vector<std::string>& args) {
  const char* modeEnv = std::getenv("FAKE_TRANSKO_MODE");
  const std::string mode = modeEnv ? modeEnv : "";
  if (mode == "hang") std::this_thread::sleep_for(std::chrono::seconds(60));
  if (mode == "none" || args.empty()) return 0;
  const std::string midi = LinuxPath(args[0]);
  std::ifstream in(midi, std::ios::binary);
  char head[4] = {};
  if (!in.read(head, 4) || std::string(head, 4) != "MThd") return 1;
  std::string name = BaseName(midi);
  const size_t dot = name.find_last_of('.');
  if (dot != std::string::npos) name.resize(dot);
  std::ofstream out(name + ".zmo", std::ios::binary);
  // "*HEAD"変換された曲"" and a line of notes, code page 932, CR LF.
  out << "*HEAD\"\x95\xcf\x8a\xb7\x82\xb3\x82\xea\x82\xbd\x8b\xc8\"\r\nt120 cdefg\r\n";
  return 0;
}

void WriteMidi(const std::string& zelmoFile) {
  std::string midi = zelmoFile;
  const size_t dot = midi.find_last_of('.');
  if (dot != std::string::npos && midi.find('/', dot) == std::string::npos) midi.resize(dot);
  midi += ".mid";
  std::ofstream out(midi, std::ios::binary);
  static const unsigned char bytes[] = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0, 96,
                                        'M', 'T', 'r', 'k', 0, 0, 0, 4, 0, 0xFF, 0x2F, 0};
  out.write(reinterpret_cast<const char*>(bytes), sizeof bytes);
}

#ifdef ORLENTA_HAVE_X11
void ShowWindow(const std::string& zelmoFile, const std::string& wineProgram) {
  Display* display = XOpenDisplay(nullptr);
  if (!display) return;
  const int screen = DefaultScreen(display);
  Window window = XCreateSimpleWindow(display, RootWindow(display, screen), 10, 10, 300, 80, 1,
                                      BlackPixel(display, screen), WhitePixel(display, screen));
  std::string resName = "CN_zelmo", resClass = "CN_zelmo";
  if (!wineProgram.empty()) {  // as Wine names a program's windows
    resName = Lower(BaseName(wineProgram));
    resClass = "Wine";
  }
  XClassHint hint{resName.data(), resClass.data()};
  XSetClassHint(display, window, &hint);
  const size_t slash = zelmoFile.find_last_of(wineProgram.empty() ? "/" : "\\");
  const std::string folder = slash == std::string::npos ? "" : zelmoFile.substr(0, slash + 1);
  const std::string name = slash == std::string::npos ? zelmoFile : zelmoFile.substr(slash + 1);
  char clock[8];
  const std::time_t now = std::time(nullptr);
  std::strftime(clock, sizeof clock, "%H:%M", std::localtime(&now));
  const std::string title = "\xe3\x80\x8c" + name + "\xe3\x80\x8d[" + folder + "]\xe6\xbc\x94\xe5\xa5\x8f\xe4\xb8\xad " + clock;
  XChangeProperty(display, window, XInternAtom(display, "_NET_WM_NAME", False), XInternAtom(display, "UTF8_STRING", False),
                  8, PropModeReplace, reinterpret_cast<const unsigned char*>(title.data()), int(title.size()));
  XSelectInput(display, window, KeyPressMask | KeyReleaseMask | FocusChangeMask);
  XMapRaised(display, window);
  XFlush(display);
  const char* secondsEnv = std::getenv("FAKE_ZELMO_SECONDS");
  const int seconds = secondsEnv ? std::atoi(secondsEnv) : 20;
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  const int fd = ConnectionNumber(display);
  while (std::chrono::steady_clock::now() < end) {
    while (XPending(display)) {
      XEvent event;
      XNextEvent(display, &event);
      if (event.type == KeyPress || event.type == KeyRelease) {
        const KeySym symbol = XLookupKeysym(&event.xkey, 0);
        const char* symbolName = XKeysymToString(symbol);
        Log(std::string("key\t") + (event.type == KeyPress ? "press" : "release") + "\t" +
            (symbolName ? symbolName : "?"));
      }
    }
    fd_set set;
    FD_ZERO(&set);
    FD_SET(fd, &set);
    timeval wait{0, 100000};
    select(fd + 1, &set, nullptr, nullptr, &wait);
  }
  XCloseDisplay(display);
}
#endif

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string program = argv[0];
  std::string wineProgram;
  if (Lower(BaseName(program)) == "wine" && !args.empty()) {
    wineProgram = program = args.front();
    args.erase(args.begin());
  }
  const bool transko = Lower(BaseName(program)).find("transko") != std::string::npos;
  std::string line = std::string(transko ? "transko" : "zelmo") + (wineProgram.empty() ? "" : "+wine") + "\t" +
                     std::to_string(getpid()) + "\t" + BaseName(program);
  for (const std::string& arg : args) line += "\t" + arg;
  Log(line);
  if (transko) return Convert(args);
  const bool convert = std::find(args.begin(), args.end(), "*o") != args.end();
  const std::string file = args.empty() ? "" : args.front();
  if (convert) {
    WriteMidi(LinuxPath(file));
    return 0;
  }
#ifdef ORLENTA_HAVE_X11
  ShowWindow(file, wineProgram);
#endif
  return 0;
}
