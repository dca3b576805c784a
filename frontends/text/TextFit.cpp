/*
 * Turns UTF-8 into code points and back, measures text in terminal cells, and breaks it into lines
 * that fit a rect. The wrapping works on code points, so a label goes through decodeUtf8 first and
 * encodeUtf8 last. fit calls wrap, wrap hands one paragraph at a time to wrapParagraph, and their
 * measuring ends in cellWidth, which looks a code point up in two sorted range tables. No function
 * keeps state between calls.
 */
#include "frontends/text/TextFit.h"

#include <algorithm>
#include <iterator>

namespace terminal {

std::u32string decodeUtf8(std::string_view s) {
  std::u32string out;
  out.reserve(s.size());
  std::size_t i = 0;
  while (i < s.size()) {
    const auto b = static_cast<unsigned char>(s[i]);
    // The high bits of the lead byte give the sequence's length: 0xC3 >> 5 is 6, so two bytes. A
    // continuation byte (0x80 to 0xBF) or one from 0xF8 up gets 0 and is malformed here.
    int len = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
    char32_t c = len == 1 ? b : len == 2 ? (b & 0x1F) : len == 3 ? (b & 0x0F) : (b & 0x07);
    // The length test comes before the loop, so a sequence cut off at the end of the text is
    // refused without reading past it.
    bool ok = len > 0 && i + len <= s.size();
    for (int k = 1; ok && k < len; ++k) {
      const auto cb = static_cast<unsigned char>(s[i + k]);
      if ((cb & 0xC0) != 0x80) ok = false;
      else c = (c << 6) | (cb & 0x3F);
    }
    // Overlong forms, surrogates and values past Unicode are as bad as a stray byte.
    static constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
    // kLeast is indexed by the length: C0 80 decodes to 0 in two bytes, below 0x80, and is
    // refused.
    if (ok && (c < kLeast[len] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))) ok = false;
    if (!ok) {
      // Only the one byte is skipped, so a good letter right after a broken sequence is still
      // read. E2 82 at the end of a text gives two U+FFFD, one for each byte.
      out.push_back(U'\uFFFD');
      ++i;
      continue;
    }
    out.push_back(c);
    i += len;
  }
  return out;
}

std::string encodeUtf8(std::u32string_view text) {
  std::string out;
  for (char32_t c : text) {
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (c >> 6)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (c >> 12)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (c >> 18)));
      out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }
  return out;
}

namespace {
struct Range {
  char32_t first, last;
};

// Marks that sit on the letter before them, and invisible format characters.
constexpr Range kZeroWidth[] = {
    {0x0300, 0x036F}, {0x0483, 0x0489}, {0x0591, 0x05BD}, {0x0610, 0x061A}, {0x064B, 0x065F},
    {0x0E31, 0x0E31}, {0x0E34, 0x0E3A}, {0x0E47, 0x0E4E}, {0x1AB0, 0x1AFF}, {0x1DC0, 0x1DFF},
    {0x200B, 0x200F}, {0x202A, 0x202E}, {0x2060, 0x2064}, {0x20D0, 0x20FF}, {0xFE00, 0xFE0F},
    {0xFE20, 0xFE2F}, {0xFEFF, 0xFEFF}, {0xE0100, 0xE01EF},
};

// Letters drawn two cells wide.
constexpr Range kWide[] = {
    {0x1100, 0x115F},   {0x231A, 0x231B},   {0x2329, 0x232A},   {0x23E9, 0x23EC},   {0x23F0, 0x23F0},
    {0x23F3, 0x23F3},   {0x25FD, 0x25FE},   {0x2614, 0x2615},   {0x2648, 0x2653},   {0x267F, 0x267F},
    {0x2693, 0x2693},   {0x26A1, 0x26A1},   {0x26AA, 0x26AB},   {0x26BD, 0x26BE},   {0x26C4, 0x26C5},
    {0x26CE, 0x26CE},   {0x26D4, 0x26D4},   {0x26EA, 0x26EA},   {0x26F2, 0x26F5},   {0x26FA, 0x26FD},
    {0x2705, 0x2705},   {0x270A, 0x270B},   {0x2728, 0x2728},   {0x274C, 0x274C},   {0x2753, 0x2755},
    {0x2757, 0x2757},   {0x2795, 0x2797},   {0x27B0, 0x27B0},   {0x27BF, 0x27BF},   {0x2B1B, 0x2B1C},
    {0x2B50, 0x2B50},   {0x2B55, 0x2B55},   {0x2E80, 0x303E},   {0x3041, 0x33FF},   {0x3400, 0x4DBF},
    {0x4E00, 0x9FFF},   {0xA000, 0xA4CF},   {0xA960, 0xA97F},   {0xAC00, 0xD7A3},   {0xF900, 0xFAFF},
    {0xFE10, 0xFE19},   {0xFE30, 0xFE6F},   {0xFF00, 0xFF60},   {0xFFE0, 0xFFE6},   {0x16FE0, 0x18AFF},
    {0x1B000, 0x1B2FF}, {0x1F004, 0x1F004}, {0x1F0CF, 0x1F0CF}, {0x1F18E, 0x1F18E}, {0x1F191, 0x1F19A},
    {0x1F200, 0x1F251}, {0x1F300, 0x1F64F}, {0x1F680, 0x1F6FF}, {0x1F7E0, 0x1F7EB}, {0x1F90C, 0x1F9FF},
    {0x1FA70, 0x1FAFF}, {0x20000, 0x2FFFD}, {0x30000, 0x3FFFD},
};

// A binary search: upper_bound finds the first range that starts after `c`, so the one before it
// is the only range that can hold `c`. This needs the table sorted by `first` with no overlaps; a
// range added out of order would make lookups miss.
template <std::size_t N>
bool inRanges(const Range (&ranges)[N], char32_t c) {
  auto it = std::upper_bound(std::begin(ranges), std::end(ranges), c,
                             [](char32_t v, const Range& r) { return v < r.first; });
  return it != std::begin(ranges) && c <= std::prev(it)->last;
}

// A no-break space is not among them: it holds its words together.
bool isSpace(char32_t c) { return c == U' ' || c == U'\t'; }
}  // namespace

int cellWidth(char32_t c) {
  // C0 controls, DEL and the C1 controls (0x80 to 0x9F) are in neither table, so they are caught
  // here.
  if (c < 0x20 || (c >= 0x7F && c < 0xA0)) return 0;
  if (inRanges(kZeroWidth, c)) return 0;
  if (inRanges(kWide, c)) return 2;
  return 1;
}

int textWidth(std::u32string_view text) {
  int w = 0;
  for (char32_t c : text) w += cellWidth(c);
  return w;
}

namespace {
// Wraps one paragraph (no '\n' in it).
void wrapParagraph(std::u32string_view p, int width, std::vector<std::u32string>& out) {
  // `lineW` is the width of `line` in cells, kept in step with it so that the line is not measured
  // again for each word.
  std::u32string line;
  int lineW = 0;
  std::size_t i = 0;
  auto flush = [&] {
    while (!line.empty() && isSpace(line.back())) line.pop_back();
    out.push_back(line);
    line.clear();
    lineW = 0;
  };
  while (i < p.size()) {
    if (isSpace(p[i])) {
      // Spaces only ever separate words on one line.
      if (lineW > 0 && lineW < width) {
        // A tab becomes one space like any other. Leading spaces are dropped because `lineW` is
        // still 0, and a space that would pass the edge is dropped too; several in a row are kept
        // while there is room.
        line.push_back(U' ');
        ++lineW;
      }
      ++i;
      continue;
    }
    std::size_t end = i;
    while (end < p.size() && !isSpace(p[end])) ++end;
    std::u32string_view word = p.substr(i, end - i);
    const int w = textWidth(word);
    // `lineW` already counts the space before the word. "ab cd" at width 5 stays whole (3 + 2); at
    // width 4 it is flushed, which strips that space, and "cd" starts the next line.
    if (lineW > 0 && lineW + w > width) flush();
    if (w <= width) {
      line += word;
      lineW += w;
    } else {
      // A word longer than a line is cut where the line is full; a mark stays
      // with its letter.
      for (char32_t c : word) {
        const int cw = cellWidth(c);
        // The `lineW > 0` test lets a letter wider than the line onto an empty one, instead of
        // putting out a blank line before it. The last piece of a cut word stays open, so later
        // words can join it: "abcdefg hi" at width 5 gives "abcde" and "fg hi".
        if (lineW > 0 && lineW + cw > width) flush();
        line.push_back(c);
        lineW += cw;
      }
    }
    i = end;
  }
  // Runs for an empty paragraph as well, so a blank line in the text stays a blank line and wrap
  // returns at least one line.
  flush();
}
}  // namespace

std::vector<std::u32string> wrap(std::u32string_view text, int width) {
  width = std::max(width, 1);
  std::vector<std::u32string> out;
  std::size_t start = 0;
  while (true) {
    std::size_t nl = text.find(U'\n', start);
    std::u32string_view p = text.substr(start, nl == std::u32string_view::npos ? std::u32string_view::npos : nl - start);
    if (!p.empty() && p.back() == U'\r') p.remove_suffix(1);
    wrapParagraph(p, width, out);
    if (nl == std::u32string_view::npos) break;
    // After a final '\n' this equals the text's size, which find and substr both accept. The last
    // paragraph is then empty: "a\n" gives "a" and "".
    start = nl + 1;
  }
  return out;
}

std::vector<std::u32string> fit(std::u32string_view text, int width, int rows, bool unicode) {
  width = std::max(width, 1);
  auto lines = wrap(text, width);
  // At least one row is kept, so lines.back() below has a line to refer to.
  rows = std::max(rows, 1);
  if (static_cast<int>(lines.size()) <= rows) return lines;
  lines.resize(rows);
  const std::u32string more = unicode ? U"…" : U"...";
  const int moreW = textWidth(more);
  // Letters come off the end until the mark fits: "hello" at width 5 becomes "hell…" or "he...". A
  // combining mark has no width, so taking it off for want of room leaves the line just as wide,
  // and its letter goes too.
  std::u32string& last = lines.back();
  while (!last.empty() && (textWidth(last) + moreW > width || isSpace(last.back()))) last.pop_back();
  if (moreW <= width) last += more;
  return lines;
}

// One char comes back for each code point, so '…' becomes a single '.'; fit writes its three dots
// itself when `unicode` is false. ASCII passes unchanged, controls included.
char asciiFallback(char32_t c) {
  if (c < 0x80) return static_cast<char>(c);
  struct Pair {
    char32_t from;
    char to;
  };
  static constexpr Pair kTable[] = {
      {U'À', 'A'}, {U'Á', 'A'}, {U'Â', 'A'}, {U'Ä', 'A'}, {U'Ç', 'C'}, {U'È', 'E'}, {U'É', 'E'}, {U'Ê', 'E'},
      {U'Ë', 'E'}, {U'Î', 'I'}, {U'Ï', 'I'}, {U'Í', 'I'}, {U'Ñ', 'N'}, {U'Ó', 'O'}, {U'Ô', 'O'}, {U'Ö', 'O'},
      {U'Ù', 'U'}, {U'Ú', 'U'}, {U'Û', 'U'}, {U'Ü', 'U'}, {U'Ÿ', 'Y'}, {U'à', 'a'}, {U'á', 'a'}, {U'â', 'a'},
      {U'ä', 'a'}, {U'ç', 'c'}, {U'è', 'e'}, {U'é', 'e'}, {U'ê', 'e'}, {U'ë', 'e'}, {U'î', 'i'}, {U'ï', 'i'},
      {U'í', 'i'}, {U'ñ', 'n'}, {U'ó', 'o'}, {U'ô', 'o'}, {U'ö', 'o'}, {U'ù', 'u'}, {U'ú', 'u'}, {U'û', 'u'},
      {U'ü', 'u'}, {U'ÿ', 'y'}, {U'Ğ', 'G'}, {U'ğ', 'g'}, {U'İ', 'I'}, {U'ı', 'i'}, {U'Ş', 'S'}, {U'ş', 's'},
      {U'Œ', 'O'}, {U'œ', 'o'}, {U'¿', '?'}, {U'¡', '!'}, {U'«', '"'}, {U'»', '"'}, {U'’', '\''}, {U'‘', '\''},
      {U'“', '"'},  {U'”', '"'},  {U'–', '-'}, {U'—', '-'}, {U'\u00A0', ' '}, {U'×', 'x'},
      {U'…', '.'},  {U'♪', '*'},  {U'●', 'o'},
  };
  for (const auto& p : kTable)
    if (p.from == c) return p.to;
  return '?';
}

}  // namespace terminal
