// The gem commands: inlay, refine and its keeping, compose, decompose and the stone chapters' requests, each sent
// with the waiting panel; the 5300 family's replies, which keep the gem store in step and reach the open panels.
#include "game/protocol/GearGems.h"

#include <string>
#include <vector>

#include "app/Global.h"
#include "core/Logger.h"
#include "game/protocol/EquipProtocol.h"
#include "game/protocol/ItemCommands.h"
#include "game/protocol/ProcessNetwork.h"
#include "game/protocol/ProtocolKeys.h"
#include "game/protocol/ReplyFields.h"
#include "game/rules/CommandIds.h"
#include "game/rules/GemRules.h"
#include "net/DynNetObject.h"

namespace game::protocol {

using core::Value;
namespace gp = gempanel;
namespace gf = rules::gem::field;

namespace {

// Turns gem and stone chapter commands into requests and carries the answers to the gem store and
// the panels. RegisterGearGems builds one shared GearGems, whose Register hands ProcessNetwork the
// senders by name and the reply handlers by sub-function code. Sender and handler share no request
// state: a handler works from the reply's members and the stored gem map alone. Each handler
// closes the waiting panel first, so one that returns early has still ended the wait. Handlers
// that change the gem map do so before they call a gem panel.
constexpr std::string_view kHandler = "CB_StoneSystem";  // names the replies' faults in the log

// Delays of the follow-up calls.
constexpr float kRewardDelay = 2.0f;
// Used by ApplyRefine alone, between the kept refine and the summary's refresh.
constexpr float kSummaryDelay = 1.0f;
constexpr PanelPosition kPowerPopup{0, 0, -300};
constexpr PanelPosition kChestRewards{0, 0, -150};
constexpr PanelPosition kChapterList{0, 0, -200};

// Reads one list entry without trusting the list's shape: a value that is no list, an index past
// the end and an entry that is no number all give 0. A caller therefore can't tell a real 0 from a
// missing entry.
int32_t Entry(const Value& list, size_t i) {
  return list.IsList() && i < list.AsList().size() ? net::DynNetObject::ToInt(list.AsList()[i]).value_or(0) : 0;
}
// Holds no state but the network reference. The registered lambdas share ownership of the object,
// which is why it lives on after RegisterGearGems returns.
class GearGems {
 public:
  explicit GearGems(ProcessNetwork& pn) : pn_(pn) {}
  void Register(const std::shared_ptr<GearGems>& self);

 private:
  ProtocolHost& host() { return pn_.host(); }
  void Send(int32_t func, ProcessNetwork::Payload payload) { pn_.SendCommand(pn_.MakeFuncJson(func, payload)); }
  void SendEmpty(int32_t func) { pn_.SendCommand(pn_.MakeFuncJsonEmpty(func)); }
  bool Shown(std::string_view panel) { return host().IsPanelShown(panel); }
  void CallPanel(std::string_view panel, std::string_view member, std::vector<Value> args = {}) {
    host().CallPanel(panel, member, args);
  }
  // SetData is sent only when ShowPanel reports success, so a popup that did not open gets no
  // figures.
  void PowerPopup(int32_t oldPower, int32_t newPower) {
    if (host().ShowPanel(equippanel::PopupPowerChange, PanelLayer::Popup, kPowerPopup))
      CallPanel(equippanel::PopupPowerChange, "SetData", {Value(oldPower), Value(newPower), Value(true)});
  }
  // Null means that the store is no map, lacks the uid or holds something other than a record
  // under it. The pointer owns nothing, so use it before RemoveStones can erase the record.
  net::DynNetObject* Stone(int32_t uid) {
    Value map = pn_.StoredMap(store::StoneMap);
    const Value* record = map.IsMap() ? map.AsMap().Get(uid) : nullptr;
    return record ? record->ObjectAs<net::DynNetObject>() : nullptr;
  }
  // The uids of a reply leave the store; those it no longer holds are skipped.
  void RemoveStones(const Value& uids) {
    Value map = pn_.StoredMap(store::StoneMap);
    if (!map.IsMap()) return;
    // A uid that can't be read as a number becomes key 0 instead of stopping the loop, so the
    // remaining gems are still removed.
    for (const Value& uid : uids.AsList()) map.AsMap().Erase(net::DynNetObject::ToInt(uid).value_or(0));
  }

  // ---- replies ----
  void InlayGem(const Value& r) {
    host().CloseWaiting(true);
    const int32_t mode = ProcessNetwork::IntMember(r, "modeType"), pos = ProcessNetwork::IntMember(r, "pos"),
                  general = ProcessNetwork::IntMember(r, "partnerId"), uid = ProcessNetwork::IntMember(r, "stoneId");
    // Mode 0 takes a gem out and any other mode sets it in. A gem missing from the store changes
    // nothing there, yet the power popup and the panel still get the reply's values.
    if (auto* stone = Stone(uid)) {
      const int32_t wearer = stone->GetInt(gf::partnerId, 0);
      // Only a free gem takes the new wearer. With mode 1, general 7 and a stored partnerId of 0
      // the record becomes 7; had it already held 5, it would stay 5.
      if (mode != 0 && wearer == 0) stone->SetInt(gf::partnerId, general);
      // The wearer was read before either write, so the two branches can't undo each other in one
      // reply.
      if (mode == 0 && wearer > 0) stone->SetInt(gf::partnerId, 0);
    } else {
      core::Logger::LogWarning("CB_InlayGem: gem " + std::to_string(uid) + " is not in the gem store");
    }
    PowerPopup(ProcessNetwork::IntMember(r, "oldPower"), ProcessNetwork::IntMember(r, "newPower"));
    CallPanel(gp::PanelHeroGems, "OnInlayResult", {Value(pos), Value(mode), Value(uid), Value(general)});
  }
  void RefineGem(const Value& r) {
    host().CloseWaiting(true);
    // Two parallel lists, one slot for each element in the loop's order, so metals fill index 0
    // and earths index 4 when every pair is complete.
    Value after = Value::MakeList(), before = Value::MakeList();
    for (const char* name : {"metals", "woods", "waters", "fires", "earths"}) {
      const Value pair = ReplyIntList(r, name, kHandler);
      // A short pair adds to neither list, which keeps both equally long but moves the later
      // elements down one index.
      if (pair.AsList().size() < 2) {
        core::Logger::LogError(std::string("CB_RefineGem: member ") + name + " holds no two amounts");
        continue;  // the panel stops at fewer than five amounts
      }
      // Each pair is old amount, then new amount: metals of 12, 15 put 12 into before and 15 into
      // after.
      before.AsList().push_back(Value(Entry(pair, 0)));
      after.AsList().push_back(Value(Entry(pair, 1)));
    }
    (void)ProcessNetwork::IntMember(r, "stoneId");
    (void)ReplyIntList(r, "oldBuffIds", kHandler);
    // The new amounts go first and the old ones second, the reverse of the order within a pair.
    // Neither the store nor the power changes here; the power popup belongs to ApplyRefine.
    CallPanel(gp::PanelGemRefine, "ShowRefineResult", {after, before, ReplyIntList(r, "newBuffIds", kHandler)});
  }
  void ApplyRefine(const Value& r) {
    host().CloseWaiting(true);
    PowerPopup(ProcessNetwork::IntMember(r, "oldPower"), ProcessNetwork::IntMember(r, "newPower"));
    CallPanel(gp::PanelGemRefine, "CloseRefineResult");
    // Whether the gem panel is shown is tested when the reply arrives, not when the delay runs
    // out, so a panel opened in between gets no refresh from here.
    if (Shown(gp::PanelHeroGems)) host().CallPanelDelayed(gp::PanelHeroGems, "RefreshSummary", kSummaryDelay, {});
  }
  void ComposeGems(const Value& r) {
    host().CloseWaiting(true);
    (void)ProcessNetwork::IntMember(r, "modeType");
    (void)ProcessNetwork::IntMember(r, "quality");
    (void)ProcessNetwork::IntMember(r, "needSumMoney");
    const Value removed = ReplyIntList(r, "removeIds", kHandler);
    // Counts come before ids in this call, while the chest and round results pass items first.
    // Swapping them would show item ids as amounts.
    pn_.CallDelayed("ShowRewardItems", kRewardDelay,
                    {ReplyIntList(r, "getItemNums", kHandler), ReplyIntList(r, "getItemIds", kHandler)});
    // The used gems leave the store before the compose panel hears of them, so a panel that reads
    // the store during OnComposed no longer finds them.
    RemoveStones(removed);
    if (Shown(gp::PanelGemCompose)) CallPanel(gp::PanelGemCompose, "OnComposed", {removed.CloneDeep()});
  }
  void DecomposeGems(const Value& r) {
    host().CloseWaiting(true);
    const int32_t dust = ProcessNetwork::IntMember(r, "getStoneScore");
    const Value uids = ReplyIntList(r, "stoneIds", kHandler);
    // Erased once, ahead of both panels, and also when neither is shown: the store must follow the
    // server whatever is on screen.
    RemoveStones(uids);
    // Each panel gets its own copy: the decompose panel empties what it is given.
    if (Shown(gp::PanelHeroGems)) CallPanel(gp::PanelHeroGems, "OnGemsRemoved", {uids.CloneDeep()});
    if (Shown(gp::PanelGemDecompose)) CallPanel(gp::PanelGemDecompose, "OnDecomposed", {uids.CloneDeep(), Value(dust)});
  }
  // Both chest answers show their rewards; the list's answer (5310) ends the wait like any other.
  void ChapterChest(const Value& r) {
    host().CloseWaiting(true);
    (void)ProcessNetwork::IntMember(r, "chapterId");
    const Value items = ReplyIntList(r, "rewardItems", kHandler), counts = ReplyIntList(r, "rewardNums", kHandler);
    // One empty list is enough to skip the reward popup, because ids without counts, or counts
    // without ids, can't be displayed as rewards.
    if (items.AsList().empty() || counts.AsList().empty()) return;
    if (host().ShowPanel(items::PanelGetRewardsShow, PanelLayer::Popup, kChestRewards))
      CallPanel(items::PanelGetRewardsShow, "SetData", {items, counts});
  }
  void RockPaperScissors(const Value& r) {
    host().CloseWaiting(true);
    if (!Shown(gp::PanelYongDuoQiBao)) return;
    // The house's throws arrive as a list and the last one counts for display: 1, 3, 2 has n = 3,
    // so index 2 is read and the panel gets 2. An empty list gives 0.
    const Value house = ReplyIntList(r, "NpcCaiQuanLst", kHandler);
    const size_t n = house.AsList().size();
    CallPanel(gp::PanelYongDuoQiBao, "ShowRoundResult",
              {Value(ProcessNetwork::IntMember(r, "caiQuanResult")), ReplyIntList(r, "rewardItems", kHandler),
               ReplyIntList(r, "rewardNums", kHandler), Value(ProcessNetwork::IntMember(r, "caiQuan")),
               Value(n ? Entry(house, n - 1) : 0)});
  }
  void Dice(const Value& r) {
    host().CloseWaiting(true);
    if (!Shown(gp::PanelYongDuoQiBao)) return;
    // Keeps the argument order of RockPaperScissors (result, items, counts, own value, house
    // value), since both games call the same ShowRoundResult. The house's die is a single number
    // here, so no list has to be searched.
    CallPanel(gp::PanelYongDuoQiBao, "ShowRoundResult",
              {Value(ProcessNetwork::IntMember(r, "result")), ReplyIntList(r, "rewardItems", kHandler),
               ReplyIntList(r, "rewardNums", kHandler), Value(ProcessNetwork::IntMember(r, "SaiZi")),
               Value(ProcessNetwork::IntMember(r, "NpcSaiZi"))});
  }
  // The reply's members are not read; the handler exists to end the wait.
  void BattleBuy(const Value&) { host().CloseWaiting(true); }
  void Rank(const Value& r) {
    host().CloseWaiting(true);
    const Value rank(ProcessNetwork::IntMember(r, "myRank"));
    // An isOpen of 1 brings the battle panel up and then gives it the rank. Any other value is a
    // quiet update, which reaches the panel only if it already exists and never opens it.
    if (ProcessNetwork::IntMember(r, "isOpen") == 1) {
      if (host().ShowPanel(gp::PanelStoneBattle, PanelLayer::Main, kChapterList))
        CallPanel(gp::PanelStoneBattle, "SetData", {rank});
      return;
    }
    if (host().HasPanel(gp::PanelStoneBattle)) CallPanel(gp::PanelStoneBattle, "SetData", {rank});
  }

  // Borrowed, so the network must outlive this object and the lambdas that reach it through self.
  ProcessNetwork& pn_;
};

// Every lambda that sends or handles captures self by value, and those copies keep the object
// alive. Capturing this instead would leave them dangling once the registering function returned.
void GearGems::Register(const std::shared_ptr<GearGems>& self) {
  namespace F = rules::Func;
  pn_.RegisterOperation("SendInlayGem", [self](int32_t mode, int32_t general, int32_t pos, int32_t uid) {
    // The body's order differs from the arguments'.
    self->Send(
        F::kSendInlayGem,
        {{"modeType", Value(mode)}, {"partnerId", Value(general)}, {"stoneId", Value(uid)}, {"pos", Value(pos)}});
  });
  pn_.RegisterOperation("SendRefineGem", [self](int32_t uid) {
    self->Send(F::kSendRefineGem, {{"stoneId", Value(uid)}});
  });
  pn_.RegisterOperation("SendApplyRefine", [self](int32_t mode) {
    self->Send(F::kSendApplyRefine, {{"modeType", Value(mode)}});
  });
  // The list becomes one comma-joined text, so gems 11 and 12 travel as "11,12" under ids.
  pn_.RegisterOperation("SendComposeGems", [self](int32_t mode, int32_t quality, Value ids) {
    self->Send(F::kSendComposeGems,
               {{"modeType", Value(mode)},
                {"ids", Value(app::Global::JoinComma(ArgInts(ids, "SendComposeGems", "gem uids")))},
                {"quality", Value(quality)}});
  });
  pn_.RegisterOperation("SendDecomposeGems", [self](Value ids) {
    self->Send(F::kSendDecomposeGems,
               {{"ids", Value(app::Global::JoinComma(ArgInts(ids, "SendDecomposeGems", "gem uids")))}});
  });
  pn_.RegisterOperation("SendStoneChapterListChest", [self](int32_t chapter) {
    self->Send(F::kSendStoneChapterListChest, {{"chapterId", Value(chapter)}});
  });
  pn_.RegisterOperation("SendStoneChapterChest", [self](int32_t chapter) {
    self->Send(F::kSendStoneChapterChest, {{"chapterId", Value(chapter)}});
  });
  // The treasure position's senders, also by the member names the content calls them by.
  for (const char* name : {"SendStoneRockPaperScissors", "_UtLq"})
    pn_.RegisterOperation(name, [self](int32_t chapter, int32_t pos, int32_t hand) {
      self->Send(F::kSendStoneRockPaperScissors,
                 {{"chapterId", Value(chapter)}, {"pos", Value(pos)}, {"caiQuan", Value(hand)}});
    });
  for (const char* name : {"SendStoneDice", "_knOO"})
    pn_.RegisterOperation(name, [self](int32_t chapter, int32_t pos) {
      self->Send(F::kSendStoneDice, {{"chapterId", Value(chapter)}, {"pos", Value(pos)}});
    });
  pn_.RegisterOperation("SendStoneBattleBuy", [self]() { self->SendEmpty(F::kSendStoneBattleBuy); });
  pn_.RegisterOperation("SendStoneRankRequest", [self]() { self->SendEmpty(F::kSendStoneRankRequest); });

  using Method = void (GearGems::*)(const Value&);
  namespace S = rules::SubFunc;
  // Pairs each sub-function code with its log name and method. The two chest codes share
  // ChapterChest, as their replies carry the same members; a new reply needs only a row here and a
  // method of the same signature.
  static constexpr std::pair<int32_t, std::pair<const char*, Method>> kReplies[] = {
      {S::kCB_InlayGem, {"CB_InlayGem", &GearGems::InlayGem}},
      {S::kCB_RefineGem, {"CB_RefineGem", &GearGems::RefineGem}},
      {S::kCB_ApplyRefine, {"CB_ApplyRefine", &GearGems::ApplyRefine}},
      {S::kCB_ComposeGems, {"CB_ComposeGems", &GearGems::ComposeGems}},
      {S::kCB_StoneChapterListChest, {"CB_StoneChapterListChest", &GearGems::ChapterChest}},
      {S::kCB_StoneChapterChest, {"CB_StoneChapterChest", &GearGems::ChapterChest}},
      {S::kCB_StoneRockPaperScissors, {"CB_StoneRockPaperScissors", &GearGems::RockPaperScissors}},
      {S::kCB_StoneDice, {"CB_StoneDice", &GearGems::Dice}},
      {S::kCB_StoneBattleBuy, {"CB_StoneBattleBuy", &GearGems::BattleBuy}},
      {S::kCB_StoneRank, {"CB_StoneRank", &GearGems::Rank}},
      {S::kCB_DecomposeGems, {"CB_DecomposeGems", &GearGems::DecomposeGems}},
  };
  for (const auto& [subFunc, entry] : kReplies) {
    // The lambda takes its own copy of the method pointer, so it does not depend on the loop's
    // variables when a reply comes later.
    Method method = entry.second;
    pn_.RegisterSubFunc(rules::ReplyFunc::kCB_StoneSystem, subFunc, entry.first,
                        [self, method](const Value& r) { ((*self).*method)(r); });
  }
}

}  // namespace

void RegisterGearGems(ProcessNetwork& pn) {
  // The local pointer goes out of scope at the end; what remains are the copies held by the
  // registered lambdas.
  auto protocol = std::make_shared<GearGems>(pn);
  protocol->Register(protocol);
}

}  // namespace game::protocol
