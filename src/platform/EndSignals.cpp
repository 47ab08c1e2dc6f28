#include "platform/EndSignals.h"

#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// The handler may only do async-signal-safe things: it writes the signal's
// number into a socket the event loop watches.
int endPipe[2] = {-1, -1};
// The first end signal that came; 0 before.
volatile sig_atomic_t endingSignal = 0;

void Handle(int number, void (*handler)(int), int flags = SA_RESTART) {
  struct sigaction action = {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = flags;
  sigaction(number, &action, nullptr);
}

// The grace time is over: the program ends by the signal it was sent, as
// it would have without a handler.
void OnGraceOver(int) {
  const int number = endingSignal;
  Handle(number, SIG_DFL, 0);
  ::raise(number);
  ::_exit(128 + number);  // not reached
}

void OnEndSignal(int number) {
  const int saved = errno;
  if (endingSignal == 0) {
    endingSignal = number;
    // The clock of the grace time runs in the kernel: it ends the program
    // even when the main thread never gets back to its event loop.
    Handle(SIGALRM, OnGraceOver, 0);
    ::alarm(TEndSignals::kGraceSeconds);
  }
  const char byte = static_cast<char>(number);
  [[maybe_unused]] const ssize_t written = ::write(endPipe[0], &byte, 1);
  errno = saved;
}

}  // namespace

TEndSignals::TEndSignals(QObject* parent) : QObject(parent) {
  if (endPipe[0] < 0 && ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, endPipe) != 0) return;
  fcntl(endPipe[0], F_SETFL, O_NONBLOCK);
  notifier_ = new QSocketNotifier(endPipe[1], QSocketNotifier::Read, this);
  connect(notifier_, &QSocketNotifier::activated, this, &TEndSignals::Read);
  // One signal each: the handler gives way to the default action, so the
  // next one ends the program at once.
  Handle(SIGTERM, OnEndSignal, SA_RESTART | SA_RESETHAND);
  Handle(SIGHUP, OnEndSignal, SA_RESTART | SA_RESETHAND);
}

TEndSignals::~TEndSignals() {
  Handle(SIGTERM, SIG_DFL);
  Handle(SIGHUP, SIG_DFL);
}

void TEndSignals::Read() {
  char byte = 0;
  if (::read(endPipe[1], &byte, 1) == 1) emit Ending(static_cast<unsigned char>(byte));
}
