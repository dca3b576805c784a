#pragma once
// The headless driver: reads one command a line, answers with zero or more
// result lines and one status line ("ok" or "error: <why>"). Game time runs
// only in frames of exactly 1/60 s, run by the commands.

#include <functional>
#include <iosfwd>
#include <string>

namespace eng {
class Host;
}

namespace driver {

inline constexpr double kFrameSeconds = 1.0 / 60.0;

// Writes a PNG of the current frame; false with a reason when it cannot.
using ShotFn = std::function<bool(eng::Host& host, const std::string& file, std::string& why)>;

class Driver {
 public:
  Driver(eng::Host& host, ShotFn shot = {});

  // Runs commands until "quit" or the end of input; returns the exit code.
  int run(std::istream& in, std::ostream& out);
  // Runs one command line; returns false after "quit". `help` lists them.
  bool command(const std::string& line, std::ostream& out);

 private:
  eng::Host& host_;
  ShotFn shot_;
};

}  // namespace driver
