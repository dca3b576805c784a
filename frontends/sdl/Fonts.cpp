#include "frontends/sdl/Fonts.h"

#include <cstdlib>
#include <filesystem>

namespace window {

namespace {
constexpr const char* kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

bool isFile(const std::string& path) {
  std::error_code ec;
  return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

// "Face.ttf" -> "Face-Bold.ttf", when that file exists.
std::string boldBeside(const std::string& regular) {
  std::filesystem::path p(regular);
  auto bold = p.parent_path() / (p.stem().string() + "-Bold" + p.extension().string());
  return isFile(bold.string()) ? bold.string() : std::string();
}
}  // namespace

FontFiles findFonts() {
  FontFiles f;
  if (const char* env = std::getenv("TRIVIA_FONT"); env && *env) {
    if (isFile(env)) {
      f.regular = env;
      f.bold = boldBeside(f.regular);
      return f;
    }
    f.note = std::string("TRIVIA_FONT names no file (") + env + ")";
  }
  if (isFile(kDejaVu)) {
    f.regular = kDejaVu;
    f.bold = boldBeside(f.regular);
  }
  return f;
}

}  // namespace window
