// Chat from login against the local stack with a second player on the wire: the strip opens the chat window; the
// road's world line with an emoticon, a quote, a backslash and a colour tag reaches the peer cleaned; the peer's
// tagged line shows as written without an effect for an unknown code; ten private lines make the badge "N"; a private
// line's tap opens its sender's detail, whose chat button makes the sender the addressee; the stack's notice plays on
// the marquee; the peer's marquee line and flood are refused; the line past the day's free ones without diamonds opens
// the box; and the captured log holds none of the texts. The friends: found, applied, accepted, stamina given and
// collected once, parted. The alliance leader appoints the peer and kicks it from the info popup.
#include <chrono>
#include <optional>
#include <string>

#include "app/QoMain.h"
#include "core/Json.h"
#include "core/Log.h"
#include "devstack/Accounts.h"
#include "devstack/Chat.h"
#include "devstack/GameServer.h"
#include "devstack/GameWorld.h"
#include "engine/ui/Input.h"
#include "game/home/Marquees.h"
#include "net/DynNetObject.h"
#include "net/JsonCodec.h"
#include "net/KTChat_Client.h"
#include "net/MessageService_Client.h"
#include "net/Player_Client.h"
#include "tests/devstack/WirePeer.h"
#include "tests/game/campaign/TipBoxes.h"
#include "tests/game/home/RoadSupport.h"

namespace {

using namespace roadtest;
using Clock = std::chrono::steady_clock;

constexpr std::string_view kChat = "PanelChat", kStrip = "PanelMainChatBar";
// 30 * 240 = 7200 frames, a tenth of the 30 * 2400 = 72000 each test gives its run, so a single
// step's allowance stays well below the whole run's.
constexpr int kFramesPerStep = 30 * 240;
constexpr const char* kPeerName = "chat_peer";
constexpr const char* kPeerToken = "token-chat-road-0123456789";

// Adds a second player to the road: a bare wire client that logs in to the same local stack and
// speaks the protocol itself, without panels. PeerLogsIn has to run first, since it fills peer_
// and peerId_. PeerSays sends, ReadPeer collects what has arrived, and the PeerGot methods call
// ReadPeer and then search the collected lists. The lists only grow, so a line or reply stays
// found once it has come.
class ChatRoadTest : public RoadFixture {
 protected:
  std::string ShotsFolder() const override { return "social"; }

  // Failure is reported as false, like that of any other step. The stack must admit the name and
  // token before the login can present them, and connecting, handshake and login stop at the first
  // one that fails.
  bool PeerLogsIn() {
    if (!stack().accounts->Admit(kPeerName, kPeerToken)) return false;
    peer_.emplace(stack().game->port());
    if (!peer_->Connected() || !peer_->Handshake() || !peer_->Login(kPeerName, kPeerToken)) return false;
    peerId_ = stack().world->FindPlayer(kPeerName).value_or(0);
    // The account is edited on a deep copy and then saved, so the stack's stored record changes
    // through SaveRecord and not under its hands. The nickname matters: the road's steps find the
    // peer's rows, titles and hints by it.
    core::Value account = stack().world->Record(peerId_, devstack::kind::Account).value().CloneDeep();
    account.AsMap().Set("nickName", core::Value("对手"));
    // The road's own player is number 1, so the peer must have a higher number. A failed lookup
    // leaves 0 and fails here as well.
    return peerId_ > 1 && static_cast<bool>(stack().world->SaveRecord(peerId_, devstack::kind::Account, account));
  }
  // True means that the command went out, not that the stack accepted it; a refusal comes back as
  // a reply and is looked for with PeerGotReply. ToJson quotes and escapes the text, so any
  // characters can be sent. The time is noted before sending, so a failed attempt also delays the
  // next line.
  bool PeerSays(int type, const std::string& text, int64_t target = 0) {
    lastPeerLine_ = Clock::now();
    return peer_ && peer_->Command(net::RPCNetID(1, static_cast<uint32_t>(peerId_)),
                                   R"({"func":1800,"r":1,"msg":)" + core::ToJson(core::Value(text)) + R"(,"msgType":)" +
                                       std::to_string(type) + R"(,"targetUID":)" + std::to_string(target) +
                                       R"(,"toNickName":""})");
  }
  // The peer may speak again (the stack takes one line every two seconds).
  bool PeerMaySpeak() const { return Clock::now() - lastPeerLine_ > std::chrono::milliseconds(2100); }
  // The chat objects and replies that reached the peer so far.
  void ReadPeer() {
    while (peer_) {
      // Waits at most 2 ms for each packet and leaves the loop when none comes, so a step can call
      // this often without holding up the frames. Packets of other kinds are dropped.
      auto packet = peer_->NextAnyPacket(std::chrono::milliseconds(2));
      if (!packet) break;
      const uint16_t rpc = (*packet)->header.RPCID;
      if (rpc == net::RPC_Player_CB_SendComman) {
        // The fields must be read in the order they were written. The target is not used, but it
        // has to be read to get to the text behind it.
        net::RPCNetID target;
        std::string text;
        (*packet)->Read(target);
        (*packet)->Read(text);
        if (!(*packet)->Failed()) peerReplies_.push_back(net::JsonCodec::Decode(text));
        continue;
      }
      if (rpc != net::RPC_MessageService_CB_SendChatMessage) continue;
      // A chat packet starts with a 16-bit value, an id, a mask and the number of objects; then
      // each object has its class, id, mask and JSON text. The values not used are read to move
      // past them.
      uint16_t zero = 0, count = 0;
      net::RPCNetID id;
      net::RPCMask mask;
      (*packet)->Read(zero);
      (*packet)->Read(id);
      (*packet)->Read(mask);
      (*packet)->Read(count);
      for (uint16_t i = 0; i < count; ++i) {
        uint16_t classId = 0;
        std::string json;
        (*packet)->Read(classId);
        (*packet)->Read(id);
        (*packet)->Read(mask);
        (*packet)->Read(json);
        // After a failed read or an object of another class the position of the next object can't
        // be relied on, so the rest of this packet is left alone. Packets behind it are still
        // read.
        if ((*packet)->Failed() || classId != net::KTChat_CLASSID) break;
        // A text that does not parse is kept as an empty value, which PeerGotLine passes over
        // because it is not a map.
        peerChats_.push_back(core::ParseJson(json).value_or(core::Value()));
      }
    }
  }
  // Compares the whole text, so the line must have arrived exactly in its cleaned form; a copy
  // with the original quotes would not count.
  bool PeerGotLine(const std::string& text) {
    ReadPeer();
    for (const core::Value& chat : peerChats_)
      if (chat.IsMap() && chat.AsMap().Get("msg") && chat.AsMap().Get("msg")->IsString() &&
          chat.AsMap().Get("msg")->AsString() == text)
        return true;
    return false;
  }
  // A ret of 0 accepts any result: PeerGotReply(3, 0) is satisfied by the first reply with func 3,
  // whatever its ret says.
  bool PeerGotReply(int func, int ret) {
    ReadPeer();
    for (const core::Value& reply : peerReplies_)
      if (IntOf(reply, "func") == func && (ret == 0 || IntOf(reply, "ret") == ret)) return true;
    return false;
  }

  std::optional<stacktest::WirePeer> peer_;
  int64_t peerId_ = 0;
  Clock::time_point lastPeerLine_{};
  std::vector<core::Value> peerChats_, peerReplies_;
};

// The rows of the chat's current channel, in order.
std::vector<engine::GameObject*> ShownRows() {
  // Stays empty while the chat is not there, so steps that wait for a row simply go on waiting.
  // The rows of other channels are children of the same Content but inactive.
  std::vector<engine::GameObject*> rows;
  if (auto* content = Child(kChat, "Rows/Content"))
    for (auto* child : content->children())
      if (child->activeSelf()) rows.push_back(child);
  return rows;
}
std::string RowText(engine::GameObject* row) {
  auto* text = row ? row->FindChild("Text") : nullptr;
  auto* label = text ? text->GetComponent<engine::ui::UILabel>() : nullptr;
  return label ? label->text() : "<none>";
}
// Gives 0 for a missing row as well as for a row without emoticons. A check for no effect
// therefore needs a step before it that has waited for the row.
size_t RowEmoticons(engine::GameObject* row) {
  auto* holder = row ? row->FindChild("Emotes") : nullptr;
  return holder ? holder->childCount() : 0;
}
// Returns the topmost match in the channel now showing. Search texts must be long enough to tell
// rows apart: "[[ff0000]" alone fits the road's line and also the peer's.
engine::GameObject* RowWith(std::string_view text) {
  for (auto* row : ShownRows())
    if (RowText(row).find(text) != std::string::npos) return row;
  return nullptr;
}
// Sets the field's text directly instead of typing it, and gives false while the input is not
// there yet.
bool Type(const std::string& text) {
  auto* input = Child(kChat, "InputRow/Input");
  auto* field = input ? input->GetComponent<engine::ui::UIInput>() : nullptr;
  if (!field) return false;
  field->SetText(text);
  return true;
}

TEST_F(ChatRoadTest, TwoPlayersChatOnTheWorldAndPrivateChannelsThroughTheStack) {
  RoadRun run;
  // The steps are only gathered here and run later, inside run.Run. Their lambdas hold references
  // to these locals, so everything they use has to be declared before and live until the run ends.
  run.frames = 30 * 2400;
  run.timeoutSeconds = 600;
  RoadTools tools(run, shots_);
  auto check = [&](bool ok, const std::string& what) { tools.Check(ok, what); };
  const std::string roadLine = "hi /g01 \"q\" \\ [ff0000]";
  const std::string roadLineCleaned = "hi /g01 'q' \\ [ff0000]";
  const std::string peerLine = "[ff0000]red[-]/g99";
  const std::string notice = "Maintenance at noon";
  // Lives outside the step because the step is called again and again, sending at most one private
  // line per call.
  int whispers = 0;

  std::vector<Step> steps;
  ReachMainScreen(steps, tools);
  steps.push_back({"the peer logs in", [&] { return PeerLogsIn(); }});
  steps.push_back({"open the chat from the strip", [&] { return tools.PressAt(kStrip, "Open"); }});
  steps.push_back({"the chat on the world tab", [] {
                     auto* chat = ui::QoScirptBehaviour::FindHotUpdatePanel(kChat);
                     return Shown(kChat) && chat && ObjectShown(kChat, "InputRow/SendButton");
                   }});
  steps.push_back({"the chat settles", tools.Settle(20)});
  // The road's world line: cleaned on its way, shown back as written with its emoticon.
  steps.push_back({"type the world line", [&] { return Type(roadLine); }});
  steps.push_back({"send it", [&] { return tools.PressAt(kChat, "InputRow/SendButton"); }});
  steps.push_back({"the peer got it cleaned", OnStack([&] { return PeerGotLine(roadLineCleaned); })});
  // The doubled bracket is how the row shows the literal tag. The peer has not spoken yet, so this
  // short text can match nothing but the road's own line.
  steps.push_back({"the line back on the road", OnStack([] { return RowWith("[[ff0000]") != nullptr; })});
  // Checks like these record a failure and return true, so the road goes on and one wrong label
  // does not keep the later steps from running.
  steps.push_back({"the road's row", [&] {
                     auto* row = RowWith("[[ff0000]");
                     check(RowEmoticons(row) == 1, "the /g01 emoticon: " + std::to_string(RowEmoticons(row)));
                     check(RowText(row).find("'q'") != std::string::npos, "the quote: " + RowText(row));
                     check(RowText(row).find("'q' \\ ") != std::string::npos, "the backslash: " + RowText(row));
                     return true;
                   }});
  // The peer's tagged line shows literally, its unknown code without an effect.
  steps.push_back({"the peer's world line", [&] { return PeerSays(0, peerLine); }});
  steps.push_back({"the peer's row", OnStack([] { return RowWith("[[ff0000]red[[-]/g99") != nullptr; })});
  steps.push_back({"the peer's row has no effect", [&] {
                     check(RowEmoticons(RowWith("[[ff0000]red[[-]/g99")) == 0, "an effect for /g99");
                     return true;
                   }});
  steps.push_back({"the rows settle", tools.Settle(10)});
  steps.push_back({"screenshot the chat", [&] { return tools.Shoot("chat-world"); }});
  // The peer's marquee line is refused, and so is its flood.
  steps.push_back({"the peer's marquee line", [&] { return PeerSays(4, "fake notice"); }});
  // The sending step has passed already, because the command did go out. The refusal is this
  // reply: func 1800 with the code for a bad channel.
  steps.push_back({"refused", OnStack([&] { return PeerGotReply(1800, devstack::kRetChatBadChannel); })});
  // Sent without asking PeerMaySpeak, unlike the private lines below, since breaking the pace is
  // the point here.
  steps.push_back({"the peer floods", [&] { return PeerSays(0, "flood"); }});
  steps.push_back({"the flood's tip", OnStack([&] { return PeerGotReply(3, 0); })});
  // Ten private lines: the badge reads "N".
  steps.push_back({"ten private lines", OnStack([&] {
                     // The order of the conditions matters: PeerSays is not reached until the pace
                     // allows it, and the counter moves only when the line went out. The texts run
                     // from "psst 0" to "psst 9", and nine pauses of 2.1 seconds make this step
                     // take about 19 seconds.
                     if (whispers < 10 && PeerMaySpeak() && PeerSays(2, "psst " + std::to_string(whispers), 1))
                       ++whispers;
                     // The step ends when all ten are sent and the badge has caught up; the lines
                     // come back through the stack, so the badge may lag behind the counter.
                     return whispers == 10 && LabelText(kChat, "PrivateBadge/Count") == "N";
                   })});
  steps.push_back({"the strip's badge", [&] {
                     check(LabelText(kStrip, "Badge/Count") == "N", "strip badge " + LabelText(kStrip, "Badge/Count"));
                     return true;
                   }});
  // The private channel: seen, the badge gone.
  steps.push_back({"the private tab", [&] { return tools.PressAt(kChat, "Tabs/Private"); }});
  // The ten rows are all the peer's, so whichever is tapped next leads to the same player.
  steps.push_back({"the private rows", [] { return ShownRows().size() == 10 && !ObjectShown(kChat, "PrivateBadge"); }});
  // A bubble's tap asks for its sender's detail; the detail's chat button makes that player the private addressee.
  steps.push_back({"no addressee yet", [&] {
                     // Makes sure the name is not in the hint beforehand, so that finding it later
                     // shows the detail's chat button put it there.
                     check(LabelText(kChat, "HintRow/Target").find("对手") == std::string::npos,
                           "an addressee before any was chosen: " + LabelText(kChat, "HintRow/Target"));
                     return true;
                   }});
  steps.push_back({"tap the peer's line", [&] {
                     auto rows = ShownRows();
                     return !rows.empty() && tools.PressObjectAt(rows.front()->FindChild("Tap"), "the peer's line");
                   }});
  steps.push_back({"the peer's detail", OnStack([] {
                     return Shown("PanelPlayerDetail") &&
                            LabelText("PanelPlayerDetail", "Title").find("对手") != std::string::npos;
                   })});
  steps.push_back({"the detail settles", tools.Settle(10)});
  steps.push_back({"screenshot the bubble's detail", [&] { return tools.Shoot("chat-bubble-detail"); }});
  steps.push_back({"chat from the detail", [&] { return tools.PressAt("PanelPlayerDetail", "ChatButton"); }});
  // All three must hold together: the detail closed, the chat showing again, and the hint reading
  // exactly the peer's nickname.
  steps.push_back({"the peer addressed", [] {
                     return !Shown("PanelPlayerDetail") && Shown(kChat) && LabelText(kChat, "HintRow/Target") == "对手";
                   }});
  steps.push_back({"back to the world tab", [&] { return tools.PressAt(kChat, "Tabs/World"); }});
  // The stack's notice plays on the marquee.
  steps.push_back({"the stack's notice", [&] { return stack().game->Announce(notice) == 2; }});
  // The notice may be on the label already or still wait in the queue behind another one. Either
  // is enough, so the step does not depend on how long earlier notices play.
  steps.push_back({"on the marquee", OnStack([&] {
                     auto* marquee = game::home::PanelKTHorseLight::mInstance.Get();
                     auto* label = marquee ? marquee->msg.Get() : nullptr;
                     if (label && label->text().find(notice) != std::string::npos) return true;
                     for (const auto& queued : game::home::PanelKTHorseLight::mHorseLight)
                       if (queued.msg == notice) return true;
                     return false;
                   })});
  // The day's free lines spent and no diamonds: the 20th line goes, the 21st opens the box.
  steps.push_back({"nineteen lines sent today", [&] {
                     // The count is set in the stack's record, not by sending nineteen lines,
                     // which would take about forty seconds at the allowed pace. The new map
                     // replaces buyToday as a whole, so other daily counters are dropped.
                     core::Value account = stack().world->Record(1, devstack::kind::Account).value().CloneDeep();
                     core::Value daily = core::Value::MakeMap();
                     daily.AsMap().Set("6", core::Value(19));
                     account.AsMap().Set("buyToday", daily);
                     // Both kinds of diamonds go to zero, since they count together towards the
                     // price of 5.
                     account.AsMap().Set("gmoney", core::Value(0));
                     account.AsMap().Set("gmoneyFree", core::Value(0));
                     return static_cast<bool>(stack().world->SaveRecord(1, devstack::kind::Account, account));
                   }});
  // The start is taken on the first call and not when the list of steps is built, which would be
  // long before this point. The lambda is mutable so that it keeps the start between calls.
  steps.push_back({"a pause for the pace", OnStack([start = std::optional<Clock::time_point>()]() mutable {
                     if (!start) start = Clock::now();
                     return Clock::now() - *start > std::chrono::milliseconds(2100);
                   })});
  steps.push_back(
      {"the twentieth line", [&] { return Type("twenty /g05") && tools.PressAt(kChat, "InputRow/SendButton"); }});
  // Waits for the account as well as for the row. The hint checked next depends on the count of 20
  // reaching the client, and the two may not arrive together.
  steps.push_back({"its row and the account's count", OnStack([] {
                     auto* account = ClientAccount();
                     return RowWith("twenty") && account && account->GetMapInt("buyToday", "6", 0) == 20;
                   })});
  // 19 + 1 = 20 lines use up the free ones, so the hint now shows the price of the next line.
  steps.push_back({"the price on the hint", [&] {
                     check(LabelText(kChat, "HintRow/WorldHint") == "5",
                           "hint " + LabelText(kChat, "HintRow/WorldHint"));
                     return true;
                   }});
  steps.push_back(
      {"the twenty-first line", [&] { return Type("one more") && tools.PressAt(kChat, "InputRow/SendButton"); }});
  steps.push_back({"the box", [] { return app::QoMain::messageBoxGo.Get() != nullptr; }});
  // Looked at once the box is up. The row is searched on the world tab, which is still showing, so
  // a line that had been sent and come back would be found there.
  steps.push_back({"nothing sent", [&] {
                     check(!RowWith("one more"), "the 21st line was sent");
                     return true;
                   }});
  steps.push_back({"the box settles", tools.Settle(10)});
  steps.push_back({"screenshot the box", [&] { return tools.Shoot("chat-no-diamonds"); }});
  steps.push_back({"close the box", [] {
                     app::QoMain::CloseMessageBox();
                     return true;
                   }});
  steps.push_back({"close the chat", [&] { return tools.PressAt(kChat, "CloseButton"); }});
  // With the chat closed the strip shows the latest line. "twenty /g05" is still the latest
  // because the one after it was not sent, and its code accounts for the single emoticon checked
  // below.
  steps.push_back({"the strip", [] {
                     return !Shown(kChat) && LabelText(kStrip, "Strip/Text").find("twenty") != std::string::npos;
                   }});
  steps.push_back({"the strip settles", tools.Settle(10)});
  steps.push_back({"the strip's emoticon", [&] {
                     auto* emotes = Child(kStrip, "Strip/Emotes");
                     check(emotes && emotes->childCount() == 1, "the strip's emoticons");
                     return true;
                   }});
  steps.push_back({"screenshot the strip", [&] { return tools.Shoot("chat-strip"); }});

  Player road(std::move(steps), kFramesPerStep);
  // The capture begins before the run, so the search for players' texts below covers everything
  // logged from the login on.
  core::LogSink::Capture log(/*forward_to_output=*/false);
  ExpectRoadFinished(run.Run(*this, road), road, log, tools, {kChat, "OneChatBubble", "OneChatEmote"});
  // No player's line reaches the log.
  for (const auto& line : log.Lines())
    for (const std::string& text : {roadLineCleaned, peerLine, std::string("psst "), std::string("twenty")})
      EXPECT_EQ(line.text.find(text), std::string::npos) << line.text;
}

}  // namespace

namespace {

// Matches the name exactly and skips rows that are not visible through all their parents, so a row
// on a tab that is not showing does not count.
engine::GameObject* FriendRowOf(std::string_view grid, std::string_view name) {
  auto* g = Child("PanelFriends", grid);
  if (!g) return nullptr;
  for (auto* row : g->children()) {
    auto* label =
        row->FindChild("Body/Name") ? row->FindChild("Body/Name")->GetComponent<engine::ui::UILabel>() : nullptr;
    if (label && label->text() == name && row->activeInHierarchy()) return row;
  }
  return nullptr;
}
// False covers a missing row as well as a hidden button. The button is a path below the row, and
// its parents must be active too.
bool RowButtonShown(std::string_view grid, std::string_view name, std::string_view button) {
  auto* row = FriendRowOf(grid, name);
  auto* b = row ? row->FindChild(button) : nullptr;
  return b && b->activeInHierarchy();
}

// The peer acts through friendCommand on the wire while the road uses the friends panel. Each
// press follows a step that waited for the same row and button, because the presses use the row
// without testing it for null.
TEST_F(ChatRoadTest, TwoPlayersBecomeFriendsGiveAndCollectStaminaAndPartThroughTheStack) {
  RoadRun run;
  run.frames = 30 * 2400;
  run.timeoutSeconds = 600;
  RoadTools tools(run, shots_);
  auto check = [&](bool ok, const std::string& what) { tools.Check(ok, what); };
  constexpr std::string_view kFriends = "PanelFriends";
  int32_t staminaBefore = 0;
  // The members are pasted in as raw JSON without braces, and r repeats the function number:
  // friendCommand(2707, "target_ids":"1") sends {"func":2707,"r":2707,"target_ids":"1"}.
  auto friendCommand = [&](int func, const std::string& members) {
    return peer_ && peer_->Command(
                        net::RPCNetID(1, static_cast<uint32_t>(peerId_)),
                        R"({"func":)" + std::to_string(func) + R"(,"r":)" + std::to_string(func) + "," + members + "}");
  };

  std::vector<Step> steps;
  ReachMainScreen(steps, tools);
  steps.push_back({"the peer logs in", [&] { return PeerLogsIn(); }});
  steps.push_back({"open the friends", [&] { return tools.PressAt("PanelMainLeft", "FriendsButton"); }});
  steps.push_back(
      {"the friends tab, empty", [] { return Shown("PanelFriends") && ObjectShown("PanelFriends", "Empty"); }});
  steps.push_back({"the friends settle", tools.Settle(10)});
  steps.push_back({"the find tab", [&] { return tools.PressAt(kFriends, "Tabs/Recommend"); }});
  steps.push_back(
      {"the peer recommended", OnStack([] { return RowButtonShown("PlayerRows/Grid", "对手", "Body/ApplyButton"); })});
  // Searches for the first character of the nickname alone, so the peer is found by part of the
  // name.
  steps.push_back({"search the peer", [&] {
                     auto* input = Child(kFriends, "PlayerTools/NameInput");
                     auto* field = input ? input->GetComponent<engine::ui::UIInput>() : nullptr;
                     if (!field) return false;
                     field->SetText("对");
                     return tools.PressAt(kFriends, "PlayerTools/SearchButton");
                   }});
  steps.push_back(
      {"the peer found", OnStack([] { return RowButtonShown("PlayerRows/Grid", "对手", "Body/ApplyButton"); })});
  steps.push_back({"the list settles", tools.Settle(10)});
  steps.push_back({"screenshot the find tab", [&] { return tools.Shoot("friends-find"); }});
  steps.push_back({"apply", [&] {
                     return tools.PressObjectAt(FriendRowOf("PlayerRows/Grid", "对手")->FindChild("Body/ApplyButton"),
                                                "apply");
                   }});
  // Looks in the stack's records and not on the screen: exactly one Friend record must now stand
  // on the peer's side before the peer can accept.
  steps.push_back({"the peer got the application", OnStack([&] {
                     auto records = stack().world->Records(peerId_, "Friend");
                     return records && records.value().size() == 1u;
                   })});
  // The peer accepts: both are friends; the road's list shows the peer.
  steps.push_back({"the peer accepts", [&] { return friendCommand(2707, R"("target_ids":"1")"); }});
  steps.push_back({"the friends tab", [&] { return tools.PressAt(kFriends, "Tabs/Friends"); }});
  steps.push_back(
      {"the friend's row", OnStack([] { return RowButtonShown("FriendRows/Grid", "对手", "Body/GiveButton"); })});
  steps.push_back({"give stamina", [&] {
                     return tools.PressObjectAt(FriendRowOf("FriendRows/Grid", "对手")->FindChild("Body/GiveButton"),
                                                "give");
                   }});
  // The mark in place of the button shows that the gift went through, before the peer gives back.
  steps.push_back({"given", OnStack([] { return RowButtonShown("FriendRows/Grid", "对手", "Body/Given"); })});
  // The peer gives back: the road collects it once.
  steps.push_back({"the peer gives", [&] {
                     // Read just before the peer's gift goes out and after the road has given its
                     // own, so nothing but the collected gift should lie between this value and
                     // the one compared below.
                     staminaBefore = ClientAccount() ? ClientAccount()->GetMapInt("values", "12", 0) : 0;
                     return friendCommand(2715, R"("uid":1,"modeType":0)");
                   }});
  steps.push_back(
      {"the gift waits", OnStack([] { return RowButtonShown("FriendRows/Grid", "对手", "Body/CollectButton"); })});
  steps.push_back({"the row settles", tools.Settle(10)});
  steps.push_back({"screenshot the friends", [&] { return tools.Shoot("friends-list"); }});
  steps.push_back({"collect", [&] {
                     return tools.PressObjectAt(FriendRowOf("FriendRows/Grid", "对手")->FindChild("Body/CollectButton"),
                                                "collect");
                   }});
  // The gift is worth 2, and the comparison is exact: a start of 50 must become 52. Collecting
  // twice would give 54 and the step would not pass.
  steps.push_back({"the stamina", OnStack([&] {
                     auto* account = ClientAccount();
                     return account && account->GetMapInt("values", "12", 0) == staminaBefore + 2;
                   })});
  steps.push_back({"collected once", [&] {
                     check(!RowButtonShown("FriendRows/Grid", "对手", "Body/CollectButton"), "collect still offered");
                     return true;
                   }});
  // Parting: delete mode, the friend chosen, confirmed; gone from both lists.
  steps.push_back({"delete mode", [&] { return tools.PressAt(kFriends, "FriendTools/DeleteButton"); }});
  // The selection mark appears on the rows in delete mode, and the friend must be chosen with it
  // before the confirming button is pressed.
  steps.push_back(
      {"the choice shown", OnStack([] { return RowButtonShown("FriendRows/Grid", "对手", "Body/Select"); })});
  steps.push_back({"choose the friend", [&] {
                     return tools.PressObjectAt(FriendRowOf("FriendRows/Grid", "对手")->FindChild("Body/Select"),
                                                "choose");
                   }});
  steps.push_back({"confirm", [&] { return tools.PressAt(kFriends, "FriendTools/DeleteConfirmButton"); }});
  steps.push_back({"the row gone", OnStack([] { return FriendRowOf("FriendRows/Grid", "对手") == nullptr; })});
  // The records must be gone for both players, not just on the road's screen. A failed lookup is
  // kept apart from an empty list and does not pass.
  steps.push_back({"gone on both sides", OnStack([&] {
                     auto mine = stack().world->Records(1, "Friend");
                     auto theirs = stack().world->Records(peerId_, "Friend");
                     return mine && theirs && mine.value().empty() && theirs.value().empty();
                   })});

  Player road(std::move(steps), kFramesPerStep);
  core::LogSink::Capture log(/*forward_to_output=*/false);
  ExpectRoadFinished(run.Run(*this, road), road, log, tools, {kFriends, "PanelFriendRow"});
}

}  // namespace

namespace {

// A leader and the peer in one alliance: the starting account can found one.
class AllyInfoRoadTest : public ChatRoadTest {
 protected:
  // Gives the starting account level 25 and 600 diamonds of one kind, none of the other, before
  // the stack starts with it. The founding steps rely on these values.
  void Arrange(devstack::LocalStackOptions& options) override {
    options.starter.accountMembers = net::JsonCodec::Decode(R"({"LV":25,"gmoney":600,"gmoneyFree":0})");
  }
  // 0 stands for no alliance and also for a missing account. Comparing two players is therefore
  // meaningful only after one is known to be above 0, which the step that waits for the main panel
  // makes sure of.
  int AllyOf(int64_t player) {
    auto account = stack().world->Record(player, devstack::kind::Account);
    return account ? IntOf(account.value(), "allyId") : 0;
  }
  // Reads the first member record; -1 means there is none, so a player outside an alliance is not
  // taken for one holding a position.
  int PositionOf(int64_t player) {
    auto rows = stack().world->Records(player, devstack::kind::AllyMember);
    return rows && !rows.value().empty() ? IntOf(rows.value()[0], "position") : -1;
  }
};

constexpr std::string_view kCity = "MainCityPanel", kAllyMain = "PanelAllyMain", kInfo = "PanelPlayerInfo";

// Also null while the main panel or its list is not there, so a null result alone does not say
// that the member has left.
engine::GameObject* MemberRowOf(std::string_view name) {
  auto* grid = Child(kAllyMain, "Members/List/Rows");
  if (!grid) return nullptr;
  for (auto* row : grid->children()) {
    auto* label = row->FindChild("Name") ? row->FindChild("Name")->GetComponent<engine::ui::UILabel>() : nullptr;
    // The row shows the name behind the server's prefix.
    if (label && label->text().find(name) != std::string::npos && row->activeInHierarchy()) return row;
  }
  return nullptr;
}

TEST_F(AllyInfoRoadTest, TheLeaderAppointsAndKicksAMemberFromTheInfoPopup) {
  RoadRun run;
  run.frames = 30 * 2400;
  run.timeoutSeconds = 600;
  RoadTools tools(run, shots_);
  // Looks the box up at the moment of pressing, since none exists while the steps are being
  // gathered. The founding and the appointment both use it; the kick has a confirmation panel of
  // its own.
  auto pressBoxOk = [&] {
    auto* box = app::QoMain::messageBoxGo.Get();
    return tools.PressObjectAt(box ? box->FindChild("BtnOk") : nullptr, "box OK");
  };

  std::vector<Step> steps;
  ReachMainScreen(steps, tools);
  steps.push_back({"the peer logs in", [&] { return PeerLogsIn(); }});
  // The road founds an alliance; the peer joins it (the new alliance takes members at once).
  steps.push_back({"the alliance entry", [&] { return tools.PressAt(kCity, "Alliance"); }});
  steps.push_back({"the list", OnStack([] { return Shown("PanelAllyList"); })});
  steps.push_back({"the list settles", tools.Settle(10)});
  steps.push_back({"found", [&] { return tools.PressAt("PanelAllyList", "Create"); }});
  steps.push_back({"the creation", [] { return Shown("OneAllyFlagRow"); }});
  steps.push_back({"the creation settles", tools.Settle(10)});
  steps.push_back({"name it", [&] {
                     auto* o = Child("OneAllyFlagRow", "NameInput");
                     auto* input = o ? o->GetComponent<engine::ui::UIInput>() : nullptr;
                     if (!input) return false;
                     input->SetText("Peach Garden");
                     return tools.PressAt("OneAllyFlagRow", "Create");
                   }});
  steps.push_back({"the confirmation", [] { return app::QoMain::messageBoxGo.Get() != nullptr; }});
  steps.push_back({"the box settles", tools.Settle(10)});
  steps.push_back({"confirm the founding", pressBoxOk});
  // Waits for the panel on the client and for the alliance on the stack. The next step needs the
  // second, because it sends that alliance's number.
  steps.push_back({"the main panel", OnStack([&] { return Shown(kAllyMain) && AllyOf(1) > 0; })});
  // The number is read when the step runs, after the founding. Read while the steps were built it
  // would have been 0.
  steps.push_back({"the peer joins", [&] {
                     return peer_ &&
                            peer_->Command(net::RPCNetID(1, static_cast<uint32_t>(peerId_)),
                                           R"({"func":5007,"r":7,"allyUID":)" + std::to_string(AllyOf(1)) + "}");
                   }});
  steps.push_back({"a member in the world", OnStack([&] { return AllyOf(peerId_) == AllyOf(1); })});
  // The member pages again: the main panel lists the peer.
  steps.push_back({"close the main panel", [&] { return tools.PressAt(kAllyMain, "CloseButton"); }});
  steps.push_back({"closed", [] { return !Shown(kAllyMain); }});
  steps.push_back({"the alliance entry again", [&] { return tools.PressAt(kCity, "Alliance"); }});
  steps.push_back({"the peer's row", OnStack([] { return MemberRowOf("对手") != nullptr; })});
  steps.push_back({"the rows settle", tools.Settle(20)});
  // The peer's row opens the info popup with the leader's rights.
  steps.push_back({"press the peer's row", [&] {
                     auto* row = MemberRowOf("对手");
                     return tools.PressObjectAt(row ? row->FindChild("Back") : nullptr, "member row");
                   }});
  // The kick button is what tells the leader's popup from a plain one, so the step waits for it
  // and not just for the panel.
  steps.push_back({"the info popup", OnStack([] { return Shown(kInfo) && ObjectShown(kInfo, "KickButton"); })});
  steps.push_back({"the popup settles", tools.Settle(15)});
  steps.push_back({"screenshot the info popup", [&] { return tools.Shoot("info-popup"); }});
  steps.push_back({"manage", [&] { return tools.PressAt(kInfo, "ManageButton"); }});
  steps.push_back({"the positions", [] { return ObjectShown(kInfo, "Manage/Rank2"); }});
  steps.push_back({"the manage menu settles", tools.Settle(10)});
  steps.push_back({"screenshot the positions", [&] { return tools.Shoot("info-popup-manage"); }});
  steps.push_back({"make the peer an elder", [&] { return tools.PressAt(kInfo, "Manage/Rank2"); }});
  steps.push_back({"the appointment's confirmation", [] { return app::QoMain::messageBoxGo.Get() != nullptr; }});
  steps.push_back({"the box settles", tools.Settle(10)});
  steps.push_back({"confirm the appointment", pressBoxOk});
  // Rank2 in the menu corresponds to position 2 in the member record, and the record on the stack
  // is what decides.
  steps.push_back({"an elder in the world", OnStack([&] { return PositionOf(peerId_) == 2; })});
  steps.push_back({"the popup closed", OnStack([] { return !Shown(kInfo); })});
  // An elder made an elder again: the tip names the position, nothing is sent.
  steps.push_back({"the tips fade", tools.Settle(120)});
  steps.push_back({"press the row again", [&] {
                     auto* row = MemberRowOf("对手");
                     return tools.PressObjectAt(row ? row->FindChild("Back") : nullptr, "member row");
                   }});
  steps.push_back({"the info popup again", OnStack([] { return Shown(kInfo); })});
  steps.push_back({"the popup settles", tools.Settle(10)});
  steps.push_back({"manage again", [&] { return tools.PressAt(kInfo, "ManageButton"); }});
  steps.push_back({"the positions again", [] { return ObjectShown(kInfo, "Manage/Rank2"); }});
  steps.push_back({"an elder again", [&] { return tools.PressAt(kInfo, "Manage/Rank2"); }});
  steps.push_back({"the position's tip", [] { return campaigntest::TipShown("对方已经是长老"); }});
  // Checked after the tip has appeared, when the press has been dealt with. A box here would mean
  // the appointment was about to be asked for a second time.
  steps.push_back({"no confirmation", [&] {
                     tools.Check(app::QoMain::messageBoxGo.Get() == nullptr, "a box for a refused appointment");
                     return true;
                   }});
  steps.push_back({"close the positions", [&] { return tools.PressAt(kInfo, "Manage/CloseButton"); }});
  // The kick, confirmed: the member leaves the world and the list.
  steps.push_back({"kick", [&] { return tools.PressAt(kInfo, "KickButton"); }});
  // This confirmation is the panel PanelAllyConfirm and not the message box, so its own Ok is
  // pressed instead of using pressBoxOk.
  steps.push_back({"the kick's confirmation", [] { return Shown("PanelAllyConfirm"); }});
  steps.push_back({"the confirmation settles", tools.Settle(10)});
  steps.push_back({"confirm the kick", [&] { return tools.PressAt("PanelAllyConfirm", "Ok"); }});
  // The stack's record comes first: alliance 0 means the peer is out. The step after it waits for
  // the client to follow, with the row gone and the popup closed.
  steps.push_back({"gone from the world", OnStack([&] { return AllyOf(peerId_) == 0; })});
  steps.push_back({"the row gone", OnStack([] { return MemberRowOf("对手") == nullptr && !Shown(kInfo); })});

  Player road(std::move(steps), kFramesPerStep);
  core::LogSink::Capture log(/*forward_to_output=*/false);
  ExpectRoadFinished(run.Run(*this, road), road, log, tools, {kInfo, kAllyMain});
}

}  // namespace
