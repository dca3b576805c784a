#pragma once
// The store of a host that keeps texts by key (a browser's localStorage, or
// node's file): the same contract as the native store. A value goes to the
// host as its decimal text when it is written and is kept there when write()
// returns; a key the host does not have reads 0. A stored text that is not a
// 32-bit decimal integer reads 0 for that key alone, is logged once, damaged()
// says so (the game asks a damaged language again and keeps the gold, as on
// the desktop), and the next write of the key repairs it; the other keys are
// kept.
//
// A write the host refuses (a full quota, storage turned off) is kept in
// memory: reads answer it for the rest of the session, saving() is false, and
// every later write offers the host each refused key again, so all of them
// are kept there once it takes writes again.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/store/Store.h"
#include "engine/store/ValueMap.h"

namespace web {

// What the host provides: the stored text of a key (nullopt when absent), and
// keeping a text under a key (false when the host could not keep it).
struct StoreHost {
  std::function<std::optional<std::string>(std::string_view key)> get;
  std::function<bool(std::string_view key, std::string_view text)> set;
};

// The value of a stored text: an optional sign and decimal digits in 32 bits;
// nullopt for anything else (spaces, "1.0", "0x10", "", "2147483648").
std::optional<int32_t> parseStored(std::string_view text);

class WebStore final : public eng::Store {
 public:
  WebStore(StoreHost host, eng::Log& log) : host_(std::move(host)), log_(log) {}
  int32_t read(std::string_view key) override;
  void write(std::string_view key, int32_t value) override;
  bool saving() const override { return refused_.empty(); }
  bool damaged(std::string_view key) const override;

 private:
  StoreHost host_;
  eng::Log& log_;
  struct Known {
    int32_t value = 0;
    bool damaged = false;  // the host's text was not a value, and the key has not been written since
  };
  const Known& known(std::string_view key) const;
  // Each key is asked of the host once, at its first read (or damaged()); then this copy answers.
  mutable eng::KeyMap<Known> known_;
  std::vector<std::string> refused_;  // keys whose last write the host refused
};

}  // namespace web
