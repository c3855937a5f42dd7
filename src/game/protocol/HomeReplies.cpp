// The general-family and charge-family reply handlers, the purchase replies and the main screen's senders.
#include "game/protocol/HomeReplies.h"

#include <string>
#include <vector>

#include "app/Global.h"
#include "core/Logger.h"
#include "game/protocol/HomeKeys.h"
#include "game/protocol/MainSceneEntry.h"
#include "game/protocol/ProcessNetwork.h"
#include "game/protocol/ProtocolKeys.h"
#include "game/protocol/ReplyFields.h"
#include "game/protocol/StoredAccount.h"
#include "game/rules/BoardGameRules.h"
#include "game/rules/CommandIds.h"
#include "net/DynNetGroup.h"
#include "net/DynNetObject.h"
#include "ui/QoScirptBehaviour.h"
#include "ui/QoUIManager.h"

namespace game::protocol {

using core::Value;
namespace hk = game::home;

// ---- the default framework host ----

void HomeReplyHost::ClosePanel(std::string_view panel) {
  ui::QoScirptBehaviour::CloseHotUpdatePanel(panel, false);
}

void HomeReplyHost::ShowMainLayer(bool replayTweens) {
  ui::QoUIManager::ShowLayer(ui::QoUIManager::PanelType::Main, replayTweens);
}

void HomeReplyHost::HideMainLayer() {
  ui::QoUIManager::HideLayer(ui::QoUIManager::PanelType::Main);
}

// A missing manager or a missing layer counts as not active, so callers may ask before the UI
// exists.
bool HomeReplyHost::IsMainLayerActive() {
  auto* manager = ui::QoUIManager::instance.Get();
  engine::GameObject* layer = manager ? manager->Layer(ui::QoUIManager::PanelType::Main) : nullptr;
  return layer && layer->activeSelf();
}

namespace {

// The parent comes in as a function rather than an object, because it can only be looked up once
// the manager is known to exist. True means a panel object came back; the handlers send a panel
// its data only on true where the data needs a fresh panel.
bool ShowUnder(std::string_view panel, engine::GameObject* (*root)(ui::QoUIManager&), PanelPosition p) {
  auto* manager = ui::QoUIManager::instance.Get();
  if (!manager) {
    core::Logger::LogError("panel " + std::string(panel) + " not shown: no UI manager");
    return false;
  }
  return ui::QoScirptBehaviour::ShowHotUpdatePanel(panel, root(*manager), engine::Vector3{p.x, p.y, p.z}) != nullptr;
}

}  // namespace

bool HomeReplyHost::ShowUnderMain(std::string_view panel, PanelPosition position) {
  // The lambda captures nothing, which lets it convert to the plain function pointer that
  // ShowUnder takes.
  return ShowUnder(
      panel, [](ui::QoUIManager& m) { return m.goAllMainPanel.Get(); }, position);
}

bool HomeReplyHost::ShowUnderPop(std::string_view panel, PanelPosition position) {
  return ShowUnder(
      panel, [](ui::QoUIManager& m) { return m.goAllPopPanel.Get(); }, position);
}

namespace {

// Null means either that the reply is no map or that the name is absent. A non-null result may
// still hold a value of the wrong type, so callers test the type before reading it. The pointer is
// borrowed from the reply.
const Value* Member(const Value& reply, std::string_view name) {
  return reply.IsMap() ? reply.AsMap().Get(name) : nullptr;
}

// A reply that is no map reads as 0 for each name, the same value the handlers take as success in
// `result`.
int32_t Int(const Value& reply, std::string_view name) {
  return reply.IsMap() ? ProcessNetwork::IntMember(reply, name) : 0;
}

// A list of ints of the reply; an empty list when absent, and when not all entries are ints (logged).
Value IntList(const Value& reply, std::string_view name, std::string_view handler) {
  // The result is a list on every path, so callers use AsList() on it without a test.
  Value out = Value::MakeList();
  const Value* list = Member(reply, name);
  // Absent and null are ordinary and stay silent; only a value of another type is logged.
  if (!list || list->IsNull()) return out;
  if (!list->IsList()) {
    core::Logger::LogError(std::string(handler) + ": \"" + std::string(name) + "\" is not a list");
    return out;
  }
  for (const Value& item : list->AsList()) {
    auto n = net::DynNetObject::ToInt(item);
    if (!n) {
      core::Logger::LogError(std::string(handler) + ": \"" + std::string(name) + "\" holds a non-number");
      // One bad entry drops the whole list: two good numbers followed by a bad one give an empty
      // list, not the first two. A shortened list would pair wrongly with the lists that run
      // beside it, such as ids and counts.
      return Value::MakeList();
    }
    out.AsList().push_back(Value(*n));
  }
  return out;
}

// Holds what the reply handlers share: the network object and the UI host. The registered lambdas
// own it through a shared pointer, so it lives as long as they do, while the handlers themselves
// keep no state between replies; lasting results go to the global store or to records.
class HomeReplies {
 public:
  HomeReplies(ProcessNetwork& pn, std::shared_ptr<HomeReplyHost> ui) : pn_(pn), ui_(std::move(ui)) {}

  // Takes the shared pointer to this same object, since each lambda must hold a copy to keep the
  // object alive after registration.
  void Register(const std::shared_ptr<HomeReplies>& self);

 private:
  ProtocolHost& host() { return pn_.host(); }
  app::Global& global() { return pn_.global(); }
  void CloseWait() { host().CloseWaiting(true); }
  void Reward(const Value& reply) { pn_.Call("CB_ShowReward", {reply}); }
  // Shown asks the host IsPanelShown and Cached asks HasPanel. The two are different questions, so
  // swapping one for the other in a handler changes which panels get the call.
  bool Shown(std::string_view panel) { return host().IsPanelShown(panel); }
  bool Cached(std::string_view panel) { return host().HasPanel(panel); }
  void CallPanel(std::string_view panel, std::string_view member, std::vector<Value> args = {}) {
    host().CallPanel(panel, member, args);
  }
  void CallPanelLater(std::string_view panel, std::string_view member, float delay, std::vector<Value> args = {}) {
    host().CallPanelDelayed(panel, member, delay, args);
  }

  void RecruitDraw(const Value& r);
  void SelectActor(const Value& r);
  void IdListResult(const Value& r);
  void MailRead(const Value& r);
  void ChangeHeadIcon(const Value& r);
  void ChangeArea(const Value& r);
  void PartnerGrowth(const Value& r);
  void GloryThrone(const Value& r);
  void DiamondRebate(const Value& r);
  void OpeningRank(const Value& r);
  void AllyInfo(const Value& r);
  void ShareReward(const Value& r);
  void MailDelete(const Value& r);
  void MonopolyBoard(const Value& r);
  void MonopolyDice(const Value& r);
  void LuckyWheel(const Value& r);
  void FortuneWheel(const Value& r);
  void FirstChargeReward(const Value& r);
  void BuyCoins(const Value& r);
  void BuyStamina(const Value& r);

  // Borrowed: the network object must outlive the handlers. The UI host below is shared instead.
  ProcessNetwork& pn_;
  std::shared_ptr<HomeReplyHost> ui_;
};

void HomeReplies::RecruitDraw(const Value& r) {
  // The waiting ends before `result` is tested, so a refused draw releases the screen too. The
  // other handlers that test `result` keep the same order.
  CloseWait();
  if (Int(r, "result") != 0) return;
  int32_t added = Int(r, "addItemId");
  // Anything below 1 is stored as 0, so -1 becomes 0 while 7 stays 7. The write comes before the
  // panel test and the OnDrawResult call: the panel can already read it, and it is kept even with
  // the panel hidden. A refused draw leaves the former value.
  global().SetInt(hk::global::lastDrawAddedItem, added < 1 ? 0 : added);
  if (!Shown(hk::panel::PanelDrawLotsEvent)) return;
  CallPanel(hk::panel::PanelDrawLotsEvent, "OnDrawResult",
            {Value(Int(r, "pmilkType")), Value(Int(r, "pmilkCount")), Value(Int(r, "pmilkPos")),
             Value(net::DynNetGroup::FromReply(r, member::NetGroup))});
}

// Finishes role creation: the creation panel gives way to the main layer, then the account record
// takes the chosen head and name, then the tutorial may start. The tutorial step is read from that
// record, so without one there is no tutorial.
void HomeReplies::SelectActor(const Value& r) {
  CloseWait();
  int32_t head = Int(r, "headIcon");
  const Value* nick = Member(r, "nickname");
  // A nickname that is absent or no string becomes empty text, and that is what the record gets
  // below.
  std::string name = nick && nick->IsString() ? nick->AsString() : std::string();
  core::Logger::LogWarning("CB_SelectActor:" + std::to_string(head) + "," + name);
  ui_->ClosePanel(hk::panel::RoleCreationPanel);
  ui_->ShowMainLayer(true);
  if (core::Ref<net::DynNetObject> account{StoredAccount(pn_.global())}) {
    // The level comes from the stored account, the head from the reply.
    host().SetLoginedAccountLvAndHeadicon(account->GetInt(hk::account::LV, 0), head, 0, 0);
    account->SetString(hk::account::nickName, name);
    account->SetInt(field::leaderKind, head == rules::kSecondLeader ? 1 : 0);
    if (global().GetInt(hk::global::guideOff, 0) == 0) {
      int32_t step = account->GetInt(hk::account::guideStep, 0);
      // Steps up to 8 start the guide and steps from 10 on skip it. Step 9 is split by the highest
      // normal stage: at 10005 the bracket is true and the guide starts, at any other value it is
      // skipped.
      bool skip = step > 8 && !(step == 9 && global().GetInt(hk::global::highestNormalStage, 0) == 10005);
      // The skip test stands first so that a skipped guide never opens the panel, and StartLine is
      // called only on a panel that came up.
      if (!skip && ui_->ShowUnderPop(hk::panel::TutorialGuide, PanelPosition{0, 0, -300})) {
        CallPanel(hk::panel::TutorialGuide, "StartLine", {Value(step)});
      }
    }
  } else {
    core::Logger::LogError("CB_SelectActor: no account record");
  }
  // Scheduled whether or not an account record was found.
  pn_.CallDelayed("LogCreateRole", kSelectActorLogDelay);
}

void HomeReplies::IdListResult(const Value& r) {
  CloseWait();
  // Success shows a tip; any other result just ends the waiting.
  if (Int(r, "result") == 0) host().ShowTips(global().GetMsg(hk::msg::msgIdListDone));
}

void HomeReplies::MailRead(const Value& r) {
  CloseWait();
  if (Int(r, "result") != 0) return;
  const bool claim = Int(r, "mailType") == rules::mail::kClaim;
  // The same reply carries the reward, so it is passed on whole, and only for a claim.
  if (claim) Reward(r);
  // The flags follow the reply whether the mailbox is shown or not (the main screen's badge counts them); only a
  // claim marks a mail claimed, so a read mail's attachments still wait to be taken.
  Value ids = IntList(r, "mailIdLst", "CB_MailRead");
  // The records are changed in place and the map gains or loses no entry, so nothing is stored
  // back here, unlike in MailDelete.
  Value mails = pn_.StoredMap(store::MailMap);
  if (mails.IsMap()) {
    for (const Value& id : ids.AsList()) {
      // The ids are 32-bit in the list but the map is looked up with 64-bit keys, hence the cast;
      // MailDelete does the same. An id without an entry, or whose entry is no record, is skipped.
      const Value* entry = mails.AsMap().Get(static_cast<int64_t>(id.AsInt32()));
      if (auto* mail = entry ? net::AsRecord(*entry) : nullptr) {
        mail->SetInt(hk::mail::read, 1);
        if (claim) mail->SetInt(hk::mail::claimed, 1);
      }
    }
  }
  // Must follow the loop, because the badge counts the flags that the loop sets.
  if (Cached(hk::panel::PanelMainLeft)) CallPanel(hk::panel::PanelMainLeft, "OnMailChanged");
  if (!Shown(hk::panel::PanelMail)) return;
  CallPanel(hk::panel::PanelMail, "RefreshMails", {ids});
}

// Ends no waiting, since RequestChangeHeadIcon sends its request without one. The new head goes to
// the two panels only; the account record is not touched here.
void HomeReplies::ChangeHeadIcon(const Value& r) {
  Value head(Int(r, "headID"));
  if (Cached(hk::panel::PanelMainLeft)) CallPanel(hk::panel::PanelMainLeft, "SetHeadIcon", {head});
  if (Cached(hk::panel::PanelMyPlayerInfo)) CallPanel(hk::panel::PanelMyPlayerInfo, "SetHeadIcon", {head});
}

void HomeReplies::ChangeArea(const Value& r) {
  (void)Int(r, "area");
  CloseWait();
  // The account view is redrawn half a second later, while the chat messages are cleared at once.
  if (Cached(hk::panel::PanelMyPlayerInfo)) CallPanelLater(hk::panel::PanelMyPlayerInfo, "ShowAccount", 0.5f);
  if (Cached(hk::panel::PanelChat)) CallPanel(hk::panel::PanelChat, "ClearMessages");
}

void HomeReplies::PartnerGrowth(const Value& r) {
  CloseWait();
  // The power change comes first at 0.1 s and the growth result at 1.8 s, so the first has 1.7 s
  // before the second follows.
  pn_.CallDelayed("ShowPowerChange", 0.1f, {Value(Int(r, "oldPower")), Value(Int(r, "Power"))});
  Value before = Value::MakeList();
  Value after = Value::MakeList();
  // This list and the next run in parallel: entry 0 is the growth level and entry 1 pairs oldHP
  // with HP. A new value must be added to both at the same position, or the comparison shows one
  // attribute against another.
  for (const char* name : {"OldChengZhangLevel", "oldHP", "oldWLGJ", "oldWLFY", "oldNLGJ", "oldNLFY"}) {
    before.AsList().push_back(Value(Int(r, name)));
  }
  for (const char* name : {"ChengZhangLevel", "HP", "WLGJ", "WLFY", "NLGJ", "NLFY"}) {
    after.AsList().push_back(Value(Int(r, name)));
  }
  pn_.CallDelayed("ShowGrowthResult", 1.8f, {Value(Int(r, "partner_id")), Value(Int(r, "ShengPin")), before, after});
}

void HomeReplies::GloryThrone(const Value& r) {
  CloseWait();
  ui_->HideMainLayer();
  // The data is sent only if the panel came up; the main layer is hidden before it opens.
  if (ui_->ShowUnderMain(hk::panel::PanelGloryThrone, PanelPosition{0, 0, -50})) {
    CallPanel(hk::panel::PanelGloryThrone, "SetData", {Value(net::DynNetGroup::FromReply(r, "RongYaoWangZuo"))});
  }
}

void HomeReplies::DiamondRebate(const Value& r) {
  CloseWait();
  // The result lives only in this call: with the panel not shown the figures are dropped, and
  // nothing is stored for later.
  if (Shown(hk::panel::PanelServerOpenEvent)) {
    CallPanel(hk::panel::PanelServerOpenEvent, "ShowDiamondRebateResult",
              {Value(Int(r, "addGMoney")), Value(Int(r, "subGMoney")), Value(Int(r, "zuanShiGongFanFlag"))});
  }
}

void HomeReplies::OpeningRank(const Value& r) {
  CloseWait();
  if (Shown(hk::panel::PanelServerOpenEvent)) {
    CallPanel(hk::panel::PanelServerOpenEvent, "SelectTabFromReply",
              {Value(Int(r, "kaifuType")), Value(Int(r, "rank"))});
  }
}

void HomeReplies::AllyInfo(const Value& r) {
  CloseWait();
  const Value* ally = Member(r, "Ally");
  // Without an `Ally` map the reply does no more than end the waiting.
  if (!ally || !ally->IsMap()) return;
  auto record = net::DynNetObject::MergeOrCreate(*ally);
  if (!record) {
    core::Logger::LogError("CB_AllyInfo: alliance record without an identity");
    return;
  }
  // The card mode is read from the global store when the reply arrives, not from the reply, so the
  // value set last before then decides how the card is shown.
  if (ui_->ShowUnderPop(hk::panel::PopupInfoCard, PanelPosition{})) {
    CallPanel(hk::panel::PopupInfoCard, "ShowAlly",
              {Value(record), Value(global().GetInt(hk::global::allyCardMode, 0))});
  }
}

void HomeReplies::ShareReward(const Value& r) {
  CloseWait();
  // The share panel is closed before the reward is shown, and the daily quest panel refreshes in
  // between if it is up.
  ui_->ClosePanel(hk::panel::SharePanel);
  if (Shown(hk::panel::PanelDailyQuest)) CallPanel(hk::panel::PanelDailyQuest, "Refresh");
  Reward(r);
}

void HomeReplies::MailDelete(const Value& r) {
  CloseWait();
  Value ids = IntList(r, "mailIds", "CB_MailDelete");
  // Covers an absent, empty or malformed `mailIds` alike: IntList gives an empty list for each,
  // and no mail is removed.
  if (ids.AsList().size() == 0) return;
  Value mails = pn_.StoredMap(store::MailMap);
  if (mails.IsMap()) {
    for (const Value& id : ids.AsList()) mails.AsMap().Erase(static_cast<int64_t>(id.AsInt32()));
    // Entries were removed from the map itself, so the result is stored back under the same key.
    global().SetObject(store::MailMap, mails);
  }
  // By the time this delayed call runs the mails are already gone from the stored map; the panel
  // works from the ids it is given.
  if (Shown(hk::panel::PanelMail)) CallPanelLater(hk::panel::PanelMail, "RemoveMails", 0.1f, {ids});
}

void HomeReplies::MonopolyBoard(const Value& r) {
  (void)Int(r, "endTime");
  CloseWait();
  // The board is opened and filled first, and the opening event panel is closed after it.
  if (ui_->ShowUnderMain(hk::panel::PanelMonopoly, PanelPosition{0, 0, -300})) {
    CallPanel(hk::panel::PanelMonopoly, "SetData", {Value(net::DynNetGroup::FromReply(r, "blocks"))});
  }
  if (Shown(hk::panel::PanelServerOpenEvent)) ui_->ClosePanel(hk::panel::PanelServerOpenEvent);
}

void HomeReplies::MonopolyDice(const Value& r) {
  CloseWait();
  // Rewards and position are stored before the cell is looked at, so they change even when the
  // reply has no `block`. An absent list is stored as an empty one, which clears the rewards of
  // the previous landing.
  global().SetObject(hk::global::monopolyRewardIds, IntList(r, "itemIds", "CB_MonopolyDice"));
  global().SetObject(hk::global::monopolyRewardCounts, IntList(r, "itemCounts", "CB_MonopolyDice"));
  global().SetInt(hk::global::monopolyPos, Int(r, "pos"));
  const Value* block = Member(r, "block");
  if (!block || !block->IsMap()) return;
  auto record = net::DynNetObject::MergeOrCreate(*block);
  if (!record) {
    core::Logger::LogError("CB_MonopolyDice: board cell without an identity");
    return;
  }
  global().SetObject(hk::global::monopolyBlock, Value(record));
  const Value ids = global().GetObject(hk::global::monopolyRewardIds, Value());
  // The pending entries are replaced only by a landing that pays something. If one roll gives ids
  // [7] and the next gives [], the pending ids remain [7] after the second.
  if (ids.IsList() && !ids.AsList().empty()) {
    // Kind, ids and counts form one set and must be written together: the kind is that of the
    // landed cell, and ids and counts pair by index.
    global().SetInt(hk::global::monopolyPendingKind, record->GetInt(rules::board::field::kind, 0));
    global().SetObject(hk::global::monopolyPendingIds, ids);
    global().SetObject(hk::global::monopolyPendingCounts,
                       global().GetObject(hk::global::monopolyRewardCounts, Value()));
  }
  // Comes last so that the position, the cell and the rewards are all in the store when the panel
  // starts the roll.
  if (Cached(hk::panel::PanelMonopoly)) CallPanel(hk::panel::PanelMonopoly, "ShowDiceRoll", {Value(Int(r, "dice"))});
}

// One reply serves two cases. `lotteryType` 0 opens the panel and brings the prices; any other
// value is a draw whose items go to a panel that already exists. The sum is sent on in both cases.
void HomeReplies::LuckyWheel(const Value& r) {
  CloseWait();
  int32_t type = Int(r, "lotteryType");
  int32_t total = Int(r, "sumGMoney");
  // Both stay 0 after a draw. An opening reply with sum 500 and prices 10 and 90 gives
  // ShowSumGMoney (500, 10, 90); a draw with the same sum gives (500, 0, 0).
  int32_t one = 0;
  int32_t ten = 0;
  if (type != 0) {
    if (Cached(hk::panel::PanelLuckyWheel)) {
      CallPanel(hk::panel::PanelLuckyWheel, "SetData",
                {IntList(r, "getIds", "CB_LuckyWheel"), IntList(r, "getNums", "CB_LuckyWheel"),
                 Value(Int(r, "useFreeItemCount"))});
    }
  } else {
    one = Int(r, "oneGMoney");
    ten = Int(r, "tenGMoney");
    (void)Int(r, "percent");
    ui_->ShowUnderPop(hk::panel::PanelLuckyWheel, PanelPosition{});
  }
  // Asked again rather than remembered, because the branch above may just have opened the panel.
  if (Cached(hk::panel::PanelLuckyWheel)) {
    CallPanel(hk::panel::PanelLuckyWheel, "ShowSumGMoney", {Value(total), Value(one), Value(ten)});
  }
}

// `modeType` 0 opens the wheel unless it is already up; any other value spins a wheel that is
// shown. The sum is refreshed last in both cases.
void HomeReplies::FortuneWheel(const Value& r) {
  CloseWait();
  int32_t mode = Int(r, "modeType");
  int32_t total = Int(r, "sumGMoney");
  if (mode != 0) {
    if (Shown(hk::panel::PanelFortuneWheel)) {
      CallPanel(hk::panel::PanelFortuneWheel, "StartSpin",
                {Value(mode), Value(Int(r, "getNum")), IntList(r, "getItemIds", "CB_FortuneWheel"),
                 IntList(r, "getItemNums", "CB_FortuneWheel")});
    }
  } else if (!Shown(hk::panel::PanelFortuneWheel)) {
    ui_->ShowUnderMain(hk::panel::PanelFortuneWheel, PanelPosition{0, 0, -200});
    // A top bar that is already shown is reused; otherwise one is opened. Either way it is then
    // told which panel it stands over.
    if (Shown(hk::panel::MainCityPanel) || ui_->ShowUnderMain(hk::panel::MainCityPanel, PanelPosition{})) {
      CallPanel(hk::panel::MainCityPanel, "SetData", {Value(hk::panel::PanelFortuneWheel)});
    }
  }
  // A fresh test, so a wheel opened a moment ago gets its number too.
  if (Shown(hk::panel::PanelFortuneWheel)) CallPanel(hk::panel::PanelFortuneWheel, "ShowDigitNumber", {Value(total)});
}

void HomeReplies::FirstChargeReward(const Value& r) {
  CloseWait();
  Reward(r);
  // The reward is shown at once and the tiers refresh half a second later.
  if (Shown(hk::panel::PanelFirstChargeTiers)) CallPanelLater(hk::panel::PanelFirstChargeTiers, "Refresh", 0.5f);
}

void HomeReplies::BuyCoins(const Value& r) {
  CloseWait();
  if (Int(r, "result") != 0) return;
  if (!Cached(hk::panel::PopupBuyCoins)) return;
  Value ns = IntList(r, "ns", "CB_BuyCoins");
  Value costs = IntList(r, "needGMoneys", "CB_BuyCoins");
  Value gains = IntList(r, "getMoneys", "CB_BuyCoins");
  // The three lists are read side by side, so a length mismatch shows nothing rather than wrong
  // rows. With ns [1, 2], costs [10, 20] and a malformed gains list, IntList yields [] and 2
  // against 0 stops here. Three absent lists agree at length 0 and pass.
  if (ns.AsList().size() != costs.AsList().size() || ns.AsList().size() != gains.AsList().size()) {
    core::Logger::LogError("CB_BuyCoins: result lists of different lengths; no results shown");
    return;
  }
  CallPanel(hk::panel::PopupBuyCoins, "ShowPurchaseResults", {ns, costs, gains});
}

void HomeReplies::BuyStamina(const Value& r) {
  CloseWait();
  // A refused purchase leaves the popup open.
  if (Int(r, "result") == 0 && Shown(hk::panel::PopupBuyStamina)) ui_->ClosePanel(hk::panel::PopupBuyStamina);
}

// Binds each reply to its handler by family and sub-function, then adds the few replies that need
// no method of their own, then the senders.
void HomeReplies::Register(const std::shared_ptr<HomeReplies>& self) {
  using Method = void (HomeReplies::*)(const Value&);
  // One reply: the two numbers it is dispatched by, the name it is registered under and the method
  // that handles it. A new handler needs its declaration in the class and a row in the table.
  struct Row {
    int32_t func;
    int32_t subFunc;
    const char* name;
    Method method;
  };
  namespace SubFunc = rules::SubFunc;
  constexpr int32_t kGeneral = rules::ReplyFunc::kCB_GeneralSystem, kCharge = rules::ReplyFunc::kCB_ChargeSystem,
                    kBuy = rules::ReplyFunc::kCB_BuySystem;
  static const Row kRows[] = {
      {kGeneral, SubFunc::kCB_RecruitDraw, "CB_RecruitDraw", &HomeReplies::RecruitDraw},
      {kGeneral, SubFunc::kCB_SelectActor, "CB_SelectActor", &HomeReplies::SelectActor},
      {kGeneral, SubFunc::kCB_IdListResult, "CB_IdListResult", &HomeReplies::IdListResult},
      {kGeneral, SubFunc::kCB_MailRead, "CB_MailRead", &HomeReplies::MailRead},
      {kGeneral, SubFunc::kCB_ChangeHeadIcon, "CB_ChangeHeadIcon", &HomeReplies::ChangeHeadIcon},
      {kGeneral, SubFunc::kCB_ChangeArea, "CB_ChangeArea", &HomeReplies::ChangeArea},
      {kGeneral, SubFunc::kCB_PartnerGrowth, "CB_PartnerGrowth", &HomeReplies::PartnerGrowth},
      {kGeneral, SubFunc::kCB_GloryThrone, "CB_GloryThrone", &HomeReplies::GloryThrone},
      {kGeneral, SubFunc::kCB_DiamondRebate, "CB_DiamondRebate", &HomeReplies::DiamondRebate},
      {kGeneral, SubFunc::kCB_OpeningRank, "CB_OpeningRank", &HomeReplies::OpeningRank},
      {kGeneral, SubFunc::kCB_AllyInfo, "CB_AllyInfo", &HomeReplies::AllyInfo},
      {kGeneral, SubFunc::kCB_ShareReward, "CB_ShareReward", &HomeReplies::ShareReward},
      {kGeneral, SubFunc::kCB_MailDelete, "CB_MailDelete", &HomeReplies::MailDelete},
      {kGeneral, SubFunc::kCB_MonopolyBoard, "CB_MonopolyBoard", &HomeReplies::MonopolyBoard},
      {kGeneral, SubFunc::kCB_MonopolyDice, "CB_MonopolyDice", &HomeReplies::MonopolyDice},
      {kGeneral, SubFunc::kCB_LuckyWheel, "CB_LuckyWheel", &HomeReplies::LuckyWheel},
      {kGeneral, SubFunc::kCB_FortuneWheel, "CB_FortuneWheel", &HomeReplies::FortuneWheel},
      {kCharge, SubFunc::kCB_FirstChargeReward, "CB_FirstChargeReward", &HomeReplies::FirstChargeReward},
      {kBuy, SubFunc::kCB_BuyCoins, "CB_BuyCoins", &HomeReplies::BuyCoins},
      {kBuy, SubFunc::kCB_BuyStamina, "CB_BuyStamina", &HomeReplies::BuyStamina},
  };
  for (const Row& row : kRows) {
    Method method = row.method;
    // The lambda owns a copy of `self` and of the method pointer, so it needs nothing from this
    // call's stack once Register has returned.
    pn_.RegisterSubFunc(row.func, row.subFunc, row.name, [self, method](const Value& r) { ((*self).*method)(r); });
  }
  // The lambdas below need only the network object, so they capture this plain pointer and not
  // `self`.
  ProcessNetwork* pn = &pn_;
  // For replies whose only effect is to end the waiting.
  pn_.RegisterSubFunc(kGeneral, SubFunc::kCB_GeneralAck, "CB_GeneralAck",
                      [pn](const Value&) { pn->host().CloseWaiting(true); });
  pn_.RegisterSubFunc(kGeneral, SubFunc::kRefreshActivityRedDots, "RefreshActivityRedDots",
                      [pn](const Value&) { pn->Call("RefreshActivityRedDots"); });
  // The event panel opens one second after the reply; the waiting is not touched here.
  pn_.RegisterSubFunc(kGeneral, SubFunc::kCB_OpenServerOpeningPanel, "CB_OpenServerOpeningPanel",
                      [pn](const Value&) { pn->CallDelayed("OpenServerOpenEvent", 1.0f); });
  // The same two steps as FirstChargeReward, without a panel to refresh.
  pn_.RegisterSubFunc(kCharge, SubFunc::kCB_VipReward, "CB_VipReward", [pn](const Value& r) {
    pn->host().CloseWaiting(true);
    pn->Call("CB_ShowReward", {r});
  });
  // Only leaves a line in the log; the reply's content is not read.
  pn_.RegisterSubFunc(kCharge, SubFunc::kCB_ChongZhi, "CB_ChongZhi",
                      [](const Value&) { core::Logger::LogWarning(std::string(hk::msg::kChongZhiLog)); });

  // Senders.
  pn_.RegisterOperation("SendSettingChange", [pn](int32_t settingType, int32_t settingValue) {
    // Sent without waiting, so the player can go on changing settings. The member names here and
    // in the senders below are part of the message format.
    pn->SendWithoutWaiting(pn->MakeFuncJson(
        rules::Func::kSendSettingChange, {{"settingType", Value(settingType)}, {"settingValue", Value(settingValue)}}));
  });
  pn_.RegisterOperation("RequestBuyCurrency", [pn](int32_t buyType, int32_t buyCount) {
    pn->SendCommand(pn->MakeFuncJson(rules::Func::kRequestBuyCurrency,
                                     {{"buyType", Value(buyType)}, {"buyCount", Value(buyCount)}}));
  });
  pn_.RegisterOperation("SendRename", [pn](std::string nickName) {
    pn->SendCommand(pn->MakeFuncJson(rules::Func::kSendRename, {{"nickName", Value(nickName)}}));
  });
  pn_.RegisterOperation("RequestChangeHeadIcon", [pn](int32_t head) {
    // Closing the dialog without a choice would otherwise ask for head 0.
    if (head <= 0) {
      core::Logger::Log("RequestChangeHeadIcon: no head chosen; nothing sent");
      return;
    }
    // No waiting is raised because the handler of the answer, ChangeHeadIcon, does not end one.
    pn->SendWithoutWaiting(pn->MakeFuncJson(rules::Func::kRequestChangeHeadIcon, {{"headID", Value(head)}}));
  });
  // The request has no members, hence the empty form. ChangeArea ends the waiting when the answer
  // comes.
  pn_.RegisterOperation("RequestChangeArea",
                        [pn] { pn->SendCommand(pn->MakeFuncJsonEmpty(rules::Func::kRequestChangeArea)); });
  pn_.RegisterOperation("RequestShopRefresh", [pn](int32_t shopId) {
    pn->SendCommand(pn->MakeFuncJson(rules::Func::kRequestShopRefresh, {{"shopId", Value(shopId)}}));
  });
  // Both arguments are ints, so callers must keep the order, amount first and then position; a
  // swap would not be noticed by type.
  pn_.RegisterOperation("SendBid", [pn](int32_t gmoney, int32_t pos) {
    pn->SendCommand(pn->MakeFuncJson(rules::Func::kSendBid, {{"gmoney", Value(gmoney)}, {"pos", Value(pos)}}));
  });
}

}  // namespace

void RegisterHomeReplies(ProcessNetwork& pn, std::shared_ptr<HomeReplyHost> ui) {
  if (!ui) ui = std::make_shared<HomeReplyHost>();
  // The object is handed to its own Register. When this function returns, the copies held by the
  // registered handlers are what keeps it and the UI host alive.
  auto replies = std::make_shared<HomeReplies>(pn, std::move(ui));
  replies->Register(replies);
  // The main scene entry is registered here as well, so one call sets up both groups.
  RegisterMainSceneEntry(pn);
}

}  // namespace game::protocol
