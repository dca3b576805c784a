#include "frontends/sdl/Fonts.h"

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>

namespace window {

namespace {
constexpr const char* kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// What is wrong with `path` as a typeface file, or "" when it can be read:
// only a regular file with bytes in it (a FIFO would hang the reading).
std::string problemWith(const std::string& path) {
  struct stat st {};
  if (path.empty() || ::stat(path.c_str(), &st) != 0) return "names no file";
  if (!S_ISREG(st.st_mode)) return "names something that is not a regular file";
  if (st.st_size == 0) return "names an empty file";
  return {};
}

bool isFile(const std::string& path) { return problemWith(path).empty(); }

// "Face.ttf" -> "Face-Bold.ttf", when that file exists.
std::string boldBeside(const std::string& regular) {
  std::filesystem::path p(regular);
  auto bold = p.parent_path() / (p.stem().string() + "-Bold" + p.extension().string());
  return isFile(bold.string()) ? bold.string() : std::string();
}
}  // namespace

FontFiles defaultFonts() {
  FontFiles f;
  if (isFile(kDejaVu)) {
    f.regular = kDejaVu;
    f.bold = boldBeside(f.regular);
  }
  return f;
}

FontFiles findFonts() {
  if (const char* env = std::getenv("TRIVIA_FONT"); env && *env) {
    const std::string problem = problemWith(env);
    if (problem.empty()) {
      FontFiles f;
      f.regular = env;
      f.bold = boldBeside(f.regular);
      f.chosen = true;
      return f;
    }
    FontFiles f = defaultFonts();
    f.note = "TRIVIA_FONT " + problem + " (" + env + ")";
    return f;
  }
  return defaultFonts();
}

}  // namespace window
