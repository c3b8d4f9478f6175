/*
 * Turns SIGINT and SIGTERM into the terminationRequested signal. The handler can only safely
 * write, so it puts one byte into a non-blocking pipe whose ends live at file scope. A read
 * notifier on the other end drains the pipe on the event loop and emits the signal. Handlers are
 * installed only after the pipe exists, and the destructor restores the defaults before closing
 * it.
 */
#include "platform/TerminationSignals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <cerrno>

namespace tarvix {

namespace {

int pipeEnds[2] = {-1, -1};

void onSignal(int) {
  // write may change errno, and the interrupted code may be about to read it, so it is put back.
  const int saved = errno;
  const char byte = 1;
  [[maybe_unused]] const ssize_t written = ::write(pipeEnds[1], &byte, 1);
  errno = saved;
}

void setHandler(int signalNumber, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(signalNumber, &action, nullptr);
}

}  // namespace

TerminationSignals::TerminationSignals(QObject* parent) : QObject(parent) {
  // When pipe2 fails, notifier_ stays null and no handler is installed, so the destructor does
  // nothing.
  if (::pipe2(pipeEnds, O_CLOEXEC | O_NONBLOCK) != 0) return;
  notifier_ = new QSocketNotifier(pipeEnds[0], QSocketNotifier::Read, this);
  connect(notifier_, &QSocketNotifier::activated, this, [this] {
    char bytes[16];
    // Several signals arriving before the loop runs give one emission; the pipe is non-blocking,
    // so an empty pipe ends the loop instead of hanging.
    while (::read(pipeEnds[0], bytes, sizeof bytes) > 0) {
    }
    emit terminationRequested();
  });
  setHandler(SIGINT, onSignal);
  setHandler(SIGTERM, onSignal);
}

TerminationSignals::~TerminationSignals() {
  if (!notifier_) return;
  setHandler(SIGINT, SIG_DFL);
  setHandler(SIGTERM, SIG_DFL);
  delete notifier_;
  ::close(pipeEnds[0]);
  ::close(pipeEnds[1]);
  pipeEnds[0] = pipeEnds[1] = -1;
}

}  // namespace tarvix
