#pragma once
// What the game may ask of the operating system: open a web address, end the
// application. The engine records every request; a front end carries them out.

#include <string>
#include <vector>

namespace eng {

class Platform {
 public:
  struct Request {
    enum Kind { Open, Quit } kind;
    std::string address;  // for Open
  };
  virtual ~Platform() = default;

  void openAddress(const std::string& address);  // handed to the system as an address, never to a shell
  void quit();

  bool quitRequested() const { return quit_; }
  std::vector<Request> take();  // the requests since the last take()

 protected:
  virtual void doOpen(const std::string&) {}  // a front end opens it for real; it ends the loop on quitRequested()

 private:
  bool quit_ = false;
  std::vector<Request> pending_;
};

}  // namespace eng
