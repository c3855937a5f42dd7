// The target race's rewards: the own block PanelDaBiaoRankReward (the player's race entry, rank and personal tiers,
// the claim), the first-place view PanelTargetReward (the first place's rewards, the first player's name, model and
// race entry), and the race calendar PanelServerOpenDayList with one OneDaBiaoRewardRow per race.
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "app/Global.h"
#include "core/Logger.h"
#include "engine/Binding.h"
#include "engine/GameObject.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/ui/Grid.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "game/activities/ActivityCells.h"
#include "game/activities/ActivityKeys.h"
#include "game/activities/ActivityPanels.h"
#include "game/items/ItemDisplay.h"
#include "game/items/ItemKeys.h"
#include "game/protocol/ProtocolKeys.h"
#include "game/protocol/RedDotPass.h"
#include "game/rules/ActivityRules.h"
#include "game/rules/EventRules.h"
#include "net/DynNetObject.h"
#include "ui/QoScirptBehaviour.h"

namespace game::activities {

using core::Value;
namespace ev = rules::event;
namespace race = rules::event::race;
namespace act = rules::activity;

// Fills the target race's reward panels from the ST_DaBiaoReward table, the activity record and
// the race entry a caller hands in. Each SetData keeps its race number and reads that race's
// columns, named by tier number. The own block then lets Refresh turn the reached and claimed
// words into one of three states, and ClaimTier relies on the flag and tier this left. Both reward
// views leave the drawing of an entry, and the preview, to the race panel, called by method name.
// The registration at the end publishes those method names, so they must match the strings used in
// the calls.
RaceAppearance DecodeRaceAppearance(int32_t code) {
  // Codes up to 10000000 are taken as a plain general id, without skin or part.
  if (code <= 10000000) return {code, 0, 0};
  // Takes the four digits above the lowest four: 12050003 gives d = 1205. Digits higher than those
  // are dropped by the remainder.
  const int32_t d = (code / 10000) % 10000;
  // With d = 1205 and last digit 3 this gives general 1005, skin 2 and part 3. Below 1100 the skin
  // stays 0, so d = 1005 is general 1005 without a skin.
  return {d % 100 + 1000, d >= 1100 ? d / 100 - 10 : 0, code % 10};
}

namespace {

inline constexpr std::string_view PanelDaBiaoRankReward = "PanelDaBiaoRankReward";
inline constexpr std::string_view PanelTargetReward = "PanelTargetReward";
inline constexpr std::string_view OneDaBiaoRewardRow = "OneDaBiaoRewardRow", OneDaBiaoRewardRowKey = "_hmlf";
inline constexpr std::string_view PanelServerOpenDayList = "PanelServerOpenDayList",
                                  PanelServerOpenDayListKey = "_jrcg";
// Message keys: the race kind's title (+ n), a tier's caption ("Tier" before its number), not reached, all claimed,
// to claim, the claim refused, a race's opening date ({0} month, {1} day).
inline constexpr std::string_view kMsgKindTitle = "MSG_DABIAO_RANK_PERSONAL_TYPE_", kMsgTier = "_hvPy",
                                  kMsgNotReached = "_tnUs", kMsgAllClaimed = "_66s8", kMsgClaimable = "_qmbE",
                                  kMsgNotClaimable = "_lA8p", kMsgOpenDate = "_srDf";
inline constexpr float kModelDelay = 0.01f;
inline constexpr int kModelDepth = 4;  // above the view's plate, below its labels and cells
inline constexpr engine::Vector3 kModelAt{25, -100, -5}, kModelScale{1.2f, 1.2f, 1};
inline constexpr int32_t kRaces = act::kTargetRaces;
// In seconds, as the opening times are.
inline constexpr int64_t kDay = 86400;

using engine::ui::Color;
constexpr Color kRed{1, 0, 0, 1}, kWhite{1, 1, 1, 1}, kGreen{0, 1, 0, 1},
    kClaimColour{1, 234.0f / 255.0f, 125.0f / 255.0f, 1};

std::string RaceText(int32_t n, std::string_view column) {
  return ui::GlobalStore().GetCsvString(ev::ST_DaBiaoReward, std::to_string(n), column);
}
std::vector<int32_t> RaceList(int32_t n, std::string_view column) {
  // A failed lookup becomes an empty list, so callers test for empty before they take the first
  // element.
  auto v = ui::GlobalStore().GetCsvIntList(ev::ST_DaBiaoReward, std::to_string(n), column);
  return v ? v.value() : std::vector<int32_t>{};
}
int32_t RaceInt(int32_t n, std::string_view column) {
  // A missing or unreadable number counts as 0, which callers can't tell from a real 0.
  auto v = ui::GlobalStore().GetCsvInt(ev::ST_DaBiaoReward, std::to_string(n), column);
  return v ? v.value() : 0;
}
// The race's reached and claimed words: 0 for a race outside 1 to 14.
std::pair<int64_t, int64_t> TierWords(const net::DynNetObject& activity, int32_t n) {
  // Such a race has no pair of words; with 0 for both, each tier reads as not reached and not
  // claimed.
  if (n < 1 || n > kRaces) return {0, 0};
  // Two entries per race, keyed from 1: race 3 has its reached word under "5" and its claimed word
  // under "6", race 14 under "27" and "28".
  return {activity.GetMapInt(act::targetRace, std::to_string(2 * n - 1), 0),
          activity.GetMapInt(act::targetRace, std::to_string(2 * n), 0)};
}
bool HasTier(int64_t word, int32_t t) {
  // The word is made unsigned before the shift, so a word with its top bit set brings in zeros and
  // no copies of the sign.
  return ((static_cast<uint64_t>(word) >> ev::RaceTierBit(t)) & 1u) != 0;
}
// The item cell under `holder` (made the first time), showing the item and count.
void FillCell(engine::GameObject* holder, int32_t id, int32_t count) {
  if (!holder) return;
  // Each child overwrites this in the loop, so it is null again when no child carries the
  // component, and a new cell is made.
  ui::QoScirptBehaviour* cell = nullptr;
  for (auto* child : holder->children())
    if ((cell = child->GetComponent<ui::QoScirptBehaviour>())) break;
  if (!cell) cell = ui::QoScirptBehaviour::NewInstance(items::panel::PanelItemShow, holder, engine::Vector3{0, 0, -5});
  if (!cell) return;
  // Id, count and a third argument of 0, in the order SetData of the item cell is given them
  // throughout this code.
  Value args[] = {Value(id), Value(count), Value(0)};
  cell->MemberCall("SetData", args);
}
void Colour(engine::ui::UILabel* label, const Color& c) {
  if (label) label->SetColor(c);
}
// The race panel's ShowRaceEntry with a view's own widgets.
void ShowRaceEntry(const Value& record, const Value& textLabel, const Value& valueLabel, const Value& cells,
                   const Value& digits, const Value& block) {
  // The drawing is the race panel's own, so the entry is left undrawn when that panel can't be
  // found.
  auto* panel = ui::QoScirptBehaviour::FindHotUpdatePanel(race::PanelDaBiao);
  if (!panel) return;
  // The order is the contract with the race panel's method: record, text label, value label, cell
  // grid, digit grid, block.
  Value args[] = {record, textLabel, valueLabel, cells, digits, block};
  panel->MemberCall("ShowRaceEntry", args);
}
// The preview buttons: the race panel is asked for the tier's rewards.
void AskPreview(const std::vector<int32_t>& ids, const std::vector<int32_t>& nums) {
  // The preview appears on the race panel, so a click does nothing unless that panel is shown.
  if (!ui::QoScirptBehaviour::IsHotUpdatePanelShown(race::PanelDaBiao)) return;
  auto* panel = ui::QoScirptBehaviour::FindHotUpdatePanel(race::PanelDaBiao);
  if (!panel) return;
  // Two parallel lists go out, ids first and counts second; their lengths aren't compared here.
  Value lists[2] = {Value::MakeList(), Value::MakeList()};
  for (int32_t id : ids) lists[0].AsList().push_back(Value(id));
  for (int32_t n : nums) lists[1].AsList().push_back(Value(n));
  panel->MemberCall("ShowRewardPanel", lists);
}

// The player's own block. SetData picks the race, Refresh works out the current tier and its
// state, and ClaimTier sends the claim for exactly the race and tier that Refresh last settled on.
class PanelDaBiaoRankRewardPanel : public ui::PanelBase {
 public:
  void SetData(const Value& record, int32_t n) {
    // Stored before anything else because Refresh reads the race from here, also when it is called
    // later on its own.
    race_ = n;
    SetLabel(0, items::Msg(std::string(kMsgKindTitle) + std::to_string(n)));
    // The spelling "pesonal" is part of the column name being looked up; changed here alone,
    // RaceList would return an empty list and the cell would silently stay as it was.
    ids_ = RaceList(n, "pesonal_rewardIds1");
    nums_ = RaceList(n, "pesonal_rewardNums1");
    if (!ids_.empty() && !nums_.empty()) FillCell(GameObjectAt(0), ids_.front(), nums_.front());
    // A value that is no record means the player has no entry; the code after this block then
    // draws the unranked view.
    if (net::AsRecord(record)) {
      items::SetActive(GameObjectAt(1), false);
      // The old cells and value text go first, so nothing of an earlier entry stays beside the one
      // the race panel draws next.
      if (auto* cells = ListItem<engine::ui::UIGrid>(grids, 0)) app::Global::DestroyChildren(cells->gameObject());
      SetLabel(5, std::string());
      ShowRaceEntry(record, ItemValue(labels, 4), ItemValue(labels, 5), ItemValue(grids, 0), ItemValue(grids, 1),
                    ItemValue(gameObjects, 1));
      SetLabel(7, std::to_string(net::AsRecord(record)->GetInt(race::rank, 0)));
      // Comes last, as it replaces the tier 1 item set above with the item of the tier the player
      // stands at.
      Refresh();
      return;
    }
    // Not ranked: tier 1 short of its target.
    for (size_t i : {size_t{1}, size_t{2}, size_t{3}}) items::SetActive(Label(i), true);
    ShowSprite(true);
    items::SetActive(GameObjectAt(0), true);
    items::SetActive(GameObjectAt(2), true);
    items::SetActive(Label(6), false);
    SetLabel(3, items::Msg(kMsgNotReached));
    Colour(Label(3), kRed);
    SetLabel(1, items::Msg(kMsgTier) + "1:");
    Colour(Label(1), kWhite);
    SetLabel(2, RaceText(n, "pesonal_desc1"));
    Colour(Label(2), kWhite);
  }

  int32_t FindTier(int32_t reached, int32_t claimed) {
    // The search starts from the tier shown so far and its result is kept, so each call builds on
    // the one before. The member starts at 1.
    tier_ = ev::FindTier(tier_, reached, claimed);
    return tier_;
  }

  void Refresh() {
    // Both words stay 0 without an activity record. The tier then keeps its last value and the
    // block shows it as not reached.
    int64_t r = 0, c = 0;
    if (auto* activity = ActivityRecord()) {
      std::tie(r, c) = TierWords(*activity, race_);
      FindTier(static_cast<int32_t>(r), static_cast<int32_t>(c));
    }
    // Read after FindTier, which may have moved the tier; the texts, state and reward below must
    // all use the same one.
    const int32_t t = tier_;
    SetLabel(1, items::Msg(kMsgTier) + std::to_string(t) + ":");
    SetLabel(2, RaceText(race_, "pesonal_desc" + std::to_string(t)));
    items::SetActive(Label(6), false);
    // Labels 1 to 3, the reward cell and object 2 make up the tier display. Label 6 stands in
    // their place once the tier is claimed, which is why it is hidden above and shown in one
    // branch only.
    const auto showAll = [this](bool on) {
      for (size_t i : {size_t{1}, size_t{2}, size_t{3}}) items::SetActive(Label(i), on);
      items::SetActive(GameObjectAt(0), on);
      items::SetActive(GameObjectAt(2), on);
    };
    // The reached bit is tested before the claimed bit, so a tier that isn't reached can't show as
    // claimed whatever the second word holds.
    if (!HasTier(r, t)) {
      claimable_ = false;
      showAll(true);
      ShowSprite(false);
      SetLabel(3, items::Msg(kMsgNotReached));
      Colour(Label(3), kRed);
      Colour(Label(1), kWhite);
      Colour(Label(2), kWhite);
      if (auto* desc = Label(2)) {
        // Only the height changes; x and z are read back from the label so that its place in the
        // row is kept.
        const engine::Vector3 p = desc->gameObject()->localPosition();
        desc->gameObject()->SetLocalPosition({p.x, 2, p.z});
      }
    } else if (HasTier(c, t)) {
      claimable_ = false;
      showAll(false);
      ShowSprite(false);
      items::SetActive(Label(6), true);
      SetLabel(6, items::Msg(kMsgAllClaimed));
      Colour(Label(6), kGreen);
    } else {
      // Reached and not yet claimed: the one state that lets ClaimTier send a request.
      claimable_ = true;
      showAll(true);
      ShowSprite(true);
      if (auto* mark = ListItem<engine::ui::UISprite>(sprites, 0)) mark->SetColor(kWhite);
      SetLabel(3, items::Msg(kMsgClaimable));
      Colour(Label(3), kClaimColour);
      Colour(Label(1), kGreen);
      Colour(Label(2), kGreen);
    }
    const auto ids = RaceList(race_, "pesonal_rewardIds" + std::to_string(t));
    const auto nums = RaceList(race_, "pesonal_rewardNums" + std::to_string(t));
    // If either list is empty the cell keeps the item it showed before.
    if (!ids.empty() && !nums.empty()) FillCell(GameObjectAt(0), ids.front(), nums.front());
  }

  void ClaimTier() {
    // The flag comes from the last Refresh. A claim in any other state gives a tip and sends
    // nothing.
    if (!claimable_) {
      items::ShowTip(items::Msg(kMsgNotClaimable));
      return;
    }
    // Only sends the request. Tier, flag and labels stay as they are until Refresh reads the
    // record's words again.
    items::CallNetwork("SendTargetRaceTierClaim", {Value(race_), Value(tier_)});
  }

  void PreviewReward() { AskPreview(ids_, nums_); }

  int32_t tier() const { return tier_; }

 private:
  engine::ui::UILabel* Label(size_t i) const { return ListItem<engine::ui::UILabel>(labels, i); }
  void ShowSprite(bool on) {
    if (auto* mark = ListItem<engine::ui::UISprite>(sprites, 0)) items::SetActive(mark->gameObject(), on);
  }

  int32_t race_ = 0, tier_ = 1;
  // Written by Refresh and read by ClaimTier; false until a first Refresh finds a reached,
  // unclaimed tier.
  bool claimable_ = false;
  // Filled by SetData with the race's tier 1 lists, and handed to the race panel by PreviewReward.
  std::vector<int32_t> ids_, nums_;
};

// The first place's view. SetData fills rewards and entry at once, while the model follows through
// a delayed call to ShowModel and is rebuilt only when the entry's appearance code changes.
class PanelTargetRewardPanel : public ui::PanelBase {
 public:
  void OnPanelInit() { ui::GlobalStore().LocalizeLabels(gameObject(), true); }

  void SetData(const Value& record, int32_t n) {
    ids_ = RaceList(n, "rewardIds1");
    nums_ = RaceList(n, "rewardNums1");
    // The view has exactly two reward places. With any other list length both cells are left as
    // they are.
    if (ids_.size() == 2 && nums_.size() == 2) {
      FillCell(GameObjectAt(1), ids_[0], nums_[0]);
      FillCell(GameObjectAt(2), ids_[1], nums_[1]);
    }
    auto* r = net::AsRecord(record);
    // No first player yet: the texts and cells are emptied and objects 0 and 3 hidden, while the
    // rewards set above remain visible.
    if (!r) {
      for (size_t i : {size_t{0}, size_t{1}, size_t{2}}) SetLabel(i, std::string());
      if (auto* cells = ListItem<engine::ui::UIGrid>(grids, 0)) app::Global::DestroyChildren(cells->gameObject());
      items::SetActive(GameObjectAt(0), false);
      items::SetActive(GameObjectAt(3), false);
      return;
    }
    const int32_t code = r->GetInt(race::headIcon, 0);
    // Comparing with the code shown last avoids rebuilding the same model on each SetData. A code
    // of 0 equals the starting value, so no model is asked for.
    if (code != shownCode_) {
      // The old model is removed before the new one is requested, since both stand under object 4.
      app::Global::DestroyChildren(GameObjectAt(4));
      shownCode_ = code;
      if (auto* cells = ListItem<engine::ui::UIGrid>(grids, 0)) app::Global::DestroyChildren(cells->gameObject());
      const RaceAppearance look = DecodeRaceAppearance(code);
      // ShowModel is found by its registered name. Its numbers are taken from the record now, so
      // the delayed call doesn't need the record any more.
      if (auto* b = dsb())
        b->MemberCallDelayed(
            "ShowModel", {Value(look.general), Value(r->GetInt(race::quality, 0)), Value(look.skin), Value(look.part)},
            kModelDelay);
    }
    ShowRaceEntry(record, ItemValue(labels, 2), ItemValue(labels, 1), ItemValue(grids, 0), ItemValue(grids, 1),
                  ItemValue(gameObjects, 3));
    // Set after the race panel has drawn the entry, so these positions replace whatever that call
    // gave the block and the digits.
    if (auto* block = GameObjectAt(3)) block->SetLocalPosition({13, 27, -1});
    if (auto* digits = ListItem<engine::ui::UIGrid>(grids, 1)) digits->gameObject()->SetLocalPosition({0, -50, -2});
    items::SetActive(GameObjectAt(0), true);
    if (auto* name = ListItem<engine::ui::UILabel>(labels, 0)) name->SetLiteralText(r->GetString(race::playerName, ""));
  }

  // The first player's general in its skin, standing in the view: the general's model as every panel shows one
  // (its actor, particle scale and bone effects).
  void ShowModel(int32_t general, int32_t quality, int32_t skin, int32_t part) {
    auto* parent = GameObjectAt(4);
    // A code that decoded to no general, or a view without its model holder, ends here without a
    // request.
    if (!parent || general <= 0) return;
    // The parent is passed as a weak value, followed by general, quality, skin, part, a 0, then
    // position and scale by axis. The new model comes back as the result, so its depth can be set
    // below.
    const Value made = items::CallNetwork(
        "ShowGeneralModel",
        {Value::Weak(parent), Value(general), Value(quality), Value(skin), Value(part), Value(0), Value(kModelAt.x),
         Value(kModelAt.y), Value(kModelAt.z), Value(kModelScale.x), Value(kModelScale.y), Value(kModelScale.z)});
    // A skeleton draws at depth 0, under the race panel's frame and the view's plate: it stands just above them.
    if (auto* model = made.ObjectAs<engine::GameObject>())
      for (auto* skeleton : model->GetComponentsInChildren<engine::anim::SkeletonAnimation>(true))
        skeleton->SetDepth(kModelDepth);
  }

  void PreviewReward() { AskPreview(ids_, nums_); }

 private:
  std::vector<int32_t> ids_, nums_;
  // The appearance code of the last model requested, 0 before the first.
  int32_t shownCode_ = 0;
};

// One race of the calendar: its opening date, name, running mark and the five place tiers' rewards.
class OneDaBiaoRewardRowPanel : public ui::PanelBase {
 public:
  void OnPanelInit() { ui::GlobalStore().LocalizeLabels(gameObject(), true); }

  void SetData(int32_t cycleStart, int32_t n) {
    race_ = n;
    // Day 1 opens at the cycle's start itself, hence the day taken off: openWeekDay 3 gives
    // cycleStart + 172800. The sum is done in 64 bits, so the product can't overflow on the way.
    const int64_t opens = int64_t{cycleStart} + int64_t{RaceInt(n, "openWeekDay")} * kDay - kDay;
    const auto month = app::Global::GetMonthIndex(static_cast<int32_t>(opens));
    const auto day = app::Global::GetDayOfMonth(static_cast<int32_t>(opens));
    // The month index counts from 0, so January is 0 and shows as 1. The day of the month is used
    // as it comes. A failed conversion shows 0.
    SetLabel(0, items::Fmt(kMsgOpenDate,
                           {std::to_string(month ? month.value() + 1 : 0), std::to_string(day ? day.value() : 0)}));
    auto* activity = ActivityRecord();
    // Defaults to 0, which matches no row because the calendar numbers its races from 1.
    const int32_t running =
        activity ? activity->GetMapInt(act::targetRace, std::to_string(act::kTargetRaceCurrent), 0) : 0;
    if (auto* mark = ListItem<engine::ui::UISprite>(sprites, 0)) items::SetActive(mark->gameObject(), n == running);
    SetLabel(1, RaceText(n, "name"));
    // Needs race_, which was set at the top of this method.
    ShowTierRewards();
  }

  void ShowTierRewards() {
    // Place tiers count from 1 and their holders from 0: tier 5 fills object 4 from rewardIds5 and
    // rewardNums5.
    for (int32_t k = 1; k <= 5; ++k) {
      auto* holder = GameObjectAt(static_cast<size_t>(k - 1));
      if (!holder) continue;
      // A row filled again shows its race's rewards only.
      app::Global::DestroyChildrenImmediate(holder);
      const auto ids = RaceList(race_, "rewardIds" + std::to_string(k));
      const auto nums = RaceList(race_, "rewardNums" + std::to_string(k));
      // Driven by the ids; an id without a matching count shows 0. Cells are half size and 50
      // apart, so the third stands at x 100.
      for (size_t i = 0; i < ids.size(); ++i) {
        auto* cell = ui::QoScirptBehaviour::NewInstance(items::panel::PanelItemShow, holder,
                                                        engine::Vector3{50.0f * static_cast<float>(i), 0, 0},
                                                        engine::Vector3{0.5f, 0.5f, 1});
        if (!cell) continue;
        Value args[] = {Value(ids[i]), Value(i < nums.size() ? nums[i] : 0), Value(0)};
        cell->MemberCall("SetData", args);
      }
    }
  }

 private:
  int32_t race_ = 0;
};

// The race calendar: fourteen rows, one a race, made once.
class PanelServerOpenDayListPanel : public ui::PanelBase {
 public:
  void OnPanelInit() {
    ui::GlobalStore().LocalizeLabels(gameObject(), true);
    auto* server = ServerRecord();
    // Without a server record the opening time is 0, and the rows are still built, with dates
    // counted from the Unix epoch.
    SetData(server ? server->GetInt(protocol::reddot::serverOpenTime, 0) : 0);
  }

  void SetData(int32_t openTime) {
    auto* grid = ListItem<engine::ui::UIGrid>(grids, 0);
    // Both counters are members, so the rows are made by the first call alone; a later SetData
    // finds left_ at 0 and adds nothing, whatever time it brings. The counters also run down when
    // there is no grid.
    while (left_ >= 1) {
      ++row_;
      if (grid) {
        if (auto* row = ui::QoScirptBehaviour::NewInstance(OneDaBiaoRewardRow, grid->gameObject())) {
          // The number is padded to two digits, 01 to 14, so that sorting by name gives the races'
          // order.
          row->gameObject()->SetName(std::string(OneDaBiaoRewardRow) + (row_ < 10 ? "0" : "") + std::to_string(row_));
          Value args[] = {Value(openTime), Value(row_)};
          row->MemberCall("SetData", args);
        }
        // Asks the grid to lay its children out again now that a row was added.
        grid->repositionNow = true;
      }
      --left_;
    }
  }

  void Close() { ui::QoScirptBehaviour::CloseHotUpdatePanel(PanelServerOpenDayList, false); }

 private:
  // Rows still to make and the number of the last one made; together they add up to kRaces.
  int32_t left_ = kRaces, row_ = 0;
};

}  // namespace

void RegisterTargetRaceRewardPanels() {
  using engine::binding::ClassBinding;
  using O = PanelDaBiaoRankRewardPanel;
  // Methods are reached by these strings, and several carry a second, short name for the same
  // function. Renaming one breaks its callers at run time, not at compile time.
  ClassBinding<O>(ui::RegisterNativePanel<O>(std::string(PanelDaBiaoRankReward)))
      .Method("SetData", &O::SetData)
      .Method("_rd_v", &O::SetData)
      .Method("Refresh", &O::Refresh)
      .Method("_ZIqI", &O::Refresh)
      .Method("FindTier", &O::FindTier)
      .Method("_5Tfw", &O::FindTier)
      .Method("ClaimTier", &O::ClaimTier)
      .Method("_BYlC", &O::ClaimTier)
      .Method("PreviewReward", &O::PreviewReward)
      .Method("_9Q4q", &O::PreviewReward);
  using T = PanelTargetRewardPanel;
  // ShowModel has to stay registered, as SetData starts it by name through the delayed call.
  ClassBinding<T>(ui::RegisterNativePanel<T>(std::string(PanelTargetReward)))
      .Method("OnPanelInit", &T::OnPanelInit)
      .Method("SetData", &T::SetData)
      .Method("_rd_v", &T::SetData)
      .Method("ShowModel", &T::ShowModel)
      .Method("PreviewReward", &T::PreviewReward)
      .Method("_9Q4q", &T::PreviewReward);
  using R = OneDaBiaoRewardRowPanel;
  // The row class is registered under its name and its key alike, with the same methods.
  for (std::string_view name : {OneDaBiaoRewardRow, OneDaBiaoRewardRowKey})
    ClassBinding<R>(ui::RegisterNativePanel<R>(std::string(name)))
        .Method("OnPanelInit", &R::OnPanelInit)
        .Method("SetData", &R::SetData)
        .Method("_rd_v", &R::SetData)
        .Method("ShowTierRewards", &R::ShowTierRewards)
        .Method("_IK7f", &R::ShowTierRewards);
  // Ties the key to the template of the plain name, so a row asked for by either uses one
  // template.
  ui::QoScirptBehaviour::AddTemplateAlias(std::string(OneDaBiaoRewardRowKey), std::string(OneDaBiaoRewardRow));
  using L = PanelServerOpenDayListPanel;
  for (std::string_view name : {PanelServerOpenDayList, PanelServerOpenDayListKey})
    ClassBinding<L>(ui::RegisterNativePanel<L>(std::string(name)))
        .Method("OnPanelInit", &L::OnPanelInit)
        .Method("SetData", &L::SetData)
        .Method("_rd_v", &L::SetData)
        .Method("Close", &L::Close)
        .Method("_UDEP", &L::Close);
  ui::QoScirptBehaviour::AddTemplateAlias(std::string(PanelServerOpenDayListKey), std::string(PanelServerOpenDayList));
}

}  // namespace game::activities
