/*
 * Appends JSON to the caller's string piece by piece, with the one flag follows_ deciding where
 * commas go. Values, keys and opening brackets pass through next() first; a closing bracket takes
 * no comma. Callers must pair the opens and closes themselves.
 */
#include "frontends/driver/JsonText.h"

#include <cmath>

#include <nlohmann/json.hpp>

namespace driver {

// Halves round away from zero: 0.12345678 becomes 1234.5678, then 1235, then 0.1235.
double rounded(double v) { return std::round(v * 10000.0) / 10000.0; }

void JsonText::next() {
  if (follows_) out_ += ',';
  follows_ = true;
}

JsonText& JsonText::open() {
  next();
  out_ += '{';
  follows_ = false;
  return *this;
}

JsonText& JsonText::close() {
  out_ += '}';
  // The closed object is itself a value of its parent, so one flag serves every depth.
  follows_ = true;
  return *this;
}

JsonText& JsonText::openList() {
  next();
  out_ += '[';
  follows_ = false;
  return *this;
}

JsonText& JsonText::closeList() {
  out_ += ']';
  follows_ = true;
  return *this;
}

JsonText& JsonText::key(std::string_view name) {
  next();
  out_ += '"';
  out_ += name;
  out_ += "\":";
  follows_ = false;  // the member's value takes no comma
  return *this;
}

JsonText& JsonText::value(bool v) {
  next();
  out_ += v ? "true" : "false";
  return *this;
}

JsonText& JsonText::value(int v) {
  next();
  out_ += std::to_string(v);
  return *this;
}

JsonText& JsonText::value(double v) {
  next();
  // NaN and infinity come out as null, since JSON has no number for them.
  out_ += nlohmann::json(v).dump();
  return *this;
}

JsonText& JsonText::value(std::string_view v) {
  next();
  // A text that is not UTF-8 is written with U+FFFD where it breaks, not refused.
  out_ += nlohmann::json(v).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  return *this;
}

JsonText& JsonText::null() {
  next();
  out_ += "null";
  return *this;
}

JsonText& JsonText::json(std::string_view text) {
  next();
  out_ += text;
  return *this;
}

}  // namespace driver
