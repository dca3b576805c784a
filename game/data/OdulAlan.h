#pragma once
// A game that keeps its own running gold balance (the level game) takes a
// rewarded advert's gold through this, so that the rewarded placement can
// hand the reward over without knowing the game.

class OdulAlan {
 public:
  virtual void OdulAl() = 0;  // adds one advert's reward to the running balance, and stores it

 protected:
  ~OdulAlan() = default;
};
