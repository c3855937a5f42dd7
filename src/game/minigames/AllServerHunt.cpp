// The all-server hunt: PanelAllServerHunt shows the chain of ten beasts (previous, current, next), the current one's
// health, the attacks left and their purchase, the alliance's evidence bar over ten tier boxes
// (PanelNationalCollectBox) whose pop-up (OneQuanMingRewardRow) claims a reached tier, the first three alliances and
// the ranking view (OneHuntRankView); a fight's result plays the beast change and the evidence pop-up
// (PanelHuntEvidence) once the panel is back in view.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "app/Global.h"
#include "app/QoMain.h"
#include "boot/QoResourceManager.h"
#include "core/Logger.h"
#include "engine/Binding.h"
#include "engine/GameObject.h"
#include "engine/ui/ClipAnimation.h"
#include "engine/ui/Grid.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollBar.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Texture.h"
#include "game/activities/ActivityKeys.h"
#include "game/generals/PanelSupport.h"
#include "game/home/HomePanels.h"
#include "game/minigames/LotteryPanels.h"
#include "game/minigames/LotterySupport.h"
#include "game/protocol/ProtocolKeys.h"
#include "game/rules/AccountKeys.h"
#include "game/rules/HuntRules.h"
#include "net/DynNetObject.h"
#include "ui/PanelInstance.h"
#include "ui/QoScirptBehaviour.h"

namespace game::minigames {

using core::Value;
using generals::PathWidgets;
namespace hr = rules::hunt;

namespace {

constexpr std::string_view kPanel = "PanelAllServerHunt", kBox = "PanelNationalCollectBox",
                           kTierPopup = "OneQuanMingRewardRow", kRankView = "OneHuntRankView",
                           kEvidence = "PanelHuntEvidence", kFormation = "PanelFormation",
                           kRewardPopup = "PanelGetRewardsShow", kRankRewards = "PanelHuoDongPersonalRankReward",
                           kPack = "QuanMingJiXion", kClip1 = "QuanmingJiXionAni1", kClip2 = "QuanmingJiXionAni2";
constexpr std::string_view kBgMain = "QuanMinXuanShangDi.png", kBgDi = "quanMingJiXiongbg_di.png",
                           kBgTop = "quanMingJiXiongbg_top20180324.png", kBgDark = "bg_an20180324.png";
namespace hmsg {
constexpr std::string_view attacks = "MSG_HUNT_ATTACKS", buyFirst = "MSG_HUNT_BUY_FIRST",
                           buyAgain = "MSG_HUNT_BUY_AGAIN", noDiamonds = "MSG_HUNT_NO_DIAMONDS",
                           glow = "MSG_HUNT_BOX_GLOW", notReached = "MSG_HUNT_TIER_NOT_REACHED",
                           claimable = "MSG_HUNT_TIER_CLAIM", claimed = "MSG_HUNT_TIER_CLAIMED",
                           attack = "MSG_HUNT_ATTACK", buyAttack = "MSG_HUNT_BUY_ATTACK";
}
// The formation's fight: its flag, battle kind and target (the beast).
constexpr std::string_view kPendingFlag = "pendingBattleFlag", kBattleType = "activeBattleType",
                           kBattleTarget = "pendingBattleTarget", kBeastGlobal = "huntBeast";
const engine::render::Color kWhite{1, 1, 1, 1}, kBlack{0, 0, 0, 1}, kRed{1, 0.25f, 0.2f, 1}, kGrey{0.6f, 0.6f, 0.6f, 1},
    kGold{251.0f / 255, 203.0f / 255, 124.0f / 255, 1};

// Gives null when the store holds no such record; callers test for that.
net::DynNetObject* Record(std::string_view key) {
  return net::AsRecord(ui::GlobalStore().GetObject(key, Value()));
}
net::DynNetObject* ActivityRecord() {
  return Record(protocol::store::HuoDongRecord);
}
// The fallback covers both a missing activity record and a missing entry. Callers choose it to
// suit: the beast mostly falls back to the first tier, the counters to 0.
int32_t HuntEntry(std::string_view entry, int32_t fallback) {
  auto* a = ActivityRecord();
  return a ? a->GetMapInt(hr::huntMap, entry, fallback) : fallback;
}
// A tier without a table value still adds a 0, so position 0 is always the first tier and the list
// always covers the whole chain.
std::vector<int32_t> Requirements() {
  std::vector<int32_t> reqs;
  auto& g = ui::GlobalStore();
  for (int32_t t = hr::kFirstTier; t <= hr::kLastTier; ++t)
    reqs.push_back(g.GetCsvInt(hr::ST_QuanMingJiXionReward, std::to_string(t), hr::column::zhengju).value_or(0));
  return reqs;
}
int32_t Requirement(int32_t tier) {
  return ui::GlobalStore()
      .GetCsvInt(hr::ST_QuanMingJiXionReward, std::to_string(tier), hr::column::zhengju)
      .value_or(0);
}
// A beast without a table row gives 0, which LoadHead and PlayBeastChange treat as no head to
// draw. That lets callers ask for the neighbour before the first or after the last beast.
int32_t Boss(int32_t beast) {
  return ui::GlobalStore().GetCsvInt("ST_Battle", std::to_string(beast), "Boss_id").value_or(0);
}
Value Ask(std::string_view op, std::string_view key) {
  auto& ask = home::HomeServices::Instance().askNetwork;
  // The network hook may be unset; the empty value returned then makes HuntInt use its fallback
  // and ShowTopAlliances hide its rows.
  return ask ? ask(op, {Value(std::string(key))}) : Value();
}
// The fallback is 1 and not 0, so if neither health value can be read, ShowBeastHealth divides 1
// by 1 and shows a full bar.
int32_t HuntInt(std::string_view key) {
  return net::DynNetObject::ToInt(Ask("GetHuntInt", key)).value_or(1);
}
void LoadHead(engine::ui::UITexture* texture, int32_t general, bool grey) {
  // An id of 0 or less leaves the texture as it was; it does not clear a head drawn earlier.
  if (!texture || general <= 0) return;
  boot::ImageOptions options;
  options.grey = grey;
  boot::QoResourceManager::LoadImage("Char", CharText(general, "headicon"), texture, options);
}
void LoadPackImage(engine::ui::UITexture* texture, std::string_view file) {
  if (texture) boot::QoResourceManager::LoadImage(kPack, file, texture);
}

}  // namespace

// The rank view: the player's and the alliance's places among the ranked, the page and the evidence counts.
class OneHuntRankView : public ui::PanelBase {
 public:
  void OnPanelInit() { ui::GlobalStore().LocalizeLabels(gameObject(), true); }
  // The alliance's evidence comes before the player's own here, the reverse of ShowRankPage and
  // ShowAttackResult, which reorder the two when they pass them on.
  void SetData(int32_t myRank, int32_t allyRank, int32_t ranked, int32_t rankedAllies, int32_t page,
               int32_t allyEvidence, int32_t evidence) {
    PathWidgets w{gameObject()};
    // Rank 3 of 50 reads 3/50; a rank of 0 or less means unranked and reads -/50. A negative total
    // is shown as 0.
    const auto place = [](int32_t rank, int32_t of) {
      return (rank > 0 ? std::to_string(rank) : std::string("-")) + "/" + std::to_string(std::max(0, of));
    };
    w.Text("MyRank", place(myRank, ranked));
    w.Text("AllyRank", place(allyRank, rankedAllies));
    w.Text("MyEvidence", std::to_string(evidence));
    w.Text("AllyEvidence", std::to_string(allyEvidence));
    page_ = page;
  }
  int32_t page() const { return page_; }

 private:
  int32_t page_ = 1;
};

// The evidence pop-up after a fight: the evidence now held, then it fades.
class PanelHuntEvidence : public ui::PanelBase {
 public:
  void OnPanelInit() { ui::GlobalStore().LocalizeLabels(gameObject(), true); }
  void SetData(int32_t shown, int32_t total, const std::string& column) {
    (void)column;
    PathWidgets{gameObject()}.Text("Count", std::to_string(shown));
    total_ = total;
    // The pop-up removes itself after 1.5 seconds, so whoever creates it has nothing to close.
    app::QoMain::DestoryDelay(gameObject(), 1.5f);
  }
  int32_t total() const { return total_; }

 private:
  int32_t total_ = 0;
};

// One tier's box: closed and dark until the alliance reaches it, glowing while claimable, open once claimed.
class PanelNationalCollectBox : public ui::PanelBase {
 public:
  void OnPanelInit() { ui::GlobalStore().LocalizeLabels(gameObject(), true); }
  void SetData(int32_t tier, int32_t count) {
    tier_ = tier;
    // The requirement has to be set before Refresh, which compares the count with it.
    requirement_ = Requirement(tier);
    w().Text("Need", std::to_string(requirement_));
    Refresh(count);
  }
  void Refresh(int32_t count) {
    // The count is stored before the early return, so a click passes on the latest one even when
    // there is no activity record.
    count_ = count;
    auto* activity = ActivityRecord();
    if (!activity) return;
    auto* box = w().Get<engine::ui::UISprite>("Box");
    // An unreached tier goes on to the glow removal at the end, as a claimed one does; only the
    // claimable state leaves early.
    if (count < requirement_) {
      if (box) box->SetSpriteName("boxClose"), box->SetColor(kBlack);
    } else {
      if (box) box->SetColor(kWhite);
      // One integer carries the claimed marks of the tiers, and TierClaimed picks out this one.
      if (!hr::TierClaimed(activity->GetMapInt(hr::huntMap, hr::entry::claimed, 0), tier_)) {
        if (box) box->SetSpriteName("boxClose");
        // Refresh runs many times while a tier stays claimable; without this test each run would
        // add another glow on top of the last.
        if (!glow_.Get()) {
          // The effect hangs beside the box under the same parent, so the box's own scale and
          // colour are not applied to it. Without a box it hangs on the panel itself.
          engine::GameObject* parent = w().At("Box") ? w().At("Box")->parent() : gameObject();
          glow_ = engine::Handle<engine::GameObject>(
              boot::QoResourceManager::LoadEffect(Msg(hmsg::glow), parent, {0, -15, -5}, 1, 0, false));
        }
        // Leaving here keeps the glow alive, because the lines after the branch destroy it.
        return;
      }
      if (box) box->SetSpriteName("boxOpen");
    }
    if (auto* glow = glow_.Get()) engine::Destroy(glow);
    // Clearing the handle makes glowing() false and lets a later claimable state load a new
    // effect.
    glow_ = {};
  }
  void OnPanelClick() {
    auto* popup = ui::QoScirptBehaviour::ShowHotUpdatePanel(kTierPopup, home::PopLayer());
    // The pop-up gets the values held at the click and does not follow later refreshes of the box.
    if (popup) popup->MemberCall("ShowTier", std::vector<Value>{Value(tier_), Value(requirement_), Value(count_)});
  }
  bool glowing() const { return glow_.Get() != nullptr; }
  std::string boxSprite() const {
    auto* box = w().Get<engine::ui::UISprite>("Box");
    return box ? std::string(box->spriteName()) : std::string();
  }

 private:
  PathWidgets w() const { return {gameObject()}; }
  int32_t tier_ = 0, requirement_ = 0, count_ = 0;
  engine::Handle<engine::GameObject> glow_;
};

// A tier's pop-up: its rewards and the claim while the tier is reached and unclaimed.
class OneQuanMingRewardRow : public ui::PanelBase {
 public:
  void OnPanelInit() { ui::GlobalStore().LocalizeLabels(gameObject(), true); }
  // With a requirement of 100, a count of 80 shows the tier as not reached whatever the claimed
  // mark says; at 100 the mark decides between claimable and claimed. Claim relies on the flag
  // worked out here.
  void ShowTier(int32_t tier, int32_t requirement, int32_t count) {
    tier_ = tier;
    auto* activity = ActivityRecord();
    const int32_t word = activity ? activity->GetMapInt(hr::huntMap, hr::entry::claimed, 0) : 0;
    const bool reached = count >= requirement, taken = reached && hr::TierClaimed(word, tier);
    claimable_ = reached && !taken;
    w().Color("Claim", claimable_ ? kWhite : kBlack);
    w().Text("Claim/State", Msg(!reached ? hmsg::notReached : taken ? hmsg::claimed : hmsg::claimable));
    w().Color("Claim/State", claimable_ ? kGold : kGrey);
    w().Show("Stamp", taken);
    w().Text("Need", std::to_string(requirement));
    // ShowRewards is called by name and reads tier_, so the tier must be stored before this point.
    if (auto* b = dsb()) b->MemberCallDelayed("ShowRewards", {}, 0);
  }
  void ShowRewards() {
    auto* grid = w().Get<engine::ui::UIGrid>("Rewards");
    if (!grid) return;
    // The pop-up can be filled again for another tier, so the old cells are removed first.
    app::Global::DestroyChildrenImmediate(grid->gameObject());
    auto& g = ui::GlobalStore();
    const std::string row = std::to_string(tier_);
    const auto ids =
        g.GetCsvIntList(hr::ST_QuanMingJiXionReward, row, hr::column::rewardIds).value_or(std::vector<int32_t>{});
    const auto nums =
        g.GetCsvIntList(hr::ST_QuanMingJiXionReward, row, hr::column::rewardNums).value_or(std::vector<int32_t>{});
    // Ids and amounts are paired by position and the shorter list sets the end: 3 ids with 2
    // amounts give 2 cells.
    for (size_t k = 0; k < std::min(ids.size(), nums.size()); ++k)
      if (auto* cell = ui::QoScirptBehaviour::NewInstance(panel::OneItemShow, grid->gameObject(), {0, 0, 0}))
        cell->MemberCall("SetData", std::vector<Value>{Value(ids[k]), Value(nums[k]), Value(0)});
    grid->Reposition();
  }
  // One button serves both cases: it sends the claim for a claimable tier and otherwise just
  // closes the pop-up.
  void Claim() {
    if (claimable_)
      generals::CallProcessNetwork("SendHuntRewardClaim", {Value(tier_)});
    else
      Close();
  }
  void Close() { ui::QoScirptBehaviour::CloseHotUpdatePanel(kTierPopup, false); }
  bool claimable() const { return claimable_; }

 private:
  PathWidgets w() const { return {gameObject()}; }
  int32_t tier_ = 0;
  bool claimable_ = false;
};

class PanelAllServerHunt : public ui::PanelBase {
 public:
  void OnPanelInit() {
    ui::GlobalStore().LocalizeLabels(gameObject(), true);
    LoadPackImage(Tex("Bg"), kBgMain);
    LoadPackImage(Tex("Heads/PrevBgMain"), kBgMain);
    LoadPackImage(Tex("Heads/PrevBgDi"), kBgDi);
    LoadPackImage(Tex("Heads/PrevBgTop"), kBgTop);
    LoadPackImage(Tex("Dark"), kBgDark);
    if (auto* general = Tex("General")) {
      boot::ImageOptions options;
      options.uvRect = {0.26f, 0.1f, 1, 1.09f};
      boot::QoResourceManager::LoadImage("Char", "Char037.png", general, options);
      // Sizing comes after the load because it works from the texture and the part of it that is
      // shown.
      general->MakePixelPerfect();
    }
  }

  void OnPanelShow() {
    // Two ways in: an ordinary show draws the present health, while one after a fight with a
    // stored result leads to ApplyAttackResult.
    if (!pending_) {
      ShowBeastHealth(false);
      return;
    }
    // The health stays hidden until ApplyAttackResult brings it back through ShowBeastHealth, so
    // the old figure is not seen before the beast change.
    w().Show("HealthBlock", false);
    if (auto* b = dsb()) b->MemberCallDelayed("ApplyAttackResult", {}, 0.5f);
    // The result is used up here, so the next show is an ordinary one.
    pending_ = false;
  }

  // Takes a full set of rank data and redraws the whole panel from it. The two evidence counts are
  // stored first, since the boxes and the bar are drawn from the fields.
  void ShowRankPage(int32_t page, int32_t myRank, int32_t allyRank, int32_t ranked, int32_t rankedAllies,
                    int32_t evidence, int32_t allyEvidence) {
    ShowBeastHealth(false);
    evidence_ = evidence;
    allyEvidence_ = allyEvidence;
    if (auto* view = RankView())
      view->MemberCall("SetData", std::vector<Value>{Value(myRank), Value(allyRank), Value(ranked), Value(rankedAllies),
                                                     Value(page), Value(allyEvidence), Value(evidence)});
    ShowAttackCount();
    BuildBoxes();
    SetBar(allyEvidence_);
    // This has to follow BuildBoxes: new boxes are created with the player's own evidence, and
    // this pass gives them the alliance's count, by which tiers are reached.
    RefreshBoxes();
    ShowBeasts();
    ShowTopAlliances();
  }

  // Stores the outcome of a fight and, while the chain goes on, leaves the visible change to
  // OnPanelShow. The rank view and the first three alliances are updated at once; the bar and
  // boxes wait for ApplyAttackResult.
  void ShowAttackResult(int32_t myRank, int32_t allyRank, int32_t ranked, int32_t rankedAllies, int32_t evidence,
                        int32_t allyEvidence, int32_t gained, int32_t oldBeast, int32_t newBeast) {
    ShowBeastHealth(false);
    oldBeast_ = oldBeast;
    newBeast_ = newBeast;
    gained_ = gained;
    evidence_ = evidence;
    allyEvidence_ = allyEvidence;
    // A fight that gained nothing has no change to play, so the panel is only redrawn and pending_
    // is left as it is.
    if (gained < 1) {
      Refresh();
      return;
    }
    // A new beast past the last tier means the chain is finished: there is no next head to
    // animate, and ShowBeasts draws the end state directly.
    if (newBeast <= hr::kLastTier)
      pending_ = true;
    else
      ShowBeasts();
    // On the rank view this name is bound to SetData, while on this panel the same name is bound
    // to ShowAttackResult. The page is set back to 1.
    if (auto* view = RankView())
      view->MemberCall("_13kB", std::vector<Value>{Value(myRank), Value(allyRank), Value(ranked), Value(rankedAllies),
                                                   Value(1), Value(allyEvidence), Value(evidence)});
    ShowTopAlliances();
  }

  // A fallen beast gives way to the next at full health; a beast that stands keeps the health the fight left.
  void ApplyAttackResult() {
    if (newBeast_ == oldBeast_) {
      ShowBeastHealth(false);
    } else {
      // The new beast's full health appears after 1.2 seconds, leaving the clip started below time
      // to run. If the record is already past the last beast, the health block is not brought back
      // here.
      if (HuntEntry(hr::entry::beast, 0) <= hr::kLastTier)
        if (auto* b = dsb()) b->MemberCallDelayed("ShowBeastHealth", {Value(true)}, 1.2f);
      PlayBeastChange(oldBeast_, newBeast_);
    }
    if (auto* pop = home::PopLayer())
      if (auto* popup = ui::QoScirptBehaviour::NewInstance(kEvidence, pop, {0, 0, -600}))
        popup->MemberCall(
            "SetData", std::vector<Value>{Value(evidence_), Value(evidence_), Value(std::string(hr::column::zhengju))});
    // The bar and boxes move only now, from the counts ShowAttackResult stored, so they change
    // together with the pop-up.
    SetBar(allyEvidence_);
    RefreshBoxes();
  }

  // Redraws from the records and the stored alliance count. The health and the bar are not
  // touched; ShowBeastHealth and SetBar do those.
  void Refresh() {
    ShowAttackCount();
    RefreshBoxes();
    ShowBeasts();
    ShowTopAlliances();
  }

  // With full set, the values read are ignored and the bar shows 100 %. Otherwise 250 of 1000
  // gives a fill of 0.25 and the text 25.0%.
  void ShowBeastHealth(bool full) {
    w().Show("HealthBlock", true);
    auto* bar = w().Get<engine::ui::UISprite>("HealthBlock/Bar");
    const int32_t h = HuntInt(hr::store::HP), m = HuntInt(hr::store::MaxHP);
    float fill = 0;
    std::string text = "0 %";
    // This text stands when the maximum is 0 or less; the test further down also keeps such a
    // maximum out of the division.
    if (full) {
      fill = 1, text = "100 %";
    } else if (m > 0) {
      fill = static_cast<float>(h) / static_cast<float>(m);
      char buffer[32];
      std::snprintf(buffer, sizeof buffer, "%.1f%%", static_cast<double>(h) * 100.0 / m);
      text = buffer;
    }
    if (bar) bar->SetFillAmount(std::clamp(fill, 0.0f, 1.0f));
    w().Text("HealthBlock/Percent", text);
  }

  void ShowAttackCount() {
    // A beast past the last tier means there is nothing left to attack. Without a record the
    // fallback is the first tier, so the block stays visible.
    if (HuntEntry(hr::entry::beast, hr::kFirstTier) > hr::kLastTier) {
      w().Show("AttackBlock", false);
      return;
    }
    w().Show("AttackBlock", true);
    // Granted attacks add to the free ones: with 2 granted and 3 used, one fewer than the free
    // number is left.
    int32_t left = HuntEntry(hr::entry::granted, 0) + hr::kFreeAttacks - HuntEntry(hr::entry::used, 0);
    auto* button = w().Get<engine::ui::UISprite>("AttackBlock/Button");
    if (left > 0) {
      w().Color("AttackBlock/Count", kWhite);
      if (button) button->SetSpriteName("go");
      // The scale is the button's size, so it has to change with the sprite: 81 by 48 for the
      // attack plate, 144 by 39 for the purchase.
      if (auto* o = w().At("AttackBlock/Button")) o->SetLocalScale({81, 48, 1});
      w().Text("AttackBlock/ButtonText", Msg(hmsg::attack));
    } else {
      w().Color("AttackBlock/Count", kRed);
      if (button) button->SetSpriteName("addCount");
      if (auto* o = w().At("AttackBlock/Button")) o->SetLocalScale({144, 39, 1});
      // The wider plate offers the purchase: its caption says so.
      w().Text("AttackBlock/ButtonText", Msg(hmsg::buyAttack));
      // More attacks used than available would make this negative; the caption shows 0 instead.
      left = 0;
    }
    w().Text("AttackBlock/Count", Msg(hmsg::attacks, {std::to_string(left), std::to_string(hr::kFreeAttacks)}));
  }

  void Attack() {
    // Starts a fight while attacks are left and otherwise offers one for diamonds. The counts are
    // read from the record at the press, not from the caption.
    const int32_t used = HuntEntry(hr::entry::used, 0), granted = HuntEntry(hr::entry::granted, 0),
                  bought = HuntEntry(hr::entry::bought, 0), beast = HuntEntry(hr::entry::beast, hr::kFirstTier);
    if (hr::AttacksLeft(used, granted) > 0) {
      auto& global = ui::GlobalStore();
      // These values are how the formation panel learns what the fight is, so all of them are
      // stored before it is shown.
      global.SetInt(kPendingFlag, 1);
      global.SetInt(kBattleType, hr::kBattleKind);
      global.SetInt(kBeastGlobal, beast);
      // The target is passed as a list, here with the beast as its single element.
      Value target = Value::MakeList();
      target.AsList().push_back(Value(beast));
      global.SetObject(kBattleTarget, target);
      // The city is told only when the formation panel really opened.
      if (auto* layer = home::MainLayer())
        if (ui::QoScirptBehaviour::ShowHotUpdatePanel(kFormation, layer, {0, 0, -500})) TellCityOpened(kFormation);
      return;
    }
    // The price depends on the number bought so far, which is a separate entry from the number
    // granted.
    const int32_t price = hr::ExtraAttackPrice(bought);
    const std::string text = bought != 0 ? Msg(hmsg::buyAgain, {std::to_string(price), std::to_string(bought)})
                                         : Msg(hmsg::buyFirst, {std::to_string(price)});
    auto* account = protocol::StoredAccount();
    // The first amount is widened before the addition: 2,000,000,000 and 500,000,000 together
    // would not fit in 32 bits. Without an account the sum is 0.
    const int64_t held =
        account ? int64_t{account->GetInt(rules::account::gmoney, 0)} + account->GetInt(rules::account::gmoneyFree, 0)
                : 0;
    // Holding exactly the price is enough.
    if (held < price) {
      app::QoMain::ShowTips(Msg(hmsg::noDiamonds));
      return;
    }
    // The box is given the method's name and this panel's script object, so ConfirmBuyAttack must
    // stay bound under that name. Nothing is sent before the player confirms.
    app::QoMain::ShowConfirmBoxForScript("ConfirmBuyAttack", text, dsb());
  }
  void ConfirmBuyAttack() { generals::CallProcessNetwork("SendHuntAction", {}); }

  void OpenRankRewards() {
    // Stored before the panel is shown, so that the value is in place when the panel opens.
    ui::GlobalStore().SetInt(activities::global::rankRewardList, 0);
    if (auto* layer = home::PopLayer()) ui::QoScirptBehaviour::ShowHotUpdatePanel(kRankRewards, layer, {0, 0, -500});
  }
  void OnCloseClick() {
    ui::QoScirptBehaviour::CloseHotUpdatePanel(kPanel, false);
    TellCityClosed(kPanel);
  }

  int32_t NextTier(int32_t n) const { return hr::NextTier(Requirements(), n); }

  void ShowBeasts() {
    const int32_t c = HuntEntry(hr::entry::beast, hr::kFirstTier);
    // The first beast has no predecessor, so the whole previous group is hidden.
    if (c <= hr::kFirstTier) ShowPrevious(false);
    // A value past the last tier means every beast has fallen; the last two heads are then drawn
    // in colour and there is no next one.
    if (c > hr::kLastTier) {
      w().Show("Running", false);
      w().Show("AllFallen", true);
      ShowPrevious(true);
      LoadHead(Tex("Heads/Prev"), Boss(hr::kLastTier - 1), false);
      LoadHead(Tex("Heads/Cur"), Boss(hr::kLastTier), false);
      w().Show("NextBlock", false);
      return;
    }
    w().Show("Running", true);
    w().Show("AllFallen", false);
    // The last beast has no successor, so its block is hidden.
    w().Show("NextBlock", c < hr::kLastTier);
    if (c > hr::kFirstTier) {
      ShowPrevious(true);
      LoadHead(Tex("Heads/Prev"), Boss(c - 1), false);
    }
    LoadHead(Tex("Heads/Cur"), Boss(c), false);
    // The next beast is drawn grey, while the previous and current ones keep their colours.
    LoadHead(Tex("Heads/Next"), Boss(c + 1), true);
  }

  void ShowTopAlliances() {
    const Value top = Ask("GetHuntObject", hr::store::topAllies);
    for (int32_t place = 1; place <= 3; ++place) {
      const std::string p = "Top/P" + std::to_string(place);
      // The map is keyed by place, starting at 1 and not 0, and the key has to be a 64-bit
      // integer.
      const Value* entry = top.IsMap() ? top.AsMap().Get(int64_t{place}) : nullptr;
      auto* ally = entry ? net::AsRecord(*entry) : nullptr;
      // A place without an alliance hides its whole row, so with two alliances ranked the third
      // row disappears.
      w().Show(p, ally != nullptr);
      if (!ally) continue;
      // The texture goes along as a weak value, so the call does not take ownership of it.
      generals::CallProcessNetwork("LoadAllianceFlag", {Value(ally->GetInt(hr::rankfield::flag, 0)),
                                                        Value::Weak(w().Get<engine::ui::UITexture>(p + "/Flag"))});
      w().Text(p + "/Name", ally->GetString(hr::rankfield::allyName, ""));
    }
  }

  void PlayBeastChange(int32_t oldBeast, int32_t newBeast) {
    if (ui::QoScirptBehaviour::IsHotUpdatePanelShown(kRewardPopup)) {
      // The change waits for the reward pop-up, a minute at most.
      if (waited_ < 600)
        if (auto* b = dsb()) {
          // Each retry counts one: 600 of them at 0.1 seconds make the minute. After that the
          // change plays even with the pop-up still open, and it plays at once if there is no
          // script object to delay through.
          ++waited_;
          b->MemberCallDelayed("PlayBeastChange", {Value(oldBeast), Value(newBeast)}, 0.1f);
          return;
        }
    }
    // The count starts afresh for the next change.
    waited_ = 0;
    // Going from beast 4 to 5, these are the heads of 3, 4, 5 and 6. A neighbour outside the chain
    // that has no table row gives 0 and is skipped below.
    const int32_t before = Boss(oldBeast - 1), old = Boss(oldBeast), fresh = Boss(newBeast), after = Boss(newBeast + 1);
    std::string_view clip = kClip1;
    // The first beast has nothing before it and uses the first clip. From the second on, the extra
    // head shows the one that leaves the row, and the second clip is played.
    if (oldBeast != hr::kFirstTier) {
      w().Show("Heads/Extra", false);
      if (before > 0) {
        if (auto* o = w().At("Heads/Extra")) o->SetLocalScale({230, 230, 1});
        LoadHead(Tex("Heads/Extra"), before, false);
        w().Show("Heads/ExtraMark", true);
      }
      clip = kClip2;
    }
    // The fallen beast moves into the previous place. The old head and its backing are hidden
    // before the new images are loaded, so the swap itself is not seen.
    for (auto p : {"Heads/Prev", "Heads/PrevBgDi", "Heads/PrevBgTop"}) w().Show(p, false);
    if (old > 0) {
      LoadHead(Tex("Heads/Prev"), old, false);
      LoadPackImage(Tex("Heads/PrevBgDi"), kBgDi);
      LoadPackImage(Tex("Heads/PrevBgTop"), kBgTop);
    }
    w().Show("Heads/Cur", false);
    // The new current beast is loaded grey, as it looked in the next place.
    if (fresh > 0) LoadHead(Tex("Heads/Cur"), fresh, true);
    w().Show("Heads/Next", false);
    if (after > 0) {
      // Only the second clip needs the next head set to this size beforehand.
      if (clip == kClip2)
        if (auto* o = w().At("Heads/Next")) o->SetLocalScale({230, 230, 1});
      LoadHead(Tex("Heads/Next"), after, true);
    }
    // The clip starts last, once all heads are loaded and placed for it.
    PlayAnimation(std::string(clip));
  }
  void PlayAnimation(const std::string& clip) {
    if (auto* anim = gameObject() ? gameObject()->GetComponent<engine::ui::Animation>() : nullptr) anim->Play(clip);
    // The name is kept even when there is no animation to play, so lastClip tells what was asked
    // for.
    lastClip_ = clip;
  }
  // Bound by name like the other steps; it sets only the tint of the current head and does not
  // reload the image.
  void ResetBeastColour() {
    if (auto* t = Tex("Heads/Cur")) t->SetColor(kWhite);
  }

  // What a fight's result left to show.
  bool pending() const { return pending_; }
  int32_t boxCount() const { return static_cast<int32_t>(boxes_.size()); }
  std::string lastClip() const { return lastClip_; }
  float barValue() const {
    auto* bar = w().Get<engine::ui::UIProgressBar>("Progress");
    return bar ? bar->value() : 0;
  }
  double barTarget() const { return barTarget_; }

 private:
  PathWidgets w() const { return {gameObject()}; }
  engine::ui::UITexture* Tex(std::string_view p) const { return w().Get<engine::ui::UITexture>(p); }
  // Null when either the child or its behaviour is absent; callers then skip the rank view and
  // draw the rest.
  ui::QoScirptBehaviour* RankView() const {
    auto* o = w().At("RankView");
    return o ? o->GetComponent<ui::QoScirptBehaviour>() : nullptr;
  }
  // The frames, head and backing are switched as one group. Showing them loads the backing images
  // again, while the head itself is left to the caller.
  void ShowPrevious(bool shown) {
    for (auto p : {"Heads/PrevFrame", "Heads/PrevFrameTop", "Heads/Prev", "Heads/PrevBgDi", "Heads/PrevBgTop"})
      w().Show(p, shown);
    if (shown) {
      LoadPackImage(Tex("Heads/PrevBgDi"), kBgDi);
      LoadPackImage(Tex("Heads/PrevBgTop"), kBgTop);
    }
  }
  void BuildBoxes() {
    auto* grid = w().Get<engine::ui::UIGrid>("Boxes");
    // The boxes are built once and afterwards only refreshed. Without a grid the list stays empty,
    // so a later call tries again.
    if (!boxes_.empty() || !grid) return;
    // Box 0 stands for the first tier and box 2 for the third, created at x = 310. A box that
    // cannot be created is left out, so boxCount can be below the number of tiers.
    for (int32_t i = 0; i < hr::kTiers; ++i)
      if (auto* box =
              ui::QoScirptBehaviour::NewInstance(kBox, grid->gameObject(), {155.0f * static_cast<float>(i), 0, -5})) {
        box->MemberCall("SetData", std::vector<Value>{Value(hr::kFirstTier + i), Value(evidence_)});
        boxes_.push_back(engine::Handle<engine::Component>(box));
      }
    grid->Reposition();
  }
  void RefreshBoxes() {
    // A handle that gives nothing, or something other than a script behaviour, turns into null in
    // the cast and is skipped.
    for (auto& h : boxes_)
      if (auto* box = dynamic_cast<ui::QoScirptBehaviour*>(h.Get()))
        box->MemberCall("Refresh", std::vector<Value>{Value(allyEvidence_)});
  }
  void SetBar(int32_t n) {
    // The uncapped value is kept for barTarget, while the widget gets at most 1. The requirements
    // are read from the table on every call.
    barTarget_ = hr::BarValue(Requirements(), n);
    if (auto* bar = w().Get<engine::ui::UIProgressBar>("Progress"))
      bar->SetValue(static_cast<float>(std::min(1.0, barTarget_)));
  }

  // Handles to the boxes BuildBoxes created; a list that is not empty also marks that they have
  // been built.
  std::vector<engine::Handle<engine::Component>> boxes_;
  int32_t evidence_ = 0, allyEvidence_ = 0, oldBeast_ = 0, newBeast_ = 0, gained_ = 0, waited_ = 0;
  // Set by ShowAttackResult when a change is waiting to be played and cleared by OnPanelShow once
  // it is scheduled.
  bool pending_ = false;
  double barTarget_ = 0;
  std::string lastClip_;
};

void RegisterAllServerHunt() {
  using engine::binding::ClassBinding;
  using V = OneHuntRankView;
  // The second names lead to the same methods. Calls between panels go by these strings, so a name
  // dropped here would break its callers without a compile error.
  ClassBinding<V>(ui::RegisterNativePanel<V>(std::string(kRankView)))
      .Method("OnPanelInit", &V::OnPanelInit)
      .Method("SetData", &V::SetData)
      .Method("_rd_v", &V::SetData)
      .Method("_13kB", &V::SetData)
      .Property("page", &V::page);
  using E = PanelHuntEvidence;
  ClassBinding<E>(ui::RegisterNativePanel<E>(std::string(kEvidence)))
      .Method("OnPanelInit", &E::OnPanelInit)
      .Method("SetData", &E::SetData)
      .Method("_rd_v", &E::SetData)
      .Property("total", &E::total);
  using B = PanelNationalCollectBox;
  // PanelAllServerHunt drives the boxes through SetData and Refresh by name, and a click arrives
  // through OnPanelClick.
  ClassBinding<B>(ui::RegisterNativePanel<B>(std::string(kBox)))
      .Method("OnPanelInit", &B::OnPanelInit)
      .Method("SetData", &B::SetData)
      .Method("_rd_v", &B::SetData)
      .Method("Refresh", &B::Refresh)
      .Method("_ZIqI", &B::Refresh)
      .Method("OnPanelClick", &B::OnPanelClick)
      .Property("glowing", &B::glowing)
      .Property("boxSprite", &B::boxSprite);
  using R = OneQuanMingRewardRow;
  ClassBinding<R>(ui::RegisterNativePanel<R>(std::string(kTierPopup)))
      .Method("OnPanelInit", &R::OnPanelInit)
      .Method("ShowTier", &R::ShowTier)
      .Method("_t8ZP", &R::ShowTier)
      .Method("ShowRewards", &R::ShowRewards)
      .Method("_ypiu", &R::ShowRewards)
      .Method("Claim", &R::Claim)
      .Method("_QyKs", &R::Claim)
      .Method("Close", &R::Close)
      .Method("_UDEP", &R::Close)
      .Property("claimable", &R::claimable);
  using P = PanelAllServerHunt;
  // MemberCallDelayed and the confirm box also reach ApplyAttackResult, ShowBeastHealth,
  // PlayBeastChange and ConfirmBuyAttack through this table, so renaming one means changing its
  // string too.
  ClassBinding<P>(ui::RegisterNativePanel<P>(std::string(kPanel)))
      .Method("OnPanelInit", &P::OnPanelInit)
      .Method("OnPanelShow", &P::OnPanelShow)
      .Method("ShowRankPage", &P::ShowRankPage)
      .Method("_pZ6g", &P::ShowRankPage)
      .Method("ShowAttackResult", &P::ShowAttackResult)
      .Method("_13kB", &P::ShowAttackResult)
      .Method("ApplyAttackResult", &P::ApplyAttackResult)
      .Method("_xMOO", &P::ApplyAttackResult)
      .Method("Refresh", &P::Refresh)
      .Method("_ZIqI", &P::Refresh)
      .Method("Attack", &P::Attack)
      .Method("_F7SV", &P::Attack)
      .Method("ConfirmBuyAttack", &P::ConfirmBuyAttack)
      .Method("_BpDE", &P::ConfirmBuyAttack)
      .Method("ShowBeastHealth", &P::ShowBeastHealth)
      .Method("_pxCI", &P::ShowBeastHealth)
      .Method("PlayBeastChange", &P::PlayBeastChange)
      .Method("_apsg", &P::PlayBeastChange)
      .Method("PlayAnimation", &P::PlayAnimation)
      .Method("_1b14", &P::PlayAnimation)
      .Method("ResetBeastColour", &P::ResetBeastColour)
      .Method("_BkKy", &P::ResetBeastColour)
      .Method("NextTier", &P::NextTier)
      .Method("_9Emd", &P::NextTier)
      .Method("ShowAttackCount", &P::ShowAttackCount)
      .Method("ShowBeasts", &P::ShowBeasts)
      .Method("ShowTopAlliances", &P::ShowTopAlliances)
      .Method("OpenRankRewards", &P::OpenRankRewards)
      .Method("OnCloseClick", &P::OnCloseClick)
      .Property("pending", &P::pending)
      .Property("boxCount", &P::boxCount)
      .Property("lastClip", &P::lastClip)
      .Property("barValue", &P::barValue)
      .Property("barTarget", &P::barTarget);
  // Each alias lets a panel be found under a second name, next to the one it was registered with
  // above.
  for (const auto& [alias, name] :
       {std::pair{std::string_view("_o753"), kPanel}, std::pair{std::string_view("_flsf"), kBox},
        std::pair{std::string_view("_cmyc"), kTierPopup}, std::pair{std::string_view("__4es"), kEvidence}})
    ui::QoScirptBehaviour::AddTemplateAlias(std::string(alias), std::string(name));
}

}  // namespace game::minigames
