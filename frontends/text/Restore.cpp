#include "frontends/text/Restore.h"

#include <fcntl.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace terminal {

namespace {
// Every signal whose default is to end the process: the ones that can wait for
// the loop to leave (asked to stop, a timer, a broken pipe, a limit reached)
// and the ones that cannot (a crash). The real-time signals end it too, and
// join the first kind at arm().
constexpr int kStopSignals[] = {SIGINT,  SIGTERM,   SIGHUP,  SIGUSR1, SIGUSR2, SIGPIPE, SIGALRM,
                                SIGVTALRM, SIGPROF, SIGIO, SIGPWR,  SIGXCPU, SIGXFSZ, SIGSTKFLT};
constexpr int kCrashSignals[] = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL, SIGQUIT, SIGSYS, SIGTRAP};
constexpr std::size_t kMaxSignals = 128;
constexpr std::size_t kReplay = 8192;  // the last bytes of stderr a crash shows

// A signal handler reaches nothing else, so what it needs lives here, filled
// in before the handlers are installed.
volatile sig_atomic_t gStop = 0;
char gLeave[1024];
std::size_t gLeaveLen = 0;
termios gModes;
bool gHaveModes = false;
int gStderr = -1;    // the real stderr while it is caught
int gCaught = -1;    // where it goes meanwhile
int gHandled[kMaxSignals];  // the signals given a handler, stop ones first
std::size_t gStopCount = 0, gHandledCount = 0;
struct sigaction gOld[kMaxSignals];
std::vector<char> gAltStack;
stack_t gOldStack;

void writeAll(int fd, const char* p, std::size_t n) {
  while (n > 0) {
    const ssize_t w = ::write(fd, p, n);
    if (w <= 0) return;
    p += w;
    n -= static_cast<std::size_t>(w);
  }
}

void onStop(int sig) { gStop = sig; }

void onCrash(int sig) {
  writeAll(STDOUT_FILENO, gLeave, gLeaveLen);
  if (gHaveModes) ::tcsetattr(STDIN_FILENO, TCSANOW, &gModes);
  if (gStderr >= 0 && gCaught >= 0) {
    ::dup2(gStderr, STDERR_FILENO);
    const off_t end = ::lseek(gCaught, 0, SEEK_END);
    if (end > 0) {
      ::lseek(gCaught, end > static_cast<off_t>(kReplay) ? end - static_cast<off_t>(kReplay) : 0, SEEK_SET);
      char buf[1024];
      ssize_t n;
      while ((n = ::read(gCaught, buf, sizeof buf)) > 0) writeAll(STDERR_FILENO, buf, static_cast<std::size_t>(n));
    }
  }
  // SA_RESETHAND put the default back: this ends the process as the signal would have.
  ::raise(sig);
}
}  // namespace

Restore::Restore() { gHaveModes = isatty(STDIN_FILENO) && ::tcgetattr(STDIN_FILENO, &gModes) == 0; }

Restore::~Restore() { disarm(); }

void Restore::arm(const std::string& leave) {
  if (armed_) return;
  armed_ = true;
  gStop = 0;
  gLeaveLen = std::min(leave.size(), sizeof gLeave);
  std::memcpy(gLeave, leave.data(), gLeaveLen);

  std::fflush(stderr);
  gStderr = ::dup(STDERR_FILENO);
  if (std::FILE* scratch = std::tmpfile()) gCaught = ::dup(fileno(scratch)), std::fclose(scratch);
  if (gCaught < 0) gCaught = ::open("/dev/null", O_RDWR | O_CLOEXEC);
  if (gStderr >= 0 && gCaught >= 0) ::dup2(gCaught, STDERR_FILENO);

  // A stack overflow leaves no stack for the handler: give it its own.
  gAltStack.assign(std::max<std::size_t>(SIGSTKSZ, 64 * 1024), 0);
  stack_t ss{};
  ss.ss_sp = gAltStack.data();
  ss.ss_size = gAltStack.size();
  ::sigaltstack(&ss, &gOldStack);

  gHandledCount = 0;
  for (int sig : kStopSignals) gHandled[gHandledCount++] = sig;
  for (int sig = SIGRTMIN; sig <= SIGRTMAX && gHandledCount < kMaxSignals - std::size(kCrashSignals); ++sig)
    gHandled[gHandledCount++] = sig;
  gStopCount = gHandledCount;
  for (int sig : kCrashSignals) gHandled[gHandledCount++] = sig;
  for (std::size_t k = 0; k < gHandledCount; ++k) {
    struct sigaction sa {};
    sigemptyset(&sa.sa_mask);
    if (k < gStopCount) {
      sa.sa_handler = onStop;
      sa.sa_flags = 0;  // no SA_RESTART: a waiting read wakes up at once
    } else {
      sa.sa_handler = onCrash;
      sa.sa_flags = SA_RESETHAND | SA_NODEFER | SA_ONSTACK;
    }
    ::sigaction(gHandled[k], &sa, &gOld[k]);
  }
}

void Restore::disarm() {
  if (!armed_) return;
  armed_ = false;
  for (std::size_t k = 0; k < gHandledCount; ++k) ::sigaction(gHandled[k], &gOld[k], nullptr);
  gHandledCount = gStopCount = 0;
  ::sigaltstack(&gOldStack, nullptr);

  std::fflush(stderr);
  if (gStderr >= 0) {
    ::dup2(gStderr, STDERR_FILENO);
    ::close(gStderr);
  }
  if (gCaught >= 0) ::close(gCaught);
  gStderr = gCaught = -1;
}

int Restore::stopSignal() { return gStop; }

}  // namespace terminal
