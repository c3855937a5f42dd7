// Small campaign rows: OneQuestRow (a growth quest of the leader's growth panel, with its jump or claim),
// PanelStageInfo (a compact stage entry, bright when available) and OneRelicChapterRow (a relic chapter open on
// some weekdays), with the relic dungeon PanelRelicDungeon that lists those rows and fights the chosen chapter's
// battles.
#include "game/campaign/GuideRows.h"

#include <algorithm>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "app/Global.h"
#include "core/Clock.h"
#include "core/Logger.h"
#include "engine/Binding.h"
#include "engine/GameObject.h"
#include "engine/ui/Grid.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Texture.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/Widget.h"
#include "game/campaign/CampaignKeys.h"
#include "game/campaign/CampaignPanels.h"
#include "game/campaign/CampaignSupport.h"
#include "game/campaign/TutorialKeys.h"
#include "game/home/HomePanels.h"
#include "game/protocol/ProtocolKeys.h"
#include "game/rules/GeneralKeys.h"
#include "game/rules/RelicRules.h"
#include "net/DynNetObject.h"
#include "ui/PanelInstance.h"
#include "ui/QoScirptBehaviour.h"
#include "ui/QoUIManager.h"

namespace game::campaign {

using core::Value;
namespace growth = rules::growthquest;
namespace rr = rules::relic;

// Unfinished progress is white and reached progress green: 3 of 5 appends "[ffffff](3/5)[-]" to
// the name, 5 of 5 appends "[00ff00](5/5)[-]". The final [-] ends the colour, so text added after
// it is not tinted.
std::string GrowthQuestLabel(const std::string& name, rules::growthquest::QuestProgress p) {
  return name + (p.progress < p.target ? "[ffffff](" : "[00ff00](") + std::to_string(p.progress) + "/" +
         std::to_string(p.target) + ")[-]";
}

// Numbers the days from 1 for Monday to 7 for Sunday. The ticks must already be local time and not
// negative, since a negative remainder would fall outside that range.
int32_t WeekdayOf(int64_t localTicks) {
  // 0001-01-01 was a Monday.
  const int64_t days = localTicks / core::Ticks::kPerDay;
  // Day 0 gives 1, day 6 gives 7, and day 7 wraps to 1 again.
  return static_cast<int32_t>(days % 7) + 1;
}

// The list uses the numbering of WeekdayOf, so {1, 4} opens on Monday and Thursday. An empty list
// means closed on every day.
bool RelicOpenOn(const std::vector<int32_t>& weeks, int32_t weekday) {
  return std::find(weeks.begin(), weeks.end(), weekday) != weeks.end();
}

namespace {

constexpr std::string_view kQuestTable = "ST_QuestReward", kRelicChapterTable = "ST_RelicChapter",
                           kRelicTable = "ST_Relic", kItemTable = "ST_Item", kNpcTeamTable = "ST_NpcTeam",
                           kBattleTable = "ST_Battle";
constexpr std::string_view kLeaderGrowth = "PanelLeaderGrowth", kPartnerList = "PanelPartnerList",
                           kChallengeHub = "PanelChallengeHub", kStagePopup = "PanelStageDetail",
                           kItemCell = "PanelItemShow", kRelicDungeon = key::PanelRelicDungeon,
                           kRelicChapterRow = "OneRelicChapterRow";
constexpr std::string_view kSkillFolder = "Skill", kItemFolder = "Item", kQuestState = growth::kQuestState;
constexpr std::string_view kAllyLevelTip = "MSG_GROWTH_QUEST_ALLY_LEVEL",
                           kChallengeLevelTip = "MSG_GROWTH_QUEST_CHALLENGE_LEVEL",
                           kLevelLowTip = "MSG_GROWTH_QUEST_LEVEL_LOW", kClosesIn = "MSG_RELIC_CLOSES_IN";

// A missing cell reads as 0, so callers cannot tell it from a stored 0; a quest without a Quest_Go
// value therefore counts as one with no jump.
int32_t CellInt(std::string_view table, const std::string& row, std::string_view column) {
  return ui::GlobalStore().GetCsvInt(table, row, column).value_or(0);
}
std::string CellText(std::string_view table, const std::string& row, std::string_view column) {
  return ui::GlobalStore().GetCsvString(table, row, column);
}
// An empty cell gives an empty list without being parsed, and a list that cannot be read gives the
// same, so callers only have to test for empty.
std::vector<int32_t> CellList(std::string_view table, const std::string& row, std::string_view column) {
  if (CellText(table, row, column).empty()) return {};
  return ui::GlobalStore().GetCsvIntList(table, row, column).value_or(std::vector<int32_t>{});
}
// Accepts null, so callers can pass the result of a lookup straight in when the prefab may lack
// the object.
void SetActive(engine::GameObject* object, bool active) {
  if (object) object->SetActive(active);
}
// Every shown widget under the row tinted; a widget at alpha 0 keeps its colour.
void Tint(engine::GameObject* root, engine::render::Color pictures, engine::render::Color text,
          engine::render::Color outline) {
  if (!root) return;
  for (auto* widget : root->GetComponentsInChildren<engine::ui::Widget>(true)) {
    if (widget->color().a == 0) continue;
    // Labels are widgets too, so they are picked out first to get the text colour and outline.
    // Both branches keep the widget's own alpha; the alpha of the pictures and text arguments is
    // not used.
    if (auto* label = dynamic_cast<engine::ui::UILabel*>(widget)) {
      label->SetColor({text.r, text.g, text.b, label->color().a});
      label->SetEffectColor(outline);
    } else {
      widget->SetColor({pictures.r, pictures.g, pictures.b, widget->color().a});
    }
  }
}
// Scales 0 to 255 channels to 0 to 1, with full alpha: 240 becomes about 0.94.
engine::render::Color Rgb(int r, int g, int b) {
  return {r / 255.0f, g / 255.0f, b / 255.0f, 1};
}
// The icon of the relic a relic chapter rewards: ST_Relic row chapterType x 100 "_0", its ST_Item icon.
void LoadRelicIcon(int32_t chapterType, engine::ui::UITexture* texture) {
  if (!texture) return;
  // Chapter type 3 reads row "300_0"; the item_id found there is the ST_Item row that holds the
  // icon.
  const std::string relic = std::to_string(chapterType * 100) + "_0";
  const std::string item = std::to_string(CellInt(kRelicTable, relic, "item_id"));
  LoadPicture(kItemFolder, CellText(kItemTable, item, "icon"), texture);
}

// A growth quest row. Labels 0 (name and progress) and 1 (description); texture 0 the picture; sprites 0 and 1 on
// the Go and Claim buttons, sprite 2 the claimed mark; objects 0 (the reward cell's holder) and 1 (no jump).
class OneQuestRow : public ui::PanelBase {
 public:
  static constexpr std::string_view kClassName = "OneQuestRow";

  // Has to run before the row's other methods, which work from the quest id, kind and jump kind
  // set here. Refresh comes last because it reads all of these and the name.
  void SetGrowthQuest(int32_t stage, int32_t index) {
    questId_ = growth::QuestId(stage, index);
    const std::string key = std::to_string(questId_);
    kind_ = CellInt(kQuestTable, key, "Quest_Type02");
    // The first type outweighs the second as long as the second stays below 10000: types 2 and 5
    // give 20005, ahead of 30001. The object's name carries the key as well.
    sortKey_ = kind_ + CellInt(kQuestTable, key, "Quest_Type01") * 10000;
    if (auto* object = gameObject()) object->SetName(std::to_string(sortKey_));
    goKind_ = CellInt(kQuestTable, key, "Quest_Go");
    name_ = CellText(kQuestTable, key, "Quest_Name");
    SetLabel(1, CellText(kQuestTable, key, "Quest_Descropt"));
    if (auto* texture = ListItem<engine::ui::UITexture>(texs, 0)) {
      // Hidden first, so a row refilled with a quest that has no picture does not keep showing the
      // previous one.
      texture->gameObject()->SetActive(false);
      const std::string picture = CellText(kQuestTable, key, "Quest_Image");
      if (!picture.empty()) {
        texture->gameObject()->SetActive(true);
        LoadPicture(kSkillFolder, picture, texture);
      }
    }
    if (auto* holder = GameObjectAt(0)) {
      // The old reward cell goes first, or each refill would add another one to the holder.
      app::Global::DestroyChildren(holder);
      const auto awards = CellList(kQuestTable, key, "Quest_Awards");
      const auto values = CellList(kQuestTable, key, "Quest_Values");
      // Only the first award is shown, with the first value as its count, and only when both lists
      // have an entry.
      if (!awards.empty() && !values.empty())
        if (auto* cell = ui::QoScirptBehaviour::NewInstance(kItemCell, holder)) {
          const Value args[] = {Value(awards[0]), Value(values[0]), Value(0)};
          cell->MemberCall("SetData", args);
        }
    }
    Refresh();
  }

  // Takes the state from the stored quest map and then redraws buttons and progress. A quest
  // without an entry gets the buttons of state 0; an entry that is not a record leaves the buttons
  // as they were.
  void Refresh() {
    Value quests = ui::GlobalStore().GetObject(protocol::store::QuestRewardMap, Value());
    const Value* entry = quests.IsMap() ? quests.AsMap().Get(int64_t{questId_}) : nullptr;
    if (entry) {
      if (auto* record = net::AsRecord(*entry)) {
        state_ = record->GetInt(kQuestState, growth::kInProgress);
        ShowButtons(state_);
      }
    } else {
      ShowButtons(0);
    }
    ShowProgress();
  }

  // Collects the player's facts from the account, the partner map and the quest's record, and
  // leaves the counting to growth::Progress. Whatever is not stored keeps the default of
  // QuestFacts, so the label is written even before the data has arrived.
  void ShowProgress() {
    growth::QuestFacts facts;
    if (auto* account = protocol::StoredAccount()) {
      facts.level = account->GetInt(tutorial::kLevel, 0);
      facts.allianceId = account->GetInt(tutorial::kAllianceId, 0);
      facts.counter40 = account->GetMapInt(tutorial::kAccountCounters, "40", 0);
      facts.counter33 = account->GetMapInt(tutorial::kAccountCounters, "33", 0);
    }
    Value generals = ui::GlobalStore().GetObject(protocol::store::PartnerMap, Value());
    if (generals.IsMap())
      for (const auto& [id, value] : generals.AsMap())
        if (auto* general = net::AsRecord(value)) {
          // Grade and star value are pushed together, so the same index in both lists belongs to
          // the same general.
          facts.generalGrades.push_back(general->GetInt(rules::general::shengPin, 0));
          facts.generalStars.push_back(general->GetInt(rules::general::starValue, 0));
        }
    Value quests = ui::GlobalStore().GetObject(protocol::store::QuestRewardMap, Value());
    const Value* entry = quests.IsMap() ? quests.AsMap().Get(int64_t{questId_}) : nullptr;
    if (auto* record = entry ? net::AsRecord(*entry) : nullptr)
      facts.recordState = record->GetInt(kQuestState, growth::kInProgress);
    const std::string key = std::to_string(questId_);
    const growth::QuestProgress p = growth::Progress(kind_, CellInt(kQuestTable, key, "Quest_Num"),
                                                     CellInt(kQuestTable, key, "Quest_Numlv"), facts);
    SetLabel(0, GrowthQuestLabel(name_, p));
  }

  // State 1 claims the reward, state 0 follows the quest's jump, and other states do nothing. The
  // claim does not change state_ here; the row shows the outcome once Refresh reads the updated
  // record.
  void OnPanelClick() {
    // Runs before the state checks, so the guide moves on whichever way the click is then handled.
    if (GlobalInt(tutorial::kTutorialRunning) > 0 && GlobalInt(tutorial::kTutorialLine) == 50) NextGuideStep();
    if (state_ == 1) return CallNetwork("RequestGrowthQuestReward", {Value(questId_)});
    if (state_ != 0) return;
    if (goKind_ == 2) GoToFeature();
    // A stage jump (goKind 1) opens the campaign chapters at the stage's chapter.
    if (goKind_ == 1) StageJump();
  }

  // Chooses the destination by quest kind. The level checks return before anything is closed, so a
  // refused player stays on the growth panel with a tip.
  void GoToFeature() {
    auto* account = protocol::StoredAccount();
    // Without an account the level is 0, which the alliance and challenge checks both refuse.
    const int32_t level = account ? account->GetInt(tutorial::kLevel, 0) : 0;
    switch (kind_) {
      case 2:
      case 3:
      case 6:
        ui::QoScirptBehaviour::CloseHotUpdatePanel(kLeaderGrowth, false);
        ShowOnMain(kPartnerList, {0, 0, -150});
        TellMainCity(kPartnerList);
        ui::QoUIManager::HideLayer(ui::QoUIManager::PanelType::Main);
        break;
      case 4:
      case 8:
        // Level 19 is still refused and 20 passes.
        if (level <= 19) return Tip(Msg(kAllyLevelTip));
        // A nonzero alliance id asks for the player's own alliance, zero for the list of
        // alliances. No panel is shown from here, unlike the other cases.
        CallNetwork(account && account->GetInt(tutorial::kAllianceId, 0) != 0 ? "RequestMyAlly" : "RequestAllyList",
                    {});
        ui::QoScirptBehaviour::CloseHotUpdatePanel(kLeaderGrowth, false);
        ui::QoUIManager::HideLayer(ui::QoUIManager::PanelType::Main);
        break;
      case 5:
        // Level 17 is refused and 18 passes.
        if (level < 18) return Tip(Msg(kChallengeLevelTip));
        ui::QoScirptBehaviour::CloseHotUpdatePanel(kLeaderGrowth, false);
        ui::QoUIManager::HideLayer(ui::QoUIManager::PanelType::Main);
        ShowOnMain(kChallengeHub, {0, 0, -120});
        TellMainCity(kChallengeHub);
        break;
      // Kinds without a destination leave the growth panel open.
      default:
        break;
    }
  }

  int32_t questId() const { return questId_; }
  int32_t state() const { return state_; }

 private:
  // Each known state sets all four objects, so nothing is left over from the state before. A value
  // outside 0 to 2 changes nothing.
  void ShowButtons(int32_t state) {
    // The listed sprite sits on a child of the button, so the parent is what gets switched. A
    // missing sprite yields null, which SetActive ignores.
    auto button = [this](size_t sprite) {
      auto* s = ListItem<engine::ui::UISprite>(sprites, sprite);
      return s && s->gameObject() ? s->gameObject()->parent() : nullptr;
    };
    // Unlike the buttons, the claimed mark is switched through its own object, not its parent.
    auto* mark = ListItem<engine::ui::UISprite>(sprites, 2);
    auto* claimed = mark ? mark->gameObject() : nullptr;
    if (state == 2) {
      SetActive(button(0), false), SetActive(button(1), false), SetActive(claimed, true);
      SetActive(GameObjectAt(1), false);
    } else if (state == 1) {
      SetActive(button(0), false), SetActive(button(1), true), SetActive(claimed, false);
      SetActive(GameObjectAt(1), false);
    } else if (state == 0) {
      // Exactly one of the two applies: the Go button when the quest has a jump, object 1 when
      // goKind_ is 0.
      SetActive(button(0), goKind_ != 0), SetActive(button(1), false), SetActive(claimed, false);
      SetActive(GameObjectAt(1), goKind_ == 0);
    }
  }
  // The quest's stage decides the mode and the required level, both read from its ST_Battle row.
  // Refusals return early, with the growth panel still open under the tip.
  void StageJump() {
    const std::string stage = std::to_string(CellInt(kQuestTable, std::to_string(questId_), "Quest_GoID"));
    const int32_t mode = CellInt(kBattleTable, stage, "Map_Type");
    auto* account = protocol::StoredAccount();
    const int32_t level = account ? account->GetInt(tutorial::kLevel, 0) : 0;
    // Mode 2 needs a highest normal stage of at least 10013, so 10012 still gets the lock text. As
    // this comes before the level check, its tip wins when both would refuse.
    if (mode == 2 && GlobalInt(store::highestNormalStage) < 10013) return Tip(EliteLockText());
    // A level equal to the stage's own is enough.
    if ((mode == 1 || mode == 2) && level < CellInt(kBattleTable, stage, "lv")) return Tip(Msg(kLevelLowTip));
    if (mode == 1 || mode == 2) {
      // The mode and the jump chapter are stored before the pager is shown, so both are in place
      // when it opens.
      SetGlobalInt(store::CampaignMode, mode);
      // HighestChapter receives only the mode, so two quests of the same mode open the same
      // chapter whichever stages they name.
      const int32_t chapter = HighestChapter(mode);
      // The chapter the campaign's pages open on (the pager reads and clears it).
      SetGlobalInt(mode == 2 ? store::JumpChapterElite : store::JumpChapterNormal, chapter);
      if (auto* pager = ShowOnMain(key::PanelCampaignChapters, {0, 0, mode == 2 ? -150.0f : -450.0f})) {
        // A named local, because the span only points at the value and needs it alive for the
        // whole call.
        Value arg(chapter);
        pager->MemberCall("SetData", std::span<const Value>(&arg, 1));
      }
      TellMainCity(mode == 2 ? key::PanelJYFuBenMenu : key::PanelPTFuBenMenu);
    }
    ui::QoScirptBehaviour::CloseHotUpdatePanel(kLeaderGrowth, false);
    ui::QoUIManager::HideLayer(ui::QoUIManager::PanelType::Main);
  }

  int32_t questId_ = 0, kind_ = 0, sortKey_ = 0, goKind_ = 0, state_ = 0;
  std::string name_;
};

// A compact stage entry: labels 0 the description and 1 the stamina cost; grid 0 the drops; object 0 the digit
// sprites of the enemy level, 1 the available mark, 2 the body that shifts when the stage is closed.
class PanelStageInfo : public ui::PanelBase {
 public:
  static constexpr std::string_view kClassName = "PanelStageInfo";

  // The battle id is the row key in both ST_Battle and ST_NpcTeam. Cells are kept between calls
  // and refilled: after 5 drops, a list of 3 refills the first three cells and hides the other
  // two.
  void SetData(int32_t kind, int32_t battleId, bool available) {
    (void)kind;
    battleId_ = battleId;
    available_ = available;
    const std::string key = std::to_string(battleId);
    SetLabel(0, CellText(kBattleTable, key, "desc"));
    SetLabel(1, std::to_string(CellInt(kBattleTable, key, "costVp")));
    const auto drops = CellList(kNpcTeamTable, key, "dropItemIds");
    auto* grid = ListItem<engine::ui::UIGrid>(grids, 0);
    if (grid) {
      for (size_t i = 0; i < drops.size(); ++i) {
        // A handle whose cell no longer exists gives null; a new cell then takes over the same
        // index, so cell i keeps showing drop i.
        ui::QoScirptBehaviour* cell = i < cells_.size() ? cells_[i].Get() : nullptr;
        if (!cell) {
          cell = ui::QoScirptBehaviour::NewInstance(kItemCell, grid->gameObject());
          // Without a cell the remaining drops are left out; going on would break the match
          // between index and drop.
          if (!cell) break;
          if (i < cells_.size())
            cells_[i] = engine::Handle<ui::QoScirptBehaviour>(cell);
          else
            cells_.emplace_back(cell);
        }
        // A reused cell may have been hidden by an earlier, shorter list.
        cell->gameObject()->SetActive(true);
        const Value args[] = {Value(drops[i]), Value(1), Value(3), Value(false), Value(false), Value(false)};
        cell->MemberCall("SetData", args);
      }
      // Cells past the new drop list are hidden.
      for (size_t i = drops.size(); i < cells_.size(); ++i)
        if (auto* cell = cells_[i].Get()) cell->gameObject()->SetActive(false);
      // Waits until cells have been shown and hidden, so the layout fits the new list.
      grid->Reposition();
    }
    app::Global::ShowDigitSprites(GameObjectAt(0), CellInt(kNpcTeamTable, key, "lv"), 14);
    // Comes last so that the tint also reaches the cells made above.
    Redraw();
  }

  // Sets the look from available_ alone, so it can be repeated freely. A closed stage loses its
  // mark, shifts its body 20 units to the left, and has black pictures and grey text.
  void Redraw() {
    SetActive(GameObjectAt(1), available_);
    if (auto* body = GameObjectAt(2))
      body->SetLocalPosition(available_ ? engine::Vector3{0, 0, 0} : engine::Vector3{-20, 0, 0});
    if (available_)
      Tint(gameObject(), {1, 1, 1, 1}, Rgb(240, 191, 95), Rgb(70, 51, 53));
    else
      Tint(gameObject(), {0, 0, 0, 1}, Rgb(143, 141, 141), Rgb(80, 80, 80));
  }

  void OnTap() {
    // A closed stage stays visible but ignores taps.
    if (!available_) return;
    if (auto* popup = ShowOnPop(kStagePopup, {0, 0, -100})) {
      Value arg(battleId_);
      popup->MemberCall("SetData", std::span<const Value>(&arg, 1));
    }
  }

  bool available() const { return available_; }

 private:
  int32_t battleId_ = 0;
  bool available_ = false;
  // Cell i belongs to drop i. The list never shrinks, so it can be longer than the current drops.
  std::vector<engine::Handle<ui::QoScirptBehaviour>> cells_;
};

// A relic chapter row: labels 0 the name and 1 the opening time; sprites 0 the weekday mark and 2 the frame;
// texture 0 the relic's icon.
class OneRelicChapterRow : public ui::PanelBase {
 public:
  static constexpr std::string_view kClassName = "OneRelicChapterRow";

  // Whether the chapter is open has to be known before the sort key and the colours, which both
  // depend on it.
  void SetData(int32_t chapterType) {
    chapterType_ = chapterType;
    const std::string key = std::to_string(chapterType);
    SetLabel(1, CellText(kRelicChapterTable, key, "openTime"));
    if (auto* sprite = ListItem<engine::ui::UISprite>(sprites, 0))
      sprite->SetSpriteName("RelicTime" + std::to_string(chapterType));
    LoadRelicIcon(chapterType, ListItem<engine::ui::UITexture>(texs, 0));
    SetLabel(0, CellText(kRelicChapterTable, key, "name"));
    // The day is read only here, so a row left on screen past midnight keeps its old state until
    // SetData runs again.
    openToday_ = RelicOpenOn(CellList(kRelicChapterTable, key, "weeks"), WeekdayOf(app::Global::GetNow()));
    // The key combines the table's rank with today's state, and is passed on as the behaviour's
    // "sortKey" and within the object's name. Both must be set before the dungeon's Reposition for
    // the order to follow them.
    sortKey_ = RelicSortKey(CellInt(kRelicChapterTable, key, "rank"), openToday_);
    if (auto* behaviour = dsb()) behaviour->SetInt("sortKey", sortKey_);
    if (auto* object = gameObject()) {
      object->SetName("OneRelicObtain" + std::to_string(sortKey_));
      // The row's radio toggle tells this row when it is chosen.
      if (auto* toggle = object->GetComponent<engine::ui::UIToggle>())
        toggle->SetEventReceiver(engine::Handle<engine::Component>(dsb()), "OnToggle");
    }
    Redraw();
  }

  void Redraw() {
    // Black turns the pictures of a closed chapter into silhouettes, while white leaves an open
    // one's colours unchanged.
    const engine::render::Color picture =
        openToday_ ? engine::render::Color{1, 1, 1, 1} : engine::render::Color{0, 0, 0, 1};
    // Sprite 1 is left out on purpose of the indices: only the weekday mark and the frame take
    // this colour.
    for (size_t index : {0, 2})
      if (auto* sprite = ListItem<engine::ui::UISprite>(sprites, index)) sprite->SetColor(picture);
    if (auto* texture = ListItem<engine::ui::UITexture>(texs, 0)) texture->SetColor(picture);
    for (size_t index : {0, 1})
      if (auto* label = ListItem<engine::ui::UILabel>(labels, index)) {
        label->SetColor(openToday_ ? Rgb(212, 227, 232) : Rgb(157, 157, 157));
        label->SetEffectColor(openToday_ ? Rgb(70, 51, 53) : Rgb(59, 59, 59));
      }
  }

  void ShowTimeLeft(int32_t weekday, const std::string& time) {
    (void)weekday;
    // Replaces the opening time in label 1, but only on a row open today; a closed row goes on
    // showing when it opens.
    if (openToday_) SetLabel(1, Msg(kClosesIn) + time);
  }

  void OnToggle(bool on) {
    // The toggle also reports being switched off when another row is chosen; only the row switched
    // on may pass its chapter on.
    if (!on) return;
    if (auto* dungeon = ui::QoScirptBehaviour::FindHotUpdatePanel(kRelicDungeon)) {
      // The row's own open state goes along, so the dungeon relies on the day check made in
      // SetData and makes none itself.
      const Value args[] = {Value(chapterType_), Value(openToday_)};
      dungeon->MemberCall("SelectChapter", args);
    }
  }

  int32_t sortKey() const { return sortKey_; }
  bool openToday() const { return openToday_; }

 private:
  int32_t chapterType_ = 0, sortKey_ = 0;
  bool openToday_ = false;
};

// The relic dungeon: a row per relic chapter of ST_RelicChapter (grid 0, open ones first) and the chosen chapter's
// relic (texture 0), name, days and today's state (labels 1 to 3, under object 0); label 4 asks for a choice. The
// chapter type is the weapon type whose relic it rewards; its battles (rows "Battle1".. under object 1) each win the
// family's shard, fought label 5's count of times at once.
class PanelRelicDungeon : public ui::PanelBase {
  static constexpr size_t kNameLabel = 1, kOpenTimeLabel = 2, kStateLabel = 3, kPickLabel = 4, kCountLabel = 5,
                          kRelicTexture = 0, kRowsGrid = 0, kChoiceObject = 0, kBattlesObject = 1;
  static constexpr std::string_view kBattleRow = "Battle";

 public:
  static constexpr std::string_view kClassName = kRelicDungeon;

  void OnPanelInit() { ui::GlobalStore().LocalizeLabels(gameObject(), true); }
  // The rows are made anew on each showing: the day decides which chapters are open and so their order.
  void OnPanelShow() {
    BuildRows();
    // Reset after the rows are built, so a choice reported during building does not survive. open_
    // may keep its old value, because it is read only once a chapter is chosen.
    chosen_ = 0;
    count_ = 1;
    ShowChoice();
  }
  void BuildRows() {
    auto* grid = ListItem<engine::ui::UIGrid>(grids, kRowsGrid);
    if (!grid) return;
    // The old rows must be gone at once, or the Reposition below would lay them out together with
    // the new ones.
    app::Global::DestroyChildrenImmediate(grid->gameObject());
    const auto table = ui::GlobalStore().GetCsvTable(kRelicChapterTable);
    if (!table) {
      core::Logger::LogError(std::string(kClassName) + ": no table " + std::string(kRelicChapterTable));
      return;
    }
    for (const std::string& key : table->RowKeys()) {
      // A key that is not a number turns into 0 and is skipped, as are negative ones.
      const int32_t type = std::atoi(key.c_str());
      if (type < 1) continue;
      if (auto* row = ui::QoScirptBehaviour::NewInstance(kRelicChapterRow, grid->gameObject(), {0, 0, 0})) {
        const Value arg(type);
        row->MemberCall("SetData", std::span<const Value>(&arg, 1));
      }
    }
    // Runs after each row's SetData has set its name and sort key.
    grid->Reposition();
  }
  // A row was chosen: its chapter and whether it is open today.
  void SelectChapter(int32_t chapterType, bool openToday) {
    chosen_ = chapterType;
    open_ = openToday;
    ShowChoice();
  }
  // Back to the campaign entrance when it is what the dungeon was opened over.
  void Close() {
    ui::QoScirptBehaviour::CloseHotUpdatePanel(kClassName, false);
    if (ui::QoScirptBehaviour::IsHotUpdatePanelShown(key::PanelChapterSelect)) TellMainCity(key::PanelChapterSelect);
  }
  // A battle row's fight button: the chosen chapter's weapon type, the row's battle, the count. The stack does not
  // know the chapters' days, so a closed chapter is refused here.
  void OnFight(engine::GameObject* button) {
    // The button sits directly under its row, and the row's name tells the battle: a button under
    // "Battle2" fights battle 2. A missing button or parent gives 0, which the next check refuses.
    const int32_t battle = button && button->parent() ? BattleOfRow(button->parent()->name()) : 0;
    if (chosen_ < 1 || battle < 1) return;
    if (!open_) {
      Tip(Msg(msg::relicDungeonClosed));
      return;
    }
    CallNetwork("SendRelicBattle", {Value(chosen_), Value(battle), Value(count_)});
  }
  void OnCountDown() { SetCount(count_ - 1); }
  void OnCountUp() { SetCount(count_ + 1); }
  void SetCount(int32_t count) {
    // Both count buttons come through here, so the count stays within 1 and the maximum: going
    // down from 1 leaves 1.
    count_ = std::clamp(count, 1, rr::kRelicBattleMaxCount);
    ShowRewards();
  }
  int32_t chosenChapter() const { return chosen_; }
  int32_t count() const { return count_; }

 private:
  // "Battle<n>" for n in 1..kRelicBattles, else 0.
  static int32_t BattleOfRow(std::string_view name) {
    // "Battle2" gives 2, while "Battle" alone and "BattleX" give 0 because no number follows the
    // prefix.
    if (!name.starts_with(kBattleRow)) return 0;
    // atoi needs a terminated string, which a string_view does not promise, hence the copy.
    const int32_t battle = std::atoi(std::string(name.substr(kBattleRow.size())).c_str());
    return battle >= 1 && battle <= rr::kRelicBattles ? battle : 0;
  }
  static void SetRowLabel(engine::GameObject* row, std::string_view path, const std::string& text) {
    // The row must not be null; a missing child or label is skipped.
    auto* object = row->FindChild(path);
    if (auto* label = object ? object->GetComponent<engine::ui::UILabel>() : nullptr) label->SetText(text);
  }
  // The count and what a fight of each battle wins by it.
  void ShowRewards() {
    // The reward grows with the count: a battle worth 2 shards fought 3 times shows "x6". The
    // chapter plays no part, so SetCount can call this without a choice.
    SetLabel(kCountLabel, std::to_string(count_));
    if (auto* battles = GameObjectAt(kBattlesObject))
      for (auto* row : battles->children())
        if (const int32_t battle = BattleOfRow(row->name()); battle > 0)
          SetRowLabel(row, "Reward", "x" + std::to_string(rr::RelicBattleShards(battle) * count_));
  }
  // Each battle row: its name and the chosen family's shard; the fight buttons dark on a closed day. A family without a
  // shard in ST_Relic has no battles to show.
  void ShowBattles() {
    ShowRewards();
    auto* battles = GameObjectAt(kBattlesObject);
    if (!battles || chosen_ < 1) return;
    // The shard comes from the family's row 0 in ST_Relic, and only the first id of its list is
    // used.
    const std::vector<int32_t> shards =
        CellList(kRelicTable, rr::RowKey(rr::FamilyOf(chosen_), 0), rr::column::composeItemIds);
    const int32_t shard = shards.empty() ? 0 : shards.front();
    if (shard < 1)
      core::Logger::LogError(std::string(kClassName) + ": no shard for chapter " + std::to_string(chosen_));
    // Hides the whole battle list when there is no shard, and shows it again when a later choice
    // has one.
    battles->SetActive(shard > 0);
    const std::string icon = CellText(kItemTable, std::to_string(shard), "icon");
    for (auto* row : battles->children()) {
      const int32_t battle = BattleOfRow(row->name());
      // Children whose name gives no battle in range are hidden rather than filled.
      row->SetActive(battle > 0);
      if (battle < 1) continue;
      SetRowLabel(row, "Name", Format(Msg(msg::relicDungeonBattle), {std::to_string(battle)}));
      if (auto* picture = row->FindChild("Shard"))
        LoadPicture(kItemFolder, icon, picture->GetComponent<engine::ui::UITexture>());
      // Only the colour changes on a closed day; the button still reacts, and OnFight answers with
      // the closed tip.
      if (auto* fight = row->FindChild("Fight"))
        if (auto* sprite = fight->GetComponent<engine::ui::UISprite>())
          sprite->SetColor(open_ ? Rgb(255, 255, 255) : Rgb(110, 110, 110));
    }
  }

  // With no chapter chosen, only the request to pick one shows. Otherwise the choice's details are
  // filled in and ShowBattles does the rest.
  void ShowChoice() {
    SetActive(GameObjectAt(kChoiceObject), chosen_ > 0);
    if (auto* pick = ListItem<engine::ui::UILabel>(labels, kPickLabel)) pick->gameObject()->SetActive(chosen_ < 1);
    if (chosen_ < 1) return;
    const std::string key = std::to_string(chosen_);
    SetLabel(kNameLabel, CellText(kRelicChapterTable, key, "name"));
    SetLabel(kOpenTimeLabel, CellText(kRelicChapterTable, key, "openTime"));
    SetLabel(kStateLabel, Msg(open_ ? msg::relicDungeonOpen : msg::relicDungeonClosed));
    if (auto* state = ListItem<engine::ui::UILabel>(labels, kStateLabel))
      state->SetColor(open_ ? Rgb(120, 230, 110) : Rgb(157, 157, 157));
    if (auto* relic = ListItem<engine::ui::UITexture>(texs, kRelicTexture)) {
      LoadRelicIcon(chosen_, relic);
      // On a closed day the relic is drawn as a black silhouette, as in the chapter's row.
      relic->SetColor(open_ ? Rgb(255, 255, 255) : Rgb(0, 0, 0));
    }
    ShowBattles();
  }

  // A chosen_ of 0 means no chapter, which is why the checks test for less than 1.
  int32_t chosen_ = 0, count_ = 1;
  bool open_ = false;
};

}  // namespace

// Makes the four panels creatable by class name and their methods callable by the names given
// here. Those strings have to match the ones used in MemberCall and as event names, since the
// compiler does not compare them.
void RegisterGuideRows() {
  using engine::binding::ClassBinding;
  {
    using R = OneQuestRow;
    ClassBinding<R>(ui::RegisterNativePanel<R>(std::string(R::kClassName)))
        .Method("SetGrowthQuest", &R::SetGrowthQuest)
        .Method("Refresh", &R::Refresh)
        .Method("ShowProgress", &R::ShowProgress)
        .Method("OnPanelClick", &R::OnPanelClick)
        .Method("GoToFeature", &R::GoToFeature)
        .Method("questId", &R::questId)
        .Method("state", &R::state);
  }
  {
    using S = PanelStageInfo;
    ClassBinding<S>(ui::RegisterNativePanel<S>(std::string(S::kClassName)))
        .Method("SetData", &S::SetData)
        .Method("Redraw", &S::Redraw)
        .Method("OnTap", &S::OnTap)
        .Method("available", &S::available);
  }
  {
    using O = OneRelicChapterRow;
    // BuildRows calls "SetData" by name and the row's toggle calls "OnToggle", so renaming either
    // means changing those places too.
    ClassBinding<O>(ui::RegisterNativePanel<O>(std::string(O::kClassName)))
        .Method("SetData", &O::SetData)
        .Method("Redraw", &O::Redraw)
        .Method("ShowTimeLeft", &O::ShowTimeLeft)
        .Method("OnToggle", &O::OnToggle)
        .Method("sortKey", &O::sortKey)
        .Method("openToday", &O::openToday);
  }
  {
    using D = PanelRelicDungeon;
    // "SelectChapter" is the name a chapter row uses to report its choice, with the chapter type
    // first and the open state second.
    ClassBinding<D>(ui::RegisterNativePanel<D>(std::string(D::kClassName)))
        .Method("OnPanelInit", &D::OnPanelInit)
        .Method("OnPanelShow", &D::OnPanelShow)
        .Method("BuildRows", &D::BuildRows)
        .Method("SelectChapter", &D::SelectChapter)
        .Method("Close", &D::Close)
        .Method("OnFight", &D::OnFight)
        .Method("OnCountDown", &D::OnCountDown)
        .Method("OnCountUp", &D::OnCountUp)
        .Method("SetCount", &D::SetCount)
        .Method("chosenChapter", &D::chosenChapter)
        .Method("count", &D::count);
  }
}

}  // namespace game::campaign
