// A host over broken content refuses to start with the loader's one message.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "engine/Host.h"

TEST(Host, BrokenContentIsRefusedWithOneMessageAndNoCrash) {
  namespace fs = std::filesystem;
  fs::path dir = fs::temp_directory_path() / ("host-" + std::to_string(::getpid()));
  fs::create_directories(dir / "scenes");
  std::ofstream(dir / "scenes" / "0_a.json") << R"({"name": "A", "objects": [{"name": "X", "components": [{"type": "Nope"}]}]})";
  eng::HostOptions options;
  options.contentDir = dir.string();
  options.logToStderr = false;
  std::string error;
  EXPECT_EQ(eng::Host::create(std::move(options), error), nullptr);
  EXPECT_NE(error.find("0_a.json: X: components: unknown component type \"Nope\""), std::string::npos) << error;
  fs::remove_all(dir);
}
