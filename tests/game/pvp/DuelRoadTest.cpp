// A friend duel from login against the local stack with a second player on the wire: the friends panel refuses
// the friend's invitation, then invites the friend; the waiting popup, the friend's acceptance, the line-up on the
// formation screen, and one fight that the stack streams to both players.
#include <optional>
#include <string>

#include "app/QoMain.h"
#include "core/Json.h"
#include "core/Log.h"
#include "devstack/Accounts.h"
#include "devstack/GameServer.h"
#include "devstack/GameWorld.h"
#include "net/DynNetObject.h"
#include "net/JsonCodec.h"
#include "tests/devstack/WirePeer.h"
#include "tests/game/home/RoadSupport.h"

namespace {

using namespace roadtest;

// Scripts one duel between two players of the same local stack: the road's player presses panels
// in process, while the friend speaks JSON commands over a second connection. The fixture makes
// the friendship hold on both sides and records the subFunc of the replies that reach the friend.
// The test queues steps that press or send, then steps that wait for a panel, a row's button or a
// recorded reply. The friend's login has to come first, since sending and reading go through the
// peer it creates.
constexpr std::string_view kFriends = "PanelFriends", kWaiting = "PopupDuelWaiting", kFormation = "PanelFormation",
                           kScene = "PanelBattle", kLoading = "PanelBattleLoadingPvp";
constexpr int kFramesPerStep = 30 * 240;
constexpr const char* kPeerName = "duel_friend";
constexpr const char* kPeerToken = "token-duel-0123456789";

class DuelRoadTest : public RoadFixture {
 protected:
  // The id 2 is written here before the friend has logged in; PeerLogsIn fails its step if the
  // world gives the friend another id.
  void Arrange(devstack::LocalStackOptions& options) override {
    // The road's player (1) has the friend (2) the test logs in on the wire.
    options.starter.records.push_back(
        {"Friend", net::JsonCodec::Decode(R"({"playerId":2,"nickName":"对手","friendState":2,"LV":30})")});
  }
  std::string ShotsFolder() const override { return "pvp"; }

  // The friend logs in, with the road's player as its own friend.
  bool PeerLogsIn() {
    if (!stack().accounts->Admit(kPeerName, kPeerToken)) return false;
    // The port is known once the stack runs, so the peer is built here; emplace also drops a peer
    // left by an earlier call.
    peer_.emplace(stack().game->port());
    if (!peer_->Connected() || !peer_->Handshake() || !peer_->Login(kPeerName, kPeerToken)) return false;
    // An unknown player becomes 0, which the check for 2 then refuses.
    const int64_t id = stack().world->FindPlayer(kPeerName).value_or(0);
    if (id != 2) return false;
    // The name is changed on a deep copy and saved back, so the record the world handed out stays
    // untouched. It matches the nickname in the starter's Friend record, which the panel checks
    // look for.
    core::Value account = stack().world->Record(id, devstack::kind::Account).value().CloneDeep();
    account.AsMap().Set("nickName", core::Value("对手"));
    if (!stack().world->SaveRecord(id, devstack::kind::Account, account)) return false;
    return static_cast<bool>(stack().world->AddRecord(
        id, "Friend", net::JsonCodec::Decode(R"({"playerId":1,"nickName":"Player1","friendState":2})")));
  }
  bool PeerSends(const std::string& json) { return peer_ && peer_->Command(net::RPCNetID(1, 2), json); }
  // Reads what reached the friend so far; true once a reply with this subFunc has.
  bool PeerGot(int subFunc) {
    // Drains what has arrived and stops at the first wait of 5 ms that brings nothing, so a step
    // can poll this without blocking for long.
    while (peer_) {
      auto text = peer_->NextReply(std::chrono::milliseconds(5));
      if (!text) break;
      const core::Value reply = net::JsonCodec::Decode(*text);
      // Replies that are no map or carry no subFunc are left out of the history.
      const core::Value* sub = reply.IsMap() ? reply.AsMap().Get("subFunc") : nullptr;
      if (sub) peerSubs_.push_back(static_cast<int>(net::DynNetObject::ToInt(*sub).value_or(0)));
    }
    // The search covers the history since login, so a reply that arrived during an earlier step
    // still counts. Where an earlier reply of the same number could mislead, the road uses
    // PeerCount.
    for (int s : peerSubs_)
      if (s == subFunc) return true;
    return false;
  }
  int PeerCount(int subFunc) {
    // Called for its reading, not its answer: new replies must be in the history before they are
    // counted.
    PeerGot(subFunc);
    int n = 0;
    for (int s : peerSubs_) n += s == subFunc ? 1 : 0;
    return n;
  }
  // Six places, with the friend's first partner in front: partner 1003 gives "1003,0,0,0,0,0".
  std::string PeerLineup() {
    auto partners = stack().world->Records(2, devstack::kind::Partner);
    std::string text;
    if (partners)
      for (const core::Value& p : partners.value()) {
        const core::Value* id = p.IsMap() ? p.AsMap().Get("partnerId") : nullptr;
        if (!id) continue;
        text += (text.empty() ? "" : ",") + std::to_string(net::DynNetObject::ToInt(*id).value_or(0));
        break;
      }
    return text + ",0,0,0,0,0";
  }

  std::optional<stacktest::WirePeer> peer_;
  // Grows for the whole road and is not cleared between steps.
  std::vector<int> peerSubs_;
};

engine::GameObject* FriendRow() {
  auto* grid = Child(kFriends, "Rows/Grid");
  return grid && !grid->children().empty() ? grid->children().front() : nullptr;
}
// Asks for activeInHierarchy, so a button under a hidden parent does not count as shown.
bool RowShows(std::string_view button) {
  auto* row = FriendRow();
  auto* object = row ? row->FindChild(button) : nullptr;
  return object && object->activeInHierarchy();
}

TEST_F(DuelRoadTest, AFriendsInvitationIsRefusedThenTheirDuelIsNegotiatedAndFoughtOnBoth) {
  RoadRun run;
  run.frames = 30 * 2400;
  run.timeoutSeconds = 600;
  RoadTools tools(run, shots_);
  auto check = [&](bool ok, const std::string& what) { tools.Check(ok, what); };
  auto settle = [&](int frames) { return tools.Settle(frames); };

  std::vector<Step> steps;
  ReachMainScreen(steps, tools);
  steps.push_back({"the friend logs in", [&] { return PeerLogsIn(); }});
  steps.push_back({"open the friends", [&] { return tools.PressAt("PanelMainLeft", "FriendsButton"); }});
  steps.push_back({"the friends shown", [] { return Shown(kFriends); }});
  steps.push_back({"the friends settle first", settle(10)});
  steps.push_back({"the duels tab", [&] { return tools.PressAt(kFriends, "Tabs/Duels"); }});
  steps.push_back({"the friend's row", [&] { return Shown(kFriends) && RowShows("DuelButton"); }});
  steps.push_back({"the friends settle", settle(20)});
  // The friend invites: the row offers the answers.
  steps.push_back(
      {"the friend invites", [&] { return PeerSends(R"({"func":3110,"r":1,"battleType":0,"value":"1"})"); }});
  steps.push_back(
      {"the invitation on the row", OnStack([] { return RowShows("AcceptButton") && RowShows("RefuseButton"); })});
  steps.push_back({"the row settles", settle(10)});
  steps.push_back({"screenshot the invitation", [&] { return tools.Shoot("duel-invited"); }});
  // The row is looked up when the step runs, not when it is queued. It is dereferenced unchecked
  // because the earlier step waited until this button was showing on it.
  steps.push_back({"refuse", [&] { return tools.PressObjectAt(FriendRow()->FindChild("RefuseButton"), "refuse"); }});
  steps.push_back({"the friend told", OnStack([&] { return PeerGot(3113); })});
  steps.push_back({"the row back to its duel button", OnStack([] { return RowShows("DuelButton"); })});
  // The road's player invites: the waiting popup, the friend accepts, both choose their line-ups.
  steps.push_back(
      {"invite the friend", [&] { return tools.PressObjectAt(FriendRow()->FindChild("DuelButton"), "duel"); }});
  steps.push_back({"the waiting popup", OnStack([] { return Shown(kWaiting); })});
  steps.push_back({"the popup settles", settle(10)});
  steps.push_back({"the popup's text and time", [&] {
                     check(LabelText(kWaiting, "Text").find("对手") != std::string::npos,
                           "waiting text " + LabelText(kWaiting, "Text"));
                     check(LabelText(kWaiting, "TimeLeft") != "0", "no time left shown");
                     auto* cancel = Child(kWaiting, "CancelButton");
                     check(cancel && cancel->activeSelf(), "the inviter has no cancel");
                     return tools.Shoot("duel-waiting");
                   }});
  // The history reaches back over the refused invitation, so one 3111 does not prove that the new
  // invitation arrived; the second does.
  steps.push_back({"the friend got the invitation", OnStack([&] { return PeerCount(3111) >= 2; })});
  // Source 1 and destination 2 because this time the road's player is the inviter; the friend
  // answers with the inviter's id first.
  steps.push_back({"the friend accepts",
                   [&] { return PeerSends(R"({"func":3114,"r":2,"battleType":0,"srcUID":1,"desUID":2,"agree":1})"); }});
  steps.push_back({"the line-up screen", OnStack([] {
                     auto* fight = Child(kFormation, "FightButton");
                     return !Shown(kWaiting) && Shown(kFormation) && fight && fight->activeSelf();
                   })});
  steps.push_back({"the formation settles", settle(20)});
  // The line-up is spliced between two raw strings that supply its quotes, giving for example
  // "value":"1003,0,0,0,0,0","srcUID":1.
  steps.push_back({"the friend's line-up", [&] {
                     return PeerSends(R"({"func":3119,"r":3,"battleType":0,"value":")" + PeerLineup() +
                                      R"(","srcUID":1,"desUID":2})");
                   }});
  steps.push_back({"the friend's line-up told", OnStack([&] { return PeerCount(3120) >= 2; })});
  steps.push_back({"press fight", [&] { return tools.PressAt(kFormation, "FightButton"); }});
  // Accepts either panel, since the loading may already have given way to the scene when the step
  // looks.
  steps.push_back({"the duel's loading or fight", OnStack([] { return Shown(kLoading) || Shown(kScene); })});
  steps.push_back({"the duel in the scene", OnStack([] { return Shown(kScene); })});
  steps.push_back({"the friend's start", OnStack([&] { return PeerGot(3102); })});
  steps.push_back({"the friend has loaded",
                   [&] { return PeerSends(R"({"func":3116,"r":4,"battleType":0,"srcUID":1,"desUID":2})"); }});
  steps.push_back({"the fight settles in", settle(200)});
  steps.push_back({"the right plate shows the friend", [&] {
                     check(LabelText(kScene, "Top/Sides/Right/Name") == "对手",
                           "the right plate shows \"" + LabelText(kScene, "Top/Sides/Right/Name") + "\"");
                     return true;
                   }});
  steps.push_back({"screenshot the duel", [&] { return tools.Shoot("duel-fight"); }});
  // Both replies may come in either order, as the history keeps the one that arrives first.
  steps.push_back({"the friend got the same fight", OnStack([&] { return PeerGot(3117) && PeerGot(3101); })});
  // Waiting for 3102 proved at least one start; this late exact count also catches a second one
  // sent during the fight.
  steps.push_back({"one fight", [&] {
                     check(PeerCount(3102) == 1, "the friend got " + std::to_string(PeerCount(3102)) + " starts");
                     return true;
                   }});

  Player road(std::move(steps), kFramesPerStep);
  // Capturing starts before the run, so the log given to ExpectRoadFinished covers the whole road.
  core::LogSink::Capture log(/*forward_to_output=*/false);
  ExpectRoadFinished(run.Run(*this, road), road, log, tools, {kFriends, kWaiting});
}

}  // namespace
