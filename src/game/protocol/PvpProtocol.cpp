// The server-run fight family and the arena family of ProcessNetwork.
#include "game/protocol/PvpProtocol.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#include "app/Global.h"
#include "core/Logger.h"
#include "game/battle/BattleKeys.h"
#include "game/protocol/ProcessNetwork.h"
#include "game/protocol/ProtocolKeys.h"
#include "game/rules/AccountKeys.h"
#include "game/rules/CommandIds.h"
#include "net/DynNetGroup.h"
#include "net/DynNetObject.h"
#include "ui/QoUIManager.h"

namespace game::protocol {

using core::Value;

namespace pvp {

// True for 1 to 14 without 5 and 12: 4 and 13 pass, while 0, 5, 12 and 15 do not.
// ResendServerBattleRequest does not consult it, so a caller that wants this limit has to test the
// type first.
bool InResendSet(int32_t t) {
  return t >= 1 && t <= 14 && t != 5 && t != 12;
}

// Replaces the punctuation that carries structure in JSON with full-width or round look-alikes, so
// {"a":1} turns into (“a“：1). Both quotes become the opening form, because the table does not
// track which one closes.
std::string DeclarationText(std::string_view text) {
  // The keys are single ASCII bytes. Bytes of a multi-byte UTF-8 character are all 0x80 or above,
  // so the byte-wise loop cannot match inside one and copies such characters whole.
  static const std::pair<char, std::string_view> kSwaps[] = {{',', "，"}, {':', "："}, {'"', "“"}, {'[', "("},
                                                             {']', ")"},  {'{', "("},  {'}', ")"}};
  std::string out;
  for (char ch : text) {
    std::string_view swapped;
    // An empty result after this loop means that no entry matched and the byte is kept. A table
    // entry with empty text would therefore keep its character, not delete it.
    for (const auto& [from, to] : kSwaps)
      if (ch == from) swapped = to;
    if (swapped.empty())
      out += ch;
    else
      out += swapped;
  }
  return out;
}

// Ranks one camp and writes the result into its records as position and SortName. The group itself
// is not reordered. The returned pointers are borrowed from the camp and must not outlive its
// records; CB_KingCandidates ignores them and relies on the written fields.
std::vector<net::DynNetObject*> OrderCandidates(const net::DynNetGroup& camp) {
  std::vector<net::DynNetObject*> order;
  for (const auto& record : camp.mDatas) {
    // Empty slots are left out before positions are given, so the numbering has no gaps.
    if (!record) continue;
    char sortName[16];
    // Zero padding makes text order agree with number order: 42 becomes 00000042 and sorts below
    // 00000100. The clamp holds the text at eight digits, which fits the buffer with its
    // terminator, and turns a negative count into 00000000. The sort below reads the unclamped
    // votes.
    std::snprintf(sortName, sizeof sortName, "%08d", std::clamp(record->GetInt("votes", 0), 0, 99999999));
    record->SetString("SortName", sortName);
    order.push_back(record.get());
  }
  // More votes come first, then the higher secondCount, then the lower rank. With votes 50 and 50
  // and secondCount 3 and 7, the second record leads. Records equal in all three keep their group
  // order because the sort is stable.
  std::stable_sort(order.begin(), order.end(), [](net::DynNetObject* a, net::DynNetObject* b) {
    const int32_t va = a->GetInt("votes", 0), vb = b->GetInt("votes", 0);
    if (va != vb) return va > vb;
    const int32_t sa = a->GetInt("secondCount", 0), sb = b->GetInt("secondCount", 0);
    if (sa != sb) return sa > sb;
    // A record without a rank reads as 0 and so comes ahead of rank 1 when the earlier keys tie.
    return a->GetInt("rank", 0) < b->GetInt("rank", 0);
  });
  // Positions start at 1, so the leader at index 0 gets 1.
  for (size_t i = 0; i < order.size(); ++i) order[i]->SetInt("position", static_cast<int32_t>(i) + 1);
  return order;
}

}  // namespace pvp

namespace {

namespace Func = rules::Func;
namespace SubFunc = rules::SubFunc;
constexpr int32_t kFightFamily = rules::ReplyFunc::kCB_PvpSystem;
constexpr int32_t kArenaFamily = rules::ReplyFunc::kCB_JingJiChangSystem;
// Wait time for the end of a fight, passed by RequestPvpBattleEnd in place of the usual
// kWaitSeconds.
constexpr float kLoadedWaitSeconds = 120;
// Delay in seconds before an arena panel is told to refresh or to show a worship result; the
// handlers pass it to CallPanelDelayed.
constexpr float kRefreshDelay = 0.5f;
// Field on a friend's record holding the timeout of that friend's open invitation. CB_PvpInvite
// sets it and ClearInvitation puts it back to 0.
constexpr std::string_view kPvpTimeout = "PvpTimeout";
constexpr std::string_view BattleScene = game::battle::keys::kSceneTemplate;

// Turns a lineup value into the text the server commands carry. The list 3, 0, 7 gives "3,0,7",
// the single integer 5 gives "5", a string passes unchanged and any other kind gives an empty
// text.
std::string Join(const Value& values) {
  std::string out;
  if (values.IsList()) {
    for (const Value& v : values.AsList()) {
      if (!out.empty()) out += ",";
      // An entry that cannot be read as an integer is written as 0 and not skipped, so the entries
      // after it keep their places.
      out += std::to_string(net::DynNetObject::ToInt(v).value_or(0));
    }
  } else if (values.IsIntegral()) {
    out = std::to_string(net::DynNetObject::ToInt(values).value_or(0));
  } else if (values.IsString()) {
    out = values.AsString();
  }
  return out;
}

// Senders build a JSON command and hand it to ProcessNetwork; reply handlers close the waiting
// panel where one may be up, store what later steps need and then drive the panels through the
// host. The two uids of the current duel are kept in the global int store, so the battle scene and
// this class share them. The object lives as long as the registered callbacks that hold it.
class PvpProtocol {
 public:
  explicit PvpProtocol(ProcessNetwork& pn) : pn_(pn) {}

  int32_t Src() const { return pn_.global().GetInt(store::pvpSrcUid, 0); }
  int32_t Des() const { return pn_.global().GetInt(store::pvpDesUid, 0); }
  // Reads the pair at the moment of the call, so a sender that changes the pair has to store it
  // first. Without a pair both uids go out as 0.
  ProcessNetwork::Payload Pair(int32_t battleType) const {
    return {{"battleType", Value(battleType)}, {"srcUID", Value(Src())}, {"desUID", Value(Des())}};
  }

  // ---- senders ----
  void SendLive(int32_t func, int32_t battleType, std::string_view name, int32_t value, bool withPair) {
    // The one value of a live command travels under the member the caller names, such as order or
    // isAuto. The pair is added only on request: speed and pause go without it.
    ProcessNetwork::Payload p{{"battleType", Value(battleType)}, {std::string(name), Value(value)}};
    if (withPair) {
      p.emplace_back("srcUID", Value(Src()));
      p.emplace_back("desUID", Value(Des()));
    }
    pn_.SendWithoutWaiting(pn_.MakeFuncJson(func, p));
  }
  void RequestServerBattle(int32_t battleType, const Value& values) {
    // The waiting panel is raised by hand because the command is sent with SendWithoutWaiting;
    // CB_PvpBattleStart and the other replies close it.
    pn_.host().ShowWaiting(ProcessNetwork::kWaitSeconds, true);
    // The arena panel's depth is saved only while that panel is shown and has one. Otherwise an
    // earlier battleOriginDepth stays in the store.
    if (pn_.host().IsPanelShown(pvp::PanelArena))
      if (auto depth = pn_.host().PanelDepth(pvp::PanelArena)) pn_.global().SetFloat("battleOriginDepth", *depth);
    // Kept as finished JSON so that a resend repeats exactly the same type and lineup, even if the
    // caller's values have changed since.
    lastRequest_ = pn_.MakeFuncJson(Func::kRequestServerBattle,
                                    {{"battleType", Value(battleType)}, {"value", Value(Join(values))}});
    pn_.SendWithoutWaiting(lastRequest_);
  }
  void ResendServerBattleRequest() {
    // Nothing has been requested yet. Returning before ShowWaiting avoids a waiting panel that no
    // reply would close.
    if (lastRequest_.empty()) return;
    pn_.host().ShowWaiting(ProcessNetwork::kWaitSeconds, true);
    pn_.SendWithoutWaiting(lastRequest_);
  }
  void RequestPvpQuit(int32_t battleType) {
    pn_.SendWithoutWaiting(pn_.MakeFuncJson(Func::kRequestPvpQuit, Pair(battleType)));
    // A source uid below 1 means there is no pair, hence no friend's invitation to clear. The pair
    // itself stays stored here.
    if (Src() >= 1) ClearInvitation(Src());
  }
  void AnswerPvpInvite(int32_t battleType, int32_t src, int32_t des, int32_t agree) {
    // Stored before Pair runs below, since Pair takes both uids from the store and would otherwise
    // send the previous duel's.
    pn_.global().SetInt(store::pvpSrcUid, src);
    pn_.global().SetInt(store::pvpDesUid, des);
    // Only an acceptance raises the waiting panel; after a refusal the player goes on without one.
    if (agree > 0) pn_.host().ShowWaiting(ProcessNetwork::kWaitSeconds, true);
    ProcessNetwork::Payload p = Pair(battleType);
    p.emplace_back("agree", Value(agree));
    pn_.SendWithoutWaiting(pn_.MakeFuncJson(Func::kAnswerPvpInvite, p));
    // Cleared on acceptance and refusal alike, so the friend's badge goes away as soon as the
    // player has answered.
    ClearInvitation(src);
  }
  void RequestPvpBattleEnd(int32_t battleType) {
    // Uses the long wait and passes false for showContent, unlike the other requests here.
    pn_.host().ShowWaiting(kLoadedWaitSeconds, false);
    pn_.SendWithoutWaiting(pn_.MakeFuncJson(Func::kRequestPvpBattleEnd, Pair(battleType)));
  }
  void SendPvpLineup(int32_t battleType, const Value& values) {
    pn_.host().ShowWaiting(ProcessNetwork::kWaitSeconds, true);
    ProcessNetwork::Payload p{{"battleType", Value(battleType)}, {"value", Value(Join(values))}};
    p.emplace_back("srcUID", Value(Src()));
    p.emplace_back("desUID", Value(Des()));
    pn_.SendWithoutWaiting(pn_.MakeFuncJson(Func::kSendPvpLineup, p));
  }

  // ---- 3100 replies ----
  void CB_PvpBattleReplay(const Value& r) {
    pn_.host().CloseWaiting(true);
    CallScene("ReceiveServerTurns", {r});
  }
  void CB_PvpBattleStart(const Value& r) {
    pn_.host().CloseWaiting(true);
    pn_.host().ClosePanel(pvp::PopupDuelWaiting, true);
    // An agreed duel already has its own loading panel from CB_PvpInviteAnswered. The general one
    // is opened only when that panel is not cached, so the two do not stack.
    if (!pn_.host().HasPanel(pvp::PanelBattleLoadingPvp))
      pn_.host().ShowPanel(panel::PanelBattleLoading, PanelLayer::Battle, PanelPosition{0, 0, -5000});
    // The scene has to be opened before SetupServerBattle is sent, because CallScene drops a call
    // to a scene that is not cached.
    pn_.host().ShowPanel(BattleScene, PanelLayer::Battle, PanelPosition{});
    CallScene("SetupServerBattle", {r});
  }
  // Leaves the waiting panel alone, unlike most handlers of this family: a new wave arrives within
  // a running fight.
  void CB_PvpNewWave(const Value& r) { CallScene("ReceiveServerNewWave", {r}); }
  // Brings the outcome of a server-run fight to whoever is showing it: the battle scene, or the
  // result panel when the fight was started from the challenge pop-up. A reply without resultInfo
  // ends here, with the waiting panel already closed.
  void CB_PvpResult(const Value& r) {
    pn_.host().CloseWaiting(true);
    const Value* info = r.AsMap().Get("resultInfo");
    if (!info) return;
    auto record = net::DynNetObject::MergeOrCreate(*info);
    // When merging gives no record but the data is a map, a free-standing record is made from it,
    // so the result can still be shown.
    if (!record && info->IsMap()) record = core::MakeRef<net::DynNetObject>(*info);
    // The scene must be cached for either branch below, the pop-up one included.
    if (!record || !pn_.host().HasPanel(BattleScene)) return;
    // The boss's health is taken over only from a hunt fight that reports a positive maximum and a
    // nonzero resultHealthKept. Other results leave the stored values as they are.
    if (record->GetInt(pvp::resultKind, 0) == rules::hunt::kBattleKind && record->GetInt(pvp::huntBossMaxHp, 0) > 0 &&
        record->GetInt(rules::hunt::resultHealthKept, 0) != 0) {
      pn_.SetOwnInt(pvp::huntBossHp, record->GetInt(pvp::huntBossHp, 0));
      pn_.SetOwnInt(pvp::huntBossMaxHp, record->GetInt(pvp::huntBossMaxHp, 0));
    }
    // The scene has priority when both it and the challenge pop-up are shown. If neither is, the
    // record has been merged but nothing is displayed.
    if (pn_.host().IsPanelShown(BattleScene)) {
      CallScene("OnPvpResult", {Value(record)});
    } else if (pn_.host().IsPanelShown(pvp::PopupChallengeLevels)) {
      pn_.host().CloseWaiting(true);
      pn_.host().ShowPanel(pvp::PanelChallengeResult, PanelLayer::Popup, PanelPosition{});
      std::vector<Value> args{Value(record), Value(true)};
      pn_.host().CallPanel(pvp::PanelChallengeResult, "SetData", args);
      // The difficulty pop-up the sweep came from goes once its result is up.
      pn_.host().ClosePanel(pvp::PopupChallengeLevels, false);
    }
  }
  // Both sides of an invitation receive this reply and are told apart by comparing the account's
  // uid with the pair. With the pair 7 and 9, player 7 gets the waiting pop-up and player 9 gets a
  // tip, a stored timeout and refreshed badges.
  void CB_PvpInvite(const Value& r) {
    pn_.host().CloseWaiting(true);
    if (ProcessNetwork::IntMember(r, "battleType") != 0) return;  // the acknowledgement of a 3110
    const int32_t src = ProcessNetwork::IntMember(r, "srcUID"), des = ProcessNetwork::IntMember(r, "desUID");
    const int32_t own = OwnUid();
    net::DynNetObject* inviter = Friend(src);
    if (src == own) {
      // The inviter stores the pair now, so that a later cancellation can be matched and a quit
      // can name it.
      pn_.global().SetInt(store::pvpSrcUid, src);
      pn_.global().SetInt(store::pvpDesUid, des);
      // The pop-up needs the invited player's name, so it appears only when that player is found
      // among the friends. The pair is stored either way.
      if (net::DynNetObject* invited = Friend(des)) {
        pn_.host().ShowPanel(pvp::PopupDuelWaiting, PanelLayer::Popup, PanelPosition{});
        std::vector<Value> args{Value(Format(pvp::MSG_PVP_DUEL_WAITING, invited->GetString("nickName", ""))),
                                Value(ProcessNetwork::IntMember(r, "timeout")), Value(true)};
        pn_.host().CallPanel(pvp::PopupDuelWaiting, "SetData", args);
      }
    } else if (inviter && des == own) {
      // Only an invitation meant for this player: another player's pair is no invitation here.
      inviter->SetInt(kPvpTimeout, ProcessNetwork::IntMember(r, "timeout"));
      pn_.host().ShowTopTips(Format(pvp::MSG_PVP_DUEL_INVITED, inviter->GetString("nickName", "")));
      // Runs after the timeout has been written to the inviter's record, so the counters and
      // badges are redrawn with the new invitation in place.
      pn_.Call("RefreshFriendCounters");
      RefreshFriendViews();
    } else if (inviter) {
      core::Logger::LogWarning("CB_PvpInvite: an invitation for " + std::to_string(des) + ", not this player; ignored");
    }
  }
  void CB_PvpInviteCancelled(const Value& r) {
    const int32_t src = ProcessNetwork::IntMember(r, "srcUID"), des = ProcessNetwork::IntMember(r, "desUID");
    // Only the cancellation of the stored pair takes the duel panels down. One from another friend
    // just clears that friend's invitation below, without disturbing a duel in preparation.
    if (src == Src() && des == Des()) {
      // Zeroed first, so a repeated cancellation of the same pair no longer matches and does not
      // close the panels again.
      pn_.global().SetInt(store::pvpSrcUid, 0);
      pn_.global().SetInt(store::pvpDesUid, 0);
      pn_.host().ClosePanel(pvp::PanelFormation, false);
      pn_.host().ClosePanel(pvp::PanelBattleLoadingPvp, true);
      pn_.host().ClosePanel(pvp::PopupDuelWaiting, true);
      pn_.host().CallPanel(pvp::MainCityPanel, "RestoreMain", {});
      ui::QoUIManager::ShowLayer(ui::QoUIManager::PanelType::Main, true);
    }
    // Uses the uid from the reply, because the stored pair may already be 0 at this point.
    ClearInvitation(src);
  }
  void CB_PvpInviteClosed(const Value&) {
    pn_.host().CloseWaiting(true);
    pn_.host().ClosePanel(pvp::PopupDuelWaiting, true);
  }
  void CB_PvpBattleUpdate(const Value& r) {
    pn_.host().CloseWaiting(true);
    (void)r;  // the scene starts its playback from what it has loaded
    CallScene("BeginServerPlayback", {});
  }
  // Follows an accepted duel through its lineup phase, using the done flag of each side. Both 0
  // opens the formation, both above 0 opens the loading panel, and one done side shows the waiting
  // pop-up to that player alone. With srcDone 1 and desDone 0, the source waits and the other
  // player's screen is left as it is.
  void CB_PvpInviteAnswered(const Value& r) {
    pn_.host().CloseWaiting(true);
    const int32_t s = ProcessNetwork::IntMember(r, "srcDone"), d = ProcessNetwork::IntMember(r, "desDone");
    const int32_t src = ProcessNetwork::IntMember(r, "srcUID"), des = ProcessNetwork::IntMember(r, "desUID");
    const int32_t own = OwnUid();
    if (s == 0 && d == 0) {
      // Saved for a later reply of the same duel: the waiting pop-up further down reads it from
      // the store and not from its own reply.
      pn_.global().SetInt(pvp::pvpLineupTimeout, ProcessNetwork::IntMember(r, "timeout"));
      // The pair is stored on both clients here, so SendPvpLineup can name it once the formation
      // is chosen.
      pn_.global().SetInt(store::pvpSrcUid, src);
      pn_.global().SetInt(store::pvpDesUid, des);
      pn_.host().ClosePanel(pvp::PopupDuelWaiting, true);
      pn_.host().ClosePanel(panel::PanelFriends, false);
      pn_.global().SetInt(pvp::pendingBattleFlag, 1);
      pn_.global().SetInt(pvp::activeBattleType, 0);
      pn_.host().ShowPanel(pvp::PanelFormation, PanelLayer::Main, PanelPosition{0, 0, -350});
      std::vector<Value> key{Value(std::string(pvp::PanelFormation))};
      pn_.host().CallPanel(pvp::MainCityPanel, "SetData", key);
    } else if (s > 0 && d > 0) {
      // The reply names the source's members with L and the other side's with R. The source
      // therefore reads its opponent from R, and the invited player reads it from L.
      StoreDuelOpponent(r, own == src ? "R" : "L");
      pn_.host().ClosePanel(pvp::PopupDuelWaiting, true);
      pn_.host().ShowPanel(pvp::PanelBattleLoadingPvp, PanelLayer::Battle, PanelPosition{0, 0, -5000});
      pn_.host().CallPanel(pvp::PanelBattleLoadingPvp, "SetData", std::vector<Value>{r});
    } else if ((own == src && s > 0) || (own == des && d > 0)) {
      // Shown only to the player whose own lineup is in, with the message about waiting for the
      // opponent.
      pn_.host().ShowPanel(pvp::PopupDuelWaiting, PanelLayer::Popup, PanelPosition{});
      std::vector<Value> args{Value(pn_.global().GetMsg(pvp::MSG_PVP_DUEL_WAIT_OPPONENT)),
                              Value(pn_.global().GetInt(pvp::pvpLineupTimeout, 0)), Value(false)};
      pn_.host().CallPanel(pvp::PopupDuelWaiting, "SetData", args);
    }
  }
  // The viewer's opponent of the agreed duel (the side of the reply named by `side`), for the right plate.
  void StoreDuelOpponent(const Value& r, std::string_view side) {
    // Appends the side to the name, so "name" with side R reads nameR. The value is cloned, which
    // keeps the stored banner independent of the reply. A missing member gives an empty Value.
    auto member = [&](std::string_view name) -> Value {
      const Value* v = r.IsMap() ? r.AsMap().Get(std::string(name) + std::string(side)) : nullptr;
      return v ? v->CloneDeep() : Value();
    };
    Value table = Value::MakeMap();
    const Value name = member("name");
    // The banner's name is kept a string: a missing or non-text name becomes an empty one.
    table.AsMap().Set("nickName", name.IsString() ? name : Value(std::string()));
    table.AsMap().Set("level", Value(int64_t{ProcessNetwork::IntMember(r, "lv" + std::string(side))}));
    table.AsMap().Set("appearance", Value(int64_t{ProcessNetwork::IntMember(r, "appearance" + std::string(side))}));
    // A fresh record filled with a copy, not a merge, so this short summary does not overwrite
    // fields of a record already held for the same player.
    auto record = core::MakeRef<net::DynNetObject>();
    record->SetDataCopy(table);
    pn_.global().SetObject(pvp::duelBannerRecord, Value(record));
  }
  void CB_PvpActorsRefresh(const Value& r) {
    // Needs the scene to be shown, not merely cached, which is stricter than the test in
    // CallScene.
    if (pn_.host().IsPanelShown(BattleScene)) CallScene("CreateActors", {r});
  }

  // ---- 3200 replies ----
  void CB_ArenaInfo(const Value& r) {
    pn_.host().CloseWaiting(true);
    // The waiting panel is closed before this return, so a reply that finds the arena already gone
    // does not leave the player blocked.
    if (!pn_.host().HasPanel(pvp::PanelArena)) return;
    std::vector<Value> args{Value(net::DynNetGroup::FromReply(r, member::NetGroup))};
    pn_.host().CallPanel(pvp::PanelArena, "SetData", args);
  }
  void CB_ArenaAck(const Value&) { pn_.host().CloseWaiting(true); }
  // Serves the score and the rank rewards; the panel argument names the reward panel to refresh.
  // The list of received items is shown even when that panel is no longer cached.
  void CB_ArenaReward(const Value& r, std::string_view panel) {
    pn_.host().CloseWaiting(true);
    if (pn_.host().HasPanel(panel)) pn_.host().CallPanelDelayed(panel, "Refresh", kRefreshDelay, {});
    pn_.host().ShowPanel(pvp::PanelGetItems, PanelLayer::Popup, PanelPosition{0, 0, -150});
    // Either list becomes an empty Value when it is missing or holds anything but integers, and
    // the item panel is still called with it.
    std::vector<Value> args{IntList(r, "itemIds"), IntList(r, "itemCounts")};
    pn_.host().CallPanel(pvp::PanelGetItems, "SetData", args);
  }
  void CB_ArenaHistory(const Value& r) {
    pn_.host().CloseWaiting(true);
    pn_.host().ShowPanel(pvp::ListBuilderTwoGrids, PanelLayer::Popup, PanelPosition{0, 0, -150});
    // The plural is spelled this way in the reply and has to be kept for the group to be found.
    std::vector<Value> args{Value(net::DynNetGroup::FromReply(r, "historys"))};
    pn_.host().CallPanel(pvp::ListBuilderTwoGrids, "SetData", args);
  }
  void CB_ArenaBuyChallenges(const Value&) {
    pn_.host().CloseWaiting(true);
    if (pn_.host().HasPanel(pvp::PanelArena))
      pn_.host().CallPanelDelayed(pvp::PanelArena, "Refresh", kRefreshDelay, {});
  }
  void CB_ArenaEntryUpdate(const Value& r) {
    pn_.host().CloseWaiting(true);
    // Merged before the delayed refresh is queued, so the panel redraws from the updated record.
    // The merge also happens when the arena panel is not cached.
    if (const Value* player = r.AsMap().Get(member::player)) net::DynNetObject::MergeOrCreate(*player);
    if (pn_.host().HasPanel(pvp::PanelArena))
      pn_.host().CallPanelDelayed(pvp::PanelArena, "Refresh", kRefreshDelay, {});
  }
  void CB_ArenaWorship(const Value& r) {
    pn_.host().CloseWaiting(true);
    if (!pn_.host().HasPanel(pvp::PanelArena)) return;
    // The counts and the rewards are passed side by side, followed by the realCount of the reply.
    std::vector<Value> args{IntList(r, "mobaiNewCounts"), IntList(r, "mobais"),
                            Value(ProcessNetwork::IntMember(r, "realCount"))};
    pn_.host().CallPanelDelayed(pvp::PanelArena, "ShowWorshipResult", kRefreshDelay, args);
  }

  // ---- 5100 replies ----
  void CB_KingCandidates(const Value& r, bool show) {
    // Common path of the full reply and the refresh. Both rank the two camps and merge the
    // coffers; with show the election panel is opened first, without it an uncached panel ends the
    // work.
    pn_.host().CloseWaiting(true);
    auto east = net::DynNetGroup::FromReply(r, "EastKingCandidates");
    auto west = net::DynNetGroup::FromReply(r, "WestKingCandidates");
    // Has to come before the groups reach the panel, since it writes position and SortName into
    // the very records the panel is given.
    pvp::OrderCandidates(*east);
    pvp::OrderCandidates(*west);
    // A missing coffers record is logged and passed on as an empty Value, so the candidates of
    // that camp are still shown.
    auto coffers = [&](std::string_view name) {
      const Value* record = r.AsMap().Get(name);
      if (!record) {
        core::Logger::LogError(std::string(name) + " null");
        return Value();
      }
      auto merged = net::DynNetObject::MergeOrCreate(*record);
      return merged ? Value(merged) : Value();
    };
    const Value eastCoffers = coffers("EastKingCoffers"), westCoffers = coffers("WestKingCoffers");
    if (show) {
      pn_.host().ShowPanel(pvp::PanelKingElection, PanelLayer::Main, PanelPosition{0, 0, -300});
    } else if (!pn_.host().HasPanel(pvp::PanelKingElection)) {
      // By now the coffers have been merged, so a refresh keeps those records current even with
      // the panel closed.
      return;
    }
    // The second argument tells the sides apart: 0 for east, 1 for west. Each side is sent in a
    // call of its own.
    pn_.host().CallPanel(pvp::PanelKingElection, "ShowSide", std::vector<Value>{Value(east), Value(0), eastCoffers});
    pn_.host().CallPanel(pvp::PanelKingElection, "ShowSide", std::vector<Value>{Value(west), Value(1), westCoffers});
    if (show) {
      // The main city panel is given the name of the panel just opened, as the formation and the
      // ranked season do. A refresh skips it because it opens nothing.
      pn_.host().CallPanel(pvp::MainCityPanel, "SetData",
                           std::vector<Value>{Value(std::string(pvp::PanelKingElection))});
    }
  }

  // Updates an election panel that is already cached and never brings one up.
  void CB_KingCandidatesRefresh(const Value& r) { CB_KingCandidates(r, false); }

  // ---- 3220 replies ----
  void CB_RankedSeason(const Value& r) {
    pn_.host().CloseWaiting(true);
    pn_.host().ShowPanel(pvp::PanelRankedSeason, PanelLayer::Main, PanelPosition{0, 0, -200});
    // Passes the group of the ten top entries together with the season's end time; a main-layer
    // panel follows, so the city panel is informed afterwards.
    std::vector<Value> args{Value(net::DynNetGroup::FromReply(r, "Top10Actors")),
                            Value(ProcessNetwork::IntMember(r, "saiJiEndTime"))};
    pn_.host().CallPanel(pvp::PanelRankedSeason, "SetData", args);
    pn_.host().CallPanel(pvp::MainCityPanel, "SetData", std::vector<Value>{Value(std::string(pvp::PanelRankedSeason))});
  }
  void CB_RankedAck(const Value&) { pn_.host().CloseWaiting(true); }
  void CB_RankedLogs(const Value& r) {
    pn_.host().CloseWaiting(true);
    pn_.host().ShowPanel(pvp::PanelRankedHistory, PanelLayer::Popup, PanelPosition{0, 0, -150});
    std::vector<Value> args{Value(net::DynNetGroup::FromReply(r, "Logs"))};
    pn_.host().CallPanel(pvp::PanelRankedHistory, "SetData", args);
  }
  void CB_RankedPlayerLineup(const Value& r) {
    pn_.host().CloseWaiting(true);
    // Merged first and regardless of the card, so the player's record is updated even if the card
    // was closed in the meantime.
    if (const Value* actor = r.AsMap().Get("actor")) net::DynNetObject::MergeOrCreate(*actor);
    if (!pn_.host().HasPanel(panel::PopupInfoCard)) return;
    std::vector<Value> args{Value(net::DynNetGroup::FromReply(r, "partners"))};
    pn_.host().CallPanel(panel::PopupInfoCard, "ShowLineup", args);
  }

  // Sends a command with one named integer. With wait left at its default it goes through
  // SendCommand; the registrations below all use that default.
  void SendArena(int32_t func, std::string_view name, int32_t value, bool wait = true) {
    std::string json = pn_.MakeFuncJson(func, {{std::string(name), Value(value)}});
    if (wait)
      pn_.SendCommand(json);
    else
      pn_.SendWithoutWaiting(json);
  }
  // The text is converted before it enters the JSON, and the command is sent without raising a
  // waiting panel.
  void RequestArenaDeclaration(const std::string& text) {
    pn_.SendWithoutWaiting(
        pn_.MakeFuncJson(Func::kRequestArenaDeclaration, {{"msg", Value(pvp::DeclarationText(text))}}));
  }

 private:
  // Accepts a list whole or not at all: 1, 2, 3 is returned as it is, while 1, 2 and a text give
  // an empty Value, so a panel does not meet a mixed list. An empty list passes.
  static Value IntList(const Value& r, std::string_view name) {
    const Value* list = r.AsMap().Get(name);
    if (!list || !list->IsList()) return Value();
    for (const Value& v : list->AsList())
      if (!v.IsIntegral()) return Value();
    return *list;
  }
  // Drops the call when the scene is not cached, so replies that arrive after the player has left
  // the fight have no effect. Open the scene before relying on it.
  void CallScene(std::string_view member, std::vector<Value> args) {
    if (!pn_.host().HasPanel(BattleScene)) return;
    pn_.host().CallPanel(BattleScene, member, args);
  }
  // Gives 0 while no account record is stored.
  int32_t OwnUid() const {
    auto* account = net::AsRecord(pn_.global().GetObject(store::AccountRecord, Value()));
    return account ? account->GetInt(rules::account::UID, 0) : 0;
  }
  // Returns a borrowed pointer into the friend map, or null when the map or the friend is absent;
  // callers test it before use.
  net::DynNetObject* Friend(int32_t uid) const {
    Value friends = pn_.global().GetObject(store::FriendMap, Value());
    if (!friends.IsMap()) return nullptr;
    const Value* found = friends.AsMap().Get(int64_t{uid});
    // Second try for maps keyed by text: uid 42 is looked up as "42" when the integer key finds
    // nothing.
    if (!found) found = friends.AsMap().Get(std::to_string(uid));
    return found ? net::AsRecord(*found) : nullptr;
  }
  // Fills the name into the first {0} of a localized message. A message without the mark is
  // returned unchanged, and a second {0} would remain.
  std::string Format(std::string_view key, const std::string& name) {
    std::string text = pn_.global().GetMsg(key);
    if (auto at = text.find("{0}"); at != std::string::npos) text.replace(at, 3, name);
    return text;
  }
  // Marks the invitation of this friend as gone and redraws everything that counts it. A uid that
  // is no friend changes nothing and triggers no redraw.
  void ClearInvitation(int32_t src) {
    net::DynNetObject* record = Friend(src);
    if (!record) return;
    record->SetInt(kPvpTimeout, 0);
    pn_.Call("RefreshFriendCounters");
    RefreshFriendViews();
  }
  // Call it after the timeout has changed, as the panels are only told to redraw and receive no
  // data. Hidden panels are skipped.
  void RefreshFriendViews() {
    if (pn_.host().IsPanelShown(panel::PanelMainLeft))
      pn_.host().CallPanel(panel::PanelMainLeft, "RefreshFriendBadge", {});
    if (pn_.host().IsPanelShown(panel::PanelFriends))
      for (std::string_view m : {"RefreshDuelBadge", "ShowDuelInvites", "RefreshCounts"})
        pn_.host().CallPanel(panel::PanelFriends, m, {});
  }

  // Held by reference: the ProcessNetwork must outlive the callbacks registered with it.
  ProcessNetwork& pn_;
  // JSON of the latest RequestServerBattle; empty until the first one. Lineups sent by
  // SendPvpLineup are not kept here.
  std::string lastRequest_;
};

}  // namespace

// Binds operation names to senders and reply numbers to handlers. The names are what other
// features call by text, so renaming one here breaks those calls without a compile error.
void RegisterPvpProtocol(ProcessNetwork& pn) {
  // Shared by every callback that copies it, which keeps the single instance, and with it
  // lastRequest_, alive after this function returns.
  auto self = std::make_shared<PvpProtocol>(pn);
  using P = PvpProtocol;
  pn.RegisterOperation("SendPvpUltimate", [self](int32_t t, int32_t order) {
    self->SendLive(Func::kSendPvpUltimate, t, "order", order, true);
  });
  pn.RegisterOperation("SendPvpComboSkill", [self](int32_t t, int32_t order) {
    self->SendLive(Func::kSendPvpComboSkill, t, "order", order, true);
  });
  // Any positive value is sent as 1 and everything else as 0, so 2 becomes 1 and -1 becomes 0. The
  // pause operation below does the same.
  pn.RegisterOperation("SendPvpAuto", [self](int32_t t, int32_t on) {
    self->SendLive(Func::kSendPvpAuto, t, "isAuto", on > 0 ? 1 : 0, true);
  });
  pn.RegisterOperation("SendPvpSpeed",
                       [self](int32_t t, int32_t x) { self->SendLive(Func::kSendPvpSpeed, t, "x", x, false); });
  pn.RegisterOperation("SendPvpPause", [self](int32_t t, int32_t pause) {
    self->SendLive(Func::kSendPvpPause, t, "isPause", pause > 0 ? 1 : 0, false);
  });
  pn.RegisterOperation("RequestServerBattle",
                       [self](int32_t t, Value values) { self->RequestServerBattle(t, values); });
  pn.RegisterOperation("ResendServerBattleRequest", [self] { self->ResendServerBattleRequest(); });
  pn.RegisterOperation("RequestPvpQuit", [self](int32_t t) { self->RequestPvpQuit(t); });
  pn.RegisterOperation("AnswerPvpInvite", [self](int32_t t, int32_t src, int32_t des, int32_t agree) {
    self->AnswerPvpInvite(t, src, des, agree);
  });
  pn.RegisterOperation("RequestPvpBattleEnd", [self](int32_t t) { self->RequestPvpBattleEnd(t); });
  // For senders that need no state of the class. The pointer is copied into the callbacks, whereas
  // capturing the reference parameter by reference would tie them to this call.
  ProcessNetwork* network = &pn;
  pn.RegisterOperation("SendPvpSkip", [network](int32_t t) {
    network->SendWithoutWaiting(network->MakeFuncJson(Func::kSendPvpSkip, {{"battleType", Value(t)}}));
  });
  pn.RegisterOperation("SendPvpLineup", [self](int32_t t, Value values) { self->SendPvpLineup(t, values); });

  // Local shorthand for handlers that take only the reply. It captures by reference because it
  // runs only during registration; the callback it registers copies self and the member pointer
  // and so stays valid.
  auto fight = [&](int32_t subFunc, const char* name, void (P::*handler)(const Value&)) {
    pn.RegisterSubFunc(kFightFamily, subFunc, name, [self, handler](const Value& r) { ((*self).*handler)(r); });
  };
  fight(SubFunc::kCB_PvpBattleReplay, "CB_PvpBattleReplay", &P::CB_PvpBattleReplay);
  fight(SubFunc::kCB_PvpBattleStart, "CB_PvpBattleStart", &P::CB_PvpBattleStart);
  fight(SubFunc::kCB_PvpNewWave, "CB_PvpNewWave", &P::CB_PvpNewWave);
  fight(SubFunc::kCB_PvpResult, "CB_PvpResult", &P::CB_PvpResult);
  fight(SubFunc::kCB_PvpInvite, "CB_PvpInvite", &P::CB_PvpInvite);
  fight(SubFunc::kCB_PvpInviteCancelled, "CB_PvpInviteCancelled", &P::CB_PvpInviteCancelled);
  fight(SubFunc::kCB_PvpInviteClosed, "CB_PvpInviteClosed", &P::CB_PvpInviteClosed);
  fight(SubFunc::kCB_PvpBattleUpdate, "CB_PvpBattleUpdate", &P::CB_PvpBattleUpdate);
  fight(SubFunc::kCB_PvpInviteAnswered, "CB_PvpInviteAnswered", &P::CB_PvpInviteAnswered);
  fight(SubFunc::kCB_PvpActorsRefresh, "CB_PvpActorsRefresh", &P::CB_PvpActorsRefresh);

  pn.RegisterOperation("RequestArenaList",
                       [self](int32_t refresh) { self->SendArena(Func::kRequestArenaList, "refresh", refresh); });
  pn.RegisterOperation("RequestArenaWorship",
                       [self](int32_t rank) { self->SendArena(Func::kRequestArenaWorship, "rank", rank); });
  pn.RegisterOperation("RequestArenaDeclaration", [self](std::string text) { self->RequestArenaDeclaration(text); });
  pn.RegisterOperation("RequestArenaTopList",
                       [self](int32_t top) { self->SendArena(Func::kRequestArenaTopList, "top", top); });
  pn.RegisterOperation("RequestArenaScoreReward",
                       [self](int32_t score) { self->SendArena(Func::kRequestArenaScoreReward, "score", score); });
  pn.RegisterOperation("RequestArenaRankReward",
                       [self](int32_t rank) { self->SendArena(Func::kRequestArenaRankReward, "rank", rank); });
  // This request has no argument of its own, so a fixed p of 0 fills the one value SendArena
  // expects. The next two operations do the same.
  pn.RegisterOperation("RequestArenaHistory", [self] { self->SendArena(Func::kRequestArenaHistory, "p", 0); });
  pn.RegisterOperation("RequestArenaBuyChallenges",
                       [self] { self->SendArena(Func::kRequestArenaBuyChallenges, "p", 0); });
  pn.RegisterOperation("RequestArenaClearCooldown",
                       [self] { self->SendArena(Func::kRequestArenaClearCooldown, "p", 0); });
  pn.RegisterOperation("RequestPlayerDetail",
                       [self](int32_t uid) { self->SendArena(Func::kRequestPlayerDetail, "targetId", uid); });
  // Takes a std::function and not a member pointer, because the two reward handlers need a panel
  // name bound in addition to the reply.
  auto arena = [&](int32_t subFunc, const char* name, std::function<void(const Value&)> handler) {
    pn.RegisterSubFunc(kArenaFamily, subFunc, name, std::move(handler));
  };
  arena(SubFunc::kCB_ArenaInfo, "CB_ArenaInfo", [self](const Value& r) { self->CB_ArenaInfo(r); });
  arena(SubFunc::kCB_ArenaAck, "CB_ArenaAck", [self](const Value& r) { self->CB_ArenaAck(r); });
  arena(SubFunc::kCB_ArenaScoreReward, "CB_ArenaScoreReward",
        [self](const Value& r) { self->CB_ArenaReward(r, pvp::PanelArenaScoreReward); });
  arena(SubFunc::kCB_ArenaRankReward, "CB_ArenaRankReward",
        [self](const Value& r) { self->CB_ArenaReward(r, pvp::PanelArenaRankReward); });
  arena(SubFunc::kCB_ArenaHistory, "CB_ArenaHistory", [self](const Value& r) { self->CB_ArenaHistory(r); });
  arena(SubFunc::kCB_ArenaBuyChallenges, "CB_ArenaBuyChallenges",
        [self](const Value& r) { self->CB_ArenaBuyChallenges(r); });
  arena(SubFunc::kCB_ArenaEntryUpdate, "CB_ArenaEntryUpdate", [self](const Value& r) { self->CB_ArenaEntryUpdate(r); });
  arena(SubFunc::kCB_ArenaWorship, "CB_ArenaWorship", [self](const Value& r) { self->CB_ArenaWorship(r); });

  // The king election.
  pn.RegisterOperation("RequestKingCandidates",
                       [network] { network->SendCommand(network->MakeFuncJsonEmpty(Func::kRequestKingCandidates)); });
  pn.RegisterOperation("SendKingVote", [network](int32_t rank) {
    network->SendCommand(network->MakeFuncJson(Func::kSendKingVote, {{"rank", Value(rank)}}));
  });
  pn.RegisterOperation("RequestKingCommand5104",
                       [network] { network->SendCommand(network->MakeFuncJsonEmpty(Func::kRequestKingCommand5104)); });
  pn.RegisterOperation("RequestKingCandidatesRefresh", [network] {
    network->SendCommand(network->MakeFuncJsonEmpty(Func::kRequestKingCandidatesRefresh));
  });
  // The ranked season.
  pn.RegisterOperation("RequestRankedSeason",
                       [network] { network->SendCommand(network->MakeFuncJsonEmpty(Func::kRequestRankedSeason)); });
  pn.RegisterOperation("RequestRankedCommand3223", [network] {
    network->SendCommand(network->MakeFuncJsonEmpty(Func::kRequestRankedCommand3223));
  });
  pn.RegisterOperation("RequestRankedLogs",
                       [network] { network->SendCommand(network->MakeFuncJsonEmpty(Func::kRequestRankedLogs)); });
  pn.RegisterOperation("RequestRankedCommand3227", [network] {
    network->SendCommand(network->MakeFuncJsonEmpty(Func::kRequestRankedCommand3227));
  });
  // The info cards name the same request by the server it asks.
  for (const char* name : {"RequestRankedPlayerLineup", "RequestServerPlayerLineup"})
    pn.RegisterOperation(name, [network](int32_t server, int32_t player) {
      // Both names send the same command, with the server first and the player second. The reply
      // comes back through CB_RankedPlayerLineup whichever name was used.
      network->SendCommand(network->MakeFuncJson(Func::kRequestRankedPlayerLineup,
                                                 {{"serviceId", Value(server)}, {"charId", Value(player)}}));
    });
  constexpr int32_t kRankedFamily = rules::ReplyFunc::kCB_PaiWeiSai;
  pn.RegisterSubFunc(kRankedFamily, SubFunc::kCB_RankedSeason, "CB_RankedSeason",
                     [self](const Value& r) { self->CB_RankedSeason(r); });
  pn.RegisterSubFunc(kRankedFamily, SubFunc::kCB_RankedAck, "CB_RankedAck",
                     [self](const Value& r) { self->CB_RankedAck(r); });
  pn.RegisterSubFunc(kRankedFamily, SubFunc::kCB_RankedLogs, "CB_RankedLogs",
                     [self](const Value& r) { self->CB_RankedLogs(r); });
  pn.RegisterSubFunc(kRankedFamily, SubFunc::kCB_RankedPlayerLineup, "CB_RankedPlayerLineup",
                     [self](const Value& r) { self->CB_RankedPlayerLineup(r); });

  constexpr int32_t kKingFamily = rules::ReplyFunc::kCB_KingCandidate;
  // The full reply passes true and so opens the election panel; the refresh registered next goes
  // through CB_KingCandidatesRefresh, which passes false.
  pn.RegisterSubFunc(kKingFamily, SubFunc::kCB_KingCandidates, "CB_KingCandidates",
                     [self](const Value& r) { self->CB_KingCandidates(r, true); });
  pn.RegisterSubFunc(kKingFamily, SubFunc::kCB_KingCandidatesRefresh, "CB_KingCandidatesRefresh",
                     [self](const Value& r) { self->CB_KingCandidatesRefresh(r); });
}

}  // namespace game::protocol
