#pragma once
// The correct option, written on the wrong panel: "Correct answer: C) ...".
// It follows the play controller on `oyun` (the level game or the survival
// run): in the frame an answer is counted, the question on screen is still
// the one answered, so its correct option is written then, before the panel
// opens 0.5 s later (and before the next question is drawn behind it). The
// controller's colours stay as they are: only the chosen button is coloured.

#include <cstdint>
#include <string>

#include "engine/Components.h"

class DoğruCevapNotu : public eng::Component {
 public:
  static void describe(eng::Bind<DoğruCevapNotu>& b);
  void sceneStart() override;
  void frame() override;
  double idleFor() const override;  // until the controller counts an answer

  // Set in the scene.
  eng::Object* oyun = nullptr;   // the object of the play controller
  eng::Text* etiket = nullptr;   // on the wrong panel
  std::string EN, ES, FR, TR;    // what comes before the option, e.g. "Correct answer: "

 private:
  const eng::Component* kontrol_ = nullptr;
  const int32_t* sayaç_ = nullptr;  // the controller's "kacSoruSorduk", found once
  std::string önEk_;
  long long sayılan_ = 0;  // the controller's count of answers when last seen
};
