// The robbery: PanelRobbery (the targets for the wanted item, attempts, purchases, how often and how much the player
// was robbed, the collect), its target row OneRobberyTarget (who, the team, the robbery fight), the log row
// OneRobbedRecord (four layouts and the age) and the rules popup PopupRobberyRules.
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/Global.h"
#include "app/QoMain.h"
#include "boot/QoResourceManager.h"
#include "engine/Binding.h"
#include "engine/GameObject.h"
#include "engine/ui/Grid.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Texture.h"
#include "game/home/HomePanels.h"
#include "game/protocol/ProtocolKeys.h"
#include "game/protocol/ShipRobberyProtocol.h"
#include "game/protocol/TextFormat.h"
#include "game/pvp/PvpKeys.h"
#include "game/pvp/PvpPanels.h"
#include "game/rules/AccountKeys.h"
#include "game/rules/ShipRules.h"
#include "net/DynNetGroup.h"
#include "net/DynNetObject.h"
#include "ui/PanelInstance.h"
#include "ui/QoScirptBehaviour.h"
#include "ui/QoUIManager.h"

namespace game::pvp {

using core::Value;
namespace rob = rules::robbery;
namespace acc = rules::account;
namespace pstore = protocol::robbery;

namespace {

// Rows, cells and the popup are created by name. The first two strings therefore have to equal the
// kClassName of OneRobberyTarget and PopupRobberyRules.
constexpr std::string_view kTargetRow = "OneRobberyTarget", kRules = "PopupRobberyRules",
                           kItemCell = "OneItemIconQuality";
constexpr std::string_view MSG_ROBBERY_ATTEMPTS = "MSG_ROBBERY_ATTEMPTS",
                           MSG_ROBBERY_ROBBED_COUNT = "MSG_ROBBERY_ROBBED_COUNT",
                           MSG_ROBBERY_ROBBED_MONEY = "MSG_ROBBERY_ROBBED_MONEY",
                           MSG_ROBBERY_COLLECT = "MSG_ROBBERY_COLLECT", MSG_ROBBERY_NO_BUYS = "MSG_ROBBERY_NO_BUYS",
                           MSG_ROBBERY_BUY_ASK = "MSG_ROBBERY_BUY_ASK", MSG_ROBBERY_EFFECT = "MSG_ROBBERY_EFFECT",
                           MSG_ROBBERY_LOG_ROBBED_WON = "MSG_ROBBERY_LOG_ROBBED_WON",
                           MSG_ROBBERY_LOG_ROBBED_LOST = "MSG_ROBBERY_LOG_ROBBED_LOST",
                           MSG_ROBBERY_LOG_FAILED = "MSG_ROBBERY_LOG_FAILED",
                           MSG_ROBBERY_LOG_ITEMS = "MSG_ROBBERY_LOG_ITEMS",
                           MSG_ROBBERY_LOG_MONEY = "MSG_ROBBERY_LOG_MONEY", MSG_ROBBERY_LEVEL = "MSG_ROBBERY_LEVEL",
                           MSG_ROBBERY_POWER = "MSG_ROBBERY_POWER";
// Tints for the collect button: white and yellow when there is money to collect, kBlack and kGrey
// when there is none. kBlack is a dark grey of 0.25, so the button's picture stays visible.
const engine::render::Color kWhite{1, 1, 1, 1}, kBlack{0.25f, 0.25f, 0.25f, 1}, kGrey{0.6f, 0.6f, 0.6f, 1},
    kYellow{1, 0.9f, 0.3f, 1};

std::string Msg(std::string_view key) {
  return ui::GlobalStore().GetMsg(key);
}
std::string Format(std::string_view key, std::vector<std::string> args) {
  return protocol::FormatMsg(Msg(key), args);
}

}  // namespace

// Chooses the layout of a log row. Kinds below 1 use Money whatever the outcome. From 1 up, a lost
// fight gives Failed, a won one with items gives Items, and a won one without items falls back to
// Money.
RobberyLogLayout RobberyLogLayoutOf(int32_t logKind, bool lost, bool hasItems) {
  if (logKind < 1) return RobberyLogLayout::Money;
  if (lost) return RobberyLogLayout::Failed;
  return hasItems ? RobberyLogLayout::Items : RobberyLogLayout::Money;
}

// SetData puts the targets in a queue and draws the counters; AddRows then turns the queue into
// rows over several frames. The counters can be redrawn on their own with ShowAttempts and
// RefreshCounts without touching the rows.
class PanelRobbery : public ui::PanelBase {
 public:
  static constexpr std::string_view kClassName = "PanelRobbery";
  // These enums are positions in the panel's lists of labels, sprites, textures and objects, so
  // their order has to match the order in the layout.
  enum Label : size_t { kAttempts, kRobbedCount, kRobbedMoney, kCollectCaption };
  enum Sprite : size_t { kCollectFace };
  enum Tex : size_t { kBackground, kItemIcon };
  enum Object : size_t { kEffectHolder };

  void OnPanelInit() {
    ui::GlobalStore().LocalizeLabels(gameObject(), true);
    if (auto* background = ListItem<engine::ui::UITexture>(texs, kBackground)) {
      // The background object is switched on here, before its picture is loaded into it.
      background->gameObject()->SetActive(true);
      boot::QoResourceManager::LoadImage("ChapterImg", "ChapterRuKouBg.png", background);
    }
    // The name of the effect is itself taken from the message table, so that entry holds a
    // resource name and not a text for the player.
    if (auto* holder = GameObjectAt(kEffectHolder))
      boot::QoResourceManager::LoadEffect(Msg(MSG_ROBBERY_EFFECT), holder);
  }
  void SetData(Value targets, Value teams) {
    // An AddRows still waiting from an earlier list is dropped first. Otherwise it would run
    // beside the new one, and the two would work through the same queue.
    if (auto* b = dsb()) b->StopAllRoutines();
    if (auto* grid = ListItem<engine::ui::UIGrid>(grids, 0)) engine::DestroyChildren(grid->gameObject());
    // The two queues are cleared, filled and shortened together: position i of one always belongs
    // to position i of the other.
    pendingTargets_.clear();
    pendingTeams_.clear();
    if (auto* group = net::AsGroup(targets))
      for (size_t i = 0; i < group->mDatas.size(); ++i) {
        const Value target(group->mDatas[i]);
        // Duplicates are found by comparing record pointers, so only the very same record counts
        // as one; two records with equal contents are both kept.
        if (std::find_if(pendingTargets_.begin(), pendingTargets_.end(), [&](const Value& v) {
              return net::AsRecord(v) == net::AsRecord(target);
            }) != pendingTargets_.end())
          continue;
        // Each target keeps its own team, whatever was skipped before it.
        pendingTargets_.push_back(target);
        // The team is looked up with i, the position in the incoming group, not in the queue. For
        // targets A, A, B the second A is skipped and B still gets team 2, although it is second
        // in the queue.
        pendingTeams_.push_back(ItemValue(teams, i));
      }
    ShowAttempts();
    RefreshCounts();
    // The wanted item comes from the global store, where RefreshTargets reads it too, so the icon
    // and the next request speak of the same item.
    const int32_t item = ui::GlobalStore().GetInt(pstore::robberyTargetItem, 0);
    if (auto* icon = ListItem<engine::ui::UITexture>(texs, kItemIcon))
      boot::QoResourceManager::LoadImage("Item",
                                         ui::GlobalStore().GetCsvString("ST_Item", std::to_string(item), "icon"), icon);
    // The first batch of rows is made at once, within this call.
    AddRows();
  }
  // Shows the attempts left against the day's number, for example "3/5" followed by the localized
  // caption.
  void ShowAttempts() {
    const int32_t left = Daily(rob::attemptsEntry, dailyAttempts_);
    SetLabel(kAttempts, std::to_string(left) + "/" + std::to_string(dailyAttempts_) + Msg(MSG_ROBBERY_ATTEMPTS));
  }
  // The player-state sync's name for the same redraw.
  void RefreshDailyCount() { ShowAttempts(); }
  // Redraws the robbed totals and decides whether there is something to collect. It reads only the
  // global store, so it works without a new target list.
  void RefreshCounts() {
    auto& global = ui::GlobalStore();
    const int32_t money = global.GetInt(pstore::robbedMoney, 0);
    SetLabel(kRobbedCount, Format(MSG_ROBBERY_ROBBED_COUNT, {std::to_string(global.GetInt(pstore::robbedCount, 0))}));
    SetLabel(kRobbedMoney, Format(MSG_ROBBERY_ROBBED_MONEY, {std::to_string(money)}));
    SetLabel(kCollectCaption, Msg(MSG_ROBBERY_COLLECT));
    // One unit of money is enough to enable collecting. The flag sets the colours below and is
    // also checked by CollectRobbedMoney.
    collectEnabled_ = money >= 1;
    if (auto* face = ListItem<engine::ui::UISprite>(sprites, kCollectFace))
      face->SetColor(collectEnabled_ ? kWhite : kBlack);
    if (auto* caption = ListItem<engine::ui::UILabel>(labels, kCollectCaption))
      caption->SetColor(collectEnabled_ ? kYellow : kGrey);
    // This marker is reset on every refresh, including the one SetData makes.
    global.SetInt(pstore::robberyCountsOnly, 0);
  }
  // Every second remaining row a call, the rest in the next frames.
  void AddRows() {
    auto* grid = ListItem<engine::ui::UIGrid>(grids, 0);
    // Erasing at i moves the next entry into that place, and ++i then steps over it. Five rows 0
    // to 4 are made as 0, 2, 4 in the first call, 1 in the second and 3 in the third. Spreading
    // the rows this way keeps one frame from building them all.
    for (size_t i = 0; i < pendingTargets_.size(); ++i) {
      // An entry without a record, or a panel without a grid, makes no row but is still removed
      // below, so the queue always empties and the delayed calls come to an end.
      if (grid && net::AsRecord(pendingTargets_[i]))
        if (auto* row = ui::QoScirptBehaviour::NewInstance(kTargetRow, grid->gameObject(), engine::Vector3{0, 0, 0})) {
          // SetData has to run before Reposition, because it gives the row the name by which the
          // grid sorts.
          row->MemberCall("SetData", std::vector<Value>{pendingTargets_[i], pendingTeams_[i]});
          grid->Reposition();
        }
      pendingTargets_.erase(pendingTargets_.begin() + static_cast<std::ptrdiff_t>(i));
      pendingTeams_.erase(pendingTeams_.begin() + static_cast<std::ptrdiff_t>(i));
    }
    // The next call is queued only while entries remain; this is what ends the chain.
    if (!pendingTargets_.empty())
      if (auto* b = dsb()) b->MemberCallDelayed("AddRows", {}, 0.0f);
    if (grid) grid->Reposition();
  }
  void ShowLogs() { CallNetwork("RequestRobberyLogs", {}); }
  void ShowHelp() { ui::QoScirptBehaviour::ShowHotUpdatePanel(kRules, home::PopLayer()); }
  void OnBuyAttemptClicked() {
    // Once the day's purchases are used up, the player gets a tip and the confirm box is not
    // opened.
    if (Daily(rob::boughtEntry, 0) >= rob::kBuysADay) return ShowTip(MSG_ROBBERY_NO_BUYS);
    // The box gets the method's name as text and calls it on this panel when the player agrees.
    // That name must match the binding in RegisterRobberyPanels.
    app::QoMain::ShowConfirmBoxForScript("ConfirmBuyAttempt",
                                         Format(MSG_ROBBERY_BUY_ASK, {std::to_string(rob::kBuyPrice)}), dsb());
  }
  void ConfirmBuyAttempt() { CallNetwork("RequestBuyRobberyCount", {}); }
  // Only asks for new targets; the rows stay as they are until SetData is called with a new list.
  void RefreshTargets() {
    CallNetwork("RequestRobberyTargets", {Value(1), Value(ui::GlobalStore().GetInt(pstore::robberyTargetItem, 0))});
  }
  void CollectRobbedMoney() {
    // The button can be tapped even in its dark state, so the check is needed here to avoid a
    // request with nothing to collect.
    if (collectEnabled_) CallNetwork("RequestCollectRobbedMoney", {});
  }
  void Close() {
    ui::QoScirptBehaviour::CloseHotUpdatePanel(kClassName, false);
    // The main layer is shown again before the city panel is told that this one has closed.
    ui::QoUIManager::ShowLayer(ui::QoUIManager::PanelType::Main, true);
    if (auto* city = ui::QoScirptBehaviour::FindHotUpdatePanel(key::MainCityPanel))
      city->MemberCall("OnPanelClosed", std::vector<Value>{Value(std::string(kClassName))});
  }
  bool collectEnabled() const { return collectEnabled_; }
  // The number of targets still waiting for their row; 0 means the list is complete.
  int32_t pendingCount() const { return static_cast<int32_t>(pendingTargets_.size()); }

 private:
  std::vector<Value> pendingTargets_, pendingTeams_;
  // Used both for reading today's attempts and as the number after the slash in ShowAttempts.
  int32_t dailyAttempts_ = rob::kDailyAttempts;
  bool collectEnabled_ = false;
};

// A target: name, level, power and head, the team's generals, and the robbery fight through the formation screen.
class OneRobberyTarget : public ui::PanelBase {
 public:
  static constexpr std::string_view kClassName = "OneRobberyTarget";
  enum Label : size_t { kName, kLevel, kPower };
  // The target's own head is texture 0, and the team's heads follow from 1 to 6. They are reached
  // as kFirstTeamHead + k, so nothing may be placed between them or listed after kFirstTeamHead
  // without regard to those six places.
  enum Tex : size_t { kHead, kFirstTeamHead };
  static constexpr size_t kTeamHeads = 6;

  void OnPanelInit() { ui::GlobalStore().LocalizeLabels(gameObject(), true); }
  void SetData(Value target, Value team) {
    // Kept for Rob, which needs the same record when the player starts the fight.
    target_ = target;
    auto* t = net::AsRecord(target_);
    if (!t) return;
    // The grid orders rows by these names: higher levels first.
    if (auto* o = gameObject()) o->SetName("OneRobberyTarget" + t->GetString(pstore::sortKey, ""));
    SetLabel(kName, EscapeTags(t->GetString("nickName", "")));
    SetLabel(kLevel, Format(MSG_ROBBERY_LEVEL, {std::to_string(t->GetInt("level", 0))}));
    SetLabel(kPower, Format(MSG_ROBBERY_POWER, {std::to_string(t->GetInt("power", 0))}));
    if (auto* head = ListItem<engine::ui::UITexture>(texs, kHead))
      CallNetwork("LoadPartnerImage", {Value(t->GetInt("headCode", 0)), Value::Weak(head), Value(0)});
    // The team: one head a general, the rest of the six hidden.
    auto* members = net::AsGroup(team);
    // The loop always visits all six places, so a smaller team also switches off the heads it
    // doesn't use. With four generals, places 0 to 3 are shown and 4 and 5 hidden.
    for (size_t k = 0; k < kTeamHeads; ++k) {
      auto* picture = ListItem<engine::ui::UITexture>(texs, kFirstTeamHead + k);
      if (!picture) continue;
      // Covers three cases at once: no team at all, a team shorter than six, and an empty entry
      // inside the team.
      const bool has = members && k < members->mDatas.size() && members->mDatas[k];
      // The picture's parent is switched, not the picture, so whatever else lies under that parent
      // disappears with it.
      if (auto* holder = picture->gameObject()->parent()) holder->SetActive(has);
      if (has)
        CallNetwork("LoadPartnerImage",
                    {Value(members->mDatas[k]->GetInt("partnerId", 0)), Value::Weak(picture), Value(0)});
    }
  }
  // Starts the robbery fight. The target's uid is stored as a list with one entry before the
  // formation screen opens, so it is already in place when that screen comes up.
  void Rob() {
    auto* t = net::AsRecord(target_);
    if (!t) return;
    Value value = Value::MakeList();
    value.AsList().push_back(Value(t->GetInt("uid", 0)));
    ui::GlobalStore().SetObject("pendingBattleTarget", value);
    OpenFormationAgainst(target_, rob::kBattleType, -600);
  }
  Value target() const { return target_; }

 private:
  Value target_;
};

// A log row is built from two sources: the opponent, outcome and loot come from the record, while
// name, level, VIP digits and head belong to the player's own account. Without either of them the
// row stays untouched.
class OneRobbedRecord : public ui::PanelBase {
 public:
  static constexpr std::string_view kClassName = "OneRobbedRecord";
  enum Label : size_t { kOwnName, kOwnLevel, kAge, kFailedText, kMoneyText, kItemsText };
  enum Sprite : size_t { kVipTens, kVipUnits, kOutcome };
  // SetData compares the first three positions with the numeric value of RobberyLogLayout, so
  // Failed, Money and Items must keep the same numbers in both enums.
  enum Object : size_t { kFailedLayout, kMoneyLayout, kItemsLayout, kMoneyCell };
  enum Tex : size_t { kHead };

  void OnPanelInit() { ui::GlobalStore().LocalizeLabels(gameObject(), true); }
  void SetData(Value record) {
    auto* r = net::AsRecord(record);
    auto* a = protocol::StoredAccount();
    if (!r || !a) return;
    const std::string other = EscapeTags(r->GetString("rightName", ""));
    const bool lost = r->GetInt("pvpLost", 0) != 0;
    if (auto* outcome = ListItem<engine::ui::UISprite>(sprites, kOutcome))
      outcome->SetSpriteName(lost ? "lose" : "win");
    SetLabel(kOwnName, EscapeTags(a->GetString(acc::nickName, "")));
    SetLabel(kOwnLevel, "Lv." + std::to_string(a->GetInt(acc::LV, 0)));
    // The distance in time is taken without its sign, so a record stamped slightly ahead of the
    // local clock still has a usable age. The row's name below relies on it not being negative.
    const int64_t age = std::llabs(net::DynNetObject::Now() - r->GetInt64("createTime", 0));
    const int32_t kind = r->GetInt("logKind", 0);
    // The items are collected before the layout is chosen, since whether there are any helps to
    // decide it.
    std::vector<int32_t> items;
    if (Value list = r->GetObject("robbedItems", Value()); list.IsList())
      for (const Value& id : list.AsList()) items.push_back(net::DynNetObject::ToInt(id).value_or(0));
    const RobberyLogLayout layout = RobberyLogLayoutOf(kind, lost, !items.empty());
    // Exactly the chosen layout is switched on and the other two are switched off, whatever the
    // row showed before.
    for (size_t o : {kFailedLayout, kMoneyLayout, kItemsLayout})
      if (auto* object = GameObjectAt(o)) object->SetActive(static_cast<size_t>(layout) == o);
    const int32_t money = r->GetInt("moneyAmount", 0);
    switch (layout) {
      case RobberyLogLayout::Failed:
        SetLabel(kFailedText, Format(MSG_ROBBERY_LOG_FAILED, {other}));
        break;
      case RobberyLogLayout::Items:
        SetLabel(kItemsText, Format(MSG_ROBBERY_LOG_ITEMS, {other}));
        // Each item gets its own cell with a count of 1, so an id that appears twice in the list
        // shows as two cells.
        for (int32_t id : items) AddCell(GameObjectAt(kItemsLayout), id, 1);
        break;
      case RobberyLogLayout::Money:
        // Kinds below 1 have one text for a lost and one for a won fight. The other kinds get here
        // only after a win without items and use the plain money text.
        SetLabel(kMoneyText, Format(kind < 1 ? (lost ? MSG_ROBBERY_LOG_ROBBED_LOST : MSG_ROBBERY_LOG_ROBBED_WON)
                                             : MSG_ROBBERY_LOG_MONEY,
                                    {other}));
        AddCell(GameObjectAt(kMoneyCell), rob::kMoneyItem, money);
        break;
    }
    SetLabel(kAge, TimeAgoText(age));
    const int32_t vip = a->GetInt(acc::vip, 0);
    // The tens digit is hidden below 10 and the units digit is always set: level 12 shows 1 and 2,
    // level 7 shows only 7.
    if (auto* tens = ListItem<engine::ui::UISprite>(sprites, kVipTens)) {
      tens->gameObject()->SetActive(vip > 9);
      tens->SetSpriteName(std::to_string(vip / 10 % 10));
    }
    if (auto* units = ListItem<engine::ui::UISprite>(sprites, kVipUnits))
      units->SetSpriteName(std::to_string(vip % 10));
    if (auto* head = ListItem<engine::ui::UITexture>(texs, kHead))
      CallNetwork("LoadPartnerImage", {Value(a->GetInt(acc::headIcon, 0)), Value::Weak(head), Value(0)});
    // The list orders rows by name: the newest (the smallest age) first.
    std::string digits = std::to_string(std::min<int64_t>(age, 9999999999LL));
    if (auto* o = gameObject()) o->SetName("OneRobbedRank" + std::string(10 - digits.size(), '0') + digits);
  }

 private:
  // Puts one item cell under a layout object and lays the grid out at once. The count is passed on
  // as given, so a money cell can carry 0.
  static void AddCell(engine::GameObject* parent, int32_t item, int32_t count) {
    if (!parent) return;
    // Cells go into a child named Cells if the object has one, otherwise straight into the object
    // itself.
    auto* holder = parent->FindChild("Cells");
    if (!holder) holder = parent;
    if (auto* cell = ui::QoScirptBehaviour::NewInstance(kItemCell, holder, {0, 0, 0}, {0.7f, 0.7f, 0.7f}))
      cell->MemberCall("SetData", std::vector<Value>{Value(item), Value(count), Value(0)});
    if (auto* grid = holder->GetComponent<engine::ui::UIGrid>()) grid->Reposition();
  }
};

// A popup with fixed text: its labels are localized when it is created, and no data is passed to
// it.
class PopupRobberyRules : public ui::PanelBase {
 public:
  static constexpr std::string_view kClassName = "PopupRobberyRules";
  void OnPanelInit() { ui::GlobalStore().LocalizeLabels(gameObject(), true); }
  void Close() { ui::QoScirptBehaviour::CloseHotUpdatePanel(kClassName, false); }
};

// Ties the method names to the classes. Some are used only through their text, such as AddRows
// from its own delayed call, ConfirmBuyAttempt from the confirm box and SetData from the row
// creation.
void RegisterRobberyPanels() {
  using P = PanelRobbery;
  engine::binding::ClassBinding<P>(ui::RegisterNativePanel<P>(std::string(P::kClassName)))
      .Method("OnPanelInit", &P::OnPanelInit)
      .Method("SetData", &P::SetData)
      .Method("ShowAttempts", &P::ShowAttempts)
      .Method("RefreshDailyCount", &P::RefreshDailyCount)
      .Method("RefreshCounts", &P::RefreshCounts)
      .Method("AddRows", &P::AddRows)
      .Method("ShowLogs", &P::ShowLogs)
      .Method("ShowHelp", &P::ShowHelp)
      .Method("OnBuyAttemptClicked", &P::OnBuyAttemptClicked)
      .Method("ConfirmBuyAttempt", &P::ConfirmBuyAttempt)
      .Method("RefreshTargets", &P::RefreshTargets)
      .Method("CollectRobbedMoney", &P::CollectRobbedMoney)
      .Method("Close", &P::Close)
      .Property("collectEnabled", &P::collectEnabled)
      .Property("pendingCount", &P::pendingCount);
  using T = OneRobberyTarget;
  engine::binding::ClassBinding<T>(ui::RegisterNativePanel<T>(std::string(T::kClassName)))
      .Method("OnPanelInit", &T::OnPanelInit)
      .Method("SetData", &T::SetData)
      .Method("Rob", &T::Rob)
      .Property("target", &T::target);
  using R = OneRobbedRecord;
  engine::binding::ClassBinding<R>(ui::RegisterNativePanel<R>(std::string(R::kClassName)))
      .Method("OnPanelInit", &R::OnPanelInit)
      .Method("SetData", &R::SetData);
  using U = PopupRobberyRules;
  engine::binding::ClassBinding<U>(ui::RegisterNativePanel<U>(std::string(U::kClassName)))
      .Method("OnPanelInit", &U::OnPanelInit)
      .Method("Close", &U::Close);
}

}  // namespace game::pvp
