// The weapon looks: PanelPartnerWeapon (a general's eight weapon stages on pedestals, the current one marked, the
// model with the chosen stage's look, and the activation after a promotion that reached a new stage) and
// PanelHeroWeaponActivate (the leader's three title weapons). Both only display; they send no request.
#include <array>
#include <string>

#include "app/Global.h"
#include "boot/QoResourceManager.h"
#include "core/Logger.h"
#include "engine/Binding.h"
#include "engine/GameObject.h"
#include "engine/ui/Label.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/Tween.h"
#include "engine/ui/Widget.h"
#include "game/generals/DevelopRules.h"
#include "game/generals/GeneralPanels.h"
#include "game/generals/PanelSupport.h"
#include "game/home/HomePanels.h"
#include "game/protocol/GeneralProtocol.h"
#include "game/rules/AccountKeys.h"
#include "game/rules/GeneralKeys.h"
#include "net/DynNetObject.h"
#include "ui/PanelInstance.h"
#include "ui/QoScirptBehaviour.h"

namespace game::generals {

using core::Value;
namespace gk = rules::general;

// The table covers stages 0 to 7: stage 3 gives grade 6 and stage 7 gives 15. An index outside it
// gives 0, which is also the grade of stage 0, so a caller can't tell the two apart.
int32_t WeaponStageGrade(int32_t stage) {
  static constexpr int32_t kGrades[8] = {0, 1, 3, 6, 10, 11, 12, 15};
  return stage >= 0 && stage < 8 ? kGrades[stage] : 0;
}

// Types count from 1, so type 8 reads kLooks[7], the one look set at height 80. Type 0, which
// CharInt also returns for an unreadable cell, gives nullopt and the panel then loads no weapon
// looks.
std::optional<WeaponLook> WeaponLookOf(int32_t weaponType) {
  static constexpr WeaponLook kLooks[8] = {{"wuqi-dao", 0.75f, 40}, {"wuqi-bian", 0.75f, 40},  {"wuqi-gun", 0.75f, 40},
                                           {"wuqi-jjq", 0.75f, 40}, {"wuqi-sq", 0.65f, 40},    {"wuqi-qt", 0.75f, 40},
                                           {"wuqi-yx", 0.6f, 40},   {"wuqi-shanzi", 0.75f, 80}};
  if (weaponType < 1 || weaponType > 8) return std::nullopt;
  return kLooks[weaponType - 1];
}

StageColour WeaponStageColour(int32_t stage) {
  static constexpr StageColour kColours[8] = {{230, 255, 255}, {25, 255, 0},   {3, 166, 255}, {255, 0, 255},
                                              {230, 180, 0},   {254, 218, 16}, {255, 94, 94}, {220, 50, 50}};
  return stage >= 0 && stage < 8 ? kColours[stage] : StageColour{};
}

// A row's index is its slot index in PanelHeroWeaponActivate::OnPanelInit. Reordering rows moves
// text, pedestal and look, while the toggle names stay tied to the slot position.
const std::array<TitleWeaponSlot, 3>& TitleWeaponSlots() {
  static const std::array<TitleWeaponSlot, 3> kSlots = {
      {{3, 1, 4, "wuqi-dao_c"}, {2, 2, 6, "wuqi-dao_b"}, {1, 3, 8, "wuqi-dao_a"}}};
  return kSlots;
}

namespace {

// Must agree with the eight entries in each of the stage tables above and with the toggles
// registered at the end.
constexpr int32_t kStages = 8;
// Lies outside both the stages 0 to 7 and the title levels 0 to 3, so the first SelectStage call
// is never dropped as a repeat. Starting from 0 would leave stage 0 without a model.
constexpr int32_t kNoneSelected = 255;
const engine::Vector3 kMarkerAt{0, 210, 0}, kFrameAt{0, 28, 0}, kPedestalAt{0, 22, 0};
constexpr float kCloseDelay = 1, kAnimatedCloseDelay = 4;
const char* const kSelectionFrame = "xuanzhongkuang.P";

std::string Msg(std::string_view key) {
  return ui::GlobalStore().GetMsg(key);
}
// The skin number of a general's model: a packed id is reduced first; only the player's own leader has one.
int32_t LeaderSkinOf(int32_t id) {
  // For example 10230007 becomes 1023. Ids up to and including 10000 pass unchanged, and the
  // record and leader checks below use the reduced id.
  if (id > 10000) id = (id / 10000) % 10000;
  auto* record = General(id);
  return record && IsOwnLeader(id) ? record->GetMapInt(gk::extraValues, gk::skinEntry, 0) : 0;
}
// Each slot is reached through its label, whose parent object carries the toggle, the pedestal and
// the effects. A null label gives a null slot, which LoadEffect accepts.
engine::GameObject* ParentOf(engine::ui::UILabel* label) {
  return label ? label->gameObject()->parent() : nullptr;
}
// The holder is emptied first, so choosing one stage after another leaves no earlier models
// behind. The argument list is positional and its order is part of the call.
void SpawnModel(engine::GameObject* holder, int32_t id, int32_t grade, int32_t skin, int32_t titleLevel) {
  if (!holder) return;
  app::Global::DestroyChildrenImmediate(holder);
  CallProcessNetwork("SpawnPartnerModel",
                     {Value::Weak(holder), Value(id), Value(grade), Value(0), Value(skin), Value(titleLevel),
                      Value(0.0), Value(0.0), Value(-100.0), Value(2.0), Value(2.0), Value(1.0)});
}
}  // namespace

// Opening runs OnPanelInit, ShowCurrentStage and SelectStage. When a promotion is pending, the
// marker's tween then leads to OnTweenEndCurrent, PlayActivationBurst and FinishActivation, each
// started by its registered name. currentStage_ is the stage marked as reached, selectedStage_ the
// one whose model is shown.
class PanelPartnerWeapon : public ui::PanelBase {
 public:
  static constexpr std::string_view kClassName = key::PanelWeapon;
  // Positions in the panel's object list, so they must follow the order in which the panel's
  // objects are listed.
  static constexpr size_t kModelHolder = 0, kStageRow = 1;

  void OnPanelInit() {
    ui::GlobalStore().LocalizeLabels(gameObject(), true);
    generalId_ = ui::GlobalStore().GetInt(menustore::weaponGeneralId, 0);
    if (!General(generalId_)) {
      core::Logger::LogWarning("not exist" + std::to_string(generalId_));
      // The close is forced because closable_ is still false here and a plain Close would return
      // without doing anything.
      Close(true);
      return;
    }
    const std::optional<WeaponLook> look = WeaponLookOf(CharInt(generalId_, "weaponType"));
    LoadEffect(Msg(msg::weaponBackgroundEffect), gameObject(), {0, 0, 0});
    // The marker hangs on the panel itself until ShowCurrentStage knows which slot it belongs to.
    marker_ = engine::Handle<engine::GameObject>(LoadEffect(Msg(msg::weaponMarkerEffect), gameObject(), {0, 0, 0}));
    for (int32_t i = 0; i < kStages; ++i) {
      auto* label = StageLabel(i);
      if (!label) continue;
      const StageColour c = WeaponStageColour(i);
      label->SetText(StageName(i));
      // Table channels run from 0 to 255 and the label takes 0 to 1, so 255 becomes 1.
      label->SetColor({c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, 1});
      auto* slot = ParentOf(label);
      // Effect names count from 1 while stages count from 0: stage 0 loads the pedestal ending in
      // "1-dizuo.P" and, for type 1, the look "wuqi-dao1".
      LoadEffect(Msg(msg::weaponPedestal) + std::to_string(i + 1) + "-dizuo.P", slot, kPedestalAt);
      if (look)
        if (auto* shown = LoadEffect(std::string(look->prefix) + std::to_string(i + 1), slot, {0, look->height, -20}))
          shown->SetLocalScale({look->scale, look->scale, 1});
    }
    frame_ = engine::Handle<engine::GameObject>(LoadEffect(kSelectionFrame, ParentOf(StageLabel(0)), kFrameAt));
    // The name built here must match a method registered in RegisterWeaponPanels. Only switching
    // on is reported, so the toggle that goes off triggers no selection.
    BindToggles(
        dsb(), GameObjectAt(kStageRow), [](int32_t i) { return "OnStageToggle" + std::to_string(i); }, true);
    // With a promotion pending this is still the stage before it, which is why the code below aims
    // at stage + 1.
    const int32_t stage = ShowCurrentStage();
    if (auto* b = dsb()) b->MemberCallDelayed("ResetStageListClip", {}, 0.0f);
    float closeDelay = kCloseDelay;
    // From the last stage, stage + 1 is 8 and has no label, so the animation is skipped and the
    // short close delay stays.
    if (PendingGrade() >= 1)
      if (auto* marker = marker_.Get(); marker && ParentOf(StageLabel(stage + 1))) {
        // Read before the parent changes. ShowCurrentStage has just set it to kMarkerAt, so the
        // tween ends at the same offset under the next slot.
        const engine::Vector3 p = marker->localPosition();
        marker->SetParent(ParentOf(StageLabel(stage + 1)), true);
        if (auto* tween = engine::ui::TweenPosition::Begin(marker, 0.5f, p)) {
          tween->delay = 0.2f;
          // Cleared before adding, so that a tween already present on the marker can't run an
          // older callback as well.
          tween->ClearOnFinished();
          tween->AddOnFinished(engine::Handle<engine::Component>(dsb()), "OnTweenEndCurrent");
        }
        if (auto* toggle = ParentOf(StageLabel(stage + 1))->GetComponent<engine::ui::UIToggle>())
          toggle->SetEnabled(false);  // the stage being reached opens once its animation ends
        closeDelay = kAnimatedCloseDelay;
      }
    if (auto* b = dsb()) b->MemberCallDelayed("AllowClose", {}, closeDelay);
  }

  // The grade whose stage waits for its activation: the promotion's, for the general it promoted only.
  int32_t PendingGrade() const {
    if (ui::GlobalStore().GetInt(protocol::generalstore::promotedGeneralId, 0) != generalId_) return 0;
    return ui::GlobalStore().GetInt(menustore::pendingWeaponGrade, 0);
  }

  // A pending grade of 6 is looked up as grade 5, which keeps the panel on the state before the
  // promotion until FinishActivation clears the entry. Without a pending grade the record's own
  // grade counts, or 0 if there is no record.
  int32_t ShowCurrentStage() {
    auto* record = General(generalId_);
    int32_t grade = record ? record->GetInt(gk::shengPin, 0) : 0;
    if (const int32_t pending = PendingGrade(); pending > 0) grade = pending - 1;
    currentStage_ = WeaponStageOf(grade);
    if (auto* marker = marker_.Get(); marker && ParentOf(StageLabel(currentStage_)))
      marker->SetParent(ParentOf(StageLabel(currentStage_)), false);
    // Must follow the assignment of currentStage_, because SelectStage compares against it to
    // decide on the locked tip.
    SelectStage(currentStage_);
    // Replaces the plain names set in OnPanelInit. With current stage 3, stages 0 to 2 read as
    // reached, 3 as current, and 4 to 7 keep their names.
    for (int32_t i = 0; i < kStages; ++i)
      if (auto* label = StageLabel(i))
        label->SetText(i == currentStage_  ? Msg(msg::weaponCurrent)
                       : i < currentStage_ ? Msg(msg::weaponReached)
                                           : StageName(i));
    // Needed after every change of slot, since the offset is local to the parent.
    if (auto* marker = marker_.Get()) marker->SetLocalPosition(kMarkerAt);
    return currentStage_;
  }

  // A repeated or out-of-range stage is ignored, so neither tip nor model is produced twice in a
  // row. A locked stage is still selected and previewed; the tip only accompanies it.
  void SelectStage(int32_t stage) {
    if (stage == selectedStage_ || stage < 0 || stage >= kStages) return;
    selectedStage_ = stage;
    if (stage > currentStage_) Tip(Format(Msg(msg::weaponLocked), {StageName(stage)}));
    if (auto* frame = frame_.Get(); frame && ParentOf(StageLabel(stage))) {
      frame->SetParent(ParentOf(StageLabel(stage)), false);
      frame->SetLocalPosition(kFrameAt);
    }
    // The model takes the first grade of the chosen stage, not the general's own: stage 4 is shown
    // with grade 10.
    SpawnModel(GameObjectAt(kModelHolder), generalId_, WeaponStageGrade(stage), LeaderSkinOf(generalId_), 0);
  }

  // If the argument holds no tweener, only the landing effect is left out. The burst is scheduled
  // anyway, so the activation still completes.
  void OnTweenEndCurrent(const Value& tweener) {
    auto* tween = tweener.ObjectAs<engine::ui::UITweener>();
    auto* at = tween ? tween->gameObject() : nullptr;
    // Loaded under the marker to start from its place, then passed to the slot so that it no
    // longer depends on the marker.
    if (auto* landing = LoadEffect(Msg(msg::weaponLandingEffect), at, {0, -120, -1000}); landing && at && at->parent())
      landing->SetParent(at->parent(), true);
    if (auto* b = dsb()) b->MemberCallDelayed("PlayActivationBurst", {}, 1.0f);
  }

  void PlayActivationBurst() {
    LoadEffect(Msg(msg::weaponBurstEffect), gameObject(), {0, 0, -2000});
    FinishActivation();
  }

  void FinishActivation() {
    // Must come first: while the entry is set, ShowCurrentStage would again work from the grade
    // before the promotion and the marker would fall back.
    ui::GlobalStore().SetInt(menustore::pendingWeaponGrade, 0);
    const int32_t stage = ShowCurrentStage();
    // Turns on the toggle that OnPanelInit disabled for the stage being reached.
    if (auto* slot = ParentOf(StageLabel(stage)))
      if (auto* toggle = slot->GetComponent<engine::ui::UIToggle>()) toggle->SetEnabled(true);
    // A general without a weapon type has no weapon look to update, so the partner menu is left
    // alone. The menu may also not be open.
    if (CharInt(generalId_, "weaponType") > 0)
      if (auto* menu = ui::QoScirptBehaviour::FindHotUpdatePanel(key::PanelPartnerMenu))
        menu->MemberCall("RefreshModel");
  }

  void ResetStageListClip() {
    if (auto* row = GameObjectAt(kStageRow))
      if (auto* panel = row->GetComponent<engine::ui::Panel>()) {
        // Width and height are kept; only the first two values of the region go back to 0.
        const auto range = panel->baseClipRegion();
        panel->SetBaseClipRegion({0, 0, range.width, range.height});
      }
  }
  void AllowClose() { closable_ = true; }

  void Close(bool force = false) {
    // A close request made before AllowClose has run is dropped, not remembered, so it has to be
    // made again.
    if (!closable_ && !force) return;
    ui::QoScirptBehaviour::CloseHotUpdatePanel(kClassName, true);
    // The tutorial moves on only when it is active and stands at step 25, and only after this
    // panel has been asked to close.
    if (ui::GlobalStore().GetInt(menustore::guideActive, 0) > 0 &&
        ui::GlobalStore().GetInt(menustore::guideStep, 0) == 25)
      if (auto* guide = ui::QoScirptBehaviour::FindHotUpdatePanel(protocol::generalpanel::TutorialGuide))
        guide->MemberCall("NextTutorial");
  }
  // A panel hidden in mid-animation drops the pending grade too, so the next opening shows the
  // reached stage directly.
  void OnPanelHide() { ui::GlobalStore().SetInt(menustore::pendingWeaponGrade, 0); }

  void OpenTitleWeapons() {
    ui::GlobalStore().SetInt(menustore::weaponGeneralId, Selected());
    // Places the new panel 500 below this one's z: at -300 it opens at -800, which is also the
    // fallback without an object.
    const float z = gameObject() ? gameObject()->localPosition().z - 500 : -800;
    ShowOn(home::PopLayer(), key::PanelTitleWeapons, {0, 0, z});
  }
  int32_t GetLeaderSkin(int32_t id) const { return LeaderSkinOf(id); }
  int32_t GetPromotionGrade(int32_t id) const {
    auto* record = General(id);
    return record ? record->GetInt(gk::shengPin, 0) : 0;
  }

 private:
  engine::ui::UILabel* StageLabel(int32_t i) const {
    // The range check precedes the cast, since a negative index would turn into a huge size_t.
    // OnPanelInit relies on the null result for stage 8.
    return i >= 0 && i < kStages ? ListItem<engine::ui::UILabel>(labels, static_cast<size_t>(i)) : nullptr;
  }
  static std::string StageName(int32_t i) { return Msg(std::string(msg::weaponStage) + std::to_string(i)); }
  static engine::GameObject* LoadEffect(const std::string& name, engine::GameObject* parent, engine::Vector3 at) {
    if (name.empty() || !parent) return nullptr;
    return boot::QoResourceManager::LoadEffect(name, parent, at, 1);
  }

  int32_t generalId_ = 0, currentStage_ = 0, selectedStage_ = kNoneSelected;
  bool closable_ = false;
  engine::Handle<engine::GameObject> marker_, frame_;
};

// Levels and slots run in opposite directions: slot = 3 - level, so level 3 is slot 0 and level 1
// is slot 2. Level 0 stands for no title weapon.
class PanelHeroWeaponActivate : public ui::PanelBase {
 public:
  static constexpr std::string_view kClassName = key::PanelTitleWeapons;
  // The three info objects follow the slot row at positions 2, 3 and 4.
  static constexpr size_t kModelHolder = 0, kSlotRow = 1, kFirstInfo = 2;

  void OnPanelInit() {
    ui::GlobalStore().LocalizeLabels(gameObject(), true);
    // Integer division keeps only the leading part: 250000000 gives 2, and anything below
    // 100000000 gives 0.
    title_ = AccountInt("leaderTitleValue") / 100000000;
    leader_ = AccountInt(rules::account::leaderKind) != 0 ? rules::kSecondLeader : rules::kFirstLeader;
    if (!General(leader_)) {
      core::Logger::LogWarning("not exist" + std::to_string(leader_));
      Close();
      return;
    }
    LoadEffect(Msg(msg::weaponBackgroundEffect), gameObject(), {0, 0, 0});
    marker_ = engine::Handle<engine::GameObject>(LoadEffect(Msg(msg::weaponMarkerEffect), gameObject(), {0, 0, 0}));
    frame_ = engine::Handle<engine::GameObject>(LoadEffect(kSelectionFrame, SlotOf(0), kFrameAt));
    const auto& slots = TitleWeaponSlots();
    for (size_t i = 0; i < slots.size(); ++i) {
      SetLabel(i, Msg(std::string(msg::titleWeapon) + std::to_string(slots[i].textSuffix)));
      LoadEffect(Msg(msg::weaponPedestal) + std::to_string(slots[i].pedestal) + "-dizuo.P", SlotOf(i), kPedestalAt);
      if (auto* look = LoadEffect(std::string(slots[i].look), SlotOf(i), {0, 80, -20}))
        look->SetLocalScale({0.75f, 0.75f, 1});
    }
    // The slots top to bottom turn on levels 3, 2 and 1 under the weapon panel's toggle names.
    BindToggles(
        dsb(), GameObjectAt(kSlotRow),
        [](int32_t i) {
          return std::string(i == 0 ? "OnStageToggle3" : i == 1 ? "OnStageToggle4" : "OnStageToggle7");
        },
        true);
    for (size_t i = 0; i < 3; ++i) Show(kFirstInfo + i, false);
    // Without a title from 1 to 3, level 0 hides marker and frame and shows the leader with title
    // level 0.
    if (title_ < 1 || title_ > 3) {
      SelectStage(0);
      return;
    }
    SetLabel(static_cast<size_t>(3 - title_), Msg(msg::weaponReached));
    SelectStage(title_);
  }

  void SelectStage(int32_t level) {
    if (level == selected_ || level < 0 || level > 3) return;
    selected_ = level;
    // Both effects follow the selection here, whereas in PanelPartnerWeapon the marker stays on
    // the reached stage.
    for (auto* effect : {marker_.Get(), frame_.Get()}) {
      if (!effect) continue;
      effect->SetActive(level > 0);
      if (level > 0 && SlotOf(static_cast<size_t>(3 - level))) {
        effect->SetParent(SlotOf(static_cast<size_t>(3 - level)), false);
        effect->SetLocalPosition(effect == marker_.Get() ? kMarkerAt : kFrameAt);
      }
    }
    auto* record = General(leader_);
    // The grade stays the leader's own; only the title level changes with the selection.
    SpawnModel(GameObjectAt(kModelHolder), leader_, record ? record->GetInt(gk::shengPin, 0) : 0, LeaderSkinOf(leader_),
               level);
  }
  // The toggles of the three slots, top to bottom: levels 3, 2 and 1; a level the player does not hold says so.
  void OnToggle(int32_t level) {
    SelectStage(level);
    // The test is inequality, so a player holding level 3 gets the tip for level 1 as well as for
    // level 2.
    if (level != title_) Tip(Msg(std::string(msg::titleWeaponTip) + std::to_string(level)));
  }
  void ShowInfo(size_t n) {
    // n counts from 1: ShowInfo2 shows the object at position 3.
    Show(kFirstInfo + n - 1, true);
    if (auto* b = dsb()) b->MemberCallDelayed("HideInfo", {Value(static_cast<int32_t>(n))}, 1.0f);
  }
  void HideInfo(int32_t n) {
    // The lower bound matters because n = 0 would address position 1, the slot row itself.
    if (n >= 1 && n <= 3) Show(kFirstInfo + static_cast<size_t>(n) - 1, false);
  }
  void Close() {
    ui::QoScirptBehaviour::CloseHotUpdatePanel(kClassName, true);
    if (ui::GlobalStore().GetInt(menustore::guideActive, 0) > 0 &&
        ui::GlobalStore().GetInt(menustore::guideStep, 0) == 25)
      if (auto* guide = ui::QoScirptBehaviour::FindHotUpdatePanel(protocol::generalpanel::TutorialGuide))
        guide->MemberCall("NextTutorial");
  }
  int32_t GetLeaderSkin(int32_t id) const { return LeaderSkinOf(id); }

 private:
  engine::GameObject* SlotOf(size_t i) const { return ParentOf(ListItem<engine::ui::UILabel>(labels, i)); }
  void Show(size_t index, bool shown) const {
    if (auto* o = GameObjectAt(index)) o->SetActive(shown);
  }
  static engine::GameObject* LoadEffect(const std::string& name, engine::GameObject* parent, engine::Vector3 at) {
    if (name.empty() || !parent) return nullptr;
    return boot::QoResourceManager::LoadEffect(name, parent, at, 1);
  }

  int32_t title_ = 0, leader_ = 0, selected_ = kNoneSelected;
  engine::Handle<engine::GameObject> marker_, frame_;
};

void RegisterWeaponPanels() {
  using engine::binding::ClassBinding;
  using P = PanelPartnerWeapon;
  ClassBinding<P> weapon(ui::RegisterNativePanel<P>(std::string(P::kClassName)));
  // Toggles, tweens and delayed calls find methods by these strings, so renaming one means
  // changing its callers too.
  weapon.Method("OnPanelInit", &P::OnPanelInit)
      .Method("ShowCurrentStage", &P::ShowCurrentStage)
      .Method("SelectStage", &P::SelectStage)
      .Method("OnTweenEndCurrent", &P::OnTweenEndCurrent)
      .Method("PlayActivationBurst", &P::PlayActivationBurst)
      .Method("FinishActivation", &P::FinishActivation)
      .Method("ResetStageListClip", &P::ResetStageListClip)
      .Method("AllowClose", &P::AllowClose)
      .Method("Close", [](P& p) { p.Close(); })
      .Method("OnPanelHide", &P::OnPanelHide)
      .Method("OpenTitleWeapons", &P::OpenTitleWeapons)
      .Method("GetLeaderSkin", &P::GetLeaderSkin)
      .Method("GetPromotionGrade", &P::GetPromotionGrade);
  // The index is captured by value, so each toggle method keeps its own stage after the loop ends.
  for (int32_t i = 0; i < kStages; ++i)
    weapon.Method("OnStageToggle" + std::to_string(i), [i](P& p) { p.SelectStage(i); });
  weapon.Method("OnStageToggle8", [](P&) {});  // a ninth toggle does nothing
  using H = PanelHeroWeaponActivate;
  ClassBinding<H> titles(ui::RegisterNativePanel<H>(std::string(H::kClassName)));
  titles.Method("OnPanelInit", &H::OnPanelInit)
      .Method("SelectStage", &H::SelectStage)
      .Method("HideInfo", &H::HideInfo)
      .Method("Close", &H::Close)
      .Method("GetLeaderSkin", &H::GetLeaderSkin);
  // The counterpart of the names chosen in OnPanelInit: slot 1 calls OnStageToggle4, which selects
  // level 2, and 3 - 2 leads back to slot 1.
  for (auto [name, level] : {std::pair{"OnStageToggle3", 3}, {"OnStageToggle4", 2}, {"OnStageToggle7", 1}})
    titles.Method(name, [level](H& h) { h.OnToggle(level); });
  for (size_t n = 1; n <= 3; ++n) titles.Method("ShowInfo" + std::to_string(n), [n](H& h) { h.ShowInfo(n); });
}

}  // namespace game::generals
