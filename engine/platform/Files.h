#pragma once
// The game's own files in the data folder (the store, its lock, the logs) are
// never followed as links: whatever stands at one of their names and is not a
// plain file is moved aside, never deleted and never written through, so what
// a link points at stays as it was. Folders on the way to the data folder may
// be links (a home folder on another disk); only the last name is ours.

#include <functional>
#include <string>

namespace eng::files {

// What stands at `path` when it is not a regular file, for a log line ("a
// symbolic link to X, which the game never follows", "a folder", ...); "" for a
// regular file or nothing at all.
std::string notAFile(const std::string& path);

// Tries `take` on `<path>.damaged-YYYYMMDD-HHMMSS`, then with -2, -3...: `take`
// returns 0, or -1 with errno set (EEXIST: that name is taken, try the next).
// Returns the name taken, or "" with `error` set.
std::string takeAsideName(const std::string& path, const std::function<int(const std::string&)>& take,
                          std::string& error);

// rename() that never replaces what is at `to` (errno EEXIST then).
int renameNoReplace(const std::string& from, const std::string& to);

// Renames whatever is at `path` to the first free aside name: the name, or ""
// with `error` set.
std::string moveAside(const std::string& path, std::string& error);

// Opens `path` for writing as a new file of its user only (0600 whatever the
// umask), never through a link and never blocking on a FIFO; a file already
// there is emptied. Returns the descriptor, or -1 with errno set.
int openPrivateForWriting(const std::string& path);

}  // namespace eng::files
