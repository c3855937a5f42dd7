// PanelDailyQuest, the quest panel: the daily and growth tabs built a row every 0.05 s from the quest records, the
// activity bar with its four chests and their claim; OneDailyQuestRow, one quest with its state, sort name, claim
// and go-to; PopupQuestChest, what an activity chest holds.
#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/Global.h"
#include "app/QoMain.h"
#include "core/Clock.h"
#include "core/Logger.h"
#include "engine/Binding.h"
#include "engine/GameObject.h"
#include "engine/ui/Grid.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollBar.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Widget.h"
#include "game/alliance/AllianceKeys.h"
#include "game/campaign/CampaignKeys.h"
#include "game/campaign/CampaignPanels.h"
#include "game/campaign/CampaignSupport.h"
#include "game/campaign/ModeRules.h"
#include "game/campaign/TutorialKeys.h"
#include "game/home/HomePanels.h"
#include "game/protocol/HomeKeys.h"
#include "game/protocol/ItemCommands.h"
#include "game/protocol/ItemsShops.h"
#include "game/protocol/ProtocolKeys.h"
#include "game/rules/AccountKeys.h"
#include "game/rules/GeneralKeys.h"
#include "game/rules/ItemRules.h"
#include "game/rules/QuestRules.h"
#include "game/rules/StageRules.h"
#include "game/rules/TourneyRules.h"
#include "game/rules/WorldBossRules.h"
#include "net/DynNetGroup.h"
#include "ui/PanelInstance.h"
#include "ui/QoScirptBehaviour.h"
#include "ui/QoUIManager.h"
#include "ui/RealTimeAnimation.h"

namespace game::campaign {

using core::Value;
namespace quest = rules::quest;
namespace qcol = rules::quest::column;
namespace column = rules::column;

namespace {

constexpr float kRowInterval = 0.05f;
constexpr float kRowScale = 0.7f;
// These numbers leave the client: OnClaimChests sends the current tab_ with its request, so they
// cannot be renumbered as if they were local labels.
constexpr int32_t kGrowthTab = 2, kDailyTab = 1;
constexpr int32_t kGrowthGuideLine = 58;
constexpr int64_t kDaySeconds = 86400;

// An empty cell is caught before the integer read, and a cell that does not read as an integer
// also gives 0. A caller therefore cannot tell a missing row, a blank cell and a written 0 apart;
// where that matters, QuestRowKnown has to be asked first, as SortRecords does.
int32_t QuestInt(int32_t row, std::string_view column) {
  const std::string key = std::to_string(row);
  if (ui::GlobalStore().GetCsvString(quest::table, key, column).empty()) return 0;
  auto v = ui::GlobalStore().GetCsvInt(quest::table, key, column);
  return v ? v.value() : 0;
}
std::string QuestText(int32_t row, std::string_view column) {
  return ui::GlobalStore().GetCsvString(quest::table, std::to_string(row), column);
}
// Follows QuestInt's rule for lists: a blank or unreadable cell gives an empty list, so a quest
// without rewards reaches ShowItemCells as two empty lists rather than as an error.
std::vector<int32_t> QuestList(int32_t row, std::string_view column) {
  const std::string key = std::to_string(row);
  if (ui::GlobalStore().GetCsvString(quest::table, key, column).empty()) return {};
  auto v = ui::GlobalStore().GetCsvIntList(quest::table, key, column);
  return v ? v.value() : std::vector<int32_t>{};
}

// Tells a step that is absent from the table from one whose cells are blank, which QuestInt
// reports alike as 0. A table that is not loaded counts as not having the row.
bool QuestRowKnown(int32_t row) {
  auto table = ui::GlobalStore().GetCsvTable(quest::table);
  return table && table->HasRow(std::to_string(row));
}

// Counters live in a map on the stored account, keyed by the entry's number written as text.
// Before an account is stored, and for an entry that was not sent, the count is 0.
int32_t QuestCounter(std::string_view entry) {
  auto* account = protocol::StoredAccount();
  return account ? account->GetMapInt(quest::counters, entry, 0) : 0;
}
int32_t QuestCounter(int32_t entry) {
  return QuestCounter(std::to_string(entry));
}
// The one-off quest is listed and goes to the share while sharing is on and today's share is not done.
bool OneOffOpen() {
  return OneOffQuestOpen(QuestCounter(quest::kShareDoneEntry), home::NetworkFlag(protocol::store::ShareEnabled));
}
int32_t GeneralCount() {
  auto* group = ui::GlobalStore().GetObject(protocol::store::PartnerGroup, Value()).ObjectAs<net::DynNetGroup>();
  return group ? static_cast<int32_t>(group->mDatas.size()) : 0;
}
// The player's generals promoted to `grade` or beyond.
int32_t GeneralsOfGrade(int32_t grade) {
  auto* group = ui::GlobalStore().GetObject(protocol::store::PartnerGroup, Value()).ObjectAs<net::DynNetGroup>();
  if (!group) return 0;
  // Empty slots in the group are passed over, unlike in GeneralCount, which takes the plain size.
  // A general without the field counts as grade 0.
  return static_cast<int32_t>(std::count_if(group->mDatas.begin(), group->mDatas.end(), [grade](const auto& g) {
    return g && g->GetInt(rules::general::shengPin, 0) >= grade;
  }));
}
// Seconds from now to a time of the server record (negative once past); nullopt when the record or time is missing.
std::optional<int64_t> ServerTimeLeft(std::string_view member) {
  // Callers test a window with this sign: above 0 means not begun, 0 down to minus the window
  // length means open, and anything lower means over. A stored time of 0 or less is treated as no
  // time at all, so an event without a date reads as not open instead of as long past.
  auto* record = net::AsRecord(ui::GlobalStore().GetObject(protocol::store::GlobalRecord, Value()));
  if (!record || record->GetInt(member, 0) <= 0) return std::nullopt;
  return record->GetTimeLeft(member, 0);
}
// 0 Sunday .. 6 Saturday on the game's clock (UTC+8).
int32_t GameWeekday() {
  // Whole days since 1970 are shifted by 4 and reduced modulo 7: day 0 gives 4, Thursday, and day
  // 3 gives 7 % 7 = 0, Sunday. C++ keeps the sign of the left operand in %, so the second + 7 is
  // needed for earlier dates: day -5 gives -1, then 6, Saturday.
  const int64_t days = core::Ticks::ToUnixSeconds(app::Global::GetDisplayNow()) / kDaySeconds;
  return static_cast<int32_t>(((days + 4) % 7 + 7) % 7);  // 1970-01-01 was a Thursday
}

// The main city screen is told by name that the quest panel has gone, if that screen exists. Every
// jump that leaves the quests goes through here, so that notice is not lost.
void CloseQuestPanel() {
  ui::QoScirptBehaviour::CloseHotUpdatePanel(key::PanelDailyQuest, false);
  if (auto* city = ui::QoScirptBehaviour::FindHotUpdatePanel(key::MainCityPanel)) {
    Value name{std::string(key::PanelDailyQuest)};
    city->MemberCall("OnPanelClosed", std::span<const Value>(&name, 1));
  }
}

// Opens the chapter panel of a mode on its chapter, names the mode's menu to the main screen and closes the quests.
void OpenChapters(int32_t mode, int32_t chapter) {
  static constexpr std::string_view kMenus[] = {key::PanelPTFuBenMenu, key::PanelJYFuBenMenu, key::PanelDYFuBenMenu};
  // The clamp keeps m - 1 within the three entries of kMenus, whatever mode number the battle
  // table or a caller supplies.
  const int32_t m = std::clamp(mode, 1, 3);
  // The mode is stored before the chapter panel is shown, because SetData hands the panel a
  // chapter and no mode.
  SetGlobalInt(store::CampaignMode, m);
  CloseQuestPanel();
  if (auto* pager = ShowOnMain(key::PanelCampaignChapters, {0, 0, -450})) {
    // Raising the number to the first chapter lets callers pass 0 for "start at the beginning", as
    // PanelJump does for the elite and hard stages.
    Value c(std::max(chapter, rules::kFirstChapter));
    pager->MemberCall("SetData", std::span<const Value>(&c, 1));
  }
  TellMainCity(kMenus[m - 1]);
}

// The mode's current chapter: the highest reached, one less while the level does not open it.
int32_t CurrentChapter(int32_t mode) {
  // The step back is a single one and its result is not tested again: with 6 reached but not open
  // the answer is 5. The first chapter is returned even when IsChapterOpen would refuse it, so
  // there is a page to show in every case.
  int32_t c = std::max(HighestChapter(mode), rules::kFirstChapter);
  if (c > rules::kFirstChapter && !IsChapterOpen(c, mode)) --c;
  return c;
}

}  // namespace

// ---- a quest row ----

class OneDailyQuestRow : public ui::PanelBase {
 public:
  static constexpr std::string_view kClassName = "OneDailyQuestRow";
  // The enumerators in these enums are positions in the panel's lists of sprites, labels,
  // textures, grids and objects. Their order has to match the order in which the widgets are
  // listed on the panel; inserting one in the middle shifts all those after it to other widgets.
  enum Sprite : size_t { kButton, kClaimGlow, kBack1, kBack2 };
  enum Label : size_t { kName, kDesc, kActivity, kProgress, kCaption };
  enum Tex : size_t { kIcon };
  enum Grid : size_t { kRewards };
  enum Object : size_t { kClaimEffect, kButtonObject };

  void OnPanelInit() { ui::GlobalStore().LocalizeLabels(gameObject(), true); }

  // First fill of a new row, called by MakeRow through the binding. It also publishes the kind on
  // the behaviour under "kind", then leaves the drawing to Redraw, which later updates call
  // directly.
  void SetData(const Value& record) {
    auto* r = net::AsRecord(record);
    if (!r) {
      core::Logger::LogError("OneDailyQuestRow.SetData: not a quest record");
      return;
    }
    kind_ = r->GetInt(quest::questType, 0);
    if (auto* b = dsb()) b->SetInt("kind", kind_);
    Redraw(record);
  }

  // Takes the whole state of the row from one record: the record gives kind, step and progress,
  // and the table row named by the step gives family and the chain's first and last ids. The
  // family then picks the drawing. A record without a kind keeps the kind the row already had, and
  // a value that is no record leaves the row untouched.
  void Redraw(const Value& record) {
    auto* r = net::AsRecord(record);
    if (!r) return;
    record_ = record;
    kind_ = r->GetInt(quest::questType, kind_);
    step_ = r->GetInt(quest::questRewardId, 0);
    progress_ = r->GetInt(quest::questProgress, 0);
    family_ = QuestInt(step_, qcol::family);
    type_ = QuestInt(step_, qcol::type);
    minId_ = QuestInt(step_, qcol::minId);
    maxId_ = QuestInt(step_, qcol::maxId);
    if (family_ == quest::kGrowthFamily)
      DrawGrowth();
    else
      DrawDaily();
  }
  // Draws the kept record again. The record may be unchanged while the level, the counters or the
  // generals it is measured against have moved on, and those are read afresh on each draw.
  void Refresh() { Redraw(record_); }

  void OnButton() {
    ui::ShowClickEffect::Play();
    // The state set by the last draw decides the action: 3 claims, 2 goes to a panel, 1 goes to a
    // stage or event, 0 does nothing. The claim names the quest by its kind, not by its step, and
    // the row does not change its own state here; it waits for a Redraw or Refresh.
    switch (state_) {
      case 3:
        app::QoMain::ShowWaiting(10, true);
        CallNetwork("RequestQuestReward", {Value(kind_)});
        return;
      case 2:
        PanelJump();
        return;
      case 1:
        if (family_ == quest::kGrowthFamily)
          StageJump();
        else
          EventJump();
        return;
      default:
        return;
    }
  }

  int32_t state() const { return state_; }
  int32_t kind() const { return kind_; }

 private:
  void DrawGrowth() {
    // A growth row may display another step than the one in its record, so from here on the texts,
    // type, target and rewards come from the shown row. step_, minId_ and maxId_ keep describing
    // the record's own place in the chain, and GrowthQuestRow gets both.
    const int32_t shown = GrowthShownRow(progress_, minId_);
    // Kept for PanelJump, which must act on the type of the step the player sees, not on that of
    // step_.
    row_ = shown;
    const int32_t type = QuestInt(shown, qcol::type);
    target_ = QuestInt(shown, qcol::target);
    int32_t value = 0;
    // Each type measures something else, so value is gathered here and judged later by
    // GrowthQuestRow. The stage types 1, 2 and 9 have no case of their own and go on with value 0;
    // their stage is handled below through Quest_GoID.
    switch (type) {
      case 3:
      case 10:
        value = Level();
        break;
      case 4:
        value = GeneralCount();
        break;
      case quest::kGrowthType5:
        value = AccountInt(quest::type5Value);
        break;
      case 7:
        value = QuestCounter(1);
        break;
      case 8:
        value = QuestCounter(2);
        break;
      case 12:
        value = QuestCounter(101);
        break;
      case quest::kGrowthGeneralGrade:
        // For this type target_ is a grade and not an amount: value becomes the number of generals
        // that have reached it.
        value = GeneralsOfGrade(target_);
        break;
      default:
        break;  // 11 counts a field the game server does not send: never reached
    }
    const QuestRowLook look =
        GrowthQuestRow(type, value, target_, QuestInt(shown, "Quest_Numlv"), progress_, step_, minId_, maxId_);
    DrawCommon(shown);
    std::string desc = QuestText(shown, "Quest_Descropt");
    bool visible = look.shown;
    // The stage types have their stage's name put into the description. They must also pass a
    // second test for being listed, which looks at the highest normal stage, the hard chapters'
    // feature, the player's level and the level the chapter asks for; either test can hide the
    // row.
    if (type == 1 || type == 2 || type == 9) {
      const int32_t stage = QuestInt(shown, "Quest_GoID");
      desc = Format(desc, {BattleText(stage, "name")});
      visible = visible && GrowthStageRowShown(type, HighestStage(1), FeatureOpen(kHardFeatureBit), Level(),
                                               BattleInt(stage, "Chapter_DYLv"));
    }
    SetLabel(kDesc, desc);
    if (GrowthShowsProgress(type)) {
      ShowLabel(kProgress, true);
      // Type 8 counts coins: its target in the big-number format.
      SetLabel(kProgress,
               ProgressText(value, target_,
                            type == 8 ? ui::GlobalStore().FormatBigNumber(target_) : std::to_string(target_)));
    } else {
      ShowLabel(kProgress, false);
    }
    // A hidden row stays alive in the grid and in the panel's map, so a later Redraw can bring it
    // back without building it anew. State and name are set for hidden rows as well.
    if (auto* o = gameObject()) o->SetActive(visible);
    SetState(look.state);
    // The name is made from kind, type and state, so it changes when a quest becomes claimable.
    // Whoever redraws a row must ask its grid for a new layout afterwards, as UpdateRows and
    // Refresh do.
    Name(QuestRowName(kind_, type, look.state));
  }

  void DrawDaily() {
    row_ = step_;
    target_ = QuestInt(step_, qcol::target);
    // A daily quest's type is derived from its kind, not read from the table's type column as for
    // growth rows. PanelJump and EventJump derive it in the same way, so drawing and go-to agree.
    const int32_t type = quest::TypeOfKind(kind_);
    DrawCommon(step_);
    SetLabel(kDesc, QuestText(step_, "Quest_Descropt"));
    // For these types the count is not shown even when the target is above 1. A target of 1 hides
    // it too, since "0/1" would say no more than the button does.
    const bool hiddenType = type == 15 || type == 16 || (type >= 19 && type <= 27);
    ShowLabel(kProgress, target_ > 1 && !hiddenType);
    // Types 13 and 14 are left out here because their text comes from an account total further
    // down. For the others a negative progress is shown as 0.
    if (type != 13 && type != 14)
      SetLabel(kProgress,
               Format(Msg(msg::questProgress), {std::to_string(std::max(0, progress_)), std::to_string(target_)}));
    const QuestRowLook look = DailyQuestRow(kind_, progress_, target_, QuestInt(step_, "Quest_Go"), OneOffOpen());
    if (type == 13 || type == 14) {
      const bool is14 = type == 14;
      const int32_t cap = is14 ? quest::kActivityCap14 : quest::kActivityCap13;
      const int32_t total = QuestCounter(is14 ? quest::activityTotal14Entry : quest::activityTotal13Entry);
      // This shows the label again, which the target test above may have hidden. The total is cut
      // at the cap: with a cap of 500, a total of 700 would read "500/500".
      ShowLabel(kProgress, true);
      SetLabel(kProgress, std::to_string(std::min(total, cap)) + "/" + std::to_string(cap));
    }
    if (auto* o = gameObject()) o->SetActive(look.shown);
    SetState(look.state);
    Name(QuestRowName(kind_, type, look.state));
  }

  // The row is a parameter because growth quests pass the shown step and daily quests the record's
  // own. The activity label is hidden when the quest gives no activity. The award ids and their
  // values are two separate columns whose entries belong together by position, so both lists need
  // the same length.
  void DrawCommon(int32_t row) {
    SetLabel(kName, QuestText(row, "Quest_Name"));
    const int32_t activity = QuestInt(row, qcol::activity);
    ShowLabel(kActivity, activity > 0);
    SetLabel(kActivity, Format(Msg(msg::questActivity), {std::to_string(activity)}));
    LoadPicture(kSkillFolder, QuestText(row, "Quest_Image"), ListItem<engine::ui::UITexture>(texs, kIcon));
    ShowItemCells(ListItem<engine::ui::UIGrid>(grids, kRewards), QuestList(row, qcol::awards),
                  QuestList(row, qcol::values), 0, kRowScale);
  }

  // The target's text comes in ready-made while the comparison uses the number, so a shortened big
  // number does not affect the colour. 3 of 5 gives "[ffffff]3/5[-]" and 5 of 5 gives
  // "[0CFA00]5/5[-]"; the closing "[-]" ends the colour in the label's markup.
  static std::string ProgressText(int32_t value, int32_t target, const std::string& targetText) {
    const std::string colour = value < target ? "[ffffff]" : "[0CFA00]";
    return colour + std::to_string(value) + "/" + targetText + "[-]";
  }

  void SetState(int32_t state) {
    // The clamp keeps the state a valid index into the four captions below. States 1 and 2 look
    // alike to the player, both with the "go" caption, and differ in where OnButton leads.
    state_ = std::clamp(state, 0, 3);
    const bool claim = state_ == 3;
    static constexpr std::string_view kCaptions[] = {msg::questLocked, msg::questGo, msg::questGo, msg::questClaim};
    SetLabel(kCaption, Msg(kCaptions[state_]));
    if (auto* button = ListItem<engine::ui::UISprite>(sprites, kButton)) {
      button->SetSpriteName(claim ? "btOrange" : "btRed");
      // The size is set together with the sprite because the two button pictures are shown at
      // different heights, 57 for the claim and 51 otherwise.
      button->SetDimensions(130, claim ? 57 : 51);
    }
    SetSprite(kBack1, claim ? "bgLight1" : "bgGrey1");
    SetSprite(kBack2, claim ? "bgLight2" : "bgGrey2");
    if (auto* o = GameObjectAt(kButtonObject)) o->SetActive(state_ != 0);
    if (auto* o = GameObjectAt(kClaimEffect)) o->SetActive(claim);
  }

  void SetSprite(size_t index, std::string_view name) {
    if (auto* s = ListItem<engine::ui::UISprite>(sprites, index)) s->SetSpriteName(std::string(name));
  }
  void ShowLabel(size_t index, bool shown) {
    if (auto* l = ListItem<engine::ui::UILabel>(labels, index)) l->gameObject()->SetActive(shown);
  }
  void Name(const std::string& name) {
    if (auto* o = gameObject()) o->SetName(name);
  }

  // State 1 of a growth chain: the chain's stage, lowered to the mode's highest reached, on its chapter's page.
  void StageJump() {
    // A chain without progress points at its first step's stage, a chain under way at that of the
    // record's step.
    int32_t stage = QuestInt(progress_ > 0 ? step_ : minId_, "Quest_GoID");
    const int32_t mode = std::clamp(BattleInt(stage, column::Map_Type), 1, 3);
    // Keeps the jump within what the player has reached: a quest on stage 10025 with 10012 reached
    // leads to the chapter of 10012. With nothing reached the highest stage is 0, and taking the
    // minimum would replace the quest's stage by 0, hence the test.
    if (HighestStage(mode) > 0) stage = std::min(stage, HighestStage(mode));
    const int32_t chapter = BattleInt(stage, column::chapter);
    // A chapter that is still locked answers with the level it needs and leaves the quest panel
    // open. The other refusals in the jumps work the same way: the tip comes first, and the panel
    // closes once the way is free.
    if (!IsChapterOpen(chapter, mode)) {
      Tip(Format(Msg(msg::questLevelLocked), {std::to_string(ChapterLevel(chapter, mode))}));
      return;
    }
    OpenChapters(mode, chapter);
  }

  // State 1 of the daily list: the campaign modes, and the world boss during its open window.
  void EventJump() {
    const int32_t type = quest::TypeOfKind(kind_);
    switch (type) {
      case quest::kNormalStage:
        OpenChapters(1, CurrentChapter(1));
        return;
      case quest::kEliteStage:
        // The stage has to be passed by at least one: a highest stage of 10012 is refused and
        // 10013 is let through. That is why the tip names the stage after the constant.
        if (HighestStage(1) <= kEliteQuestStage) {
          Tip(Format(Msg(msg::questStageFirst),
                     {BattleText(kEliteQuestStage + 1, "pos"), BattleText(kEliteQuestStage + 1, "name")}));
          return;
        }
        OpenChapters(2, CurrentChapter(2));
        return;
      case quest::kHardStage:
        if (!FeatureOpen(kHardFeatureBit)) {
          Tip(Msg(msg::questFeatureNotOpen));
          return;
        }
        if (Level() < kHardLevel) {
          Tip(Format(Msg(msg::questLevelLocked), {std::to_string(kHardLevel)}));
          return;
        }
        OpenChapters(3, CurrentChapter(3));
        return;
      case quest::kWorldBoss: {
        if (!FeatureOpen(kWorldBossFeatureBit)) {
          Tip(Msg(msg::questFeatureNotOpen));
          return;
        }
        if (Level() < rules::boss::kChallengeLevel) {
          Tip(Format(Msg(msg::questLevelLocked), {std::to_string(rules::boss::kChallengeLevel)}));
          return;
        }
        const auto left = ServerTimeLeft(rules::boss::startTimeMember);
        // Open from the start time for three hours: with the start an hour ago left is -3600 and
        // passes, 1 is still too early, and -10801 is over. A missing time counts as closed.
        if (!left || *left > 0 || *left < -kWorldBossWindow) {
          Tip(Msg(msg::questNotOpenNow));
          return;
        }
        CallNetwork("RequestWorldBossState", {Value(rules::boss::kOpenState)});
        CloseQuestPanel();
        return;
      }
      case quest::kTourney: {
        if (Level() < kTourneyLevel) {
          Tip(Format(Msg(msg::questLevelLocked), {std::to_string(kTourneyLevel)}));
          return;
        }
        if (!FeatureOpen(rules::tourney::kFeatureBit)) {
          Tip(Msg(msg::questFeatureNotOpen));
          return;
        }
        const auto left = ServerTimeLeft(rules::tourney::startTimeMember);
        if (!left || *left > 0 || *left < -rules::tourney::kGoToWindow) {
          Tip(Msg(msg::questNotOpenNow));
          return;
        }
        // Asked at once: the row goes with the quest panel, so a delayed call of its own would never run.
        CallNetwork("RequestTourneyState", {Value(rules::tourney::kClosedPhase), Value(true)});
        CloseQuestPanel();
        return;
      }
      default:
        // Types without a case of their own are looked up in the event table. One that is found
        // there follows its gates; one that is not simply closes the quest panel.
        if (const EventGoTo* event = FindEventGoTo(type)) {
          EventGoToJump(*event);
          return;
        }
        CloseQuestPanel();
        return;
    }
  }

  static constexpr int32_t kWarScreen = 1;         // the alliance screen flag of the war map
  static constexpr int32_t kBiddingAllLots = 255;  // the bidding state request asking for every lot
  // The timed events of the daily list: their gates in order (level, feature bit, alliance, open window), then the
  // request that opens the event's screen.
  struct EventGoTo {
    int32_t type;
    int32_t featureBit;  // -1: none
    bool needsAlliance;
    std::string_view startTime;  // empty: always open
    int64_t window;
    std::string_view request;  // empty: the event's screen is not in this client
    int32_t argument;          // the request's one argument; -1: none
    int32_t screenFlag;        // the alliance screen the reply opens; -1: left as it is
  };
  // The window test includes its end, so 3599 keeps an event open for the seconds 0 to 3599 after
  // its start and closes it at 3600. An empty start time skips that test, which leaves the window
  // of 0 for type 25 unread. The types with an empty request still pass through all their gates
  // and then end in a tip.
  static constexpr EventGoTo kEventGoTos[] = {
      {20, 4, false, "QuanMingJiXionStartTime", 3599, {}, -1, -1},
      {21, -1, true, "AllyWarStartTime", 3599, "RequestAllyWarAreas", -1, kWarScreen},
      {22, 14, true, "JingBiaoStartTime", 3599, "SendBiddingStateRequest", kBiddingAllLots, -1},
      {24, -1, true, "AllyWarStartTime", 3599, "RequestAllyWarAreas", -1, kWarScreen},
      {25, -1, false, {}, 0, "RequestKingCandidates", -1, -1},
      {26, 9, true, "CountryWarStartTime", 3599, {}, -1, -1},
  };
  // The result points into the static table, so it stays valid and belongs to nobody; null means
  // that the type has no entry.
  static const EventGoTo* FindEventGoTo(int32_t type) {
    for (const EventGoTo& e : kEventGoTos)
      if (e.type == type) return &e;
    return nullptr;
  }
  // The gates run from the most lasting obstacle to the most passing one, and the first that fails
  // gives the tip. The order is visible to the player: someone below the level hears of the level
  // even when the event is also closed.
  void EventGoToJump(const EventGoTo& e) {
    if (Level() < kEventLevel) {
      Tip(Format(Msg(msg::questLevelLocked), {std::to_string(kEventLevel)}));
      return;
    }
    if (e.featureBit >= 0 && !FeatureOpen(e.featureBit)) {
      Tip(Msg(msg::questFeatureNotOpen));
      return;
    }
    // This stands before the time test on purpose of the flow: a player without an alliance is
    // sent to the alliance list at any hour, whether or not the event is running.
    if (e.needsAlliance && AccountInt(rules::account::allyId) <= 0) {
      // Without an alliance the event starts at the alliance list.
      CallNetwork("RequestAllyList", {});
      CloseQuestPanel();
      return;
    }
    if (!e.startTime.empty()) {
      const auto left = ServerTimeLeft(e.startTime);
      if (!left || *left > 0 || *left < -e.window) {
        Tip(Msg(msg::questNotOpenNow));
        return;
      }
    }
    if (e.request.empty()) {
      core::Logger::LogWarning("OneDailyQuestRow: the go-to of quest type " + std::to_string(e.type) +
                               " has no screen in this client");
      Tip(Msg(msg::questFeatureNotOpen));
      return;
    }
    // The flag goes into the store before the request, so it is in place when the reply opens the
    // alliance screen. With -1 an earlier value stays as it was.
    if (e.screenFlag >= 0) SetGlobalInt(kAllyScreenFlag, e.screenFlag);
    // Asked at once: the row goes with the quest panel, so a delayed call of its own would never run.
    if (e.argument >= 0) {
      CallNetwork(e.request, {Value(e.argument)});
    } else {
      CallNetwork(e.request, {});
    }
    CloseQuestPanel();
  }

  // State 2: the panel where the quest is done.
  void PanelJump() {
    // Growth rows take the type from the shown step in row_, daily rows from the kind. Both number
    // their types from low values with different meanings, so the family must be settled before
    // the type is compared.
    const int32_t type = family_ == quest::kGrowthFamily ? QuestInt(row_, qcol::type) : quest::TypeOfKind(kind_);
    // Closes the quests first, then shows the target panel, and names it to the main city only
    // when it could be shown, so the city is not told of a panel that failed to open.
    const auto over = [](std::string_view panel, float z) {
      CloseQuestPanel();
      if (ShowOnMain(panel, {0, 0, z})) TellMainCity(panel);
    };
    // In the growth family just types 4 and 6 have a panel to go to. For another type the button
    // does nothing and the quest panel stays.
    if (family_ == quest::kGrowthFamily) {
      if (type == 4 || type == 6) over(kPanelPartnerList, -250);
      return;
    }
    switch (type) {
      case quest::kBuyCoins:
        if (Level() < 10) {
          Tip(Format(Msg(msg::questLevelLocked), {"10"}));
          return;
        }
        ShowOnPop(kPopupBuyCoins, {0, 0, -600});
        return;
      case quest::kBuyStamina:
        // The pop-ups for coins, stamina and sharing open without closing the quests, so the
        // player is back at the list when they are dismissed.
        if (auto* popup = ShowOnPop(key::PopupBuyStamina, {0, 0, -600})) {
          Value one(1);
          popup->MemberCall("SetData", std::span<const Value>(&one, 1));
        }
        return;
      case 3:
        CloseQuestPanel();
        ui::QoUIManager::HideLayer(ui::QoUIManager::PanelType::Main);
        if (ShowOnMain(kPanelPartnerList, {0, 0, -450})) TellMainCity(kPanelPartnerList);
        return;
      case quest::kNormalStage:
        OpenChapters(1, CurrentChapter(1));
        return;
      case quest::kEliteStage:
        // Chapter 0 is raised to the first chapter by OpenChapters. The state 1 jump in EventJump
        // differs: it looks up the current chapter.
        OpenChapters(2, 0);
        return;
      case 17:
        if (Level() < kAllianceLevel) {
          Tip(Format(Msg(msg::questLevelLocked), {std::to_string(kAllianceLevel)}));
          return;
        }
        CloseQuestPanel();
        // Membership decides the request: the player's own alliance if there is one, otherwise the
        // list to choose from. The start tab is stored before the request because the panel reads
        // it when the reply arrives.
        if (AccountInt(rules::account::allyId) > 0) {
          SetGlobalInt(kAllyScreenFlag, 255);
          CallNetwork("RequestMyAlly", {});
        } else {
          CallNetwork("RequestAllyList", {});
        }
        return;
      case 6:
      case 7:
        over(kPanelPartnerList, -250);
        return;
      case 9:
        // Here the named stage itself is enough: 10011 passes and the tip names 10011. The arena
        // case below compares with <= and needs the stage after its constant, 10014, so the two
        // conditions are not interchangeable.
        if (HighestStage(1) < 10011) {
          Tip(Format(Msg(msg::questStageFirst), {BattleText(10011, "pos"), BattleText(10011, "name")}));
          return;
        }
        over(key::PanelPartnerDevelop, -250);
        return;
      case quest::kArena:
        if (Level() < kArenaQuestLevel) {
          Tip(Format(Msg(msg::questLevelLocked), {std::to_string(kArenaQuestLevel)}));
          return;
        }
        if (HighestStage(1) <= kArenaQuestStage) {
          Tip(Format(Msg(msg::questStageFirst),
                     {BattleText(kArenaQuestStage + 1, "pos"), BattleText(kArenaQuestStage + 1, "name")}));
          return;
        }
        ui::QoUIManager::HideLayer(ui::QoUIManager::PanelType::Main);
        over(kPanelArena, -150);
        return;
      case quest::kShopBuy:
        if (Level() < kShopQuestLevel) {
          Tip(Format(Msg(msg::questLevelLocked), {std::to_string(kShopQuestLevel)}));
          return;
        }
        OpenShopWithSale();
        return;
      case quest::kChallenge:
      case 12: {
        // Types kChallenge and 12 lead to the same panel but ask for level 24 and level 30. The
        // main layer is hidden for kChallenge alone, and that happens after the level test, so a
        // refused player keeps the screen as it was.
        const int32_t level = type == quest::kChallenge ? 24 : 30;
        if (Level() < level) {
          Tip(Format(Msg(msg::questLevelLocked), {std::to_string(level)}));
          return;
        }
        if (type == quest::kChallenge) ui::QoUIManager::HideLayer(ui::QoUIManager::PanelType::Main);
        over(kPanelChallengeHub, -120);
        return;
      }
      case 13:
      case 14:
      case 15:
      case 16:
        if (ShowOnMain(key::PanelChargeShop, {0, 0, -1350})) TellMainCity(key::PanelChargeShop);
        return;
      case quest::kOneOffType:
        // The day's share: the share pop-up over the quests, for share 1.
        if (auto* share = ShowOnPop(home::panel::SharePanel, {0, 0, -100})) {
          Value one(1);
          share->MemberCall("SetData", std::span<const Value>(&one, 1));
        }
        return;
      case quest::kHardStage:
        if (Level() < kHardLevel) {
          Tip(Format(Msg(msg::questLevelLocked), {std::to_string(kHardLevel)}));
          return;
        }
        OpenChapters(3, 0);
        return;
      default:
        // A type without a case gives a tip and keeps the quests open, unlike the unknown type in
        // EventJump, which closes them.
        Tip(Msg(msg::questFeatureNotOpen));
        return;
    }
  }

  // The shop over the quests on its first tab and, when the bag holds items made to be sold, the sale of all of them.
  static void OpenShopWithSale() {
    // The shop's id is stored before the shop is shown, since the call that shows it carries no
    // shop number.
    SetGlobalInt(protocol::shops::shopOpenId, rules::shop::kGeneral);
    if (ShowOnMain(protocol::shops::PanelShop, {0, 0, -250})) TellMainCity(protocol::shops::PanelShop);
    Value sellable = SellableItems();
    // With nothing to sell the shop stands alone, and no empty sale panel is put up.
    if (sellable.AsList().empty()) return;
    if (auto* sale = ShowOnMain(protocol::items::PanelBatchSell, {0, -11, -800})) {
      // ShowSellList takes no argument and works on the list stored on the panel, so the list has
      // to be set first.
      sale->SetObject(std::string(protocol::items::sellListKey), sellable);
      sale->MemberCall("ShowSellList");
    }
  }
  // The held item records whose ST_Item "Type" is 1, in the bag's order.
  static Value SellableItems() {
    // The list holds the item records themselves, not their ids. A missing item map gives an empty
    // list, which OpenShopWithSale takes as nothing to sell.
    Value list = Value::MakeList();
    const Value items = ui::GlobalStore().GetObject(protocol::store::ItemMap, Value());
    if (!items.IsMap()) return list;
    for (const auto& [key, record] : items.AsMap()) {
      auto* r = net::AsRecord(record);
      if (!r || r->GetInt(protocol::field::count, 0) <= 0) continue;
      const std::string id = std::to_string(r->GetInt(protocol::field::itemId, 0));
      // The cell is compared as text, so a blank cell or an id missing from the table simply does
      // not match and needs no check of its own.
      if (ui::GlobalStore().GetCsvString(rules::general::ST_Item, id, kItemTypeColumn) == "1")
        list.AsList().push_back(record);
    }
    return list;
  }

  // The server's feature bits of the world boss and the hard chapters.
  static constexpr int32_t kWorldBossFeatureBit = 8, kHardFeatureBit = 10;
  static constexpr std::string_view kSkillFolder = "Skill";
  static constexpr std::string_view kPanelPartnerList = "PanelPartnerList";
  static constexpr std::string_view kPopupBuyCoins = "PopupBuyCoins";
  static constexpr std::string_view kPanelChallengeHub = "PanelChallengeHub";
  static constexpr int32_t kEliteQuestStage = 10012, kHardLevel = 80, kAllianceLevel = 20;
  // The tab the alliance main panel opens on when the own alliance's reply arrives.
  static constexpr std::string_view kAllyScreenFlag = alliance::store::AllyStartTab;
  static constexpr int64_t kWorldBossWindow = 10800;
  static constexpr int32_t kTourneyLevel = 20, kEventLevel = 20;
  static constexpr int32_t kArenaQuestLevel = 15, kArenaQuestStage = 10013, kShopQuestLevel = 13;
  static constexpr std::string_view kPanelArena = "PanelArena";
  static constexpr std::string_view kItemTypeColumn = "Type";
  Value record_;
  // All of these are derived from record_ by Redraw and the two draw methods. They are not to be
  // set elsewhere, since the next draw overwrites them.
  int32_t kind_ = 0, step_ = 0, progress_ = 0, family_ = 0, type_ = 0, minId_ = 0, maxId_ = 0, target_ = 0;
  // row_ is the step on display, which for growth quests can differ from step_. A state_ of 0
  // makes a tap before the first draw do nothing.
  int32_t row_ = 0, state_ = 0;
};

// ---- the panel ----

class PanelDailyQuest : public ui::PanelBase {
 public:
  static constexpr std::string_view kClassName = "PanelDailyQuest";
  // kThreshold1 must stay last: the chests' threshold labels follow it in the panel's list and are
  // reached as kThreshold1 + n. kGlow1 among the objects works in the same way.
  enum Label : size_t { kTitle, kClaimText, kPointsCaption, kChestsCaption, kPoints, kThreshold1 };
  enum Tex : size_t { kBackground };
  enum Grid : size_t { kDailyRows, kGrowthRows };
  enum Object : size_t {
    kDailyView,
    kClaimButton,
    kBar,
    kGrowthView,
    kTabs,
    kDailyContent,
    kGrowthContent,
    kDailyTabBox,
    kTabMark,
    kGlow1
  };
  // Two runs are indexed from this enum: the chests from kChest1 at 4, so 4 to 7 for four chests,
  // and their marks from kMark1 at 9, so 9 to 12. kHiddenMark sits between them at 8, which leaves
  // no room for a fifth chest without renumbering.
  enum Sprite : size_t { kGrowthTabSprite, kDailyDot, kDailyTabSprite, kGrowthDot, kChest1, kHiddenMark = 8, kMark1 };

  void OnPanelInit() {
    ui::GlobalStore().LocalizeLabels(gameObject(), true);
    for (size_t n = 0; n < quest::kChestPoints.size(); ++n)
      SetLabel(kThreshold1 + n, std::to_string(quest::kChestPoints[n]));
    LoadPicture(folder::ChapterImg, picture::ChapterRuKouBg, ListItem<engine::ui::UITexture>(texs, kBackground));
    RefreshTutorialStep();
  }

  // The order matters. The tab is set first because BuildLists chooses the list by it, and the
  // maps are emptied before SortRecords fills them, since entries that were not shown on an
  // earlier day stay in them. Clearing rows_ drops the handles; the old row objects are destroyed
  // in BuildLists.
  void OnPanelShow() {
    SelectDailyTabView();
    rows_.clear();
    pendingDaily_.clear(), pendingGrowth_.clear(), pendingWeekday_.clear();
    SortRecords();
    BuildLists();
  }
  void OnPanelRemove() { ui::ShowClickEffect::Play(); }
  // The chest and goals pop-ups are panels of their own and would stay on screen after the quests,
  // so they are closed along with them.
  void OnPanelHide() {
    for (std::string_view popup : {kPopupQuestChest, kPopupQuestGoals})
      if (ui::QoScirptBehaviour::HasHotUpdatePanel(popup)) ui::QoScirptBehaviour::CloseHotUpdatePanel(popup, false);
  }

  // Sets the daily view without going through SwitchTab, which would return at once if the daily
  // tab were already current and would otherwise start building rows before the records are
  // sorted.
  void SelectDailyTabView() {
    tab_ = kDailyTab;
    ShowTabs();
    if (auto* o = GameObjectAt(kDailyContent)) o->SetActive(true);
    if (auto* o = GameObjectAt(kGrowthContent)) o->SetActive(false);
    ShowSprite(kHiddenMark, false);
  }
  void ShowDailyTab() { OnDailyTab(true); }
  void ShowGrowthTab() { OnGrowthTab(true); }
  // The flag is the tab's on or off state. The call for the tab being switched off arrives with
  // false and is ignored in SwitchTab.
  void OnDailyTab(bool on) { SwitchTab(on, kDailyTab); }
  void OnGrowthTab(bool on) {
    SwitchTab(on, kGrowthTab);
    // The growth-quest guide line points at this tab.
    if (on && GlobalInt(tutorial::kTutorialRunning) > 0 && GlobalInt(tutorial::kTutorialLine) == kGrowthGuideLine)
      NextGuideStep();
  }

  // Destroys the row objects and starts the build of the current tab. It does not empty rows_ or
  // refill the pending maps, so those have to be prepared before, as OnPanelShow does: a kind
  // still in rows_ counts as built and would be skipped.
  void BuildLists() {
    for (size_t g : {kDailyRows, kGrowthRows})
      if (auto* grid = ListItem<engine::ui::UIGrid>(grids, g)) app::Global::DestroyChildren(grid->gameObject());
    RefreshActivityPoints();
    if (tab_ == kGrowthTab)
      BuildNextGrowthRow();
    else
      BuildNextDailyRow();
    RefreshTabRedDots();
  }

  // Builds one row per call and schedules itself by name until nothing suitable is left, which
  // spreads the cost over many frames. The weekday quests are used up before the ordinary daily
  // ones. The day is worked out anew in each call.
  void BuildNextDailyRow() {
    const int32_t weekday = GameWeekday();
    const int32_t dayKind = ServerOpenDayKind(SinceOpening());
    auto take = [&](std::map<int32_t, Value>& pending) -> bool {
      for (auto it = pending.begin(); it != pending.end(); ++it) {
        const int32_t kind = KindOf(it->second);
        // A kind that already has a row, or is not on today, stays in the map and is passed over
        // in the next calls too; the build ends when just such entries remain.
        if (rows_.count(kind) || !IsQuestShownToday(kind, weekday, dayKind)) continue;
        MakeRow(kDailyRows, kind, it->second);
        // The entry is erased after MakeRow has used its value, and the loop is left at once
        // because the iterator is no longer valid. It is erased even if no row could be made;
        // otherwise the same entry would be tried again without end.
        pending.erase(it);
        return true;
      }
      return false;
    };
    if (take(pendingWeekday_) || take(pendingDaily_)) {
      Schedule("BuildNextDailyRow");
      return;
    }
    Reposition(kDailyRows);
  }

  // The growth counterpart of BuildNextDailyRow, with one map and no test for the day.
  void BuildNextGrowthRow() {
    for (auto it = pendingGrowth_.begin(); it != pendingGrowth_.end(); ++it) {
      const int32_t kind = KindOf(it->second);
      if (rows_.count(kind)) continue;
      MakeRow(kGrowthRows, kind, it->second);
      pendingGrowth_.erase(it);
      Schedule("BuildNextGrowthRow");
      return;
    }
    Reposition(kGrowthRows);
  }

  void RefreshActivityPoints() {
    // Without an account the points and chests keep what they last showed, rather than falling
    // back to 0.
    if (!protocol::StoredAccount()) return;
    const int32_t points = QuestCounter(quest::activityPointsEntry);
    const int32_t bits = QuestCounter(quest::chestBitsEntry);
    SetLabel(kPoints, std::to_string(points));
    if (auto* bar = GameObjectAt(kBar)) {
      // The bar is full at the last chest's threshold, and the clamp holds it there: if that
      // threshold were 100, 60 points would give 0.6 and 130 points 1.0.
      if (auto* progress = bar->GetComponent<engine::ui::UIProgressBar>())
        progress->SetValue(
            std::clamp(static_cast<float>(points) / static_cast<float>(quest::kChestPoints.back()), 0.0f, 1.0f));
    }
    // Chests count from 1 in the rules and in Preview, while the widget runs count from 0, hence
    // the separate i. Glow and mark show for a chest that is reached and not yet opened; a claimed
    // chest changes its picture.
    for (int32_t n = 1; n <= static_cast<int32_t>(quest::kChestPoints.size()); ++n) {
      const ChestState state = ActivityChest(n, points, bits);
      const size_t i = static_cast<size_t>(n - 1);
      if (auto* box = ListItem<engine::ui::UISprite>(sprites, kChest1 + i))
        box->SetSpriteName(state == ChestState::Claimed ? "greyL" : "greyH");
      if (auto* glow = GameObjectAt(kGlow1 + i)) glow->SetActive(state == ChestState::Claimable);
      ShowSprite(kMark1 + i, state == ChestState::Claimable);
    }
  }

  void RefreshTabRedDots() {
    const bool daily = ui::GlobalStore().GetInt(quest::QuestRedDotDaily, 0) == 1;
    const bool growth = ui::GlobalStore().GetInt(quest::QuestRedDotMain, 0) == 1;
    ShowSprite(kDailyDot, daily);
    ShowSprite(kGrowthDot, growth);
    if (auto* o = GameObjectAt(kTabMark)) o->SetActive(ChestClaimable());
  }

  // Passes new records on to rows that exist; it does not create rows for new kinds. A kind still
  // waiting to be built or hidden from the panel is skipped. Both grids are laid out afterwards
  // because a new state renames a row or can hide it.
  void UpdateRows(const Value& groupValue) {
    auto* group = groupValue.ObjectAs<net::DynNetGroup>();
    if (!group) {
      core::Logger::LogError("PanelDailyQuest.UpdateRows: not a group of quest records");
      return;
    }
    for (const auto& record : group->mDatas) {
      if (!record) continue;
      const int32_t kind = record->GetInt(quest::questType, 0);
      if (kind >= quest::kFirstHiddenKind) continue;
      auto it = rows_.find(kind);
      // The map holds handles, so a row object may be gone while its entry remains. The handle is
      // asked before each call for that reason, here and in Refresh.
      if (it == rows_.end() || !it->second.Get()) continue;
      Value r(core::Ref<net::DynNetObject>(record.get()));
      it->second.Get()->MemberCall("Redraw", std::span<const Value>(&r, 1));
    }
    Reposition(kDailyRows);
    Reposition(kGrowthRows);
  }

  // For changes outside the quest records, such as level or counters: each row redraws from the
  // record it holds. UpdateRows is the one to use when the records themselves are new.
  void Refresh() {
    for (auto& [kind, row] : rows_)
      if (auto* r = row.Get()) r->MemberCall("Refresh");
    Reposition(kDailyRows);
    Reposition(kGrowthRows);
    RefreshActivityPoints();
  }

  // Sent only while a chest is reached and not opened; the stack checks both again.
  void OnClaimChests() {
    ui::ShowClickEffect::Play();
    // The flag tested here is the same one that lights the tab mark. The request names no chest,
    // just the current tab.
    if (!ChestClaimable()) return;
    app::QoMain::ShowWaiting(10, true);
    CallNetwork("RequestActivityChest", {Value(tab_)});
  }
  void OnChestPreview1() { Preview(1); }
  void OnChestPreview2() { Preview(2); }
  void OnChestPreview3() { Preview(3); }
  void OnChestPreview4() { Preview(4); }

  // Each grid laid out at once; each list view back to its clip and place.
  void ResetListViews() {
    struct View {
      size_t grid, view;
      engine::ui::Panel::ClipRange clip;
      engine::Vector3 position;
    };
    static const View kViews[] = {{kDailyRows, kDailyView, {-25, -72, 720, 355}, {0, 20, -5}},
                                  {kGrowthRows, kGrowthView, {-25, -30, 720, 440}, {0, 0, -5}}};
    for (const View& v : kViews) {
      if (auto* grid = ListItem<engine::ui::UIGrid>(grids, v.grid)) grid->Reposition();
      auto* view = GameObjectAt(v.view);
      if (!view) continue;
      view->SetLocalPosition(v.position);
      if (auto* panel = view->GetComponent<engine::ui::Panel>()) {
        panel->SetBaseClipRegion(v.clip);
        panel->SetClipOffset({0, 0});  // the scroll goes with the place
      }
    }
  }

  // The close is one of the panel's taps, with the shared click effect (the last row of the guide's quest line
  // waits for a tap).
  void Close() {
    ui::ShowClickEffect::Play();
    CloseQuestPanel();
  }
  // The quests kept in the account's counters, in their own pop-up.
  void OpenGoals() { ShowOnPop(kPopupQuestGoals, {0, 0, -500}); }

  int32_t tab() const { return tab_; }
  size_t rowCount() const { return rows_.size(); }

 private:
  static constexpr std::string_view kPopupQuestChest = "PopupQuestChest", kPopupQuestGoals = "PopupQuestGoals";

  static int32_t KindOf(const Value& record) {
    auto* r = net::AsRecord(record);
    return r ? r->GetInt(quest::questType, 0) : 0;
  }
  // Turns the negative time left into seconds passed: opened two days ago, left is -172800 and the
  // result 172800. A missing opening time gives 0, the same as a server opening at this moment.
  static int64_t SinceOpening() {
    const auto left = ServerTimeLeft(rules::boss::serverOpenTimeMember);
    return left ? -*left : 0;
  }
  static bool ChestClaimable() { return ui::GlobalStore().GetInt(quest::QuestRedDotChest, 0) == 1; }

  // Sorts the stored quest records into the three pending maps that the build methods use up. It
  // adds to the maps without clearing them, and a missing group leaves them as they are.
  void SortRecords() {
    auto* group = ui::GlobalStore().GetObject(protocol::store::QuestRewardGroup, Value()).ObjectAs<net::DynNetGroup>();
    if (!group) return;
    int32_t index = 0;
    for (const auto& record : group->mDatas) {
      const int32_t i = index++;
      if (!record) continue;
      const int32_t kind = record->GetInt(quest::questType, 0);
      const int32_t step = record->GetInt(quest::questRewardId, 0);
      const int32_t progress = record->GetInt(quest::questProgress, 0);
      // Records of the kind without a quest kind (the bit quests' and others') are not rows of this panel.
      if (kind <= 0 || kind >= quest::kFirstHiddenKind) continue;
      if (!QuestRowKnown(step)) {
        core::Logger::LogError("PanelDailyQuest: quest " + std::to_string(kind) + " is at step " +
                               std::to_string(step) + ", which ST_QuestReward does not have; not listed");
        continue;
      }
      const int32_t minId = QuestInt(step, qcol::minId);
      const int32_t type = quest::TypeOfKind(kind);
      Value value(core::Ref<net::DynNetObject>(record.get()));
      // The maps run in ascending key order, so this key also decides the order in which the rows
      // are created.
      int32_t keyOf = kind;
      std::map<int32_t, Value>* target = nullptr;
      if (kind < quest::kFirstGrowthKind) {
        target = &pendingDaily_;
        // A step that is not its chain's first is listed while progress is still below it. With a
        // chain starting at 201 and the record at step 203, progress 202 keeps the quest and
        // progress 203 drops it.
        if (minId != step) {
          if (progress >= step) continue;
          keyOf = i;
        } else if (type >= 19 && type <= 26) {
          // These types go into their own map because BuildNextDailyRow empties it first, which
          // puts them ahead of the ordinary daily quests.
          target = &pendingWeekday_;
        } else if (type == quest::kOneOffType && !OneOffOpen()) {
          continue;
        }
      } else if (kind < quest::kFirstHiddenKind) {
        target = &pendingGrowth_;
        if (minId != step) {
          if (progress >= step) continue;
          keyOf = i;
        }
      } else {
        continue;
      }
      (*target)[keyOf] = value;
    }
  }

  void MakeRow(size_t gridIndex, int32_t kind, const Value& record) {
    auto* grid = ListItem<engine::ui::UIGrid>(grids, gridIndex);
    if (!grid) return;
    // The row starts at y = -700 and stays there until the grid places it; repositionNow below
    // asks for that layout.
    auto* row = ui::QoScirptBehaviour::NewInstance(kOneDailyQuestRow, grid->gameObject(), engine::Vector3{0, -700, 0});
    if (!row) return;
    row->MemberCall("SetData", std::span<const Value>(&record, 1));
    // Entered after the row has been made and filled, so a failed creation leaves no handle. From
    // now on the build methods regard the kind as done.
    rows_[kind] = engine::Handle<ui::QoScirptBehaviour>(row);
    grid->repositionNow = true;
  }

  void Schedule(const char* member) {
    // The call is made by name, so a scheduled method must be registered in RegisterQuestPanels
    // under exactly that name. Without a behaviour nothing is scheduled and the build stops after
    // the current row.
    if (auto* b = dsb()) b->MemberCallDelayed(member, {}, kRowInterval);
  }
  void Reposition(size_t gridIndex) {
    if (auto* grid = ListItem<engine::ui::UIGrid>(grids, gridIndex)) grid->repositionNow = true;
  }
  void ShowSprite(size_t index, bool shown) {
    if (auto* s = ListItem<engine::ui::UISprite>(sprites, index)) s->gameObject()->SetActive(shown);
  }
  void ShowTabs() {
    if (auto* s = ListItem<engine::ui::UISprite>(sprites, kDailyTabSprite))
      s->SetSpriteName(tab_ == kDailyTab ? "button_blue" : "button");
    if (auto* s = ListItem<engine::ui::UISprite>(sprites, kGrowthTabSprite))
      s->SetSpriteName(tab_ == kGrowthTab ? "button_blue" : "button");
  }

  void SwitchTab(bool on, int32_t tab) {
    if (!on || tab_ == tab) return;
    // Stops the delayed build of the tab being left, so that two builds do not run side by side.
    // Its unbuilt records stay in their map, and the build picks up there when the player returns;
    // rows already made are kept.
    if (auto* b = dsb()) b->StopAllRoutines();
    tab_ = tab;
    if (tab == kGrowthTab)
      BuildNextGrowthRow();
    else
      BuildNextDailyRow();
    if (resetViews_) ResetListViews();
    if (auto* o = GameObjectAt(kTabMark)) o->SetActive(ChestClaimable());
    if (auto* o = GameObjectAt(kDailyContent)) o->SetActive(tab == kDailyTab);
    if (auto* o = GameObjectAt(kGrowthContent)) o->SetActive(tab == kGrowthTab);
    ShowTabs();
    Reposition(tab == kGrowthTab ? kGrowthRows : kDailyRows);
    if (tab == kGrowthTab) ui::ShowClickEffect::Play();
  }

  void Preview(int32_t chest) {
    ui::ShowClickEffect::Play();
    if (auto* popup = ShowOnPop(kPopupQuestChest, {0, 0, -500})) {
      Value n(chest);
      popup->MemberCall("SetData", std::span<const Value>(&n, 1));
    }
  }

  static constexpr std::string_view kOneDailyQuestRow = "OneDailyQuestRow";
  int32_t tab_ = kDailyTab;
  bool resetViews_ = false;
  // Rows of both tabs share this map by kind, which is why a kind can have one row at most. The
  // handles do not own the rows: those belong to their grids and go when BuildLists destroys the
  // grids' children.
  std::map<int32_t, engine::Handle<ui::QoScirptBehaviour>> rows_;
  // Records waiting for a row. Each row made removes its entry, so what is left over is either
  // still to come or not shown today.
  std::map<int32_t, Value> pendingDaily_, pendingGrowth_, pendingWeekday_;
};

// ---- an activity chest's contents ----

class PopupQuestChest : public ui::PanelBase {
 public:
  static constexpr std::string_view kClassName = "PopupQuestChest";
  enum Label : size_t { kTitle, kCondition };
  enum Grid : size_t { kItems };

  void OnPanelInit() { ui::GlobalStore().LocalizeLabels(gameObject(), true); }
  void SetData(int32_t chest) {
    // The chest number is brought into the range of the thresholds before it is used as an index,
    // so a number outside it shows the nearest chest instead of reading past the array.
    const int32_t n = std::clamp(chest, 1, static_cast<int32_t>(quest::kChestPoints.size()));
    SetLabel(kTitle, Format(Msg(msg::questChestTitle), {std::to_string(n)}));
    SetLabel(kCondition,
             Format(Msg(msg::questChestCondition), {std::to_string(quest::kChestPoints[static_cast<size_t>(n - 1)])}));
    // The two lists pair an item with its amount by position: coins with ChestCoins(n), and the
    // chest item with n, so chest 3 shows three of it.
    ShowItemCells(ListItem<engine::ui::UIGrid>(grids, kItems), {rules::kRewardCoins, quest::kChestItem},
                  {quest::ChestCoins(n), n});
  }
  void Close() { ui::QoScirptBehaviour::CloseHotUpdatePanel(kClassName, false); }
};

// Must run before any of these panels is created or called. The rest of the code reaches them by
// text: MakeRow creates rows by class name, and MemberCall and the delayed builds use the method
// names given here, so renaming a method means changing its string in every caller too.
void RegisterQuestPanels() {
  using engine::binding::ClassBinding;
  using R = OneDailyQuestRow;
  ClassBinding<R>(ui::RegisterNativePanel<R>(std::string(R::kClassName)))
      .Method("OnPanelInit", &R::OnPanelInit)
      .Method("SetData", &R::SetData)
      .Method("Redraw", &R::Redraw)
      .Method("Refresh", &R::Refresh)
      .Method("OnButton", &R::OnButton);
  using P = PanelDailyQuest;
  ClassBinding<P>(ui::RegisterNativePanel<P>(std::string(P::kClassName)))
      .Method("OnPanelInit", &P::OnPanelInit)
      .Method("OnPanelShow", &P::OnPanelShow)
      .Method("OnPanelHide", &P::OnPanelHide)
      .Method("OnPanelRemove", &P::OnPanelRemove)
      .Method("SelectDailyTabView", &P::SelectDailyTabView)
      .Method("ShowDailyTab", &P::ShowDailyTab)
      .Method("ShowGrowthTab", &P::ShowGrowthTab)
      .Method("OnDailyTab", &P::OnDailyTab)
      .Method("OnGrowthTab", &P::OnGrowthTab)
      .Method("BuildLists", &P::BuildLists)
      .Method("BuildNextDailyRow", &P::BuildNextDailyRow)
      .Method("BuildNextGrowthRow", &P::BuildNextGrowthRow)
      .Method("RefreshActivityPoints", &P::RefreshActivityPoints)
      .Method("RefreshTabRedDots", &P::RefreshTabRedDots)
      .Method("UpdateRows", &P::UpdateRows)
      .Method("Refresh", &P::Refresh)
      .Method("OnClaimChests", &P::OnClaimChests)
      .Method("OnChestPreview1", &P::OnChestPreview1)
      .Method("OnChestPreview2", &P::OnChestPreview2)
      .Method("OnChestPreview3", &P::OnChestPreview3)
      .Method("OnChestPreview4", &P::OnChestPreview4)
      .Method("ResetListViews", &P::ResetListViews)
      .Method("Close", &P::Close)
      .Method("OpenGoals", &P::OpenGoals);
  using Q = PopupQuestChest;
  ClassBinding<Q>(ui::RegisterNativePanel<Q>(std::string(Q::kClassName)))
      .Method("OnPanelInit", &Q::OnPanelInit)
      .Method("SetData", &Q::SetData)
      .Method("Close", &Q::Close);
}

}  // namespace game::campaign
