// Where an item comes from: PanelItemSource lists an item's sources (its ST_Item "sources"), one OneItemSourceRow
// each (a campaign stage or a feature, whether it is open now, and a go button); and the sweep's OneCostItemRow
// and the VIP requirement row OneVipOpenTip.
#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "app/Global.h"
#include "engine/Binding.h"
#include "engine/GameObject.h"
#include "engine/ui/Grid.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Texture.h"
#include "engine/ui/Tween.h"
#include "game/items/ItemDisplay.h"
#include "game/items/ItemKeys.h"
#include "game/items/RewardIds.h"
#include "game/protocol/ProtocolKeys.h"
#include "game/rules/ItemRules.h"
#include "net/DynNetGroup.h"
#include "net/DynNetObject.h"
#include "ui/QoScirptBehaviour.h"
#include "ui/QoUIManager.h"

namespace game::items {

using core::Value;

// The kinds of source an id names.
enum class SourceKind { NormalStage, EliteStage, ThirdStage, ReachableStage, Feature, Unknown };

// Sorts a source id into its kind by range: 20000 is an elite stage, 35000 a third stage, 36001
// the reachable stage and 36002 a feature. Zero, negative ids and ids above 36022 come out as
// Unknown. The Feature range has to match kItemsDiaoLuoTops, because OneItemSourceRow indexes that
// array with source - 36002 and makes no further bounds check.
SourceKind SourceKindOf(int32_t source) {
  if (source >= 36002 && source <= 36022) return SourceKind::Feature;
  if (source == 36001) return SourceKind::ReachableStage;
  if (source >= 35000 && source <= 35999) return SourceKind::ThirdStage;
  if (source >= 20000 && source <= 34999) return SourceKind::EliteStage;
  if (source > 0 && source < 20000) return SourceKind::NormalStage;
  return SourceKind::Unknown;
}

// Player level each feature source (36002 + i) needs.
inline constexpr std::array<int32_t, 21> kItemsDiaoLuoTops = {10, 12, 15, 18, 20, 22, 25, 25, 28, 30, 30,
                                                              32, 35, 35, 38, 40, 1,  42, 45, 1,  1};

namespace {

// These ids lie inside the Feature range of SourceKindOf, and OnGo picks the panel to open by
// them.
constexpr int32_t kFeatureShop = 36018, kFeatureEvent = 36020, kFeatureRefreshShop = 36021;
constexpr int32_t kFeatureDiamondPurchase = 36022;  // experience items bought for diamonds
constexpr int32_t kAttacksPerDay = 3;
constexpr std::string_view kPanelEvents = "PanelHuoDongSystem";

// Whether a running event's rewards hold the item (any row of the event reward table).
bool EventRewardsHold(int32_t itemId) {
  // A missing table becomes an empty list, so the answer is false. A row without a readable id
  // list is skipped, and the search stops at the first row that holds the item.
  auto rows = ui::GlobalStore().GetCsvKeys(table::HuoDongReward).value_or(std::vector<int32_t>{});
  for (int32_t row : rows) {
    auto ids = ui::GlobalStore().GetCsvIntList(table::HuoDongReward, std::to_string(row), column::rewardItemIds);
    if (ids && std::find(ids->begin(), ids->end(), itemId) != ids->end()) return true;
  }
  return false;
}

// A missing stage or cell reads as 0. For the level column this means no requirement, so such a
// stage passes the level checks in this code.
int32_t BattleInt(int32_t stage, std::string_view column) {
  return ui::GlobalStore().GetCsvInt(table::Battle, std::to_string(stage), column).value_or(0);
}
std::string BattleText(int32_t stage, std::string_view column) {
  return ui::GlobalStore().GetCsvString(table::Battle, std::to_string(stage), column);
}

// The furthest normal stage the player's level allows, from the normal progress down.
int32_t ReachableStage() {
  // With no stored progress the walk starts at 10001. It steps down one id at a time while the
  // player's level is too low; an id without a Battle row reads as level 0 and ends the walk
  // there.
  int32_t stage = ui::GlobalStore().GetInt(global::normalProgressStage, 10001);
  const int32_t level = AccountInt(account::level);
  while (stage > 1000 && level < BattleInt(stage, column::lv)) --stage;
  return stage <= 1000 ? 10000 : stage;
}

// Attacks made today on a stage: the chapter record's per-stage map.
int32_t AttacksToday(int32_t stage) {
  // The lookup goes from chapter map to chapter record to the per-stage count, with ids as string
  // keys. A gap at any step gives 0 attacks, which the row shows as the full daily allowance.
  const Value chapters = ui::GlobalStore().GetObject(protocol::store::ChapterMap, Value());
  const std::string chapter = std::to_string(BattleInt(stage, column::chapter));
  const Value* entry = chapters.IsMap() ? chapters.AsMap().Get(chapter) : nullptr;
  auto* record = entry ? net::AsRecord(*entry) : nullptr;
  return record ? record->GetMapInt("stageAttacks", std::to_string(stage), 0) : 0;
}

}  // namespace

// One row of the source list. SetData decides what the row shows and keeps the ids; OnGo later
// uses those ids to open the matching panel. The go button's state is set only through SetEnabled.
class OneItemSourceRow : public ui::PanelBase {
  static constexpr size_t kMainLabel = 0, kStateLabel = 1, kTitleLabel = 2, kFrameSprite = 0, kGoObject = 0;

 public:
  // Takes the source id and the item id the list was opened for. The item id does not affect the
  // drawing; it is kept for OnGo, where the event and diamond purchase sources need it.
  void SetData(int32_t source, int32_t value) {
    source_ = source;
    value_ = value;
    const SourceKind kind = SourceKindOf(source);
    const int32_t level = AccountInt(account::level);
    // Start from an enabled row with its state label shown. The branches below only switch things
    // off, so without this reset a reused row would keep the state of its former source.
    SetEnabled(true);
    SetActive(ListItem<engine::ui::UILabel>(labels, kStateLabel), true);
    if (kind == SourceKind::Feature) {
      SetLabel(kTitleLabel, Msg(std::string(msg::SOURCE_TITLE) + std::to_string(source)));
      SetLabel(kMainLabel, Msg(std::string(msg::SOURCE_TIPS) + std::to_string(source)));
      // The index is the distance from 36002: source 36020 reads entry 18 and needs level 45,
      // source 36018 reads entry 16 and needs level 1.
      const int32_t needed = kItemsDiaoLuoTops[static_cast<size_t>(source - 36002)];
      if (level >= needed) {
        SetActive(ListItem<engine::ui::UILabel>(labels, kStateLabel), false);
      } else {
        SetLabel(kStateLabel, Fmt(msg::SOURCE_LEVEL, {std::to_string(needed)}));
        SetEnabled(false);
      }
      // Features have no stage, so stage_ is not set on this path. OnGo also finishes its feature
      // branch before it reads stage_.
      return;
    }
    if (kind == SourceKind::Unknown) {
      SetLabel(kTitleLabel, "");
      SetLabel(kMainLabel, Msg(msg::SOURCE_NONE));
      SetEnabled(false);
      return;
    }
    stage_ = source;
    // For source 36001 this value is replaced below, since that id stands for a stage chosen by
    // progress and level.
    int32_t mapType = BattleInt(stage_, column::Map_Type);
    if (kind == SourceKind::ReachableStage) {
      // From here on stage_ is the real stage id, while source_ stays 36001 so that OnGo can still
      // work out the kind.
      stage_ = ReachableStage();
      if (stage_ > 10000) stage_ -= 1;
      mapType = 1;
    }
    // The title follows the kind derived from the id range, whereas the progress check further
    // down follows the stage's Map_Type from the table.
    const int32_t titleKind = kind == SourceKind::EliteStage ? 2 : (kind == SourceKind::ThirdStage ? 3 : 1);
    SetLabel(kTitleLabel, Msg(std::string(msg::SOURCE_KIND) + std::to_string(titleKind)));
    SetLabel(kMainLabel,
             Fmt(msg::SOURCE_STAGE, {ChineseNumeral(StageChapterNumber(stage_), Msg),
                                     std::to_string(StagePosition(stage_)), BattleText(stage_, column::name)}));
    const bool levelOk = level >= BattleInt(stage_, column::lv);
    if (mapType <= 1) {
      // A reachable stage was already derived from the player's progress, so it skips the
      // comparison. Other normal stages are reached when their id is not above the stored
      // progress, 0 if none is stored.
      const bool reached =
          kind == SourceKind::ReachableStage || stage_ <= ui::GlobalStore().GetInt(global::normalProgressStage, 0);
      if (reached && levelOk) {
        SetLabel(kStateLabel, Msg(msg::SOURCE_CAN_GO));
      } else {
        SetLabel(kStateLabel, Msg(msg::SOURCE_LOCKED));
        SetEnabled(false);
      }
      return;
    }
    // Map type 2 is measured against elite progress and every higher type against third progress;
    // types 0 and 1 have already returned.
    const auto progress = mapType == 2 ? global::eliteProgressStage : global::thirdProgressStage;
    if (stage_ <= ui::GlobalStore().GetInt(progress, 0) && levelOk) {
      // Shows attacks left out of the daily number: 2 attacks made gives 1 of 3. The lower bound
      // keeps a count above 3 from showing as negative.
      SetLabel(kStateLabel,
               Fmt(msg::SOURCE_ATTACKS, {std::to_string(std::max(0, kAttacksPerDay - AttacksToday(stage_))),
                                         std::to_string(kAttacksPerDay)}));
    } else {
      SetLabel(kStateLabel, Msg(msg::SOURCE_LOCKED));
      SetEnabled(false);
    }
  }

  // Sets the button and the frame tint together. White is written back on enabling, because the
  // grey of an earlier disable would otherwise stay on the frame.
  void SetEnabled(bool enabled) {
    SetButtonEnabled(GameObjectAt(kGoObject), enabled);
    if (auto* frame = ListItem<engine::ui::UISprite>(sprites, kFrameSprite))
      frame->SetColor(enabled ? engine::ui::Color::White() : engine::ui::Color::FromBytes(120, 120, 120));
  }

  void OnGo() {
    // The list closes before the checks, so it is gone even when the click ends in nothing but a
    // tip.
    ui::QoScirptBehaviour::CloseHotUpdatePanel(panel::PanelItemSource, false);
    const SourceKind kind = SourceKindOf(source_);
    if (kind == SourceKind::Feature) {
      // The level is compared again at the click, with the same table entry that SetData used for
      // the state label.
      const int32_t needed = kItemsDiaoLuoTops[static_cast<size_t>(source_ - 36002)];
      if (AccountInt(account::level) < needed) {
        ShowTip(Msg(msg::LEVEL_TOO_LOW));
        return;
      }
      if (source_ == kFeatureShop) {
        // The shop id is written to the store first, as OpenOnMain passes the panel no argument
        // that would tell it which shop to show.
        ui::GlobalStore().SetInt(global::shopOpenId, rules::shop::kGeneral);
        OpenOnMain(panel::PanelShop);
      } else if (source_ == kFeatureRefreshShop) {
        ui::GlobalStore().SetInt(global::refreshShopId, rules::shop::kDiamond);
        OpenOnMain(panel::PanelRefreshShop);
      } else if (source_ == kFeatureEvent) {
        // The event panel opens only if some event reward row lists the item; value_ is the item
        // id handed over by PanelItemSource.
        if (EventRewardsHold(value_))
          OpenOnMain(kPanelEvents);
        else
          ShowTip(Msg(msg::SOURCE_NONE));
      } else if (source_ == kFeatureDiamondPurchase) {
        OpenDiamondPurchase(value_);
      }
      return;
    }
    // stage_ is used here in place of source_, since for the reachable stage the two differ and
    // only stage_ has a Battle row to read.
    if (AccountInt(account::level) < BattleInt(stage_, column::lv)) {
      ShowTip(Msg(msg::LEVEL_TOO_LOW));
      return;
    }
    // Normal and reachable stages share the last menu; third and elite stages each have their own.
    const std::string_view menu = kind == SourceKind::ThirdStage   ? panel::PanelDYFuBenBattleMenu
                                  : kind == SourceKind::EliteStage ? std::string_view("PanelJYFuBenMenu")
                                                                   : panel::PanelPTFuBenMenu;
    // The menu receives the chapter id as stored in the Battle table, not the display number from
    // StageChapterNumber. If the panel could not be opened, the call is skipped.
    if (auto* opened = OpenOnMain(menu)) {
      Value chapter(BattleInt(stage_, column::chapter));
      opened->MemberCall("SetData", std::span<const Value>(&chapter, 1));
    }
  }

 private:
  // The experience-item purchase dialog over whatever opened the sources; other items have no such purchase.
  static void OpenDiamondPurchase(int32_t itemId) {
    // An item without a price ends in the same "no source" tip that the event branch uses.
    if (!rules::ExpItemPrice(itemId)) {
      ShowTip(Msg(msg::SOURCE_NONE));
      return;
    }
    if (auto* row = ui::QoScirptBehaviour::ShowHotUpdatePanel(panel::OneItemInfoRow, ui::PopLayer(), {0, 0, -600})) {
      Value item(itemId);
      row->MemberCall("SetData", std::span<const Value>(&item, 1));
    }
  }
  // Opens a panel on the main layer and tells the main city panel, if there is one, which key was
  // asked for. The city is told even when opening returned null, so callers must test the result
  // themselves.
  static ui::QoScirptBehaviour* OpenOnMain(std::string_view key) {
    auto* opened = ui::QoScirptBehaviour::ShowHotUpdatePanel(key, ui::MainLayer(), engine::Vector3{0, 0, -900});
    if (auto* city = ui::QoScirptBehaviour::FindHotUpdatePanel(panel::MainCityPanel)) {
      Value name(key);
      city->MemberCall("SetData", std::span<const Value>(&name, 1));
    }
    return opened;
  }

  // source_ is the id as listed and decides the kind, value_ is the item id, and stage_ is the
  // stage actually meant. stage_ counts only for stage sources.
  int32_t source_ = 0, value_ = 0, stage_ = 0;
};

class PanelItemSource : public ui::PanelBase {
  static constexpr size_t kNameLabel = 0, kHeldLabel = 1, kNoneLabel = 2, kRowGrid = 0;
  static constexpr size_t kIconTexture = 0, kFrameSprite = 0;

 public:
  void OnPanelInit() { ui::GlobalStore().LocalizeLabels(gameObject(), true); }
  // Draws the item's header, then rebuilds the row list from the item's sources column. It can be
  // called again for another item while the panel is open, since the old rows are removed first.
  void ShowItem(int32_t itemId) {
    const int32_t quality = ItemInt(itemId, column::quality);
    SetLabel(kNameLabel, ItemName(itemId));
    ColorByQuality(ListItem<engine::ui::UILabel>(labels, kNameLabel), quality);
    SetLabel(kHeldLabel, Fmt(msg::HELD_COUNT, {std::to_string(HeldCount(itemId))}));
    SetSprite(ListItem<engine::ui::UISprite>(sprites, kFrameSprite), QualityFrame(quality));
    LoadIcon(ListItem<engine::ui::UITexture>(texs, kIconTexture), itemId);
    auto* grid = ListItem<engine::ui::UIGrid>(grids, kRowGrid);
    // Without a grid the header stays drawn, but neither the rows nor the "none" label are
    // touched.
    if (!grid) return;
    // The rows of the former item must be gone at once; with a delayed removal they would still be
    // children when the grid is laid out below.
    app::Global::DestroyChildrenImmediate(grid->gameObject());
    const std::vector<int32_t> sources = ItemIntList(itemId, column::sources);
    for (size_t i = 0; i < sources.size(); ++i) {
      auto* row = ui::QoScirptBehaviour::NewInstance(panel::OneItemSourceRow, grid->gameObject(), {0, 0, -10});
      if (!row) continue;
      // Counting from 10000 gives the names equal length, so sorting by name keeps the table
      // order: row 2 becomes OneItemSource10002 and sorts before OneItemSource10010.
      row->gameObject()->SetName("OneItemSource" + std::to_string(10000 + i));
      // The order matches OneItemSourceRow::SetData: source first, then the item id.
      Value args[] = {Value(sources[i]), Value(itemId)};
      row->MemberCall("SetData", args);
    }
    // Layout comes after the loop so that it covers all new rows. The label below depends on the
    // source list itself, not on how many rows could be created.
    grid->Reposition();
    SetActive(ListItem<engine::ui::UILabel>(labels, kNoneLabel), sources.empty());
  }
  void Close() { ui::QoScirptBehaviour::CloseHotUpdatePanel(panel::PanelItemSource, false); }
};

// The sweep's target item: how many are still missing and how many this sweep gained.
class OneCostItemRow : public ui::PanelBase {
  static constexpr size_t kIconTexture = 0, kFrameSprite = 0, kGeneralObject = 0;
  static constexpr size_t kNameLabel = 0, kNeedLabel = 1, kGainedLabel = 2;

 public:
  // Starts a new tally. The target item and count come from the store, the held count is read once
  // here, and the gain returns to 0, so AddBattle must come after this call.
  void ShowCostItem(int32_t mode, const Value& battles) {
    targetItemId_ = ui::GlobalStore().GetInt("sweepTargetItemId", 0);
    targetCount_ = ui::GlobalStore().GetInt("sweepTargetCount", 0);
    held_ = HeldCount(targetItemId_);
    gained_ = 0;
    const int32_t quality = ItemInt(targetItemId_, column::quality);
    SetSprite(ListItem<engine::ui::UISprite>(sprites, kFrameSprite), QualityFrame(quality));
    SetLabel(kNameLabel, ItemName(targetItemId_));
    ColorByQuality(ListItem<engine::ui::UILabel>(labels, kNameLabel), quality);
    // Generals get their picture through a network handler that is given the texture slot; other
    // items load an ordinary icon. The general mark follows the same test.
    const bool general = ItemInt(targetItemId_, column::Type) == kTypeGeneral;
    if (general)
      CallNetwork("LoadOwnPartnerImage", {Value(targetItemId_), ItemValue(texs, kIconTexture), Value(0)});
    else
      LoadItemIcon(ListItem<engine::ui::UITexture>(texs, kIconTexture), targetItemId_);
    SetActive(GameObjectAt(kGeneralObject), general);
    if (mode == 1) SetLabel(kGainedLabel, Fmt(msg::SWEEP_GAINED, {"0"}));
    (void)battles;
    RefreshCounts();
    // The "still needed" label is hidden while the stage sweep panel is shown.
    SetActive(ListItem<engine::ui::UILabel>(labels, kNeedLabel),
              !ui::QoScirptBehaviour::IsHotUpdatePanelShown("PanelStageSweep"));
  }
  // Adds one battle's gain to the running total and redraws. Passing the same battle twice counts
  // it twice.
  void AddBattle(const Value& battle) {
    gained_ += GainedIn(battle);
    RefreshCounts();
  }
  void SumBattles(const Value& group) {
    perBattle_.clear();
    if (auto* battles = group.ObjectAs<net::DynNetGroup>())
      for (int i = 0; i < battles->Count(); ++i)
        perBattle_.push_back(GainedIn(Value(core::Ref<net::DynNetObject>(battles->GetChild(i)))));
  }
  void PlayHighlight() {
    if (auto* object = gameObject())
      for (auto* tween : object->GetComponentsInChildren<engine::ui::UITweener>(true))
        if (tween->tweenGroup == 10) {
          // Rewinding first lets the highlight play in full each time, even if an earlier run has
          // finished or is still going. Only tweens of group 10 take part, including those on
          // inactive children.
          tween->ResetToBeginning();
          tween->PlayForward();
        }
  }
  // Compares held plus gained with the target. With a target of 10, 4 held and 3 gained, it shows
  // 3 still needed; at 10 or more it shows the "enough" text. The sum is 64-bit so two large
  // counts cannot overflow.
  void RefreshCounts() {
    const int64_t have = int64_t{held_} + gained_;
    SetLabel(kNeedLabel, have < targetCount_ ? Fmt(msg::SWEEP_STILL_NEED, {std::to_string(targetCount_ - have)})
                                             : Msg(msg::SWEEP_ENOUGH));
    SetLabel(kGainedLabel, Fmt(msg::SWEEP_GAINED, {std::to_string(gained_)}));
  }

 private:
  // Adds up the target item in one battle's rewards, given as two parallel lists. With target 5,
  // ids {5, 7, 5} and counts {2, 1, 3} the result is 5. A value that is not a record gives 0.
  int32_t GainedIn(const Value& battle) const {
    auto* record = net::AsRecord(battle);
    if (!record) return 0;
    const std::vector<int32_t> ids = IntList(record->GetObject("rewardItems", Value()));
    const std::vector<int32_t> nums = IntList(record->GetObject("rewardNums", Value()));
    int64_t sum = 0;
    // The shorter list sets the limit, so an id without a count is ignored. A negative count adds
    // nothing.
    for (size_t i = 0; i < std::min(ids.size(), nums.size()); ++i)
      if (ids[i] == targetItemId_) sum += std::max(0, nums[i]);
    // The sum is kept in 64 bits and capped, so the narrowing cast cannot wrap around.
    return static_cast<int32_t>(std::min<int64_t>(sum, INT32_MAX));
  }

  // held_ is a snapshot from ShowCostItem and does not follow the inventory during the sweep; only
  // gained_ grows, so a battle's rewards are not counted in both.
  int32_t targetItemId_ = 0, targetCount_ = 0, held_ = 0, gained_ = 0;
  std::vector<int32_t> perBattle_;
};

// At which VIP level something opens: the level in small digit sprites, open or not.
class OneVipOpenTip : public ui::PanelBase {
  static constexpr size_t kStateSprite = 0, kBackgroundSprite = 1, kTextLabel = 0, kDigitsObject = 0;

 public:
  // For level 12 the first two digit sprites become "1_small" and "2_small" and the rest are
  // hidden. A negative level is drawn as 0, while the text label is looked up with the level as
  // passed.
  void SetData(int32_t vip, bool isOpen, bool hideBackground) {
    if (auto* digits = GameObjectAt(kDigitsObject)) {
      const std::string text = std::to_string(std::max(0, vip));
      size_t i = 0;
      // Inactive sprites are included, because a shorter number shown earlier may have switched
      // off digits that are needed now.
      for (auto* sprite : digits->GetComponentsInChildren<engine::ui::UISprite>(true)) {
        const bool used = i < text.size();
        if (used) SetSprite(sprite, std::string(1, text[i]) + "_small", true);
        SetActive(sprite->gameObject(), used);
        ++i;
      }
    }
    SetSprite(ListItem<engine::ui::UISprite>(sprites, kStateSprite), isOpen ? "open" : "not");
    if (auto* bg = ListItem<engine::ui::UISprite>(sprites, kBackgroundSprite)) {
      // Only levels 3, 11, 13 and 15 set a background size, with 13 the taller one; other levels
      // leave the size as it is.
      if (vip == 3 || vip == 11 || vip == 15) bg->SetDimensions(560, 50);
      if (vip == 13) bg->SetDimensions(560, 75);
      SetActive(bg->gameObject(), !hideBackground);
    }
    SetLabel(kTextLabel, Msg(std::string(msg::OPEN_VIP) + std::to_string(vip)));
  }
};

// Gives code outside this source file access to BattleText, which is local to the unnamed
// namespace.
std::string ItemBattleText(int32_t stage, std::string_view column) {
  return BattleText(stage, column);
}

// Chapter ids from 1000 up are turned into display numbers starting at 1: 1000 gives 1 and 1005
// gives 6. Smaller ids are returned as they are, and an unknown stage gives 0.
int32_t StageChapterNumber(int32_t stage) {
  const int32_t chapter = BattleInt(stage, column::chapter);
  return chapter >= 1000 ? chapter - 999 : chapter;
}

// Uses the stage's own position if the table has one above 0. Otherwise it takes the place in the
// chapter's battle list, counted from 1, so the third entry gives 3; a stage that is not listed
// gives 0.
int32_t StagePosition(int32_t stage) {
  if (const int32_t pos = BattleInt(stage, column::pos); pos > 0) return pos;
  const auto stages =
      ui::GlobalStore()
          .GetCsvIntList(table::Chapter, std::to_string(BattleInt(stage, column::chapter)), column::battleIds)
          .value_or(std::vector<int32_t>{});
  const auto found = std::find(stages.begin(), stages.end(), stage);
  return found == stages.end() ? 0 : static_cast<int32_t>(found - stages.begin()) + 1;
}

void RegisterItemSources() {
  using engine::binding::ClassBinding;
  using ui::RegisterNativePanel;
  // ShowItem is bound under two names that lead to the same method, so a change to its parameters
  // affects callers of both.
  ClassBinding<PanelItemSource>(RegisterNativePanel<PanelItemSource>(std::string(panel::PanelItemSource)))
      .Method("OnPanelInit", &PanelItemSource::OnPanelInit)
      .Method("ShowItem", &PanelItemSource::ShowItem)
      .Method("_Uc1b", &PanelItemSource::ShowItem)
      .Method("Close", &PanelItemSource::Close);
  ClassBinding<OneItemSourceRow>(RegisterNativePanel<OneItemSourceRow>(std::string(panel::OneItemSourceRow)))
      .Method("SetData", &OneItemSourceRow::SetData)
      .Method("SetEnabled", &OneItemSourceRow::SetEnabled)
      .Method("OnGo", &OneItemSourceRow::OnGo);
  ClassBinding<OneCostItemRow>(RegisterNativePanel<OneCostItemRow>("OneCostItemRow"))
      .Method("ShowCostItem", &OneCostItemRow::ShowCostItem)
      .Method("AddBattle", &OneCostItemRow::AddBattle)
      .Method("SumBattles", &OneCostItemRow::SumBattles)
      .Method("PlayHighlight", &OneCostItemRow::PlayHighlight)
      .Method("RefreshCounts", &OneCostItemRow::RefreshCounts);
  // The default fills the last parameter, so a caller may leave out hideBackground and get the
  // background shown.
  ClassBinding<OneVipOpenTip>(RegisterNativePanel<OneVipOpenTip>("OneVipOpenTip"))
      .Method("SetData", &OneVipOpenTip::SetData)
      .Defaults({Value(false)});
}

}  // namespace game::items
