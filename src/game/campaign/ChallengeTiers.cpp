// The challenge mode past the hub: PanelChallengeTiers (four tiers with pictures, drops, tries and cool-downs),
// its difficulty pop-up PopupChallengeLevels and the rows OneChallengeLevel that start a fight through the line-up
// or a sweep as a server-run fight.
#include <string>
#include <vector>

#include "app/Global.h"
#include "app/QoMain.h"
#include "boot/QoResourceManager.h"
#include "engine/Binding.h"
#include "engine/GameObject.h"
#include "engine/render/Types.h"
#include "engine/ui/Grid.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Texture.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/Widget.h"
#include "game/campaign/CampaignKeys.h"
#include "game/campaign/CampaignPanels.h"
#include "game/campaign/CampaignSupport.h"
#include "game/campaign/ModeRules.h"
#include "game/home/HomePanels.h"
#include "game/protocol/ItemsShops.h"
#include "game/protocol/ProtocolKeys.h"
#include "game/protocol/PvpProtocol.h"
#include "game/rules/AccountKeys.h"
#include "game/rules/ChallengeRules.h"
#include "net/DynNetObject.h"
#include "ui/PanelInstance.h"
#include "ui/QoScirptBehaviour.h"

namespace game::campaign {

using core::Value;

namespace {

// Lets the player pick one of four tiers, then a difficulty, and starts the fight or the sweep.
// The chosen tier lives in selected_, which OnTier sets through SelectTier after a level check;
// ShowTier and OnPanelTick draw from it, and OnChallenge passes it to the pop-up. The pop-up turns
// the tier into six level ids, and each row works out from its id whether it is locked or can be
// swept. Tries and cool-downs are read from the account each time they are needed. A fight reaches
// the formation screen through values in the global store, so these are written before that screen
// opens.
constexpr std::string_view kFolder = "TiaoZhan";
// The line-up is the formation screen's, which reads its prepared fight's target under "pendingBattleTarget".
constexpr std::string_view kPanelFormation = "PanelFormation", kBattleTarget = "pendingBattleTarget",
                           kPanelTitleTextPopup = "PanelTitleTextPopup";
// kChallengeBattle is the battle type for both ways in, the line-up and the sweep.
constexpr int32_t kTiers = 4, kChallengeBattle = 1;
const engine::render::Color kWhite{1, 1, 1, 1}, kBlack{0.2f, 0.2f, 0.2f, 1}, kYellow{1, 0.85f, 0.2f, 1},
    kGrey{0.5019608f, 0.5019608f, 0.5019608f, 1};

// Rows are numbered 10 * tier + difficulty, so row 23 is difficulty 3 of tier 2. A missing cell
// reads as 0.
int32_t TierCell(int32_t row, std::string_view column) {
  return ui::GlobalStore().GetCsvInt(rules::challenge::kTable, std::to_string(row), column).value_or(0);
}
std::string TierText(int32_t row, std::string_view column) {
  return ui::GlobalStore().GetCsvString(rules::challenge::kTable, std::to_string(row), column);
}
// A tier opens at the level of its first row, the one with difficulty 0.
int32_t TierLevel(int32_t tier) {
  return TierCell(10 * tier, "lv");
}
// Tiers 1 to 4 are counted under entries "13" to "16". Without an account nothing counts as used.
int32_t TriesUsed(int32_t tier) {
  auto* account = protocol::StoredAccount();
  return account ? account->GetMapInt(rules::account::buyToday, std::to_string(tier + 12), 0) : 0;
}
// Seconds of the tier's cool-down left (0 when over or never started).
int32_t CoolDownLeft(int32_t tier) {
  auto* account = protocol::StoredAccount();
  const int32_t end = account ? account->GetMapInt(rules::account::times, std::to_string(tier + 6), 0) : 0;
  // Returns before the cast below, which would turn a negative end time into a huge unsigned one.
  if (end <= 0) return 0;
  auto left = app::Global::SecondsBetween(static_cast<uint32_t>(end), app::Global::GetNow());
  // A failed difference or one already past gives 0, so callers can test for less than 1 and never
  // see a negative time.
  return left && *left > 0 ? *left : 0;
}
// 125 seconds read "02:05". Minutes are not split into hours, so 3600 gives "60:00", and even the
// largest int32_t fits the 16 characters.
std::string MinutesSeconds(int32_t seconds) {
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d", seconds / 60, seconds % 60);
  return text;
}
// Accepts null, so the result of a lookup can be passed straight in without a test at each call.
void ShowObject(engine::GameObject* object, bool shown) {
  if (object) object->SetActive(shown);
}
void Tint(engine::ui::Widget* widget, const engine::render::Color& color) {
  if (widget) widget->SetColor(color);
}

}  // namespace

// No tier is selected at first, and the methods that draw a tier return early until one is. Tiers
// are counted from 1, while lists and toggles are counted from 0.
class PanelChallengeTiers : public ui::PanelBase {
 public:
  static constexpr std::string_view kClassName = "PanelChallengeTiers";
  enum Tex : size_t { kPicture, kBand, kBackground };
  enum Grid : size_t { kTierButtons, kDrops };
  enum Label : size_t { kTries, kCoolDown, kUnlock1 };
  // The names ending in 1 mark the first of four neighbouring slots, reached as kRedDot1 + t - 1.
  // Red dots take 1 to 4, icons 5 to 8 and frames 9 to 12, so an extra sprite in between would
  // shift the rest.
  enum Sprite : size_t { kTitlePlate, kRedDot1 = 1, kIcon1 = 5, kFrame1 = 9 };
  enum Object : size_t { kChallengeGroup, kCoolDownGroup, kCover1 };

  void OnPanelInit() {
    ui::GlobalStore().LocalizeLabels(gameObject(), true);
    LoadPicture(kFolder, "bandi.png", ListItem<engine::ui::UITexture>(texs, kBand));
    LoadPicture(folder::ChapterImg, picture::ChapterRuKouBg, ListItem<engine::ui::UITexture>(texs, kBackground));
    const auto toggles = Toggles();
    // Only four toggles are wired, because there are only the four methods OnTier1 to OnTier4 to
    // receive them.
    for (size_t i = 0; i < toggles.size() && i < kTiers; ++i) {
      toggles[i]->gameObject()->SetActive(true);
      // Allows all toggles to be off. RecheckSelected needs this when a locked tier is clicked
      // before any tier was selected.
      toggles[i]->optionCanBeNone = true;
      toggles[i]->SetRadioButtonRoot(TierGrid());
      // The receiver is found by name, so "OnTier1" to "OnTier4" must match the strings in
      // RegisterChallengeTiers.
      toggles[i]->SetEventReceiver(engine::Handle<engine::Component>(dsb()), "OnTier" + std::to_string(i + 1));
    }
    for (int32_t t = 1; t <= kTiers; ++t) {
      const int32_t need = TierLevel(t);
      SetLabel(kUnlock1 + t - 1, Format(Msg(msg::challengeUnlock), {std::to_string(need)}));
      const bool reached = Level() >= need;
      // The level test is made here because Playable looks only at tries and cool-down.
      ShowObject(SpriteObject(kRedDot1 + t - 1), reached && Playable(t));
      Tint(ListItem<engine::ui::UISprite>(sprites, kIcon1 + t - 1), reached ? kWhite : kBlack);
      Tint(ListItem<engine::ui::UISprite>(sprites, kFrame1 + t - 1), reached ? kWhite : kBlack);
      ShowObject(GameObjectAt(kCover1 + t - 1), !reached);
    }
    if (auto* grid = ListItem<engine::ui::UIGrid>(grids, kTierButtons)) grid->repositionNow = true;
    // Starts hidden, and OnChallenge reads this state as "no cool-down" until a tick shows the
    // group.
    ShowObject(GameObjectAt(kCoolDownGroup), false);
  }
  void OnPanelShow() { ShowTries(); }
  void OnPanelHide() {
    if (ui::QoScirptBehaviour::FindHotUpdatePanel(protocol::shops::PanelShop))
      ui::QoScirptBehaviour::CloseHotUpdatePanel(protocol::shops::PanelShop, false);
  }

  // There is one method per toggle because the event brings only the on or off state and not which
  // toggle sent it.
  void OnTier1(bool on) { OnTier(1, on); }
  void OnTier2(bool on) { OnTier(2, on); }
  void OnTier3(bool on) { OnTier(3, on); }
  void OnTier4(bool on) { OnTier(4, on); }

  void SelectTier(int32_t tier) {
    // A repeated choice of the same tier stops here, so the picture and the drops are not built
    // again.
    if (tier == selected_ || tier < 1 || tier > kTiers) return;
    selected_ = tier;
    // Clears the old tier's drops at once, as the new ones come only with the delayed ShowTier.
    ShowItemCells(ListItem<engine::ui::UIGrid>(grids, kDrops), {}, {});
    // ShowTier takes the tier from selected_ when it runs and not from this call. After two quick
    // choices both calls draw the later tier.
    if (auto* b = dsb()) b->MemberCallDelayed("ShowTier", {}, 0);
    // Switches the challenge and cool-down groups to the new tier immediately, which OnChallenge
    // relies on.
    OnPanelTick(0);
  }
  void ShowTier() {
    if (selected_ < 1) return;
    // The picture files count from 0, so tier 1 loads the one ending in _0.
    LoadPicture(kFolder, "TiaoZhanBg20180324_" + std::to_string(selected_ - 1) + ".png",
                ListItem<engine::ui::UITexture>(texs, kPicture));
    std::vector<int32_t> drops;
    // The drops shown for a tier are those of its last difficulty: tier 2 reads row 25. A failed
    // read leaves the list empty.
    if (auto list = ui::GlobalStore().GetCsvIntList(rules::challenge::kTable, std::to_string(10 * selected_ + 5),
                                                    "dropItemIds"))
      drops = list.value();
    // The counts are all 0, one for each drop, so the two lists have the same length.
    ShowItemCells(ListItem<engine::ui::UIGrid>(grids, kDrops), drops, std::vector<int32_t>(drops.size(), 0), 3, 0.65f,
                  true);
    if (auto* grid = TierGrid()) {
      const auto names = grid->GetComponentsInChildren<engine::ui::UILabel>(true);
      for (size_t i = 0; i < names.size() && i < kTiers; ++i)
        names[i]->SetColor(static_cast<int32_t>(i) + 1 == selected_ ? kYellow : kWhite);
    }
    ShowTries();
  }
  void ShowTries() {
    // OnPanelShow may call this before a tier is chosen, and then the label is left alone.
    if (selected_ < 1) return;
    SetLabel(kTries, std::to_string(rules::challenge::kTriesADay - TriesUsed(selected_)) + "/" +
                         std::to_string(rules::challenge::kTriesADay));
  }
  // The same redraw under the name the difficulty rows call after a sweep.
  void RefreshAttempts() { ShowTries(); }
  // Puts the toggles back in line with selected_ after a refused click. With selected_ still 0 no
  // toggle matches, and all go off.
  void RecheckSelected() {
    const auto toggles = Toggles();
    for (size_t i = 0; i < toggles.size(); ++i) toggles[i]->Set(static_cast<int32_t>(i) + 1 == selected_, false);
  }
  // The index counts from 0, so 2 checks the toggle wired to OnTier3. Values outside the list are
  // ignored.
  void CheckTier(int32_t index) {
    const auto toggles = Toggles();
    if (index >= 0 && index < static_cast<int32_t>(toggles.size())) toggles[static_cast<size_t>(index)]->Set(true);
  }

  // Redraws the dots of the tiers, but switches the two groups only for the selected one. The
  // elapsed time is not used, as the time left is worked out from the clock.
  void OnPanelTick(float) {
    if (selected_ < 1) return;
    for (int32_t t = 1; t <= kTiers; ++t) {
      const int32_t left = CoolDownLeft(t);
      const bool chosen = t == selected_;
      if (left < 1) {
        // A tier the player has not reached is passed over here, so its dot stays hidden as
        // OnPanelInit left it.
        if (Level() >= TierLevel(t))
          ShowObject(SpriteObject(kRedDot1 + t - 1), rules::challenge::kTriesADay - TriesUsed(t) > 0);
        if (chosen) {
          ShowObject(GameObjectAt(kCoolDownGroup), false);
          ShowObject(GameObjectAt(kChallengeGroup), true);
        }
      } else {
        ShowObject(SpriteObject(kRedDot1 + t - 1), false);
        if (chosen) {
          SetLabel(kCoolDown, MinutesSeconds(left));
          ShowObject(GameObjectAt(kCoolDownGroup), true);
          ShowObject(GameObjectAt(kChallengeGroup), false);
        }
      }
    }
  }

  void OnChallenge() {
    if (GlobalInt(store::guideActive) > 0) NextGuideStep();
    if (selected_ < 1) return;
    // Judges the cool-down by what is on screen and not by a new calculation. It depends on
    // OnPanelTick having set the group for the selected tier, as SelectTier makes sure.
    auto* coolDown = GameObjectAt(kCoolDownGroup);
    if (coolDown && coolDown->activeSelf()) {
      Tip(Msg(msg::challengeCooling));
      return;
    }
    // Uses <= 0 and not == 0, so a used count above the daily limit is refused as well.
    if (rules::challenge::kTriesADay - TriesUsed(selected_) <= 0) {
      Tip(Msg(msg::challengeNoTries));
      return;
    }
    if (auto* popup = ShowOnPop(protocol::pvp::PopupChallengeLevels, {0, 0, -100})) {
      Value tier(selected_);
      popup->MemberCall("SetData", std::span<const Value>(&tier, 1));
    }
  }
  void OnRank() {
    // Tiers 1 to 4 ask for rank lists 8 to 11, and nothing is sent while no tier is selected.
    if (selected_ >= 1) CallNetwork("SendRankListRequest", {Value(selected_ + 7), Value(1)});
  }
  void OnRule() {
    // Works without a selection too, by falling back to tier 1 and its row 10. Tier 3 reads row
    // 30.
    const int32_t row = 10 * (selected_ < 1 ? 1 : selected_);
    if (auto* popup = ShowOnPop(kPanelTitleTextPopup, {0, 0, -200})) {
      const std::vector<Value> args{Value(TierText(row, "name")), Value(TierText(row, "rule"))};
      popup->MemberCall("SetData", args);
    }
  }
  void Close() {
    ui::QoScirptBehaviour::CloseHotUpdatePanel(kClassName, false);
    if (auto* city = ui::QoScirptBehaviour::FindHotUpdatePanel(key::MainCityPanel)) {
      Value name{std::string(kClassName)};
      city->MemberCall("OnPanelClosed", std::span<const Value>(&name, 1));
    }
  }

  int32_t selected() const { return selected_; }

 private:
  void OnTier(int32_t tier, bool on) {
    // The toggle that goes off reports here as well, and only the one that goes on may select a
    // tier.
    if (!on) return;
    const int32_t need = TierLevel(tier);
    if (Level() < need) {
      Tip(Format(Msg(msg::challengeUnlock), {std::to_string(need)}));
      // By now the clicked toggle is already on. The correction is delayed so that it comes after
      // this toggle event has finished.
      if (auto* b = dsb()) b->MemberCallDelayed("RecheckSelected", {}, 0);
      return;
    }
    SelectTier(tier);
    const auto toggles = Toggles();
    for (size_t i = 0; i < toggles.size(); ++i) {
      auto* button = toggles[i]->gameObject();
      const bool chosen = static_cast<int32_t>(i) + 1 == tier;
      // Children 3 and 4 are the button's chosen and unchosen looks, and just one of them is
      // active. A button with fewer than five children is left as it is.
      if (button->children().size() > 4) {
        button->children()[3]->SetActive(chosen);
        button->children()[4]->SetActive(!chosen);
      }
    }
    if (tier > 1 && GlobalInt(store::guideActive) > 0) NextGuideStep();
  }
  // Leaves out the level, which callers have to check themselves. The hub card's AnyTierPlayable
  // applies the same rule for tries and cool-down, so a change here belongs there too.
  static bool Playable(int32_t tier) {
    return rules::challenge::kTriesADay - TriesUsed(tier) >= 1 && CoolDownLeft(tier) < 1;
  }
  engine::GameObject* TierGrid() const {
    auto* grid = ListItem<engine::ui::UIGrid>(grids, kTierButtons);
    return grid ? grid->gameObject() : nullptr;
  }
  // Position i in the result stands for tier i + 1 throughout this class, so the order of the
  // buttons under the grid matters.
  std::vector<engine::ui::UIToggle*> Toggles() const {
    auto* grid = TierGrid();
    return grid ? grid->GetComponentsInChildren<engine::ui::UIToggle>(true) : std::vector<engine::ui::UIToggle*>{};
  }
  engine::GameObject* SpriteObject(size_t index) const {
    auto* s = ListItem<engine::ui::UISprite>(sprites, index);
    return s ? s->gameObject() : nullptr;
  }

  // The selected tier, 1 to 4, or 0 while none is chosen.
  int32_t selected_ = 0;
};

// The difficulty pop-up: a tier's six rows, built at once.
class PopupChallengeLevels : public ui::PanelBase {
 public:
  static constexpr std::string_view kClassName = protocol::pvp::PopupChallengeLevels;
  enum Label : size_t { kTitle };
  enum Grid : size_t { kRows };

  void OnPanelInit() { ui::GlobalStore().LocalizeLabels(gameObject(), true); }
  void SetData(int32_t tier) {
    // A tier out of range falls back to 1, so the rows built below always exist as tier and
    // difficulty numbers.
    tier_ = tier < 1 || tier > kTiers ? 1 : tier;
    SetLabel(kTitle, TierText(10 * tier_, "name"));
    auto* grid = ListItem<engine::ui::UIGrid>(grids, kRows);
    if (!grid) return;
    // Old rows go immediately and not at some later moment, so a second SetData leaves six rows in
    // the grid and not twelve during the layout.
    app::Global::DestroyChildrenImmediate(grid->gameObject());
    for (int32_t d = 0; d < 6; ++d) {
      auto* row = ui::QoScirptBehaviour::NewInstance(key::OneChallengeLevel, grid->gameObject(), engine::Vector3{});
      if (!row) continue;
      if (auto* o = row->gameObject()) o->SetName("OneChallengeLevel" + std::to_string(d));
      // Tier 3 gives the ids 30 to 35, which are also the row numbers in the challenge table.
      Value id(10 * tier_ + d);
      row->MemberCall("SetData", std::span<const Value>(&id, 1));
    }
    grid->repositionNow = true;
  }
  void Close() { ui::QoScirptBehaviour::CloseHotUpdatePanel(kClassName, false); }
  int32_t tier() const { return tier_; }

 private:
  int32_t tier_ = 1;
};

// The level id carries everything the row needs: its tens are the tier and its last digit the
// difficulty. SetData must run before a click or a sweep can have any effect beyond a tip.
class OneChallengeLevel : public ui::PanelBase {
 public:
  static constexpr std::string_view kClassName = "OneChallengeLevel";
  enum Tex : size_t { kDifficulty, kDifficultyName, kUnused, kKind };
  enum Label : size_t { kDrop };
  enum Sprite : size_t { kLock, kNextMark };
  enum Object : size_t { kSweepButton };

  void OnPanelInit() { ui::GlobalStore().LocalizeLabels(gameObject(), true); }
  void SetData(int32_t levelId) {
    id_ = levelId;
    const int32_t difficulty = levelId % 10;
    auto* account = protocol::StoredAccount();
    const int32_t progress =
        account ? account->GetMapInt(rules::account::values, rules::challenge::kProgressEntry, 0) : 0;
    // The rule gets the needed level, the player's level and the stored progress, and answers with
    // the three states the row shows: locked, sweepable and next.
    const auto look = ChallengeLevel(levelId, TierCell(levelId, "lv"), Level(), progress);
    locked_ = look.locked;
    sweepable_ = look.sweepable;
    auto* picture = ListItem<engine::ui::UITexture>(texs, kDifficulty);
    LoadPicture(kFolder, "TiaoZhanNanDu" + std::to_string(difficulty) + ".png", picture);
    SetLabel(kDrop, Format(Msg(msg::challengeDrop), {std::to_string(TierCell(levelId, "dropValue"))}));
    LoadPicture("ZhiYinMuBiao", std::string(ChallengeKindPicture(levelId)) + ".png",
                ListItem<engine::ui::UITexture>(texs, kKind));
    // Set before the early return below, so a locked row has its sweep button updated too.
    ShowObject(GameObjectAt(kSweepButton), sweepable_);
    // A locked row keeps only the grey picture, the lock, the drop text and the kind picture. The
    // difficulty name, next mark and glow are not touched on this path.
    if (locked_) {
      Tint(picture, kGrey);
      ShowObject(SpriteObject(kLock), true);
      return;
    }
    Tint(picture, kWhite);
    LoadPicture(kFolder, "TiaoZhanNanDuZi" + std::to_string(difficulty) + ".png",
                ListItem<engine::ui::UITexture>(texs, kDifficultyName));
    ShowObject(SpriteObject(kLock), false);
    ShowObject(SpriteObject(kNextMark), look.next);
    // At most one glow exists per row. It is removed when the row is no longer the next one, and
    // created only if the handle finds none alive, so repeated SetData calls do not stack effects.
    if (!look.next) {
      if (auto* glow = glow_.Get()) app::QoMain::DestoryDelay(glow, 0);
      glow_ = {};
    } else if (!glow_.Get()) {
      glow_ = engine::Handle<engine::GameObject>(
          boot::QoResourceManager::LoadEffect(kGlowEffect, gameObject(), {0, 0, -5}));
    }
  }

  void OnPanelClick() {
    if (locked_) {
      Tip(Format(Msg(msg::challengeUnlock), {std::to_string(TierCell(id_, "lv"))}));
      return;
    }
    // These values hand the fight over to the screens that follow, so they are all written before
    // the formation panel is shown.
    SetGlobalInt(store::challengeTierMode, ChallengeTierMode(id_));
    SetGlobalInt(protocol::pvp::pendingTeamBattleFlag, 1);
    SetGlobalInt(protocol::pvp::pendingTeamBattleType, kChallengeBattle);
    SetGlobalInt(store::challengeLevelId, id_);
    // The formation screen names its prepared fight's target after the line-up.
    Value target = Value::MakeList();
    target.AsList().push_back(Value(id_));
    ui::GlobalStore().SetObject(kBattleTarget, target);
    if (ShowOnMain(kPanelFormation, {0, 0, -200})) TellMainCity(kPanelFormation);
    // Comes last because the pop-up holds this very row, and nothing of the row is used after the
    // call.
    ui::QoScirptBehaviour::CloseHotUpdatePanel(protocol::pvp::PopupChallengeLevels, false);
  }
  void Sweep() {
    if (!sweepable_) return;
    Value values = Value::MakeList();
    values.AsList().push_back(Value(id_));
    // The request carries eight numbers: the level id, six zeros and a 1. Level 23 is sent as 23,
    // 0, 0, 0, 0, 0, 0, 1.
    for (int i = 0; i < 6; ++i) values.AsList().push_back(Value(0));
    values.AsList().push_back(Value(1));
    // The pop-up stays until the result: a result that comes while it is shown is the sweep's (close-only).
    CallNetwork("RequestServerBattle", {Value(kChallengeBattle), values});
    // The tries are redrawn half a second after the request, from whatever the account holds by
    // then. If the tiers panel is not found, nothing is scheduled.
    if (auto* tiers = ui::QoScirptBehaviour::FindHotUpdatePanel(PanelChallengeTiers::kClassName))
      tiers->MemberCallDelayed("RefreshAttempts", {}, 0.5f);
  }

  bool locked() const { return locked_; }
  bool sweepable() const { return sweepable_; }

 private:
  static constexpr std::string_view kGlowEffect = "Glow_TiaoZhan.p";
  engine::GameObject* SpriteObject(size_t index) const {
    auto* s = ListItem<engine::ui::UISprite>(sprites, index);
    return s ? s->gameObject() : nullptr;
  }
  int32_t id_ = 0;
  // Starts locked and not sweepable, so a click before SetData cannot start a fight and Sweep does
  // nothing.
  bool locked_ = true, sweepable_ = false;
  // A handle, because the effect may be gone before the row is. SetData asks it whether the glow
  // is still alive.
  engine::Handle<engine::GameObject> glow_;
};

// The toggle events and delayed calls look methods up by these strings, among them OnTier1 to
// OnTier4, ShowTier, RecheckSelected and RefreshAttempts. One left out here could not be found by
// name.
void RegisterChallengeTiers() {
  using engine::binding::ClassBinding;
  using T = PanelChallengeTiers;
  ClassBinding<T>(ui::RegisterNativePanel<T>(std::string(T::kClassName)))
      .Method("OnPanelInit", &T::OnPanelInit)
      .Method("OnPanelShow", &T::OnPanelShow)
      .Method("OnPanelHide", &T::OnPanelHide)
      .Method("OnPanelTick", &T::OnPanelTick)
      .Method("OnTier1", &T::OnTier1)
      .Method("OnTier2", &T::OnTier2)
      .Method("OnTier3", &T::OnTier3)
      .Method("OnTier4", &T::OnTier4)
      .Method("SelectTier", &T::SelectTier)
      .Method("ShowTier", &T::ShowTier)
      .Method("ShowTries", &T::ShowTries)
      .Method("RefreshAttempts", &T::RefreshAttempts)
      .Method("RecheckSelected", &T::RecheckSelected)
      .Method("CheckTier", &T::CheckTier)
      .Method("OnChallenge", &T::OnChallenge)
      .Method("OnRank", &T::OnRank)
      .Method("OnRule", &T::OnRule)
      .Method("Close", &T::Close)
      .Property("selected", &T::selected);
  using P = PopupChallengeLevels;
  ClassBinding<P>(ui::RegisterNativePanel<P>(std::string(P::kClassName)))
      .Method("OnPanelInit", &P::OnPanelInit)
      .Method("SetData", &P::SetData)
      .Method("Close", &P::Close)
      .Property("tier", &P::tier);
  using L = OneChallengeLevel;
  ClassBinding<L>(ui::RegisterNativePanel<L>(std::string(L::kClassName)))
      .Method("OnPanelInit", &L::OnPanelInit)
      .Method("SetData", &L::SetData)
      .Method("OnPanelClick", &L::OnPanelClick)
      .Method("Sweep", &L::Sweep)
      .Property("locked", &L::locked)
      .Property("sweepable", &L::sweepable);
}

}  // namespace game::campaign
