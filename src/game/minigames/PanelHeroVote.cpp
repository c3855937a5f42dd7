// PanelHeroVote: the general vote's panel: its phase and countdown, the gift packs of the gift phase and the winners
// for sale of the result phase (OneEventDiscountRow), the XR and SSR candidates the player can recruit with their
// votes (OneVoteCandidateRow), the chosen general on its stand, the player's votes and the leaders.
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "app/Global.h"
#include "app/QoMain.h"
#include "core/Logger.h"
#include "engine/Binding.h"
#include "engine/GameObject.h"
#include "engine/ui/Grid.h"
#include "engine/ui/Sprite.h"
#include "game/generals/PanelSupport.h"
#include "game/generals/ShowcaseSupport.h"
#include "game/items/ItemDisplay.h"
#include "game/minigames/LotteryPanels.h"
#include "game/minigames/LotterySupport.h"
#include "game/protocol/Lottery.h"
#include "game/protocol/ProtocolKeys.h"
#include "game/protocol/RedDotPass.h"
#include "game/rules/ActivityRules.h"
#include "game/rules/LotteryRules.h"
#include "net/DynNetObject.h"
#include "ui/PanelInstance.h"
#include "ui/QoScirptBehaviour.h"

namespace game::minigames {

using core::Value;
using generals::PathWidgets;
namespace lr = rules::lottery;
namespace act = rules::activity;

namespace {

namespace path {
// Child paths below the panel's own object, looked up through w(). They have to match the node
// names of the panel's layout, so a renamed node has to be renamed here too. The XR and SSR grids
// lie inside the voting view and each list of pack rows inside its own view, so hiding a view
// hides its rows with it.
constexpr std::string_view countdown = "Countdown", name = "General/Name", type = "General/Type",
                           aptitude = "General/Aptitude", stars = "General/Stars", model = "General/Model",
                           leader1 = "Leaders/First", leader2 = "Leaders/Second", myVotes = "MyVotes", xr = "Voting/XR",
                           ssr = "Voting/SSR", giftView = "Gifts", votingView = "Voting", resultView = "Results",
                           frame = "VoteFrame", resultBanner = "ResultBanner", votingBanner = "VotingBanner",
                           help = "Help", giftRows = "Gifts/Rows", resultRows = "Results/Rows";
}

// Template names handed to NewInstance. The candidate row's name is also the one its class is
// registered under at the end of the file, so both uses share this constant.
constexpr std::string_view kCandidateRow = "OneVoteCandidateRow";
constexpr std::string_view kPackRow = "OneEventDiscountRow";
// Upper bound on pack rows built from one id list, so an oversized list from the store or the
// caller cannot flood the grid.
constexpr int32_t kMaxPackRows = 200;
// The two tiers are compared with the candidate table's "type" column. The seconds are the
// countdown's threshold: a value below it can end the panel, a value at or above it counts as
// having watched the phase run.
constexpr int32_t kXr = 1, kSsr = 2, kBoxSeconds = 6;
constexpr int kModelDepth = 40;  // the general drawn over the dragon picture behind him

// Reads one integer cell of the candidate table. A missing row or cell gives 0, which callers
// treat as no candidate: tier 0 gets no row and general 0 is not put on the stand.
int32_t CandidateInt(int32_t row, std::string_view column) {
  return ui::GlobalStore().GetCsvInt(lr::ST_TouPiao, std::to_string(row), column).value_or(0);
}

}  // namespace

// A candidate of the vote: its general's name and votes; a tap chooses it.
class OneVoteCandidateRow : public ui::PanelBase {
 public:
  // Called by the panel right after the row is created. The general's id is looked up once here
  // and kept, because a later tap has to hand it back together with the row number.
  void SetData(int32_t row, int32_t count) {
    row_ = row;
    general_ = CandidateInt(row, "item_id");
    w().Text("Name", CharText(general_, "name"));
    SetCount(count);
    // A new row starts unmarked; the panel marks the chosen one afterwards, when every row exists.
    SetSelected(false);
  }
  void SetSelected(bool selected) { w().Show("Selected", selected); }
  void SetCount(int32_t count) {
    count_ = count;
    w().Text("Count", std::to_string(count));
  }
  // The row does not mark itself. It reports the tap to the panel, found by name, and the panel
  // sets the mark on every candidate row, so the previous choice loses its mark in the same step.
  // With no panel found the tap does nothing.
  void OnPanelClick() {
    if (auto* vote = ui::QoScirptBehaviour::FindHotUpdatePanel(protocol::lotterypanel::PanelHeroVote))
      vote->MemberCall("SelectCandidate", std::vector<Value>{Value(row_), Value(general_)});
  }
  int32_t count() const { return count_; }

 private:
  PathWidgets w() const { return {gameObject()}; }
  int32_t row_ = 0, general_ = 0, count_ = 0;
};

// The panel is a small state machine on phase_: 0 gifts, 1 voting, 2 results, and -1 until a phase
// is given. ShowGiftTab enters phase 0 and SetVoteData the other two; each shows its view and
// rebuilds its rows, and OnPanelTick then counts down to the end of the phase held in phase_. Gift
// and result rows share packs_, told apart by giftRows_, while candidate rows live in rows_.
class PanelHeroVote : public ui::PanelBase {
 public:
  // Prepares only what does not depend on the phase: label texts, pictures and the hidden help
  // box. Rows and countdown wait until a phase is set.
  void OnPanelInit() {
    ui::GlobalStore().LocalizeLabels(gameObject(), true);
    LoadPicture(gameObject(), "Bg", "ChapterImg", "ChapterRuKouBg.png");
    LoadPicture(gameObject(), "General/Dragon", "Partner", "PartnerDragon.png");
    w().Show(path::help, false);
  }

  void ShowGiftTab() {
    phase_ = 0;
    // A new phase has to be seen running before its end may close the panel, see OnPanelTick.
    watched_ = false;
    ShowViews(true, false, false);
    auto* event = net::AsRecord(ui::GlobalStore().GetObject(protocol::store::HuoDongRecord, Value()));
    // Without an event record the list is empty, and BuildPackRows then just clears the old rows.
    giftIds_ = event ? generals::IntList(event->GetObject(lr::voteGiftIds, Value())) : std::vector<int32_t>{};
    BuildPackRows(true, giftIds_);
    // Runs after the build because it walks packs_, which the build has just filled.
    RefreshRewardRowMarks();
  }

  // A gift pack can be bought while its bit is clear in the claimed word.
  void RefreshRewardRowMarks() {
    // packs_ is keyed by reward id in the gift phase but by candidate row in the result phase.
    // Without this check a refresh arriving in the result phase would look up candidate rows in
    // the reward table.
    if (!giftRows_) return;
    auto* event = net::AsRecord(ui::GlobalStore().GetObject(protocol::store::HuoDongRecord, Value()));
    // With no record or no entry the word is 0, so every pack shows as available.
    const int32_t claimed = event ? event->GetMapInt(lr::voteGiftClaimed, "1", 0) : 0;
    for (const auto& [id, row] : packs_) {
      const int32_t bit =
          ui::GlobalStore().GetCsvInt(act::ST_HuoDongSystemReward, std::to_string(id), "maskFlag").value_or(0);
      // Example: a claimed word of 5 is binary 101, so a pack with bit 0 or 2 is disabled and one
      // with bit 1 stays enabled. The unsigned casts and the remainder keep the shift between 0
      // and 31, since shifting a 32-bit value by 32 or more is undefined in C++.
      SetPackEnabled(row, ((static_cast<uint32_t>(claimed) >> (static_cast<uint32_t>(bit) % 32u)) & 1u) == 0);
    }
  }
  // A winner can be bought while its row's bit is clear in the account's bought word.
  void RefreshVoteItemMarks() {
    // The counterpart of the check in RefreshRewardRowMarks: here the keys must be candidate rows,
    // whose "mask" column names the bit. With a bought word of 8, the winner with mask 3 is
    // disabled.
    if (giftRows_) return;
    const int32_t bought = AccountEntry(lr::entry::voteBought);
    for (const auto& [id, row] : packs_)
      SetPackEnabled(
          row, ((static_cast<uint32_t>(bought) >> (static_cast<uint32_t>(CandidateInt(id, "mask")) % 32u)) & 1u) == 0);
  }
  // A pack row's buy: every pack row marks the item and its general shows.
  void SelectTab(int32_t id) {
    // Choosing the general already on the stand leaves marks and model alone, which spares a model
    // reload.
    if (id == shownGeneral_) return;
    // Pack rows receive the chosen id itself, unlike candidate rows, which receive true or false.
    for (const auto& [key, row] : packs_)
      if (auto* cell = dynamic_cast<ui::QoScirptBehaviour*>(row.Get()))
        cell->MemberCall("SetSelected", std::vector<Value>{Value(id)});
    ShowGeneral(id);
  }

  // Takes the phase with two parallel lists: ids holds candidate rows and counts the votes at the
  // same positions. Phase 2 uses only the ids, as the winners for sale. Phases other than 1 and 2
  // only store the number and reset the flags, leaving views and rows as they were.
  void SetVoteData(int32_t phase, const Value& ids, const Value& counts) {
    phase_ = phase;
    // Both flags start over with each call, so the new phase can announce its own end once.
    boxed_ = false;
    watched_ = false;
    if (phase == 2) {
      ShowViews(false, false, true);
      resultIds_ = generals::IntList(ids);
      BuildPackRows(false, resultIds_);
      RefreshVoteItemMarks();
      return;
    }
    if (phase != 1) return;
    ShowViews(false, true, false);
    const std::vector<int32_t> idList = generals::IntList(ids), countList = generals::IntList(counts);
    // The generals currently open for the vote. A table row whose general is not in this list gets
    // no cell, so an empty list leaves both grids empty.
    const std::vector<int32_t> open =
        generals::IntList(ui::GlobalStore().GetObject(protocol::reddot::openPartnerIds, Value()));
    // The old cells go before rows_ is cleared and refilled, so a repeated call replaces the
    // candidates instead of adding a second set.
    for (auto* grid : {w().At(path::xr), w().At(path::ssr)})
      if (grid) app::Global::DestroyChildrenImmediate(grid);
    rows_.clear();
    // The table states its highest row number in row 1's "maxid". The cap of 999 bounds the loop
    // if that number is too large, and a missing cell gives 0 and no pass at all.
    const int32_t maxId = std::min(CandidateInt(1, "maxid"), 999);
    for (int32_t row = 1; row <= maxId; ++row) {
      const int32_t general = CandidateInt(row, "item_id"), tier = CandidateInt(row, "type");
      // Rows with a tier other than XR or SSR are dropped here, so the choice of grid below needs
      // only one comparison.
      if (std::find(open.begin(), open.end(), general) == open.end() || (tier != kXr && tier != kSsr)) continue;
      auto* grid = w().At(tier == kXr ? path::xr : path::ssr);
      // A missing grid or template skips this candidate only; the others are still built.
      auto* cell = grid ? ui::QoScirptBehaviour::NewInstance(kCandidateRow, grid, engine::Vector3{0, 0, -5}) : nullptr;
      if (!cell) continue;
      const auto at = std::find(idList.begin(), idList.end(), row);
      // The count sits at the same index as the row in the id list. With ids {4, 7} and counts
      // {120, 95}, row 7 is found at index 1 and shows 95, while row 5 is not found and shows 0.
      const int32_t count = at == idList.end() ? 0 : generals::At(countList, static_cast<int32_t>(at - idList.begin()));
      cell->MemberCall("SetData", std::vector<Value>{Value(row), Value(count)});
      // The tier is kept beside the cell so VoteStatus can find an XR candidate without reading
      // the table again.
      rows_[row] = {engine::Handle<engine::Component>(cell), tier};
    }
    // One layout pass per grid once all cells are in.
    for (auto* grid : {w().At(path::xr), w().At(path::ssr)})
      if (auto* g = grid ? grid->GetComponent<engine::ui::UIGrid>() : nullptr) g->Reposition();
    // Has to come after rows_ is filled, because with no vote cast it selects a candidate from
    // rows_.
    VoteStatus();
  }

  // Refreshes the existing cells in place after a vote instead of rebuilding them. A row that is
  // not in ids keeps the count it shows, whereas SetVoteData would show 0 for it.
  void UpdateVoteCounts(int32_t votedRow, const Value& ids, const Value& counts) {
    const std::vector<int32_t> idList = generals::IntList(ids), countList = generals::IntList(counts);
    for (auto& [row, entry] : rows_) {
      auto* cell = dynamic_cast<ui::QoScirptBehaviour*>(entry.row.Get());
      if (!cell) continue;
      // Only adds a mark to the voted row; the marks of the other rows are not touched here.
      if (row == votedRow) cell->MemberCall("SetSelected", std::vector<Value>{Value(true)});
      const auto at = std::find(idList.begin(), idList.end(), row);
      if (at != idList.end())
        cell->MemberCall("SetCount",
                         std::vector<Value>{Value(generals::At(countList, static_cast<int32_t>(at - idList.begin())))});
    }
    // Asks the session for the vote info, from which the leader lines are drawn. VoteStatus then
    // draws whatever the store holds at that moment.
    generals::CallProcessNetwork("SendVoteInfoRequest", {});
    VoteStatus();
  }

  // Reached from a row's tap and from VoteStatus's default choice. It keeps the pair that Vote
  // sends, leaves the mark on the matching row alone and puts the general on the stand.
  void SelectCandidate(int32_t row, int32_t general) {
    selectedRow_ = row;
    selectedGeneral_ = general;
    for (auto& [r, entry] : rows_)
      if (auto* cell = dynamic_cast<ui::QoScirptBehaviour*>(entry.row.Get()))
        cell->MemberCall("SetSelected", std::vector<Value>{Value(r == row)});
    ShowGeneral(general);
  }

  // Fills the stand for one general: name, type, aptitude, stars and model. Pack rows, candidate
  // rows and the first built pack all end here, and shownGeneral_ holds the id after the reduction
  // below.
  void ShowGeneral(int32_t general) {
    // Ids above 10000 are brought down to the number the character lookups use: 10023 becomes 23,
    // while 10000 itself stays as it is.
    if (general > 10000) general -= 10000;
    shownGeneral_ = general;
    w().Text(path::name, CharText(general, "name"));
    if (auto* type = w().Get<engine::ui::UISprite>(path::type)) type->SetSpriteName("type" + CharText(general, "Type"));
    generals::CallProcessNetwork("SetAptitudeSprite",
                                 {Value(general), Value::Weak(w().Get<engine::ui::UISprite>(path::aptitude))});
    const int32_t stars = generals::CharInt(general, "shengXing");
    if (auto* row = w().At(path::stars)) {
      // Lights the first `stars` children and switches the rest off. With 3 stars and five
      // children, i runs from 0 to 4 and only 0, 1 and 2 are below 3. Switching off matters
      // because the previous general may have had more.
      int32_t i = 0;
      for (auto* star : row->children()) star->SetActive(i++ < stars);
    }
    if (auto* holder = w().At(path::model)) {
      // The holder is emptied first, otherwise the new model would stand inside the previous one.
      app::Global::DestroyChildrenImmediate(holder);
      // The session places the general's model (its look and the leader's skin by the shared model rules).
      const Value model = items::CallNetwork(
          "ShowGeneralModel", {Value::Weak(holder), Value(general), Value(0), Value(0), Value(0), Value(0), Value(0.0f),
                               Value(0.0f), Value(-5.0f), Value(1.0f), Value(1.0f), Value(1.0f)});
      // Done after the model exists, since it is the new model's skeletons that get the depth.
      generals::RaiseSkeletons(model.ObjectAs<engine::GameObject>(), kModelDepth, true);
      holder->SetLocalScale({1.5f, 1.5f, 1});
    }
  }

  void Vote() {
    // Before any choice the pair is row 1 and general 1, the fields' starting values. The method
    // only sends the vote and does not touch the marks or counts itself.
    if (selectedRow_ > 0) generals::CallProcessNetwork("SendVote", {Value(selectedRow_), Value(selectedGeneral_)});
  }
  void ToggleHelp() {
    if (auto* box = w().At(path::help)) box->SetActive(!box->activeSelf());
  }
  void Close() {
    ui::QoScirptBehaviour::CloseHotUpdatePanel(protocol::lotterypanel::PanelHeroVote, false);
    TellCityClosed(protocol::lotterypanel::PanelHeroVote);
  }

  // The city closes the panel over it (this one, which told the city when it opened) and shows itself again.
  void CloseThroughCity() {
    // When the main city panel is not found, the panel has to close itself, or it would stay open
    // after its phase ended.
    if (auto* city = ui::QoScirptBehaviour::FindHotUpdatePanel(panel::MainCityPanel))
      city->MemberCall("_UDEP");
    else
      Close();
  }

  // The phase's countdown; its last seconds end the panel once (a box says so), not on every tick.
  void OnPanelTick() {
    // phase_ indexes the list of end times below, so -1, held until a phase is set, and anything
    // above 2 must stop here.
    if (phase_ < 0 || phase_ > 2) return;
    auto* event = net::AsRecord(ui::GlobalStore().GetObject(protocol::store::HuoDongRecord, Value()));
    // The end is a time in seconds; a missing record or entry gives 0, which the next step turns
    // into a failure.
    const int64_t end = event ? event->GetMapInt64(lr::votePhaseEnds[phase_], "1", 0) : 0;
    // The range is checked before the cast, because a larger value would lose its upper bits and
    // become a wrong, earlier time.
    auto left = end > 0 && end <= UINT32_MAX
                    ? app::Global::SecondsBetween(static_cast<uint32_t>(end), app::Global::GetNow())
                    : core::Result<int32_t>(core::Fail("no end"));
    // A failed or past end counts as 0 seconds left, so the text never shows a negative time.
    const int32_t s = left ? std::max(0, *left) : 0;
    // Example: 93784 seconds give d 1, h 2 (26 hours less one day), m 3 and x 4. From one day up
    // the text shows days, hours and minutes and leaves the seconds out.
    const int32_t d = s / 86400, h = s / 3600 % 24, m = s / 60 % 60, x = s % 60;
    std::string text;
    if (s >= 86400)
      text = std::to_string(d) + Msg(msg::days) + std::to_string(h) + Msg(msg::hours) + std::to_string(m) +
             Msg(msg::minutes);
    else if (h > 0)
      text = std::to_string(h) + Msg(msg::hours) + std::to_string(m) + Msg(msg::minutes) + std::to_string(x) +
             Msg(msg::seconds);
    else if (m > 0)
      text = std::to_string(m) + Msg(msg::minutes) + std::to_string(x) + Msg(msg::seconds);
    else
      text = std::to_string(x) + Msg(msg::seconds);
    w().Text(path::countdown, text);
    // Remembers that this phase was seen with time to spare. Ticks at 7 and 6 seconds set it, so
    // the tick at 5 may close the panel; a phase first seen at 0 seconds leaves it false and the
    // panel stays open.
    if (s >= kBoxSeconds) watched_ = true;
    if (s < kBoxSeconds && s < 86400 && h == 0 && m == 0 && !boxed_ && watched_) {
      // Set before the box and the closing, so a further tick cannot open a second box.
      boxed_ = true;
      app::QoMain::ShowMessageBox(Msg(msg::voteOver));
      CloseThroughCity();
    }
  }

  int32_t phase() const { return phase_; }
  // Counts the cells really built, not the rows of the table.
  int32_t candidates() const { return static_cast<int32_t>(rows_.size()); }
  int32_t shownGeneral() const { return shownGeneral_; }
  int32_t packs() const { return static_cast<int32_t>(packs_.size()); }

 private:
  // One candidate cell. The handle's target is checked for null at each use, as the grid's
  // children can be destroyed apart from this map.
  struct Row {
    engine::Handle<engine::Component> row;
    int32_t tier = 0;
  };
  PathWidgets w() const { return {gameObject()}; }

  // The gift rows (gift phase) or the result rows (result phase), each by its id, the first id's general shown.
  void BuildPackRows(bool gifts, const std::vector<int32_t>& ids) {
    // Both grids are emptied whichever kind is built, because packs_ tracks only one kind at a
    // time and rows left in the other grid could no longer be refreshed.
    for (auto* grid : {w().At(path::giftRows), w().At(path::resultRows)})
      if (grid) app::Global::DestroyChildrenImmediate(grid);
    packs_.clear();
    // Set before the early return below, so the refresh methods know the current kind even when
    // the grid is missing.
    giftRows_ = gifts;
    auto* grid = w().At(gifts ? path::giftRows : path::resultRows);
    if (!grid) return;
    if (ids.size() > static_cast<size_t>(kMaxPackRows))
      core::Logger::LogError("PanelHeroVote: " + std::to_string(ids.size()) + " packs listed, the first " +
                             std::to_string(kMaxPackRows) + " shown");
    int32_t index = 0;
    for (int32_t id : ids) {
      // Ids below 1 and repeats are skipped without using up an index. The list {12, 0, 12, 15}
      // gives 12 at index 0 and 15 at index 1.
      if (id < 1 || packs_.count(id)) continue;
      if (index >= kMaxPackRows) break;
      auto* row = ui::QoScirptBehaviour::NewInstance(kPackRow, grid, engine::Vector3{0, 0, -5});
      // A missing template would fail for each further id as well, so the loop ends after one log
      // line.
      if (!row) {
        core::Logger::LogError("PanelHeroVote: no pack row template");
        break;
      }
      row->gameObject()->SetLocalScale({0.9f, 0.9f, 1});
      if (gifts)
        row->MemberCall("SetActivityReward", std::vector<Value>{Value(index), Value(id)});
      else
        row->MemberCall("SetVoteCandidate", std::vector<Value>{Value(id)});
      packs_[id] = engine::Handle<engine::Component>(row);
      // Only the first row built puts a general on the stand; the index grows after the
      // comparison.
      if (index++ == 0) {
        const auto rewards =
            ui::GlobalStore().GetCsvIntList(act::ST_HuoDongSystemReward, std::to_string(id), "rewardItemIds");
        // For a gift pack the first reward item is taken as the general to show; for a winner it
        // is the candidate's own. A result of 0 leaves the stand as it was.
        const int32_t general =
            gifts ? (rewards && !rewards.value().empty() ? rewards.value().front() : 0) : CandidateInt(id, "item_id");
        if (general > 0) ShowGeneral(general);
      }
    }
    if (auto* g = grid->GetComponent<engine::ui::UIGrid>()) g->Reposition();
  }
  static void SetPackEnabled(const engine::Handle<engine::Component>& row, bool on) {
    if (auto* cell = dynamic_cast<ui::QoScirptBehaviour*>(row.Get()))
      cell->MemberCall("SetEnabled", std::vector<Value>{Value(on)});
  }

  // Each caller sets exactly one flag. The frame is shared by voting and results, so it is hidden
  // only in the gift phase.
  void ShowViews(bool gifts, bool voting, bool results) {
    w().Show(path::giftView, gifts);
    w().Show(path::votingView, voting);
    w().Show(path::resultView, results);
    w().Show(path::frame, voting || results);
    w().Show(path::resultBanner, results);
    w().Show(path::votingBanner, voting);
  }

  // The player's votes (entry 96) and the leading rows the vote-info reply left.
  void VoteStatus() {
    const std::vector<int32_t> voted = lr::VotedRows(AccountEntry(lr::entry::votes));
    // A row of 0 or less means nobody and shows the text for none.
    auto nameOf = [](int32_t row) {
      return row > 0 ? CharText(CandidateInt(row, "item_id"), "name") : Msg(msg::voteNone);
    };
    // The votes' line names both votes, or with its second place taken out, the one vote or none.
    const std::string line = ui::GlobalStore().GetMsg(msg::voteMine);
    std::string oneVote = line;
    // Removes the three characters of "{1}", so a line with one vote does not show an unfilled
    // place. A text without that place stays whole.
    if (const size_t at = oneVote.find("{1}"); at != std::string::npos) oneVote.erase(at, 3);
    if (voted.empty()) {
      // The map runs in ascending row order, so the lowest XR row is chosen: of XR rows 4 and 9 it
      // is 4. SelectCandidate walks the same map but does not change it, which makes the call
      // inside the loop valid.
      for (auto& [row, entry] : rows_)
        if (entry.tier == kXr) {
          SelectCandidate(row, CandidateInt(row, "item_id"));
          break;
        }
      w().Text(path::myVotes, generals::Format(oneVote, {Msg(msg::voteNone)}));
    } else if (voted.size() == 1) {
      w().Text(path::myVotes, generals::Format(oneVote, {nameOf(voted[0])}));
    } else {
      // Two places are filled, so with more votes only the first two would be named.
      w().Text(path::myVotes, generals::Format(line, {nameOf(voted[0]), nameOf(voted[1])}));
    }
    // Candidate rows, not general ids; 0 until a leader is stored.
    const int32_t first = ui::GlobalStore().GetInt(protocol::lotterystore::kVoteLeaders[0], 0),
                  second = ui::GlobalStore().GetInt(protocol::lotterystore::kVoteLeaders[1], 0);
    w().Text(path::leader1, Msg(msg::voteLeaderXr) + nameOf(first));
    w().Text(path::leader2, Msg(msg::voteLeaderSsr) + nameOf(second));
  }

  // Keyed by candidate row number; the ascending order decides the default choice in VoteStatus.
  std::map<int32_t, Row> rows_;
  // Keyed by reward id or by candidate row, depending on giftRows_.
  std::map<int32_t, engine::Handle<engine::Component>> packs_;
  std::vector<int32_t> giftIds_, resultIds_;
  bool giftRows_ = false;
  // Phase -1 keeps the countdown silent until the panel is given a phase.
  int32_t phase_ = -1, selectedRow_ = 1, selectedGeneral_ = 1, shownGeneral_ = 0;
  // The box says the phase ended while the player watched it run: a phase already over when shown (the caller's phase
  // older than the clock) waits for the vote's reply to give the running one.
  bool boxed_ = false, watched_ = false;
};

// Makes both classes available by name. The panel and its rows reach each other through MemberCall
// with these strings, so a method renamed here must be renamed at its callers as well.
void RegisterHeroVote() {
  using engine::binding::ClassBinding;
  using R = OneVoteCandidateRow;
  ClassBinding<R>(ui::RegisterNativePanel<R>(std::string(kCandidateRow)))
      .Method("SetData", &R::SetData)
      .Method("SetSelected", &R::SetSelected)
      .Method("_5XE7", &R::SetSelected)
      .Method("SetCount", &R::SetCount)
      .Method("_4ZTn", &R::SetCount)
      .Method("OnPanelClick", &R::OnPanelClick)
      .Property("count", &R::count);
  using P = PanelHeroVote;
  // Many methods are bound under two names that lead to the same function; a changed signature
  // affects callers of either name.
  ClassBinding<P>(ui::RegisterNativePanel<P>(std::string(protocol::lotterypanel::PanelHeroVote)))
      .Method("OnPanelInit", &P::OnPanelInit)
      .Method("OnPanelTick", &P::OnPanelTick)
      .Method("ShowGiftTab", &P::ShowGiftTab)
      .Method("_QbOI", &P::ShowGiftTab)
      .Method("SetVoteData", &P::SetVoteData)
      .Method("_kgaF", &P::SetVoteData)
      .Method("UpdateVoteCounts", &P::UpdateVoteCounts)
      .Method("_fJJz", &P::UpdateVoteCounts)
      .Method("SelectCandidate", &P::SelectCandidate)
      .Method("_myaL", &P::SelectCandidate)
      .Method("ShowGeneral", &P::ShowGeneral)
      .Method("_WwlS", &P::ShowGeneral)
      .Method("Vote", &P::Vote)
      .Method("_Tnrc", &P::Vote)
      .Method("ToggleHelp", &P::ToggleHelp)
      .Method("_ertm", &P::ToggleHelp)
      .Method("RefreshVoteItemMarks", &P::RefreshVoteItemMarks)
      .Method("_6buc", &P::RefreshVoteItemMarks)
      .Method("RefreshRewardRowMarks", &P::RefreshRewardRowMarks)
      .Method("_KEFr", &P::RefreshRewardRowMarks)
      .Method("SelectTab", &P::SelectTab)
      .Method("_pot4", &P::SelectTab)
      .Property("packs", &P::packs)
      .Method("Close", &P::Close)
      .Property("phase", &P::phase)
      .Property("candidates", &P::candidates)
      .Property("shownGeneral", &P::shownGeneral);
}

}  // namespace game::minigames
