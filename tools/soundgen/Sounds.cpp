#include "tools/soundgen/Sounds.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace soundgen {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kBeat = 0.5;  // seconds: 120 beats a minute
constexpr int kBeatsPerBar = 4;
constexpr int kBars = 16;

double midiHz(int note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

// A buffer that is played as a loop: whatever is written past its end
// continues at its start.
class Loop {
 public:
  Loop(int rate, double seconds) : rate_(rate), s_(static_cast<std::size_t>(std::lround(seconds * rate)), 0.0) {}
  int rate() const { return rate_; }
  std::size_t size() const { return s_.size(); }
  double& at(std::size_t i) { return s_[i % s_.size()]; }
  std::size_t sampleOf(double seconds) const { return static_cast<std::size_t>(std::lround(seconds * rate_)); }
  std::vector<double>& samples() { return s_; }

 private:
  int rate_;
  std::vector<double> s_;
};

// Short ramps on every note: a note that starts or stops on a jump clicks.
double edges(double t, double length, double attack, double release) {
  if (t < attack) return 0.5 - 0.5 * std::cos(kPi * t / attack);
  if (t > length - release) return std::max(0.0, 0.5 + 0.5 * std::cos(kPi * (t - (length - release)) / release));
  return 1.0;
}

// A plucked string as a few harmonics, the higher ones dying faster: the
// bright attack and dull tail of a picked guitar.
void pluck(Loop& out, double start, double length, int note, double level, int harmonics, double decay,
           double vibrato = 0) {
  const double f = midiHz(note);
  const int rate = out.rate();
  const std::size_t first = out.sampleOf(start);
  const auto count = static_cast<std::size_t>(length * rate);
  double phase = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / rate;
    // The tremolo arm comes in once the note has sounded a moment.
    const double wobble = vibrato > 0 && t > 0.15 ? vibrato * std::sin(2 * kPi * 5.5 * (t - 0.15)) : 0;
    phase += 2 * kPi * f * (1 + wobble) / rate;
    double v = 0;
    for (int k = 1; k <= harmonics; ++k) v += std::sin(k * phase) * std::exp(-t * decay * (1 + 0.6 * k)) / k;
    out.at(first + i) += level * v * edges(t, length, 0.003, 0.03);
  }
}

// A soft chord that swells in and out over a bar, with the surf amp's tremolo.
void pad(Loop& out, double start, double length, const std::vector<int>& notes, double level) {
  const int rate = out.rate();
  const std::size_t first = out.sampleOf(start);
  const auto count = static_cast<std::size_t>(length * rate);
  for (int note : notes) {
    const double f = midiHz(note);
    for (std::size_t i = 0; i < count; ++i) {
      const double t = static_cast<double>(i) / rate;
      const double tremolo = 0.75 + 0.25 * std::sin(2 * kPi * 4.0 * (start + t));
      const double v = std::sin(2 * kPi * f * t) + 0.15 * std::sin(4 * kPi * f * t);
      out.at(first + i) += level * tremolo * v * edges(t, length, 0.35, 0.35);
    }
  }
}

void kick(Loop& out, double start, double level) {
  const int rate = out.rate();
  const std::size_t first = out.sampleOf(start);
  double phase = 0;
  for (std::size_t i = 0; i < static_cast<std::size_t>(0.25 * rate); ++i) {
    const double t = static_cast<double>(i) / rate;
    phase += 2 * kPi * (45 + 45 * std::exp(-t / 0.03)) / rate;
    out.at(first + i) += level * std::sin(phase) * std::exp(-t / 0.08) * edges(t, 0.25, 0.004, 0.05);
  }
}

// Noise with its low end taken off: a brush on a cymbal. `attack` softens
// the hit; a sweep (a long attack and tail) is the brush dragged across.
class Hat {
 public:
  void hit(Loop& out, double start, double level, double attack, double tail) {
    const int rate = out.rate();
    const std::size_t first = out.sampleOf(start);
    const double length = tail * 5;
    double last = 0;
    for (std::size_t i = 0; i < static_cast<std::size_t>(length * rate); ++i) {
      const double t = static_cast<double>(i) / rate;
      const double n = noise();
      const double high = n - last;  // the first difference: keeps the hiss, drops the rumble
      last = n;
      soft_ += 0.6 * (high - soft_);  // and a gentle low-pass: a brush, not a hiss
      const double env = (t < attack ? t / attack : std::exp(-(t - attack) / tail)) * edges(t, length, 0.001, 0.01);
      out.at(first + i) += level * soft_ * env;
    }
  }

 private:
  double noise() {  // a fixed generator: every build makes the same file
    seed_ = seed_ * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<double>(seed_ >> 11) / static_cast<double>(1ULL << 53) * 2 - 1;
  }
  uint64_t seed_ = 0x5eed;
  double soft_ = 0;
};

// A feedback echo run around the loop, so the echoes of the last bar sound
// over the first one as they will when the loop repeats.
void echo(std::vector<double>& dry, std::vector<double>& into, double delaySeconds, double feedback, double mix,
          int rate) {
  const std::size_t n = dry.size();
  const auto delay = static_cast<std::size_t>(delaySeconds * rate);
  std::vector<double> wet(n, 0.0);
  for (int pass = 0; pass < 3; ++pass)  // later passes carry the wrapped tail around
    for (std::size_t i = 0; i < n; ++i) wet[i] = dry[(i + n - delay) % n] + feedback * wet[(i + n - delay) % n];
  for (std::size_t i = 0; i < n; ++i) into[i] += dry[i] + mix * wet[i];
}

struct Chord {
  std::vector<int> bass;  // eight muted eighths
  std::vector<int> pad;
};

// E minor, C major 7, B7; the last bar walks up chromatically into the top.
const Chord kEm{{40, 40, 47, 52, 50, 47, 43, 47}, {52, 55, 59, 62}};
const Chord kEmMaj7{{40, 40, 47, 52, 51, 47, 43, 47}, {52, 55, 59, 63}};
const Chord kC{{36, 36, 43, 48, 47, 43, 40, 43}, {48, 52, 55, 59}};
const Chord kB7{{35, 35, 42, 47, 45, 42, 39, 42}, {47, 51, 54, 57}};
const Chord kB7Turn{{35, 35, 42, 47, 36, 37, 38, 39}, {47, 51, 54, 57}};

struct Note {
  double beat;    // from the start of a four-bar phrase
  double length;  // beats
  int note;
};

// The lead: a question over the two E minor bars, an answer over C and B7.
const std::vector<Note> kMotif{{2, 1.5, 71}, {3.5, 0.5, 72}, {4, 1, 71}, {6, 0.5, 70}, {6.5, 1.5, 71},
                               {8, 1, 67},   {9, 1, 64},     {10, 0.5, 63}, {10.5, 2.5, 64},
                               {13, 1, 66},  {14, 1.5, 63}};
// The same shape a fourth higher, the second time round.
const std::vector<Note> kMotifHigh{{2, 1.5, 76}, {3.5, 0.5, 77}, {4, 1, 76}, {6, 0.5, 75}, {6.5, 1.5, 76},
                                   {8, 1, 72},   {9, 1, 71},     {10, 0.5, 70}, {10.5, 2.5, 71},
                                   {13, 1, 66},  {14, 1.5, 63}};

}  // namespace

std::vector<float> makeClick(int rate) {
  const auto count = static_cast<std::size_t>(kClickSeconds * rate);
  std::vector<float> out(count);
  double phase = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / rate;
    phase += 2 * kPi * (900 + 300 * std::exp(-t / 0.008)) / rate;  // a slight drop: wood, not a beep
    const double tone = std::sin(phase) + 0.2 * std::sin(2 * phase);
    const double env = std::exp(-t / 0.008) * edges(t, kClickSeconds, 0.0025, 0.008);
    out[i] = static_cast<float>(0.3 * tone * env);
  }
  return out;
}

std::vector<float> makeMusic(int rate) {
  const double bar = kBeat * kBeatsPerBar;
  Loop band(rate, kBars * bar);
  Loop lead(rate, kBars * bar);
  Hat hat;

  for (int b = 0; b < kBars; ++b) {
    const Chord& chord = b == kBars - 1 ? kB7Turn : (b % 4 == 0 ? kEm : b % 4 == 1 ? kEmMaj7 : b % 4 == 2 ? kC : kB7);
    const double t0 = b * bar;
    for (int e = 0; e < 8; ++e) pluck(band, t0 + e * kBeat / 2, 0.22, chord.bass[e], 0.30, 6, 6.0);
    pad(band, t0, bar + 0.3, chord.pad, 0.018);
    for (int beat = 0; beat < kBeatsPerBar; ++beat) {
      const double tb = t0 + beat * kBeat;
      if (beat % 2 == 0) kick(band, tb, 0.22);
      else hat.hit(band, tb, 0.08, 0.012, 0.07);      // the brush sweep on two and four
      hat.hit(band, tb + kBeat / 2, 0.05, 0.001, 0.018);  // a light tick on the off-beat
    }
  }
  // Four-bar phrases: the band alone, the lead, the band alone, the lead higher.
  for (int phrase : {1, 3}) {
    const auto& motif = phrase == 1 ? kMotif : kMotifHigh;
    for (const Note& n : motif)
      pluck(lead, phrase * 4 * bar + n.beat * kBeat, n.length * kBeat + 0.25, n.note, 0.16, 8, 1.6, 0.004);
  }

  std::vector<double> mix = band.samples();
  echo(lead.samples(), mix, 3 * kBeat / 4, 0.35, 0.45, rate);  // a dotted-eighth echo, as on a surf record

  // A moderate level: loud enough over a phone speaker, never near clipping.
  double peak = 0;
  for (double v : mix) peak = std::max(peak, std::abs(v));
  const double gain = peak > 0 ? 0.5 / peak : 0;
  std::vector<float> out(mix.size());
  for (std::size_t i = 0; i < mix.size(); ++i) out[i] = static_cast<float>(mix[i] * gain);
  return out;
}

}  // namespace soundgen
