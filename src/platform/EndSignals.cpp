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

void OnEndSignal(int number) {
  const int saved = errno;
  const char byte = static_cast<char>(number);
  [[maybe_unused]] const ssize_t written = ::write(endPipe[0], &byte, 1);
  errno = saved;
}

void Handle(int number, void (*handler)(int)) {
  struct sigaction action = {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(number, &action, nullptr);
}

}  // namespace

TEndSignals::TEndSignals(QObject* parent) : QObject(parent) {
  if (endPipe[0] < 0 && ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, endPipe) != 0) return;
  fcntl(endPipe[0], F_SETFL, O_NONBLOCK);
  notifier_ = new QSocketNotifier(endPipe[1], QSocketNotifier::Read, this);
  connect(notifier_, &QSocketNotifier::activated, this, &TEndSignals::Read);
  Handle(SIGTERM, OnEndSignal);
  Handle(SIGHUP, OnEndSignal);
}

TEndSignals::~TEndSignals() {
  Handle(SIGTERM, SIG_DFL);
  Handle(SIGHUP, SIG_DFL);
}

void TEndSignals::Read() {
  char byte = 0;
  if (::read(endPipe[1], &byte, 1) == 1) emit Ending(static_cast<unsigned char>(byte));
}
