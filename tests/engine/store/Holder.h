#pragma once
// Another process holding a store: it writes "altin" = 777 in exclusive mode,
// so that change stays in the WAL, and keeps the file locked until told to
// let go. Neither reading with locks nor without them sees the file whole.

#include <sqlite3.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <utility>

class Holder {
 public:
  // Forks a process that opens `path`, writes "altin" = 777 in exclusive mode
  // and holds the file until release().
  explicit Holder(const std::string& path) {
    int ready[2], go[2];
    if (::pipe(ready) != 0 || ::pipe(go) != 0) std::abort();
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(ready[0]);
      ::close(go[1]);
      sqlite3* db = nullptr;
      const bool ok = sqlite3_open(path.c_str(), &db) == SQLITE_OK &&
                      sqlite3_exec(db,
                                   "PRAGMA locking_mode=EXCLUSIVE; BEGIN; "
                                   "UPDATE entries SET value = 777 WHERE key = 'altin'; COMMIT;",
                                   nullptr, nullptr, nullptr) == SQLITE_OK;
      char c = ok ? 'y' : 'n';
      (void)!::write(ready[1], &c, 1);
      (void)!::read(go[0], &c, 1);
      sqlite3_close(db);
      ::_exit(0);
    }
    ::close(ready[1]);
    ::close(go[0]);
    go_ = go[1];
    char c = 0;
    ok_ = ::read(ready[0], &c, 1) == 1 && c == 'y';
    ::close(ready[0]);
  }
  ~Holder() { release(); }
  bool holding() const { return ok_; }
  void release() {
    if (go_ < 0) return;
    ::close(std::exchange(go_, -1));  // the end of the pipe tells it to let go
    ::waitpid(pid_, nullptr, 0);
  }

 private:
  pid_t pid_ = -1;
  int go_ = -1;
  bool ok_ = false;
};
