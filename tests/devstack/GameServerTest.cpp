// The game server against the real client stack on loopback: login and sync, commands, errors, updates,
// a connection dropped during a command, heartbeats, chat, and the program itself.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/Json.h"
#include "core/Log.h"
#include "devstack/Accounts.h"
#include "devstack/GameServer.h"
#include "devstack/GameWorld.h"
#include "devstack/StageFight.h"
#include "fixtures/TestFiles.h"
#include "game/battle/FightDocument.h"
#include "net/JsonCodec.h"
#include "net/MessageService_Client.h"
#include "net/Player_Client.h"
#include "tests/devstack/StackClient.h"

namespace {

using core::Value;
using devstack::GameServer;
using devstack::GameWorld;
namespace store = game::protocol::store;

// Joins the client's own network code to the game server over a loopback connection and checks
// both ends: what the client shows and holds, and what the server's world holds. A test sends
// something, lets Pump drive the client until a condition is true or time runs out, then compares.
// Where nothing may arrive, Pump gets a condition that stays false and runs for a fixed time. Two
// tests stand apart: one runs the built program as a child process, the other feeds request bytes
// straight to the readers.
constexpr const char* kName = "desktop_tester";
constexpr const char* kToken = "token-0123456789abcdef";

// The world and accounts are shared with the server, so a test can add a gift code or read the
// coins while the server is running.
class GameStack : public ::testing::Test {
 protected:
  void SetUp() override {
    auto accountsOpened = devstack::Accounts::Open("");
    ASSERT_TRUE(accountsOpened) << accountsOpened.error();
    accounts = std::shared_ptr<devstack::Accounts>(std::move(accountsOpened.value()));
    ASSERT_TRUE(accounts->Admit(kName, kToken));
    auto worldOpened = GameWorld::Open("");
    ASSERT_TRUE(worldOpened) << worldOpened.error();
    world = std::shared_ptr<GameWorld>(std::move(worldOpened.value()));
    server = std::make_unique<GameServer>(world, accounts);
    // Port 0 asks the system for a free port. The result carries the one chosen, and the client
    // connects to that.
    auto started = server->Start(0);
    ASSERT_TRUE(started) << started.error();
    client = std::make_unique<stacktest::StackClient>(static_cast<uint16_t>(started.value()));
  }
  // The client goes first, so it does not outlive the server it is connected to.
  void TearDown() override {
    client.reset();
    server.reset();
  }
  // Gives 0 while the world has no player under this name.
  int64_t PlayerId() { return world->FindPlayer(kName).value_or(0); }
  // The server's own figure, read apart from the client's copy so that the two can be compared. A
  // missing record or a value that is no number gives -1; the account must have a "money" member,
  // as the pointer is used unchecked.
  int32_t WorldCoins() {
    auto account = world->Record(PlayerId(), devstack::kind::Account);
    return account ? net::DynNetObject::ToInt(*account.value().AsMap().Get("money")).value_or(-1) : -1;
  }
  int Count(const std::vector<std::string>& list, std::string_view text) {
    return static_cast<int>(std::count(list.begin(), list.end(), text));
  }

  std::shared_ptr<devstack::Accounts> accounts;
  std::shared_ptr<GameWorld> world;
  std::unique_ptr<GameServer> server;
  std::unique_ptr<stacktest::StackClient> client;
};

// Each command has one handler: a second registration would silently take the first one's place.
TEST_F(GameStack, EveryCommandIsServedByOneHandler) {
  EXPECT_EQ(server->commands().Replaced(), std::vector<int32_t>{});
}

TEST_F(GameStack, LoginAndInitialSync) {
  // The capture starts before the login so that the token search at the end covers the lines
  // written during it.
  core::LogSink::Capture capture;
  ASSERT_TRUE(client->Login(kName, kToken));
  ASSERT_NE(client->player(), nullptr);
  // The registry must find this very object by its network id, since later messages are addressed
  // by id.
  EXPECT_EQ(net::NetObject::FindNetObject(client->player()->m_netId).get(), client->player());
  EXPECT_GT(client->serverTime, 0u);
  // The snapshot kinds in the client's order, the mails' update, then "QuestReward": the sync's end, so nothing
  // of it arrives after the client stopped waiting.
  std::vector<std::string> kinds;
  // During the sync subFunc is a text naming the record kind, so it can be read as a string
  // without a check.
  for (const auto& reply : client->replies) kinds.push_back(reply.AsMap().Get("subFunc")->AsString());
  EXPECT_EQ(kinds, (std::vector<std::string>{"Account", "Partner", "Item", "QuestHis", "Chapter", "Friend", "Global",
                                             "LoginTime", "HuoDong", "HuFu", "Stone", "Relic", "Mail", "QuestReward"}));
  auto account = client->pn.StoredRecord(store::AccountRecord);
  ASSERT_TRUE(account);
  // The starting 1000 is the base of the sums in the later tests, such as 1000 + 250 = 1250.
  EXPECT_EQ(account->GetInt("money", 0), 1000);
  EXPECT_EQ(client->pn.StoredMap(store::PartnerMap).AsMap().size(), 1u);
  EXPECT_TRUE(client->pn.GetBool(store::ShareEnabled, false));
  EXPECT_EQ(client->global.GetInt(store::LoginTimeReceived, 0), 1);
  EXPECT_FALSE(net::NetSignals::Instance().waittingDataSynFromServer.load());
  // The token never reaches the log, on either side.
  for (const auto& line : capture.Texts()) EXPECT_EQ(line.find(kToken), std::string::npos) << line;
}

TEST_F(GameStack, LoginResultsAndTokens) {
  // The login waits for the connection's AES key to be ready.
  ASSERT_TRUE(client->Pump([&] { return client->connection->aesReady(); }));
  client->StartLogin(0, kName, "wrong-token", false, 0, 1, 1234567);
  ASSERT_TRUE(client->Pump([&] { return !client->loginResults.empty(); }));
  EXPECT_EQ(client->loginResults.back(), net::LOGIN_FAILED_WRONG_PASSWORD);

  // The token is right this time, so the code set for the account is what decides.
  ASSERT_TRUE(world->SetLoginResult(kName, net::LOGIN_FAILED_BANNED));
  client->StartLogin(0, kName, kToken, false, 0, 1, 1234567);
  // Results pile up in the list, so its size tells a new result from the one already checked.
  ASSERT_TRUE(client->Pump([&] { return client->loginResults.size() == 2; }));
  EXPECT_EQ(client->loginResults.back(), net::LOGIN_FAILED_BANNED);
  // A code set for an account never lets a wrong token in.
  ASSERT_TRUE(world->SetLoginResult(kName, net::LOGIN_SUCCESSED));
  client->StartLogin(0, kName, "wrong-token", false, 0, 1, 1234567);
  ASSERT_TRUE(client->Pump([&] { return client->loginResults.size() == 3; }));
  EXPECT_EQ(client->loginResults.back(), net::LOGIN_FAILED_WRONG_PASSWORD);
}

TEST_F(GameStack, CommandRoundTripMergesTheUpdateIntoTheHeldRecord) {
  ASSERT_TRUE(client->Login(kName, kToken));
  ASSERT_TRUE(world->AddGiftCode("GIFT1", 250));
  // Keeps hold of the record from before the command, to show later that the update changed this
  // object and did not put another in its place.
  auto account = client->pn.StoredRecord(store::AccountRecord);
  // The code was added without the spaces, so the command succeeds only if they are trimmed on the
  // way.
  client->pn.SendGiftCode(" GIFT1 ");
  // The waiting state is set by the send itself, before any reply, so the Pump below cannot end
  // too early.
  EXPECT_TRUE(client->host.waiting);
  ASSERT_TRUE(client->Pump([&] { return !client->host.waiting; }));
  EXPECT_EQ(client->pn.StoredRecord(store::AccountRecord).get(), account.get());
  EXPECT_EQ(account->GetInt("money", 0), 1250);
  EXPECT_EQ(account->GetInt("LV", 0), 1);  // members the update did not carry stay
  EXPECT_EQ(Count(client->host.Tips(), "MSG_GIFT_CODE_OK"), 1);
  EXPECT_EQ(WorldCoins(), 1250);

  // A code with characters the envelope replaces reaches the server as the player typed it, full-width forms.
  ASSERT_TRUE(
      world->AddGiftCode("A\xEF\xBC\x8C"
                         "B",
                         1));
  // The plain comma is replaced by the full-width one, U+FF0C, so the code is registered in that
  // form. Its literal is split before the B because B is a hex digit and would be read as part of
  // the escape.
  client->pn.SendGiftCode("A,B");
  ASSERT_TRUE(client->Pump([&] { return !client->host.waiting; }));
  EXPECT_EQ(WorldCoins(), 1251);
}

TEST_F(GameStack, ErrorReplyShowsTheTipAndDispatchesNothing) {
  ASSERT_TRUE(client->Login(kName, kToken));
  size_t before = client->replies.size();
  client->pn.SendGiftCode("NO-SUCH-CODE");
  ASSERT_TRUE(client->Pump([&] { return !client->host.waiting; }));
  EXPECT_EQ(client->host.Tips(), std::vector<std::string>{"MSG_CB_SENDCOMMAN_ERROR5"});
  // No new entry means that the error stopped at the tip and was not handed on as a reply.
  EXPECT_EQ(client->replies.size(), before);
  // An error also ends the command: nothing stays remembered that a reconnect could send again.
  EXPECT_FALSE(net::Player::LastJson());

  // A command nobody handles on the server is an error too, never silence.
  client->pn.SendCommand(client->pn.MakeFuncJsonEmpty(777));
  ASSERT_TRUE(client->Pump([&] { return !client->host.waiting; }));
  EXPECT_EQ(client->host.Tips().back(), "MSG_CB_SENDCOMMAN_ERROR1");
}

TEST_F(GameStack, RepeatedCommandIsAnsweredAgainWithoutChangingTheWorldTwice) {
  ASSERT_TRUE(client->Login(kName, kToken));
  ASSERT_TRUE(world->AddGiftCode("GIFT2", 10));
  // The text is built once, so both sends carry the same "r", by which the server knows a repeat.
  std::string command = client->pn.MakeFuncJson(88889, {{"SN", Value("GIFT2")}});
  // Set by hand, because SendComman on the player goes past the code that shows the waiting state,
  // and the Pump below needs it to be on.
  client->host.ShowWaiting(10, true);
  client->player()->SendComman(command);
  ASSERT_TRUE(client->Pump([&] { return !client->host.waiting; }));
  client->host.ShowWaiting(10, true);
  client->player()->SendComman(command);  // the same "r"
  ASSERT_TRUE(client->Pump([&] { return !client->host.waiting; }));
  EXPECT_EQ(Count(client->host.Tips(), "MSG_GIFT_CODE_OK"), 2);  // the same answer, not "code used"
  EXPECT_EQ(WorldCoins(), 1010);
  // Two answers but one execution: the second came from the kept answer, which is why the coins
  // rose by 10 and not by 20.
  EXPECT_EQ(server->CommandsCarriedOut(), 1);
}

TEST_F(GameStack, DroppedConnectionDuringACommandIsAnsweredOnceAfterReconnect) {
  ASSERT_TRUE(client->Login(kName, kToken));
  ASSERT_TRUE(world->AddGiftCode("GIFT3", 40));
  // Set before the send, so that this command is carried out but its reply is lost with the
  // connection.
  server->DropConnectionBeforeReply(88889);
  client->pn.SendGiftCode("GIFT3");
  // The unanswered command stays remembered; ResendLastCommand depends on it.
  ASSERT_TRUE(net::Player::LastJson());
  ASSERT_TRUE(client->Pump([&] { return net::NetSignals::Instance().isDisconnected.load(); }));
  EXPECT_EQ(WorldCoins(), 1040);  // carried out before the break

  // The reconnect path: new connection, login and sync again, the old queue, then the remembered command.
  ASSERT_TRUE(client->Reconnect());
  ASSERT_TRUE(client->Login(kName, kToken));
  net::NetTcpConnection::ReSendOldQueue();
  client->player()->ResendLastCommand();
  ASSERT_TRUE(client->Pump([&] { return !client->host.waiting; }));
  // Runs the full 200 ms, so a second answer would arrive in time to spoil the count of one below.
  client->Pump([] { return false; }, std::chrono::milliseconds(200));  // nothing more arrives
  EXPECT_EQ(Count(client->host.Tips(), "MSG_GIFT_CODE_OK"), 1);
  EXPECT_EQ(WorldCoins(), 1040);
  EXPECT_EQ(server->CommandsCarriedOut(), 1);
  // The client missed the first reply, yet its copy of the account has caught up with the world's
  // 1040.
  EXPECT_EQ(client->pn.StoredRecord(store::AccountRecord)->GetInt("money", 0), 1040);
}

TEST_F(GameStack, HeartbeatAndChat) {
  ASSERT_TRUE(client->Login(kName, kToken));
  client->player()->Heartbeat();
  ASSERT_TRUE(client->Pump([&] { return client->heartbeatAnswers == 1; }));
  // The middle text is no JSON. It has to be dropped without taking the valid one after it along,
  // so two of the three arrive.
  ASSERT_TRUE(server->SendChat(PlayerId(), {R"({"channel":1,"text":"hello"})", "not json", R"({"channel":2})"}));
  ASSERT_TRUE(client->Pump([&] { return client->chats.size() == 2; }));
  EXPECT_EQ(client->chats[0].AsMap().Get("text")->AsString(), "hello");
  EXPECT_EQ(Count(client->host.calls, "PN.CB_SendChat/1"), 2);
}

TEST_F(GameStack, LogoutEndsTheSession) {
  ASSERT_TRUE(client->Login(kName, kToken));
  ASSERT_TRUE(world->AddGiftCode("GIFT5", 5));
  ASSERT_TRUE(server->Logout(PlayerId()));
  ASSERT_TRUE(client->Pump([&] { return !client->logouts.empty(); }));
  EXPECT_TRUE(client->logouts.front());
  // Uses the player object from before the logout, as a client that missed the notice would. The
  // code is valid, so unchanged coins show that the command was not carried out.
  client->player()->SendComman(client->pn.MakeFuncJson(88889, {{"SN", Value("GIFT5")}}));
  client->Pump([] { return false; }, std::chrono::milliseconds(150));
  EXPECT_EQ(WorldCoins(), 1000);
}

TEST_F(GameStack, CommandsForAnotherObjectAreRefused) {
  ASSERT_TRUE(client->Login(kName, kToken));
  ASSERT_TRUE(world->AddGiftCode("GIFT4", 5));
  net::Player other;
  // An id one above the client's own, sent over the same connection: the login is valid, but the
  // target is not the player's object.
  other.m_netId = net::RPCNetID(1, client->player()->m_netId.objId + 1);
  core::LogSink::Capture capture;
  other.SendComman(client->pn.MakeFuncJson(88889, {{"SN", Value("GIFT4")}}));
  client->Pump([] { return false; }, std::chrono::milliseconds(200));
  EXPECT_EQ(WorldCoins(), 1000);
  // Unchanged coins could also mean a lost message; the warning shows that the command arrived and
  // was refused.
  EXPECT_TRUE(capture.Contains(core::LogLevel::Warning, "does not own"));
}

// A stage fight through the stack's command table: start (1101), the client's computed report, result (1103).
TEST_F(GameStack, StageFightStartAndReport) {
  auto document =
      core::ParseJson(testfiles::ReadFile(testfiles::SourcePath("tests/game/battle/data/three_waves.json")));
  ASSERT_TRUE(document) << document.error();
  auto tables = std::make_shared<game::battle::ValueTables>(*document.value().AsMap().Get("tables"));
  // StageFight gets a plain pointer, so `tables` has to stay alive for as long as fights are
  // served.
  auto fights = std::make_shared<devstack::StageFight>(tables.get());
  Value doc = document.value();
  devstack::RegisterStageFightCommands(server->commands(), fights,
                                       [doc](devstack::CommandContext& c) -> core::Result<devstack::StageFightSetup> {
                                         // Runs for each start command. The teams are cloned
                                         // because identify writes into them, and the captured
                                         // document has to stay as it was read.
                                         devstack::StageFightSetup setup;
                                         setup.battleId = c.Int("battleId");
                                         setup.ownTeam = doc.AsMap().Get("ownTeam")->CloneDeep();
                                         setup.waves = doc.AsMap().Get("waves")->CloneDeep();
                                         // Fighter records carry network ids, as the client's registry needs.
                                         int serial = 0;
                                         // One counter runs through the own team and then the
                                         // waves, giving "8,1", "8,2" and so on, so no two
                                         // fighters of a fight share an id.
                                         auto identify = [&serial](Value& group) {
                                           for (Value& actor : group.AsList())
                                             actor.AsMap().Set("RPCNetID", Value("8," + std::to_string(++serial)));
                                         };
                                         identify(setup.ownTeam);
                                         for (Value& wave : setup.waves.AsList()) identify(wave);
                                         return setup;
                                       });
  ASSERT_TRUE(client->Login(kName, kToken));
  client->host.panelsCanBeMade = true;
  core::LogSink::Capture startLog;
  client->pn.SendCommand(client->pn.MakeFuncJson(1100, {{"battleId", Value(101)}}));
  ASSERT_TRUE(client->Pump([&] { return client->host.Called("BattleServer.StartBattle/4"); }));
  // The reply's numbers arrive as doubles and its records by network id: the engine takes every fighter.
  EXPECT_FALSE(startLog.Contains(core::LogLevel::Error, "StartBattle"));
  EXPECT_FALSE(startLog.Contains(core::LogLevel::Error, "CB_EnterPve"));
  // A reference into the client's reply list, read to the end before the report is sent and brings
  // further replies.
  const Value& start = client->replies.back();
  EXPECT_EQ(game::protocol::ProcessNetwork::IntMember(start, "func"), 1101);

  // The client's side of the fight: the same engine fed with the reply.
  game::battle::FightInput input;
  input.battleId = game::protocol::ProcessNetwork::IntMember(start, "battleId");
  // The seed travels as a text: numbers arrive as doubles, which cannot hold every 64-bit integer
  // above 2^53, and a rounded seed would give another fight.
  input.seed = std::stoull(start.AsMap().Get("seed")->AsString());
  // Taken from the client's store and not from the reply, because this is the value the report is
  // checked with.
  input.reportCheckValue = client->global.GetInt(store::PveBattleNum, 0);
  input.digestPrefix = "x";
  auto actors = [&](const Value& list) {
    std::vector<game::battle::Actor> out;
    for (const Value& v : list.AsList()) {
      // Numbers arrive as doubles; the engine reads the strict form of the same record.
      auto strict = core::ParseJson(net::JsonCodec::Encode(v).value());
      out.push_back(game::battle::ReadActor(strict.value(), "actor").value());
    }
    return out;
  };
  input.ownTeam = actors(*start.AsMap().Get("leftActors"));
  // The waves are numbered from zero: a count of 3 means rightActors0, rightActors1 and
  // rightActors2.
  for (int i = 0; i < game::protocol::ProcessNetwork::IntMember(start, "rightActorCount"); ++i) {
    input.waves.push_back(actors(*start.AsMap().Get("rightActors" + std::to_string(i))));
  }
  input.tables = *tables;
  // The same seed, teams and tables as on the server go in, so the report describes the fight that
  // the server started.
  Value fight = game::battle::RunFight(input, true);
  std::string report = fight.AsMap().Get("report")->AsString();
  client->pn.SendCommand(report);
  ASSERT_TRUE(client->Pump([&] { return client->host.Called("PanelBattle.OnPveResult/1"); }));
  // An empty list shows that the report was accepted, and makes the single tip expected below
  // belong to the repeat.
  EXPECT_TRUE(client->host.Tips().empty());

  // The same report again is refused: a fight is reported once.
  client->pn.SendCommand(report);
  ASSERT_TRUE(client->Pump([&] { return !client->host.waiting; }));
  EXPECT_EQ(client->host.Tips(), std::vector<std::string>{"MSG_CB_SENDCOMMAN_ERROR1"});
}

// The program: flags, the service lines, a login through it, and the end when stdin closes.
TEST(DevstackProgram, ServesAGameServerUntilStdinCloses) {
  std::string program = std::string(QO_BINARY_DIR) + "/qo-devstack";
  if (!std::filesystem::exists(program)) GTEST_SKIP() << "qo-devstack is not built";
  // In each pair index 0 is the reading end and index 1 the writing end.
  int toChild[2], fromChild[2];
  ASSERT_EQ(pipe(toChild), 0);
  ASSERT_EQ(pipe(fromChild), 0);
  pid_t pid = fork();
  if (pid == 0) {
    dup2(toChild[0], 0);
    dup2(fromChild[1], 1);
    // The child has to drop its copy of the writing end. While it held one, its stdin would never
    // reach the end and the program would not stop.
    close(toChild[1]);
    close(fromChild[0]);
    std::string allow = std::string(kName) + ":" + kToken;
    execl(program.c_str(), program.c_str(), "--game-port", "0", "--allow-account", allow.c_str(), nullptr);
    // Reached only if execl fails. _exit leaves without running the exit handlers and buffers
    // copied from the test process.
    _exit(127);
  }
  close(toChild[0]);
  // With the parent's copy closed, the read loop below ends when the child dies, instead of
  // waiting for ever.
  close(fromChild[1]);
  // Read one byte at a time up to the first newline, so the test neither waits for a full buffer
  // nor takes more than this line.
  std::string line;
  char c;
  while (read(fromChild[0], &c, 1) == 1 && c != '\n') line += c;
  ASSERT_EQ(line.rfind("game 127.0.0.1:", 0), 0u) << line;
  // The prefix checked above is 15 characters long, so the digits of the port start at index 15.
  int port = std::stoi(line.substr(15));
  {
    // The inner block closes the client's connection before the program is told to stop.
    stacktest::StackClient client(static_cast<uint16_t>(port));
    EXPECT_TRUE(client.Login(kName, kToken));
  }
  // This was the last open writing end, so closing it gives the child the end of its input.
  close(toChild[1]);
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  // Checked before the exit code, which has a meaning only for a process that ended by itself and
  // not by a signal.
  EXPECT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  close(fromChild[0]);
}

TEST(ClientRequests, ReadWholeOrRefused) {
  // Takes the plain header off a built packet and drops `cut` bytes from its end. The min keeps a
  // cut larger than the content from wrapping the unsigned size; the result is then empty.
  auto arguments = [](const net::PacketPtr& built, size_t cut) {
    auto bytes = built->Bytes().subspan(net::PacketBuff::kPlainHeaderSize);
    net::PacketBuff packet;
    packet.Assign(bytes.first(bytes.size() - std::min(cut, bytes.size())));
    return packet;
  };
  const auto login = net::MessageService_Client::BuildStartLogin(0x7f000001, "desktop_1", "tok", true, 3, 7, 0);
  auto whole = arguments(login, 0);
  auto read = devstack::ReadLoginRequest(whole);
  ASSERT_TRUE(read) << read.error();
  EXPECT_EQ(read->loginName, "desktop_1");
  EXPECT_EQ(read->token, "tok");
  EXPECT_TRUE(read->reconnect);
  EXPECT_EQ(read->serverId, 7);
  // One byte short of a full request: it has to be refused as a whole, not returned with the last
  // field left out.
  auto cut = arguments(login, 1);
  EXPECT_FALSE(devstack::ReadLoginRequest(cut));

  struct Case {
    std::string_view text;
    // Whether the text reads as a table. "[1,2]" is valid JSON but no table, so it counts as false
    // like plain text does.
    bool table;
  };
  // Text that is no table still reads successfully: the wording is kept and the request is null.
  // Whoever handles a command must therefore look at the request and not only at the result of the
  // read.
  for (const Case& c : std::initializer_list<Case>{{R"({"func":1102})", true},
                                                   {R"( {"func": 4005, "name": "Liu"} )", true},
                                                   {"[1,2]", false},
                                                   {"hello", false},
                                                   {"", false}}) {
    auto packet = arguments(net::Player_Client::BuildCommand(net::RPCNetID(1, 5), c.text), 0);
    auto command = devstack::ReadCommandRequest(packet);
    ASSERT_TRUE(command) << c.text;
    EXPECT_EQ(command->text, c.text);
    EXPECT_TRUE(command->target == net::RPCNetID(1, 5));
    EXPECT_EQ(command->request.IsMap(), c.table) << c.text;
    EXPECT_EQ(command->request.IsNull(), !c.table) << c.text;
  }
  // Here the bytes themselves are incomplete, unlike the odd texts above, so the read fails.
  auto shortCommand = arguments(net::Player_Client::BuildCommand(net::RPCNetID(1, 5), "{}"), 1);
  EXPECT_FALSE(devstack::ReadCommandRequest(shortCommand));
}

}  // namespace
