// The two marquees: PanelKTHorseLight plays a process-wide queue of announcements through its animation's clips
// (their end events call back by name) and fills idle minutes from the gateway's list; PanelKTWorldHorseLight
// shows its own queue on a timer.
#pragma once

#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/ui/Template.h"

namespace engine::ui {
class Animation;
class UILabel;
class UISprite;
}  // namespace engine::ui

namespace game::home {

struct OneHorseLight {
  std::string msg;
  std::string icon;  // kept, never shown
};

class PanelKTHorseLight final : public engine::Component, public engine::ui::TemplateFieldReceiver {
  QO_COMPONENT(PanelKTHorseLight)

 public:
  static constexpr float kGatewayFillerSeconds = 60;
  static std::deque<OneHorseLight> mHorseLight;
  static engine::Handle<PanelKTHorseLight> mInstance;

  // Queue texts (icons beside them, or none) and ask the playing marquee to play; without one they wait.
  static void AddHorseLight(const std::vector<std::string>& msgs, const std::vector<std::string>& icons);
  static void AddHorseLight(const std::vector<std::string>& msgs);
  static void AddHorseLight(std::string_view msg);
  // The clip a message plays at, by the number of texts still queued: a longer queue plays faster.
  static std::string_view MessageClip(size_t queued);
  // Empties the queue and forgets the instance (tests, the way back to login).
  static void ResetClassState();

  engine::Handle<engine::ui::UILabel> msg;
  engine::Handle<engine::ui::UISprite> icon;
  engine::Handle<engine::GameObject> bgGo;
  engine::Handle<engine::GameObject> horseLightGo;
  bool mPlaying = false;
  std::string info;
  float mDelay = 1;
  float mD = 0;

  void ClearHorseLight();
  void PlayOneHorseLight();
  void ShowOneMsg();
  void OnShowBgDone() { ShowOneMsg(); }
  void OnShowMsgDone();
  void OnHideBgDone();
  // Restarts the gateway filler: one text after kGatewayFillerSeconds of game time.
  void Test();

  void Start() override;
  void Update() override;
  void RemapReferences(const engine::CloneMap& map) override;
  core::Status SetTemplateField(std::string_view field, const core::Value& value,
                                engine::ui::TemplateContext& context) override;

 private:
  void Play(std::string_view clip);
  void ShowText(const std::string& text);
  bool testRunning_ = false;
  float testWaited_ = 0;
};

class PanelKTWorldHorseLight final : public engine::Component, public engine::ui::TemplateFieldReceiver {
  QO_COMPONENT(PanelKTWorldHorseLight)

 public:
  std::deque<std::string> defaultWorldHorseLights;
  engine::Handle<engine::ui::UILabel> labelMsg;
  engine::Handle<engine::ui::UISprite> spriteBG;
  engine::Handle<engine::GameObject> ico;
  float mTime = 3;
  float mD = 0;
  bool mPlaying = false;

  void AddWorldHorseLight(std::string_view text);
  void ShowWorldHorseMsg();
  void OnShowMsgFinish();
  void OnHideMsg();
  // The per-frame step with this frame's scaled time.
  void Step(float dt);

  void Update() override;
  void RemapReferences(const engine::CloneMap& map) override;
  core::Status SetTemplateField(std::string_view field, const core::Value& value,
                                engine::ui::TemplateContext& context) override;

 private:
  void Play(std::string_view clip);
};

// Template names of the two marquees and their scene objects' names.
inline constexpr std::string_view kHorseLightTemplate = "HorseLightContent";
inline constexpr std::string_view kWorldHorseLightTemplate = "WorldHorseLightContentnt";

void RegisterMarqueeClasses();

}  // namespace game::home
