#pragma once
// Authored keyframe animation of the object that carries it: an offset from
// its authored place, a scale about its centre and an opacity factor for its
// image and text, each eased between keys set in the scene. It runs on game
// time (engine().delta()), so it stands still under an advert, and it keeps
// its phase when its object survives a scene load.
//
//   {"type": "Keyframes", "times": [0, 1.2, 2.4], "scale": [1, 1.06, 1],
//    "alpha": [0.8, 1, 0.8], "duration": 2.4, "loop": true}
//
// Every track that is given ("x", "y", "scale", "alpha") has one value a key;
// a track left out stays at its authored value. Between two keys the value
// eases in and out; before the first key it is the first key's, after the
// last it holds the last key's until the cycle ends. A scene that breaks these
// rules gets one log line naming the object, and the object stays as authored.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/TypeInfo.h"

namespace eng {

class Keyframes : public Component {
 public:
  static void describe(Bind<Keyframes>& b);

  void created() override;
  void frame() override;

  double idleFor() const override { return moving() ? 0 : kForever; }

  float time() const { return time_; }  // seconds into the current cycle

  // For a front end that plays the animation itself (the web page, on its
  // compositor): whether it still moves (valid, and looping or not at its
  // end), the authored place and opacities the tracks start from, and the
  // tracks as the scene set them (an empty track is left as authored).
  bool moving() const { return valid_ && (loop_ ? duration_ > 0 : time_ < duration_); }
  const Rect& authored() const { return base_; }
  float authoredImageAlpha() const { return imageAlpha_; }
  const std::vector<float>& times() const { return times_; }
  const std::vector<float>& xs() const { return x_; }
  const std::vector<float>& ys() const { return y_; }
  const std::vector<float>& scales() const { return scale_; }
  const std::vector<float>& alphas() const { return alpha_; }
  float duration() const { return duration_; }
  bool loops() const { return loop_; }

 private:
  bool check();
  void apply();
  // Where time() falls among the keys: between key `from` and key `to`,
  // eased that far from one to the other (from == to before the first key
  // and after the last).
  struct Segment {
    std::size_t from, to;
    float eased;
  };
  Segment segment() const;
  static float sample(const std::vector<float>& track, const Segment& s, float fallback);

  // Set in the scene.
  std::vector<float> times_;  // seconds from the start of a cycle, ascending
  std::vector<float> x_, y_;  // offset from the authored place, canvas units
  std::vector<float> scale_;  // of the authored size
  std::vector<float> alpha_;  // times the authored opacity
  float duration_ = 0;        // a cycle's length; 0: the last key's time
  bool loop_ = true;

  float time_ = 0;
  bool valid_ = false;
  Rect base_;
  float imageAlpha_ = 1, textAlpha_ = 1;
};

}  // namespace eng
