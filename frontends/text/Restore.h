#pragma once
// Gives the player's terminal back as it was, however the game ends: a normal
// quit, Ctrl-C, any signal whose default is to end the process, or a crash.
//
// Ctrl-C, SIGTERM, SIGHUP and the other signals that end a process without a
// fault (SIGUSR1, SIGUSR2, SIGPIPE, SIGALRM, the timers, the resource limits,
// the real-time signals) only raise a flag: the loop sees it, leaves, curses
// ends as on a normal quit, and the game's exit code is 128 + the signal, as a
// shell shows a process the signal ended. A crash (SIGSEGV, SIGABRT, SIGBUS,
// SIGFPE, SIGILL, SIGQUIT, SIGSYS, SIGTRAP) cannot go back to the loop, so its
// handler writes the terminal's own "leave" sequences and the saved tty modes
// with the calls a signal handler may make, shows what the game wrote to
// stderr last, then dies of the same signal.
//
// While the game owns the screen, stderr (where the game's log goes) goes to a
// scratch file instead, so no line lands in the middle of the picture.
//
// One at a time per process: signal handlers are process-wide.

#include <string>

namespace terminal {

class Restore {
 public:
  Restore();  // saves the tty's modes: make it before curses takes the terminal
  ~Restore();
  Restore(const Restore&) = delete;
  Restore& operator=(const Restore&) = delete;

  // Once curses runs: `leave` is what the terminal needs to hear to leave the
  // game's screen (attributes off, mouse off, cursor on, back from the
  // alternate screen). Installs the handlers and catches stderr.
  void arm(const std::string& leave);
  // Handlers and stderr back as they were (also done by the destructor).
  void disarm();

  // The stop signal that arrived (the first kind above), else 0.
  static int stopSignal();

 private:
  bool armed_ = false;
};

}  // namespace terminal
