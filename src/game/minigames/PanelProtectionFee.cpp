// The protection fee's panels: the chapter list (PanelProtectionFeeList), the chapter entry that steps through the
// opened chapters (PanelProtectionFeeChapter), the guard map where up to seven generals are picked, stationed and
// collected (PanelProtectionFee with its slots OneProtectionFeeSlot and cards OneProtectionFeeGeneral) and the
// collect result (PanelProtectionFeeResult). The stack decides every station and collect; the panels show its
// records and the income tier their powers reach.
#include <algorithm>
#include <map>
#include <numeric>
#include <string>
#include <vector>

#include "app/Global.h"
#include "app/QoMain.h"
#include "boot/QoResourceManager.h"
#include "core/Logger.h"
#include "engine/Binding.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/ui/Grid.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Texture.h"
#include "engine/ui/Tween.h"
#include "game/generals/PanelSupport.h"
#include "game/generals/ShowcaseSupport.h"
#include "game/home/HomePanels.h"
#include "game/minigames/LotteryPanels.h"
#include "game/minigames/LotterySupport.h"
#include "game/rules/AccountKeys.h"
#include "game/rules/GeneralKeys.h"
#include "game/rules/ProtectionFeeRules.h"
#include "net/DynNetGroup.h"
#include "net/DynNetObject.h"
#include "ui/PanelInstance.h"
#include "ui/QoScirptBehaviour.h"

namespace game::minigames {

using core::Value;
using generals::PathWidgets;
namespace pf = rules::protectionfee;
namespace gk = rules::general;

namespace {

constexpr std::string_view kList = "PanelProtectionFeeList", kChapter = "PanelProtectionFeeChapter",
                           kMap = "PanelProtectionFee", kSlot = "OneProtectionFeeSlot",
                           kCard = "OneProtectionFeeGeneral", kResult = "PanelProtectionFeeResult",
                           kHelp = "PanelProtectionFeeHelp";
namespace feemsg {
constexpr std::string_view income = "MSG_FEE_INCOME", guards = "MSG_FEE_GUARDS", power = "MSG_FEE_POWER",
                           state = "MSG_FEE_STATE", threshold = "MSG_FEE_THRESHOLD", count = "MSG_FEE_TIER_COUNT",
                           featured = "MSG_FEE_FEATURED", collects = "MSG_FEE_COLLECTS",
                           slotPower = "MSG_FEE_SLOT_POWER", slotShare = "MSG_FEE_SLOT_SHARE",
                           cardPower = "MSG_FEE_CARD_POWER", cardShare = "MSG_FEE_CARD_SHARE",
                           noneChosen = "MSG_FEE_NONE_CHOSEN", collectable = "MSG_FEE_COLLECTABLE",
                           tooWeak = "MSG_FEE_TOO_WEAK", itemDesc = "MSG_FEE_ITEM_DESC",
                           itemDescEx = "MSG_FEE_ITEM_DESC_EX", chapterGuards = "MSG_FEE_CHAPTER_GUARDS",
                           chapterState = "MSG_FEE_CHAPTER_STATE", unguarded = "MSG_FEE_UNGUARDED",
                           finished = "MSG_FEE_FINISHED", locked = "MSG_FEE_LOCKED", success = "MSG_FEE_SUCCESS",
                           bigSuccess = "MSG_FEE_BIG_SUCCESS", chestEffect = "MSG_FEE_CHEST_EFFECT";
}
constexpr float kBlinkSeconds = 2, kChestTween = 0.4f;
constexpr engine::Vector3 kMapAt{0, 0, -350}, kPopAt{0, 0, -100};
// A guard's model draws above its slot's plate.
constexpr int kModelDepth = 30;
// The right-hand number of the map's collect count, as in "1/2". Here it is just shown; no test in
// the panels uses it.
constexpr int32_t kCountLimit = 2;

std::string Row(int32_t chapter) {
  return std::to_string(chapter);
}
// A missing row or column reads as 0, so callers need no test of their own, but can't tell it from
// a real 0.
int32_t Cell(int32_t chapter, std::string_view column) {
  return ui::GlobalStore().GetCsvInt(pf::ST_BaoHuFei, Row(chapter), column).value_or(0);
}
std::string Text(int32_t chapter, std::string_view column) {
  return ui::GlobalStore().GetCsvString(pf::ST_BaoHuFei, Row(chapter), column);
}
std::vector<int32_t> Cells(int32_t chapter, std::string_view column) {
  return ui::GlobalStore().GetCsvIntList(pf::ST_BaoHuFei, Row(chapter), column).value_or(std::vector<int32_t>{});
}
// The powers at which the tiers begin, from columns power0, power1 and on. The clamp to 5 matches
// the five tier rows the map has: itemCountByPower 3 reads power0 to power2.
std::vector<int32_t> Thresholds(int32_t chapter) {
  std::vector<int32_t> out;
  const int32_t n = std::clamp(Cell(chapter, "itemCountByPower"), 0, 5);
  for (int32_t m = 0; m < n; ++m) out.push_back(Cell(chapter, "power" + std::to_string(m)));
  return out;
}
// A tier's income summed over the chapter's items; 0 below the first tier.
int64_t Income(int32_t chapter, int32_t tier) {
  // Tiers count from 1 and columns from 0, so tier 2 reads count1. With two items and the counts
  // {100, 20} the income is 120. A chapter without item ids still counts its first number.
  if (tier < 1) return 0;
  const auto counts = Cells(chapter, "count" + std::to_string(tier - 1));
  const size_t items = Cells(chapter, "itemIds").size();
  int64_t sum = 0;
  for (size_t k = 0; k < counts.size() && k < std::max<size_t>(items, 1); ++k) sum += counts[k];
  return sum;
}
// The first listed item stands for the chapter's income in the map and in the result; 0 if none is
// listed.
int32_t MainItem(int32_t chapter) {
  const auto ids = Cells(chapter, "itemIds");
  return ids.empty() ? 0 : ids.front();
}
// An entry that is no number becomes 0 and isn't skipped, so lists that belong together by
// position stay in step. What isn't a list gives an empty one.
std::vector<int32_t> IntsOf(const Value& v) {
  std::vector<int32_t> out;
  if (v.IsList())
    for (const Value& e : v.AsList()) out.push_back(e.ToInt32().value_or(0));
  return out;
}
Value ValuesOf(const std::vector<int32_t>& ints) {
  Value list = Value::MakeList();
  for (int32_t i : ints) list.AsList().push_back(Value(i));
  return list;
}
// An empty result means nobody guards the chapter, which is also the answer for a missing record.
// The panels choose between picking and guarding by this.
std::vector<int32_t> Guards(const net::DynNetObject* record) {
  return record ? IntsOf(record->GetObject(pf::field::guards, Value())) : std::vector<int32_t>{};
}
// A general the account doesn't have counts with power 0.
int32_t Power(int32_t general) {
  auto* g = generals::General(general);
  return g ? g->GetInt(gk::power, 0) : 0;
}
int32_t PlayerLevel() {
  return generals::AccountInt(rules::account::LV);
}
// The level must be above the table's value: lv 20 opens at level 21, which is why the locked
// texts show lv + 1. A chapter number outside the range is closed.
bool ChapterOpen(int32_t chapter) {
  return chapter >= 1 && chapter <= pf::kChapters && PlayerLevel() > Cell(chapter, "lv");
}
// Seconds left of a guarded chapter's guard time.
int32_t GuardLeft(const net::DynNetObject& record, int32_t chapter) {
  // The table's maxTime is in minutes: a start of 1000 with maxTime 480 ends at 1000 + 28800 =
  // 29800. The sum is made in 64 bits and held at 0 or more before it is narrowed to the unsigned
  // time.
  const int64_t end = record.GetInt64(pf::field::start, 0) + int64_t{Cell(chapter, "maxTime")} * 60;
  auto left = app::Global::SecondsBetween(static_cast<uint32_t>(std::max<int64_t>(end, 0)), app::Global::GetNow());
  // No answer from SecondsBetween counts as no time left, which the panels show as finished.
  return left ? *left : 0;
}
// Takes a null object and gives null back, so callers can pass a handle's content directly.
ui::QoScirptBehaviour* Script(engine::GameObject* o) {
  return o ? o->GetComponent<ui::QoScirptBehaviour>() : nullptr;
}
void ShowItemCell(engine::GameObject* parent, engine::Vector3 scale, int32_t item, int64_t count, int32_t mode) {
  if (auto* cell = ui::QoScirptBehaviour::NewInstance(panel::OneItemShow, parent, {0, 0, 0}, scale))
    cell->MemberCall("SetData", std::vector<Value>{Value(item), Value(static_cast<int32_t>(count)), Value(mode)});
}
void ShowPop(std::string_view key) {
  ui::QoScirptBehaviour::ShowHotUpdatePanel(key, home::PopLayer(), kPopAt);
}

}  // namespace

// A guard slot of the map: the guard's power, its share of the income and its figure.
class OneProtectionFeeSlot : public ui::PanelBase {
 public:
  // A new slot starts empty, whatever parts the template has switched on.
  void OnPanelInit() { Clear(); }
  void Refresh(const Value& general, int32_t chapter, const Value& powers, int32_t tier) {
    auto* g = net::AsRecord(general);
    // Without a general's record the slot keeps what it shows; emptying it is left to Clear.
    if (!g) return;
    id_ = g->GetInt(gk::partnerId, 0);
    w().Show("Back", true);
    w().Show("Power", true);
    w().Show("Share", true);
    const int32_t p = g->GetInt(gk::power, 0);
    w().Text("Power", Msg(feemsg::slotPower, {std::to_string(p)}));
    const auto all = IntsOf(powers);
    // The sum of the guards' powers, added in 64 bits, is what this guard's own power is measured
    // against for its share.
    const int64_t sum = std::accumulate(all.begin(), all.end(), int64_t{0});
    // Below the first tier there is no income, so the share is 0 and the sum isn't used.
    const int32_t share = tier > 0 ? pf::ShareOf(p, sum, Income(chapter, tier)) : 0;
    if (tier > 0)
      for (int32_t item : Cells(chapter, "itemIds")) LoadPicture(gameObject(), "Share/Icon", "Item", ItemIcon(item));
    w().Text("Share/Value", Msg(feemsg::slotShare, {std::to_string(share)}));
    // The model is built just once per stay. Refresh runs for the other slots too whenever a pick
    // changes the shares, and would otherwise spawn it again. A slot must be cleared before it
    // takes another general, or the old figure stays.
    if (auto* holder = w().At("Model"); holder && holder->childCount() == 0) ShowModel(general);
  }
  // The guard's model: its grade and relic, the leader's look and title; the model's own script (its relic's
  // effects) runs only with a relic.
  void ShowModel(const Value& general) {
    auto* g = net::AsRecord(general);
    auto* holder = w().At("Model");
    auto& ask = home::HomeServices::Instance().askNetwork;
    // The spawn goes through askNetwork and not CallProcessNetwork because the made object is
    // needed below; without that service no model appears.
    if (!g || !holder || !ask) return;
    // The relic's level, 0 for none, goes to the spawn call and also decides whether the model's
    // script runs.
    const int32_t id = g->GetInt(gk::partnerId, 0), relic = g->GetMapInt(gk::extraValues, gk::wornRelicLevelEntry, 0);
    const Value made =
        ask("SpawnPartnerModel",
            {Value::Weak(holder), Value(id), Value(g->GetInt(gk::shengPin, 0)), Value(relic), Value(GetLeaderLook(id)),
             Value(GetLeaderTitle(id)), Value(0.0), Value(0.0), Value(0.0), Value(1.0), Value(1.0), Value(1.0)});
    if (auto* model = made.ObjectAs<engine::GameObject>())
      if (auto* script = model->GetComponent<ui::QoScirptBehaviour>()) script->SetEnabled(relic != 0);
    generals::RaiseSkeletons(holder, kModelDepth, false);
  }
  // The leader's look of a general id (a packed id above 10000 holds it as (id / 10000) mod 10000); 0 for others.
  int32_t GetLeaderLook(int32_t id) const {
    // Taken apart by digits: 120035678 / 10000 is 12003, and 12003 mod 10000 is 2003. An id of
    // 10000 or less is used as it is.
    if (id > 10000) id = (id / 10000) % 10000;
    auto* record = generals::General(id);
    return record && generals::IsOwnLeader(id) ? record->GetMapInt(gk::extraValues, gk::skinEntry, 0) : 0;
  }
  // The leader's title from the account's look code; 0 for other generals.
  int32_t GetLeaderTitle(int32_t id) const {
    // The division leaves the leading digit of a nine-digit code: 312345678 gives 3.
    return generals::General(id) && generals::IsOwnLeader(id) ? generals::AccountInt(kLeaderLookCodeField) / 100000000
                                                              : 0;
  }
  // Empties the model holder as well as hiding the texts. The empty holder is the sign of a free
  // slot: OnTap ignores it, and the next Refresh builds a model. id_ keeps its old value.
  void Clear() {
    w().Show("Back", false);
    w().Show("Power", false);
    w().Show("Share", false);
    if (auto* holder = w().At("Model")) app::Global::DestroyChildrenImmediate(holder);
  }
  // A tap on a filled slot takes the long way: the map's ClickGeneralCard passes it to the
  // general's card, whose OnPanelClick then deselects a marked general. Slot and card thus share
  // one path.
  void OnTap() {
    auto* holder = w().At("Model");
    if (!holder || holder->childCount() == 0) return;
    if (auto* map = ui::QoScirptBehaviour::FindHotUpdatePanel(kMap))
      map->MemberCall("ClickGeneralCard", std::vector<Value>{Value(id_)});
  }
  int32_t generalId() const { return id_; }

 private:
  PathWidgets w() const { return {gameObject()}; }
  int32_t id_ = 0;
};

// A general's card: in the map's roster (marked while picked) or in the collect result (power and share).
class OneProtectionFeeGeneral : public ui::PanelBase {
 public:
  void SetData(const Value& general, const Value& ids, int32_t tier, int32_t chapter, int32_t power,
               const Value& powers, bool result) {
    auto* g = net::AsRecord(general);
    if (!g) return;
    id_ = g->GetInt(gk::partnerId, 0);
    // Result and roster parts exclude each other, so one template serves the map and the result.
    w().Show("Power", result);
    w().Show("ShareRow/Share", result);
    w().Show("ShareRow/ItemIcon", result);
    w().Show("Roster", !result);
    // The result mode reads tier, chapter, power and powers. The roster mode goes by ids alone,
    // and FillRoster passes zeros and an empty list for the rest.
    if (result) {
      w().Text("Power", Msg(feemsg::cardPower, {std::to_string(power)}));
      for (int32_t item : Cells(chapter, "itemIds"))
        LoadPicture(gameObject(), "ShareRow/ItemIcon", "Item", ItemIcon(item));
      const auto all = IntsOf(powers);
      const int32_t share =
          pf::ShareOf(power, std::accumulate(all.begin(), all.end(), int64_t{0}), Income(chapter, tier));
      w().Text("ShareRow/Share", Msg(feemsg::cardShare, {std::to_string(share)}));
    } else {
      Refresh(ids);
    }
    // The star count sits above the lower four digits: 35000 / 10000 lights 3 of the 7 stars.
    const int32_t stars = g->GetInt(gk::starValue, 0) / 10000;
    for (int k = 0; k < 7; ++k) w().Show("Stars/S" + std::to_string(k), k < stars);
    // Held at 0 or more, so that no minus sign is taken for a digit's sprite name.
    const std::string level = std::to_string(std::max(0, g->GetInt(gk::level, 0)));
    // Digits fill from the left and the unused sprites are hidden: level 25 sets D0 to "2" and D1
    // to "5" and hides D2.
    for (size_t k = 0; k < 3; ++k) {
      auto* digit = w().Get<engine::ui::UISprite>("Level/D" + std::to_string(k));
      if (!digit) continue;
      digit->gameObject()->SetActive(k < level.size());
      if (k < level.size()) {
        digit->SetSpriteName(std::string(1, level[k]));
        digit->MakePixelPerfect();
      }
    }
    if (auto* digits = w().At("Level")) {
      if (auto* grid = digits->GetComponent<engine::ui::UIGrid>()) grid->Reposition();
      // Shifts the number so that it stays centred: one digit sits at x 7.5, two at 0, three at
      // -7.5.
      digits->SetLocalPosition({(3.0f - static_cast<float>(level.size())) * 7.5f - 7.5f, -12, 0});
    }
    generals::CallProcessNetwork("LoadOwnPartnerImage", {Value(id_), ItemValue(texs, 0), Value(0)});
    // The promotion grade's background and diamonds; the row then stands over the head wherever the band put it.
    Value diamonds = Value::MakeList();
    // Collects the diamonds that are switched on in the template's row. They are handed on as weak
    // references, so the list doesn't keep them alive.
    if (auto* row = w().At("Quality"))
      for (auto* child : row->children())
        if (auto* diamond = child->GetComponent<engine::ui::UISprite>(); diamond && child->activeSelf())
          diamonds.AsList().push_back(Value::Weak(diamond));
    generals::CallProcessNetwork(
        "SetQualityFrame", {Value(g->GetInt(gk::shengPin, 0)), Value::Weak(w().Get<engine::ui::UISprite>("QualityBg")),
                            Value(), diamonds, Value::Weak(w().At("Quality"))});
    if (auto* quality = w().At("Quality")) quality->SetLocalPosition({-28, 48, 0});
  }
  void Refresh(const Value& ids) {
    const auto list = IntsOf(ids);
    // The list holds the picks while generals are chosen and the guards once they are stationed;
    // the mark means either.
    marked_ = std::find(list.begin(), list.end(), id_) != list.end();
    w().Show("Marked", marked_);
    w().Show("MarkedGlow", marked_);
  }
  // The card doesn't change its own mark. It asks the map, which may refuse, and the map's call of
  // Refresh then sets marked_.
  void OnPanelClick() {
    if (auto* map = ui::QoScirptBehaviour::FindHotUpdatePanel(kMap))
      map->MemberCall(marked_ ? "DeselectGeneral" : "SelectGeneral", std::vector<Value>{Value(id_)});
  }
  int32_t generalId() const { return id_; }
  bool marked() const { return marked_; }

 private:
  PathWidgets w() const { return {gameObject()}; }
  int32_t id_ = 0;
  bool marked_ = false;
};

// The map has two modes, told apart by guards_. While it is empty, generals are picked into
// selection_ and the income shown is a preview; once filled, picks are refused and the tick counts
// down to the collect. filled_ and cards_ remember which general has which slot and card, so
// Refresh can update them in place.
class PanelProtectionFee : public ui::PanelBase {
 public:
  void OnPanelInit() {
    ui::GlobalStore().LocalizeLabels(gameObject(), true);
    // A fixed length, one entry per slot, with 0 for a free place; SelectGeneral searches for that
    // 0.
    selection_.assign(pf::kSlots, 0);
    // Slots are made just for an empty holder, so a second init adds none. They stand 100 apart
    // and centred: seven of them run from x -300 to 300.
    if (auto* holder = w().At("Slots"); holder && holder->childCount() == 0)
      for (int k = 0; k < pf::kSlots; ++k)
        ui::QoScirptBehaviour::NewInstance(kSlot, holder, {-300.0f + 100.0f * static_cast<float>(k), 0, 0});
  }

  // A chapter's map: the guards of the other chapters are busy, every other general may be picked. Fills afresh.
  void SetData(const Value& record, const Value& group) {
    auto* r = net::AsRecord(record);
    if (!r) {
      core::Logger::LogError("PanelProtectionFee: SetData without a chapter record");
      return;
    }
    // Set before the rest, since the table lookups below and in Refresh go by chapter_.
    chapter_ = r->GetInt(pf::field::chapter, 0);
    record_ = record;
    // Clears the old slots through filled_, so it has to come before the new chapter's guards are
    // entered.
    Reset();
    if (auto* figure = w().At("Figure")) {
      const auto pos = Cells(chapter_, "IamgePos");
      // The position needs three numbers; with fewer the figure stays where it is.
      if (pos.size() >= 3)
        figure->SetLocalPosition({static_cast<float>(pos[0]), static_cast<float>(pos[1]), static_cast<float>(pos[2])});
      const bool mirrored = Cell(chapter_, "direction") == 1;
      figure->SetLocalScale({mirrored ? -1.0f : 1.0f, 1, 1});
      if (auto* name = w().At("Figure/Featured")) {
        name->SetLocalPosition(mirrored ? engine::Vector3{132, 13, -30} : engine::Vector3{-19, 13, -30});
        // The name hangs below the figure and is mirrored with it. A second -1 turns it back, as
        // -1 * -1 = 1, so the text reads the right way round.
        name->SetLocalScale({mirrored ? -1.0f : 1.0f, 1, 1});
      }
    }
    // Gathers the guards of the other chapters. A record without a chapter number is taken by its
    // place in the group: child 0 is chapter 1.
    busy_.clear();
    if (auto* g = net::AsGroup(group))
      for (int i = 0; i < g->Count(); ++i)
        if (auto other = g->GetChild(i); other && other->GetInt(pf::field::chapter, i + 1) != chapter_)
          for (int32_t id : Guards(other.get())) busy_.push_back(id);
    roster_.clear();
    const Value all = generals::Generals();
    if (all.IsMap())
      for (const auto& [key, general] : all.AsMap()) {
        auto* g = net::AsRecord(general);
        if (!g) continue;
        const int32_t id = g->GetInt(gk::partnerId, 0);
        // Busy generals get no card. This chapter's own guards aren't in busy_, so they stay in
        // the roster and appear marked.
        if (std::find(busy_.begin(), busy_.end(), id) != busy_.end()) continue;
        roster_.push_back({g->GetInt(gk::power, 0), id});
      }
    pf::SortRoster(roster_);
    LoadPicture(gameObject(), "Map", "BattleMap", Text(chapter_, "bg"));
    if (auto* map = w().At("Map")) map->SetLocalScale({chapter_ == 3 ? -1.0f : 1.0f, 1, 1});
    // Must be set before Refresh, which finds the tier by these thresholds.
    thresholds_ = Thresholds(chapter_);
    // Goes over the five rows the map has, not just the tiers in use, so that rows left from a
    // chapter with more tiers are hidden.
    for (size_t m = 0; m < 5; ++m) {
      const std::string tier = "Tiers/Tier" + std::to_string(m);
      w().Show(tier, m < thresholds_.size());
      if (m >= thresholds_.size()) continue;
      const int32_t count = Cell(chapter_, "count" + std::to_string(m));
      if (auto* cell = w().At(tier + "/Cell")) {
        // The cell of the chapter shown before is removed, as the panel can be filled again
        // without being closed.
        app::Global::DestroyChildrenImmediate(cell);
        ShowItemCell(cell, {0.5f, 0.5f, 1}, MainItem(chapter_), count, 3);
      }
      w().Text(tier + "/Power", Msg(feemsg::threshold, {std::to_string(thresholds_[m])}));
      w().Text(tier + "/Count", Msg(feemsg::count, {std::to_string(count)}));
    }
    // Comes before the two fills: it sets guards_, powers_ and tier_, which FillGuardSlots and
    // FillRoster hand to the slots and cards.
    Refresh(record);
    if (!guards_.empty()) FillGuardSlots(generals::Generals());
    FillRoster();
  }

  // The income computation over the guards, or the picked generals while nobody guards.
  void Refresh(const Value& record) {
    // A value that is no record leaves the whole map as it was, the stored record included.
    auto* r = net::AsRecord(record);
    if (!r) return;
    // Kept for the tick, which counts down from it, and for a pick, which calls Refresh again with
    // the same record.
    record_ = record;
    guards_ = Guards(r);
    powers_.clear();
    // Places with 0 are free and are skipped, as are generals the account doesn't have. powers_
    // can therefore be shorter than the list it comes from.
    for (int32_t id : guards_.empty() ? selection_ : guards_)
      if (id != 0 && generals::General(id)) powers_.push_back(Power(id));
    const double total = std::accumulate(powers_.begin(), powers_.end(), 0.0);
    guardMinutes_ = Cell(chapter_, "maxTime");
    w().Text("Name", Text(chapter_, "name"));
    LoadPicture(gameObject(), "Bar/MainIcon", "Item", ItemIcon(MainItem(chapter_)));
    // With no powers the tier isn't looked up and a default Tier is used.
    const pf::Tier t = powers_.empty() ? pf::Tier{} : pf::TierOf(total, thresholds_);
    tier_ = t.tier;
    if (auto* fill = w().Get<engine::ui::UISprite>("Bar/Fill")) fill->SetFillAmount(t.fill);
    w().Text("Income", Msg(feemsg::income, {std::to_string(Income(chapter_, tier_))}));
    // The slots filled so far get the new powers and tier, because one more or one fewer general
    // changes the share of the others too.
    for (auto& [id, slot] : filled_) {
      auto* s = Script(slot.Get());
      if (!s || !generals::General(id)) continue;
      // Right after a collect the same loop empties the slots instead, as the generals in them no
      // longer guard.
      if (justCollected_)
        s->MemberCall("Clear");
      else
        s->MemberCall("Refresh",
                      std::vector<Value>{GeneralValue(id), Value(chapter_), ValuesOf(powers_), Value(tier_)});
    }
    // Emptied after the loop and not inside it, since erasing an entry would break the iteration.
    if (justCollected_) filled_.clear();
    featured_ = r->GetInt(pf::field::featured, 0);
    w().Text("Figure/Featured", Msg(feemsg::featured, {GeneralName(featured_)}));
    w().Text("GuardCount", Msg(feemsg::guards, {std::to_string(guards_.size())}));
    char power[32];
    // Seven significant digits: a total below ten million prints as a whole number, while 12345678
    // would print as 1.234568e+07.
    std::snprintf(power, sizeof power, "%.7g", static_cast<float>(total));
    w().Text("Power", Msg(feemsg::power, {power}));
    w().Show("Hint", guards_.empty());
    w().Text("Count",
             Msg(feemsg::collects, {std::to_string(r->GetInt(pf::field::count, 0)), "/", std::to_string(kCountLimit)}));
  }

  void OnPanelTick() {
    // Nothing ticks until SetData or Refresh has stored a record.
    auto* r = net::AsRecord(record_);
    if (!r) return;
    auto* collect = w().Get<engine::ui::UISprite>("CollectButton");
    // While generals are picked there is nothing to collect, and the flag must not linger from an
    // earlier guard, as OnCollectClick trusts it.
    if (guards_.empty()) {
      collectable_ = false;
      if (collect) collect->SetColor(engine::render::Color::White());
      w().Show("Chest", false);
      // With picks made, the state line shows the full guard time as a preview: 480 minutes are
      // passed on as 28800 seconds.
      w().Text("State", Msg(feemsg::state,
                            {powers_.empty() ? Msg(feemsg::noneChosen) : app::Global::FormatHms(guardMinutes_ * 60)}));
      // Adds up frame times and flips the figure's visibility once more than two seconds have
      // passed, so it blinks while nobody guards.
      blink_ += engine::Time::deltaTime();
      if (blink_ > kBlinkSeconds) {
        blink_ = 0;
        if (auto* figure = w().At("Figure")) figure->SetActive(!figure->activeSelf());
      }
      return;
    }
    // The blinking may have stopped with the figure hidden, so it is switched on again for the
    // guard time.
    w().Show("Figure", true);
    const int32_t left = GuardLeft(*r, chapter_);
    // Worked out from the clock on each tick; a time left of 0 or less makes the collect possible.
    collectable_ = left < 1;
    if (collect) collect->SetColor(collectable_ ? engine::render::Color::White() : engine::render::Color::Black());
    if (collectable_) {
      w().Text("State", Msg(feemsg::state, {Msg(feemsg::collectable)}));
      // The chest appears just when the time is up and the featured general is among the guards.
      if (std::find(guards_.begin(), guards_.end(), featured_) != guards_.end()) {
        w().Show("Chest", true);
        LoadPicture(gameObject(), "Chest", "CharHead", "box.png");
      }
    } else {
      w().Text("State", Msg(feemsg::state, {app::Global::FormatHms(left)}));
    }
  }

  void FillRoster() {
    auto* holder = w().At("Roster");
    for (const pf::RosterEntry& entry : roster_) {
      const int32_t id = entry.id;
      // A card is made once per general. A second call therefore adds only those missing from
      // cards_ and leaves the existing ones and their marks alone.
      if (cards_.count(id)) continue;
      if (auto* card = ui::QoScirptBehaviour::NewInstance(kCard, holder, {0, 0, 0}, {0.7f, 0.7f, 1})) {
        card->MemberCall("SetData", std::vector<Value>{GeneralValue(id), ValuesOf(guards_), Value(0), Value(0),
                                                       Value(0), Value::MakeList(), Value(false)});
        cards_[id] = engine::Handle<engine::GameObject>(card->gameObject());
      }
    }
    // The grid is laid out once at the end, when the new cards are in it.
    if (auto* grid = holder ? holder->GetComponent<engine::ui::UIGrid>() : nullptr) grid->Reposition();
  }

  // The argument is not used; the guards come from guards_, which Refresh must have set. Guard k
  // goes to slot k, and guards beyond the number of slots are left out.
  void FillGuardSlots(const Value&) {
    for (size_t k = 0; k < guards_.size() && k < static_cast<size_t>(pf::kSlots); ++k) {
      const int32_t id = guards_[k];
      // A guard already in a slot, as after being picked there, is not entered again.
      if (filled_.count(id) || !generals::General(id)) continue;
      if (auto* slot = SlotAt(k)) {
        Script(slot)->MemberCall(
            "Refresh", std::vector<Value>{GeneralValue(id), Value(chapter_), ValuesOf(powers_), Value(tier_)});
        filled_[id] = engine::Handle<engine::GameObject>(slot);
      }
    }
  }

  void SelectGeneral(int32_t id) {
    // Picks are closed while the chapter is guarded.
    if (!guards_.empty()) return;
    // The first pick after a collect ends that state. If the flag stayed set, the Refresh below
    // would clear the slots instead of updating them.
    if (justCollected_) {
      justCollected_ = false;
      filled_.clear();
      selection_.assign(pf::kSlots, 0);
    }
    if (std::find(selection_.begin(), selection_.end(), id) != selection_.end()) return;
    // Takes the first free place. Picks of {5, 0, 9} put the next general at index 1, between the
    // two.
    auto place = std::find(selection_.begin(), selection_.end(), 0);
    // With no free place, or for a general the account doesn't have, the tap does nothing.
    if (place == selection_.end() || !generals::General(id)) return;
    *place = id;
    // Runs before the slot is drawn, so that powers_ and tier_ already count the new general when
    // its share is shown. The slots filled earlier are updated by the same call.
    Refresh(record_);
    const size_t k = static_cast<size_t>(place - selection_.begin());
    if (auto* slot = SlotAt(k)) {
      Script(slot)->MemberCall("Refresh",
                               std::vector<Value>{GeneralValue(id), Value(chapter_), ValuesOf(powers_), Value(tier_)});
      // Entered after the Refresh above, so that the new slot is drawn once and not twice.
      filled_[id] = engine::Handle<engine::GameObject>(slot);
    }
    RefreshCard(id);
  }

  void DeselectGeneral(int32_t id) {
    if (!guards_.empty()) return;
    auto it = filled_.find(id);
    // Both must hold: the general is picked and has a slot. Otherwise just the Refresh at the end
    // runs.
    if (std::find(selection_.begin(), selection_.end(), id) != selection_.end() && it != filled_.end()) {
      if (auto* s = Script(it->second.Get())) s->MemberCall("Clear");
      // Puts 0 in the place and doesn't shift the rest, because an index in selection_ is also a
      // slot number: {5, 8, 9} without 8 is {5, 0, 9}.
      std::replace(selection_.begin(), selection_.end(), id, 0);
      filled_.erase(it);
      RefreshCard(id);
    }
    // After the removal, so that tier, income and the other shares are worked out without this
    // general.
    Refresh(record_);
  }

  void ClickGeneralCard(int32_t id) {
    auto it = cards_.find(id);
    // The handle is tested too, as the map can hold an entry whose card object is gone.
    if (it == cards_.end() || !it->second.Get()) return;
    if (auto* s = Script(it->second.Get())) s->MemberCall("OnPanelClick");
  }

  void OnStationClick() {
    if (!guards_.empty()) return;
    // Tier 0 means the picks don't reach the first threshold. Having picked nobody may end here as
    // well, and no request is sent.
    if (tier_ == 0) {
      app::QoMain::ShowTips(Msg(feemsg::tooWeak));
      return;
    }
    std::vector<int32_t> ids;
    // Drops the free places, so the request carries just ids: {5, 0, 9} is sent as {5, 9}.
    for (int32_t id : selection_)
      if (id != 0) ids.push_back(id);
    // Sends the request and changes nothing on the map; the guards appear once Refresh gets a
    // record that lists them.
    if (!ids.empty()) generals::CallProcessNetwork("SendProtectionFeeStation", {Value(chapter_), ValuesOf(ids)});
  }

  void OnCollectClick() {
    // Goes by the flag the last tick set, so a tap before the time is up sends nothing.
    if (collectable_) generals::CallProcessNetwork("SendProtectionFeeCollect", {Value(chapter_)});
  }

  // The stack paid: the result shows the guards as they stood; the map empties for the next pick.
  void ShowCollectResult(const Value& record, const Value& ids, const Value& counts, int32_t isDouble) {
    // Set before the Refresh below, which on this flag clears the slots and forgets filled_.
    justCollected_ = true;
    // Copied first, because Refresh overwrites guards_ and powers_ while the result has to show
    // those who earned the income.
    const std::vector<int32_t> guards = guards_, powers = powers_;
    if (auto* popup = ui::QoScirptBehaviour::ShowHotUpdatePanel(kResult, home::PopLayer(), kPopAt))
      popup->MemberCall("SetData", std::vector<Value>{Value(chapter_), ValuesOf(powers), ValuesOf(guards), ids, counts,
                                                      Value(isDouble)});
    // Emptied before Refresh, which would otherwise count the old picks as soon as the record has
    // no guards.
    selection_.assign(pf::kSlots, 0);
    Refresh(record);
    // The cards take their marks from the new guards_; with none left, they are all unmarked and
    // can be picked again.
    for (auto& [id, card] : cards_)
      if (auto* s = Script(card.Get())) s->MemberCall("Refresh", std::vector<Value>{ValuesOf(guards_)});
  }

  void ShowHelp() { ShowPop(kHelp); }
  void Close() {
    // With the main city open, closing is left to the city panel; without it the map closes
    // itself.
    if (auto* city = ui::QoScirptBehaviour::FindHotUpdatePanel(panel::MainCityPanel))
      city->MemberCall("Close");
    else
      ui::QoScirptBehaviour::CloseHotUpdatePanel(kMap, false);
  }

  int32_t tier() const { return tier_; }
  bool collectable() const { return collectable_; }
  int32_t picked() const {
    return static_cast<int32_t>(std::count_if(selection_.begin(), selection_.end(), [](int32_t i) { return i; }));
  }

 private:
  PathWidgets w() const { return {gameObject()}; }
  // The general as a value to pass on to a script, or a null value if the account has none by this
  // id; the slots and cards ignore a null one.
  static Value GeneralValue(int32_t id) {
    const Value all = generals::Generals();
    const Value* g = all.IsMap() ? all.AsMap().Get(int64_t{id}) : nullptr;
    return g ? *g : Value();
  }
  // Gives null beyond the last slot or without a holder, so callers test the result and not the
  // index.
  engine::GameObject* SlotAt(size_t k) const {
    auto* holder = w().At("Slots");
    return holder && k < static_cast<size_t>(holder->childCount()) ? holder->GetChild(static_cast<int>(k)) : nullptr;
  }
  void RefreshCard(int32_t id) {
    auto it = cards_.find(id);
    if (it != cards_.end())
      if (auto* s = Script(it->second.Get())) s->MemberCall("Refresh", std::vector<Value>{ValuesOf(selection_)});
  }
  // A new chapter's map starts empty: no picks, slots or cards of another chapter.
  void Reset() {
    // The slots are cleared before filled_ is emptied, as filled_ is what tells which ones are in
    // use.
    for (auto& [id, slot] : filled_)
      if (auto* s = Script(slot.Get())) s->MemberCall("Clear");
    filled_.clear();
    selection_.assign(pf::kSlots, 0);
    justCollected_ = false;
    if (auto* roster = w().At("Roster")) app::Global::DestroyChildrenImmediate(roster);
    // Has to go along with the card objects: FillRoster skips an id found here, so a leftover
    // entry would leave that general without a card.
    cards_.clear();
  }

  Value record_;
  int32_t chapter_ = 0, tier_ = 0, guardMinutes_ = 0, featured_ = 0;
  // selection_ is kept by slot with 0 for free, while guards_ is the stack's own list. powers_
  // belongs to whichever of the two Refresh last counted.
  std::vector<int32_t> guards_, busy_, thresholds_, selection_, powers_;
  std::vector<pf::RosterEntry> roster_;
  // Both are keyed by general id and hold handles, so an object destroyed elsewhere can be noticed
  // by testing the handle's content.
  std::map<int32_t, engine::Handle<engine::GameObject>> cards_, filled_;
  bool collectable_ = false, justCollected_ = false;
  float blink_ = 0;
};

// The chapter entry: one chapter at a time, stepping to the neighbours the player's level has opened.
class PanelProtectionFeeChapter : public ui::PanelBase {
 public:
  void OnPanelInit() {
    ui::GlobalStore().LocalizeLabels(gameObject(), true);
    LoadPicture(gameObject(), "Bg", "ChapterImg", "ChapterRuKouBg.png");
  }
  void SetData(const Value& record, const Value& group) {
    auto* r = net::AsRecord(record);
    group_ = group;
    // A missing record opens chapter 1, and a number out of range is brought to the nearest
    // chapter, so the table lookups get one that exists.
    chapter_ = std::clamp(r ? r->GetInt(pf::field::chapter, 1) : 1, 1, pf::kChapters);
    Refresh();
  }
  void Refresh() {
    auto* g = net::AsGroup(group_);
    // Records are found by position, chapter 1 at child 0. If the group is shorter, the record is
    // null, and then the tick and EnterMap do nothing.
    record_ = g && chapter_ - 1 < g->Count() ? Value(g->GetChild(chapter_ - 1)) : Value();
    // The arrow forward needs a next chapter that the player's level has opened. The arrow back
    // needs no level test here; Step makes it for both directions.
    w().Show("Next", chapter_ != pf::kChapters && IsChapterOpen(chapter_ + 1));
    w().Show("Previous", chapter_ != 1);
    guards_ = Guards(net::AsRecord(record_));
    LoadPicture(gameObject(), "Picture/Icon", "ChapterImg", Text(chapter_, "icon"));
    LoadPicture(gameObject(), "Partner", "Char", Text(chapter_, "PartnerIcon"));
    w().Text("Name", Text(chapter_, "name"));
    w().Text("Desc", Text(chapter_, "desc"));
    w().Text("ItemDesc", Msg(feemsg::itemDesc, {Text(chapter_, "itemDesc")}));
    w().Text("ItemDescEx", Msg(feemsg::itemDescEx, {Text(chapter_, "itemDescEx")}));
    w().Text("Guards", Msg(feemsg::chapterGuards, {std::to_string(guards_.size()), "/", std::to_string(pf::kSlots)}));
  }
  bool IsChapterOpen(int32_t chapter) const { return ChapterOpen(chapter); }
  void ShowPrevious() { Step(-1); }
  void ShowNext() { Step(1); }
  void OnPanelTick() {
    auto* r = net::AsRecord(record_);
    if (!r) return;
    if (guards_.empty()) {
      w().Text("State", Msg(feemsg::chapterState, {Msg(feemsg::unguarded)}));
      return;
    }
    const int32_t left = GuardLeft(*r, chapter_);
    // Shows the time left while there is some, else the finished text, from the same GuardLeft the
    // map and the list use.
    w().Text("State", Msg(feemsg::chapterState, {left > 0 ? app::Global::FormatHms(left) : Msg(feemsg::finished)}));
  }
  void EnterMap() {
    if (record_.IsNull()) return;
    // Passes the whole group along with the chapter's record, because the map reads from it who is
    // busy in other chapters.
    if (auto* map = ui::QoScirptBehaviour::ShowHotUpdatePanel(kMap, home::MainLayer(), kMapAt))
      map->MemberCall("SetData", std::vector<Value>{record_, group_});
    TellCityOpened(kMap);
  }
  void ShowHelp() { ShowPop(kHelp); }
  void Close() { ui::QoScirptBehaviour::CloseHotUpdatePanel(kChapter, false); }
  int32_t chapter() const { return chapter_; }

 private:
  PathWidgets w() const { return {gameObject()}; }
  void Step(int32_t by) {
    const int32_t to = chapter_ + by;
    // A step off either end or into a closed chapter is ignored, so chapter_ stays valid even if
    // an arrow's tap comes through when it shouldn't show.
    if (to < 1 || to > pf::kChapters || !IsChapterOpen(to)) return;
    chapter_ = to;
    Refresh();
    for (std::string_view p : {"Picture", "Partner"})
      if (auto* o = w().At(p)) {
        const auto at = o->localPosition();
        // Moves the pictures 60 aside and lets them slide back within 0.25 s. A step forward comes
        // from the right; a step back with x 100 starts at 40 and returns to 100.
        o->SetLocalPosition({at.x + 60.0f * static_cast<float>(by), at.y, at.z});
        engine::ui::TweenPosition::Begin(o, 0.25f, at);
      }
  }

  Value group_, record_;
  int32_t chapter_ = 1;
  std::vector<int32_t> guards_;
};

// The chapter list the stack's 4112 opens: the five chapters, each with its state; a tap opens its entry.
class PanelProtectionFeeList : public ui::PanelBase {
 public:
  void OnPanelInit() { ui::GlobalStore().LocalizeLabels(gameObject(), true); }
  void SetData(const Value& group) {
    group_ = group;
    ShowRows();
  }
  // A station's or a collect's record: the group holds it merged already; the rows show it.
  void Refresh(const Value&) { ShowRows(); }
  // Redrawn on the tick so that the time left counts down and a finished guard changes its text
  // without a new record.
  void OnPanelTick() { ShowRows(); }
  void OpenChapter(int32_t chapter) {
    auto* g = net::AsGroup(group_);
    // The group may hold fewer chapters than the list has rows, and the child is fetched by
    // chapter - 1 below.
    if (!g || chapter > g->Count()) return;
    if (!ChapterOpen(chapter)) {
      app::QoMain::ShowTips(Msg(feemsg::locked, {std::to_string(Cell(chapter, "lv") + 1)}));
      return;
    }
    if (auto* entry = ui::QoScirptBehaviour::ShowHotUpdatePanel(kChapter, home::MainLayer(), {0, 0, -300}))
      entry->MemberCall("SetData", std::vector<Value>{Value(g->GetChild(chapter - 1)), group_});
  }
  void Close() {
    if (auto* city = ui::QoScirptBehaviour::FindHotUpdatePanel(panel::MainCityPanel))
      city->MemberCall("Close");
    else
      ui::QoScirptBehaviour::CloseHotUpdatePanel(kList, false);
  }

 private:
  PathWidgets w() const { return {gameObject()}; }
  void ShowRows() {
    auto* g = net::AsGroup(group_);
    for (int32_t n = 1; n <= pf::kChapters; ++n) {
      const std::string row = "Chapters/Chapter" + std::to_string(n);
      // No group, or one too short, gives an empty reference, and the row is then hidden.
      auto record = g && n <= g->Count() ? g->GetChild(n - 1) : core::Ref<net::DynNetObject>();
      w().Show(row, record.get() != nullptr);
      if (!record) continue;
      // The icon and name don't change, so they are loaded once per row; without this test the
      // tick would load them again and again.
      if (!shown_[n - 1]) {
        LoadPicture(gameObject(), row + "/Icon", "ChapterImg", Text(n, "icon"));
        w().Text(row + "/Name", Text(n, "name"));
        shown_[n - 1] = true;
      }
      std::string state;
      // The order matters: a closed chapter says so whatever its record holds, and the time left
      // is worked out just for a chapter with guards.
      if (!ChapterOpen(n))
        state = Msg(feemsg::locked, {std::to_string(Cell(n, "lv") + 1)});
      else if (Guards(record.get()).empty())
        state = Msg(feemsg::unguarded);
      else if (const int32_t left = GuardLeft(*record, n); left > 0)
        state = app::Global::FormatHms(left);
      else
        state = Msg(feemsg::finished);
      w().Text(row + "/State", state);
    }
  }

  Value group_;
  // One flag per row, index n - 1, set when its icon and name have been loaded.
  bool shown_[pf::kChapters] = {};
};

// The collect result: success or big success, the main item's count, the guards' shares and a chest's extras.
class PanelProtectionFeeResult : public ui::PanelBase {
 public:
  void OnPanelInit() { ui::GlobalStore().LocalizeLabels(gameObject(), true); }
  void SetData(int32_t chapter, const Value& powersValue, const Value& guardsValue, const Value& idsValue,
               const Value& countsValue, int32_t isDouble) {
    const auto powers = IntsOf(powersValue), guards = IntsOf(guardsValue), ids = IntsOf(idsValue),
               counts = IntsOf(countsValue);
    auto* grid = w().At("Guards");
    // A popup shown again starts empty: the extra block back in its place, the cards of the last collect gone.
    if (auto* extra = grid ? grid->FindChild("Extra") : nullptr) extra->SetParent(gameObject(), false);
    // Follows the move of the extra block out of the grid; the other way round the block would be
    // destroyed with the cards.
    if (grid) app::Global::DestroyChildrenImmediate(grid);
    if (auto* items = w().At("Extra/Items")) app::Global::DestroyChildrenImmediate(items);
    // Hidden until the loop below finds an item besides the main one.
    w().Show("Extra", false);
    const double total = std::accumulate(powers.begin(), powers.end(), 0.0);
    thresholds_ = Thresholds(chapter);
    const int32_t main = MainItem(chapter);
    // The ids and counts are parallel lists. The main item's count is picked out by id, not by
    // position, and stays 0 if it wasn't paid.
    int32_t mainCount = 0;
    for (size_t k = 0; k < ids.size() && k < counts.size(); ++k)
      if (ids[k] == main) mainCount = counts[k];
    // Worked out again from the powers handed over, since the map has already moved on to a record
    // without guards.
    const int32_t tier = pf::TierOf(total, thresholds_).tier;
    if (tier > 0) {
      LoadPicture(gameObject(), "MainIcon", "Item", ItemIcon(main));
      w().Text("MainCount", std::to_string(mainCount));
    }
    // Powers are matched to guards by index; a guard without a power in the list gets 0. Generals
    // the account no longer has are left out.
    for (size_t k = 0; k < guards.size(); ++k) {
      auto* g = generals::General(guards[k]);
      if (!g || !grid) continue;
      const Value general = GeneralValueOf(guards[k]);
      if (auto* card = ui::QoScirptBehaviour::NewInstance(kCard, grid, {0, 0, 0}, {0.7f, 0.7f, 1}))
        card->MemberCall("SetData",
                         std::vector<Value>{general, guardsValue, Value(tier), Value(chapter),
                                            Value(k < powers.size() ? powers[k] : 0), powersValue, Value(true)});
    }
    if (auto* title = w().Get<engine::ui::UISprite>("Title")) {
      // A value of 1 or more is the big success, and the title's text below follows the same test.
      title->SetSpriteName(isDouble < 1 ? "success" : "BigSuccess");
      title->MakePixelPerfect();
      // Set after MakePixelPerfect, so that this fixed scale is the one that holds.
      title->gameObject()->SetLocalScale({4, 2, 1});
    }
    w().Text("TitleText", Msg(isDouble < 1 ? feemsg::success : feemsg::bigSuccess));
    bool extras = false;
    for (size_t k = 0; k < ids.size(); ++k) {
      // The main item has its own place above, and an id of 0 is an empty entry; neither opens the
      // extra block.
      if (ids[k] == 0 || ids[k] == main) continue;
      extras = true;
      ShowItemCell(w().At("Extra/Items"), {0.7f, 0.7f, 1}, ids[k], k < counts.size() ? counts[k] : 0, 0);
    }
    if (extras)
      if (auto* extra = w().At("Extra")) {
        // The block joins the grid as its last child, behind the guards' cards, which is why it is
        // moved after they were made.
        if (grid) extra->SetParent(grid, false);
        extra->SetActive(true);
        if (auto* items = w().At("Extra/Items"); items && items->GetComponent<engine::ui::UIGrid>())
          items->GetComponent<engine::ui::UIGrid>()->Reposition();
        if (auto* chest = extra->FindChild("Chest")) {
          chest->SetLocalScale({0.6f, 0.6f, 1});
          // The chest grows from 0.6 to full size, and OnChestTweenEnd is timed with the same
          // constant to run when that ends.
          engine::ui::TweenScale::Begin(chest, kChestTween, {1, 1, 1});
          if (auto* b = dsb()) b->MemberCallDelayed("OnChestTweenEnd", {Value()}, kChestTween);
        }
      }
    if (auto* layout = grid ? grid->GetComponent<engine::ui::UIGrid>() : nullptr) layout->Reposition();
    // The grid sits higher from five children on. The extra block counts as one: four cards and
    // the block put it at y 84, four cards alone at 34.
    if (grid) grid->SetLocalPosition({-280, grid->childCount() >= 5 ? 84.0f : 34.0f, 0});
  }
  // Runs after the chest has grown: swaps its picture, then shows the items with an effect.
  void OnChestTweenEnd(const Value&) {
    // Looks below the grid first, where SetData moved the block, then at its original place, where
    // it stays if there is no grid.
    auto* chest = w().Get<engine::ui::UISprite>("Guards/Extra/Chest");
    if (!chest) chest = w().Get<engine::ui::UISprite>("Extra/Chest");
    if (chest) {
      chest->SetSpriteName("box");
      chest->MakePixelPerfect();
    }
    auto* items = w().At("Guards/Extra/Items");
    if (!items) items = w().At("Extra/Items");
    if (items) {
      items->SetActive(true);
      boot::QoResourceManager::LoadEffect(Msg(feemsg::chestEffect), items, {0, -15, -10}, 2, 0, false);
    }
  }
  void Close() { ui::QoScirptBehaviour::CloseHotUpdatePanel(kResult, false); }
  // Counts the grid's children except the extra block, which shares the grid with the cards.
  int32_t guardCards() const {
    auto* grid = w().At("Guards");
    int32_t n = 0;
    if (grid)
      for (auto* c : grid->children()) n += c->name() != "Extra" ? 1 : 0;
    return n;
  }

 private:
  PathWidgets w() const { return {gameObject()}; }
  // The value is copied out before the map it was found in goes out of scope; an unknown id gives
  // a null value.
  static Value GeneralValueOf(int32_t id) {
    const Value all = generals::Generals();
    const Value* g = all.IsMap() ? all.AsMap().Get(int64_t{id}) : nullptr;
    return g ? *g : Value();
  }
  std::vector<int32_t> thresholds_;
};

void RegisterProtectionFee() {
  using engine::binding::ClassBinding;
  using S = OneProtectionFeeSlot;
  // The map reaches a slot by the names "Refresh" and "Clear" through MemberCall, so these strings
  // must stay in step with the calls above.
  ClassBinding<S>(ui::RegisterNativePanel<S>(std::string(kSlot)))
      .Method("OnPanelInit", &S::OnPanelInit)
      .Method("Refresh", &S::Refresh)
      .Method("_ZIqI", &S::Refresh)
      .Method("Clear", &S::Clear)
      .Method("_Nsd6", &S::Clear)
      .Method("OnTap", &S::OnTap)
      .Method("_lZj1", &S::OnTap)
      .Method("ShowModel", &S::ShowModel)
      .Method("_Trta", &S::ShowModel)
      .Method("GetLeaderLook", &S::GetLeaderLook)
      .Method("_WkwY", &S::GetLeaderLook)
      .Method("GetLeaderTitle", &S::GetLeaderTitle)
      .Method("_Fz8M", &S::GetLeaderTitle)
      .Property("generalId", &S::generalId);
  using G = OneProtectionFeeGeneral;
  ClassBinding<G>(ui::RegisterNativePanel<G>(std::string(kCard)))
      .Method("SetData", &G::SetData)
      .Method("_rd_v", &G::SetData)
      .Method("Refresh", &G::Refresh)
      .Method("_ZIqI", &G::Refresh)
      .Method("OnPanelClick", &G::OnPanelClick)
      .Property("generalId", &G::generalId)
      .Property("marked", &G::marked);
  using P = PanelProtectionFee;
  // SelectGeneral, DeselectGeneral and ClickGeneralCard are called by name from the cards and
  // slots, which find the map as an open panel and hold no pointer to it.
  ClassBinding<P>(ui::RegisterNativePanel<P>(std::string(kMap)))
      .Method("OnPanelInit", &P::OnPanelInit)
      .Method("OnPanelTick", &P::OnPanelTick)
      .Method("SetData", &P::SetData)
      .Method("_rd_v", &P::SetData)
      .Method("Refresh", &P::Refresh)
      .Method("_ZIqI", &P::Refresh)
      .Method("ShowCollectResult", &P::ShowCollectResult)
      .Method("_U4vW", &P::ShowCollectResult)
      .Method("SelectGeneral", &P::SelectGeneral)
      .Method("_CWCc", &P::SelectGeneral)
      .Method("DeselectGeneral", &P::DeselectGeneral)
      .Method("_PWuO", &P::DeselectGeneral)
      .Method("ClickGeneralCard", &P::ClickGeneralCard)
      .Method("_nPts", &P::ClickGeneralCard)
      .Method("FillRoster", &P::FillRoster)
      .Method("_og3V", &P::FillRoster)
      .Method("FillGuardSlots", &P::FillGuardSlots)
      .Method("_T9Ng", &P::FillGuardSlots)
      .Method("OnStationClick", &P::OnStationClick)
      .Method("_a4N4", &P::OnStationClick)
      .Method("OnCollectClick", &P::OnCollectClick)
      .Method("_O_Yv", &P::OnCollectClick)
      .Method("ShowHelp", &P::ShowHelp)
      .Method("_nsG4", &P::ShowHelp)
      .Method("Close", &P::Close)
      .Property("tier", &P::tier)
      .Property("collectable", &P::collectable)
      .Property("picked", &P::picked);
  using C = PanelProtectionFeeChapter;
  ClassBinding<C>(ui::RegisterNativePanel<C>(std::string(kChapter)))
      .Method("OnPanelInit", &C::OnPanelInit)
      .Method("OnPanelTick", &C::OnPanelTick)
      .Method("SetData", &C::SetData)
      .Method("_rd_v", &C::SetData)
      .Method("Refresh", &C::Refresh)
      .Method("_ZIqI", &C::Refresh)
      .Method("ShowPrevious", &C::ShowPrevious)
      .Method("_z1Q_", &C::ShowPrevious)
      .Method("ShowNext", &C::ShowNext)
      .Method("_0vhw", &C::ShowNext)
      .Method("EnterMap", &C::EnterMap)
      .Method("_fMTQ", &C::EnterMap)
      .Method("ShowHelp", &C::ShowHelp)
      .Method("_qOQq", &C::ShowHelp)
      .Method("IsChapterOpen", &C::IsChapterOpen)
      .Method("_x4JJ", &C::IsChapterOpen)
      .Method("Close", &C::Close)
      .Property("chapter", &C::chapter);
  using L = PanelProtectionFeeList;
  auto list = ClassBinding<L>(ui::RegisterNativePanel<L>(std::string(kList)));
  list.Method("OnPanelInit", &L::OnPanelInit)
      .Method("OnPanelTick", &L::OnPanelTick)
      .Method("SetData", &L::SetData)
      .Method("_rd_v", &L::SetData)
      .Method("Refresh", &L::Refresh)
      .Method("_ZIqI", &L::Refresh)
      .Method("Close", &L::Close);
  // One method per row, OpenChapter1 onwards, as the name alone tells which row was tapped. n is
  // captured by value, so each method keeps its own chapter number.
  for (int32_t n = 1; n <= pf::kChapters; ++n)
    list.Method("OpenChapter" + std::to_string(n), [n](L& l) { l.OpenChapter(n); });
  using R = PanelProtectionFeeResult;
  ClassBinding<R>(ui::RegisterNativePanel<R>(std::string(kResult)))
      .Method("OnPanelInit", &R::OnPanelInit)
      .Method("SetData", &R::SetData)
      .Method("_rd_v", &R::SetData)
      .Method("OnChestTweenEnd", &R::OnChestTweenEnd)
      .Method("_i2yu", &R::OnChestTweenEnd)
      .Method("Close", &R::Close)
      .Method("_UDEP", &R::Close)
      .Property("guardCards", &R::guardCards);
  // Gives the panels' templates a second name to be found by, next to the keys used in this code.
  for (const auto& [alias, name] :
       {std::pair{std::string_view("_9_g5"), kMap}, std::pair{std::string_view("_jack"), kCard},
        std::pair{std::string_view("_kq7t"), kList}, std::pair{std::string_view("_vubf"), kChapter},
        std::pair{std::string_view("_pksd"), kResult}})
    ui::QoScirptBehaviour::AddTemplateAlias(std::string(alias), std::string(name));
}

}  // namespace game::minigames
