#pragma once
// The built game in driver mode as a child process, for tests that must kill
// it or watch it start on a damaged store: commands go to its standard
// input, its answers come back from standard output, and its diagnostic log
// (standard error) goes to a file.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

class DriverProcess {
 public:
  struct Options {
    std::string dataDir;
    uint64_t seed = 1;
    std::string stderrFile = "/dev/null";
    int uid = -1;  // when >= 0 (and we are root): run the game as this user
  };

  explicit DriverProcess(const Options& o) {
    int in[2], out[2];
    if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0) std::abort();
    const std::string seed = std::to_string(o.seed);
    pid_ = ::fork();
    if (pid_ < 0) std::abort();
    if (pid_ == 0) {
      ::dup2(in[0], 0);
      ::dup2(out[1], 1);
      int err = ::open(o.stderrFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
      if (err >= 0) ::dup2(err, 2);
      if (o.uid >= 0 && (::setgid(o.uid) != 0 || ::setuid(o.uid) != 0)) ::_exit(126);
      const char* argv[] = {TRIVIA_BINARY, "--driver", "--data-dir", o.dataDir.c_str(), "--seed", seed.c_str(),
                            nullptr};
      ::execv(TRIVIA_BINARY, const_cast<char* const*>(argv));
      ::_exit(127);
    }
    ::close(in[0]);
    ::close(out[1]);
    in_ = in[1];
    out_ = out[0];
    ::fcntl(out_, F_SETFL, O_NONBLOCK);
  }
  DriverProcess(const DriverProcess&) = delete;
  DriverProcess& operator=(const DriverProcess&) = delete;

  ~DriverProcess() {
    if (pid_ > 0 && !reaped_) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    closeInput();
    if (out_ >= 0) ::close(out_);
  }

  // Writes to the game's standard input; false once the game has gone.
  bool send(const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
      ssize_t n = ::write(in_, text.data() + done, text.size() - done);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return false;
      done += static_cast<std::size_t>(n);
    }
    return true;
  }
  void closeInput() {
    if (in_ >= 0) ::close(in_);
    in_ = -1;
  }

  // Appends what the game has written within `timeoutMs`; false at the end of its output.
  bool read(std::string& into, int timeoutMs) {
    pollfd p{out_, POLLIN, 0};
    if (::poll(&p, 1, timeoutMs) <= 0) return true;
    char buf[65536];
    ssize_t n = ::read(out_, buf, sizeof buf);
    if (n > 0) into.append(buf, static_cast<std::size_t>(n));
    return n != 0 && !(n < 0 && errno != EAGAIN && errno != EINTR);
  }
  // Everything the game writes until it ends (or `timeoutMs` passes).
  std::string readAll(int timeoutMs = 60000) {
    std::string all;
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (std::chrono::steady_clock::now() < end && read(all, 100)) {
    }
    return all;
  }

  void kill() { ::kill(pid_, SIGKILL); }
  // The exit status as waitpid gives it.
  int wait() {
    int status = 0;
    ::waitpid(pid_, &status, 0);
    reaped_ = true;
    return status;
  }

 private:
  pid_t pid_ = -1;
  int in_ = -1, out_ = -1;
  bool reaped_ = false;
};

// Splits the driver's output into one block per command: the result lines,
// then the status line ("ok" or "error: ...") last.
inline std::vector<std::vector<std::string>> driverReplies(const std::string& output) {
  std::vector<std::vector<std::string>> replies(1);
  std::size_t start = 0;
  while (start < output.size()) {
    std::size_t end = output.find('\n', start);
    if (end == std::string::npos) break;  // a line cut off by a kill
    std::string line = output.substr(start, end - start);
    start = end + 1;
    replies.back().push_back(line);
    if (line == "ok" || line.rfind("error: ", 0) == 0) replies.emplace_back();
  }
  replies.pop_back();
  return replies;
}

// Whether `uid` may run the game: the binary and the scenes reachable.
inline bool canRunAs(uid_t uid) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    const bool ok = ::setgid(uid) == 0 && ::setuid(uid) == 0 && ::access(TRIVIA_BINARY, X_OK) == 0 &&
                    ::access(TRIVIA_CONTENT_DIR "/scenes", R_OK | X_OK) == 0;
    ::_exit(ok ? 0 : 1);
  }
  int status = 0;
  return pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}
