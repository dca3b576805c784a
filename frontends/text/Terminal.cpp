/*
 * Runs the game in a real terminal through curses. run() sets the locale, saves the tty modes,
 * starts curses and arms the signal handlers, in that order. Then it loops: wait for a key or the
 * frame's due time, pass input to the Session, run a frame, and let Presenter put the composed
 * screen on the terminal. Presenter maps colours to palette indices and curses pairs, remembering
 * both. Leaving run() by any return unwinds curses first and the signal handling after it.
 */
#include "frontends/text/Terminal.h"

#include <langinfo.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <unordered_map>

#include "frontends/text/Palette.h"
#include "frontends/text/Restore.h"
#include "frontends/text/Session.h"
#include "frontends/text/TextFit.h"

// Last: term.h defines macros named like common words ("lines", "buttons").
#include <curses.h>
#include <term.h>

namespace terminal {

namespace {
constexpr std::chrono::milliseconds kFrame{33};  // about 30 frames a second
constexpr int kEscDelayMs = 25;                  // Escape alone, not the start of a key's sequence

bool utf8Codeset() { return std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0; }

// The player's locale for letters; numbers keep their '.', since the game
// formats its clock with the C library.
bool chooseLocale() {
  std::setlocale(LC_ALL, "");
  // Must follow the LC_ALL call, which sets the number format too.
  std::setlocale(LC_NUMERIC, "C");
  if (utf8Codeset()) return true;
  // Only the character type is replaced here, so the player's other locale settings stay.
  for (const char* name : {"C.UTF-8", "C.utf8"})
    if (std::setlocale(LC_CTYPE, name) && utf8Codeset()) return true;
  return false;
}

// Height / width of a cell, where the terminal tells its size in pixels.
float cellAspect(int cols, int rows) {
  winsize ws{};
  if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_xpixel > 0 && ws.ws_ypixel > 0 && cols > 0 && rows > 0) {
    // For example, 80 x 24 cells in 640 x 384 pixels are 8 wide and 16 high, which gives 2. A
    // ratio outside 1 to 3 is taken as a wrong report and the default is used.
    const float a = (static_cast<float>(ws.ws_ypixel) / rows) / (static_cast<float>(ws.ws_xpixel) / cols);
    if (a >= 1.0f && a <= 3.0f) return a;
  }
  return kCellAspect;
}

std::string cap(const char* name) {
  const char* s = tigetstr(const_cast<char*>(name));
  // tigetstr() returns null for a capability the terminal lacks and -1 for a name that is not a
  // string capability; both become an empty string. It needs the terminal set up, so call this
  // only once Curses exists.
  return s && s != reinterpret_cast<const char*>(-1) ? s : "";
}

// What a crash handler writes to leave the game's screen.
std::string leaveSequence(bool mouse) {
  std::string s = cap("sgr0");
  if (mouse) s += "\033[?1006l\033[?1002l\033[?1000l";
  // rmcup comes last, so the other resets are sent while the game's screen is still up.
  s += cap("rmkx") + cap("cnorm") + cap("rmcup");
  return s;
}

// Curses for one game; ends it however run() is left.
class Curses {
 public:
  Curses() {
    // newterm() returns null on failure, where initscr() would end the process, so run() can
    // report the terminal itself.
    screen_ = newterm(nullptr, stdout, stdin);
    if (!screen_) return;
    set_term(screen_);
    cbreak();
    noecho();
    nonl();
    intrflush(stdscr, FALSE);
    keypad(stdscr, TRUE);
    curs_set(0);
    set_escdelay(kEscDelayMs);
    mouse_ = mousemask(BUTTON1_PRESSED | BUTTON1_CLICKED, nullptr) != 0;
    // With no click interval curses reports a press at once instead of waiting to see whether it
    // becomes a click.
    mouseinterval(0);
  }
  ~Curses() {
    if (!screen_) return;
    curs_set(1);
    endwin();
    delscreen(screen_);
  }
  bool ok() const { return screen_ != nullptr; }
  bool mouse() const { return mouse_; }

 private:
  SCREEN* screen_ = nullptr;
  bool mouse_ = false;
};

// Puts composed screens on the terminal in its colours.
class Presenter {
 public:
  explicit Presenter(bool utf8) : utf8_(utf8) {
    // An empty NO_COLOR counts as unset. When colour is refused, colours_ stays None and every
    // cell uses pair 0, with bold, reverse and dim still applied.
    const char* noColour = std::getenv("NO_COLOR");
    if (has_colors() && !(noColour && *noColour) && start_color() == OK) {
      colours_ = coloursFor(COLORS);
      defaults_ = use_default_colors() == OK;
      // Pair numbers are kept in a short, so the count is capped at its largest value.
      maxPairs_ = std::min(COLOR_PAIRS, 32767);
    }
  }

  void show(const Screen& s) {
    if (s.cols() != cols_ || s.rows() != rows_) {
      // A new size repaints the whole terminal. The -1 start values make the first frame do so as
      // well.
      clearok(stdscr, TRUE);
      cols_ = s.cols();
      rows_ = s.rows();
    }
    for (int y = 0; y < s.rows(); ++y)
      for (int x = 0; x < s.cols(); ++x) put(x, y, s.at(x, y));
    wnoutrefresh(stdscr);
    doupdate();
  }

 private:
  int index(const eng::Color& c, bool fg) {
    // -1 is curses' number for the terminal's default colour. Without that support, letters take 7
    // (light grey) and grounds 0 (black).
    if (c.a <= 0) return defaults_ ? -1 : (fg ? 7 : 0);
    const Rgb rgb = toRgb(c);
    const int key = (rgb.r << 16) | (rgb.g << 8) | rgb.b;
    // nearest() may compare 240 entries, too much for two colours in every cell of every frame, so
    // each answer is kept.
    auto it = nearest_.find(key);
    if (it == nearest_.end()) it = nearest_.emplace(key, nearest(rgb, colours_)).first;
    return it->second;
  }

  short pair(const Cell& c) {
    if (colours_ == Colours::None) return 0;
    const int bg = index(c.bg, false);
    int fg = index(c.fg, true);
    // A letter in the colour of its ground would not show at all.
    if (fg == bg && c.ch != U' ') {
      const Rgb g = bg >= 0 ? paletteRgb(bg) : Rgb{};
      // The weights add up to 9, so this compares a weighted brightness with 128. Red {205, 0, 0}
      // gives 615, below 1152, and counts as dark.
      const bool dark = g.r * 3 + g.g * 4 + g.b * 2 < 128 * 9;
      // 231 and 16 are the white and black corners of the colour cube; 7 and 0 are the closest the
      // eight colours have.
      fg = colours_ == Colours::Full ? (dark ? 231 : 16) : (dark ? 7 : 0);
    }
    const auto key = std::make_pair(fg, bg);
    auto it = pairs_.find(key);
    if (it != pairs_.end()) return it->second;
    // Pairs are made on first use and never given back. Once they run out, new combinations fall
    // back to pair 0 and lose their colours, but the letters still show.
    if (next_ >= maxPairs_) return 0;
    const short p = next_++;
    init_pair(p, static_cast<short>(fg), static_cast<short>(bg));
    pairs_.emplace(key, p);
    return p;
  }

  void put(int x, int y, const Cell& c) {
    if (c.ch == 0) return;  // drawn with the wide letter on its left
    attr_t a = A_NORMAL;
    if (c.attrs & kBold) a |= A_BOLD;
    if (c.attrs & kReverse) a |= A_REVERSE;
    if (c.attrs & kDim) a |= A_DIM;
    const short p = pair(c);
    // Without UTF-8 the line glyphs go through curses' own line set, which the terminal can draw
    // in other encodings.
    if (!utf8_ && glyph::isLine(c.ch)) {
      wattr_set(stdscr, a, p, nullptr);
      mvwadd_wch(stdscr, y, x, lineOf(c.ch));
      return;
    }
    // A letter, its combining mark and the terminator, the order setcchar() expects. A mark of 0
    // simply ends the string early.
    wchar_t text[3] = {static_cast<wchar_t>(c.ch), static_cast<wchar_t>(c.mark), 0};
    // The mark is dropped too, as it could not be encoded either.
    if (!utf8_) text[0] = static_cast<wchar_t>(asciiFallback(c.ch)), text[1] = 0;
    cchar_t cc;
    setcchar(&cc, text, a, p, nullptr);
    mvwadd_wch(stdscr, y, x, &cc);
  }

  static const cchar_t* lineOf(char32_t g) {
    switch (g) {
      case glyph::kH: return WACS_HLINE;
      case glyph::kV: return WACS_VLINE;
      case glyph::kTL: return WACS_ULCORNER;
      case glyph::kTR: return WACS_URCORNER;
      case glyph::kBL: return WACS_LLCORNER;
      case glyph::kBR: return WACS_LRCORNER;
      case glyph::kDH: return WACS_D_HLINE;
      case glyph::kDV: return WACS_D_VLINE;
      case glyph::kDTL: return WACS_D_ULCORNER;
      case glyph::kDTR: return WACS_D_URCORNER;
      case glyph::kDBL: return WACS_D_LLCORNER;
      case glyph::kDBR: return WACS_D_LRCORNER;
      // isLine() accepts the whole box-drawing block, so a glyph without a case above ends up
      // here.
      default: return WACS_BULLET;
    }
  }

  bool utf8_;
  Colours colours_ = Colours::None;
  bool defaults_ = false;
  int maxPairs_ = 0;
  short next_ = 1;
  std::map<std::pair<int, int>, short> pairs_;
  std::unordered_map<int, int> nearest_;
  int cols_ = -1, rows_ = -1;
};

// One key from curses for the session; false for keys the game has no use for.
bool translate(int kind, wint_t ch, KeyPress& out) {
  // Key codes and characters share one number range: KEY_UP is 259, which is also the letter
  // U+0103. Only `kind` tells them apart, so it is tested first.
  if (kind == KEY_CODE_YES) {
    switch (ch) {
      case KEY_UP: out.key = Key::Up; return true;
      case KEY_DOWN: out.key = Key::Down; return true;
      case KEY_LEFT: out.key = Key::Left; return true;
      case KEY_RIGHT: out.key = Key::Right; return true;
      case KEY_BTAB: out.key = Key::BackTab; return true;
      case KEY_ENTER: out.key = Key::Enter; return true;
      case KEY_BACKSPACE: out.key = Key::Back; return true;
      default: return false;
    }
  }
  switch (ch) {
    case L'\t': out.key = Key::Tab; return true;
    // After nonl() the Enter key arrives as a carriage return; a line feed is taken the same way.
    case L'\r':
    case L'\n':
    case L' ': out.key = Key::Enter; return true;
    // Escape, then the two codes terminals send for Backspace when curses does not turn it into
    // KEY_BACKSPACE.
    case 27:
    case 127:
    case 8: out.key = Key::Back; return true;
    default:
      // Control characters without a case above are ignored.
      if (ch < 0x20) return false;
      out.key = Key::Letter;
      out.letter = static_cast<char32_t>(ch);
      return true;
  }
}
}  // namespace

namespace {
class TerminalPlatform final : public eng::Platform {
 public:
  // Escape and Backspace serve as the back key.
  bool hasBackKey() const override { return true; }
};
}  // namespace

std::unique_ptr<eng::Platform> makePlatform() { return std::make_unique<TerminalPlatform>(); }

int run(eng::Host& host, long frames) {
  // Zero frames leaves the terminal untouched; a negative count plays until a quit or a stop
  // signal.
  if (frames == 0) return 0;
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
    std::fprintf(stderr, "trivia: playing in the terminal needs one on standard input and output\n");
    return 1;
  }
  const bool utf8 = chooseLocale();
  // Made before Curses so that it saves the modes curses is about to change, and destroyed after
  // it, so stderr and the old handlers return once the screen has been left.
  Restore restore;
  Curses curses;
  if (!curses.ok()) {
    const char* term = std::getenv("TERM");
    std::fprintf(stderr, "trivia: cannot play in this terminal (TERM=%s)\n", term ? term : "");
    return 1;
  }
  // Needs curses running to look up the capabilities. It also redirects stderr, so the failure
  // message above has to come before it.
  restore.arm(leaveSequence(curses.mouse()));

  Presenter presenter(utf8);
  Session session(host.engine());
  session.unicode = utf8;
  using Clock = std::chrono::steady_clock;
  auto last = Clock::now();
  long drawn = 0;
  while (!Restore::stopSignal() && !host.platform().quitRequested() && (frames < 0 || drawn < frames)) {
    // Keys until the frame is due; a key runs the next frame at once.
    const auto due = last + kFrame;
    while (!Restore::stopSignal()) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(due - Clock::now()).count();
      // Whole milliseconds are cut off, so less than one left counts as due. This also keeps zero
      // and negative values from timeout(), where a negative one would wait for ever.
      if (left <= 0) break;
      timeout(static_cast<int>(left));
      wint_t ch = 0;
      const int kind = get_wch(&ch);
      if (kind == ERR) continue;  // the wait ran out or a signal broke it
      if (kind == KEY_CODE_YES && ch == KEY_MOUSE) {
        MEVENT ev;
        if (getmouse(&ev) == OK && (ev.bstate & (BUTTON1_PRESSED | BUTTON1_CLICKED))) session.click(ev.x, ev.y);
      } else if (kind == KEY_CODE_YES && ch == KEY_RESIZE) {
        // The size is read again below.
      } else {
        KeyPress key;
        // A key the game does not use goes back to waiting for the rest of the time, without
        // running a frame.
        if (!translate(kind, ch, key)) continue;
        session.press(key);
      }
      break;
    }
    // A signal during the wait leaves without running or drawing another frame.
    if (Restore::stopSignal()) break;
    int rows = 0, cols = 0;
    // Read every frame, so a resize needs no handling of its own beyond ending the wait.
    getmaxyx(stdscr, rows, cols);
    session.resize(cols, rows, cellAspect(cols, rows));
    const auto now = Clock::now();
    // The real time since the last frame, not the nominal 33 ms, so frames cut short by a key do
    // not speed the game up.
    session.frame(std::chrono::duration<double>(now - last).count());
    last = now;
    presenter.show(session.screen());
    ++drawn;
  }
  const int stop = Restore::stopSignal();
  // Ctrl-C is signal 2, so it exits with 130. The terminal is restored by the destructors as this
  // returns.
  return stop ? 128 + stop : 0;
}

}  // namespace terminal
