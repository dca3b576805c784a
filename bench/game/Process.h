#pragma once
// Whole-process measurements: a program run to its end, with its wall time,
// CPU time and peak memory (from wait4), and a virtual display to run window
// programs on.

#include <string>
#include <vector>

namespace bench {

struct ProcessRun {
  bool ok = false;      // started and exited with status 0
  double wallMs = 0;    // from fork to exit
  double cpuMs = 0;     // user + system
  long maxRssKb = 0;    // peak resident memory
};

ProcessRun runProcess(const std::vector<std::string>& argv);

// Xvfb on a display number of its own, for as long as the object lives; sets
// DISPLAY for the programs run meanwhile.
class VirtualDisplay {
 public:
  VirtualDisplay();
  ~VirtualDisplay();
  bool ok() const { return pid_ > 0; }
  const std::string& why() const { return why_; }

 private:
  int pid_ = -1;
  std::string why_;
};

}  // namespace bench
