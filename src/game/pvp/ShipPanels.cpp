// The ship voyage: PanelShipVoyage (a stage's map of twelve slots drawn from the stage's state bits, the stage tabs,
// the step and the map reset), the player figure OnePlayerMapFigure its slots hold (model, name, level, power, and
// the fight it starts) and the stage reward popup PopupShipReward.
#include <algorithm>
#include <string>
#include <vector>

#include "app/Global.h"
#include "app/QoMain.h"
#include "boot/QoResourceManager.h"
#include "engine/Binding.h"
#include "engine/GameObject.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Texture.h"
#include "engine/ui/Widget.h"
#include "game/home/HomePanels.h"
#include "game/protocol/PartnerDisplay.h"
#include "game/protocol/ProtocolKeys.h"
#include "game/protocol/ShipRobberyProtocol.h"
#include "game/protocol/TextFormat.h"
#include "game/pvp/ArenaLooks.h"
#include "game/pvp/PvpKeys.h"
#include "game/pvp/PvpPanels.h"
#include "game/rules/AccountKeys.h"
#include "game/rules/ShipRules.h"
#include "net/DynNetObject.h"
#include "ui/PanelInstance.h"
#include "ui/QoScirptBehaviour.h"
#include "ui/QoUIManager.h"

namespace game::pvp {

using core::Value;
namespace ship = rules::ship;
namespace acc = rules::account;

namespace {

// Opens a voyage map in timed steps and then keeps it in line with the account. SetData clears the
// map and schedules PlaceFigures, which puts a figure on the slots that have a player record and
// in turn schedules RefreshSlots; that pass reads the stage's state bits and removes beaten
// figures, unlocks others and opens the exit. Requests leave through CallNetwork, and the results
// show up when the bits are read again by OnPanelShow, OnPanelTick or OnRewardTaken. The voyage
// panel and the reward popup share the shown stage through the global "shipStage". Methods reached
// by name, delayed or through MemberCall, rely on the bindings at the end.
constexpr std::string_view kFigureTemplate = "OnePlayerMapFigure", kStaticText = "PanelStaticTextB",
                           kRefreshShop = "PanelRefreshShop";
constexpr std::string_view MSG_SHIP_STEPS = "MSG_SHIP_STEPS", MSG_SHIP_RESET_FREE = "MSG_SHIP_RESET_FREE",
                           MSG_SHIP_RESET_VIP = "MSG_SHIP_RESET_VIP",
                           MSG_SHIP_RESET_NEED_VIP = "MSG_SHIP_RESET_NEED_VIP",
                           MSG_SHIP_RESET_NONE = "MSG_SHIP_RESET_NONE",
                           MSG_SHIP_RESET_ASK_FREE = "MSG_SHIP_RESET_ASK_FREE",
                           MSG_SHIP_RESET_ASK_VIP = "MSG_SHIP_RESET_ASK_VIP", MSG_SHIP_STEP_NEED = "MSG_SHIP_STEP_NEED",
                           MSG_SHIP_STEP_LAST_ROW = "MSG_SHIP_STEP_LAST_ROW", MSG_SHIP_STEP_NONE = "MSG_SHIP_STEP_NONE",
                           MSG_SHIP_HELP = "MSG_SHIP_HELP", MSG_MAP_FIGURE_LEVEL = "MSG_MAP_FIGURE_LEVEL",
                           MSG_MAP_FIGURE_POWER = "MSG_MAP_FIGURE_POWER";
constexpr int32_t kShipShop = 7;
// Tints set on sprites and labels. kBlack is a dark grey of 0.3, so a locked or disabled sprite is
// dimmed and still visible.
const engine::render::Color kWhite{1, 1, 1, 1}, kBlack{0.3f, 0.3f, 0.3f, 1}, kGreen{0.35f, 1, 0.35f, 1},
    kRed{1, 0.3f, 0.25f, 1};

// Null when the list is missing or shorter than the index, so callers test the result and a
// template with fewer sprites skips that piece.
engine::ui::UISprite* SpriteOf(const Value& list, size_t i) {
  return list.IsList() && i < list.AsList().size() ? list.AsList()[i].ObjectAs<engine::ui::UISprite>() : nullptr;
}
// Switches whether the object takes clicks without changing how it looks; a null object or one
// without a box collider is ignored.
void SetCollider(engine::GameObject* o, bool on) {
  if (auto* box = o ? o->GetComponent<engine::ui::BoxCollider>() : nullptr) box->SetEnabled(on);
}
void Activate(engine::GameObject* o, bool on) {
  if (o) o->SetActive(on);
}
std::string Msg(std::string_view key) {
  return ui::GlobalStore().GetMsg(key);
}
std::string Fmt(std::string_view key, std::vector<std::string> args) {
  return protocol::FormatMsg(Msg(key), args);
}

}  // namespace

// Computer players are told apart by uid alone, whatever their power. For others the ratio has to
// exceed 1.2: against an own power of 1000, 1200 still gives blue and 1201 gives gold. An own
// power of 0 means unknown, which skips the division and gives blue.
engine::render::Color MapFigureNameColour(int32_t power, int32_t ownPower, int32_t uid) {
  if (uid >= rules::robbery::kComputerUids) return kGreen;
  const bool stronger = ownPower > 0 && static_cast<double>(power) / ownPower > 1.2;
  return stronger ? engine::render::Color{250 / 255.0f, 205 / 255.0f, 7 / 255.0f, 1}
                  : engine::render::Color{0, 185 / 255.0f, 1, 1};
}

class OnePlayerMapFigure : public ui::PanelBase {
 public:
  static constexpr std::string_view kClassName = "OnePlayerMapFigure";
  // These enums are positions in the template's lists of labels, textures and objects, so their
  // order has to follow the template.
  enum Label : size_t { kName, kLevel, kPower };
  enum Tex : size_t { kModel };
  enum Object : size_t { kTintHolder, kMark };

  void OnPanelInit() { ui::GlobalStore().LocalizeLabels(gameObject(), true); }

  void SetFigure(Value player) {
    // Kept before the check because OnPanelClick and the player property read it later. A value
    // that is no record leaves the labels untouched and makes a click do nothing.
    player_ = player;
    auto* p = net::AsRecord(player_);
    if (!p) return;
    auto* label = ListItem<engine::ui::UILabel>(labels, kName);
    if (label) label->SetColor(MapFigureNameColour(p->GetInt("power", 0), OwnPower(), p->GetInt("uid", 0)));
    // The nickname is player text, so its tags are escaped; otherwise a name could carry colour
    // codes like the [FFFFFF] and [-] used for the numbers below.
    SetLabel(kName, EscapeTags(p->GetString("nickName", "")));
    SetLabel(kLevel, Fmt(MSG_MAP_FIGURE_LEVEL, {"[FFFFFF]" + std::to_string(p->GetInt("level", 0)) + "[-]"}));
    SetLabel(kPower, Fmt(MSG_MAP_FIGURE_POWER, {"[FFFFFF]" + std::to_string(p->GetInt("power", 0)) + "[-]"}));
    // The model is loaded by a delayed call at a random moment between 0.05 and 0.6 seconds. The
    // texture and its parent are passed weakly, since ClearMap or Beat may destroy the figure
    // before the call runs; ShowModelOnTexture tests both for null.
    auto* texture = ListItem<engine::ui::UITexture>(texs, kModel);
    // The figures of one map appear one after another.
    if (auto* b = dsb(); b && texture)
      b->MemberCallDelayed(
          "ShowModelOnTexture",
          {Value::Weak(texture->gameObject()->parent()), Value(p->GetInt("headCode", 0)), Value::Weak(texture)},
          app::Global::RandomRange(0.05f, 0.6f));
    if (texture) texture->gameObject()->SetActive(true);
    if (auto* o = gameObject()) o->SetName("Model");
  }
  // The model of `code` on a render-texture rig, its picture in `texture`; once per figure.
  void ShowModelOnTexture(engine::GameObject* parent, int32_t code, engine::ui::UITexture* texture) {
    // A rig_ other than 0 means the picture exists, so a repeated call does not spawn a second
    // model. If the spawn fails rig_ stays 0 and a later call may try again.
    if (!parent || !texture || rig_ != 0) return;
    engine::GameObject* model = SpawnModel(parent, code, {0, 0, -25});
    if (model) rig_ = ShowModelOnRig(parent, texture, model);
  }
  engine::GameObject* SpawnModel(engine::GameObject* parent, int32_t code, engine::Vector3 position) {
    // The head code packs the general, skin and weapon grade. The look type is passed as 0, so map
    // figures get no title variant or letter.
    const ArenaAppearance look = DecodeMapFigureAppearance(code);
    return SpawnGeneralModel(parent, GetModelNameForWeapon(look.general, look.skin, look.weaponGrade, 0), look.general,
                             position);
  }
  // A general's model file: the leaders' `variant` and their look `type` (1 to 3, the tournament titles) change it.
  std::string GetModelName(int32_t generalId, int32_t variant, int32_t type) {
    // For generals other than the two leaders both the variant and the type are replaced by 0, so
    // callers may pass them without checking who the general is.
    const bool leader = generalId == rules::kFirstLeader || generalId == rules::kSecondLeader;
    return protocol::GetModelName(protocol::CharColumnsFromGlobal(), generalId, leader ? variant : 0,
                                  leader ? type : 0);
  }
  // The same with the weapon by its grade (255: the grade of the player's own general); a look `type` then ends the
  // weapon model's name in its letter.
  std::string GetModelNameForWeapon(int32_t generalId, int32_t variant, int32_t weaponGrade, int32_t type) {
    const protocol::CharColumns table = protocol::CharColumnsFromGlobal();
    // A general has a weapon model when its "testModle" column is empty and its weapon type is at
    // least 1. This decides where `type` goes: without a weapon model it becomes the look's
    // variant, with one it turns into a letter in the file name.
    const bool weaponModel = table.text(generalId, "testModle").empty() && table.number(generalId, "weaponType") >= 1;
    ArenaAppearance look{.general = generalId, .weaponGrade = weaponGrade, .skin = variant};
    if (!weaponModel) look.variant = type;
    std::string name = ArenaModelName(table, look, OwnGeneralGrade(generalId));
    constexpr std::string_view kRelex = ".P_relex";
    // The letter goes in front of the suffix: type 2 turns "x.P_relex" into "x_b.P_relex". A type
    // outside 1 to 3, or a name without that suffix, leaves the name as it is.
    if (weaponModel && type >= 1 && type <= 3 && name.ends_with(kRelex))
      name =
          name.substr(0, name.size() - kRelex.size()) + "_" + static_cast<char>('a' + type - 1) + std::string(kRelex);
    return name;
  }
  void ShowMark() { Activate(GameObjectAt(kMark), true); }
  void ClearTint() {
    // White multiplies the texture by one, which shows its own colours again. PlaceFigures does
    // this for the first row, Unlock for the slots opened later.
    if (auto* holder = GameObjectAt(kTintHolder))
      if (auto* texture = holder->GetComponent<engine::ui::UITexture>()) texture->SetColor(kWhite);
  }
  // A fight against the shown player, its line-up picked on the formation screen.
  void OnPanelClick() {
    auto* p = net::AsRecord(player_);
    if (!p) return;
    auto& global = ui::GlobalStore();
    // The target is left in the global store by server and uid before the formation screen opens,
    // because the fight starts from there and not from this figure.
    global.SetInt("pvpTargetServer", p->GetInt("serverNumber", 0));
    global.SetInt("pvpTargetUid", p->GetInt("uid", 0));
    // The formation screen names the figure after the line-up.
    Value target = Value::MakeList();
    target.AsList().push_back(Value(p->GetInt("uid", 0)));
    global.SetObject("pendingBattleTarget", target);
    OpenFormationAgainst(player_, ship::kBattleType, -600);
  }

  Value player() const { return player_; }

 private:
  // The account's power, else the line-up's generals' power.
  static int32_t OwnPower() {
    // Gives 0 without an account, which MapFigureNameColour takes as unknown. A stored power above
    // 0 wins; otherwise the line-up ids are looked up in the partner map, and ids that are not
    // found add nothing.
    auto* a = protocol::StoredAccount();
    if (!a) return 0;
    if (const int32_t power = a->GetInt("power", 0); power > 0) return power;
    Value partners = ui::GlobalStore().GetObject(protocol::store::PartnerMap, Value());
    // Summed in 64 bits and capped at INT32_MAX on return, so a very strong line-up cannot wrap to
    // a negative power.
    int64_t sum = 0;
    const Value lineup = a->GetObject(acc::lineup, Value());
    if (lineup.IsList() && partners.IsMap())
      for (const Value& id : lineup.AsList()) {
        const Value* found = partners.AsMap().Get(net::DynNetObject::ToInt(id).value_or(0));
        if (auto* g = found ? net::AsRecord(*found) : nullptr) sum += g->GetInt("power", 0);
      }
    return static_cast<int32_t>(std::min<int64_t>(sum, INT32_MAX));
  }

  Value player_;
  int32_t rig_ = 0;
};

// The map of one stage at a time. The records passed to SetData say who stands on the slots, while
// the account's bits say which slots are beaten, so both are needed to draw it. Slots are numbered
// from 1 and the lists from 0, hence the `slot - 1` in the helpers.
class PanelShipVoyage : public ui::PanelBase {
 public:
  static constexpr std::string_view kClassName = "PanelShipVoyage";
  // Sprites: two tab faces a tab, the stage markers and connectors, the chest, the path and exit pieces, the slot
  // faces, the exit face and the step button.
  static constexpr size_t kFirstTabFace = 0, kFirstStageMarker = 8, kFirstConnector = 12, kChest = 15, kFirstPath = 16,
                          kExitPiece = 22, kExitPieceB = 23, kFirstSlotFace = 24, kExitFace = 36, kStepFace = 37;
  // The order is the position in the label list, and the number in a name is the account entry
  // shown there. The two do not run in step: entry 59 sits at position 2 and entry 58 at position
  // 3.
  enum Label : size_t { kFigure56, kFigure57, kFigure59, kFigure58, kUnused4, kSteps, kResetState, kFigure60 };
  // Positions in the object list. The twelve beaten marks fill 21 to 32 and the slot anchors start
  // right after them at 33.
  static constexpr size_t kExitButton = 12, kFirstTabButton = 13, kFirstBeaten = 21, kFirstAnchor = 33;

  void OnPanelInit() {
    ui::GlobalStore().LocalizeLabels(gameObject(), true);
    boot::QoResourceManager::LoadImage("Ship", "ShipChoose.jpg", ListItem<engine::ui::UITexture>(texs, 0));
  }
  // Shown again (after a fight): the state bits the account update brought are drawn.
  void OnPanelShow() {
    // Drawn after a short delay from the bits the account holds by then. The figures are not
    // rebuilt here; slots beaten meanwhile are taken off the existing map.
    if (auto* b = dsb()) b->MemberCallDelayed("RefreshSlots", {}, 0.1f);
    RefreshCounters();
  }

  void SetData(Value records, int32_t stage) {
    // The old map goes before stage_ changes, so nothing of the previous stage stays during the
    // delay before PlaceFigures.
    ClearMap();
    // stage_ indexes the kLit table and picks the account entry, so a stage out of range is pulled
    // to the first or last one.
    stage_ = std::clamp(stage, 0, ship::kStages - 1);
    // PopupShipReward reads this to know which chest it shows.
    ui::GlobalStore().SetInt("shipStage", stage_);
    if (auto* b = dsb()) b->MemberCallDelayed("PlaceFigures", {records}, 0.05f);
    RefreshCounters();
    if (auto* chest = SpriteOf(sprites, kChest)) chest->SetSpriteName("box" + std::to_string(stage_ + 1));
    ShowStageTabs();
  }
  void PlaceFigures(Value records) {
    // With no list or an empty one the map stays without figures, but RefreshSlots is still
    // scheduled, so beaten marks, paths and the exit follow the bits.
    if (records.IsList() && !records.AsList().empty()) {
      // A second stage reply within the delay would otherwise leave two figures on a slot.
      for (int32_t slot = 1; slot <= ship::kSlots; ++slot)
        if (auto* anchor = Anchor(slot)) engine::DestroyChildrenImmediate(anchor);
      // Sized to all slots before any is filled, since the loop stores by index. A null entry
      // stands for a slot that is beaten, empty or whose figure could not be created.
      figures_.assign(ship::kSlots, nullptr);
      for (int32_t i = 0; i < ship::kSlots; ++i) {
        const Value record = ItemValue(records, static_cast<size_t>(i));
        // A place without a record is drawn as beaten: its mark is on and its face hidden.
        if (!net::AsRecord(record)) {
          Activate(GameObjectAt(kFirstBeaten + static_cast<size_t>(i)), true);
          Activate(SlotFace(i + 1) ? SlotFace(i + 1)->gameObject() : nullptr, false);
          continue;
        }
        auto* figure = ui::QoScirptBehaviour::NewInstance(kFigureTemplate, Anchor(i + 1), engine::Vector3{0, 0, 0});
        if (!figure) continue;
        figure->gameObject()->SetLocalScale({1, 1, 1});
        figure->MemberCall("SetFigure", std::vector<Value>{record});
        figures_[static_cast<size_t>(i)] = figure;
        // At first the front row can be clicked; figures further back wait for Unlock.
        SetCollider(figure->gameObject(), i < ship::kSlotsARow);
        if (i < ship::kSlotsARow) {
          figure->MemberCall("ClearTint", {});
          figure->MemberCall("ShowMark", {});
        }
      }
    }
    if (auto* b = dsb()) b->MemberCallDelayed("RefreshSlots", {}, 0.1f);
  }
  // May run any number of times, since Beat and Unlock skip slots without a figure. It adds
  // progress and does not take it back: path pieces, marks and the exit are turned off by
  // ClearMap, so a map whose bits were reset has to go through SetData again.
  void RefreshSlots() {
    const int32_t s = StageState();
    for (int32_t slot = 1; slot <= ship::kSlots; ++slot) {
      if (!ship::SlotBeaten(s, slot)) continue;
      Beat(slot);
      // A 0 in the unlock table is an unused place. A slot unlocked here and beaten as well loses
      // its figure when the loop reaches it, or has lost it already.
      for (int32_t opened : ship::kUnlocks[static_cast<size_t>(slot - 1)])
        if (opened > 0) Unlock(opened);
      for (size_t path : PathsOf(slot)) Activate(SpriteObject(path), true);
      // The last row leads to the exit over two pieces: slot 10 shows the first, slot 12 the
      // second, and slot 11 both.
      if (slot == 10 || slot == 11) OpenExit(kFirstPath + 4);
      if (slot == 11 || slot == 12) OpenExit(kFirstPath + 5);
    }
    // Asked without tips, because this is a redraw and not a click.
    if (auto* step = SpriteOf(sprites, kStepFace)) step->SetColor(CanStep(false) ? kWhite : kBlack);
    RefreshCounters();
  }
  // The resets used today and the VIP level choose the reset text: none used is free, one used
  // depends on the VIP level, two used is the end. Another count leaves the label as it was.
  // AskReset follows the same cases, so the two have to change together.
  void RefreshCounters() {
    auto* a = protocol::StoredAccount();
    if (!a) return;
    const std::pair<size_t, int32_t> figures[] = {
        {kFigure56, 56}, {kFigure57, 57}, {kFigure59, 59}, {kFigure58, 58}, {kFigure60, 60}};
    for (const auto& [label, entry] : figures) SetLabel(label, std::to_string(Lasting(std::to_string(entry), 0)));
    SetLabel(kSteps, Fmt(MSG_SHIP_STEPS, {"[FFFFFF]" + std::to_string(Steps()) + "[-]"}));
    auto* label = ListItem<engine::ui::UILabel>(labels, kResetState);
    const int32_t used = Daily(ship::resetsEntry, 0);
    const int32_t vip = a->GetInt(acc::vip, 0);
    auto show = [&](std::string text, const engine::render::Color& colour) {
      SetLabel(kResetState, std::move(text));
      if (label) label->SetColor(colour);
    };
    if (used == 0)
      show(Fmt(MSG_SHIP_RESET_FREE, {"0"}), kGreen);
    else if (used == 1 && vip >= ship::kSecondResetVip)
      show(Fmt(MSG_SHIP_RESET_VIP, {"1"}), kGreen);
    else if (used == 1)
      show(Msg(MSG_SHIP_RESET_NEED_VIP), kRed);
    else if (used == 2)
      show(Msg(MSG_SHIP_RESET_NONE), kRed);
  }
  void OnPanelTick(float) {
    if (!protocol::StoredAccount()) return;
    // RefreshSlots opens the exit from the beaten slots alone. These tests correct that from the
    // stage's bits: the exit piece is hidden once the stage is completed, and the exit button
    // stops taking clicks once the reward is taken.
    const int32_t s = StageState();
    if ((s & ship::kCompletedBit) != 0 && (s & ship::kRewardTakenBit) == 0) UnlockNextTab();
    if ((s & ship::kRewardTakenBit) != 0) SetCollider(GameObjectAt(kExitButton), false);
    if ((s & ship::kCompletedBit) != 0) Activate(SpriteObject(kExitPiece), false);
  }

  void SelectStage0() { SelectStage(0, 0.05f); }
  void SelectStage1() { SelectStage(1, 0.05f); }
  void SelectStage2() { SelectStage(2, 0.05f); }
  void SelectStage3() { SelectStage(3, 0.1f); }
  // Reached by name from the delayed call in SelectStage. The map does not change here; that takes
  // a later SetData.
  void RequestStage(int32_t stage) { CallNetwork("RequestShipStage", {Value(stage)}); }

  void StageStep() {
    // On a refusal CanStep has shown the reason as a tip and nothing is sent.
    if (CanStep(true)) CallNetwork("RequestShipStageStep", {});
  }
  void AskReset() {
    // With one reset used and too low a VIP level, or with two used, no box opens; the label from
    // RefreshCounters already gives the reason.
    auto* a = protocol::StoredAccount();
    if (!a) return;
    const int32_t used = Daily(ship::resetsEntry, 0);
    if (used == 0)
      app::QoMain::ShowConfirmBoxForScript("ConfirmReset", Msg(MSG_SHIP_RESET_ASK_FREE), dsb());
    else if (used == 1 && a->GetInt(acc::vip, 0) >= ship::kSecondResetVip)
      app::QoMain::ShowConfirmBoxForScript("ConfirmReset", Msg(MSG_SHIP_RESET_ASK_VIP), dsb());
  }
  // The confirm box calls this by the name given in AskReset, and the request goes out through a
  // second named call, so both names have to stay bound.
  void ConfirmReset() {
    if (auto* b = dsb()) b->MemberCallDelayed("SendReset", {}, 0.0f);
  }
  void SendReset() { CallNetwork("RequestShipReset", {}); }
  void OpenShop() {
    // Stored before the shop panel is opened, so the id is there when the panel starts.
    ui::GlobalStore().SetInt("refreshShopId", kShipShop);
    ui::QoScirptBehaviour::ShowHotUpdatePanel(kRefreshShop, home::MainLayer(), engine::Vector3{0, 0, Z() - 200});
  }
  void OpenRewardPopup() {
    auto* popup = ui::QoScirptBehaviour::ShowHotUpdatePanel(protocol::ship::PopupShipReward, home::MainLayer(),
                                                            engine::Vector3{0, 0, Z() - 250});
    // Called on every opening, because the popup works out its chest, text and button in Show.
    if (popup) popup->MemberCall("Show", {});
  }
  void ShowHelp() {
    auto* help =
        ui::QoScirptBehaviour::ShowHotUpdatePanel(kStaticText, home::MainLayer(), engine::Vector3{0, 0, Z() - 100});
    if (help) help->MemberCall("SetData", std::vector<Value>{Value(Msg(MSG_SHIP_HELP))});
  }
  void DoNothing() {}
  void Close() {
    ui::QoScirptBehaviour::CloseHotUpdatePanel(kClassName, false);
    // The main layer is brought back and then the city panel, if it is found, is told by class
    // name which panel closed.
    ui::QoUIManager::ShowLayer(ui::QoUIManager::PanelType::Main, true);
    if (auto* city = ui::QoScirptBehaviour::FindHotUpdatePanel(key::MainCityPanel))
      city->MemberCall("OnPanelClosed", std::vector<Value>{Value(std::string(kClassName))});
  }

  // The first stage not yet completed: with stages 0 and 1 completed and 2 open it gives 2. The
  // last stage is the answer when all before it are completed, whatever its own state.
  int32_t GetFurthestStage() const {
    for (int32_t stage = 0; stage < ship::kStages - 1; ++stage)
      if ((Lasting(ship::StageEntry(stage), 0) & ship::kCompletedBit) == 0) return stage;
    return ship::kStages - 1;
  }
  bool CanStep(bool withTips) const {
    auto* a = protocol::StoredAccount();
    if (!a) return false;
    // The rule itself lies in CheckStep; this maps its answer to yes or no and, if asked, to a
    // tip. Tips are for clicks, and redraws pass false.
    switch (ship::CheckStep(stage_, a->GetInt(acc::LV, 0), a->GetInt(acc::vip, 0), StageState(), Steps())) {
      case ship::StepGate::Open:
        return true;
      case ship::StepGate::Requirement:
        // The requirement differs by stage, so the stage number is appended to the key: stage 2
        // uses MSG_SHIP_STEP_NEED2. A message is needed for each stage that can be refused this
        // way.
        if (withTips) ShowTip(std::string(MSG_SHIP_STEP_NEED) + std::to_string(stage_));
        return false;
      case ship::StepGate::LastRow:
        if (withTips) ShowTip(MSG_SHIP_STEP_LAST_ROW);
        return false;
      case ship::StepGate::NoSteps:
        if (withTips) ShowTip(MSG_SHIP_STEP_NONE);
        return false;
    }
    return false;
  }
  int32_t stage() const { return stage_; }
  // Slots still holding a figure. It is 0 between ClearMap and PlaceFigures and falls as slots are
  // beaten.
  int32_t figureCount() const {
    return static_cast<int32_t>(std::count_if(figures_.begin(), figures_.end(), [](auto* f) { return f != nullptr; }));
  }

 private:
  // Read from the account on each call and not cached, so a redraw after an account update sees
  // the new bits.
  int32_t StageState() const { return Lasting(ship::StageEntry(stage_), 0); }
  static int32_t Steps() { return Lasting(ship::stepsEntry, ship::kDefaultSteps); }
  float Z() const { return gameObject() ? gameObject()->localPosition().z : 0; }
  engine::ui::UISprite* SlotFace(int32_t slot) const {
    return SpriteOf(sprites, kFirstSlotFace + static_cast<size_t>(slot - 1));
  }
  engine::GameObject* SpriteObject(size_t i) const {
    auto* s = SpriteOf(sprites, i);
    return s ? s->gameObject() : nullptr;
  }
  engine::GameObject* Anchor(int32_t slot) const { return GameObjectAt(kFirstAnchor + static_cast<size_t>(slot - 1)); }
  ui::QoScirptBehaviour* Figure(int32_t slot) const {
    const size_t i = static_cast<size_t>(slot - 1);
    // Null for a slot without a figure and also while figures_ is empty, before PlaceFigures has
    // run. Callers may therefore ask for any slot at any time.
    return i < figures_.size() ? figures_[i] : nullptr;
  }
  // The path pieces a beaten slot shows (beyond its exit piece).
  static std::vector<size_t> PathsOf(int32_t slot) {
    switch (slot) {
      case 4:
        return {kFirstPath};
      case 5:
        return {kFirstPath, kFirstPath + 1};
      case 6:
        return {kFirstPath + 1};
      case 7:
        return {kFirstPath + 2};
      case 8:
        return {kFirstPath + 3, kFirstPath + 2};
      case 9:
        return {kFirstPath + 3};
      default:
        return {};
    }
  }

  void ClearMap() {
    for (int32_t slot = 1; slot <= ship::kSlots; ++slot)
      if (auto* anchor = Anchor(slot)) engine::DestroyChildren(anchor);
    // The pointers refer to objects just destroyed with the anchors' children, so they are dropped
    // in the same step.
    figures_.clear();
    for (size_t i = kFirstBeaten; i < kFirstBeaten + ship::kSlots; ++i) Activate(GameObjectAt(i), false);
    for (size_t i = kFirstPath; i <= kExitPieceB; ++i) Activate(SpriteObject(i), false);
    for (size_t i = kFirstSlotFace; i <= kExitFace; ++i) {
      Activate(SpriteObject(i), true);
      // Slots 4 to 12 and the exit start locked; the first row keeps its colour.
      if (i >= kFirstSlotFace + ship::kSlotsARow)
        if (auto* s = SpriteOf(sprites, i)) s->SetColor(kBlack);
    }
    // The exit button has no click until OpenExit finds a beaten slot in the last row.
    SetCollider(GameObjectAt(kExitButton), false);
  }
  void Unlock(int32_t slot) {
    auto* figure = Figure(slot);
    if (!figure) return;  // beaten or empty: stays as it is
    SetCollider(figure->gameObject(), true);
    if (auto* face = SlotFace(slot)) face->SetColor(kWhite);
    figure->MemberCall("ClearTint", {});
    figure->MemberCall("ShowMark", {});
  }
  void Beat(int32_t slot) {
    // The mark is set even when no figure is left, so slots beaten before the map was opened show
    // it too.
    Activate(GameObjectAt(kFirstBeaten + static_cast<size_t>(slot - 1)), true);
    if (!Figure(slot)) return;
    if (auto* anchor = Anchor(slot)) engine::DestroyChildren(anchor);
    // Has to follow the destruction: a pointer left here would be used by the next Unlock and
    // counted by figureCount. The index is in range because Figure returned an object.
    figures_[static_cast<size_t>(slot - 1)] = nullptr;
    Activate(SlotFace(slot) ? SlotFace(slot)->gameObject() : nullptr, false);
  }
  void OpenExit(size_t piece) {
    Activate(SpriteObject(piece), true);
    SetCollider(GameObjectAt(kExitButton), true);
    Activate(SpriteObject(kExitPiece), true);
    Activate(SpriteObject(kExitPieceB), true);
    if (auto* face = SpriteOf(sprites, kExitFace)) face->SetColor(kWhite);
  }
  // Example for stage 1: bits 1 and 2 are tab 0's normal face and tab 1's chosen face, 8 and 9 the
  // first two markers, 12 the connector between them. What lies beyond the shown stage is dimmed.
  void ShowStageTabs() {
    // Tab faces shown per stage (chosen face of the shown tab, the normal face of the others) and the stage
    // sprites 0-14 lit: a bit per sprite.
    static constexpr uint32_t kLit[ship::kStages] = {(1u << 0) | (1u << 8),
                                                     (1u << 1) | (1u << 2) | (1u << 8) | (1u << 9) | (1u << 12),
                                                     0x7FFFu & ~((1u << 7) | (1u << 11) | (1u << 14)), 0x7FFFu};
    for (int32_t tab = 0; tab < ship::kStages; ++tab) {
      Activate(SpriteObject(kFirstTabFace + 2 * static_cast<size_t>(tab)), tab == stage_);
      Activate(SpriteObject(kFirstTabFace + 2 * static_cast<size_t>(tab) + 1), tab != stage_);
      SetCollider(GameObjectAt(kFirstTabButton + static_cast<size_t>(tab)), tab == stage_);
    }
    // Runs up to the chest at 15, which matches the fifteen bits of the table; a wider range would
    // read bits the table does not set.
    for (size_t i = 0; i < kChest; ++i)
      if (auto* s = SpriteOf(sprites, i)) s->SetColor(((kLit[stage_] >> i) & 1u) != 0 ? kWhite : kBlack);
  }
  // Undoes the dimming of ShowStageTabs for one stage ahead. From stage 1 it lights face 5, marker
  // 10 and connector 13 and enables tab button 15. The last stage has no next tab, and going on
  // would reach sprites of another kind.
  void UnlockNextTab() {
    if (stage_ >= ship::kStages - 1) return;
    const size_t face = kFirstTabFace + 2 * static_cast<size_t>(stage_ + 1) + 1;
    for (size_t i :
         {face, kFirstStageMarker + static_cast<size_t>(stage_ + 1), kFirstConnector + static_cast<size_t>(stage_)})
      if (auto* s = SpriteOf(sprites, i)) s->SetColor(kWhite);
    SetCollider(GameObjectAt(kFirstTabButton + static_cast<size_t>(stage_ + 1)), true);
  }
  void SelectStage(int32_t stage, float delay) {
    // Choosing the shown stage again sends no request and leaves the map alone.
    if (stage == stage_) return;
    if (auto* b = dsb()) b->MemberCallDelayed("RequestStage", {Value(stage)}, delay);
  }

  int32_t stage_ = 0;
  // Index is the slot minus one. The objects belong to the anchors, so an entry has to be cleared
  // whenever its anchor's children are destroyed.
  std::vector<ui::QoScirptBehaviour*> figures_;
};

// The stage's reward: the chest of the shown stage, taken once the stage is completed.
class PopupShipReward : public ui::PanelBase {
 public:
  static constexpr std::string_view kClassName = "PopupShipReward";
  enum Label : size_t { kCaption, kAmount, kState };
  enum Sprite : size_t { kChest, kTakeButton };
  static constexpr std::string_view MSG_SHIP_REWARD_TAKE = "MSG_SHIP_REWARD_TAKE",
                                    MSG_SHIP_REWARD_TAKEN = "MSG_SHIP_REWARD_TAKEN",
                                    MSG_SHIP_REWARD_LOCKED = "MSG_SHIP_REWARD_LOCKED",
                                    MSG_SHIP_REWARD_AMOUNT = "MSG_SHIP_REWARD_AMOUNT";

  void OnPanelInit() { ui::GlobalStore().LocalizeLabels(gameObject(), true); }
  void Show() {
    // Clamped like stage_ in the voyage panel, with stage 0 when nothing is stored.
    const int32_t stage = std::clamp(ui::GlobalStore().GetInt("shipStage", 0), 0, ship::kStages - 1);
    const int32_t s = Lasting(ship::StageEntry(stage), 0);
    if (auto* chest = SpriteOf(sprites, kChest)) chest->SetSpriteName("box" + std::to_string(stage + 1));
    // The amount grows by 50000 a stage: stage 0 shows 50000 and stage 2 shows 150000.
    SetLabel(kAmount, Fmt(MSG_SHIP_REWARD_AMOUNT, {std::to_string(50000 * (stage + 1))}));
    // Ready means completed and not yet taken. The text tests the taken bit first, so a taken
    // reward shows as taken and not as locked.
    const bool ready = (s & ship::kCompletedBit) != 0 && (s & ship::kRewardTakenBit) == 0;
    SetLabel(kState, Msg((s & ship::kRewardTakenBit) != 0 ? MSG_SHIP_REWARD_TAKEN
                         : ready                          ? MSG_SHIP_REWARD_TAKE
                                                          : MSG_SHIP_REWARD_LOCKED));
    if (auto* button = SpriteOf(sprites, kTakeButton)) button->SetColor(ready ? kWhite : kBlack);
    ready_ = ready;
  }
  void Take() {
    // ready_ is the result of the last Show, so a dimmed button sends nothing.
    if (ready_) CallNetwork("RequestShipReward", {});
  }
  void OnRewardTaken() {
    // Show runs first to read the taken bit and dim the button, then the voyage map is redrawn if
    // it is on screen. A hidden one is left alone, since its OnPanelShow schedules the same
    // refresh.
    Show();
    if (ui::QoScirptBehaviour::IsHotUpdatePanelShown(PanelShipVoyage::kClassName))
      if (auto* panel = ui::QoScirptBehaviour::FindHotUpdatePanel(PanelShipVoyage::kClassName))
        panel->MemberCall("RefreshSlots", {});
  }
  void Close() { ui::QoScirptBehaviour::CloseHotUpdatePanel(kClassName, false); }
  bool ready() const { return ready_; }

 private:
  // False until Show has run, so Take does nothing before that.
  bool ready_ = false;
};

// Delayed calls, confirm boxes and MemberCall find methods by these strings, so a renamed method
// needs the same name here and at its callers. Methods left out, such as SpawnModel, are called
// directly in C++.
void RegisterShipPanels() {
  using F = OnePlayerMapFigure;
  engine::binding::ClassBinding<F>(ui::RegisterNativePanel<F>(std::string(F::kClassName)))
      .Method("OnPanelInit", &F::OnPanelInit)
      .Method("SetFigure", &F::SetFigure)
      .Method("ShowModelOnTexture", &F::ShowModelOnTexture)
      .Method("GetModelName", &F::GetModelName)
      .Method("GetModelNameForWeapon", &F::GetModelNameForWeapon)
      .Method("ShowMark", &F::ShowMark)
      .Method("ClearTint", &F::ClearTint)
      .Method("OnPanelClick", &F::OnPanelClick)
      .Property("player", &F::player);
  using P = PanelShipVoyage;
  engine::binding::ClassBinding<P>(ui::RegisterNativePanel<P>(std::string(P::kClassName)))
      .Method("OnPanelInit", &P::OnPanelInit)
      .Method("OnPanelShow", &P::OnPanelShow)
      .Method("OnPanelTick", &P::OnPanelTick)
      .Method("SetData", &P::SetData)
      .Method("PlaceFigures", &P::PlaceFigures)
      .Method("RefreshSlots", &P::RefreshSlots)
      .Method("RefreshCounters", &P::RefreshCounters)
      .Method("SelectStage0", &P::SelectStage0)
      .Method("SelectStage1", &P::SelectStage1)
      .Method("SelectStage2", &P::SelectStage2)
      .Method("SelectStage3", &P::SelectStage3)
      .Method("RequestStage", &P::RequestStage)
      .Method("StageStep", &P::StageStep)
      .Method("AskReset", &P::AskReset)
      .Method("ConfirmReset", &P::ConfirmReset)
      .Method("SendReset", &P::SendReset)
      .Method("OpenShop", &P::OpenShop)
      .Method("OpenRewardPopup", &P::OpenRewardPopup)
      .Method("ShowHelp", &P::ShowHelp)
      .Method("DoNothing", &P::DoNothing)
      .Method("Close", &P::Close)
      .Method("GetFurthestStage", &P::GetFurthestStage)
      .Method("CanStep", &P::CanStep)
      .Property("stage", &P::stage)
      .Property("figureCount", &P::figureCount);
  using R = PopupShipReward;
  engine::binding::ClassBinding<R>(ui::RegisterNativePanel<R>(std::string(R::kClassName)))
      .Method("OnPanelInit", &R::OnPanelInit)
      .Method("Show", &R::Show)
      .Method("Take", &R::Take)
      .Method("OnRewardTaken", &R::OnRewardTaken)
      .Method("Close", &R::Close)
      .Property("ready", &R::ready);
}

}  // namespace game::pvp
