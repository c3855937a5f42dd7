// The result pop-ups, the win display's general row and the mini-game's grade pop-up.
#include "game/battle/scene/BattleResultPopups.h"

#include <algorithm>
#include <cstdio>

#include "app/Global.h"
#include "app/QoMain.h"
#include "boot/QoResourceManager.h"
#include "engine/Binding.h"
#include "engine/ui/Grid.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Tween.h"
#include "game/battle/BattleKeys.h"
#include "game/battle/scene/BattleSceneNames.h"
#include "game/battle/scene/HudSupport.h"
#include "game/battle/scene/OneBattlePartnerIcon.h"
#include "game/home/HomePanels.h"
#include "game/home/MusicControl.h"
#include "net/DynNetObject.h"
#include "ui/QoScirptBehaviour.h"

namespace game::battle::scene {

using core::Value;

namespace {
std::string TwoDecimals(double value) {
  // snprintf stops at the buffer's end, so a huge value is cut short and never written past the 64
  // bytes.
  char text[64];
  std::snprintf(text, sizeof text, "%.2f", value);
  return text;
}
// The result as a record: the scene hands its result table, other callers a record.
core::Ref<net::DynNetObject> ResultRecord(const Value& value) {
  // A record is held as it is, a map becomes a new record, and other values give an empty Ref.
  // Callers keep the Ref in a local for the whole method, because a record built here from a map
  // has no other owner.
  if (auto* r = net::AsRecord(value)) return core::Ref<net::DynNetObject>(r);
  return value.IsMap() ? core::MakeRef<net::DynNetObject>(value) : core::Ref<net::DynNetObject>();
}
int64_t Field(const net::DynNetObject* r, const char* key) {
  if (!r) return 0;
  const Value* v = r->Find(key);
  if (!v) return 0;
  if (v->IsIntegral()) return v->ToInt64().value_or(0);
  if (v->IsNumber()) return static_cast<int64_t>(v->ToDouble().value_or(0));
  return net::DynNetObject::ToInt(*v).value_or(0);
}
// Stricter than Field: a value that is not already a number gives 0 and is not converted.
double FieldDouble(const net::DynNetObject* r, const char* key) {
  const Value* v = r ? r->Find(key) : nullptr;
  return v && v->IsNumber() ? v->ToDouble().value_or(0) : 0;
}
// An element that is not a number becomes 0 and is not dropped, so positions still match those of
// the paired list. A value that is not a list gives an empty vector.
std::vector<int64_t> IntList(const Value& list) {
  std::vector<int64_t> out;
  if (list.IsList())
    for (const Value& v : list.AsList())
      out.push_back(v.IsNumber() ? static_cast<int64_t>(v.ToDouble().value_or(0)) : 0);
  return out;
}
ui::QoScirptBehaviour* Scene() {
  return ui::QoScirptBehaviour::FindHotUpdatePanel(keys::kSceneTemplate);
}
void StopMusic() {
  if (auto* music = dynamic_cast<home::MusicControl*>(app::QoMain::gMusicControl.Get())) music->startFade();
}
// The cell is filled by member name, so its script has to offer SetData. If no cell can be made,
// that reward is left out and the caller goes on.
void AddRewardCell(engine::GameObject* parent, int64_t id, int64_t count, engine::Vector3 at, float scale) {
  auto* cell = ui::QoScirptBehaviour::NewInstance(result::kRewardCell, parent, at);
  if (!cell) return;
  cell->MemberCall("SetData", std::vector<Value>{Value(id), Value(count), Value(0)});
  cell->gameObject()->SetLocalScale({scale, scale, scale});
}
}  // namespace

std::string DamagePercentText(int64_t damage, int64_t enemyHp) {
  // Reading a zero hp as 1 avoids dividing by zero: damage 0 then shows "0.00%" and damage 5 is
  // clamped to "100.00%". Normally 250 of 2000 gives "12.50%".
  const double hp = enemyHp == 0 ? 1.0 : static_cast<double>(enemyHp);
  return TwoDecimals(std::clamp(static_cast<double>(damage) * 100.0 / hp, 0.0, 100.0)) + "%";
}

std::string BossDamageText(int64_t damage, int64_t reduction) {
  if (reduction < 1) return std::to_string(damage);
  // The cap is tested before the multiplication, so the product stays small: 1500 gives "1500000",
  // 2099999 gives "2099999000", and from 2100000 on the text stays the same.
  if (damage >= 2100000) return "2100000000";
  return std::to_string(damage * 1000);
}

std::string RatioText(double value, double base) {
  // Only the zero base is special. The result is not clamped, so 3 against 2 shows "150.00%".
  if (base == 0) return "0.00%";
  return TwoDecimals(value / base * 100.0) + "%";
}

// The limits are tested in rising order and each upper limit is exclusive: 199 is a C, 200 a B,
// 1499 a single S, 1500 a double S and 2000 a triple S. Reordering the tests would break the
// ladder.
ScoreGrade GradeOf(int64_t score) {
  if (score <= 0) return {"D", 1};
  if (score < 200) return {"C", 1};
  if (score < 500) return {"B", 1};
  if (score < 1000) return {"A", 1};
  if (score < 1500) return {"S", 1};
  if (score < 2000) return {"S", 2};
  return {"S", 3};
}

// ---- shared pop-up behaviour ----

void BattleResultPopup::OnPanelInit() {
  ui::GlobalStore().LocalizeLabels(gameObject(), true);
}

// Only a pop-up whose PlaysWinOnShow() is true sounds here. The others wait for SetData, where the
// record tells a win from a loss.
void BattleResultPopup::OnPanelShow() {
  StopMusic();
  if (PlaysWinOnShow()) app::QoMain::PlaySound(result::kWinSound);
}

// The pop-up does not close itself. It queues, with delay 0, the scene member that the subclass
// names, and without a scene the click does nothing.
void BattleResultPopup::OnPanelClick() {
  if (auto* scene = Scene()) scene->MemberCallDelayed(CloseMember(), {}, 0);
}

// Keeps the outcome for lost() as well as playing the matching clip.
void BattleResultPopup::PlayResultSound(bool lost) {
  lost_ = lost;
  app::QoMain::PlaySoundSingle(lost ? result::kLoseSound : result::kWinSound);
}

namespace {
// Binds the members every result pop-up shares. Taking them as &T:: picks the subclass's own
// SetData, and the default empty Value lets a script call SetData without an argument. The binding
// is returned so that a class can add members of its own.
template <typename T>
engine::binding::ClassBinding<T> RegisterPopup(std::string_view name) {
  engine::binding::ClassBinding<T> binding(ui::RegisterNativePanel<T>(std::string(name)));
  binding.Method("OnPanelInit", &T::OnPanelInit)
      .Method("OnPanelShow", &T::OnPanelShow)
      .Method("OnPanelClick", &T::OnPanelClick)
      .Method("SetData", &T::SetData)
      .Defaults({Value()});
  return binding;
}
void StopDelayedCalls(ui::QoScirptBehaviour* b) {
  if (b) b->StopAllRoutines();
}
}  // namespace

// ---- the four pop-ups ----

void PanelBattleResultSimple::SetData(const Value& value) {
  const auto held = ResultRecord(value);
  auto* r = held.get();
  PlayResultSound(Field(r, result::kLost) != 0);
  SetLabel(kCountLabel, std::to_string(Field(r, result::kResultCount)));
  SetLabel(kRatioLabel, RatioText(FieldDouble(r, result::kRatioValue), FieldDouble(r, result::kRatioBase)));
  StopDelayedCalls(dsb());
}
void PanelBattleResultSimple::Register() {
  RegisterPopup<PanelBattleResultSimple>(kClassName);
}

void PopupBattleResultSimple::SetData(const Value& value) {
  const auto held = ResultRecord(value);
  auto* r = held.get();
  // Has to come before AddNextRewardCell is queued below, as stopping the routines afterwards
  // could take the new call with it.
  StopDelayedCalls(dsb());
  // Cells left from an earlier SetData go first, so a reused pop-up does not mix two results.
  if (auto* grid = ListItem<engine::ui::UIGrid>(grids, kRewardGrid)) engine::DestroyChildren(grid->gameObject());
  rewards_.clear();
  order_.clear();
  Value ids = r ? r->GetObject(result::kRewardItemIds, Value()) : Value();
  const auto idList = IntList(ids);
  const auto countList = IntList(r ? r->GetObject(result::kRewardItemCounts, Value()) : Value());
  // Pairs run up to the shorter list, and a repeated id keeps its first count and its first place.
  // Ids 5, 7, 5 with counts 1, 2, 3 leave the order 5, 7 with counts 1 and 2.
  for (size_t i = 0; i < idList.size() && i < countList.size(); ++i)
    if (rewards_.emplace(idList[i], countList[i]).second) order_.push_back(idList[i]);
  // Only the first call is queued here; each cell then queues the next. An empty list is harmless,
  // because the first call finds nothing to do.
  if (ids.IsList())
    if (auto* b = dsb()) b->MemberCallDelayed("AddNextRewardCell", {}, 0);
  PlayResultSound(Field(r, result::kLost) > 0);
}

// Builds one cell per call and queues itself again, so the rewards appear one after another. The
// call after the last cell finds order_ empty and ends the chain.
void PopupBattleResultSimple::AddNextRewardCell() {
  if (order_.empty()) return;
  const int64_t id = order_.front();
  // The id leaves both containers before the cell is built, so they keep holding the same ids and
  // pendingCells() stays right. Without a grid the queue still drains.
  order_.erase(order_.begin());
  const int64_t count = rewards_[id];
  rewards_.erase(id);
  if (auto* grid = ListItem<engine::ui::UIGrid>(grids, kRewardGrid)) {
    AddRewardCell(grid->gameObject(), id, count, {0, 0, 0}, 1);
    grid->Reposition();
  }
  if (auto* b = dsb()) b->MemberCallDelayed("AddNextRewardCell", {}, 0);
}

void PopupBattleResultSimple::Register() {
  RegisterPopup<PopupBattleResultSimple>(kClassName)
      .Method("AddNextRewardCell", &PopupBattleResultSimple::AddNextRewardCell);
}

// The inherited AddNextRewardCell has to be bound under this class too, since the chain calls it
// by name.
void PanelKind9Result::Register() {
  RegisterPopup<PanelKind9Result>(kClassName).Method("AddNextRewardCell", &PanelKind9Result::AddNextRewardCell);
}

void PanelBossDamageResult::SetData(const Value& value) {
  const auto held = ResultRecord(value);
  auto* r = held.get();
  auto& global = ui::GlobalStore();
  // "npcteam" lists the fight's enemy teams, one a wave; a team with a damage reduction makes the record count
  // in thousands.
  int64_t reduction = 0;
  const std::string battle = std::to_string(global.GetInt(hud::kBattleId, 0));
  for (int32_t team : global.GetCsvIntList(keys::kBattleTable, battle, "npcteam").value_or(std::vector<int32_t>{}))
    reduction = std::max<int64_t>(reduction,
                                  global.GetCsvInt("ST_NpcTeam", std::to_string(team), "mianShangPercent").value_or(0));
  // The share compares the two raw fields, and only the total is turned into thousands. Damage 500
  // of 2000 hp with a reduction of 30 shows "25.00%" and "500000". No sound is played here,
  // because OnPanelShow has already done it.
  const int64_t damage = Field(r, result::kDamageDealt);
  SetLabel(kShareLabel, DamagePercentText(damage, Field(r, result::kEnemyTotalHp)));
  SetLabel(kTotalLabel, BossDamageText(damage, reduction));
}
void PanelBossDamageResult::Register() {
  RegisterPopup<PanelBossDamageResult>(kClassName);
}

void PanelBattleWinLose::SetData(const Value& value) {
  const auto held = ResultRecord(value);
  auto* r = held.get();
  PlayResultSound(Field(r, result::kLost) != 0);
  SetLabel(kValueLabel, std::to_string(Field(r, result::kResultValue)));
  StopDelayedCalls(dsb());
}
void PanelBattleWinLose::Register() {
  RegisterPopup<PanelBattleWinLose>(kClassName);
}

// ---- OneBattlePartnerWin ----

void OneBattlePartnerWin::OnPanelInit() {
  if (auto* object = gameObject()) object->SetName(std::string(kClassName));
}

void OneBattlePartnerWin::SetExpText(const std::string& text, int64_t) {
  auto* label = ListItem<engine::ui::UILabel>(labels, kTextLabel);
  auto* badge = ListItem<engine::ui::UISprite>(sprites, kExpBadgeSprite);
  std::string shown = text;
  // The mark is replaced by the badge sprite: "EXP+120" shows "+120" beside it. The cut takes the
  // first three characters, so the mark has to stand at the front; "EXP" alone leaves an empty
  // text.
  if (text.find("EXP") != std::string::npos) {
    shown = text.size() > 3 ? text.substr(3) : std::string();
    if (badge) badge->gameObject()->SetActive(true);
    if (label) label->gameObject()->SetLocalPosition({20, -65, -20});
  } else {
    // Both branches set the badge and the position, so a row can go from one kind of text to the
    // other.
    if (badge) badge->gameObject()->SetActive(false);
    if (label) label->gameObject()->SetLocalPosition({10, -60, -20});
  }
  SetLabel(kTextLabel, shown);
}

void OneBattlePartnerWin::SetPartner(const Value& value) {
  const auto held = ResultRecord(value);
  auto* r = held.get();
  auto* b = dsb();
  if (!r || !b) return;
  // The store gets the value as it was handed in, so a map stays a map there.
  b->SetObject(hud::kRecord, value);
  // While the level-up entry is positive the row shows one level more than the record, for example
  // 30 for a stored 29.
  const int level = r->GetInt(keys::kLevel, 0) + (ui::GlobalStore().GetInt(store::kLevelUpShown, 0) > 0 ? 1 : 0);
  if (auto* digits = GameObjectAt(kLevelDigitsObject)) {
    size_t i = 0;
    const std::string text = std::to_string(level);
    // Child i shows character i of the number, and the digit itself is the sprite name. Level 42
    // on three children gives "4", "2" and a hidden third; digits beyond the last child are not
    // shown.
    for (auto* child : digits->children()) {
      const bool shown = i < text.size();
      child->SetActive(shown);
      if (auto* sprite = child->GetComponent<engine::ui::UISprite>(); sprite && shown) {
        sprite->SetSpriteName(std::string(1, text[i]));
        sprite->MakePixelPerfect();
      }
      ++i;
    }
    if (auto* grid = digits->GetComponent<engine::ui::UIGrid>()) grid->Reposition();
  }
  const int quality = r->GetInt(keys::kQuality, 0);
  core::ValueList diamonds;
  for (size_t i : kDiamondSprites) diamonds.push_back(ItemValue(sprites, i));
  // The frame, the diamonds and their row are handed over as widgets, and the argument order is
  // part of the call.
  home::HomeServices::Instance().callNetwork(
      "SetQualityFrame", {Value(quality), ItemValue(sprites, kBackgroundSprite), ItemValue(sprites, kFrameSprite),
                          Value(std::move(diamonds)), ItemValue(gameObjects, kDiamondRowObject)});
  // Comes after the call above, which is given the same object and could otherwise place it again.
  if (quality == 25)
    if (auto* frame = GameObjectAt(kDiamondRowObject)) frame->SetLocalPosition({-40, 50, -10});
  // Whole division drops the lower four digits: 35000 gives 3, which lights stars 0 to 2 and hides
  // the other four. Values above 7 light all seven.
  const int stars = r->GetInt(keys::kStarValue, 0) / 10000;
  for (size_t i = 0; i < kStarCount; ++i)
    if (auto* star = GameObjectAt(kFirstStarObject + i)) star->SetActive(stars > static_cast<int>(i));
  // The character id stands in when the record has no appearance entry.
  home::HomeServices::Instance().callNetwork(
      "LoadPartnerImage",
      {Value(r->GetInt(keys::kAppearance, r->GetInt(keys::kCharId, 0))), ItemValue(texs, kHeadTexture), Value(0)});
}

void OneBattlePartnerWin::Register() {
  using W = OneBattlePartnerWin;
  // The bound names have to match member::kSetExpText and member::kIconSetup, by which they can be
  // called.
  engine::binding::ClassBinding<W>(ui::RegisterNativePanel<W>(std::string(kClassName)))
      .Method("OnPanelInit", &W::OnPanelInit)
      .Method("SetExpText", &W::SetExpText)
      .Defaults({Value(""), Value(0)})
      .Method("SetPartner", &W::SetPartner)
      .Defaults({Value()});
}

// ---- PanelScoreGradeResult ----

void PanelScoreGradeResult::SetData(int64_t score, int64_t chests, int64_t money, const Value& ids1,
                                    const Value& counts1, const Value& ids2, const Value& counts2, const Value& ids3,
                                    const Value& counts3) {
  SetLabel(kScoreLabel, std::to_string(score));
  SetLabel(kMoneyLabel, std::to_string(money));
  // The close button works once the opening tween has run (at once when there is none running).
  auto* open = gameObject() ? gameObject()->GetComponent<engine::ui::TweenScale>() : nullptr;
  if (open && open->enabled() && dsb()) {
    // Clearing first keeps a second SetData from adding the handler twice. The handler needs the
    // behaviour to call into, so without one the panel is made closable at once.
    open->ClearOnFinished();
    open->AddOnFinished(engine::Handle<engine::Component>(dsb()), "OnOpenTweenFinished");
  } else {
    closable_ = true;
  }
  const ScoreGrade grade = GradeOf(score);
  auto* letter = ListItem<engine::ui::UISprite>(sprites, kGradeSprite);
  auto* second = ListItem<engine::ui::UISprite>(sprites, kSecondGradeSprite);
  auto* third = ListItem<engine::ui::UISprite>(sprites, kThirdGradeSprite);
  if (letter) letter->SetSpriteName(grade.letter);
  // Only S has more than one letter, so the extra sprites get no name here, just visibility and
  // place. A score of 1700 puts the first S at x 40 and the second at -35; a single letter keeps
  // the template's layout.
  if (grade.letters == 2) {
    if (letter) letter->gameObject()->SetLocalPosition({40, 0, -10});
    if (second) {
      second->gameObject()->SetActive(true);
      second->gameObject()->SetLocalPosition({-35, -6, -10});
    }
  } else if (grade.letters == 3) {
    if (letter) letter->gameObject()->SetLocalPosition({0, 0, -10});
    if (second) {
      second->gameObject()->SetActive(true);
      second->gameObject()->SetLocalPosition({-64, -6, -10});
    }
    if (third) third->gameObject()->SetActive(true);
  }
  const Value* idLists[3] = {&ids1, &ids2, &ids3};
  const Value* countLists[3] = {&counts1, &counts2, &counts3};
  // Cells are made for all three lists whatever the chest count is. They hang under the chest
  // objects, of which the loop below switches on only the earned ones.
  for (size_t k = 0; k < kChestCount; ++k) {
    const auto ids = IntList(*idLists[k]);
    const auto counts = IntList(*countLists[k]);
    for (size_t i = 0; i < ids.size() && i < counts.size(); ++i)
      AddRewardCell(GameObjectAt(kFirstChestObject + k), ids[i], counts[i], {-10, 30, -100}, 0.5f);
  }
  const std::string effect = ui::GlobalStore().GetMsg(result::kChestEffectKey);
  // The count is clamped to the chests the template has: 5 opens three, -1 opens none.
  for (int64_t i = 0; i < std::clamp<int64_t>(chests, 0, kChestCount); ++i) {
    auto* chest = GameObjectAt(kFirstChestObject + static_cast<size_t>(i));
    if (!chest) continue;
    if (chest->parent()) chest->parent()->SetActive(true);
    if (auto* sprite = ListItem<engine::ui::UISprite>(sprites, kFirstChestBoxSprite + static_cast<size_t>(i)))
      sprite->SetSpriteName("chapterGiftL");
    // A text equal to its own key is taken as a missing message, and the chest then opens without
    // an effect.
    if (effect != result::kChestEffectKey) boot::QoResourceManager::LoadEffect(effect, chest, {0, -15, -10}, 2);
    chest->SetActive(true);
  }
}

void PanelScoreGradeResult::Close() {
  // A click during the opening tween is dropped, not remembered, so the player has to click again.
  if (!closable_) return;
  ui::QoScirptBehaviour::CloseHotUpdatePanel(kClassName, false);
}

void PanelScoreGradeResult::Register() {
  using S = PanelScoreGradeResult;
  // Nine defaults in SetData's order: three zeros, then six empty values that read as empty lists
  // and so add no cells.
  const Value zero(0);
  engine::binding::ClassBinding<S>(ui::RegisterNativePanel<S>(std::string(kClassName)))
      .Method("SetData", &S::SetData)
      .Defaults({zero, zero, zero, Value(), Value(), Value(), Value(), Value(), Value()})
      .Method("OnOpenTweenFinished", &S::OnOpenTweenFinished)
      .Method("Close", &S::Close);
}

}  // namespace game::battle::scene
