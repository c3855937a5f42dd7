// The stack's game server: the real protocol over TCP on 127.0.0.1 (greeting, key packet, filtered packets),
// the message service, the player object's commands and heartbeats, and chat.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "core/Result.h"
#include "core/Value.h"
#include "devstack/Accounts.h"
#include "devstack/GameCommands.h"
#include "devstack/GameWorld.h"
#include "devstack/StageFight.h"
#include "net/RpcTypes.h"

namespace net {
class PacketBuff;
}

namespace devstack {

// What a client's login asks (RPC StartLogin's arguments, in order).
struct LoginRequest {
  uint32_t ip = 0;
  std::string loginName;
  std::string token;  // never logged
  bool reconnect = false;
  int32_t acctType = 0;
  int32_t serverId = 0;
  int32_t dump = 0;
};
// A command to the player object: its target, the JSON text, and the text as a table (null unless it is an
// object, read strictly first, then in the lenient dialect).
struct CommandRequest {
  net::RPCNetID target;
  std::string text;
  core::Value request;
};
// The arguments as the client sent them; a packet shorter than them is an error, never a partial request.
core::Result<LoginRequest> ReadLoginRequest(net::PacketBuff& packet);
core::Result<CommandRequest> ReadCommandRequest(net::PacketBuff& packet);

struct GameServerOptions {
  uint8_t serverId = 1;  // the srvId of the player's network id
  // Unix seconds now; the system clock when empty.
  std::function<int64_t()> now;
  // A peer that does not read: replies waiting for it past this many bytes, or one send blocked this long,
  // close its connection.
  size_t outgoingQueueBytes = 4 * 1024 * 1024;
  std::chrono::milliseconds sendTimeout{10000};
  // A connection with no whole packet for this long is closed (the client's heartbeats keep it open) ...
  std::chrono::milliseconds idleTimeout{300000};
  // ... and so is one whose greeting or packet, once begun, has not arrived whole after this long.
  std::chrono::milliseconds packetTimeout{15000};
  // The client's data tables the stage fights read (a folder of CSV files); empty: the source tree's.
  std::string tablesFolder;
  // How stage fight reports are checked (the digest prefix shared with the clients).
  StageFightSettings stageFights;
  // The stage fights' seeds and check values (uniform 64-bit); empty: the system's entropy source.
  std::function<uint64_t()> stageFightDraw;
  // The relic strengthening's chance draws (uniform 64-bit); empty: a random device.
  std::function<uint64_t()> relicDraw;
  // The stone chapters' bout draws (the house's hands, the dice; uniform 64-bit); empty: a random device.
  std::function<uint64_t()> stoneDraw;
  // The martial-soul draws (the skills a refresh teaches, the book a compound makes); empty: a random device.
  std::function<uint64_t()> soulDraw;
  // The tally rerolls' draws; empty: a random device.
  std::function<uint64_t()> tallyDraw;
  // The awakening boxes' drop draws; empty: a random device.
  std::function<uint64_t()> boxDraw;
  // The server-run fights' seeds; empty: a random device.
  std::function<uint64_t()> fightDraw;
  // The draws' and wheels' stream (uniform 64-bit); empty: a random device.
  std::function<uint64_t()> lotteryDraw;
  // Server-run fights: fight seconds a second of the stack's steady clock (the stream's pace at the normal speed) ...
  double fightPace = 1.0;
  // ... or the clock that paces them, in seconds, instead.
  std::function<double()> fightClock;
};

class WorldBoss;
class Chat;
class ServerFights;
class AllianceWar;
class CountryWar;
class Bidding;
class AlliancePatrol;

class GameServer {
 public:
  GameServer(std::shared_ptr<GameWorld> world, std::shared_ptr<Accounts> accounts, GameServerOptions options = {});
  ~GameServer();
  GameServer(const GameServer&) = delete;
  GameServer& operator=(const GameServer&) = delete;

  // Listens on 127.0.0.1; port 0 picks a free one. Returns the port.
  core::Result<int> Start(int port);
  void Stop();
  int port() const { return port_; }

  CommandTable& commands() { return commands_; }
  GameWorld& world() { return *world_; }

  // Test controls: the next command with this func is carried out and remembered, then the connection is dropped
  // before its replies are written.
  void DropConnectionBeforeReply(int32_t func) { dropBeforeReply_ = func; }
  // Sends chat objects (JSON texts) in one group to the player's connections; false when none is logged in.
  bool SendChat(int64_t playerId, const std::vector<std::string>& jsonTexts);
  // A marquee notice (chat type 4) to every online player; how many it reached.
  size_t Announce(const std::string& text);
  // Ends the player's sessions: CB_Logout(true), after which their commands are refused.
  bool Logout(int64_t playerId);
  // Sends a reply text (an update) to the player's connections.
  bool SendReply(int64_t playerId, const std::string& json);
  // True while the player has a logged-in connection.
  bool IsOnline(int64_t playerId) const;
  // Brings every logged-in player up to the clock (the day's rollovers, the activities begun or ended) and sends
  // what changed: after the world clock moves.
  void RollOnlinePlayers();
  // The world boss the server-run fights hit (WorldBoss::ApplyFightDamage).
  const std::shared_ptr<WorldBoss>& worldBoss() const { return worldBoss_; }
  int Connections() const { return connections_.load(); }
  int CommandsCarriedOut() const { return carriedOut_.load(); }
  // How many commands of `func` arrived, answered from memory or not.
  int CommandsReceived(int32_t func) const;
  // How many of them were done with: carried out or refused, their replies queued. What one of them left in the
  // world is there to read once it is counted here (a command counted as received may still be running).
  int CommandsAnswered(int32_t func) const;

 private:
  struct Session;
  void AcceptLoop();
  void Serve(std::shared_ptr<Session> session);
  static void Finish(Session& session);
  void Handle(Session& session, net::PacketBuff& packet);
  void OnStartLogin(Session& session, net::PacketBuff& packet);
  void OnServiceTime(Session& session);
  void OnCommand(Session& session, net::PacketBuff& packet);
  void OnHeartbeat(Session& session, net::PacketBuff& packet);
  int64_t Now() const;
  // Work as a command of the player: its transaction and hooks, then its replies and pushes sent.
  void RunAsCommand(int64_t playerId, const CommandHandler& work);
  // The server's own work (no player's: no hooks, only pushes) in a transaction.
  void RunServerWork(const CommandHandler& work);

  std::shared_ptr<GameWorld> world_;
  std::shared_ptr<Chat> chat_;
  std::shared_ptr<Accounts> accounts_;
  std::shared_ptr<WorldBoss> worldBoss_;
  GameServerOptions options_;
  CommandTable commands_;
  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::atomic<int> connections_{0};
  std::atomic<int> carriedOut_{0};
  mutable std::mutex receivedLock_;
  std::map<int32_t, int> received_;
  std::map<int32_t, int> answered_;
  std::atomic<int32_t> dropBeforeReply_{0};
  std::thread acceptThread_;
  std::shared_ptr<ServerFights> serverFights_;
  std::shared_ptr<AllianceWar> allyWar_;
  std::shared_ptr<CountryWar> countryWar_;
  std::shared_ptr<Bidding> bidding_;
  std::shared_ptr<AlliancePatrol> patrol_;
  std::thread fightPump_;  // moves the running server fights and the alliance war on
  mutable std::mutex sessionsLock_;
  std::list<std::shared_ptr<Session>> sessions_;
  std::mutex commandLock_;  // one command at a time: a repeat is seen as answered
};

}  // namespace devstack
