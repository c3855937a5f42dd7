// PopupPowerChange: the lineup power counting from its old to its new value, then back to the general menu; a
// follower change shows it under the follower caption.
#include <string>

#include "app/QoMain.h"
#include "engine/GameObject.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "game/protocol/ProtocolKeys.h"
#include "net/DynNetObject.h"
#include "ui/ClientTweens.h"
#include "ui/PanelInstance.h"
#include "ui/QoScirptBehaviour.h"
#include "ui/UiKeys.h"

namespace game::home {

using core::Value;

// Global ints shared with the general menu.
inline constexpr std::string_view kPowerPopupOpen = "PowerPopupOpen";
// Above zero, a refresh of the general menu is waiting for this pop-up to finish; AfterTween sets
// it back to 0.
inline constexpr std::string_view kGeneralRefresh = "GeneralRefresh";
// Set to 1 by AfterTween just before it calls the menu, so it can already be read during that
// call.
inline constexpr std::string_view kRefreshedAfterPowerPopup = "RefreshedAfterPowerPopup";
// The count takes the same time whatever the distance: 100 to 110 and 100 to 90000 both last one
// second.
inline constexpr float kPowerCountSeconds = 1.0f;
// The caption and its image: the combat power's, or the followers' after a follower change.
inline constexpr std::string_view kPowerCaption = "MSG_MAIN_LEFT_POWER",
                                  kFollowerCaption = "MSG_PARTNER_FOLLOWER_POWER";
inline constexpr std::string_view kPowerImage = "fight", kFollowerImage = "lineup_mark";

// SetData starts the number tween, the tween's end calls OnTweenEnd, and that schedules
// AfterTween, which closes the pop-up and passes the waiting general to the menu. The steps are
// linked by member names, so those strings and the registration below must agree.
class PopupPowerChange : public ui::PanelBase {
  // The indexes belong to separate widget lists: the first two count objects, kTypeImage counts
  // sprites and kCaptionLabel counts labels. The repeated zeros therefore do not collide.
  static constexpr size_t kPowerCounterObject = 0, kEffectObject = 1, kTypeImage = 0, kCaptionLabel = 0;  // roles

 public:
  void OnPanelInit() { app::QoMain::gGlobal().LocalizeLabels(gameObject(), true); }
  void SetData(int32_t from, int32_t to, bool showEffect) {
    if (auto* effect = GameObjectAt(kEffectObject)) effect->SetActive(showEffect);
    if (auto* counter = GameObjectAt(kPowerCounterObject)) {
      // A tween left from an earlier showing is reused, and one is added only when the counter has
      // none. This is why every setting is written again below.
      auto* tween = counter->GetComponent<ui::TweenNumberClient>();
      if (!tween)
        tween = static_cast<ui::TweenNumberClient*>(counter->AddComponent(core::MakeRef<ui::TweenNumberClient>()));
      tween->prefix.clear();
      tween->from = from;
      tween->to = to;
      tween->duration = kPowerCountSeconds;
      // Finish callbacks from an earlier SetData are dropped first; otherwise a reused tween would
      // gather one more OnTweenEnd call with each showing.
      tween->SetOnFinished({});
      tween->AddOnFinished(engine::Handle<engine::Component>(dsb()), "OnTweenEnd");
      // The reset comes after from and to are set, so the count starts at the new old value and
      // not where the last run stopped.
      tween->ResetToBeginning();
      tween->PlayForward();
    }
    app::QoMain::PlaySoundSingle(ui::TipName::kNumberRollSound);
  }
  // Hands over to a delayed call, even with a delay of zero, so the panel is not closed from
  // inside the tween's own finish callback.
  void OnTweenEnd() {
    if (auto* b = dsb()) b->MemberCallDelayed("AfterTween", {}, 0.0f);
  }
  void AfterTween() {
    ui::QoScirptBehaviour::CloseHotUpdatePanel("PopupPowerChange", false);
    auto& g = app::QoMain::gGlobal();
    // Without a waiting refresh the work ends with the close, and both flags keep their values.
    if (g.GetInt(kGeneralRefresh, 0) <= 0) return;
    Value generals = g.GetObject(protocol::store::PartnerMap, Value());
    // The record points into the local generals, which must therefore stay in scope until the copy
    // below. It is null when the stored value is not a map or has no entry for the focused id.
    const Value* record =
        generals.IsMap() ? generals.AsMap().Get(int64_t{g.GetInt(protocol::store::FocusedPartnerId, 0)}) : nullptr;
    // The flags change before the menu is called and whether or not a menu or record was found, so
    // one waiting refresh is used up by one run.
    g.SetInt(kGeneralRefresh, 0);
    g.SetInt(kRefreshedAfterPowerPopup, 1);
    if (auto* menu = ui::QoScirptBehaviour::FindHotUpdatePanel(protocol::panel::PanelPartnerMenu); menu && record) {
      Value arg = *record;
      menu->MemberCall("ShowPartner", std::span<const Value>(&arg, 1));
    }
  }
  // The pop-up is cached: the follower look lasts until it closes, and the next opener sees the power's again.
  void ChangeFollowerTypeImage() { ShowType(kFollowerImage, kFollowerCaption); }
  // Clears the open flag and puts the power image and caption back, undoing any
  // ChangeFollowerTypeImage before the next showing.
  void OnPanelHide() {
    app::QoMain::gGlobal().SetInt(kPowerPopupOpen, 0);
    ShowType(kPowerImage, kPowerCaption);
  }

 private:
  // Image and caption are changed together so that they always name the same kind of power. A
  // missing sprite is skipped and the caption is still set.
  void ShowType(std::string_view image, std::string_view caption) {
    if (auto* sprite = ListItem<engine::ui::UISprite>(sprites, kTypeImage)) sprite->SetSpriteName(std::string(image));
    SetLabel(kCaptionLabel, app::QoMain::gGlobal().GetMsg(caption));
  }
};

void RegisterPowerChangePanel() {
  auto& type = ui::RegisterNativePanel<PopupPowerChange>("PopupPowerChange");
  using Fn = std::function<Value(PopupPowerChange&, std::span<const Value>)>;
  ui::AddPanelMember<PopupPowerChange>(type, "SetData", Fn([](PopupPowerChange& p, std::span<const Value> a) {
                                         // A missing argument, or one that cannot be read as a
                                         // number, counts as 0, so a short call still runs.
                                         auto n = [&](size_t i) {
                                           return i < a.size() ? net::DynNetObject::ToInt(a[i]).value_or(0) : 0;
                                         };
                                         // The third argument may be a bool or a number: (100,
                                         // 250, true) and (100, 250, 2) both show the effect,
                                         // while (100, 250) leaves it off.
                                         bool effect = a.size() > 2 && ((a[2].IsBool() && a[2].AsBool()) || n(2) != 0);
                                         p.SetData(n(0), n(1), effect);
                                         return Value();
                                       }));
  // These names are called as strings, two of them from this class: OnTweenEnd by the tween and
  // AfterTween by the delayed call.
  for (auto [name, method] : std::initializer_list<std::pair<const char*, void (PopupPowerChange::*)()>>{
           {"OnPanelInit", &PopupPowerChange::OnPanelInit},
           {"OnTweenEnd", &PopupPowerChange::OnTweenEnd},
           {"ChangeFollowerTypeImage", &PopupPowerChange::ChangeFollowerTypeImage},
           {"AfterTween", &PopupPowerChange::AfterTween},
           {"OnPanelHide", &PopupPowerChange::OnPanelHide}}) {
    auto m = method;
    ui::AddPanelMember<PopupPowerChange>(type, name, Fn([m](PopupPowerChange& p, std::span<const Value>) {
                                           (p.*m)();
                                           return Value();
                                         }));
  }
}

}  // namespace game::home
