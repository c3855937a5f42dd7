// The announcement marquee's queue and clip sequence, its gateway filler, and the world marquee's timer.
#include "game/home/Marquees.h"

#include "app/QoMain.h"
#include "core/Logger.h"
#include "engine/Binding.h"
#include "engine/ClassRegistry.h"
#include "engine/Time.h"
#include "engine/render/TextLayout.h"
#include "engine/ui/ClipAnimation.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"

namespace game::home {

namespace {

// Returns nothing, so callers never learn that a clip is missing; the log line is the one trace. A
// null animation is skipped silently.
void Rewind(engine::ui::Animation* animation, std::string_view clip) {
  if (!animation) return;
  animation->Stop();
  if (!animation->Play(clip)) core::Logger::LogWarning("marquee: no clip " + std::string(clip));
}

}  // namespace

// The queue belongs to the class, not to a panel, so texts added before a marquee has started are
// kept.
std::deque<OneHorseLight> PanelKTHorseLight::mHorseLight;
engine::Handle<PanelKTHorseLight> PanelKTHorseLight::mInstance;

void PanelKTHorseLight::AddHorseLight(const std::vector<std::string>& msgs, const std::vector<std::string>& icons) {
  // Icons pair with texts by index: with three texts and one icon, the second and third get an
  // empty icon. Surplus icons are ignored.
  for (size_t i = 0; i < msgs.size(); ++i)
    mHorseLight.push_back({msgs[i], i < icons.size() ? icons[i] : std::string()});
  // The whole batch is queued before playback is asked for, so the first clip choice already
  // counts the rest of it. During a run this call returns at once and the run itself picks the
  // texts up.
  if (auto* instance = mInstance.Get()) instance->PlayOneHorseLight();
}
void PanelKTHorseLight::AddHorseLight(const std::vector<std::string>& msgs) {
  AddHorseLight(msgs, {});
}
void PanelKTHorseLight::AddHorseLight(std::string_view msg) {
  AddHorseLight(std::vector<std::string>{std::string(msg)}, {});
}

// The limits are exclusive: 14 waiting texts give X1, 15 give X2, 25 give X3, and 35 or more give
// X4.
std::string_view PanelKTHorseLight::MessageClip(size_t queued) {
  if (queued < 15) return "HorseLightShowOneMsgX1";
  if (queued < 25) return "HorseLightShowOneMsgX2";
  if (queued < 35) return "HorseLightShowOneMsgX3";
  return "HorseLightShowOneMsgX4";
}

// Resets the static members alone; a panel that still exists keeps its own mPlaying and info.
void PanelKTHorseLight::ResetClassState() {
  mHorseLight.clear();
  mInstance = {};
}

// The panel that started last becomes the one AddHorseLight drives. Texts already waiting are not
// played from here; the next AddHorseLight, the filler's included, sets them off.
void PanelKTHorseLight::Start() {
  mInstance = engine::Handle<PanelKTHorseLight>(this);
  Test();
}

void PanelKTHorseLight::Update() {
  if (!testRunning_) return;
  testWaited_ += static_cast<float>(engine::Time::deltaTime());
  if (testWaited_ < kGatewayFillerSeconds) return;
  // The countdown is one-shot: it is disarmed before the list is looked at, so an empty list
  // leaves the filler off until Test runs again.
  testRunning_ = false;
  const auto& lights = app::QoMain::gGlobal().gServerHorseLights;
  if (lights.empty()) return;
  // The early return above matters here: with an empty list no index would be valid.
  const int32_t pick = app::Global::RandomRange(0, static_cast<int32_t>(lights.size()));
  // The pick goes through the shared queue, so it lines up behind announcements already waiting
  // instead of interrupting them.
  AddHorseLight(lights[static_cast<size_t>(pick)]);
}

void PanelKTHorseLight::Test() {
  testRunning_ = true;
  testWaited_ = 0;
}

// Abandons the run as well as the queue: mPlaying has to drop here, or PlayOneHorseLight would
// refuse later texts. The filler's countdown is left as it is.
void PanelKTHorseLight::ClearHorseLight() {
  mHorseLight.clear();
  if (auto* bg = bgGo.Get()) bg->SetActive(false);
  if (auto* body = horseLightGo.Get()) body->SetActive(false);
  mPlaying = false;
}

// Starts a run, which may cover many texts. Clip end events carry it on: OnShowBgDone, then
// OnShowMsgDone once per text, then OnHideBgDone.
void PanelKTHorseLight::PlayOneHorseLight() {
  if (mPlaying || mHorseLight.empty()) return;
  // Stays set for the whole run, not for one text; OnHideBgDone or ClearHorseLight lowers it.
  mPlaying = true;
  if (auto* object = gameObject(); object && !object->activeSelf()) object->SetActive(true);
  if (auto* body = horseLightGo.Get(); body && !body->activeSelf()) body->SetActive(true);
  // Moved out before the pop, because pop_front destroys the element that front refers to.
  OneHorseLight next = std::move(mHorseLight.front());
  mHorseLight.pop_front();
  info = next.msg;
  ShowText(next.msg);
  // A background already on screen needs no entrance, so the text's clip starts directly.
  // Otherwise the entrance clip plays first and its end leads to ShowOneMsg.
  if (auto* bg = bgGo.Get(); bg && bg->activeInHierarchy()) {
    ShowOneMsg();
  } else {
    Play("HorseLightShowBG");
  }
}

// Both callers have already popped the text being shown, so the count covers just those behind it:
// 16 queued at the start leave 15, which selects X2.
void PanelKTHorseLight::ShowOneMsg() {
  Play(MessageClip(mHorseLight.size()));
}

void PanelKTHorseLight::OnShowMsgDone() {
  // mPlaying stays true while the hide clip runs, so a text added meanwhile waits in the queue
  // until OnHideBgDone takes it.
  if (mHorseLight.empty()) {
    Play("HorseLightHide");
    return;
  }
  // The next text joins the run: the background stays in, `info` keeps the run's first text.
  OneHorseLight next = std::move(mHorseLight.front());
  mHorseLight.pop_front();
  ShowText(next.msg);
  // The clip is chosen anew for this text, so a run slows as the queue drains: 25 left plays X3,
  // the next with 24 left plays X2.
  ShowOneMsg();
}

// The flag must drop first, or PlayOneHorseLight would return at once. Afterwards it tells whether
// a new run began; the filler is armed again only if none did and the gateway has texts.
void PanelKTHorseLight::OnHideBgDone() {
  mPlaying = false;
  PlayOneHorseLight();
  if (!mPlaying && !app::QoMain::gGlobal().gServerHorseLights.empty()) Test();
}

void PanelKTHorseLight::Play(std::string_view clip) {
  Rewind(gameObject() ? gameObject()->GetComponent<engine::ui::Animation>() : nullptr, clip);
}

// Announcements may carry a player's name: shown literally, never as markup.
void PanelKTHorseLight::ShowText(const std::string& text) {
  if (auto* label = msg.Get()) label->SetText(engine::render::EscapeMarkup(text));
}

// Covers the same four handles that SetTemplateField can fill; a new reference field needs a line
// in both.
void PanelKTHorseLight::RemapReferences(const engine::CloneMap& map) {
  msg = map.MapHandle(msg);
  icon = map.MapHandle(icon);
  bgGo = map.MapHandle(bgGo);
  horseLightGo = map.MapHandle(horseLightGo);
}

core::Status PanelKTHorseLight::SetTemplateField(std::string_view field, const core::Value& value,
                                                 engine::ui::TemplateContext& context) {
  if (field == "msg") return engine::ui::ReferenceField(value, context, msg);
  if (field == "icon") return engine::ui::ReferenceField(value, context, icon);
  if (field == "bgGo") return engine::ui::ReferenceField(value, context, bgGo);
  if (field == "horseLightGo") return engine::ui::ReferenceField(value, context, horseLightGo);
  return core::Fail("PanelKTHorseLight has no field " + std::string(field));
}

// --- the world marquee ---

void PanelKTWorldHorseLight::AddWorldHorseLight(std::string_view text) {
  defaultWorldHorseLights.emplace_back(text);
  // Counted with the new text included: one waiting gives 10 seconds, two or more give 5. Step
  // compares against this value, so the text already on screen is affected too. It is not
  // recalculated as the queue drains.
  mTime = defaultWorldHorseLights.size() < 2 ? 10.0f : 5.0f;
  if (!mPlaying) ShowWorldHorseMsg();
}

// Replaces whatever is on screen with the next text. With an empty queue it stops the animation
// but leaves the flag and timer alone.
void PanelKTWorldHorseLight::ShowWorldHorseMsg() {
  auto* animation = gameObject() ? gameObject()->GetComponent<engine::ui::Animation>() : nullptr;
  if (animation) animation->Stop();
  if (defaultWorldHorseLights.empty()) return;
  if (auto* bg = spriteBG.Get()) bg->gameObject()->SetActive(true);
  if (auto* label = labelMsg.Get()) label->SetText(engine::render::EscapeMarkup(defaultWorldHorseLights.front()));
  defaultWorldHorseLights.pop_front();
  Play("WorldHorseShow");
  mPlaying = true;
  mD = 0;
}

// The guard makes a finish call on an idle marquee harmless: no second hide clip is played.
void PanelKTWorldHorseLight::OnShowMsgFinish() {
  if (!mPlaying) return;
  if (!defaultWorldHorseLights.empty()) {
    ShowWorldHorseMsg();
  } else {
    OnHideMsg();
  }
}

// Leaves the queue untouched. With mPlaying false, Step stops counting until the next text is
// shown.
void PanelKTWorldHorseLight::OnHideMsg() {
  Play("WorldHorseOut");
  mPlaying = false;
  if (auto* bg = spriteBG.Get()) bg->gameObject()->SetActive(false);
}

void PanelKTWorldHorseLight::Step(float dt) {
  if (!mPlaying) return;
  mD += dt;
  // Time beyond the limit is dropped, so one long frame advances by a single text: 25 seconds
  // against a limit of 10 still moves on once.
  if (mD > mTime) {
    mD = 0;
    OnShowMsgFinish();
  }
}

void PanelKTWorldHorseLight::Update() {
  Step(static_cast<float>(engine::Time::deltaTime()));
}

void PanelKTWorldHorseLight::Play(std::string_view clip) {
  Rewind(gameObject() ? gameObject()->GetComponent<engine::ui::Animation>() : nullptr, clip);
}

void PanelKTWorldHorseLight::RemapReferences(const engine::CloneMap& map) {
  labelMsg = map.MapHandle(labelMsg);
  spriteBG = map.MapHandle(spriteBG);
  ico = map.MapHandle(ico);
}

core::Status PanelKTWorldHorseLight::SetTemplateField(std::string_view field, const core::Value& value,
                                                      engine::ui::TemplateContext& context) {
  if (field == "labelMsg") return engine::ui::ReferenceField(value, context, labelMsg);
  if (field == "spriteBG") return engine::ui::ReferenceField(value, context, spriteBG);
  if (field == "ico") return engine::ui::ReferenceField(value, context, ico);
  return core::Fail("PanelKTWorldHorseLight has no field " + std::string(field));
}

void RegisterMarqueeClasses() {
  // The static initialiser runs the registration on the first call; later calls do nothing.
  static const bool registered = [] {
    using engine::binding::Register;
    using HL = PanelKTHorseLight;
    // Three overloads share one script name, so each lambda spells out its parameter types.
    Register<HL>()
        .StaticProperty("mInstance", [] { return HL::mInstance.Get(); })
        .Property("mPlaying", &HL::mPlaying)
        .Static("AddHorseLight", [](std::string_view message) { HL::AddHorseLight(message); })
        .Static("AddHorseLight", [](const std::vector<std::string>& messages) { HL::AddHorseLight(messages); })
        .Static("AddHorseLight", [](const std::vector<std::string>& messages,
                                    const std::vector<std::string>& icons) { HL::AddHorseLight(messages, icons); })
        .Method("ClearHorseLight", &HL::ClearHorseLight)
        // The steps of one message, called by name from its tweens and delayed calls.
        .Method("PlayOneHorseLight", &HL::PlayOneHorseLight)
        .Method("ShowOneMsg", &HL::ShowOneMsg)
        .Method("OnShowBgDone", &HL::OnShowBgDone)
        .Method("OnShowMsgDone", &HL::OnShowMsgDone)
        .Method("OnHideBgDone", &HL::OnHideBgDone)
        .Method("Test", &HL::Test)
        .Hidden();
    // A queued message is a native record: scripts name its type, the queue is the panel's.
    engine::binding::RegisterStatics("PanelKTHorseLight.OneHorseLight");
    using WHL = PanelKTWorldHorseLight;
    Register<WHL>()
        .Property("mPlaying", &WHL::mPlaying)
        .Method("AddWorldHorseLight", &WHL::AddWorldHorseLight)
        .Method("ShowWorldHorseMsg", &WHL::ShowWorldHorseMsg)
        .Method("OnShowMsgFinish", &WHL::OnShowMsgFinish)
        .Method("OnHideMsg", &WHL::OnHideMsg);
    return true;
  }();
  (void)registered;
}

}  // namespace game::home
