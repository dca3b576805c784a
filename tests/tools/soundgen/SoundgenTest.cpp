// The synthesised sounds: their shape, their loudness and the loop's seam,
// and the WAV files the build wrote.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include "tools/soundgen/Sounds.h"
#include "tools/soundgen/Wav.h"

namespace {

float peak(const std::vector<float>& s) {
  float p = 0;
  for (float v : s) p = std::max(p, std::abs(v));
  return p;
}
float biggestStep(const std::vector<float>& s) {
  float d = 0;
  for (std::size_t i = 1; i < s.size(); ++i) d = std::max(d, std::abs(s[i] - s[i - 1]));
  return d;
}

TEST(Soundgen, TheClickIsShortAndSoftWithNoStepAtEitherEnd) {
  const auto click = soundgen::makeClick();
  EXPECT_NEAR(click.size() / double(soundgen::kRate), 0.030, 0.001);
  EXPECT_GT(peak(click), 0.1f);   // heard
  EXPECT_LT(peak(click), 0.5f);   // not loud
  EXPECT_LT(std::abs(click.front()), 0.01f);
  EXPECT_LT(std::abs(click.back()), 0.01f);
  // A hard transient is a jump between neighbouring samples; a soft tone of
  // this level and pitch never moves this far in one sample.
  EXPECT_LT(biggestStep(click), 0.12f);
}

TEST(Soundgen, TheMusicIsALongModerateLoopWithoutASeam) {
  const auto music = soundgen::makeMusic();
  EXPECT_GE(music.size(), 30u * soundgen::kRate);
  EXPECT_NEAR(peak(music), 0.5f, 0.01f);
  // Loud enough all through: no second of the loop is silent.
  for (std::size_t s = 0; s + soundgen::kRate <= music.size(); s += soundgen::kRate) {
    double sum = 0;
    for (std::size_t i = s; i < s + soundgen::kRate; ++i) sum += double(music[i]) * music[i];
    EXPECT_GT(std::sqrt(sum / soundgen::kRate), 0.02) << "second " << s / soundgen::kRate;
  }
  // The join, end to start, moves no more than the music moves anywhere.
  EXPECT_LE(std::abs(music.front() - music.back()), biggestStep(music));
  EXPECT_LT(std::abs(music.front() - music.back()), 0.05f);
}

TEST(Soundgen, WavFilesReadBackAsTheyWereWritten) {
  const std::vector<float> samples{0, 0.5f, -0.5f, 1, -1, 2, -2};
  const auto wav = soundgen::decodeWav(soundgen::encodeWav(samples, 22050));
  ASSERT_TRUE(wav);
  EXPECT_EQ(wav->rate, 22050);
  EXPECT_EQ(wav->channels, 1);
  ASSERT_EQ(wav->samples.size(), samples.size());
  for (std::size_t i = 0; i < samples.size(); ++i)
    EXPECT_NEAR(wav->samples[i], std::clamp(samples[i], -1.0f, 1.0f), 1e-4) << i;
  EXPECT_FALSE(soundgen::decodeWav("RIFF....WAVE"));
  EXPECT_FALSE(soundgen::decodeWav("not a wav file at all"));
}

TEST(Soundgen, TheBuildShipsBothSoundsWhereTheGameLooks) {
  for (const char* name : {"click.wav", "music.wav"}) {
    std::ifstream in(std::string(TRIVIA_GENERATED_DIR) + "/content/sounds/" + name, std::ios::binary);
    ASSERT_TRUE(in) << name;
    std::stringstream bytes;
    bytes << in.rdbuf();
    const auto wav = soundgen::decodeWav(bytes.str());
    ASSERT_TRUE(wav) << name;
    EXPECT_EQ(wav->rate, soundgen::kRate) << name;
    EXPECT_FALSE(wav->samples.empty()) << name;
  }
}

}  // namespace
