#pragma once
// An SQLite VFS of the tests' own: the default one, except that it fails on
// command the way a real machine does.
//
// - diskFull: every write and every growth of a file answers SQLITE_FULL, as
//   on a full disk; reads still work.
// - locked: every lock above SHARED (and the WAL's write lock) answers
//   SQLITE_BUSY, as while another program holds the database.
// - onOpen, onRead: called once (then cleared) before the next database file
//   (not a -wal, -shm or journal) is opened, or before the next read of any
//   file, as another program would change a file at that moment.
//
// It is the default VFS while it lives, so a store opened meanwhile uses it
// without knowing. Close every connection opened through it before it goes.

#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <functional>
#include <utility>

class FailingVfs {
 public:
  std::atomic<bool> diskFull{false};
  std::atomic<bool> locked{false};
  std::function<void()> onOpen, onRead;

  FailingVfs() {
    real_ = sqlite3_vfs_find(nullptr);
    vfs_ = *real_;
    vfs_.iVersion = std::min(real_->iVersion, 3);
    vfs_.szOsFile = static_cast<int>(sizeof(File)) + real_->szOsFile;
    vfs_.zName = "trivia-failing";
    vfs_.pAppData = this;
    vfs_.pNext = nullptr;
    vfs_.xOpen = &open;
    vfs_.xDelete = [](sqlite3_vfs* v, const char* name, int sync) { return real(v)->xDelete(real(v), name, sync); };
    vfs_.xAccess = [](sqlite3_vfs* v, const char* name, int flags, int* out) {
      return real(v)->xAccess(real(v), name, flags, out);
    };
    vfs_.xFullPathname = [](sqlite3_vfs* v, const char* name, int n, char* out) {
      return real(v)->xFullPathname(real(v), name, n, out);
    };
    vfs_.xDlOpen = [](sqlite3_vfs* v, const char* name) { return real(v)->xDlOpen(real(v), name); };
    vfs_.xDlError = [](sqlite3_vfs* v, int n, char* out) { real(v)->xDlError(real(v), n, out); };
    vfs_.xDlSym = [](sqlite3_vfs* v, void* h, const char* s) { return real(v)->xDlSym(real(v), h, s); };
    vfs_.xDlClose = [](sqlite3_vfs* v, void* h) { real(v)->xDlClose(real(v), h); };
    vfs_.xRandomness = [](sqlite3_vfs* v, int n, char* out) { return real(v)->xRandomness(real(v), n, out); };
    vfs_.xSleep = [](sqlite3_vfs* v, int us) { return real(v)->xSleep(real(v), us); };
    vfs_.xCurrentTime = [](sqlite3_vfs* v, double* t) { return real(v)->xCurrentTime(real(v), t); };
    vfs_.xGetLastError = [](sqlite3_vfs* v, int n, char* out) { return real(v)->xGetLastError(real(v), n, out); };
    vfs_.xCurrentTimeInt64 = [](sqlite3_vfs* v, sqlite3_int64* t) { return real(v)->xCurrentTimeInt64(real(v), t); };
    vfs_.xSetSystemCall = [](sqlite3_vfs* v, const char* n, sqlite3_syscall_ptr p) {
      return real(v)->xSetSystemCall(real(v), n, p);
    };
    vfs_.xGetSystemCall = [](sqlite3_vfs* v, const char* n) { return real(v)->xGetSystemCall(real(v), n); };
    vfs_.xNextSystemCall = [](sqlite3_vfs* v, const char* n) { return real(v)->xNextSystemCall(real(v), n); };
    sqlite3_vfs_register(&vfs_, 1);
  }
  ~FailingVfs() {
    sqlite3_vfs_unregister(&vfs_);
    sqlite3_vfs_register(real_, 1);
  }
  FailingVfs(const FailingVfs&) = delete;
  FailingVfs& operator=(const FailingVfs&) = delete;

 private:
  struct File {
    sqlite3_file base;
    FailingVfs* owner;
    sqlite3_file* inner() { return reinterpret_cast<sqlite3_file*>(this + 1); }
  };

  static sqlite3_vfs* real(sqlite3_vfs* v) { return static_cast<FailingVfs*>(v->pAppData)->real_; }
  static File* file(sqlite3_file* f) { return reinterpret_cast<File*>(f); }
  static sqlite3_file* inner(sqlite3_file* f) { return file(f)->inner(); }
  static FailingVfs& owner(sqlite3_file* f) { return *file(f)->owner; }

  static void once(std::function<void()>& hook) {
    if (auto run = std::exchange(hook, nullptr)) run();
  }

  static int open(sqlite3_vfs* v, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
    FailingVfs& self = *static_cast<FailingVfs*>(v->pAppData);
    if (flags & SQLITE_OPEN_MAIN_DB) once(self.onOpen);
    File* mine = file(f);
    mine->owner = &self;
    std::memset(mine->inner(), 0, static_cast<std::size_t>(self.real_->szOsFile));
    const int rc = self.real_->xOpen(self.real_, name, mine->inner(), flags, outFlags);
    const sqlite3_io_methods* methods = mine->inner()->pMethods;
    if (!methods) {
      f->pMethods = nullptr;
      return rc;
    }
    self.methods_.iVersion = std::min(methods->iVersion, 3);
    f->pMethods = &self.methods_;
    return rc;
  }

  static int realFull(sqlite3_file* f) { return owner(f).diskFull ? SQLITE_FULL : SQLITE_OK; }

  sqlite3_vfs* real_;
  sqlite3_vfs vfs_{};
  sqlite3_io_methods methods_ = {
      3,
      [](sqlite3_file* f) { return inner(f)->pMethods->xClose(inner(f)); },
      [](sqlite3_file* f, void* out, int n, sqlite3_int64 at) {
        once(owner(f).onRead);
        return inner(f)->pMethods->xRead(inner(f), out, n, at);
      },
      [](sqlite3_file* f, const void* in, int n, sqlite3_int64 at) {
        if (int rc = realFull(f)) return rc;
        return inner(f)->pMethods->xWrite(inner(f), in, n, at);
      },
      [](sqlite3_file* f, sqlite3_int64 size) {
        if (int rc = realFull(f)) return rc;
        return inner(f)->pMethods->xTruncate(inner(f), size);
      },
      [](sqlite3_file* f, int flags) { return inner(f)->pMethods->xSync(inner(f), flags); },
      [](sqlite3_file* f, sqlite3_int64* size) { return inner(f)->pMethods->xFileSize(inner(f), size); },
      [](sqlite3_file* f, int level) {
        if (level > SQLITE_LOCK_SHARED && owner(f).locked) return SQLITE_BUSY;
        return inner(f)->pMethods->xLock(inner(f), level);
      },
      [](sqlite3_file* f, int level) { return inner(f)->pMethods->xUnlock(inner(f), level); },
      [](sqlite3_file* f, int* out) { return inner(f)->pMethods->xCheckReservedLock(inner(f), out); },
      [](sqlite3_file* f, int op, void* arg) {
        // Size hints grow the file ahead of a write: on a full disk they fail too.
        if (op == SQLITE_FCNTL_SIZE_HINT && owner(f).diskFull) return SQLITE_FULL;
        return inner(f)->pMethods->xFileControl(inner(f), op, arg);
      },
      [](sqlite3_file* f) { return inner(f)->pMethods->xSectorSize(inner(f)); },
      [](sqlite3_file* f) { return inner(f)->pMethods->xDeviceCharacteristics(inner(f)); },
      [](sqlite3_file* f, int region, int size, int extend, void volatile** out) {
        // Growing the shared-memory file needs room on the disk as well.
        if (extend && owner(f).diskFull) return SQLITE_IOERR_SHMSIZE;
        return inner(f)->pMethods->xShmMap(inner(f), region, size, extend, out);
      },
      [](sqlite3_file* f, int offset, int n, int flags) {
        // Slot 0 is the WAL's write lock.
        if ((flags & SQLITE_SHM_EXCLUSIVE) && (flags & SQLITE_SHM_LOCK) && offset == 0 && owner(f).locked)
          return SQLITE_BUSY;
        return inner(f)->pMethods->xShmLock(inner(f), offset, n, flags);
      },
      [](sqlite3_file* f) { inner(f)->pMethods->xShmBarrier(inner(f)); },
      [](sqlite3_file* f, int deleteFlag) { return inner(f)->pMethods->xShmUnmap(inner(f), deleteFlag); },
      [](sqlite3_file* f, sqlite3_int64 at, int n, void** out) {
        return inner(f)->pMethods->xFetch(inner(f), at, n, out);
      },
      [](sqlite3_file* f, sqlite3_int64 at, void* p) { return inner(f)->pMethods->xUnfetch(inner(f), at, p); },
  };
};
