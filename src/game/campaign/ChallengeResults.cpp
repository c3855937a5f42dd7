// What the repeatable modes pay: PanelChallengeResult, the pop-up that ends a challenge fight or sweep (score,
// share of the full score, letter grade, rewards one a frame), and PanelUndergroundHallRewards, the hall's score
// reward rows OneUndergroundHallReward with the total of what was already claimed.
#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "app/Global.h"
#include "app/QoMain.h"
#include "engine/Binding.h"
#include "engine/GameObject.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/Grid.h"
#include "engine/ui/ScrollBar.h"
#include "engine/ui/Texture.h"
#include "game/battle/BattleKeys.h"
#include "game/campaign/CampaignKeys.h"
#include "game/campaign/CampaignPanels.h"
#include "game/campaign/CampaignSupport.h"
#include "game/campaign/ModeRules.h"
#include "game/home/HomePanels.h"
#include "game/protocol/ItemsShops.h"
#include "game/protocol/ProtocolKeys.h"
#include "game/protocol/PvpProtocol.h"
#include "game/protocol/TowerCommands.h"
#include "game/rules/AccountKeys.h"
#include "game/rules/TowerRules.h"
#include "net/CsvTable.h"
#include "net/DynNetObject.h"
#include "ui/PanelInstance.h"
#include "ui/QoScirptBehaviour.h"

namespace game::campaign {

using core::Value;
namespace tower = rules::tower;

namespace {

// Shows what was won in a challenge and what the hall's score rows pay. The result pop-up queues
// its rewards in SetData and then lets AddNextReward show one and schedule itself again until the
// queue is empty. The hall panel builds its rows with the same kind of chain in BuildNextRow, then
// Refresh has the rows redraw and the claimed total summed anew. Claim state is not kept here: it
// comes from bits in the account, addressed by a row's position in the score table, so table order
// matters throughout.
constexpr std::string_view kScoreTable = "ST_DiXiaQuanGuanReward", kRowTemplate = "OneUndergroundHallReward",
                           kBattleScene = battle::keys::kSceneTemplate;

// A constant that is missing, zero or negative gives the fallback, so the result is positive as
// long as the fallback is.
int32_t ConstantOr(std::string_view name, int32_t fallback) {
  auto value = ui::GlobalStore().GetConstInt(name);
  return value && value.value() > 0 ? value.value() : fallback;
}
std::vector<int32_t> ScoreList(const std::string& row, std::string_view column) {
  // An empty cell means the row pays no items and is answered before any parsing. A cell that
  // fails to parse gives the same empty list, so callers need no error path.
  if (ui::GlobalStore().GetCsvString(kScoreTable, row, column).empty()) return {};
  auto list = ui::GlobalStore().GetCsvIntList(kScoreTable, row, column);
  return list ? list.value() : std::vector<int32_t>{};
}
// A missing or unreadable cell reads as 0, which the callers take as nothing to pay.
int32_t ScoreInt(const std::string& row, std::string_view column) {
  return ui::GlobalStore().GetCsvInt(kScoreTable, row, column).value_or(0);
}
// Whether score reward row `index` (table order) is claimed: bit index mod 30 of the account's "Mask" word.
bool RowClaimed(const net::DynNetObject* account, int32_t index) {
  if (!account || index < 0) return false;
  // The index is capped at the last reward row before it is split, which keeps the word and bit
  // within the range the rule covers. An unknown row, index -1, has already been answered as
  // unclaimed.
  const auto [word, bit] = tower::ScoreRewardBit(std::min(index, tower::kScoreRewardRows - 1));
  const int64_t bits = account->GetInt64(std::string(rules::account::Mask) + std::to_string(word), 0);
  return ((bits >> bit) & 1) != 0;
}
// The keys come in table order, and a key's position is its claim index. A row inserted in the
// middle would shift the claim bits of the rows behind it, so new rows belong at the end.
std::vector<std::string> RowKeys() {
  auto table = ui::GlobalStore().GetCsvTable(kScoreTable);
  return table ? table->RowKeys() : std::vector<std::string>{};
}
// Gives -1 for a key that is not in the table, which RowClaimed treats as unclaimed.
int32_t RowIndex(const std::string& key) {
  const auto keys = RowKeys();
  const auto it = std::find(keys.begin(), keys.end(), key);
  return it == keys.end() ? -1 : static_cast<int32_t>(it - keys.begin());
}

}  // namespace

// Ends in one of two ways: a close-only pop-up shuts itself on a click, while the other kind asks
// the battle scene to close the result. Clicks do nothing until OnTweenEnd has run.
class PanelChallengeResult : public ui::PanelBase {
 public:
  static constexpr std::string_view kClassName = protocol::pvp::PanelChallengeResult;
  enum Tex : size_t { kCircle };
  enum Label : size_t { kPercent, kScore, kCaption, kLevel };
  enum Grid : size_t { kLetters, kRewards };

  void OnPanelInit() {
    ui::GlobalStore().LocalizeLabels(gameObject(), true);
    LoadPicture("TiaoZhan", "yuan.png", ListItem<engine::ui::UITexture>(texs, kCircle));
    // The opening tween is the pop-up's own show: clicks wait for its end.
    if (auto* b = dsb()) b->MemberCallDelayed("OnTweenEnd", {}, kOpenSeconds);
  }
  void OnPanelShow() {
    if (auto* music = app::QoMain::musicSource.Get()) music->Stop();
    app::QoMain::PlaySoundSingle(kChallengeWonSound);
  }
  // Anything that is not a record is shown as score 0 of 0 with no rewards, because each read
  // falls back on its own.
  void SetData(Value record, bool closeOnly) {
    closeOnly_ = closeOnly;
    auto* result = net::AsRecord(record);
    const int64_t score = result ? result->GetInt64("score", 0) : 0;
    const int64_t full = result ? result->GetInt64("fullScore", 0) : 0;
    const int32_t percent = ChallengeScorePercent(score, full);
    SetLabel(kPercent, std::to_string(percent) + "%");
    SetLabel(kScore, std::to_string(score));
    if (auto* account = protocol::StoredAccount())
      SetLabel(kLevel, std::to_string(account->GetInt(rules::account::LV, 0)));
    const Value ids = result ? result->GetObject("itemIds", Value()) : Value();
    const Value counts = result ? result->GetObject("itemCounts", Value()) : Value();
    // The two lists run in parallel by position, and an id without a count gets 0. Ids 14, 10, 14
    // with the single count 2 queue up as 14 with 2 and 10 with 0.
    const std::vector<int32_t> idList = IntList(ids), countList = IntList(counts);
    for (size_t i = 0; i < idList.size(); ++i) {
      if (std::any_of(pending_.begin(), pending_.end(), [&](const auto& p) { return p.first == idList[i]; }))
        continue;  // a repeated id keeps its first count
      pending_.emplace_back(idList[i], i < countList.size() ? countList[i] : 0);
    }
    // Starts the chain by a delayed call, so the score and grade are set before the first reward
    // cell is built.
    if (ids.IsList())
      if (auto* b = dsb()) b->MemberCallDelayed("AddNextReward", {}, 0);
    ShowGrade(percent);
  }
  void AddNextReward() {
    if (pending_.empty()) return;
    // This is a copy, and it has to be one: the next line erases the front entry, and a reference
    // to it would then be invalid.
    const auto [id, count] = pending_.front();
    pending_.erase(pending_.begin());
    // The entry is already off the queue here, so a missing grid or a failed cell loses that one
    // picture but cannot stall the chain.
    if (auto* grid = ListItem<engine::ui::UIGrid>(grids, kRewards)) {
      if (auto* cell = ui::QoScirptBehaviour::NewInstance(key::PanelItemShow, grid->gameObject(), engine::Vector3{})) {
        const std::vector<Value> args{Value(id), Value(count), Value(0)};
        cell->MemberCall("SetData", args);
        if (auto* o = cell->gameObject()) o->SetLocalScale({0.7f, 0.7f, 1});
      }
      grid->repositionNow = true;
    }
    // The chain goes on only while something is queued. The last reward therefore schedules
    // nothing, and a call on an empty queue simply returns.
    if (!pending_.empty())
      if (auto* b = dsb()) b->MemberCallDelayed("AddNextReward", {}, 0);
  }
  void OnTweenEnd() { clicks_ = true; }
  void OnPanelClick() {
    // Clicks during the opening are dropped, so a tap left over from the fight cannot dismiss the
    // result at once.
    if (!clicks_) return;
    if (closeOnly_) {
      ui::QoScirptBehaviour::CloseHotUpdatePanel(kClassName, false);
      return;
    }
    // The fight's pop-up is closed by the scene, not by itself, and the call is delayed so that
    // this click handler finishes first.
    if (auto* scene = ui::QoScirptBehaviour::FindHotUpdatePanel(kBattleScene))
      scene->MemberCallDelayed("CloseChallengeResult", {}, 0);
  }

 private:
  // Delay in seconds, counted from OnPanelInit, after which OnTweenEnd lets clicks through.
  static constexpr float kOpenSeconds = 0.3f;
  // The grade is one letter repeated: with a count of 3, the first three textures load the same
  // letter picture and the others are switched off.
  void ShowGrade(int32_t percent) {
    auto* grid = ListItem<engine::ui::UIGrid>(grids, kLetters);
    if (!grid) return;
    const auto grade = ChallengeGrade(percent);
    const auto letters = grid->gameObject()->GetComponentsInChildren<engine::ui::UITexture>(true);
    for (size_t i = 0; i < letters.size(); ++i) {
      const bool shown = static_cast<int32_t>(i) < grade.count;
      letters[i]->gameObject()->SetActive(shown);
      if (shown) LoadPicture("Letter", std::string(grade.letter) + ".png", letters[i]);
    }
    const float cell = grid->cellWidth();
    auto position = grid->gameObject()->localPosition();
    // Shifts the letter row left of kGradeX by whole cell widths. With a cell width of 40 and
    // cellsLeft 2, x becomes 270 - 80 = 190, while y and z stay as they were.
    position.x = kGradeX - cell * grade.cellsLeft;
    grid->gameObject()->SetLocalPosition(position);
    grid->repositionNow = true;
  }
  static constexpr float kGradeX = 270;

  bool closeOnly_ = false, clicks_ = false;
  // Pairs of item id and count not yet shown, front first. SetData appends to them and
  // AddNextReward takes them off.
  std::vector<std::pair<int32_t, int32_t>> pending_;
};

// One score reward of the hall: the score to reach, what it pays, and its claim (3305) while reached and unclaimed.
class OneUndergroundHallReward : public ui::PanelBase {
 public:
  static constexpr std::string_view kClassName = kRowTemplate;
  enum Label : size_t { kScore };
  enum Grid : size_t { kItems };
  enum Object : size_t { kClaim, kClaimed, kNotReached };

  void OnPanelInit() { ui::GlobalStore().LocalizeLabels(gameObject(), true); }
  // The table key does double duty: it names the row and, read as a number, is the score to reach.
  // Row "300" is reached at 300 points.
  void SetData(const std::string& key) {
    key_ = key;
    SetLabel(kScore, Format(Msg(msg::hallRewardScore), {key}));
    std::vector<int32_t> ids = ScoreList(key, "itemIds"), counts = ScoreList(key, "itemCounts");
    // Evens out the lists before money and gold are appended, or their amounts would sit beside
    // the wrong id. Ids 5, 6 with the single count 2 become counts 2, 0, and 500 money then lands
    // at the third place in both lists.
    counts.resize(ids.size());
    // Money and gold appear as ordinary item cells, with the attachment type constant standing in
    // as the item id. An amount of 0 adds no cell.
    if (int32_t money = ScoreInt(key, "money"); money > 0)
      ids.push_back(ConstantOr("MAIL_ATTACH_TYPE_MONEY", 1)), counts.push_back(money);
    if (int32_t gold = ScoreInt(key, "gmoney"); gold > 0)
      ids.push_back(ConstantOr("MAIL_ATTACH_TYPE_GMONEY", 2)), counts.push_back(gold);
    ShowItemCells(ListItem<engine::ui::UIGrid>(grids, kItems), ids, counts, 0, 0.55f);
    Refresh();
  }
  // Exactly one of the three objects ends up active: claimed, claimable, or not reached. A claimed
  // row stays claimed even if the points are below its score, and without an account the row shows
  // as not reached.
  void Refresh() {
    auto* account = protocol::StoredAccount();
    const bool claimed = RowClaimed(account, RowIndex(key_));
    const bool reached = account && account->GetInt(tower::points, 0) >= std::atoi(key_.c_str());
    claimable_ = reached && !claimed;
    if (auto* o = GameObjectAt(kClaim)) o->SetActive(claimable_);
    if (auto* o = GameObjectAt(kClaimed)) o->SetActive(claimed);
    if (auto* o = GameObjectAt(kNotReached)) o->SetActive(!reached && !claimed);
  }
  void Claim() {
    if (!claimable_) return;
    // The request names the row by its score, not by its index in the table.
    CallNetwork("SendUndergroundArenaScoreReward", {Value(std::atoi(key_.c_str()))});
  }
  bool claimable() const { return claimable_; }

 private:
  std::string key_;
  // Worked out by Refresh and used as the gate in Claim. It starts false, so nothing can be
  // claimed before the first Refresh.
  bool claimable_ = false;
};

// Each showing rebuilds the rows from the table, one per delayed call, and keeps handles to them
// so that Refresh can reach them later.
class PanelUndergroundHallRewards : public ui::PanelBase {
 public:
  static constexpr std::string_view kClassName = protocol::towerpanels::ScoreRewards;
  enum Grid : size_t { kRows, kTotals };
  enum Object : size_t { kScrollBar, kDetail, kScoreDigits };

  void OnPanelInit() { ui::GlobalStore().LocalizeLabels(gameObject(), true); }
  void OnPanelShow() {
    ui::GlobalStore().LocalizeLabels(gameObject(), true);
    keys_ = RowKeys();
    // Removes the rows of the last showing. A handle whose row is already gone gives null and is
    // skipped.
    for (auto& row : rows_)
      if (auto* r = row.Get()) app::QoMain::DestoryDelay(r->gameObject(), 0);
    rows_.clear();
    // The counter must be back at 0 before BuildNextRow is called, since it alone decides which
    // key comes next.
    next_ = 0;
    BuildNextRow();
    Refresh();
  }
  void OnPanelHide() {
    if (ui::QoScirptBehaviour::FindHotUpdatePanel(protocol::shops::PanelShop))
      ui::QoScirptBehaviour::CloseHotUpdatePanel(protocol::shops::PanelShop, false);
  }
  // One row a frame over the table's rows.
  void BuildNextRow() {
    auto* grid = ListItem<engine::ui::UIGrid>(grids, kRows);
    if (!grid || next_ >= keys_.size()) return;
    // Places the row at its final column from the start: with a cell width of 200, the row at
    // index 3 begins at x 600.
    const float x = grid->cellWidth() * static_cast<float>(next_);
    if (auto* row = ui::QoScirptBehaviour::NewInstance(kRowTemplate, grid->gameObject(), engine::Vector3{x, 0, 0})) {
      if (auto* o = row->gameObject()) o->SetName(std::string(kRowTemplate) + std::to_string(next_));
      const Value key(keys_[next_]);
      row->MemberCall("SetData", std::span<const Value>(&key, 1));
      rows_.emplace_back(row);
      auto* account = protocol::StoredAccount();
      // Brings the far end into view when a claimable row turns up and the points are above
      // kScrollScore. With 700 points an unclaimed row "650" triggers it, and with 600 points no
      // row does.
      if (RowClaimableFor(keys_[next_]) && account && account->GetInt(tower::points, 0) > kScrollScore)
        if (auto* b = dsb()) b->MemberCallDelayed("ScrollToEnd", {}, 0);
    }
    grid->repositionNow = true;
    // Moves on even when the row could not be created, so a failing row is left out and not tried
    // again forever.
    ++next_;
    if (next_ < keys_.size())
      if (auto* b = dsb()) b->MemberCallDelayed("BuildNextRow", {}, 0);
  }
  void ScrollToEnd() {
    auto* bar = GameObjectAt(kScrollBar);
    if (auto* scroll = bar ? bar->GetComponent<engine::ui::UIScrollBar>() : nullptr) scroll->SetValue(1);
  }
  void Refresh() {
    for (auto& row : rows_)
      if (auto* r = row.Get()) r->MemberCallDelayed("Refresh", {}, static_cast<float>(std::rand() % 100) / 1000.0f);
    // Empties the total at once and has it filled again 0.1 seconds later, after the longest delay
    // a row can get.
    ShowItemCells(ListItem<engine::ui::UIGrid>(grids, kTotals), {}, {});
    if (auto* b = dsb()) b->MemberCallDelayed("ShowClaimedTotal", {}, 0.1f);
  }
  // Sums the total afresh from the table and the claim bits, so it cannot drift from what the
  // account says.
  void ShowClaimedTotal() {
    auto* account = protocol::StoredAccount();
    app::Global::ShowDigitSprites(GameObjectAt(kScoreDigits), account ? account->GetInt(tower::points, 0) : 0, 0);
    // The map adds up the amounts, while the separate order list remembers which id came first. If
    // one claimed row pays 14 x2 and 10 x1 and another 10 x3, the cells read 14 x2, then 10 x4.
    // The map alone would sort them by id.
    std::map<int32_t, int64_t> totals;
    std::vector<int32_t> order;
    int64_t money = 0, gold = 0;
    const auto keys = RowKeys();
    // The loop index doubles as the claim index, so it has to run over the keys in table order
    // without gaps.
    for (size_t i = 0; i < keys.size(); ++i) {
      if (!RowClaimed(account, static_cast<int32_t>(i))) continue;
      money += ScoreInt(keys[i], "money");
      gold += ScoreInt(keys[i], "gmoney");
      const auto ids = ScoreList(keys[i], "itemIds"), counts = ScoreList(keys[i], "itemCounts");
      // Stops at the shorter list, so an id without a count adds nothing to the total.
      for (size_t k = 0; k < ids.size() && k < counts.size(); ++k) {
        if (!totals.count(ids[k])) order.push_back(ids[k]);
        totals[ids[k]] += counts[k];
      }
    }
    std::vector<int32_t> ids, counts;
    for (int32_t id : order) ids.push_back(id), counts.push_back(static_cast<int32_t>(totals[id]));
    if (money > 0)
      ids.push_back(ConstantOr("MAIL_ATTACH_TYPE_MONEY", 1)), counts.push_back(static_cast<int32_t>(money));
    if (gold > 0) ids.push_back(ConstantOr("MAIL_ATTACH_TYPE_GMONEY", 2)), counts.push_back(static_cast<int32_t>(gold));
    auto* grid = ListItem<engine::ui::UIGrid>(grids, kTotals);
    ShowItemCells(grid, ids, counts);
    // Runs after the cells have been filled and calls ClearEffect on those that carry a panel
    // behaviour.
    if (grid)
      for (auto* child : grid->gameObject()->children())
        if (auto* cell = child->GetComponent<ui::QoScirptBehaviour>()) cell->MemberCall("ClearEffect");
  }
  // The detail stands where the rows scroll: the rows step aside while it is shown.
  void ShowDetail() { ShowDetailGroup(true); }
  void HideDetail() { ShowDetailGroup(false); }
  void Close() { ui::QoScirptBehaviour::CloseHotUpdatePanel(kClassName, false); }

 private:
  // Points above which BuildNextRow may scroll to the end; exactly this many is not enough.
  static constexpr int32_t kScrollScore = 600;
  // Switches the grid's parent and not the grid itself, so everything under that parent goes away
  // and comes back together with the rows.
  void ShowDetailGroup(bool shown) {
    if (auto* o = GameObjectAt(kDetail)) o->SetActive(shown);
    auto* rows = ListItem<engine::ui::UIGrid>(grids, kRows);
    if (auto* scroll = rows ? rows->gameObject()->parent() : nullptr) scroll->SetActive(!shown);
  }
  // The same rule as in the row's own Refresh, worked out here from the account for a given key.
  // The two have to stay in step, or the list would scroll for a row that offers no claim.
  static bool RowClaimableFor(const std::string& key) {
    auto* account = protocol::StoredAccount();
    return account && account->GetInt(tower::points, 0) >= std::atoi(key.c_str()) &&
           !RowClaimed(account, RowIndex(key));
  }

  std::vector<std::string> keys_;
  // Handles and not plain pointers, because a row can be destroyed while it is still listed here.
  // Get must be tested before use.
  std::vector<engine::Handle<ui::QoScirptBehaviour>> rows_;
  // Index into keys_ of the next row to build. Once it reaches the size of keys_, the chain has
  // ended.
  size_t next_ = 0;
};

// The delayed calls above find their methods by these strings, so BuildNextRow, ScrollToEnd,
// ShowClaimedTotal and AddNextReward must stay registered under exactly these names.
void RegisterChallengeResults() {
  using engine::binding::ClassBinding;
  using R = PanelChallengeResult;
  ClassBinding<R>(ui::RegisterNativePanel<R>(std::string(R::kClassName)))
      .Method("OnPanelInit", &R::OnPanelInit)
      .Method("OnPanelShow", &R::OnPanelShow)
      .Method("SetData", &R::SetData)
      .Method("AddNextReward", &R::AddNextReward)
      .Method("OnTweenEnd", &R::OnTweenEnd)
      .Method("OnPanelClick", &R::OnPanelClick);
  using O = OneUndergroundHallReward;
  ClassBinding<O>(ui::RegisterNativePanel<O>(std::string(O::kClassName)))
      .Method("OnPanelInit", &O::OnPanelInit)
      .Method("SetData", &O::SetData)
      .Method("Refresh", &O::Refresh)
      .Method("Claim", &O::Claim)
      .Property("claimable", &O::claimable);
  using H = PanelUndergroundHallRewards;
  ClassBinding<H>(ui::RegisterNativePanel<H>(std::string(H::kClassName)))
      .Method("OnPanelInit", &H::OnPanelInit)
      .Method("OnPanelShow", &H::OnPanelShow)
      .Method("OnPanelHide", &H::OnPanelHide)
      .Method("BuildNextRow", &H::BuildNextRow)
      .Method("ScrollToEnd", &H::ScrollToEnd)
      .Method("Refresh", &H::Refresh)
      .Method("ShowClaimedTotal", &H::ShowClaimedTotal)
      .Method("ShowDetail", &H::ShowDetail)
      .Method("HideDetail", &H::HideDetail)
      .Method("Close", &H::Close);
}

}  // namespace game::campaign
