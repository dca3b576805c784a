/*
 * Moves simulated adverts through their states on a clock that the platform side advances. A load
 * asks the network once and stores when its answer is due; completeLoads() later applies it,
 * show() takes the single screen slot, and finishShowing() frees the slot and hands an earned
 * reward to the courier. The SDK tracks adverts by weak handles, so only the one on screen is kept
 * alive by it.
 */
#include "engine/ads/Ads.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "engine/ads/Courier.h"

namespace eng::ads {

const char* kindName(AdKind kind) {
  switch (kind) {
    case AdKind::Interstitial:
      return "interstitial";
    case AdKind::Rewarded:
      return "rewarded";
  }
  return "unknown";
}

const char* stateName(AdState state) {
  switch (state) {
    case AdState::Created:
      return "created";
    case AdState::Loading:
      return "loading";
    case AdState::Loaded:
      return "loaded";
    case AdState::Failed:
      return "failed";
    case AdState::Showing:
      return "showing";
    case AdState::Closed:
      return "closed";
  }
  return "unknown";
}

struct Sdk::Impl {
  Impl(std::unique_ptr<Network> network, Delivery asked) : network(std::move(network)) {
    // The courier may come back null; the queued one then takes over, and delivery records the way
    // obtained rather than the way asked for.
    if (asked == Delivery::SdkThread) courier = makeSdkThreadCourier();
    delivery = courier ? Delivery::SdkThread : Delivery::FramePump;
    if (!courier) courier = makeQueuedCourier();
  }

  std::unique_ptr<Network> network;
  std::vector<std::weak_ptr<Ad>> adverts;  // in the order they were made
  std::shared_ptr<Ad> onScreen;
  Delivery delivery;
  std::unique_ptr<Courier> courier;
  void forget() {
    std::erase_if(adverts, [](const std::weak_ptr<Ad>& ad) { return ad.expired(); });
  }

  // Adverts from the create functions are already listed, so this adds only those made elsewhere,
  // and a retried load adds no duplicate. Two handles of which neither orders before the other
  // share one owner, which can be told without locking them.
  void track(Ad& ad) {
    std::weak_ptr<Ad> handle = ad.weak_from_this();
    for (const auto& known : adverts) {
      if (!known.owner_before(handle) && !handle.owner_before(known)) return;
    }
    adverts.push_back(std::move(handle));
  }
};

Ad::Ad(Sdk& sdk, AdKind kind, std::string unitId) : sdk_(sdk), kind_(kind), unitId_(std::move(unitId)) {}

void Ad::load(const AdRequest&) {
  // A failed load may be retried; a loading, loaded, shown or closed advert is
  // spent or busy, and the game makes a new one.
  if (state_ != AdState::Created && state_ != AdState::Failed) return;
  Sdk::Impl& sdk = *sdk_.impl_;
  if (weak_from_this().expired()) {
    // Not owned by a shared_ptr: the SDK could neither track it nor keep it
    // alive on screen.
    state_ = AdState::Failed;
    return;
  }
  const Network::Answer answer = sdk.network->answer(kind_, unitId_);
  fill_ = answer.fill;
  // At clock 3.0 a latency of 1.0 is due at 4.0. A negative latency counts as zero, yet the advert
  // stays Loading until the clock is next advanced.
  loadDoneAt_ = sdk_.clock_ + std::max(0.0, answer.latency);
  state_ = AdState::Loading;
  // Keeps the earliest due time, which lets advance() skip completeLoads() until then.
  sdk_.nextLoadDone_ = std::min(sdk_.nextLoadDone_, loadDoneAt_);
  sdk.track(*this);
}

bool Ad::isLoaded() const { return state_ == AdState::Loaded; }

void Ad::show() {
  Sdk::Impl& sdk = *sdk_.impl_;
  // While another advert holds the screen this one stays Loaded and can be shown later.
  if (state_ != AdState::Loaded || sdk.onScreen) return;
  std::shared_ptr<Ad> self = weak_from_this().lock();
  if (!self) return;
  state_ = AdState::Showing;
  sdk.onScreen = std::move(self);
  sdk_.onScreen_ = this;
  ++sdk_.shown_;
}

void RewardedAd::onUserEarnedReward(RewardHandler handler) {
  // An empty handler is dropped, since calling it would throw.
  if (handler) handlers_.push_back(std::move(handler));
}

Sdk::Sdk(std::unique_ptr<Network> network, Delivery delivery)
    : impl_(std::make_unique<Impl>(std::move(network), delivery)), pumpNeeded_(impl_->delivery == Delivery::SdkThread) {}

Sdk::~Sdk() {
  // Goes first, so that the handlers it runs still find the rest of Impl in place.
  impl_->courier.reset();  // delivers what is pending
  impl_->onScreen.reset();
  onScreen_ = nullptr;
}

Delivery Sdk::delivery() const { return impl_->delivery; }

std::shared_ptr<InterstitialAd> Sdk::createInterstitial(const std::string& unitId) {
  auto ad = std::make_shared<InterstitialAd>(*this, unitId);
  impl_->forget();
  impl_->adverts.push_back(ad);
  return ad;
}

std::shared_ptr<RewardedAd> Sdk::createRewarded(const std::string& unitId) {
  auto ad = std::make_shared<RewardedAd>(*this, unitId);
  impl_->forget();
  impl_->adverts.push_back(ad);
  return ad;
}

// Rebuilds the earliest due time from scratch: at clock 1.0, with loads due at 1.0 and 2.5, the
// first is settled and 2.5 remains.
void Sdk::completeLoads() {
  impl_->forget();
  double next = std::numeric_limits<double>::infinity();
  for (const auto& handle : impl_->adverts) {
    std::shared_ptr<Ad> ad = handle.lock();
    if (!ad || ad->state_ != AdState::Loading) continue;
    if (ad->loadDoneAt_ <= clock_ + kClockTolerance) ad->state_ = ad->fill_ ? AdState::Loaded : AdState::Failed;
    else next = std::min(next, ad->loadDoneAt_);
  }
  nextLoadDone_ = next;
}

void Sdk::finishShowing(bool watchedToEnd) {
  // Emptying the slot first makes a second call do nothing.
  std::shared_ptr<Ad> ad = std::move(impl_->onScreen);
  onScreen_ = nullptr;
  if (!ad) return;
  ad->state_ = AdState::Closed;
  if (watchedToEnd && ad->kind_ == AdKind::Rewarded) {
    auto& rewarded = static_cast<RewardedAd&>(*ad);
    if (!rewarded.handlers_.empty()) {
      pumpNeeded_ = true;
      impl_->courier->raise({ad, reward, rewarded.handlers_});
    }
  }
}

void Sdk::pump() {
  // Lowered before delivering, so a reward raised by a handler during the pump sets it again and
  // is not lost.
  pumpNeeded_ = impl_->delivery == Delivery::SdkThread;
  impl_->courier->deliver();
}

std::vector<std::shared_ptr<Ad>> Sdk::alive() const {
  std::vector<std::shared_ptr<Ad>> out;
  for (const auto& handle : impl_->adverts) {
    if (auto ad = handle.lock()) out.push_back(std::move(ad));
  }
  return out;
}

}  // namespace eng::ads
