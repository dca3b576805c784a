/*
 * Runs programs as child processes, either to measure one to its end or to keep an X server going
 * in the background. A measured run forks, execs with the standard streams on /dev/null, then
 * reaps the child together with its resource usage. The display object finds a free number, starts
 * the server and exports DISPLAY, so it has to be built before the programs that draw on it.
 */
#include "bench/game/Process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace bench {

ProcessRun runProcess(const std::vector<std::string>& argv) {
  ProcessRun r;
  std::vector<char*> args;
  for (auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  const auto t0 = std::chrono::steady_clock::now();
  const pid_t pid = ::fork();
  if (pid < 0) return r;
  // _exit skips the exit handlers and stdio buffers inherited from the parent, and status 127
  // makes a failed exec end as ok == false.
  if (pid == 0) {
    int null = ::open("/dev/null", O_RDWR);
    ::dup2(null, 0);
    ::dup2(null, 1);
    ::dup2(null, 2);
    ::execv(args[0], args.data());
    ::_exit(127);
  }
  int status = 0;
  rusage ru{};
  if (::wait4(pid, &status, 0, &ru) != pid) return r;
  r.wallMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  // For example, 1 s and 250000 us of user and system time together give 1250 ms.
  r.cpuMs = (ru.ru_utime.tv_sec + ru.ru_stime.tv_sec) * 1e3 + (ru.ru_utime.tv_usec + ru.ru_stime.tv_usec) / 1e3;
  r.maxRssKb = ru.ru_maxrss;
  r.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  return r;
}

VirtualDisplay::VirtualDisplay() {
  const char* xvfb = "/usr/bin/Xvfb";
  if (::access(xvfb, X_OK) != 0) {
    why_ = "no Xvfb";
    return;
  }
  // Pid 1234 starts the search at 124; a socket or a lock file alone marks a number as taken.
  int n = 90 + static_cast<int>(::getpid() % 100);
  struct stat st {};
  auto taken = [&](int d) {
    std::string socket = "/tmp/.X11-unix/X", lock = "/tmp/.X";
    socket += std::to_string(d);
    lock += std::to_string(d);
    lock += "-lock";
    return ::stat(socket.c_str(), &st) == 0 || ::stat(lock.c_str(), &st) == 0;
  };
  while (taken(n)) ++n;
  std::string display = ":";
  display += std::to_string(n);
  std::string socket = "/tmp/.X11-unix/X";
  socket += std::to_string(n);
  pid_ = ::fork();
  if (pid_ == 0) {
    int null = ::open("/dev/null", O_RDWR);
    ::dup2(null, 1);
    ::dup2(null, 2);
    ::execl(xvfb, xvfb, display.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp", nullptr);
    ::_exit(127);
  }
  // Polls for at most 100 x 50 ms, about 5 s, until the socket exists.
  for (int i = 0; i < 100 && ::stat(socket.c_str(), &st) != 0; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  if (::stat(socket.c_str(), &st) != 0) {
    why_ = "Xvfb did not start";
    ::kill(pid_, SIGTERM);
    ::waitpid(pid_, nullptr, 0);
    // Makes ok() false and keeps the destructor from signalling a child already reaped.
    pid_ = -1;
    return;
  }
  ::setenv("DISPLAY", display.c_str(), 1);
  ::unsetenv("SDL_VIDEODRIVER");
}

VirtualDisplay::~VirtualDisplay() {
  if (pid_ <= 0) return;
  ::kill(pid_, SIGTERM);
  ::waitpid(pid_, nullptr, 0);
}

}  // namespace bench
