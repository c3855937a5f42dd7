// PanelHeroShowcase: the recruit hall: the featured general by the schedule on its pedestal (a tap plays one of its
// attacks), the three kinds' draw buttons with their free-draw and token marks, the gold draws' next milestone
// reward and the kinds' rules.
#include <random>
#include <string>
#include <vector>

#include "app/Global.h"
#include "app/QoMain.h"
#include "boot/QoResourceManager.h"
#include "core/Logger.h"
#include "engine/Binding.h"
#include "engine/GameObject.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/ui/Grid.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Texture.h"
#include "game/generals/GeneralPanels.h"
#include "game/generals/PanelSupport.h"
#include "game/generals/ShowcaseSupport.h"
#include "game/home/HomePanels.h"
#include "game/minigames/HallRules.h"
#include "game/minigames/LotteryPanels.h"
#include "game/minigames/LotterySupport.h"
#include "game/protocol/ProtocolKeys.h"
#include "game/protocol/RedDotPass.h"
#include "game/rules/AccountKeys.h"
#include "game/rules/GeneralKeys.h"
#include "game/rules/LotteryRules.h"
#include "net/DynNetObject.h"
#include "ui/PanelInstance.h"
#include "ui/QoScirptBehaviour.h"

namespace game::minigames {

using core::Value;
namespace lr = rules::lottery;
namespace gk = rules::general;

namespace {

// The template's lists, by index.
enum HallTex : size_t { kBackground, kPedestal };
// Unscoped enums with a size_t base, so the values pass straight into the list lookups. Each is a
// position in the panel template's list: adding or reordering an entry here without the same
// change in the template makes every later name point at a different object.
enum HallObject : size_t {
  kFeatured,
  kModelHolder,
  kDescriptionLine,
  kBlinkHint,
  kHelpBox,
  kCoinPlate,
  kGoldPlate,
  kDetailLayer,  // hidden at start: nothing of the hall shows it
  kMilestoneCell,
};
enum HallLabel : size_t { kName, kDescription, kHelpFirst, kHelpSecond, kFirstTenHint, kMilestoneName, kMilestoneLeft };
enum HallSprite : size_t { kCoinMark, kGoldMark, kType, kAptitude, kTokenMark };
// Starts at 1 because the star row is the second grid in the template's list.
enum HallGrid : size_t { kStars = 1 };

// The coin and gold kinds' plates at the foot of the hall, either side of the pedestal.
constexpr engine::Vector3 kCoinKindAt{-278, -196, -10}, kGoldKindAt{278, -196, -10};
// kBlinkSeconds is the time between toggles, so a full on and off cycle of the blinking hint takes
// 4 seconds.
constexpr float kModelDelay = 0.1f, kRetryDelay = 0.1f, kBlinkSeconds = 2.0f, kDrawPanelZ = -1300;
// Depth given to the model's skeletons; attack and hurt effects are raised to this plus one, 41.
constexpr int kModelDepth = 40;
constexpr std::string_view kItemCell = "PanelItemShow";

}  // namespace

// Scripts and delayed calls reach the methods by the names bound in RegisterHeroShowcase. general_
// is the shared state: RefreshFeaturedGeneral sets it, PlaceModel checks against it, and the tick
// and AttackDemo read it.
class PanelHeroShowcase : public ui::PanelBase {
 public:
  void OnPanelInit() {
    ui::GlobalStore().LocalizeLabels(gameObject(), true);
    for (auto [tex, file] : {std::pair{kBackground, "JuYiTai_bg.jpg"}, std::pair{kPedestal, "taizi.png"}})
      if (auto* texture = ListItem<engine::ui::UITexture>(texs, tex))
        boot::QoResourceManager::LoadImage("DanAnShi", file, texture);
    if (auto* coin = GameObjectAt(kCoinPlate)) coin->SetLocalPosition(kCoinKindAt);
    if (auto* gold = GameObjectAt(kGoldPlate)) gold->SetLocalPosition(kGoldKindAt);
    ShowObject(kDetailLayer, false);
    ShowObject(kHelpBox, false);
  }
  // Runs the whole refresh on each show, so the featured general is chosen afresh, its old model
  // is dropped and a new one is spawned even when the general has not changed.
  void OnPanelShow() {
    generals::CallProcessNetwork("RefreshTutorialStep", {});
    RefreshFeaturedGeneral();
    RefreshFirstTenHint();
    RefreshMilestoneReward();
  }
  void OnPanelHide() { PlayNormalMusic(); }

  // The kinds' marks: tokens held as the main script left them at the last item update, or a free draw due.
  void RefreshMarks() {
    const bool coinTokens = generals::NetworkFlag(protocol::reddot::token4100Held),
               goldTokens = generals::NetworkFlag(protocol::reddot::token4101Held);
    // A wait under one second counts as due, so 0 or a negative remainder lights the mark as well.
    // Held tokens light it whatever the timer says.
    ShowSprite(kCoinMark, coinTokens || SecondsUntilEntry(lr::entry::coinFreeTime) < 1);
    ShowSprite(kGoldMark, goldTokens || SecondsUntilEntry(lr::entry::goldFreeTime) < 1);
    ShowSprite(kTokenMark, goldTokens);
  }
  void OnPanelTick(float dt) {
    RefreshMarks();
    RefreshFirstTenHint();
    auto* featured = GameObjectAt(kFeatured);
    // The hint blinks only while the default general is featured and visible; in every other case
    // the else branch keeps it hidden.
    if (general_ == lr::kDefaultFeatured && featured && featured->activeSelf()) {
      blink_ += dt;
      if (blink_ >= kBlinkSeconds) {
        // Restarts from zero rather than carrying the overshoot, so a long frame gives one toggle
        // and not several.
        blink_ = 0;
        if (auto* hint = GameObjectAt(kBlinkHint)) hint->SetActive(!hint->activeSelf());
      }
    } else {
      ShowObject(kBlinkHint, false);
    }
  }

  // Chooses the general, fills in the texts and sprites at once, and leaves the model to a delayed
  // PlaceModel. With the mask bit set the schedule decides; without it the default general shows,
  // unless the guide is active, when the featured block is hidden.
  void RefreshFeaturedGeneral() {
    auto account = generals::Account();
    const int32_t mask = account ? account->GetInt(rules::account::Mask, 0) : 0;
    // The cast to unsigned makes the shift bring in zeros even when the mask is negative. With no
    // account the mask is 0, which counts as not scheduled.
    const bool scheduled = (static_cast<uint32_t>(mask) >> lr::kFeaturedMaskBit) & 1u;
    int32_t general = 0;
    if (scheduled) {
      general = ScheduledGeneral();
    } else if (ui::GlobalStore().GetInt(generals::menustore::guideActive, 0) <= 0) {
      general = lr::kDefaultFeatured;
    } else {
      // Returns before general_ and model_ are touched, so both keep their earlier values while
      // the block is hidden.
      ShowObject(kFeatured, false);
      return;
    }
    // Set before the check for a general below 1, so that in that case AttackDemo refuses taps and
    // a PlaceModel still pending for an earlier general is discarded.
    general_ = general;
    ShowObject(kFeatured, true);
    if (auto* old = model_.Get()) app::QoMain::DestoryDelay(old, 0);
    // Cleared right away, so nothing uses the old model during the wait before PlaceModel stores
    // the new one.
    model_ = {};
    if (general < 1) {
      ShowObject(kFeatured, false);
      return;
    }
    SetLabel(kName, CharText(general, "name"));
    if (auto* type = ListItem<engine::ui::UISprite>(sprites, kType)) {
      type->SetSpriteName("type" + CharText(general, "Type"));
      type->MakePixelPerfect();
    }
    generals::CallProcessNetwork("SetAptitudeSprite", {Value(general), ItemValue(sprites, kAptitude)});
    const int32_t stars = generals::CharInt(general, "shengXing");
    if (auto* row = ListItem<engine::ui::UIGrid>(grids, kStars)) {
      int32_t i = 0;
      // Shows the first children up to the star count: with 3 stars, children 0, 1 and 2 are on
      // and the rest off. A count above the number of children simply shows them all.
      for (auto* star : row->gameObject()->children()) star->SetActive(i++ < stars);
    }
    // The description stays hidden until PlaceModel has set its text for the new general.
    ShowObject(kDescriptionLine, false);
    // The general travels with the call so PlaceModel can tell whether it is still the current one
    // when it runs.
    app::QoMain::CallLaterRealTime(dsb(), "PlaceModel", {Value(general)}, kModelDelay);
  }

  void PlaceModel(int32_t general) {
    if (general != general_) return;  // a later refresh chose another
    auto* holder = GameObjectAt(kModelHolder);
    if (!holder) return;
    // Two refreshes in quick succession for the same general both pass the check above; emptying
    // the holder first keeps the second call from leaving two models on the pedestal.
    app::Global::DestroyChildrenImmediate(holder);
    engine::GameObject* model = generals::SpawnShowcaseModel(holder, general, 0, 0, {0, 0, 0}, {1.5f, 1.5f, 1});
    generals::RaiseSkeletons(model, kModelDepth, true);
    model_ = engine::Handle<engine::GameObject>(model);
    // The general's description sits in the item table at its id plus 10000: general 25 reads row
    // 10025.
    SetLabel(kDescription, ui::GlobalStore().GetCsvString("ST_Item", std::to_string(general + 10000), "desc2"));
    ShowObject(kDescriptionLine, true);
    app::QoMain::PlaySound(CharText(general, "Char_Sound"));
  }

  // A tap on the model: one of its attacks with its effect and sound; taps while one plays do nothing.
  void AttackDemo() {
    if (busy_ || general_ < 1) return;
    busy_ = true;
    auto* skeleton = generals::ShowcaseSkeleton(model_.Get());
    if (!skeleton || !skeleton->state().GetCurrent(0)) {
      // Released before the retry is queued, because the retry enters through the same busy_ check
      // and would otherwise return at once. This covers a tap made before PlaceModel has run or
      // before the skeleton has an animation on track 0.
      busy_ = false;
      app::QoMain::CallLaterRealTime(dsb(), "AttackDemo", {}, kRetryDelay);
      return;
    }
    int32_t r = static_cast<int32_t>(random_() % 4);
    // Index 1 has no animation and is folded into 3, so of the four rolls one gives atk, one
    // skill_a and two skill_b.
    if (r == 1) r = 3;
    static constexpr std::string_view kAnimations[] = {"atk", "", "skill_a", "skill_b"};
    skeleton->state().SetAnimation(0, kAnimations[r], false);
    // Queued behind the attack on the same track and looped, so the model returns to its idle
    // motion instead of stopping on the attack's last frame.
    skeleton->state().AddAnimation(0, "relex", true, 0);
    const std::vector<int32_t> skills = generals::CharList(general_, "skills");
    // The same index picks the animation and the skill. A list too short for it gives 0: the
    // animation still plays, without effect or sound, and the busy time stays at 0.3 seconds.
    const int32_t skill = r < static_cast<int32_t>(skills.size()) ? skills[static_cast<size_t>(r)] : 0;
    float busyFor = 0.3f;
    if (skill != 0) {
      // The effect appears only for a general with at least five skills; the sound and the longer
      // busy time below apply to any nonzero skill.
      if (skills.size() > 4)
        if (auto* effect = generals::ShowcaseAttackEffect(skill, GameObjectAt(kModelHolder))) {
          generals::RaiseSkeletons(effect, kModelDepth + 1, true);
          effect->SetLocalPosition({0, -30, -150});
          effect->SetLocalScale({1.5f, 1.5f, 1});
        }
      const std::string row = std::to_string(skill);
      app::QoMain::PlaySound(ui::GlobalStore().GetCsvString(gk::ST_Skill, row, "SoundAtk"));
      // Taps stay blocked for the skill's effect time on top of the base: an effect time of 1.2
      // gives 1.5 seconds. A missing value adds nothing.
      busyFor += ui::GlobalStore().GetCsvFloat(gk::ST_Skill, row, "SkillEffectTime").value_or(0);
    }
    app::QoMain::CallLaterRealTime(dsb(), "EndDemo", {}, busyFor);
    generals::CallProcessNetwork("RefreshTutorialStep", {});
  }
  void EndDemo() { busy_ = false; }

  // Called by name with a skill id. A skill with no hurt effects listed is logged and skipped
  // before any spawn is tried.
  void ShowHitEffect(int32_t skill) {
    if (ui::GlobalStore().GetCsvStringList(gk::ST_Skill, std::to_string(skill), "EffectHurt").empty()) {
      core::Logger::LogError("effectHurts.Count==0 in" + std::to_string(skill));
      return;
    }
    if (auto* effect = generals::ShowcaseHurtEffect(skill, GameObjectAt(kModelHolder))) {
      effect->SetLocalPosition({230, -120, -350});
      generals::RaiseSkeletons(effect, kModelDepth + 1, true);
    }
  }

  // Finds the next milestone from the count of gold draws. When none is left the cell's parent is
  // hidden, taking the whole block with it, and the old texts are left as they are.
  void RefreshMilestoneReward() {
    const auto next = lr::NextMilestone(AccountEntry(lr::entry::goldDraws));
    auto* holder = GameObjectAt(kMilestoneCell);
    if (auto* milestone = holder ? holder->parent() : nullptr) milestone->SetActive(next.has_value());
    if (!next) return;
    ui::QoScirptBehaviour* cell = nullptr;
    // Reuses the item cell made by an earlier refresh. If no child carries the behaviour, cell
    // ends as null and a new one is made below, so repeated refreshes do not pile up cells.
    if (holder)
      for (auto* child : holder->children())
        if ((cell = child->GetComponent<ui::QoScirptBehaviour>())) break;
    if (!cell && holder) cell = ui::QoScirptBehaviour::NewInstance(kItemCell, holder, engine::Vector3{0, 0, -5});
    if (cell) {
      std::vector<Value> args{Value(next->item), Value(0), Value(3)};
      cell->MemberCall("SetData", args);
    }
    SetLabel(kMilestoneName, ItemName(next->item));
    SetLabel(kMilestoneLeft, Msg(msg::milestoneLeft, {std::to_string(next->left)}));
  }

  void OpenDraw(int32_t kind) {
    auto* draw =
        ui::QoScirptBehaviour::ShowHotUpdatePanel(panel::PanelDrawLotsEvent, home::MainLayer(), {0, 0, kDrawPanelZ});
    // If the panel could not be opened, the city is not told of a draw either.
    if (!draw) return;
    Value k(kind);
    draw->MemberCall("SetData", std::span<const Value>(&k, 1));
    TellCityDrawOpened();
  }
  void ShowHelp(int32_t kind) {
    auto* box = GameObjectAt(kHelpBox);
    if (!box) return;
    // The one box serves all three kinds and each press toggles it, so pressing another kind's
    // help while it is open closes it; the next press opens it with that kind's text.
    box->SetActive(!box->activeSelf());
    if (!box->activeSelf()) return;
    static constexpr std::string_view kTexts[3][2] = {
        {msg::helpCoin1, msg::helpCoin2}, {msg::helpGold1, msg::helpGold2}, {msg::helpLimit1, msg::helpLimit2}};
    // Kinds count from 1 and the table from 0. Values outside 1 to 3 are clamped to the nearest
    // row: 0 reads the first, 5 the third.
    const size_t k = static_cast<size_t>(std::clamp(kind, 1, 3) - 1);
    SetLabel(kHelpFirst, Msg(kTexts[k][0]));
    SetLabel(kHelpSecond, Msg(kTexts[k][1]));
  }

  void Close() {
    ui::QoScirptBehaviour::CloseHotUpdatePanel(panel::PanelHeroShowcase, false);
    TellCityClosed(panel::PanelHeroShowcase);
  }

  int32_t featuredGeneral() const { return general_; }

 private:
  // A missing template object is passed over, so callers need no null check of their own.
  void ShowObject(HallObject index, bool shown) const {
    if (auto* object = GameObjectAt(index)) object->SetActive(shown);
  }
  void ShowSprite(HallSprite index, bool shown) const {
    if (auto* sprite = ListItem<engine::ui::UISprite>(sprites, index)) sprite->gameObject()->SetActive(shown);
  }

  void RefreshFirstTenHint() {
    auto* label = ListItem<engine::ui::UILabel>(labels, kFirstTenHint);
    auto* hint = label ? label->gameObject() : nullptr;
    const bool shown = DailyEntry(lr::entry::firstTenUsed) == 0;
    // Runs every tick, so the object is touched only when its state really changes.
    if (hint && hint->activeSelf() != shown) hint->SetActive(shown);
  }

  // The schedule's general now: the device's clock against the dated rows, the server's age against the rest.
  static int32_t ScheduledGeneral() {
    std::vector<ScheduleRow> rows;
    // Row 1 also carries the highest row number. If it is missing the count is 0 and
    // FeaturedGeneral gets an empty list.
    const int32_t count = ui::GlobalStore().GetCsvInt(lr::ST_PmilkModel, "1", "MaxID").value_or(0);
    for (int32_t k = 1; k <= count; ++k) {
      const std::string key = std::to_string(k);
      // Rows are added in key order, and missing numbers become 0, so a gap in the table still
      // takes its place in the list.
      rows.push_back({ui::GlobalStore().GetCsvString(lr::ST_PmilkModel, key, "startDate"),
                      ui::GlobalStore().GetCsvInt(lr::ST_PmilkModel, key, "openWeekDay").value_or(0),
                      ui::GlobalStore().GetCsvInt(lr::ST_PmilkModel, key, "showMainIconTime").value_or(0),
                      ui::GlobalStore().GetCsvInt(lr::ST_PmilkModel, key, "model_id").value_or(0)});
    }
    auto server = net::AsRecord(ui::GlobalStore().GetObject(protocol::store::GlobalRecord, Value()));
    // Without a server record the opening time is passed on as 0.
    const int64_t opened = server ? server->GetInt64(protocol::reddot::serverOpenTime, 0) : 0;
    return FeaturedGeneral(rows, app::Global::GetNow(), opened);
  }

  int32_t general_ = lr::kDefaultFeatured;
  bool busy_ = false;
  float blink_ = 0;
  // A handle rather than a raw pointer; users test what Get returns before touching the model.
  engine::Handle<engine::GameObject> model_;
  // Fixed seed, so each new panel instance plays its attacks in the same order.
  std::minstd_rand random_{20260101};
};

void RegisterHeroShowcase() {
  using P = PanelHeroShowcase;
  // Several methods are bound twice, under a readable name and a short one, and both must lead to
  // the same code. PlaceModel, AttackDemo and EndDemo are also named as strings in the delayed
  // calls above, so renaming one here means changing it there.
  engine::binding::ClassBinding<P>(ui::RegisterNativePanel<P>(std::string(panel::PanelHeroShowcase)))
      .Method("OnPanelInit", &P::OnPanelInit)
      .Method("OnPanelShow", &P::OnPanelShow)
      .Method("OnPanelHide", &P::OnPanelHide)
      .Method("OnPanelTick", &P::OnPanelTick)
      .Method("RefreshFeaturedGeneral", &P::RefreshFeaturedGeneral)
      .Method("_WoTD", &P::RefreshFeaturedGeneral)
      .Method("RefreshMilestoneReward", &P::RefreshMilestoneReward)
      .Method("_M_06", &P::RefreshMilestoneReward)
      .Method("ShowHitEffect", &P::ShowHitEffect)
      .Method("_mLbc", &P::ShowHitEffect)
      .Method("PlaceModel", &P::PlaceModel)
      .Method("AttackDemo", &P::AttackDemo)
      .Method("_Acrt", &P::AttackDemo)
      .Method("EndDemo", &P::EndDemo)
      .Method("OpenCoinDraw", [](P& p) { p.OpenDraw(lr::kCoinDraw); })
      .Method("_qoBn", [](P& p) { p.OpenDraw(lr::kCoinDraw); })
      .Method("OpenGoldDraw", [](P& p) { p.OpenDraw(lr::kGoldDraw); })
      .Method("_u30c", [](P& p) { p.OpenDraw(lr::kGoldDraw); })
      .Method("OpenLimitedDraw", [](P& p) { p.OpenDraw(lr::kLimitedDraw); })
      .Method("_iKAz", [](P& p) { p.OpenDraw(lr::kLimitedDraw); })
      .Method("ShowCoinHelp", [](P& p) { p.ShowHelp(lr::kCoinDraw); })
      .Method("_TUIx", [](P& p) { p.ShowHelp(lr::kCoinDraw); })
      .Method("ShowGoldHelp", [](P& p) { p.ShowHelp(lr::kGoldDraw); })
      .Method("_jfLq", [](P& p) { p.ShowHelp(lr::kGoldDraw); })
      .Method("ShowLimitedHelp", [](P& p) { p.ShowHelp(lr::kLimitedDraw); })
      .Method("_QFq5", [](P& p) { p.ShowHelp(lr::kLimitedDraw); })
      // Members the main script and the result panel call that this hall has nothing to do for: its marks follow
      // the tick.
      .Method("_VccO", [](P&) {})
      .Method("HideButtonJump", [](P&) {})
      .Method("_7LCM", [](P&) {})
      .Method("Close", &P::Close)
      .Property("featuredGeneral", &P::featuredGeneral);
}

}  // namespace game::minigames
