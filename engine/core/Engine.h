#pragma once
// The engine: the scene table, the objects of the current scene, the frame,
// delayed calls, and the services components reach through it.
//
// The frame, all on the main thread:
//   1. input: a tap goes to the topmost shown button under the point; the back
//      key is down only in the frame in which it went down;
//   2. frame() of every component whose object is shown in the hierarchy;
//   3. delayed calls that are due (game time);
//   4. the advert network's clock, then work posted from other threads;
//   5. destruction requested during the frame;
//   6. drawing (the front end's callback);
//   7. a pending scene request: the old scene's objects go, except those
//      kept across loads; the new scene's objects are made, their created()
//      runs, then their sceneStart().
// Game time advances by the frame's seconds, clamped to 1/3 s, and stands
// still while an advert covers the screen (steps 1 to 3 are skipped then).

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/SceneFile.h"
#include "engine/core/Types.h"
#include "engine/platform/MainThreadQueue.h"

namespace eng {

class Store;
class Random;
class Log;
class Audio;
class Platform;
class PlayerLanguage;
namespace ads {
class Sdk;
}

struct Services {
  Store* store;
  Random* random;
  Log* log;
  Audio* audio;
  ads::Sdk* ads;
  Platform* platform;
  PlayerLanguage* language;
};

struct FrameInput {
  std::optional<Vec2> tap;  // a point on the canvas
  bool back = false;        // the back key went down
};

class Engine {
 public:
  static constexpr FrameInput kNoInput{};

  Engine(Services services, std::vector<SceneEntry> scenes);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // --- services
  Store& store() const { return *services_.store; }
  Random& random() const { return *services_.random; }
  Log& log() const { return *services_.log; }
  Audio& audio() const { return *services_.audio; }
  ads::Sdk& ads() const { return *services_.ads; }
  Platform& platform() const { return *services_.platform; }
  PlayerLanguage& language() const { return *services_.language; }  // what the front ends speak
  MainThreadQueue& mainThread() { return mainThread_; }

  // --- scenes
  void start();                      // loads scene 0 and runs its moments
  int sceneCount() const { return static_cast<int>(scenes_.size()); }
  int sceneIndex() const { return index_; }  // the old scene's until a request takes effect
  uint64_t sceneLoads() const { return loads_; }  // scenes loaded so far, a fresh start of the same one included
  const std::string& sceneName() const;
  bool requestScene(int index);      // takes effect after the frame; false (and a log line) if out of range

  // --- the frame
  void frame(double seconds) { run(seconds, kNoInput, nullptr); }  // nothing tapped, no back key
  void frame(double seconds, const FrameInput& input) { run(seconds, input, nullptr); }
  void frame(double seconds, const FrameInput& input, const std::function<void()>& draw) {
    run(seconds, input, draw ? &draw : nullptr);
  }
  // Game seconds for which frames without input would change nothing (after
  // a frame, between frames): the least of the shown stepping components'
  // idleFor() (those `drawnElsewhere` names are left out: the front end draws
  // their changes itself), the next delayed call and the advert network's
  // next answer; 0 while an advert covers the screen or work waits;
  // Component::kForever when nothing is timed.
  double idleFor(const std::function<bool(const Component&)>& drawnElsewhere = nullptr) const;
  double delta() const { return delta_; }   // game seconds of the current frame
  double time() const { return time_; }     // game seconds since start
  bool backKeyDown() const { return back_; }
  void pressBack() { back_ = true; }        // an on-screen back control: the back key, from this tap on
  bool paused() const;                      // an advert covers the screen
  uint64_t frameCount() const { return frames_; }

  float cameraAspect() const { return aspect_; }  // width / height; 0 until a scene sets it
  void setCameraAspect(float aspect) { aspect_ = aspect; }

  // --- objects
  const std::vector<std::unique_ptr<Object>>& roots() const { return roots_; }
  Object* find(std::string_view path) const;             // "Canvas/Answers/A"
  std::vector<Object*> findByTag(std::string_view tag) const;  // includes objects awaiting destruction
  void forEachObject(const std::function<void(Object&)>& visit) const;  // depth-first, drawing order
  Button* buttonAt(Vec2 point) const;                    // topmost shown button under the point
  void destroy(Object& object);                          // carried out at the end of the frame
  void keepAcrossLoads(Object& object);                  // its root survives scene loads

  // --- delayed calls
  void invoke(Component& component, std::string_view method, double seconds);
  std::size_t pendingCalls() const { return calls_.size(); }

 private:
  friend class Object;

  struct Call {
    Component* component;
    const MethodInfo* method;
    double due;
    uint64_t order;
  };

  void run(double seconds, const FrameInput& input, const std::function<void()>* draw);
  void tap(Vec2 point);
  void runFrameSteps();
  void collectStepping();  // after the objects changed: a load, a destruction
  void runDueCalls();
  void flushDestruction();
  void load(int index);
  void stopSounds(Object& object);
  void dropCallsOf(Object& object);

  Services services_;
  std::vector<SceneEntry> scenes_;
  MainThreadQueue mainThread_;
  std::vector<std::unique_ptr<Object>> roots_;
  std::vector<Call> calls_;
  // The components whose frame() does something, in the order of a
  // depth-first walk (most components have none: walking every object each
  // frame to find the few was most of a frame's work), each with whether its
  // object is shown in the hierarchy as of `checkedAt` shown/hidden changes:
  // most frames change none, and walking up every parent to find that out
  // was the rest.
  struct Step {
    uint64_t checkedAt;
    Component* component;
    bool shown;
  };
  std::vector<Step> stepping_;
  uint64_t shownChanges_ = 0;  // objects shown or hidden so far (Object::setActive)
  uint64_t callOrder_ = 0;
  int index_ = -1;
  int requested_ = -1;
  double delta_ = 0;
  double time_ = 0;
  bool back_ = false;
  bool destroyPending_ = false;
  uint64_t frames_ = 0;
  uint64_t loads_ = 0;
  float aspect_ = 0;
};

}  // namespace eng
