#pragma once
// A stand-in for a mobile advertising SDK, with exactly the operations the game
// uses, served by a simulated network.
//
// Game side (main thread): create an advert for an ad unit id, subscribe to a
// rewarded advert's earned-reward notification (once, right after creating
// it), build a default request, load, ask whether loaded, show.
//
// Platform side (engine and front ends, main thread): advance the network's
// clock, see which advert covers the screen, finish it (watched to the end or
// closed early), deliver raised notifications (the frame's notification pump).
//
// The earned-reward notification is delivered one of two ways (Delivery):
// like a real SDK, on the SDK's own thread; or, for a target without threads,
// on the main thread by the notification pump, which the engine runs once a
// frame. Either way it comes after the call that raised it (finishing the
// advert), never inside it, and so never inside the tap that showed the
// advert; a handler brings its work to the main thread (the engine's queue)
// before it touches the game. A shown advert stays alive until it is closed,
// even after the game has dropped its handle.

#include <cstdint>
#include <cstddef>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace eng::ads {

class Sdk;

struct AdRequest {
  class Builder {
   public:
    AdRequest build() const { return {}; }  // the default request: no option set
  };
};

struct Reward {
  std::string type;
  double amount = 0;
};

enum class AdKind { Interstitial, Rewarded };
// How earned-reward notifications reach their handlers. A build without
// threads delivers through the pump whichever is asked for.
enum class Delivery {
  SdkThread,  // on the SDK's own thread, as a real SDK does
  FramePump,  // queued, then delivered on the main thread by waitForNotifications()
};
enum class AdState { Created, Loading, Loaded, Failed, Showing, Closed };

const char* kindName(AdKind kind);     // "interstitial", "rewarded"
const char* stateName(AdState state);  // "created", "loading", "loaded", "failed", "showing", "closed"

// Decides how the simulated network answers each load.
class Network {
 public:
  struct Answer {
    bool fill = true;      // false: the load fails
    double latency = 1.0;  // seconds of game time until the load completes or fails
  };
  virtual ~Network() = default;
  virtual Answer answer(AdKind kind, const std::string& unitId) = 0;
};

// Every load gets the same answer.
class FixedNetwork final : public Network {
 public:
  FixedNetwork(bool fill, double latency) : answer_{fill, latency} {}
  Answer answer(AdKind, const std::string&) override { return answer_; }

 private:
  Answer answer_;
};

class Ad : public std::enable_shared_from_this<Ad> {
 public:
  virtual ~Ad() = default;
  AdKind kind() const { return kind_; }
  const std::string& unitId() const { return unitId_; }
  AdState state() const { return state_; }

  void load(const AdRequest& request);  // starts the load and returns at once
  bool isLoaded() const;                // a load completed and the advert has not been shown
  void show();                          // puts a loaded advert on screen; ignored otherwise

 protected:
  Ad(Sdk& sdk, AdKind kind, std::string unitId);

 private:
  friend class Sdk;
  Sdk& sdk_;
  AdKind kind_;
  std::string unitId_;
  AdState state_ = AdState::Created;
  double loadDoneAt_ = 0;
  bool fill_ = true;
};

class InterstitialAd final : public Ad {
 public:
  InterstitialAd(Sdk& sdk, std::string unitId) : Ad(sdk, AdKind::Interstitial, std::move(unitId)) {}
};

class RewardedAd final : public Ad {
 public:
  // Called with the advert that earned it: on the SDK's own thread, or by the
  // notification pump on the main thread (Delivery).
  using RewardHandler = std::function<void(Ad& sender, const Reward& reward)>;

  RewardedAd(Sdk& sdk, std::string unitId) : Ad(sdk, AdKind::Rewarded, std::move(unitId)) {}
  void onUserEarnedReward(RewardHandler handler);

 private:
  friend class Sdk;
  std::vector<RewardHandler> handlers_;
};

class Sdk {
 public:
  explicit Sdk(std::unique_ptr<Network> network, Delivery delivery = Delivery::SdkThread);
  ~Sdk();  // delivers what is pending, then stops the notification thread
  Sdk(const Sdk&) = delete;
  Sdk& operator=(const Sdk&) = delete;

  // --- game side
  std::shared_ptr<InterstitialAd> createInterstitial(const std::string& unitId);
  std::shared_ptr<RewardedAd> createRewarded(const std::string& unitId);

  // --- platform side
  void advance(double seconds) {            // the network's clock; completes due loads
    if (seconds > 0) clock_ += seconds;     // also refuses NaN
    // Most frames come before the first load under way is due.
    if (!(clock_ + kClockTolerance < nextLoadDone_)) completeLoads();
  }
  Ad* showing() const { return onScreen_; }  // the advert on screen, or nullptr
  std::uint64_t shown() const { return shown_; }  // how many adverts went on screen so far
  double nextAnswerIn() const { return nextLoadDone_ - clock_; }  // seconds; infinity while no load is under way
  void finishShowing(bool watchedToEnd);    // closes it; a rewarded one watched to the end earns
  // The notification pump: returns once every raised notification was
  // delivered (waits for the SDK's thread, or, thread-free, calls the handlers).
  void waitForNotifications() {
    if (pumpNeeded_) pump();
  }
  Delivery delivery() const;                // the way this SDK delivers
  std::vector<std::shared_ptr<Ad>> alive() const;  // adverts someone still holds, oldest first

  Reward reward{"gold", 20};                // what the ad unit is configured to give

 private:
  friend class Ad;
  struct Impl;
  // The clock is a sum of frame times: a load due at exactly 1.0 s must
  // complete after ten advances of 0.1 s.
  static constexpr double kClockTolerance = 1e-9;

  void completeLoads();
  void pump();

  std::unique_ptr<Impl> impl_;
  // What every frame asks, kept out of Impl so that asking costs no call.
  Ad* onScreen_ = nullptr;  // Impl's onScreen
  std::uint64_t shown_ = 0;
  double clock_ = 0;
  // The clock at which the first load still under way completes (infinity:
  // none is under way).
  double nextLoadDone_ = std::numeric_limits<double>::infinity();
  // A notification may wait: always with the SDK's own thread; pumped on the
  // main thread, once one was raised since the last pump.
  bool pumpNeeded_ = false;
};

}  // namespace eng::ads
