// PanelFormation: the formation screen: six line-up slots whose models are dragged between slots or out past the
// remove line, and the picker of owned generals; the line-up is kept on the stack when the screen closes. Its rows:
// OneFormationSlot (a slot with its model, press-hold-drag-drop) and OneFormatPartner (a picker card).
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "app/Global.h"
#include "app/QoMain.h"
#include "boot/QoResourceManager.h"
#include "core/Logger.h"
#include "engine/Binding.h"
#include "engine/GameObject.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/ui/Grid.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Texture.h"
#include "game/alliance/AllianceKeys.h"
#include "game/generals/DevelopPanels.h"
#include "game/generals/DevelopRules.h"
#include "game/generals/GeneralPanels.h"
#include "game/generals/PanelSupport.h"
#include "game/home/HomePanels.h"
#include "game/protocol/GeneralProtocol.h"
#include "game/protocol/PartnerDisplay.h"
#include "game/rules/AccountKeys.h"
#include "game/rules/AllianceWarRules.h"
#include "game/rules/CountryWarRules.h"
#include "game/rules/GeneralKeys.h"
#include "game/rules/GuideRules.h"
#include "net/DynNetObject.h"
#include "ui/PanelInstance.h"
#include "ui/QoScirptBehaviour.h"

namespace game::generals {

using core::Value;
namespace gk = rules::general;

namespace {

// Every slot loop and the six-entry fight request run on this count, and it has to equal the cells
// of kColumnX times kRowY. A seventh slot, index 6, would give column 6 / 3 = 2 in SlotPosition
// and read past the two columns.
constexpr int32_t kSlots = 6;
// Pointer x below this means "take out of the line-up". The leftmost slot rectangle starts at -280
// - 75 = -355, so the line lies 35 units clear of the slots and a drop on a slot can't count as a
// removal.
constexpr int32_t kRemoveLineX = -390;
// A target that matches no slot index, so HighlightTarget switches every highlight off. The drop
// code treats it as no slot too, since it isn't below the slot count.
constexpr int32_t kNoTarget = 255;
// Names of the values kept on the behaviours for others to read: the screen puts its line-up under
// the first, and each slot puts its model and its grid under the other two. MoveGeneral and the
// picker cards read them from there, so a change of line-up or model has to be written back at
// once.
constexpr std::string_view kLineupKey = "lineup", kSlotModelKey = "slotModel", kSlotGridKey = "slotGrid";
constexpr std::string_view kSlotLocked = "MSG_FORMATION_SLOT_LOCKED", kLeaderStays = "MSG_FORMATION_LEADER_STAYS",
                           kMutex = "MSG_FORMATION_MUTEX", kFull = "MSG_FORMATION_FULL",
                           kEmptyLineup = "MSG_FORMATION_EMPTY";
// Account level each slot needs, by slot index. ApplyLock compares with "less than", so with 1
// here a level 0 account finds the slot locked and a level 1 account finds it open.
constexpr int32_t kUnlockLevels[kSlots] = {1, 1, 1, 1, 1, 1};
// The hint arrows over a slot's model: the record's list (an entry above 0 flags its index), two Global ints that
// hold them back (a suppression count, and mode 1), the arrows the row has.
constexpr std::string_view kHintFlags = "hintFlags", kHintSuppress = "hintSuppress", kHintMode = "hintMode";
constexpr size_t kHintArrows = 3;
constexpr int kModelDepth = 60;
// A fight prepared by an entry panel: its battle type and flag (PvP sides, then NPC sides), and the target the
// fight request names after the line-up (the arena's opponent rank, or the entry panel's list).
constexpr std::string_view kActiveBattleType = "activeBattleType", kPendingBattleFlag = "pendingBattleFlag",
                           kTeamBattleType = "pendingTeamBattleType", kTeamBattleFlag = "pendingTeamBattleFlag",
                           kArenaTargetRank = "arenaTargetRank", kBattleTarget = "pendingBattleTarget",
                           kFightButton = "FightButton";
// Zero is a real battle type (the duel), so "no battle" has to be -1, and tests on a pending
// battle must ask for 0 or more instead of non-zero.
constexpr int32_t kArenaBattle = 2, kDuelBattle = 0, kChallengeBattle = 1, kTowerBattle = 3, kAllyWarBattle = 5,
                  kCountryWarBattle = rules::countrywar::kBattleType;
constexpr std::string_view kChallengeLevelId = "challengeLevelId", kTowerBattleFloor = "towerBattleFloor";
// The six slots: two columns of three, slot r and r + 3 on row r.
constexpr float kColumnX[2] = {-280, -110}, kRowY[3] = {150, 15, -120};
// Half sizes are kept under half the slot spacing so that rectangles never overlap: columns stand
// 170 apart against a width of 150, rows 135 apart against a height of 130. A pointer position
// therefore falls in one slot at most.
constexpr float kSlotHalfWidth = 75, kSlotHalfHeight = 65;

// Slots run down the first column, then down the second: slot 4 gives column 4 / 3 = 1 and row 4 %
// 3 = 1, so (-110, 15). The argument must be 0 to 5, as nothing checks it before it indexes the
// tables.
engine::Vector3 SlotPosition(int32_t slot) {
  return {kColumnX[slot / 3], kRowY[slot % 3], 0};
}

// Gives each slot's drop rectangle as a list of left, right, top, bottom, keyed by slot index.
// Slot 0 at (-280, 150) becomes -355, -205, 215, 85. The top is the larger number because y grows
// upwards. RectsOf turns the map back into plain integers on the row's side.
Value SlotRects() {
  Value rects = Value::MakeMap();
  for (int32_t k = 0; k < kSlots; ++k) {
    const engine::Vector3 at = SlotPosition(k);
    Value rect = Value::MakeList();
    for (float v : {at.x - kSlotHalfWidth, at.x + kSlotHalfWidth, at.y + kSlotHalfHeight, at.y - kSlotHalfHeight})
      rect.AsList().push_back(Value(static_cast<int32_t>(v)));
    rects.AsMap().Set(int64_t{k}, rect);
  }
  return rects;
}
// Reads what SlotRects wrote after it has passed through a script value. A value that isn't a map
// gives no rectangles, and string keys are skipped because only integer keys can name a slot.
std::map<int32_t, std::vector<int32_t>> RectsOf(const Value& value) {
  std::map<int32_t, std::vector<int32_t>> rects;
  if (!value.IsMap()) return rects;
  for (const auto& [key, rect] : value.AsMap())
    if (auto k = key.IsString() ? std::nullopt : std::optional<int64_t>(key.AsInt()))
      rects[static_cast<int32_t>(*k)] = IntList(rect);
  return rects;
}
Value ListValue(const std::vector<int32_t>& ids) {
  Value list = Value::MakeList();
  for (int32_t id : ids) list.AsList().push_back(Value(id));
  return list;
}
// Looked up anew for each call instead of being kept, so a row never holds a pointer to a screen
// that has since closed. The result can be null.
ui::QoScirptBehaviour* Formation() {
  return ui::QoScirptBehaviour::FindHotUpdatePanel(key::PanelFormation);
}
// Calls a member by name, so the name and the argument order must agree with the bindings in
// RegisterFormation; the compiler can't check either. A null behaviour makes the call do nothing.
// The span only borrows the argument vector, which lives until the call returns.
void CallOn(ui::QoScirptBehaviour* b, std::string_view member, const std::vector<Value>& args) {
  if (b) b->MemberCall(member, std::span<const Value>(args.data(), args.size()));
}
void CallFormation(std::string_view member, std::vector<Value> args) {
  CallOn(Formation(), member, args);
}
// The model file of a general standing on a slot: its own grade, relic and the leader's looks.
std::string SlotModelName(int32_t id) {
  auto* record = General(id);
  // Without a record all the display values fall to 0. The look and the costume are read only for
  // the player's own leader and stay 0 for other generals, even if their record carries such
  // entries.
  const int32_t grade = record ? record->GetInt(gk::shengPin, 0) : 0;
  const int32_t skinLevel = record ? record->GetMapInt(gk::extraValues, gk::wornRelicLevelEntry, 0) : 0;
  const int32_t look = record && IsOwnLeader(id) ? record->GetMapInt(gk::extraValues, gk::skinEntry, 0) : 0;
  const int32_t costume = record && IsOwnLeader(id) ? record->GetMapInt(gk::extraValues, gk::lookGradeEntry, 0) : 0;
  return protocol::GetModelNameForWeapon(protocol::CharColumnsFromGlobal(), id, grade, skinLevel, look, costume);
}

// The indexes of a record's hint flags that are raised.
std::vector<int32_t> RaisedHints(const net::DynNetObject* record) {
  std::vector<int32_t> raised;
  if (!record) return raised;
  const std::vector<int32_t> flags = IntList(record->GetObject(kHintFlags, Value()));
  for (size_t i = 0; i < flags.size(); ++i)
    if (flags[i] > 0) raised.push_back(static_cast<int32_t>(i));
  return raised;
}

}  // namespace

// OneHintArrows: one bobbing arrow per raised hint index (at most three) over a slot's model.
class OneHintArrows : public ui::PanelBase {
 public:
  static constexpr std::string_view kClassName = "OneHintArrows";

  // Only the number of indexes counts, not which they are: indexes 1 and 3 light arrows A0 and A1
  // and turn A2 off. Five raised hints light the three arrows there are.
  void SetData(Value indexes) {
    const size_t raised = IntList(indexes).size();
    auto* arrows = gameObject() ? gameObject()->FindChild("Arrows") : nullptr;
    if (!arrows) return;
    for (size_t i = 0; i < kHintArrows; ++i)
      if (auto* arrow = arrows->FindChild("A" + std::to_string(i))) arrow->SetActive(i < raised);
  }
};

// A press moves the model from the slot's grid to the drag layer, drag events make it follow the
// pointer and keep the target slot up to date, and the release ends in Drop, which picks between
// removal, a move and going back. The slot doesn't edit the line-up itself: it reports to the
// screen, which answers through SetGeneral or AdoptModel, often before the report has returned.
class OneFormationSlot : public ui::PanelBase {
 public:
  static constexpr std::string_view kClassName = "OneFormationSlot";

  // Prepares the slot before use: the rectangles, the remove line and the lock are set only here,
  // while SetGeneral and AdoptModel change just the occupant. The screen passes general 0, so
  // nothing is spawned at this point and the models come with the Refresh that follows.
  void SetData(int32_t slotIndex, int32_t generalId, Value dragParent, int32_t removeLineX, int32_t slotCount,
               Value slotRects, Value lineup) {
    slotIndex_ = slotIndex;
    dragParent_ = engine::Handle<engine::GameObject>(dragParent.ObjectAs<engine::GameObject>());
    removeLineX_ = removeLineX;
    slotCount_ = slotCount;
    rects_ = RectsOf(slotRects);
    // Stored as a weak value: the scene tree owns the grid and the models, and the keys on the
    // behaviour only point to them.
    if (auto* b = dsb()) b->SetObject(std::string(kSlotGridKey), Value::Weak(Grid()));
    generalId_ = generalId;
    UpdateMovable();
    ApplyLock();
    if (generalId_ >= 1) {
      SpawnModel(generalId_, {0, 0, -35});
      ShowType(true);
      RefreshCombinationMark(IntList(lineup));
    } else {
      ShowType(false);
    }
  }
  // Replaces the occupant by emptying the grid and spawning anew; an id below 1 leaves the slot
  // empty. Only children of the grid are destroyed, so a model that a press has moved to the drag
  // layer survives this and must be dealt with by whoever handles the drop.
  void SetGeneral(int32_t generalId, Value lineup) {
    generalId_ = generalId;
    UpdateMovable();
    // Destroyed at once instead of at the end of the frame, so the old model is gone before the
    // new one is put in the same grid. The handle is emptied next, so that nothing goes on using
    // the old model.
    if (auto* grid = Grid()) app::Global::DestroyChildrenImmediate(grid);
    model_ = {};
    Show("Lock", false);
    if (generalId_ < 1) {
      ShowType(false);
      Show("ComboMark", false);
      return;
    }
    SpawnModel(generalId_, {0, 0, -35});
    ShowType(true);
    RefreshCombinationMark(IntList(lineup));
  }
  // Takes over the model of a general that came from another slot, as it stands, instead of spawning a new one.
  void AdoptModel(Value modelValue, int32_t generalId, Value lineup) {
    if (generalId < 1) {
      ShowType(false);
      return;
    }
    auto* model = modelValue.ObjectAs<engine::GameObject>();
    auto* grid = Grid();
    // The model may come from the drag layer or from the other slot's grid, so its parent and its
    // place are both set again. The slot's former model isn't destroyed here: in a swap the other
    // slot adopts it, and the caller has to make both calls.
    if (model && grid) {
      model->SetParent(grid, false);
      model->SetLocalPosition({0, 0, -35});
      Reposition();
    }
    generalId_ = generalId;
    UpdateMovable();
    model_ = engine::Handle<engine::GameObject>(model);
    // The key must follow the handle, because the next MoveGeneral takes the model from the key
    // and not from model_.
    if (auto* b = dsb()) b->SetObject(std::string(kSlotModelKey), model ? Value::Weak(model) : Value());
    ShowType(true);
    RefreshCombinationMark(IntList(lineup));
  }
  // Empties only the slot's own view. The screen's line-up still holds the general, so the next
  // Refresh would bring it back unless the line-up is changed too.
  void Clear() {
    if (auto* model = model_.Get()) engine::DestroyImmediate(model);
    model_ = {};
    generalId_ = 0;
    ShowType(false);
  }
  void Reposition() {
    if (auto* g = Grid() ? Grid()->GetComponent<engine::ui::UIGrid>() : nullptr) g->repositionNow = true;
  }
  void ShowDetail() {
    if (!Formation()) {
      core::Logger::LogWarning("formatMenu is null");
      return;
    }
    CallFormation("ShowGeneralDetail", {Value(generalId_), Value(true), PositionValue()});
  }
  void HideDetail() { CallFormation("ShowGeneralDetail", {Value(generalId_), Value(false), PositionValue()}); }

  // The slot under the pointer, told to the formation screen whatever it is.
  void HitTest() {
    targetSlot_ = 0;
    targetSlot_ = SlotAt(rects_, app::QoMain::GetPointerX(), app::QoMain::GetPointerY());
    CallFormation("HighlightTarget", {Value(originSlot_), Value(targetSlot_)});
  }

  // The guard on pressed_ keeps a repeated press from moving the model again or resetting the
  // origin and the timer in the middle of a hold. A locked slot ignores both press and release. On
  // release Drop runs first, so the screen still counts as dragging while the line-up changes.
  void OnPanelPress(bool pressed) {
    if (locked_) return;
    if (pressed) {
      if (!pressed_) {
        if (auto* model = model_.Get(); model && dragParent_.Get()) model->SetParent(dragParent_.Get());
        pressTimer_ = kPressTimerStart;
        pressed_ = true;
        originSlot_ = slotIndex_;
        // Minus one means the pointer hasn't been tested yet. A press released without any drag
        // keeps it, and Drop then puts the model back instead of moving it to a slot left over
        // from an earlier drag.
        targetSlot_ = -1;
      }
      CallFormation("SetDragging", {Value(true)});
      return;
    }
    Drop();
    CallFormation("SetDragging", {Value(false)});
  }
  // The timer only runs while the slot is held. Once it passes the threshold the drag is armed,
  // and stays so until Drop clears it.
  void OnPanelTick(float dt) {
    if (!pressed_) return;
    pressTimer_ += dt;
    if (pressTimer_ > kPressArmedAbove) dragArmed_ = true;
  }
  void OnPanelDrag(Value delta) {
    const std::vector<float> d = Floats(delta);
    const bool still = d.size() < 2 || (d[0] == 0 && d[1] == 0);
    auto* model = model_.Get();
    // A drag event with no movement is dropped until the hold has armed the drag; any real
    // movement goes through at once. The general and the model are tested separately, because a
    // slot whose model failed to load still has its general.
    if (locked_ || generalId_ < 1 || !model || (still && !dragArmed_)) return;
    const float x = app::QoMain::GetPointerX(), y = app::QoMain::GetPointerY();
    // The same pointer coordinates serve as the model's local position here, as the x held against
    // the remove line and as the point tested against the slot rectangles, so the drag layer and
    // the slots have to share one coordinate space. Depth -60 sets the dragged model apart from
    // the resting ones at -35.
    model->SetLocalPosition({x, y, -60});
    // Fifty units between the two tests keep the remove zone from flickering: it turns on below
    // -390 and off above -340. At x = -360 neither branch runs and the zone stays as it was. The
    // leader isn't movable and so never lights it, but HitTest still runs for it, as the leader
    // may change slots.
    if (static_cast<int32_t>(x) < removeLineX_) {
      if (movable_) CallFormation("SetRemoveZone", {Value(true), Value(-1), Value(slotIndex_)});
    } else if (static_cast<int32_t>(x) > removeLineX_ + 50) {
      if (movable_) {
        CallFormation("SetRemoveZone", {Value(false), Value(-1), Value(slotIndex_)});
        ShowType(false);
      }
      Reposition();
    }
    HitTest();
  }

  int32_t generalId() const { return generalId_; }
  bool movable() const { return movable_; }
  bool dragArmed() const { return dragArmed_; }
  bool locked() const { return locked_; }

 private:
  // Decides by the pointer's place at the release: past the remove line, on another slot, or
  // anywhere else. The drag flags are cleared first, so no tick or motionless drag event counts as
  // part of the old hold.
  void Drop() {
    dragArmed_ = pressed_ = false;
    auto* model = model_.Get();
    const int32_t x = static_cast<int32_t>(app::QoMain::GetPointerX());
    if (x < removeLineX_) {
      if (movable_) {
        CallFormation("SetRemoveZone", {Value(false), Value(slotIndex_), Value(slotIndex_)});
        generalId_ = 0;
        if (model) engine::DestroyImmediate(model);
        model_ = {};
        if (auto* grid = Grid()) app::Global::DestroyChildrenImmediate(grid);
      } else {
        // The leader's model still hangs under the drag layer after the press, so it has to be put
        // back in the grid by hand before the grid lays it out.
        if (model && Grid()) model->SetParent(Grid());
        Tip(ui::GlobalStore().GetMsg(kLeaderStays));
        Reposition();
      }
    } else {
      // Removed slot -1 only switches the zone off; the line-up stays as it is.
      CallFormation("SetRemoveZone", {Value(false), Value(-1), Value(slotIndex_)});
      // Three cases count as no move: the slot it came from, -1 when no drag took place, and a
      // number of slotCount_ or more. From slot 2, target 4 is a move, while 2, -1 and 255 all put
      // the model back.
      if (targetSlot_ != originSlot_ && targetSlot_ != -1 && targetSlot_ < slotCount_) {
        // Has to come before the call, since MoveGeneral finds the dragged model only through this
        // key.
        if (auto* b = dsb()) b->SetObject(std::string(kSlotModelKey), Value::Weak(model));
        CallFormation("MoveGeneral", {Value(originSlot_), Value(targetSlot_)});
      } else {
        if (model && Grid()) model->SetParent(Grid());
        // The drag hid the type icon, so it is shown again here, though only if the slot holds a
        // general.
        ShowType(generalId_ >= 1);
      }
    }
    Reposition();
    originSlot_ = targetSlot_ = 0;
    // The handle is read again instead of using the pointer from the top: by now the screen may
    // have destroyed the dragged model or handed this slot another one. What is left goes from the
    // drag depth back to -35, with its x and y kept.
    if (auto* m = model_.Get()) {
      const engine::Vector3 p = m->localPosition();
      m->SetLocalPosition({p.x, p.y, -35});
    }
  }
  // The leader stays in the line-up: dragged away it comes back.
  void UpdateMovable() {
    if (!Account()) return;
    movable_ = !IsOwnLeader(generalId_);
  }
  // The slot starts locked and stays locked while there is no account, so input is refused until
  // the level is known. The clamp keeps an odd slot index inside the level table.
  void ApplyLock() {
    if (!Account()) return;
    const int32_t unlock = kUnlockLevels[std::clamp(slotIndex_, 0, kSlots - 1)];
    locked_ = AccountInt(rules::account::LV) < unlock;
    Show("Lock", locked_);
    if (locked_)
      if (auto* l = At("Lock/Text") ? At("Lock/Text")->GetComponent<engine::ui::UILabel>() : nullptr)
        l->SetText(Format(ui::GlobalStore().GetMsg(kSlotLocked), {std::to_string(unlock)}));
  }
  // A failed load leaves model_ empty while the slot keeps its general, which is why the press,
  // drag and drop code tests the model each time. The caller empties the grid beforehand, as this
  // only adds.
  void SpawnModel(int32_t id, engine::Vector3 at) {
    auto* grid = Grid();
    if (!grid) return;
    auto prefab = boot::QoResourceManager::LoadActor(SlotModelName(id));
    if (!prefab) return;  // logged by the loader
    engine::GameObject* model = engine::GameObject::Instantiate(prefab->prototype(), engine::Vector3{}, {});
    model->SetParent(grid);
    model->SetLocalPosition(at);
    // A general without a scale entry in the table is drawn at scale 1. The z scale is always 1,
    // as only width and height change.
    const float s = ui::GlobalStore().GetCsvFloat(gk::ST_Char, std::to_string(id), "scale").value_or(1.0f);
    model->SetLocalScale({s, s, 1});
    for (auto* skeleton : model->GetComponentsInChildren<engine::anim::SkeletonAnimation>(true))
      skeleton->SetDepth(kModelDepth);
    model_ = engine::Handle<engine::GameObject>(model);
    // Published weakly, as soon as the model is placed, so that the screen can hand it to another
    // slot or destroy it.
    if (auto* b = dsb()) b->SetObject(std::string(kSlotModelKey), Value::Weak(model));
    auto* record = General(id);
    const std::vector<int32_t> hints = RaisedHints(record);
    // All three conditions must hold: at least one raised flag, a suppression count of exactly 0,
    // and a mode other than 1. The arrows hang under the model, so they move and vanish with it.
    // They are made only at the spawn; a flag raised later shows after the next redraw.
    if (!hints.empty() && ui::GlobalStore().GetInt(kHintSuppress, 0) == 0 &&
        ui::GlobalStore().GetInt(kHintMode, 0) != 1)
      if (auto* arrows = ui::QoScirptBehaviour::NewInstance(key::OneHintArrows, model, {68, 42, 0})) {
        arrows->gameObject()->SetLocalScale({0.9f, 0.9f, 1});
        CallOn(arrows, "SetData", {ListValue(hints)});
      }
    // The grade's and the relic's glows on the model's bones.
    const int32_t grade = record ? record->GetInt(gk::shengPin, 0) : 0;
    const int32_t skinLevel = record ? record->GetMapInt(gk::extraValues, gk::wornRelicLevelEntry, 0) : 0;
    const int32_t costume = record && IsOwnLeader(id) ? record->GetMapInt(gk::extraValues, gk::lookGradeEntry, 0) : 0;
    CallProcessNetwork("AttachPartnerBoneEffects", {Value::Weak(model), Value(id), Value(grade), Value(skinLevel),
                                                    Value::Weak(model), Value(costume)});
  }
  // Lit while every combination partner of the general stands in the line-up (an entry of 10000 or more names
  // two alternatives); the first entry is the general itself.
  void RefreshCombinationMark(const std::vector<int32_t>& lineup) {
    const std::vector<int32_t> partners = CharList(generalId_, "partnersHeTi");
    auto* mark = At("ComboMark") ? At("ComboMark")->GetComponent<engine::ui::UISprite>() : nullptr;
    Show("ComboMark", !partners.empty());
    if (partners.empty() || !mark) return;
    auto holds = [&](int32_t id) { return std::find(lineup.begin(), lineup.end(), id) != lineup.end(); };
    for (size_t i = partners.size(); i-- > 1;) {
      const int32_t entry = partners[i];
      const bool met = entry < 10000 ? holds(entry) : (holds(entry / 10000) || holds(entry % 10000));
      if (!met) {
        mark->SetColor({0, 0, 0, 1});
        return;
      }
      mark->SetColor({1, 1, 1, 1});
    }
  }
  void ShowType(bool shown) {
    if (auto* type = At("TypeIcon")) {
      type->SetActive(shown);
      if (auto* s = type->GetComponent<engine::ui::UISprite>(); s && shown)
        s->SetSpriteName("type" + std::to_string(CharInt(generalId_, "Type")));
    }
  }
  Value PositionValue() const {
    const engine::Vector3 p = gameObject() ? gameObject()->localPosition() : engine::Vector3{};
    return Value(core::ValueList{Value(p.x), Value(p.y), Value(p.z)});
  }
  // A value that isn't a list gives an empty result, which OnPanelDrag takes as no movement.
  // Entries that aren't numbers become 0, so the positions of the others don't shift.
  static std::vector<float> Floats(const Value& v) {
    std::vector<float> out;
    if (v.IsList())
      for (const Value& e : v.AsList()) out.push_back(static_cast<float>(e.ToDouble().value_or(0)));
    return out;
  }
  engine::GameObject* At(std::string_view p) const { return gameObject() ? gameObject()->FindChild(p) : nullptr; }
  engine::GameObject* Grid() const { return At("ModelGrid"); }
  void Show(std::string_view p, bool shown) const {
    if (auto* o = At(p)) o->SetActive(shown);
  }

  int32_t slotIndex_ = 0, generalId_ = 0, removeLineX_ = kRemoveLineX, slotCount_ = kSlots;
  int32_t originSlot_ = -1, targetSlot_ = -1;
  bool locked_ = true, movable_ = true, pressed_ = false, dragArmed_ = false;
  float pressTimer_ = kPressTimerStart;
  std::map<int32_t, std::vector<int32_t>> rects_;
  engine::Handle<engine::GameObject> dragParent_, model_;
};

// A picker card works by click: it asks the screen to add or remove its general, and the screen
// then sends the new line-up to all the cards through RefreshLineupMark. The card holds no line-up
// of its own, only whether its general is in it.
class OneFormatPartner : public ui::PanelBase {
 public:
  static constexpr std::string_view kClassName = "OneFormatPartner";

  void SetData(Value recordValue, Value position, Value parent, Value slotRects, int32_t slotCount, Value lineup) {
    (void)position;
    (void)parent;
    // A value that isn't a record leaves the card untouched, so nothing below has to test the
    // record again.
    auto* record = net::AsRecord(recordValue);
    if (!record) return;
    rects_ = RectsOf(slotRects);
    slotCount_ = slotCount;
    generalId_ = record->GetInt(gk::partnerId, 0);
    movable_ = !IsOwnLeader(generalId_);
    const std::vector<int32_t> ids = IntList(lineup);
    const bool in = std::find(ids.begin(), ids.end(), generalId_) != ids.end();
    if (auto* o = gameObject()) o->SetName(FormatCardName(generalId_, in));
    RefreshLineupMark(lineup);
    Text("Name", ui::GlobalStore().GetCsvString(gk::ST_Char, std::to_string(generalId_), "name"));
    ShowLevelDigits(record->GetInt(gk::level, 1));
    if (auto* stars = At("Stars")) {
      int32_t i = 0;
      // Whole-number division: a star that is only partly earned isn't counted, and the children
      // past the count are switched off.
      const int32_t count = record->GetInt(gk::starValue, 0) / gk::kStarUnit;
      for (auto* star : stars->children()) star->SetActive(i++ < count);
    }
    if (auto* type = At("Type") ? At("Type")->GetComponent<engine::ui::UISprite>() : nullptr)
      type->SetSpriteName("type" + std::to_string(CharInt(generalId_, "Type")));
    CallProcessNetwork(
        "LoadOwnPartnerImage",
        {Value(generalId_), Value::Weak(At("Head") ? At("Head")->GetComponent<engine::ui::UITexture>() : nullptr),
         Value(0)});
    // The promotion grade's background and diamonds; the row then stands over the head wherever the band put it.
    Value diamonds = Value::MakeList();
    for (int32_t i = 0; i < kDiamonds; ++i) diamonds.AsList().push_back(Value::Weak(SpriteAt(DiamondPath(i))));
    CallProcessNetwork("SetQualityFrame", {Value(record->GetInt(gk::shengPin, 0)), Value::Weak(SpriteAt("QualityBg")),
                                           Value(), diamonds, Value::Weak(At("Diamonds"))});
    if (auto* row = At("Diamonds")) row->SetLocalPosition(kDiamondRow);
  }
  // Without an account the current mark is kept instead of being cleared.
  void RefreshLineupMark(Value lineup) {
    if (!Account()) return;
    const std::vector<int32_t> ids = IntList(lineup);
    SetLineupMark(std::find(ids.begin(), ids.end(), generalId_) != ids.end());
  }
  void SetLineupMark(bool in) {
    inLineup_ = in;
    if (auto* o = At("InLineup")) o->SetActive(in);
    if (auto* o = At("Selected")) o->SetActive(in);
  }
  // Origin -1 says that the pick comes from no slot. The target is set to -1 before the lookup,
  // and only a number below the slot count is passed on to the screen.
  void HitTest() {
    targetSlot_ = -1;
    targetSlot_ = SlotAt(rects_, app::QoMain::GetPointerX(), app::QoMain::GetPointerY());
    if (targetSlot_ < slotCount_) CallFormation("HighlightTarget", {Value(-1), Value(targetSlot_)});
  }
  void OnPanelClick() {
    if (inLineup_) {
      // The leader is stopped here with its message before the screen is asked. RemoveGeneral
      // makes the same test again, since it can be called by name without a card.
      if (!movable_) {
        Tip(ui::GlobalStore().GetMsg(kLeaderStays));
        return;
      }
      CallFormation("RemoveGeneral", {Value(generalId_)});
      inLineup_ = false;
      return;
    }
    // Read before the guide is moved on, because NextTutorial can change the line number. The
    // check at the end needs both facts: that the pick began on the line-up line and that the
    // guide now stands one line further.
    const bool guided = ui::GlobalStore().GetInt(menustore::guideActive, 0) > 0 &&
                        ui::GlobalStore().GetInt(menustore::guideLine, 0) == rules::guide::kLineupGuideLine;
    if (guided)
      if (auto* guide = ui::QoScirptBehaviour::FindHotUpdatePanel(protocol::generalpanel::TutorialGuide))
        guide->MemberCall("NextTutorial");
    app::QoMain::PlaySoundSingle(ui::GlobalStore().GetCsvString(gk::ST_Char, std::to_string(generalId_), "Char_Sound"));
    const int32_t mutex = CharInt(generalId_, "mutex");
    auto* formation = Formation();
    // Read from the screen's stored copy, not from the account, so generals added or removed since
    // the screen opened count in the conflict test. With no screen found the list is empty and
    // nothing conflicts.
    const std::vector<int32_t> lineup =
        formation ? IntList(formation->GetObject(std::string(kLineupKey))) : std::vector<int32_t>{};
    // A mutex of 0 or less means that the general has no rival. The message names the rival
    // already in the line-up first, then the clicked general.
    if (mutex > 0 && std::find(lineup.begin(), lineup.end(), mutex) != lineup.end()) {
      Tip(Format(ui::GlobalStore().GetMsg(kMutex),
                 {ui::GlobalStore().GetCsvString(gk::ST_Char, std::to_string(mutex), "name"),
                  ui::GlobalStore().GetCsvString(gk::ST_Char, std::to_string(generalId_), "name")}));
      return;
    }
    CallFormation("AddGeneral",
                  {Value(generalId_), Value(core::ValueList{Value(app::QoMain::GetPointerX()),
                                                            Value(app::QoMain::GetPointerY()), Value(-35.0f)})});
    inLineup_ = true;
    // The guide's line-up line ends with this pick (its last row saved the next line): the screen keeps the
    // line-up and closes, back to the city where the guide points next.
    if (guided && ui::GlobalStore().GetInt(menustore::guideLine, 0) == rules::guide::kLineupGuideLine + 1)
      CallFormation("Close", {});
  }
  int32_t generalId() const { return generalId_; }
  bool outOfLineup() const { return !inLineup_; }

 private:
  static constexpr int32_t kDiamonds = 5, kDigits = 3;
  static constexpr engine::Vector3 kDiamondRow{-110, 34, 0}, kDigitsAt{28, -14, 0};
  static std::string DiamondPath(int32_t i) { return "Diamonds/D" + std::to_string(i); }
  engine::ui::UISprite* SpriteAt(std::string_view path) const {
    auto* o = At(path);
    return o ? o->GetComponent<engine::ui::UISprite>() : nullptr;
  }
  // The level one digit sprite a character, each at its picture's size; the row shifts by the digits it shows.
  void ShowLevelDigits(int32_t level) {
    auto* digits = At("LevelDigits");
    if (!digits) return;
    const std::string text = std::to_string(level);
    for (int32_t i = 0; i < kDigits; ++i) {
      auto* sprite = SpriteAt("LevelDigits/D" + std::to_string(i));
      if (!sprite) continue;
      const bool shown = static_cast<size_t>(i) < text.size();
      sprite->gameObject()->SetActive(shown);
      if (shown) {
        sprite->SetSpriteName(std::string(1, text[static_cast<size_t>(i)]));
        sprite->MakePixelPerfect();
      }
    }
    // Laid out at once, after the digits have been switched on or off, so that the spacing follows
    // the digits now visible.
    if (auto* grid = digits->GetComponent<engine::ui::UIGrid>()) grid->Reposition();
    const float shift = static_cast<float>(kDigits - static_cast<int32_t>(text.size())) * 7.5f - 7.5f;
    digits->SetLocalPosition({kDigitsAt.x + shift, kDigitsAt.y, kDigitsAt.z});
  }
  engine::GameObject* At(std::string_view p) const { return gameObject() ? gameObject()->FindChild(p) : nullptr; }
  void Text(std::string_view p, std::string text) {
    if (auto* l = At(p) ? At(p)->GetComponent<engine::ui::UILabel>() : nullptr) l->SetText(std::move(text));
  }
  int32_t generalId_ = 0, slotCount_ = kSlots, targetSlot_ = -1;
  bool movable_ = true, inLineup_ = false;
  std::map<int32_t, std::vector<int32_t>> rects_;
};

// lineup_ is a working copy of the account's line-up. An edit changes it, writes it out with
// StoreLineup and then redraws with Refresh, or with two AdoptModel calls and RefreshMarks after a
// swap. The account's own list isn't touched: the copy is sent off by Close, or goes along with a
// fight request from Fight.
class PanelFormation : public ui::PanelBase {
 public:
  static constexpr std::string_view kClassName = "PanelFormation";

  void OnPanelInit() {
    ui::GlobalStore().LocalizeLabels(gameObject(), true);
    MakeSlots();
  }
  // The first show can come before the init: the slots are made by whichever runs first.
  void MakeSlots() {
    // Runs only on an empty holder, so calling it twice makes no second set. The slots are created
    // in index order, and the other methods take a slot's place among these children as its index.
    auto* holder = At("Slots");
    if (holder && holder->children().empty())
      for (int32_t i = 0; i < kSlots; ++i)
        if (auto* slot = ui::QoScirptBehaviour::NewInstance(key::OneFormationSlot, holder, SlotPosition(i)))
          slot->gameObject()->SetName("Slot" + std::to_string(i));
  }
  void OnPanelShow() {
    MakeSlots();
    // Each show starts from the account's line-up, so edits that were never sent are dropped. A
    // leftover saving_ is cleared too, or a late answer could close the newly opened screen.
    lineup_ = IntList(AccountObject(rules::account::lineup));
    saving_ = false;
    StoreLineup();
    // The order matters: SetData gives the slots their rectangles and locks, BuildPicker makes the
    // cards, and only then can Refresh fill the slots and mark the cards.
    const auto slots = Slots();
    for (size_t i = 0; i < slots.size(); ++i)
      CallOn(slots[i], "SetData",
             {Value(static_cast<int32_t>(i)), Value(0), Value::Weak(At("DragLayer")), Value(kRemoveLineX),
              Value(kSlots), SlotRects(), ListValue(lineup_)});
    BuildPicker();
    Refresh();
    Show(kFightButton, PendingBattle() >= 0);
  }

  // The battle type of the fight this screen was opened for; -1 when none.
  static int32_t PendingBattle() {
    auto& global = ui::GlobalStore();
    if (global.GetInt(kPendingBattleFlag, 0) == 1) return global.GetInt(kActiveBattleType, -1);
    if (global.GetInt(kTeamBattleFlag, 0) == 1) return global.GetInt(kTeamBattleType, -1);
    return -1;
  }
  // Starts the prepared fight with this line-up: six slots (empty ones 0), then the target.
  void Fight() {
    // Taken once at the start, because the branches clear the flags it is worked out from; asked
    // again later it would give -1.
    const int32_t battleType = PendingBattle();
    if (battleType < 0) return;
    if (lineup_.empty()) {
      Tip(ui::GlobalStore().GetMsg(kEmptyLineup));
      return;
    }
    // A line-up of 1001 and 1002 becomes 1001, 1002, 0, 0, 0, 0, so whatever is added after the
    // slots always has the same position. Only the duel and the server request use this list; the
    // two war branches send just the generals present.
    Value values = Value::MakeList();
    for (int32_t i = 0; i < kSlots; ++i)
      values.AsList().push_back(Value(i < static_cast<int32_t>(lineup_.size()) ? lineup_[static_cast<size_t>(i)] : 0));
    auto& global = ui::GlobalStore();
    if (battleType == kDuelBattle) {
      // A duel's line-up goes to the negotiation; the stack starts the fight once both sides have sent theirs.
      global.SetInt(kPendingBattleFlag, 0);
      CallProcessNetwork("SendPvpLineup", {Value(battleType), values});
      CloseNow();
      return;
    }
    if (battleType == kAllyWarBattle) {
      // The line-up joins the area's fight as a troop: the generals by commas, then the area.
      std::string ids;
      // Builds "1001,1002" without a trailing comma. Without an area record, area 0 goes with it.
      for (int32_t id : lineup_) ids += (ids.empty() ? "" : ",") + std::to_string(id);
      auto* area = net::AsRecord(global.GetObject(alliance::war::AllyWarBattleArea, Value()));
      global.SetInt(kTeamBattleFlag, 0);
      CallProcessNetwork("RequestAllyWarJoin",
                         {Value(ids), Value(area ? area->GetInt(rules::allywar::field::areaId, 0) : 0)});
      CloseNow();
      return;
    }
    if (battleType == kCountryWarBattle) {
      // The line-up joins the country war as the player's actor; the stack answers with the line choice.
      Value ids = Value::MakeList();
      for (int32_t id : lineup_) ids.AsList().push_back(Value(id));
      global.SetInt(kPendingBattleFlag, 0);
      CallProcessNetwork("RequestCountryWarJoin", {ids});
      CloseNow();
      return;
    }
    if (battleType == kArenaBattle) {
      // One value follows the six slots, so the arena sends seven: 1001, 1002, 0, 0, 0, 0, rank.
      // The tower sends its floor in that same place, and the challenge sends eight, with the
      // level in front and 0 at the end.
      values.AsList().push_back(Value(global.GetInt(kArenaTargetRank, 0)));
    } else if (battleType == kChallengeBattle) {
      // The level first, as its sweep sends it, then the slots and 0: a fight, not a sweep.
      values.AsList().insert(0, Value(global.GetInt(kChallengeLevelId, 0)));
      values.AsList().push_back(Value(0));
    } else if (battleType == kTowerBattle) {
      values.AsList().push_back(Value(global.GetInt(kTowerBattleFloor, 0)));
    } else {
      Value target = global.GetObject(kBattleTarget, Value());
      if (target.IsList())
        for (const Value& v : target.AsList()) values.AsList().push_back(v);
    }
    // Clearing both flags uses up the prepared fight: the next time the screen opens, the fight
    // button stays hidden until a flag is raised again.
    global.SetInt(kPendingBattleFlag, 0);
    global.SetInt(kTeamBattleFlag, 0);
    CallProcessNetwork("RequestServerBattle", {Value(battleType), values});
    // A guide line that led here (the arena's) goes on to the fight's result.
    if (global.GetInt(menustore::guideActive, 0) > 0)
      if (auto* guide = ui::QoScirptBehaviour::FindHotUpdatePanel(protocol::generalpanel::TutorialGuide))
        guide->MemberCall("NextTutorial");
    // Uses CloseNow and not Close: the line-up has gone out with the request, so the screen
    // doesn't send it to be kept or wait for an answer.
    CloseNow();
  }

  // Draws all the slots from the line-up, passing 0 to those past its end. Every model is
  // destroyed and spawned again, which is why a swap avoids this and has the slots adopt the
  // models.
  void Refresh() {
    const auto slots = Slots();
    for (size_t i = 0; i < slots.size(); ++i)
      CallOn(slots[i], "SetGeneral", {Value(i < lineup_.size() ? lineup_[i] : 0), ListValue(lineup_)});
    RefreshMarks();
  }
  // The picker's line-up marks, the highlight and the count.
  void RefreshMarks() {
    for (auto* card : Cards()) CallOn(card, "RefreshLineupMark", {ListValue(lineup_)});
    HighlightTarget(-1, kNoTarget);
    Text("Count", std::to_string(lineup_.size()) + "/" + std::to_string(kSlots));
  }

  // ---- what the rows call ----
  void HighlightTarget(int32_t origin, int32_t target) {
    (void)origin;
    // Exactly one slot can match, so lighting the new target also puts out the old one. A target
    // outside the slots, such as -1 or 255, puts out all of them.
    const auto slots = Slots();
    for (size_t i = 0; i < slots.size(); ++i)
      if (auto* mark = slots[i]->gameObject()->FindChild("Highlight"))
        mark->SetActive(static_cast<int32_t>(i) == target);
  }
  void SetRemoveZone(bool show, int32_t removedSlot, int32_t slotIndex) {
    (void)slotIndex;
    Show("RemoveZone/Active", show);
    // Drag events pass -1 and end here, having only switched the zone. An index past the line-up's
    // end, from an empty slot, is ignored as well.
    if (removedSlot < 0 || removedSlot >= static_cast<int32_t>(lineup_.size())) return;
    // Later generals move up one place: removing index 1 from 11, 12, 13 leaves 11, 13. The
    // line-up stays without gaps, and the empty slots are the ones at the end.
    lineup_.erase(lineup_.begin() + removedSlot);
    StoreLineup();
    Refresh();
  }
  // The source must hold a general, while the target may be any of the six slots. With 11, 12, 13,
  // moving 0 to 2 swaps them to 13, 12, 11; moving 0 to slot 4 gives 12, 13, 11, so the general
  // ends up in slot 2 and not in slot 4. In the second case the dragged model hangs outside the
  // grid, where a redraw can't clear it, so it is destroyed first.
  void MoveGeneral(int32_t from, int32_t to) {
    if (from < 0 || from >= static_cast<int32_t>(lineup_.size()) || to < 0 || to >= kSlots) return;
    // Onto another general: the two swap places, each slot taking over the other's model as it stands.
    if (to < static_cast<int32_t>(lineup_.size()) && to != from)
      if (auto* origin = SlotAt(from), *target = SlotAt(to); origin && target) {
        // Both models are fetched before either slot adopts, because AdoptModel overwrites the key
        // on its slot and the second lookup would then find the model just moved.
        const Value moved = origin->GetObject(std::string(kSlotModelKey)),
                    stayed = target->GetObject(std::string(kSlotModelKey));
        std::swap(lineup_[static_cast<size_t>(from)], lineup_[static_cast<size_t>(to)]);
        StoreLineup();
        CallOn(target, "AdoptModel", {moved, Value(lineup_[static_cast<size_t>(to)]), ListValue(lineup_)});
        CallOn(origin, "AdoptModel", {stayed, Value(lineup_[static_cast<size_t>(from)]), ListValue(lineup_)});
        RefreshMarks();
        return;
      }
    // Onto an empty slot the general goes to the line-up's end: the model dragged away goes, the slots draw again.
    if (auto* slot = SlotAt(from))
      if (auto* model = slot->GetObject(std::string(kSlotModelKey)).ObjectAs<engine::GameObject>())
        engine::DestroyImmediate(model);
    // A target inside the line-up gets this far only if a slot couldn't be found or if it is the
    // source itself. The swap then needs no models, since Refresh spawns them afresh.
    if (to < static_cast<int32_t>(lineup_.size())) {
      std::swap(lineup_[static_cast<size_t>(from)], lineup_[static_cast<size_t>(to)]);
    } else {
      const int32_t id = lineup_[static_cast<size_t>(from)];
      lineup_.erase(lineup_.begin() + from);
      lineup_.push_back(id);
    }
    StoreLineup();
    Refresh();
  }
  void SetDragging(bool dragging) { dragging_ = dragging; }
  void ShowGeneralDetail(int32_t id, bool show, Value position) {
    (void)position;
    // An id below 1, from an empty slot, hides the box even when asked to show it. A general
    // without a record is listed at level 1.
    Show("Detail", show && id > 0);
    if (!show || id < 1) return;
    auto* record = General(id);
    Text("Detail/Text", ui::GlobalStore().GetCsvString(gk::ST_Char, std::to_string(id), "name") + "  Lv." +
                            std::to_string(record ? record->GetInt(gk::level, 1) : 1));
  }
  void RemoveGeneral(int32_t id) {
    if (IsOwnLeader(id)) {
      Tip(ui::GlobalStore().GetMsg(kLeaderStays));
      return;
    }
    lineup_.erase(std::remove(lineup_.begin(), lineup_.end(), id), lineup_.end());
    StoreLineup();
    Refresh();
  }
  void AddGeneral(int32_t id, Value position) {
    (void)position;
    // Keeps each general in the line-up once. The test comes before the one for a full line-up, so
    // adding a general already present does nothing and gives no "full" message.
    if (std::find(lineup_.begin(), lineup_.end(), id) != lineup_.end()) return;
    if (static_cast<int32_t>(lineup_.size()) >= kSlots) {
      Tip(ui::GlobalStore().GetMsg(kFull));
      Refresh();
      return;
    }
    lineup_.push_back(id);
    StoreLineup();
    Refresh();
  }

  // Closing keeps a changed line-up on the stack first; its answer closes the screen.
  void Close() {
    // Order counts in this comparison: the same generals in other slots are a change and get sent.
    if (lineup_ == IntList(AccountObject(rules::account::lineup))) {
      CloseNow();
      return;
    }
    // Raised before the call, so that an answer arriving while the call is still running closes
    // the screen too. Until OnLineupSaved comes, the screen stays open.
    saving_ = true;
    CallProcessNetwork("SendFormationLineup", {ListValue(lineup_)});
  }
  void OnLineupSaved(Value lineup) {
    (void)lineup;
    // Answers that come when this screen isn't waiting for one are ignored; the passed line-up
    // isn't used, as the screen is closing.
    if (saving_) CloseNow();
  }
  bool dragging() const { return dragging_; }

 private:
  void CloseNow() {
    // Reset so that a further answer can't close the screen a second time. The top bar is told
    // after the close, by the screen's name.
    saving_ = false;
    ui::QoScirptBehaviour::CloseHotUpdatePanel(kClassName, false);
    if (auto* top = ui::QoScirptBehaviour::FindHotUpdatePanel(protocol::generalpanel::PanelTopBar)) {
      Value name{std::string(kClassName)};
      top->MemberCall("OnPanelClosed", std::span<const Value>(&name, 1));
    }
  }
  // Has to follow every change of lineup_, or the cards' conflict test would work on the old
  // line-up.
  void StoreLineup() {
    if (auto* b = dsb()) b->SetObject(std::string(kLineupKey), ListValue(lineup_));
  }
  void BuildPicker() {
    auto* grid = At("Picker/Scroll/Grid");
    if (!grid) return;
    // Old cards are destroyed at once, so that Cards() lists only the new ones when RefreshMarks
    // runs straight after.
    app::Global::DestroyChildrenImmediate(grid);
    Value generals = Generals();
    if (!generals.IsMap()) return;
    int32_t n = 0;
    for (const auto& [id, value] : generals.AsMap()) {
      // Entries that aren't records are skipped before n is raised, so they leave no hole: the
      // cards stand at y 0, -90, -180 and so on.
      if (!net::AsRecord(value)) continue;
      if (auto* card = ui::QoScirptBehaviour::NewInstance(key::OneFormatPartner, grid,
                                                          engine::Vector3{0, -90.0f * static_cast<float>(n++), 0}))
        CallOn(card, "SetData", {value, Value(), Value::Weak(grid), SlotRects(), Value(kSlots), ListValue(lineup_)});
    }
    if (auto* g = grid->GetComponent<engine::ui::UIGrid>()) g->repositionNow = true;
  }
  std::vector<ui::QoScirptBehaviour*> Slots() const { return ScriptChildren(At("Slots")); }
  std::vector<ui::QoScirptBehaviour*> Cards() const { return ScriptChildren(At("Picker/Scroll/Grid")); }
  // Returns null for a negative index or one past the slots that exist, which MoveGeneral tests
  // before it swaps.
  ui::QoScirptBehaviour* SlotAt(int32_t i) const {
    const auto slots = Slots();
    return i >= 0 && static_cast<size_t>(i) < slots.size() ? slots[static_cast<size_t>(i)] : nullptr;
  }
  engine::GameObject* At(std::string_view p) const { return gameObject() ? gameObject()->FindChild(p) : nullptr; }
  void Show(std::string_view p, bool shown) const {
    if (auto* o = At(p)) o->SetActive(shown);
  }
  void Text(std::string_view p, std::string text) const {
    if (auto* l = At(p) ? At(p)->GetComponent<engine::ui::UILabel>() : nullptr) l->SetText(std::move(text));
  }

  std::vector<int32_t> lineup_;
  bool dragging_ = false, saving_ = false;
};

// The strings here are the names that CallFormation and CallOn use. Renaming a method means
// changing its string and every call by that name together. Run this before any of these panels is
// created, as it registers their classes.
void RegisterFormation() {
  using F = PanelFormation;
  engine::binding::ClassBinding<F>(ui::RegisterNativePanel<F>(std::string(F::kClassName)))
      .Method("OnPanelInit", &F::OnPanelInit)
      .Method("OnPanelShow", &F::OnPanelShow)
      .Method("Refresh", &F::Refresh)
      .Method("HighlightTarget", &F::HighlightTarget)
      .Method("SetRemoveZone", &F::SetRemoveZone)
      .Method("MoveGeneral", &F::MoveGeneral)
      .Method("SetDragging", &F::SetDragging)
      .Method("ShowGeneralDetail", &F::ShowGeneralDetail)
      .Method("RemoveGeneral", &F::RemoveGeneral)
      .Method("AddGeneral", &F::AddGeneral)
      .Method("Close", &F::Close)
      .Method("OnLineupSaved", &F::OnLineupSaved)
      .Method("Fight", &F::Fight)
      .Property("dragging", &F::dragging);
  using S = OneFormationSlot;
  engine::binding::ClassBinding<S>(ui::RegisterNativePanel<S>(std::string(S::kClassName)))
      .Method("SetData", &S::SetData)
      .Method("SetGeneral", &S::SetGeneral)
      .Method("AdoptModel", &S::AdoptModel)
      .Method("Clear", &S::Clear)
      .Method("Reposition", &S::Reposition)
      .Method("ShowDetail", &S::ShowDetail)
      .Method("HideDetail", &S::HideDetail)
      .Method("HitTest", &S::HitTest)
      .Method("OnPanelPress", &S::OnPanelPress)
      .Method("OnPanelTick", &S::OnPanelTick)
      .Method("OnPanelDrag", &S::OnPanelDrag)
      .Property("generalId", &S::generalId)
      .Property("movable", &S::movable)
      .Property("dragArmed", &S::dragArmed)
      .Property("locked", &S::locked);
  engine::binding::ClassBinding<OneHintArrows>(
      ui::RegisterNativePanel<OneHintArrows>(std::string(OneHintArrows::kClassName)))
      .Method("SetData", &OneHintArrows::SetData);
  using C = OneFormatPartner;
  engine::binding::ClassBinding<C>(ui::RegisterNativePanel<C>(std::string(C::kClassName)))
      .Method("SetData", &C::SetData)
      .Method("RefreshLineupMark", &C::RefreshLineupMark)
      .Method("SetLineupMark", &C::SetLineupMark)
      .Method("HitTest", &C::HitTest)
      .Method("OnPanelClick", &C::OnPanelClick)
      .Method("outOfLineup", &C::outOfLineup)
      .Property("generalId", &C::generalId);
}

}  // namespace game::generals
