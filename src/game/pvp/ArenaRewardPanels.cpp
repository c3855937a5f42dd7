// The panels around the arena: the day's score rewards (PanelArenaScoreReward and its rows), the best-rank rewards
// (PanelArenaRankReward and OneArenaRankReward), the fight records (ListBuilderTwoGrids and OneArenaRecord), the
// declaration dialog and the rules popup.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/Global.h"
#include "boot/QoResourceManager.h"
#include "core/Logger.h"
#include "engine/Binding.h"
#include "engine/GameObject.h"
#include "engine/ui/Grid.h"
#include "engine/ui/Input.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Texture.h"
#include "engine/ui/Widget.h"
#include "game/campaign/TutorialKeys.h"
#include "game/home/HomePanels.h"
#include "game/protocol/TextFormat.h"
#include "game/pvp/PvpKeys.h"
#include "game/pvp/PvpPanels.h"
#include "game/pvp/RowListPopup.h"
#include "game/rules/AccountKeys.h"
#include "game/rules/ArenaRules.h"
#include "net/DynNetGroup.h"
#include "net/DynNetObject.h"
#include "ui/PanelInstance.h"
#include "ui/QoScirptBehaviour.h"
#include "ui/UiKeys.h"

namespace game::pvp {

using core::Value;
namespace arena = rules::arena;

namespace {

// Widget paths.
constexpr std::string_view kScore = "Score", kClaimButton = "ClaimButton", kClaimText = "ClaimButton/ClaimButtonText",
                           kScoreRows = "Rows", kScoreGrid = "Rows/Grid";
constexpr std::string_view kRowCaption = "Caption", kRowRule = "Rule", kRowBg = "Bg", kRowCells = "Cells",
                           kRowClaimed = "Claimed", kRowGlow = "Glow", kRowState = "State";
constexpr std::string_view kRecordResult = "Result", kRecordName = "Name", kRecordPower = "Power", kRecordRank = "Rank",
                           kRecordLevel = "Level", kRecordAgo = "Ago", kRecordVipTens = "Vip/Tens",
                           kRecordVipUnits = "Vip/Units", kRecordHead = "Head";
constexpr std::string_view kInputLabel = "Input/Text", kInput = "Input";
constexpr std::string_view kListGrid = "Rows/Grid";
// Not widget paths but names of bools that a row stores on its own behaviour after working out its
// state; the score panel's AddNextRow reads the first one back from the row it has just filled.
constexpr std::string_view kScoreRowMarked = "scoreRowMarked", kRankRowClaimable = "rankRowClaimable";
// kBlack is a dark grey of 0.25 rather than pure black, so a tinted widget stays visible.
const engine::render::Color kWhite{1, 1, 1, 1}, kBlack{0.25f, 0.25f, 0.25f, 1}, kGrey{0.6f, 0.6f, 0.6f, 1},
    kClaimGold{1, 0.79607844f, 0.4862745f, 1};

// A constant that is missing, zero or negative counts as unset and gives way to the fallback: a
// stored 0 for MAIL_ATTACH_TYPE_GMONEY still yields 2.
int32_t Constant(std::string_view name, int32_t fallback) {
  auto value = ui::GlobalStore().GetConstInt(name);
  return value && value.value() > 0 ? value.value() : fallback;
}

// Reward cells of a "ST_JingJiChang" row: coins, gold, the items pairwise, arena currency.
std::vector<std::pair<int32_t, int32_t>> RewardCells(std::string_view row) {
  auto& g = ui::GlobalStore();
  std::vector<std::pair<int32_t, int32_t>> cells;
  // A missing or unreadable column becomes 0, and the tests for more than 0 below then leave its
  // cell out.
  auto number = [&](std::string_view column) { return g.GetCsvInt(key::ST_JingJiChang, row, column).value_or(0); };
  if (int32_t money = number("money"); money > 0) cells.emplace_back(Constant("MAIL_ATTACH_TYPE_MONEY", 1), money);
  if (int32_t gold = number("gmoney"); gold > 0) cells.emplace_back(Constant("MAIL_ATTACH_TYPE_GMONEY", 2), gold);
  auto ids = g.GetCsvIntList(key::ST_JingJiChang, row, "itemIds");
  auto counts = g.GetCsvIntList(key::ST_JingJiChang, row, "itemCounts");
  // The lists are matched by index: ids {101, 102} with counts {5, 1} give the cells (101, 5) and
  // (102, 1). Lists of different length give no item cells at all and a logged error, while the
  // coin, gold and currency cells still appear. A list that can't be read is passed over without a
  // log entry.
  if (ids && counts && !ids.value().empty()) {
    if (ids.value().size() == counts.value().size())
      for (size_t i = 0; i < ids.value().size(); ++i) cells.emplace_back(ids.value()[i], counts.value()[i]);
    else
      core::Logger::LogError("ST_JingJiChang " + std::string(row) + ": itemIds and itemCounts differ in length");
  }
  if (int32_t coins = number("JingJiChangMoney"); coins > 0)
    cells.emplace_back(Constant("MAIL_ATTACH_TYPE_JINGJICHANG", 7), coins);
  return cells;
}

// Cells are appended and nothing already in the grid is removed, so a caller that may run again
// has to check for existing cells first, as OneArenaRankReward::Refresh does.
void AddCells(engine::GameObject* grid, const std::vector<std::pair<int32_t, int32_t>>& cells) {
  if (!grid) return;
  for (const auto& [id, count] : cells)
    if (auto* cell = ui::QoScirptBehaviour::NewInstance(key::PanelItemShow, grid))
      cell->MemberCall("SetData", std::vector<Value>{Value(id), Value(count), Value(0)});
  // One layout request after the loop covers the whole batch of new cells.
  if (auto* g = grid->GetComponent<engine::ui::UIGrid>()) g->repositionNow = true;
}

void CloseOwn(std::string_view name) {
  ui::QoScirptBehaviour::CloseHotUpdatePanel(name, false);
}

}  // namespace

// Gives the number that OneArenaRankReward puts behind "bgcolor_" to name its background sprite.
// The position in the list of thresholds decides, not the threshold itself: index 2 gives 4, index
// 3 gives 3, index 9 gives 2, index 15 gives 1. A negative index also gives 1.
int32_t RankRewardBackground(int32_t threshold) {
  const int32_t i = arena::TopIndex(threshold);
  if (i < 0) return 1;
  if (i <= 2) return 4;
  if (i <= 8) return 3;
  if (i <= 14) return 2;
  return 1;
}

// ---- the score rewards ----

// One score threshold: its reward cells, reached and claimed (threshold 0: the rule line above the rows).
class OneArenaScoreReward : public ui::PanelBase {
 public:
  static constexpr std::string_view kClassName = "OneArenaScoreReward";

  void OnPanelInit() { ui::GlobalStore().LocalizeLabels(gameObject(), true); }
  // Threshold 0 or less makes this the rule line: it shows the rule text, hides caption, state and
  // claimed mark, and returns before any cells are built. A positive threshold gets caption and
  // cells, then Refresh fills in the part that changes with the player's score.
  void SetData(int32_t threshold) {
    threshold_ = threshold;
    const PanelWidgets w{gameObject()};
    if (auto* o = gameObject()) {
      char name[40];
      // Padding to three digits makes the order by name the same as the order by number: 5 becomes
      // "OneArenaScoreReward005" and sorts before 010. The clamp keeps the number at three digits,
      // which fits the buffer.
      std::snprintf(name, sizeof name, "OneArenaScoreReward%03d", std::clamp(threshold, 0, 999));
      o->SetName(name);
    }
    w.Show(kRowRule, threshold <= 0);
    w.Show(kRowCaption, threshold > 0);
    if (threshold <= 0) {
      w.Text(kRowRule, ui::GlobalStore().GetMsg(msg::MSG_ARENA_SCORE_RULE));
      w.Show(kRowState, false);
      w.Show(kRowClaimed, false);
      return;
    }
    w.Text(kRowCaption, protocol::FormatMsg(ui::GlobalStore().GetMsg(msg::MSG_ARENA_SCORE_CAPTION),
                                            std::vector<std::string>{std::to_string(threshold)}));
    AddCells(w.At(kRowCells), RewardCells(std::to_string(threshold)));
    Refresh();
  }
  // Can be run again at any time, since it touches the state widgets and not the cells. On the
  // rule line it does nothing.
  void Refresh() {
    if (threshold_ <= 0) return;
    const PanelWidgets w{gameObject()};
    // The position of the threshold in kScoreStates is also its bit in the claimed mask. The third
    // threshold has index 2 and tests bit value 4, so a mask of 5 (bits 0 and 2) marks the first
    // and third rows as claimed. Reordering kScoreStates would therefore change which rows count
    // as claimed.
    const int32_t index = static_cast<int32_t>(
        std::find(arena::kScoreStates.begin(), arena::kScoreStates.end(), threshold_) - arena::kScoreStates.begin());
    const bool reached = Daily(arena::kScoreToday, 0) >= threshold_;
    const bool claimed = index < 10 && (Daily(arena::kScoreClaimed, 0) & (1 << index)) != 0;
    w.Show(kRowClaimed, claimed);
    w.Show(kRowState, !claimed);
    w.Text(kRowState, ui::GlobalStore().GetMsg(reached ? msg::MSG_ARENA_REWARD_READY : msg::MSG_ARENA_REWARD_LOCKED));
    w.Color(kRowBg, reached && !claimed ? kWhite : kGrey);
    // The panel reads this mark right after SetData to decide whether to scroll, so it has to be
    // set within the same call.
    if (auto* b = dsb()) b->SetBool(std::string(kScoreRowMarked), reached && !claimed);
  }

  // Stays 0 until SetData runs, which makes an early Refresh harmless.
  int32_t threshold_ = 0;
};

// The rule line is built at once, the score rows one per delayed AddNextRow call. Refresh
// recomputes `claimable` together with the button's colours, and OnClaimClicked acts on that flag,
// so Refresh has to run after the score or the claimed mask changes.
class PanelArenaScoreReward : public ui::PanelBase {
 public:
  static constexpr std::string_view kClassName = "PanelArenaScoreReward";

  void OnPanelInit() {
    ui::GlobalStore().LocalizeLabels(gameObject(), true);
    // Index and handles are reset before the first AddNextRow is scheduled, because that chain
    // carries on from nextIndex; a stale value would skip rows.
    nextIndex = 0;
    rows_.clear();
    if (auto* b = dsb()) b->MemberCallDelayed("AddNextRow", {}, 0);
    const PanelWidgets w{gameObject()};
    // The 0 selects the rule line. This row is not put into rows_, so rowCount does not count it
    // and Refresh does not reach it.
    if (auto* grid = w.At(kScoreGrid))
      if (auto* header = ui::QoScirptBehaviour::NewInstance(key::OneArenaScoreReward, grid))
        header->MemberCall("SetData", std::vector<Value>{Value(0)});
    // No score row exists yet at this point, so this call sets just the score text and the claim
    // button; the rows draw themselves in their own SetData.
    Refresh();
    CallNetwork("RefreshTutorialStep", {});
  }
  // Makes one row and schedules itself for the next until nextIndex reaches the end of
  // kScoreStates. A missing grid or row template ends the chain, as nothing is scheduled on those
  // paths and nextIndex stays where it was.
  void AddNextRow() {
    if (nextIndex >= static_cast<int32_t>(arena::kScoreStates.size())) return;
    const PanelWidgets w{gameObject()};
    auto* grid = w.At(kScoreGrid);
    if (!grid) return;
    auto* row = ui::QoScirptBehaviour::NewInstance(key::OneArenaScoreReward, grid);
    if (!row) {
      core::Logger::LogError("PanelArenaScoreReward: no row template " + std::string(key::OneArenaScoreReward));
      return;
    }
    row->MemberCall("SetData", std::vector<Value>{Value(arena::kScoreStates[static_cast<size_t>(nextIndex)])});
    rows_.emplace_back(row->gameObject());
    if (auto* g = grid->GetComponent<engine::ui::UIGrid>()) g->repositionNow = true;
    ++nextIndex;
    if (nextIndex < static_cast<int32_t>(arena::kScoreStates.size()))
      if (auto* b = dsb()) b->MemberCallDelayed("AddNextRow", {}, 0);
    // SetData above has already set the mark. A row that is reached but unclaimed sends the list
    // to its end once today's score is 5 or more; at 4 or less the list stays where it is.
    if (row->GetBool(std::string(kScoreRowMarked)) && Daily(arena::kScoreToday, 0) > 4)
      if (auto* b = dsb()) b->MemberCallDelayed("ScrollToEnd", {}, 0);
  }
  void ScrollToEnd() {
    if (auto* view = PanelWidgets{gameObject()}.Get<engine::ui::UIScrollView>(kScoreRows)) view->SetDragAmount(0, 1);
  }
  void Refresh() {
    const PanelWidgets w{gameObject()};
    const int32_t score = Daily(arena::kScoreToday, 0);
    w.Text(kScore, std::to_string(score));
    // The rows redraw after a random delay of up to 0.1 s each instead of all at once, so their
    // states can trail the score text and the button for a moment. A row that no longer exists is
    // skipped through its handle.
    for (auto& handle : rows_)
      if (auto* row = handle.Get())
        if (auto* b = row->GetComponent<ui::QoScirptBehaviour>())
          b->MemberCallDelayed("Refresh", {}, app::Global::RandomRange(0.0f, 0.1f));
    // A negative result means that no threshold can be claimed at this score and mask.
    claimable = arena::FirstClaimableScore(score, Daily(arena::kScoreClaimed, 0)) >= 0;
    w.Color(kClaimButton, claimable ? kWhite : kBlack);
    w.Color(kClaimText, claimable ? kClaimGold : kGrey);
  }
  // Without a claimable reward no request goes out, but a running tutorial still moves on with the
  // tap.
  void OnClaimClicked() {
    if (claimable) CallNetwork("RequestArenaScoreReward", {Value(0)});
    if (ui::GlobalStore().GetInt(campaign::tutorial::kTutorialRunning, 0) > 0) NextTutorial();
  }
  // The item tip is a panel of its own and would stay on screen if it were not closed along with
  // this one.
  void OnPanelHide() { CloseOwn("PopupItemTip"); }
  void Close() { CloseOwn(kClassName); }

  // Index of the next threshold to build; it moves on after a row has been made and filled.
  int32_t nextIndex = 0;
  bool claimable = false;
  int32_t rowCount() const { return static_cast<int32_t>(rows_.size()); }

 private:
  std::vector<engine::Handle<engine::GameObject>> rows_;
};

// ---- the rank rewards ----

class OneArenaRankReward : public ui::PanelBase {
 public:
  static constexpr std::string_view kClassName = "OneArenaRankReward";

  void OnPanelInit() { ui::GlobalStore().LocalizeLabels(gameObject(), true); }
  void SetData(int32_t value) {
    threshold = value;
    Refresh();
  }
  // A smaller rank is a better one, so threshold 100 is reached with a best rank of 37 but not
  // with 250. Without a stored best rank kUnrankedRank is compared instead.
  bool Reached() const { return threshold >= Lasting(arena::kBestRank, arena::kUnrankedRank); }
  // Runs from SetData and again for each row when PanelArenaRankReward::Refresh walks the list, so
  // every step here has to bear repeating.
  void Refresh() {
    const PanelWidgets w{gameObject()};
    if (auto* o = gameObject()) {
      char name[40];
      // Subtracting from 100000 turns the order by name round: threshold 1 gives 099999 and
      // threshold 500 gives 099500, so the smaller threshold sorts later.
      std::snprintf(name, sizeof name, "OneJingJiChangReward%06d", std::clamp(100000 - threshold, 0, 999999));
      o->SetName(name);
    }
    claimedBits = Lasting(arena::kRankClaimed, 0);
    w.Text(kRowCaption, protocol::FormatMsg(ui::GlobalStore().GetMsg(msg::MSG_ARENA_RANK_CAPTION),
                                            std::vector<std::string>{std::to_string(threshold)}));
    auto* cells = w.At(kRowCells);
    // The cells are built once, while the holder is still empty; without this test each Refresh
    // would add a second set. The table row is the threshold shifted by kRankRewardRowBase.
    if (cells && cells->children().empty())
      AddCells(cells, RewardCells(std::to_string(arena::kRankRewardRowBase + threshold)));
    w.SpriteName(kRowBg, "bgcolor_" + std::to_string(RankRewardBackground(threshold)));
    w.Show(kRowGlow, false);
    const bool reached = Reached();
    // The position in the threshold list is the bit in the claimed mask: index 3 tests bit value
    // 8. A negative index is ruled out before the shift, and a threshold not yet reached never
    // shows as claimed whatever the mask says.
    const int32_t index = arena::TopIndex(threshold);
    const bool claimed = reached && index >= 0 && (claimedBits & (1 << index)) != 0;
    w.Show(kRowClaimed, claimed);
    w.Show(kRowState, !claimed);
    w.Text(kRowState, ui::GlobalStore().GetMsg(reached ? msg::MSG_ARENA_REWARD_READY : msg::MSG_ARENA_REWARD_LOCKED));
    if (reached && !claimed && !glow_.Get()) {
      if (auto* holder = w.At(kRowGlow)) {
        glow_ = engine::Handle<engine::GameObject>(boot::QoResourceManager::LoadEffect(
            ui::GlobalStore().GetMsg(msg::MSG_ARENA_RANK_REWARD_GLOW), holder, engine::Vector3{0, 0, -5}));
        holder->SetActive(true);
      }
    }
    // An unclaimed row takes the tap itself; a claimed one lets its cells show their tips.
    if (cells)
      for (auto* cell : cells->children())
        if (auto* box = cell->GetComponent<engine::ui::BoxCollider>()) box->SetEnabled(claimed);
    if (claimed && cells)
      for (auto* cell : cells->children())
        if (auto* b = cell->GetComponent<ui::QoScirptBehaviour>()) b->MemberCall("ClearEffect", {});
    if (auto* b = dsb()) b->SetBool(std::string(kRankRowClaimable), reached && !claimed);
  }
  // Whether the reward is already claimed is read from the mark that Refresh last showed, not from
  // the stored mask, so the tap follows what the player sees.
  void OnPanelClick() {
    auto* claimed = PanelWidgets{gameObject()}.At(kRowClaimed);
    if (!Reached() || (claimed && claimed->activeSelf())) return;
    CallNetwork("RequestArenaRankReward", {Value(threshold)});
    // The glow goes as soon as the request is sent, without waiting for an answer. Clearing the
    // handle lets a later Refresh load a new glow if the reward is still unclaimed then.
    if (auto* g = glow_.Get()) engine::Destroy(g);
    glow_ = {};
  }

  int32_t threshold = 0;
  int32_t claimedBits = 0;
  bool hasGlow() const { return glow_.Get() != nullptr; }

 private:
  engine::Handle<engine::GameObject> glow_;
};

// The rank-reward list: one row per threshold, a row a frame; refreshed after a claim.
class PanelArenaRankReward : public ui::PanelBase {
 public:
  static constexpr std::string_view kClassName = "PanelArenaRankReward";

  // Rows of an earlier run are removed and the index reset before the chain starts again,
  // otherwise the thresholds would appear twice.
  void OnPanelInit() {
    ui::GlobalStore().LocalizeLabels(gameObject(), true);
    next_ = 0;
    if (auto* grid = PanelWidgets{gameObject()}.At(kListGrid)) app::Global::DestroyChildren(grid);
    if (auto* b = dsb()) b->MemberCallDelayed("AddNextRow", {}, 0);
  }
  // Here a row that can't be made is passed over and the chain goes on with the next threshold; a
  // missing grid is what ends it early.
  void AddNextRow() {
    if (next_ >= arena::kTops.size()) return;
    auto* grid = PanelWidgets{gameObject()}.At(kListGrid);
    if (!grid) return;
    if (auto* row = ui::QoScirptBehaviour::NewInstance(key::OneArenaRankReward, grid))
      row->MemberCall("SetData", std::vector<Value>{Value(arena::kTops[next_])});
    if (auto* g = grid->GetComponent<engine::ui::UIGrid>()) g->repositionNow = true;
    if (++next_ < arena::kTops.size())
      if (auto* b = dsb()) b->MemberCallDelayed("AddNextRow", {}, 0);
  }
  // Walks the grid's children directly, so it reaches the rows built so far; rows still to come
  // read the current state in their own SetData.
  void Refresh() {
    if (auto* grid = PanelWidgets{gameObject()}.At(kListGrid))
      for (auto* row : grid->children())
        if (auto* b = row->GetComponent<ui::QoScirptBehaviour>()) b->MemberCall("Refresh", {});
  }
  // The main city panel, if there is one, is told by name after this panel has been closed.
  void Close() {
    CloseOwn(kClassName);
    if (auto* city = ui::QoScirptBehaviour::FindHotUpdatePanel(key::MainCityPanel))
      city->MemberCall("OnPanelClosed", std::vector<Value>{Value(std::string(kClassName))});
  }

 private:
  size_t next_ = 0;
};

// ---- the fight records ----

class OneArenaRecord : public ui::PanelBase {
 public:
  static constexpr std::string_view kClassName = "OneArenaRecord";

  void OnPanelInit() { ui::GlobalStore().LocalizeLabels(gameObject(), true); }
  // A value that is not a record leaves the row as it was.
  void SetData(Value recordValue) {
    auto* r = net::AsRecord(recordValue);
    if (!r) return;
    const PanelWidgets w{gameObject()};
    // A record without "pvpLost" counts as a win.
    w.SpriteName(kRecordResult, r->GetInt("pvpLost", 0) != 0 ? "lose" : "win");
    // The nickname is free text from a player; escaping keeps tags in it from being read as label
    // markup.
    w.Text(kRecordName, EscapeTags(r->GetString("nickName", "")));
    w.Text(kRecordPower, std::to_string(r->GetInt("power", 0)));
    w.Text(kRecordRank, std::to_string(r->GetInt("recordRank", 0)));
    w.Text(kRecordLevel, "Lv." + std::to_string(r->GetInt("level", 0)));
    const Value* created = r->Find("createTime");
    const int64_t createTime = created ? created->ToInt64().value_or(0) : 0;
    // The absolute value treats a time slightly ahead of the local clock like one in the past: 3 s
    // ahead gives an age of 3, never a negative one. A record without "createTime" counts from 0
    // and so gets a very large age.
    const int64_t age = std::llabs(createTime - net::DynNetObject::Now());
    w.Text(kRecordAgo, TimeAgoText(age));
    // The level is drawn as two digit sprites: 12 shows 1 and 2, while 7 hides the tens and shows
    // 7. A negative level counts as 0.
    const int32_t vip = std::max(0, r->GetInt("vipLevel", 0));
    w.Show(kRecordVipTens, vip > 9);
    w.SpriteName(kRecordVipTens, std::to_string((vip / 10) % 10));
    w.SpriteName(kRecordVipUnits, std::to_string(vip % 10));
    // The texture is handed over as a weak value, so the image request does not keep this row's
    // widget alive.
    CallNetwork("LoadPartnerImage",
                {Value(r->GetInt("headCode", 0)), Value::Weak(w.Get<engine::ui::UITexture>(kRecordHead)), Value(0)});
    if (auto* o = gameObject()) {
      char name[40];
      // The age padded to eight digits makes the order by name run from newest to oldest: 90 s
      // gives 00000090, an hour 00003600. The cap at 99999999 keeps the width the same for very
      // old records.
      std::snprintf(name, sizeof name, "OneJingJiChangRank%08lld",
                    static_cast<long long>(std::min<int64_t>(age, 99999999)));
      o->SetName(name);
    }
  }
};

// The record list: a row a frame, in two columns; the whack-a-mole's run logs are its second list.
struct RecordListNames {
  // Names only, used as the template argument of RowListPopup when the panels are registered. The
  // row, title and empty text of the record list come first, the same three for the run logs after
  // them.
  static constexpr std::string_view kClassName = "ListBuilderTwoGrids", kRow = "OneArenaRecord",
                                    kTitle = "MSG_ARENA_HISTORY", kEmptyText = "MSG_ARENA_NO_RECORDS",
                                    kListRow = ui::RowTemplate::kWhackAMoleLog, kListTitle = "MSG_WHACK_LOG_TITLE",
                                    kListEmptyText = "MSG_WHACK_LOG_EMPTY";
};

// ---- the declaration and the rules ----

class PanelArenaDeclarationEdit : public ui::PanelBase {
 public:
  static constexpr std::string_view kClassName = "PanelArenaDeclarationEdit";

  void OnPanelInit() {
    ui::GlobalStore().LocalizeLabels(gameObject(), true);
    OnPanelShow();
  }
  // Also called by OnPanelInit, so the field is filled on the first opening too. An empty or
  // missing declaration is replaced by the default text, which means that confirming without
  // typing sends that default.
  void OnPanelShow() {
    auto* own = OwnEntry();
    std::string text = own ? own->GetString("declaration", "") : std::string();
    if (text.empty()) text = ui::GlobalStore().GetMsg(msg::MSG_ARENA_DECLARATION_DEFAULT);
    const PanelWidgets w{gameObject()};
    // The input is preferred and the bare label is the fallback. OnConfirmClicked looks in the
    // same order; both must agree or it would read a widget that was never filled.
    if (auto* input = w.Get<engine::ui::UIInput>(kInput))
      input->SetText(text);
    else
      w.Text(kInputLabel, text);
  }
  void OnConfirmClicked() {
    const PanelWidgets w{gameObject()};
    std::string text;
    if (auto* input = w.Get<engine::ui::UIInput>(kInput))
      text = input->text();
    else if (auto* label = w.Get<engine::ui::UILabel>(kInputLabel))
      text = label->text();
    // An empty text closes the dialog and sends nothing, so the former declaration stays.
    if (text.empty()) return Close();
    CallNetwork("RequestArenaDeclaration", {Value(text)});
    Close();
    if (OwnEntry()) {
      // The list is requested after the declaration has been sent, while the open arena panel
      // redraws straight away with the data it has at that moment.
      CallNetwork("RequestArenaList", {Value(0)});
      if (auto* arenaPanel = ui::QoScirptBehaviour::FindHotUpdatePanel(key::PanelArena))
        arenaPanel->MemberCall("Refresh", {});
    }
  }
  void Close() { CloseOwn(kClassName); }
};

class PopupArenaRules : public ui::PanelBase {
 public:
  static constexpr std::string_view kClassName = "PopupArenaRules";

  void OnPanelInit() { ui::GlobalStore().LocalizeLabels(gameObject(), true); }
  void Close() { CloseOwn(kClassName); }
};

// Binds the classes to the names by which they are created and called. MemberCall and
// MemberCallDelayed find a method by its string, such as "AddNextRow" or "Refresh", so renaming
// one means changing the registration and those strings together; the compiler does not notice a
// mismatch.
void RegisterArenaRewardPanels() {
  using S = PanelArenaScoreReward;
  engine::binding::ClassBinding<S>(ui::RegisterNativePanel<S>(std::string(S::kClassName)))
      .Method("OnPanelInit", &S::OnPanelInit)
      .Method("AddNextRow", &S::AddNextRow)
      .Method("ScrollToEnd", &S::ScrollToEnd)
      .Method("Refresh", &S::Refresh)
      .Method("OnClaimClicked", &S::OnClaimClicked)
      .Method("OnPanelHide", &S::OnPanelHide)
      .Method("Close", &S::Close)
      .Property("nextIndex", &S::nextIndex)
      .Property("claimable", &S::claimable)
      .Property("rowCount", [](const S& p) { return p.rowCount(); });
  using SR = OneArenaScoreReward;
  engine::binding::ClassBinding<SR>(ui::RegisterNativePanel<SR>(std::string(SR::kClassName)))
      .Method("OnPanelInit", &SR::OnPanelInit)
      .Method("SetData", &SR::SetData)
      .Method("Refresh", &SR::Refresh);
  using R = OneArenaRankReward;
  engine::binding::ClassBinding<R>(ui::RegisterNativePanel<R>(std::string(R::kClassName)))
      .Method("OnPanelInit", &R::OnPanelInit)
      .Method("SetData", &R::SetData)
      .Method("Refresh", &R::Refresh)
      .Method("OnPanelClick", &R::OnPanelClick)
      .Property("threshold", &R::threshold)
      .Property("claimedBits", &R::claimedBits)
      .Property("hasGlow", [](const R& r) { return r.hasGlow(); });
  using RL = PanelArenaRankReward;
  engine::binding::ClassBinding<RL>(ui::RegisterNativePanel<RL>(std::string(RL::kClassName)))
      .Method("OnPanelInit", &RL::OnPanelInit)
      .Method("AddNextRow", &RL::AddNextRow)
      .Method("Refresh", &RL::Refresh)
      .Method("Close", &RL::Close);
  using A = OneArenaRecord;
  engine::binding::ClassBinding<A>(ui::RegisterNativePanel<A>(std::string(A::kClassName)))
      .Method("OnPanelInit", &A::OnPanelInit)
      .Method("SetData", &A::SetData);
  RowListPopup<RecordListNames>::Register();
  using D = PanelArenaDeclarationEdit;
  engine::binding::ClassBinding<D>(ui::RegisterNativePanel<D>(std::string(D::kClassName)))
      .Method("OnPanelInit", &D::OnPanelInit)
      .Method("OnPanelShow", &D::OnPanelShow)
      .Method("OnConfirmClicked", &D::OnConfirmClicked)
      .Method("Close", &D::Close);
  using P = PopupArenaRules;
  engine::binding::ClassBinding<P>(ui::RegisterNativePanel<P>(std::string(P::kClassName)))
      .Method("OnPanelInit", &P::OnPanelInit)
      .Method("Close", &P::Close);
}

}  // namespace game::pvp
