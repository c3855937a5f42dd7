// The quests kept in the account's quest counters: OneQuestClaimRow (a counter quest with its stars, progress bar,
// claim or go-to), OneQuestRewardRow (a bit quest: completed and claimed bits of counter words) and PopupQuestGoals,
// the quest panel's pop-up that lists both.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/Global.h"
#include "core/Logger.h"
#include "engine/Binding.h"
#include "engine/GameObject.h"
#include "engine/ui/Grid.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "game/campaign/CampaignKeys.h"
#include "game/campaign/CampaignPanels.h"
#include "game/campaign/CampaignSupport.h"
#include "game/campaign/ModeRules.h"
#include "game/home/HomePanels.h"
#include "game/protocol/ProtocolKeys.h"
#include "game/rules/QuestRules.h"
#include "game/rules/StageRules.h"
#include "net/DynNetObject.h"
#include "ui/PanelInstance.h"
#include "ui/QoScirptBehaviour.h"

namespace game::campaign {

using core::Value;
namespace quest = rules::quest;
namespace qcol = rules::quest::column;

namespace {

constexpr std::string_view kSkillFolder = "Skill";
constexpr std::string_view kPopupQuestGoals = "PopupQuestGoals";
constexpr std::string_view kPanelPartnerList = "PanelPartnerList";
constexpr std::string_view kPanelRecruitHall = "PanelHeroShowcase";  // the recruit hall by its own name
constexpr int32_t kStars = 5;
// The reward ids a counter quest's row names: the alliance's experience and the member's own.
constexpr int32_t kAllyExpReward = 5, kPersonalExpReward = 6;
constexpr int32_t kEliteOpeningStage = 10013, kHardLevel = 80, kHardFeatureBit = 10, kRecruitLevel = 15;
constexpr float kChapterDepth = -500;

// A missing row or cell reads as 0, so callers cannot tell it from a stored 0.
int32_t QuestCell(int32_t row, std::string_view column) {
  return ui::GlobalStore().GetCsvInt(quest::table, std::to_string(row), column).value_or(0);
}
std::string QuestCellText(int32_t row, std::string_view column) {
  return ui::GlobalStore().GetCsvString(quest::table, std::to_string(row), column);
}
// The text is checked first, so a blank cell gives an empty list without being parsed as numbers.
std::vector<int32_t> QuestCellList(int32_t row, std::string_view column) {
  const std::string key = std::to_string(row);
  if (ui::GlobalStore().GetCsvString(quest::table, key, column).empty()) return {};
  return ui::GlobalStore().GetCsvIntList(quest::table, key, column).value_or(std::vector<int32_t>{});
}

// An entry of one of the account's maps; 0 without the account or the entry.
int32_t AccountEntry(std::string_view map, int32_t entry) {
  auto* account = protocol::StoredAccount();
  return account ? account->GetMapInt(map, std::to_string(entry), 0) : 0;
}

// Go-to actions start from the pop-up, which can lie over the daily quest panel, so both are
// closed before another panel is shown.
void CloseGoalsAndQuests() {
  ui::QoScirptBehaviour::CloseHotUpdatePanel(kPopupQuestGoals, false);
  ui::QoScirptBehaviour::CloseHotUpdatePanel(key::PanelDailyQuest, false);
}

// A campaign mode's chapter panel on the mode's current chapter, the mode's menu named to the main screen.
void GoToChapters(int32_t mode) {
  // The order follows the modes 1 to 3; the clamp below keeps m - 1 inside this array.
  static constexpr std::string_view kMenus[] = {key::PanelPTFuBenMenu, key::PanelJYFuBenMenu, key::PanelDYFuBenMenu};
  const int32_t m = std::clamp(mode, 1, 3);
  int32_t chapter = std::max(HighestChapter(m), rules::kFirstChapter);
  // If the highest chapter is not open yet, the player lands on the one before it. The first
  // chapter is never stepped back from.
  if (chapter > rules::kFirstChapter && !IsChapterOpen(chapter, m)) --chapter;
  // Stored before the pager is shown, so the new mode is already in place when SetData runs.
  SetGlobalInt(store::CampaignMode, m);
  CloseGoalsAndQuests();
  if (auto* pager = ShowOnMain(key::PanelCampaignChapters, {0, 0, kChapterDepth})) {
    Value c(chapter);
    pager->MemberCall("SetData", std::span<const Value>(&c, 1));
  }
  TellMainCity(kMenus[m - 1]);
}

// The main screen is told only if the panel did show, unlike GoToChapters, which tells it either
// way.
void GoToPanel(std::string_view panel) {
  CloseGoalsAndQuests();
  if (ShowOnMain(panel, {0, 0, kChapterDepth})) TellMainCity(panel);
}

}  // namespace

// ---- a counter quest ----

class OneQuestClaimRow : public ui::PanelBase {
 public:
  static constexpr std::string_view kClassName = "OneQuestClaimRow";
  // The values are positions in the panel's lists of labels, sprites and objects, so their order
  // must match the prefab's.
  enum Label : size_t { kName, kDesc, kProgress, kReward5, kReward6, kCaption };
  // Positions 0 to 4 are the five stars, reached as kStar1 + s. That is why kButton is set to 5; a
  // change to kStars has to move it as well.
  enum Sprite : size_t { kStar1, kButton = 5, kClaimedMark, kFill };
  enum Object : size_t { kButtonObject };

  void OnPanelInit() { ui::GlobalStore().LocalizeLabels(gameObject(), true); }

  // Loads the fixed part of the row from the table, then calls Refresh for the part that follows
  // the account. Refresh relies on id_, target_ and type_, so this must run first.
  void SetData(int32_t questId) {
    id_ = questId;
    target_ = QuestCell(id_, qcol::target);
    type_ = QuestCell(id_, qcol::type);
    SetLabel(kName, QuestCellText(id_, "Quest_Name"));
    SetLabel(kDesc, QuestCellText(id_, "Quest_Descropt"));
    const std::vector<int32_t> ids = QuestCellList(id_, qcol::awards), counts = QuestCellList(id_, qcol::values);
    // Both labels are emptied first, so a reward this quest does not give leaves no text from the
    // template or an earlier quest.
    SetLabel(kReward5, "");
    SetLabel(kReward6, "");
    // Ids and counts pair up by position, and the loop stops at the shorter list, so an id without
    // a count is dropped. Only the two experience rewards have a label here.
    for (size_t i = 0; i < ids.size() && i < counts.size(); ++i) {
      if (ids[i] != kAllyExpReward && ids[i] != kPersonalExpReward) continue;
      const std::string_view caption = ids[i] == kAllyExpReward ? msg::questAllyExp : msg::questPersonalExp;
      SetLabel(ids[i] == kAllyExpReward ? kReward5 : kReward6,
               Msg(caption) + ":[ffffff]" + std::to_string(counts[i]) + "[-]");
    }
    const int32_t grade = QuestCell(id_, "Quest_Lv");
    // All five stars are coloured on each call: grade 3 gives three in their own colours and two
    // tinted black.
    for (int32_t s = 0; s < kStars; ++s)
      if (auto* star = ListItem<engine::ui::UISprite>(sprites, kStar1 + static_cast<size_t>(s)))
        star->SetColor(s < grade ? engine::render::Color{1, 1, 1, 1} : engine::render::Color{0, 0, 0, 1});
    Refresh();
  }

  // Reads the state and the counter again from the account. Without an account both read as 0, and
  // state_ keeps the result for OnButton.
  void Refresh() {
    state_ = AccountEntry(quest::states, id_);
    // Any state other than in progress or claimable counts as claimed, unknown values included.
    const bool claimed = state_ != quest::kStateInProgress && state_ != quest::kStateClaimable;
    if (auto* button = GameObjectAt(kButtonObject)) button->SetActive(!claimed);
    if (auto* mark = ListItem<engine::ui::UISprite>(sprites, kClaimedMark)) mark->gameObject()->SetActive(claimed);
    if (!claimed) {
      const bool claim = state_ == quest::kStateClaimable;
      if (auto* button = ListItem<engine::ui::UISprite>(sprites, kButton)) button->SetSpriteName(claim ? "bt5" : "bt3");
      SetLabel(kCaption, Msg(claim ? msg::questClaim : msg::questGo));
    }
    // A type without a counter gives 0 here and shows 0/target with an empty bar.
    const int32_t counter = quest::ClaimRowCounter(type_);
    const CounterProgress p =
        ClaimRowProgress(counter == 0 ? 0 : AccountEntry(quest::counters, counter), target_, counter != 0);
    SetLabel(kProgress, std::to_string(p.value) + "/" + std::to_string(target_));
    if (auto* fill = ListItem<engine::ui::UISprite>(sprites, kFill)) fill->SetFillAmount(p.fill);
  }

  // Acts on the state from the last Refresh, so the button does what its caption says. A claim
  // only sends the request; the row changes when a later Refresh reads the new account data.
  void OnButton() {
    if (state_ == quest::kStateClaimable) {
      CallNetwork("SendQuestChestClaim", {Value(id_)});
      return;
    }
    if (state_ != quest::kStateInProgress) return;
    switch (type_) {
      case 1:
      case 2:
        GoToChapters(1);
        return;
      case 3:
        // Blocked only when no stage of mode 2 is reached and the normal stages are short of the
        // opening one. Progress in mode 2 is enough by itself. The tip names the stage still to be
        // cleared.
        if (HighestStage(2) <= 0 && HighestStage(1) < kEliteOpeningStage) {
          Tip(Format(Msg(msg::questStageFirst),
                     {BattleText(kEliteOpeningStage, "pos"), BattleText(kEliteOpeningStage, "name")}));
          return;
        }
        GoToChapters(2);
        return;
      case 4:
      case 6:
        GoToPanel(kPanelPartnerList);
        return;
      case 5:
        CloseGoalsAndQuests();
        // Written out instead of using GoToPanel, because the tab has to be selected on the panel
        // that was just shown. The call goes through MemberCallDelayed with a delay of 0, not
        // directly.
        if (auto* menu = ShowOnMain(key::PanelPartnerMenu, {0, 0, kChapterDepth})) {
          menu->MemberCallDelayed("SelectTab", {Value(3)}, 0);
          TellMainCity(key::PanelPartnerMenu);
        }
        return;
      case 7:
        if (Level() < kRecruitLevel) {
          Tip(Format(Msg(msg::questLevelLocked), {std::to_string(kRecruitLevel)}));
          return;
        }
        GoToPanel(kPanelRecruitHall);
        return;
      case 8:
        // The feature bit is tested before the level, so a player short of both is told the
        // feature is not open and not to reach level 80.
        if (!FeatureOpen(kHardFeatureBit)) {
          Tip(Msg(msg::questFeatureNotOpen));
          return;
        }
        if (Level() < kHardLevel) {
          Tip(Format(Msg(msg::questLevelLocked), {std::to_string(kHardLevel)}));
          return;
        }
        GoToChapters(3);
        return;
      // A type without a go-to ignores the tap while in progress; its claim still works, as claims
      // are handled before the switch.
      default:
        return;
    }
  }

  int32_t state() const { return state_; }

 private:
  int32_t id_ = 0, target_ = 0, type_ = 0, state_ = 0;
};

// ---- a bit quest ----

class OneQuestRewardRow : public ui::PanelBase {
 public:
  static constexpr std::string_view kClassName = "OneQuestRewardRow";
  // As in the counter row, each value is a position in one of the panel's lists and must match the
  // prefab.
  enum Label : size_t { kName, kDesc };
  enum Tex : size_t { kIcon };
  enum Grid : size_t { kRewards };
  enum Sprite : size_t { kStamp };
  enum Object : size_t { kClaimButton };

  void OnPanelInit() { ui::GlobalStore().LocalizeLabels(gameObject(), true); }

  void SetData(int32_t questId) {
    id_ = questId;
    family_ = QuestCell(id_, qcol::family);
    // For these quests the type column holds the bit's position within the family's words, not a
    // kind of task.
    bit_ = QuestCell(id_, qcol::type);
    SetLabel(kName, QuestCellText(id_, "Quest_Name"));
    SetLabel(kDesc, QuestCellText(id_, "Quest_Descropt"));
    LoadPicture(kSkillFolder, QuestCellText(id_, "Quest_Image"), ListItem<engine::ui::UITexture>(texs, kIcon));
    ShowItemCells(ListItem<engine::ui::UIGrid>(grids, kRewards), QuestCellList(id_, qcol::awards),
                  QuestCellList(id_, qcol::values), 0, 0.5f);
    Refresh();
  }

  void Refresh() {
    // The first counter holds the completed bits, the second the claimed ones. A counter number of
    // 0 means the family has no such word and reads as no bits set, so without a claimed word a
    // completed quest stays claimable.
    const auto words = quest::BitQuestCounters(family_);
    look_ = BitQuestLook(words[0] ? AccountEntry(quest::counters, words[0]) : 0,
                         words[1] ? AccountEntry(quest::counters, words[1]) : 0, bit_);
    if (auto* button = GameObjectAt(kClaimButton)) button->SetActive(look_ == BitQuestState::Claimable);
    // The button and the stamp take turns: the stamp shows when there is nothing to claim, either
    // because it is already claimed or not yet done.
    if (auto* stamp = ListItem<engine::ui::UISprite>(sprites, kStamp)) {
      stamp->gameObject()->SetActive(look_ != BitQuestState::Claimable);
      if (look_ != BitQuestState::Claimable) {
        stamp->SetSpriteName(look_ == BitQuestState::Claimed ? "wasGet" : "cantGet");
        // Sizing follows the sprite change because it takes its measure from the sprite now set;
        // the two stamps may differ in size.
        stamp->MakePixelPerfect();
      }
    }
  }

  // Checks the state kept by Refresh, then sends the family along with the id. look_ stays as it
  // is until the row is refreshed.
  void OnClaim() {
    if (look_ != BitQuestState::Claimable) return;
    CallNetwork("SendQuestClaim", {Value(id_), Value(family_)});
  }

  bool claimable() const { return look_ == BitQuestState::Claimable; }

 private:
  int32_t id_ = 0, family_ = 0, bit_ = 0;
  BitQuestState look_ = BitQuestState::NotDone;
};

// ---- the pop-up that lists them ----

class PopupQuestGoals : public ui::PanelBase {
 public:
  static constexpr std::string_view kClassName = "PopupQuestGoals";
  enum Grid : size_t { kCounterRows, kBitRows };
  enum Label : size_t { kTitle };

  void OnPanelInit() { ui::GlobalStore().LocalizeLabels(gameObject(), true); }

  // The table's counter quests and bit quests, each made once a show.
  void OnPanelShow() {
    // The old handles are dropped along with the old rows, so showing the panel again neither
    // doubles the list nor leaves Refresh calling rows from the last show.
    rows_.clear();
    for (size_t g : {kCounterRows, kBitRows})
      if (auto* grid = ListItem<engine::ui::UIGrid>(grids, g)) app::Global::DestroyChildren(grid->gameObject());
    auto table = ui::GlobalStore().GetCsvTable(quest::table);
    // Without the table the pop-up stays empty, since the old rows are already gone.
    if (!table) {
      core::Logger::LogError("PopupQuestGoals: no ST_QuestReward");
      return;
    }
    for (const std::string& key : table->RowKeys()) {
      // A key that is not a number becomes 0 here, and the cells are then looked up under "0".
      const int32_t id = std::atoi(key.c_str());
      const int32_t family = QuestCell(id, qcol::family);
      // The family picks the row class and grid. A family that is neither the counter family nor
      // has a completed word gets no row.
      if (family == quest::kCounterFamily)
        MakeRow(kCounterRows, kOneQuestClaimRow, id);
      else if (quest::BitQuestCounters(family)[0] != 0)
        MakeRow(kBitRows, kOneQuestRewardRow, id);
    }
  }

  // After the player sync: every row redraws from the account.
  void Refresh() {
    // A row destroyed in the meantime gives null from its handle and is skipped.
    for (auto& row : rows_)
      if (auto* r = row.Get()) r->MemberCall("Refresh");
  }

  void Close() { ui::QoScirptBehaviour::CloseHotUpdatePanel(kClassName, false); }

  size_t rowCount() const { return rows_.size(); }

 private:
  static constexpr std::string_view kOneQuestClaimRow = "OneQuestClaimRow", kOneQuestRewardRow = "OneQuestRewardRow";

  // Builds one row and fills it through MemberCall, so both row classes share this path as long as
  // each binds SetData with one integer. A missing grid or template skips the row without stopping
  // the list.
  void MakeRow(size_t gridIndex, std::string_view rowTemplate, int32_t id) {
    auto* grid = ListItem<engine::ui::UIGrid>(grids, gridIndex);
    if (!grid) return;
    auto* row = ui::QoScirptBehaviour::NewInstance(rowTemplate, grid->gameObject(), engine::Vector3{0, 0, 0});
    if (!row) return;
    Value v(id);
    row->MemberCall("SetData", std::span<const Value>(&v, 1));
    char name[32];
    // Zero padding to five digits makes the names sort in id order: 7 becomes "Quest00007", ahead
    // of "Quest00012".
    std::snprintf(name, sizeof name, "Quest%05d", std::clamp(id, 0, 99999));
    if (auto* o = row->gameObject()) o->SetName(name);
    rows_.emplace_back(row);
    // The flag asks the grid to lay itself out later, so setting it for each row does not cause a
    // layout per row.
    grid->repositionNow = true;
  }

  // Handles rather than raw pointers, because the engine owns the rows and may destroy them while
  // this list still names them.
  std::vector<engine::Handle<ui::QoScirptBehaviour>> rows_;
};

// Binds the three classes under their kClassName, the name NewInstance and the panel calls use.
// The method strings must match those passed to MemberCall: MakeRow calls SetData and the pop-up
// calls Refresh by name, so a renamed method needs both places changed.
void RegisterQuestClaimRows() {
  using engine::binding::ClassBinding;
  using C = OneQuestClaimRow;
  ClassBinding<C>(ui::RegisterNativePanel<C>(std::string(C::kClassName)))
      .Method("OnPanelInit", &C::OnPanelInit)
      .Method("SetData", &C::SetData)
      .Method("Refresh", &C::Refresh)
      .Method("OnButton", &C::OnButton);
  using R = OneQuestRewardRow;
  ClassBinding<R>(ui::RegisterNativePanel<R>(std::string(R::kClassName)))
      .Method("OnPanelInit", &R::OnPanelInit)
      .Method("SetData", &R::SetData)
      .Method("Refresh", &R::Refresh)
      .Method("OnClaim", &R::OnClaim);
  using P = PopupQuestGoals;
  ClassBinding<P>(ui::RegisterNativePanel<P>(std::string(P::kClassName)))
      .Method("OnPanelInit", &P::OnPanelInit)
      .Method("OnPanelShow", &P::OnPanelShow)
      .Method("Refresh", &P::Refresh)
      .Method("Close", &P::Close);
}

}  // namespace game::campaign
