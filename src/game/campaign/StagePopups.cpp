// The two stage pop-ups: PanelStageDetail (a normal stage: texts, mini map, boss, stars, drops, the
// recommendation, fight and sweeps) and PanelChapterStages (an elite or hard stage: the same with the day's attempts,
// the previous stage's hint, arrows through the chapter, and the paid reset of the attempts).
#include <algorithm>
#include <random>
#include <string>

#include "app/Global.h"
#include "app/QoMain.h"
#include "core/Random.h"
#include "core/Text.h"
#include "engine/Binding.h"
#include "engine/GameObject.h"
#include "engine/render/TextLayout.h"
#include "engine/ui/Grid.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Texture.h"
#include "engine/ui/Tween.h"
#include "game/campaign/CampaignKeys.h"
#include "game/campaign/CampaignPanels.h"
#include "game/campaign/CampaignSupport.h"
#include "game/home/HomePanels.h"
#include "game/protocol/ProtocolKeys.h"
#include "game/rules/AccountKeys.h"
#include "game/rules/StageRules.h"
#include "ui/PanelInstance.h"
#include "ui/QoScirptBehaviour.h"

namespace game::campaign {

using core::Value;
namespace column = rules::column;
namespace chapter = rules::chapter;

namespace {
// White and black serve as tints: white leaves a picture as drawn, black turns it into a dark
// shape, which is how locked bosses and unearned stars appear in the chapter panel.
const engine::render::Color kWhite{1, 1, 1, 1}, kBlack{0, 0, 0, 1}, kGrey{0.6f, 0.6f, 0.6f, 1},
    kYellow{1, 0.9f, 0.3f, 1}, kRed{1, 0.25f, 0.2f, 1}, kHintReached{0.7176471f, 0.6431373f, 0.5176471f, 1};
// Subtracted from a stage's Boss_id before the recommendation looks for it, so a Boss_id of 3012
// is searched as general 12.
constexpr int32_t kBossOffset = 3000;

// The drop cells of a stage under a grid: the standard item cell, count 1, display mode 3.
void ShowDropCells(engine::ui::UIGrid* grid, const std::vector<int32_t>& drops, bool marked) {
  if (!grid) return;
  // At once: the grid lays out the new cells this frame, without the old ones.
  app::Global::DestroyChildrenImmediate(grid->gameObject());
  // A cell that can't be created is skipped and the remaining drops still appear.
  for (int32_t id : drops) {
    auto* cell = ui::QoScirptBehaviour::NewInstance(key::PanelItemShow, grid->gameObject(), engine::Vector3{0, 0, 0});
    if (!cell) continue;
    Value args[] = {Value(id), Value(1), Value(3), Value(marked), Value(false), Value(false)};
    cell->MemberCall("ShowItem", args);
    grid->repositionNow = true;
  }
  // Asked for again after the loop, so an empty drop list also leads to a new layout.
  grid->repositionNow = true;
}

// Filter handed to DropList by both panels: items whose show type is zero or negative don't count
// as shown.
bool ShownItem(int32_t id) {
  return ItemShowType(id) > 0;
}

// Takes the loosely typed list entry, so sprites and textures share one helper; an entry that is
// no widget is left alone.
void Colour(const Value& widget, const engine::render::Color& colour) {
  if (auto* w = widget.ObjectAs<engine::ui::Widget>()) w->SetColor(colour);
}
}  // namespace

// ---- a normal stage ----

class PanelStageDetail : public ui::PanelBase {
 public:
  static constexpr std::string_view kClassName = "PanelStageDetail";
  // These enumerators are positions in the panel's widget lists, so their order has to match the
  // lists; inserting one in the middle redirects all that follow.
  enum Label : size_t { kName, kDesc, kTarget, kCost, kPos, kRecommend, kCompanion };
  enum Tex : size_t { kMiniMap, kPortrait, kPaper, kFrame };
  enum Grid : size_t { kDrops };

  void OnPanelInit() {
    ui::GlobalStore().LocalizeLabels(gameObject(), true);
    LoadPicture(folder::ChapterImg, picture::chapterBg, ListItem<engine::ui::UITexture>(texs, kPaper));
    LoadPicture(folder::ChapterImg, picture::ChapterRuKouBg, ListItem<engine::ui::UITexture>(texs, kFrame));
  }

  // Begin has to run first because the star and recommendation code reads battleId_ and
  // chapterId_. Stars come from the stored chapter record and the portrait from the stage's own
  // boss.
  void SetStage(int32_t battleId) {
    Begin(battleId);
    RefreshStars();
    ShowPortrait(BattleInt(battleId, "Boss_id"));
    Finish();
  }

  // The caller supplies stars and portrait here, so neither the chapter record nor Boss_id decides
  // them. The boss still plays a part in the recommendation when fewer than three stars are given.
  void SetStageWithStars(int32_t battleId, int32_t stars, int32_t headCharId) {
    Begin(battleId);
    ShowStars(stars);
    ShowPortrait(headCharId);
    Finish();
  }

  // The saved entry isn't shown directly: DetailStars weighs it together with the highest stage
  // reached in mode 1. Without a chapter record nothing is redrawn.
  void RefreshStars() {
    auto* record = ChapterRecord(chapterId_);
    if (!record) return;
    const int32_t entry = StageEntry(record, chapter::stageStars, battleId_);
    ShowStars(DetailStars(battleId_, HighestStage(1), entry));
  }

  // Three stars switch the panel from advice to sweeping. With n = 2, sprites 0 and 1 are on,
  // sprite 2 is off, both sweep objects are hidden and the recommendation is tried; with n = 3 the
  // sweep objects appear and both advice labels go.
  void ShowStars(int32_t n) {
    for (size_t i = 0; i < 3; ++i)
      if (auto* s = ListItem<engine::ui::UISprite>(sprites, i)) s->gameObject()->SetActive(static_cast<int32_t>(i) < n);
    const bool sweep = n > 2;
    for (size_t o : {size_t{0}, size_t{1}})
      if (auto* b = GameObjectAt(o)) b->SetActive(sweep);
    if (sweep) {
      ShowLabel(kRecommend, false), ShowLabel(kCompanion, false);
    } else {
      // The text is written before the labels are switched, and the result decides visibility, so
      // advice left from an earlier stage is hidden when nothing fits now.
      const bool fits = ShowRecommendation();
      ShowLabel(kRecommend, fits), ShowLabel(kCompanion, fits);
    }
  }

  // False when no general of the list fits (the labels then stay hidden).
  bool ShowRecommendation() {
    const std::vector<int32_t> generals = RecommendGenerals();
    const int32_t boss = BattleInt(battleId_, "Boss_id") - kBossOffset;
    // The boss is offered as a target only while the retry counter is zero. After one result
    // without a boss target the counter stays above zero for this panel object, across stages too,
    // and later calls pass 0 instead. The callbacks supply each general's followers and a random
    // choice.
    const Recommendation r = Recommend(
        generals, recommendRetries_ == 0 ? boss : 0, [](int32_t id) { return CharList(id, "followerIds"); },
        [](size_t n) { return static_cast<size_t>(core::Random::Default().NextInt(0, static_cast<int32_t>(n))); });
    if (!r.bossTarget) ++recommendRetries_;
    if (r.target == 0) return false;
    std::string names;
    const int32_t sex = AccountInt(rules::account::leaderKind);
    for (int32_t id : r.matches) {
      if (!names.empty()) names += ",";
      // The two leader ids stand for the player, but only the one matching the account's leader
      // kind (0 for the first, 1 for the second) gets the account name; the other keeps its table
      // name.
      const bool own = (id == rules::kFirstLeader && sex == 0) || (id == rules::kSecondLeader && sex == 1);
      // The player's own name is outside input inside a colour-tagged label: its brackets open no tag.
      names += own ? engine::render::EscapeMarkup(AccountName()) : CharText(id, "name");
    }
    SetLabel(kRecommend, Format(Msg(msg::recommend), {CharText(r.target, "name"), names}));
    // More than three names need more room, so the companion label moves down: three matches put
    // it at y 10, four at y -10.
    if (auto* l = ListItem<engine::ui::UILabel>(labels, kCompanion))
      l->gameObject()->SetLocalPosition({-171, r.matches.size() > 3 ? -10.0f : 10.0f, -15});
    return true;
  }

  // True when the action must stop: not enough stamina for `times` attacks (the buy pop-up opens).
  bool CheckStamina(int32_t times) {
    // Exactly enough is enough: at a cost of 6, ten attacks need 60, so 60 stamina passes and 59
    // opens the pop-up.
    if (Stamina() >= times * BattleInt(battleId_, column::costVp)) return false;
    OpenBuyStamina();
    return true;
  }

  void OnFight() {
    if (CheckStamina(1)) return;
    // A count of 0 asks for a real fight; the sweeps send their number of runs through the same
    // call.
    CallNetwork("SendStageBattle", {Value(battleId_), Value(0)});
    // The guide moves on only after the request has gone out, so a fight stopped for lack of
    // stamina leaves the guide step in place.
    if (GlobalInt(store::guideActive) > 0) NextGuideStep();
  }
  void OnSweepOnce() { Sweep(1); }
  void OnSweepTen() { Sweep(rules::kMaxSweepCount); }
  void Close() {
    if (ui::QoScirptBehaviour::HasHotUpdatePanel(key::PanelStageDetail))
      ui::QoScirptBehaviour::CloseHotUpdatePanel(key::PanelStageDetail, false);
  }

  int32_t battleId() const { return battleId_; }
  int32_t recommendRetries() const { return recommendRetries_; }

 private:
  // Shared start of both SetStage variants. It stops routines left from the stage shown before,
  // then stores the ids that the later steps and the buttons work from.
  void Begin(int32_t battleId) {
    if (auto* b = dsb()) b->StopAllRoutines();
    battleId_ = battleId;
    chapterId_ = BattleInt(battleId, column::chapter);
    SetLabel(kName, BattleText(battleId, "name"));
    SetLabel(kTarget, BattleText(battleId, "targetDesc"));
    SetLabel(kCost, BattleText(battleId, column::costVp));
    SetLabel(kPos, BattleText(battleId, "pos"));
    SetLabel(kDesc, BattleText(battleId, "desc"));
  }
  void Finish() {
    // The map's picture name without its extension, then the miniature's.
    std::string map = BattleText(battleId_, "map");
    // Cuts only a three-letter extension with something before it: "forest.jpg" becomes "forest",
    // while a name without a dot four places from its end is kept whole.
    if (map.size() > 4 && map[map.size() - 4] == '.') map = map.substr(0, map.size() - 4);
    const auto rect = BattleFloats(battleId_, "FB_minImage_rec");
    // The crop is used only when the table gives exactly four numbers; otherwise the values 0, 0,
    // 1, 1 show the whole picture and the list isn't indexed.
    const bool full = rect.size() == 4;
    LoadPicture(folder::BattleMap, map + "_Mini.jpg", ListItem<engine::ui::UITexture>(texs, kMiniMap),
                full ? rect[0] : 0, full ? rect[1] : 0, full ? rect[2] : 1, full ? rect[3] : 1);
    ShowDrops();
    // Runs after the texts, stars and drops have been set, so the tutorial step meets the panel in
    // its new state.
    RefreshTutorialStep();
  }
  void ShowPortrait(int32_t charId) {
    LoadPicture(folder::Char, CharText(charId, "headicon"), ListItem<engine::ui::UITexture>(texs, kPortrait));
  }
  void ShowDrops() {
    const StageDrops drops = DropsOfStage(battleId_);
    auto* server = net::AsRecord(ui::GlobalStore().GetObject(protocol::store::GlobalRecord, Value()));
    // A missing global record counts as no mark.
    const bool marked = server && server->GetInt("dropMark", 0) > 0;
    ShowDropCells(ListItem<engine::ui::UIGrid>(grids, kDrops), DropList(drops.fragment, drops.items, true, ShownItem),
                  marked);
  }
  // The level gate comes before stamina, so a player too low to sweep gets the tip and not the
  // offer to buy stamina.
  void Sweep(int32_t count) {
    if (Level() < rules::kSweepLevel) {
      Tip(Format(Msg(msg::sweepLevel), {std::to_string(rules::kSweepLevel)}));
      return;
    }
    if (CheckStamina(count)) return;
    CallNetwork("SendStageBattle", {Value(battleId_), Value(count)});
  }
  std::vector<int32_t> RecommendGenerals() const {
    // A stored recommendation list wins outright; it is not merged with the player's own generals.
    std::vector<int32_t> ids = IntList(ui::GlobalStore().GetObject(store::recommendGenerals, Value()));
    if (!ids.empty()) return ids;
    // Without a list of its own: the player's generals.
    Value generals = ui::GlobalStore().GetObject(protocol::store::PartnerMap, Value());
    if (generals.IsMap())
      for (const auto& [key, value] : generals.AsMap())
        if (auto* g = net::AsRecord(value)) ids.push_back(g->GetInt(protocol::field::partnerId, 0));
    return ids;
  }
  static std::string AccountName() {
    auto* account = protocol::StoredAccount();
    return account ? account->GetString(rules::account::nickName, "") : std::string();
  }
  void ShowLabel(size_t index, bool shown) {
    if (auto* l = ListItem<engine::ui::UILabel>(labels, index)) l->gameObject()->SetActive(shown);
  }

  // recommendRetries_ isn't cleared by Begin, so it outlives a change of stage.
  int32_t battleId_ = 0, chapterId_ = 0, recommendRetries_ = 0;
};

// ---- an elite or hard stage ----

class PanelChapterStages : public ui::PanelBase {
 public:
  static constexpr std::string_view kClassName = "PanelChapterStages";
  // kUnused keeps position 4 occupied so that kKind stays at 5.
  enum Label : size_t { kName, kCost, kAttempts, kPrevHint, kUnused, kKind };
  enum Tex : size_t { kMiniMap, kHead, kBackground };
  enum Grid : size_t { kDrops };
  // The stars must stay at 0 to 2, since ShowStage colours them by loop index and not by name.
  enum Sprite : size_t { kStar1, kStar2, kStar3, kLockA, kLockB, kOpenMark };
  enum Object : size_t { kPrev, kNext, kBossBadge, kSweepOnce, kSweepMany, kOpen, kLocked, kInfo, kBossGlow };

  void OnPanelInit() {
    ui::GlobalStore().LocalizeLabels(gameObject(), true);
    LoadPicture(folder::ChapterImg, picture::ChapterRuKouBg, ListItem<engine::ui::UITexture>(texs, kBackground));
    // The highest VIP level comes from the store, with 15 as the fallback; MakeOffer uses it to
    // choose between a VIP hint and a final refusal.
    maxVip_ = ui::GlobalStore().GetInt(store::maxVipLevel, 15);
  }
  void OnPanelShow() { RefreshTutorialStep(); }

  // Needs only the stage id: chapter, mode and record are looked up. The elite and hard entries
  // below take record and chapter from the caller and set the mode themselves.
  void SetStage(int32_t battleId) {
    if (auto* b = dsb()) b->StopAllRoutines();
    battleId_ = battleId;
    chapterId_ = BattleInt(battleId, column::chapter);
    mode_ = BattleInt(battleId, column::Map_Type);
    fbType_ = BattleInt(battleId, column::FB_Type);
    record_ = ChapterRecordValue(chapterId_);
    // Position within the chapter, counted from 1, so the matching entry of list_ is at stagePos_
    // - 1.
    stagePos_ = BattleInt(battleId, "pos");
    // The stage list feeds the arrows and is built only for elite (2) and hard (3).
    if (mode_ == 2 || mode_ == 3) list_ = ChapterStages(chapterId_, mode_);
    ShowStage(record_);
  }
  void SetEliteStage(const Value& record, int32_t battleId, int32_t chapterId) {
    Enter(2, record, battleId, chapterId);
  }
  void SetHardStage(const Value& record, int32_t battleId, int32_t chapterId) { Enter(3, record, battleId, chapterId); }

  // Fetches the record again so that the panel shows the store's present state. ShowStage writes
  // the attempts a second time for the current mode, so a hard stage ends up with the hard text.
  void RefreshFromRecords() {
    record_ = ChapterRecordValue(chapterId_);
    RefreshAttempts(2);
    ShowStage(record_);
  }

  // Redraws the whole panel for battleId_. Attempts, kind and boss marks are set before the record
  // is checked; the remaining widgets change only if the record is readable and belongs to
  // chapterId_.
  void ShowStage(const Value& recordValue) {
    RefreshAttempts(mode_);
    fbType_ = BattleInt(battleId_, column::FB_Type);
    SetLabel(kKind, Msg(fbType_ == 3 ? msg::kindBoss : msg::kindOther));
    Show(kBossGlow, fbType_ == 3), Show(kBossBadge, fbType_ == 3);
    auto* record = AsChapterRecord(recordValue, "PanelChapterStages.ShowStage");
    record_ = recordValue;
    if (!record || RecordChapterId(record) != chapterId_) return;
    // The generals themselves aren't drawn: ShowDrops only asks whether there are any.
    ShowDrops(CollectTeamGenerals());
    const int32_t boss = BattleInt(battleId_, "Boss_id");
    RefreshArrows();
    RefreshPrevStageHint();
    SetLabel(kName, BattleText(battleId_, "name"));
    SetLabel(kCost, BattleText(battleId_, column::costVp));
    std::string map = BattleText(battleId_, "map");
    if (map.size() > 4 && map[map.size() - 4] == '.') map = map.substr(0, map.size() - 4);
    LoadPicture(folder::BattleMap, map + "_Mini.jpg", ListItem<engine::ui::UITexture>(texs, kMiniMap), 0, 0, 1, 0.8f);
    LoadPicture(folder::Char, CharText(boss, "headicon"), ListItem<engine::ui::UITexture>(texs, kHead));
    // One look object decides everything about access below: open drives locks, name colour and
    // boss tint, sweep the two sweep buttons, and stars the star colours.
    const StageLook look =
        ChapterStageLook(battleId_, HighestStage(mode_), StageEntry(record, chapter::stageStars, battleId_));
    Show(kSweepOnce, look.sweep), Show(kSweepMany, look.sweep);
    ShowSprite(kLockA, !look.open), ShowSprite(kLockB, !look.open), ShowSprite(kOpenMark, look.open);
    if (auto* l = ListItem<engine::ui::UILabel>(labels, kName)) l->SetColor(look.open ? kYellow : kGrey);
    Show(kLocked, !look.open), Show(kOpen, look.open);
    Colour(ItemValue(texs, kHead), look.open ? kWhite : kBlack);
    SlideIn(true);
    // Unlike the normal panel, unearned stars stay visible in black: with two stars, the first two
    // are white and the third black.
    for (size_t i = 0; i < 3; ++i)
      Colour(ItemValue(sprites, i), static_cast<int32_t>(i) < look.stars ? kWhite : kBlack);
  }
  // Argument-free form of ShowStage, so that Step can call it by name after a delay with the
  // record already held.
  void ShowStageNow() { ShowStage(record_); }

  void ShowPrevStage() { Step(-1); }
  void ShowNextStage() { Step(1); }

  void OnFight() {
    // Order matters: a low-level player out of attempts gets a tip and stops here, while one of
    // sufficient level goes on to the stamina check and then to the reset offer.
    if (CheckEliteAttempts() || CheckStamina(1)) return;
    if (Attacks() > 2) {
      OfferReset();
      return;
    }
    CallNetwork("SendStageBattle", {Value(battleId_), Value(0)});
    if (GlobalInt(store::guideActive) > 0) NextGuideStep();
  }
  void OnSweepOnce() {
    // Each check ends the action in both modes: an offered reset is the player's next step, not a sweep.
    if (CheckEliteAttempts() || OfferHardReset() || CheckStamina(1)) return;
    CallNetwork("SendStageBattle", {Value(battleId_), Value(1)});
  }
  void OnSweepMany() {
    // The stamina multiple and the number of runs come from separate rules, so both have to be
    // kept in step when either changes.
    if (CheckEliteAttempts() || OfferHardReset() || CheckStamina(SweepManyStaminaTimes(fbType_))) return;
    // A count of 0 sends nothing, since the server call would read 0 as a real fight.
    if (const int32_t count = SweepManyCount(mode_, fbType_))
      CallNetwork("SendStageBattle", {Value(battleId_), Value(count)});
  }
  // Guards the offer for direct calls: with two or fewer attacks made there is nothing to reset
  // yet, and a tip says so.
  void OfferReset() {
    if (Attacks() <= 2) {
      Tip(Msg(msg::attemptsRemain));
      return;
    }
    MakeOffer();
  }
  // Called by name from the confirm box. Only the stage id is sent; the price shown in the box
  // isn't part of the request.
  void OnResetConfirmed() { CallNetwork("SendResetStage", {Value(battleId_)}); }
  // Called by name from the VIP box; it also closes the sweep results if they are open.
  void OpenChargeShop() {
    ShowOnMain(key::PanelChargeShop, {0, 0, -1350});
    TellMainCity(key::PanelChargeShop);
    if (ui::QoScirptBehaviour::HasHotUpdatePanel(key::PanelStageSweep))
      ui::QoScirptBehaviour::CloseHotUpdatePanel(key::PanelStageSweep, false);
  }
  // Asked by name by the sweep results when the third daily attack is reached.
  bool OfferHardReset() {
    // Stages with FB_Type 1 never get the offer here. True means the caller must stop, even when
    // MakeOffer showed only a tip.
    if (fbType_ == 1 || Attacks() != rules::kStageDailyAttacks) return false;
    MakeOffer();
    return true;
  }
  void Close() {
    if (ui::QoScirptBehaviour::HasHotUpdatePanel(key::PanelChapterStages))
      ui::QoScirptBehaviour::CloseHotUpdatePanel(key::PanelChapterStages, false);
  }

  int32_t battleId() const { return battleId_; }

 private:
  // All state has to be in place before ShowStage, which reads the mode, position and list;
  // fbType_ is missing here because ShowStage looks it up itself.
  void Enter(int32_t mode, const Value& record, int32_t battleId, int32_t chapterId) {
    mode_ = mode;
    if (auto* b = dsb()) b->StopAllRoutines();
    battleId_ = battleId;
    chapterId_ = chapterId;
    stagePos_ = BattleInt(battleId, "pos");
    list_ = ChapterStages(chapterId, mode);
    ShowStage(record);
  }

  // Reads the stored record on each call and not record_, so the checks follow the store even when
  // the panel hasn't been redrawn.
  int32_t Attacks() const {
    return StageEntry(AsChapterRecord(ChapterRecordValue(chapterId_), "PanelChapterStages"), chapter::stageAttacks,
                      battleId_);
  }

  void RefreshAttempts(int32_t mode) {
    auto* record = ChapterRecord(chapterId_);
    if (!record) return;
    const int32_t a = StageEntry(record, chapter::stageAttacks, battleId_);
    SetLabel(kAttempts, mode == 3 ? HardAttemptsText(a) : EliteAttemptsText(a));
  }

  void RefreshPrevStageHint() {
    // The first stage of a chapter has no predecessor to name.
    if (stagePos_ < 2) return;
    const int32_t prev = BattleInt(battleId_, "preBattleID");
    const std::string name = BattleText(prev, "name");
    if (name.empty()) return;
    // The number shown is the predecessor's position: on stage 4 the hint names stage 3.
    SetLabel(kPrevHint,
             Format(Msg(mode_ == 3 ? msg::prevHintHard : msg::prevHintElite), {std::to_string(stagePos_ - 1), name}));
    // Compares ids, which relies on stage ids rising with progress: the hint is red while the
    // highest stage of this mode lies below the predecessor.
    if (auto* l = ListItem<engine::ui::UILabel>(labels, kPrevHint))
      l->SetColor(prev <= HighestStage(mode_) ? kHintReached : kRed);
  }

  // The generals of every enemy team of the stage, each once.
  std::vector<int32_t> CollectTeamGenerals() const {
    std::vector<int32_t> out;
    for (int32_t team : StageTeams(battleId_)) {
      const std::string row = std::to_string(team);
      // Each team row has columns pos1 to pos5, each holding a list of ids; an absent cell counts
      // as empty. With pos1 = {4} and pos2 = {4, 9} the result is {4, 9}, in order of first
      // appearance.
      for (int n = 1; n <= 5; ++n)
        for (int32_t id : ui::GlobalStore()
                              .GetCsvIntList(ST_NpcTeam, row, "pos" + std::to_string(n))
                              .value_or(std::vector<int32_t>{}))
          if (std::find(out.begin(), out.end(), id) == out.end()) out.push_back(id);
    }
    return out;
  }

  void ShowDrops(const std::vector<int32_t>& generals) {
    auto* event = net::AsRecord(ui::GlobalStore().GetObject(protocol::store::HuoDongRecord, Value()));
    // Elite and the other modes look at different activity entries; a missing event record means
    // no double drops.
    const bool doubled = event && event->GetInt(mode_ == 2 ? "activity20" : "activity31", 0) > 0;
    const StageDrops drops = DropsOfStage(battleId_);
    ShowDropCells(ListItem<engine::ui::UIGrid>(grids, kDrops),
                  DropList(drops.fragment, drops.items, !generals.empty(), ShownItem), doubled);
  }

  // In a chapter of five stages, stage 1 shows only the next arrow, stage 3 both, and stage 5 only
  // the previous one.
  void RefreshArrows() {
    const int32_t count = static_cast<int32_t>(list_.size());
    if (stagePos_ == 1) {
      Show(kPrev, false);
      Show(kNext, count != 1);
    } else if (stagePos_ <= count) {
      Show(kPrev, true);
      Show(kNext, stagePos_ < count);
    }
  }

  void SlideIn(bool in) {
    if (auto* head = ListItem<engine::ui::UITexture>(texs, kHead)) {
      // Begin is given the end point, then the start is set explicitly so that the head crosses
      // the full distance wherever it stands: x -800 to -200 coming in, the reverse going out.
      auto* tween = engine::ui::TweenPosition::Begin(head->gameObject(), 0.25f, {in ? -200.0f : -800.0f, 60, 0});
      if (tween) tween->from = {in ? -800.0f : -200.0f, 60, 0};
    }
    if (auto* info = GameObjectAt(kInfo))
      if (auto* tween = info->GetComponent<engine::ui::TweenPosition>()) {
        tween->from = {150, in ? -200.0f : 0.0f, -1};
        tween->to = {150, in ? 0.0f : -200.0f, -1};
        // The info block reuses its own tween component, which may have finished earlier; without
        // the reset it would not run again from the new start.
        tween->ResetToBeginning();
        tween->PlayForward();
      }
  }

  void Step(int32_t by) {
    const int32_t count = static_cast<int32_t>(list_.size());
    // Stops at both ends of the chapter: with five stages, a step forward from 5 does nothing,
    // while one from 4 reads list_[4].
    if ((by < 0 && stagePos_ <= 1) || (by > 0 && stagePos_ >= count)) return;
    stagePos_ += by;
    SlideIn(false);
    battleId_ = list_[static_cast<size_t>(stagePos_ - 1)];
    // Stage id and position change at once, but the widgets follow 0.2 seconds later, once the old
    // content has mostly slid out. The name must match the one bound in RegisterStagePopups.
    if (auto* b = dsb()) b->MemberCallDelayed("ShowStageNow", {}, 0.2f);
  }

  bool CheckStamina(int32_t n) {
    if (Stamina() >= n * BattleInt(battleId_, column::costVp)) return false;
    OpenBuyStamina();
    return true;
  }
  // Stops only players below level 10 who have used the day's attacks; from level 10 on it returns
  // false, so the callers can offer a reset. No mode is tested, so it covers hard stages as well.
  bool CheckEliteAttempts() {
    if (Attacks() != rules::kStageDailyAttacks || Level() >= kEliteResetLevel) return false;
    Tip(Msg(msg::attemptsUsed));
    return true;
  }

  // Chooses the answer from VIP level, resets already made and the VIP maximum. The price depends
  // on the resets made so far, and the green part shows those left: with 5 allowed and 2 used it
  // reads 3/5.
  void MakeOffer() {
    const int32_t v = Vip();
    const int32_t r = StageEntry(ChapterRecord(chapterId_), chapter::stageResets, battleId_);
    const int32_t allowed = rules::ResetsForVip(v);
    switch (ResetOfferFor(v, r, maxVip_)) {
      case ResetOffer::Confirm:
        // The box gets a method name and this panel's behaviour, so the reset is requested only
        // once the player confirms.
        app::QoMain::ShowConfirmBoxForScript("OnResetConfirmed", kResetTitle,
                                             Format(Msg(msg::resetText), {std::to_string(rules::ResetCost(r)),
                                                                          "[00ff00]" + std::to_string(allowed - r) +
                                                                              "/" + std::to_string(allowed) + "[-]"}),
                                             Msg(msg::resetOk), "", dsb());
        break;
      case ResetOffer::Vip:
        app::QoMain::ShowConfirmBoxForScript(
            "OpenChargeShop", kResetTitle, Format(Msg(msg::vipText), {std::to_string(v)}), Msg(msg::vipOk), "", dsb());
        break;
      case ResetOffer::NoMore:
        Tip(Msg(msg::noMoreResets));
        break;
    }
  }

  void Show(size_t index, bool shown) {
    if (auto* o = GameObjectAt(index)) o->SetActive(shown);
  }
  void ShowSprite(size_t index, bool shown) {
    if (auto* s = ListItem<engine::ui::UISprite>(sprites, index)) s->gameObject()->SetActive(shown);
  }

  static constexpr int32_t kEliteResetLevel = 10;
  // mode_ is 2 for elite and 3 for hard; stagePos_ counts from 1.
  int32_t battleId_ = 0, chapterId_ = 0, mode_ = 2, fbType_ = 0, stagePos_ = 1, maxVip_ = 15;
  // Stage ids of the chapter in arrow order, indexed by stagePos_ - 1.
  std::vector<int32_t> list_;
  // Last record handed to ShowStage, kept for the delayed redraw after an arrow step.
  Value record_;
};

// Binds the methods by name for callers that know only strings. ShowStageNow, OnResetConfirmed and
// OpenChargeShop are called that way from this code too, so renaming one means changing its string
// in both places.
void RegisterStagePopups() {
  using engine::binding::ClassBinding;
  using D = PanelStageDetail;
  ClassBinding<D>(ui::RegisterNativePanel<D>(std::string(D::kClassName)))
      .Method("OnPanelInit", &D::OnPanelInit)
      .Method("SetStage", &D::SetStage)
      .Method("SetStageWithStars", &D::SetStageWithStars)
      .Method("RefreshStars", &D::RefreshStars)
      .Method("ShowStars", &D::ShowStars)
      .Method("ShowRecommendation", &D::ShowRecommendation)
      .Method("CheckStamina", &D::CheckStamina)
      .Method("OnFight", &D::OnFight)
      .Method("OnSweepOnce", &D::OnSweepOnce)
      .Method("OnSweepTen", &D::OnSweepTen)
      .Method("Close", &D::Close);
  using S = PanelChapterStages;
  ClassBinding<S>(ui::RegisterNativePanel<S>(std::string(S::kClassName)))
      .Method("OnPanelInit", &S::OnPanelInit)
      .Method("OnPanelShow", &S::OnPanelShow)
      .Method("SetStage", &S::SetStage)
      .Method("SetEliteStage", &S::SetEliteStage)
      .Method("SetHardStage", &S::SetHardStage)
      .Method("RefreshFromRecords", &S::RefreshFromRecords)
      .Method("ShowStage", &S::ShowStage)
      .Method("ShowStageNow", &S::ShowStageNow)
      .Method("ShowPrevStage", &S::ShowPrevStage)
      .Method("ShowNextStage", &S::ShowNextStage)
      .Method("OnFight", &S::OnFight)
      .Method("OnSweepOnce", &S::OnSweepOnce)
      .Method("OnSweepMany", &S::OnSweepMany)
      .Method("OfferReset", &S::OfferReset)
      .Method("OfferHardReset", &S::OfferHardReset)
      .Method("OnResetConfirmed", &S::OnResetConfirmed)
      .Method("OpenChargeShop", &S::OpenChargeShop)
      .Method("Close", &S::Close);
}

}  // namespace game::campaign
