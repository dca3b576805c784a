#pragma once
// JSON text written straight into a string, for what the front ends answer
// in JSON (the driver's lines, the web module's change list). Values go
// through nlohmann-json's own writer, so they read back exactly as a dumped
// nlohmann::json would; keys come in the order they are written, and callers
// write them sorted, as a dumped object has them.
//
//   JsonText j(out);
//   j.open().key("kind").value("rewarded").key("rect").list(r, [&](double v) { j.value(v); }).close();

#include <string>
#include <string_view>

namespace driver {

// A figure a front end reports (a colour, a rect, a time), rounded to 4
// decimals: a float's last bits never reach the text, and two figures that
// print alike compare alike.
double rounded(double v);

class JsonText {
 public:
  explicit JsonText(std::string& out) : out_(out) {}

  JsonText& open();                      // {
  JsonText& close();                     // }
  JsonText& openList();                  // [
  JsonText& closeList();                 // ]
  JsonText& key(std::string_view name);  // "name": (a name that needs no escaping)
  JsonText& value(bool v);
  JsonText& value(int v);
  JsonText& value(double v);
  JsonText& value(std::string_view v);
  JsonText& value(const char* v) { return value(std::string_view(v)); }
  JsonText& null();
  JsonText& json(std::string_view text);  // text that is JSON already

  // [each(item) for every item]
  template <class List, class Each>
  JsonText& list(const List& items, Each each) {
    openList();
    for (const auto& item : items) each(item);
    return closeList();
  }

 private:
  void next();  // the comma before a value that follows another

  std::string& out_;
  bool follows_ = false;  // a value or a member came before at this depth
};

}  // namespace driver
