#pragma once
// Reads the shipped scene files as plain JSON, apart from the engine's loader,
// so content checks see exactly what was authored.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace scenejson {

inline std::string sahneDizini() { return std::string(TRIVIA_CONTENT_DIR) + "/scenes"; }

// Every scene file, in build-index order.
inline std::vector<std::filesystem::path> sahneDosyaları() {
  std::vector<std::pair<int, std::filesystem::path>> found;
  for (auto& e : std::filesystem::directory_iterator(sahneDizini())) {
    const std::string ad = e.path().filename().string();
    if (e.path().extension() != ".json") continue;
    found.push_back({std::stoi(ad.substr(0, ad.find('_'))), e.path()});
  }
  std::sort(found.begin(), found.end());
  std::vector<std::filesystem::path> out;
  for (auto& [_, p] : found) out.push_back(p);
  return out;
}

inline nlohmann::json oku(const std::filesystem::path& p) {
  std::ifstream in(p);
  return nlohmann::json::parse(in);
}

// Visits every object, parents first, with its path ("Canvas/Play/Label").
inline void gez(const nlohmann::json& sahne,
                const std::function<void(const nlohmann::json&, const std::string&)>& visit) {
  std::function<void(const nlohmann::json&, const std::string&)> walk = [&](const nlohmann::json& list,
                                                                            const std::string& parent) {
    for (auto& o : list) {
      const std::string path = parent.empty() ? o.value("name", "") : parent + "/" + o.value("name", "");
      visit(o, path);
      if (o.contains("children")) walk(o["children"], path);
    }
  };
  walk(sahne["objects"], "");
}

// The authored text of every object that carries one, by path.
inline std::map<std::string, std::string> yazılıMetinler(const std::string& dosya) {
  std::map<std::string, std::string> out;
  gez(oku(sahneDizini() + "/" + dosya), [&](const nlohmann::json& o, const std::string& path) {
    if (o.contains("text")) out[path] = o["text"].value("text", "");
  });
  return out;
}

}  // namespace scenejson
