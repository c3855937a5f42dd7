// The game server's connections: handshake, framing and filters per direction, and the services behind them.
#include "devstack/GameServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <openssl/rand.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <filesystem>
#include <optional>

#include "core/Clock.h"
#include "core/Json.h"
#include "core/Logger.h"
#include "core/Text.h"
#include "devstack/ActivityCommands.h"
#include "devstack/AllianceCommands.h"
#include "devstack/AlliancePatrol.h"
#include "devstack/AllianceWar.h"
#include "devstack/Bidding.h"
#include "devstack/CampaignCommands.h"
#include "devstack/CampaignFights.h"
#include "devstack/CampaignModes.h"
#include "devstack/Chat.h"
#include "devstack/CountryWar.h"
#include "devstack/Duels.h"
#include "devstack/EquipCommands.h"
#include "devstack/EventCommands.h"
#include "devstack/Friends.h"
#include "devstack/GearAwakenCommands.h"
#include "devstack/GearCommands.h"
#include "devstack/GearRelicCommands.h"
#include "devstack/GearSoulCommands.h"
#include "devstack/GearTallyCommands.h"
#include "devstack/GeneralCommands.h"
#include "devstack/GeneralSkillCommands.h"
#include "devstack/GuideCommands.h"
#include "devstack/HallOfFame.h"
#include "devstack/HomeCommands.h"
#include "devstack/HuntCommands.h"
#include "devstack/ItemCommands.h"
#include "devstack/ItemUseCommands.h"
#include "devstack/LotteryCommands.h"
#include "devstack/Mail.h"
#include "devstack/MiniGameCommands.h"
#include "devstack/PayCommands.h"
#include "devstack/ProtectionFee.h"
#include "devstack/PvpCommands.h"
#include "devstack/RankedSeason.h"
#include "devstack/Rankings.h"
#include "devstack/RewardClaims.h"
#include "devstack/RobberyShip.h"
#include "devstack/ServerFight.h"
#include "devstack/StageFights.h"
#include "devstack/StoneChapterCommands.h"
#include "devstack/Tourney.h"
#include "devstack/WhackAMole.h"
#include "devstack/WorldBoss.h"
#include "net/FrameReader.h"
#include "net/JsonCodec.h"
#include "net/KTChat_Client.h"
#include "net/MessageService_Client.h"
#include "net/MiddleFilter.h"
#include "net/PacketBuff.h"
#include "net/Player_Client.h"

namespace devstack {

using core::Value;

// How often the running server fights are moved on (their records stream in steps this long).
constexpr std::chrono::milliseconds kFightPumpInterval{20};

// Sends never block the world: packets are filtered in order into a bounded queue that the session's writer
// thread drains without holding a lock; a peer that does not read fills the queue, or stalls one send past the
// send time-out, and its connection is closed.
struct GameServer::Session {
  int fd = -1;  // closed by the session's thread once reader and writer are done
  size_t queueLimit = 0;
  std::mutex writeLock;  // the encoder, the queue and netId
  std::condition_variable queued;
  std::deque<std::vector<uint8_t>> queue;
  size_t queuedBytes = 0;
  bool closing = false;  // under writeLock: nothing more is queued or sent
  net::MiddleFilter filter;
  // Written by the session's thread; the login fields are read by chat and update pushes from other threads.
  std::atomic<bool> loggedIn{false};
  bool synced = false;
  std::string loginName;
  std::atomic<int64_t> playerId{0};
  net::RPCNetID netId;  // under writeLock
  std::atomic<bool> done{false};
  std::thread thread;
  std::thread writer;

  // Filters and queues one plain packet; false when the connection is closing.
  bool Write(net::PacketBuff& packet) {
    std::lock_guard lock(writeLock);
    if (closing) return false;
    if (auto status = filter.FilterOutgoing(packet); !status) {
      core::Logger::LogError("game server: packet not filtered: " + status.error());
      CloseLocked();
      return false;
    }
    return QueueLocked(packet.GetData(), packet.GetSize());
  }
  bool QueueLocked(const uint8_t* data, size_t size) {
    if (queuedBytes + size > queueLimit) {
      core::Logger::LogWarning("game server: a peer does not read its replies (" + std::to_string(queuedBytes) +
                               " bytes waiting); connection closed");
      CloseLocked();
      return false;
    }
    queue.emplace_back(data, data + size);
    queuedBytes += size;
    queued.notify_one();
    return true;
  }
  // Ends both directions: the reader's recv and the writer's send return at once.
  void CloseLocked() {
    if (!closing && fd >= 0) ::shutdown(fd, SHUT_RDWR);
    closing = true;
    queued.notify_all();
  }
  void Close() {
    std::lock_guard lock(writeLock);
    CloseLocked();
  }
  void WriteLoop() {
    while (true) {
      std::vector<uint8_t> bytes;
      {
        std::unique_lock lock(writeLock);
        queued.wait(lock, [&] { return closing || !queue.empty(); });
        if (closing) return;
        bytes = std::move(queue.front());
        queue.pop_front();
        queuedBytes -= bytes.size();
      }
      if (!SendAll(bytes.data(), bytes.size())) {
        std::lock_guard lock(writeLock);
        if (!closing) core::Logger::LogWarning("game server: a send failed or timed out; connection closed");
        CloseLocked();
        return;
      }
    }
  }
  // The socket's send time-out (SO_SNDTIMEO) bounds each blocked send.
  bool SendAll(const uint8_t* data, size_t size) {
    size_t written = 0;
    while (written < size) {
      ssize_t n = ::send(fd, data + written, size - written, MSG_NOSIGNAL);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return false;
      written += static_cast<size_t>(n);
    }
    return true;
  }
  net::RPCNetID NetId() {
    std::lock_guard lock(writeLock);
    return netId;
  }
  void SendReply(const std::string& json) {
    net::PacketPtr p = net::Player_Client::BuildReply(NetId(), json);
    Write(*p);
    net::PacketBuff::ReleaseInstance(std::move(p));
  }
};

GameServer::GameServer(std::shared_ptr<GameWorld> world, std::shared_ptr<Accounts> accounts, GameServerOptions options)
    : world_(std::move(world)), accounts_(std::move(accounts)), options_(std::move(options)) {
  RegisterCoreCommands(commands_);
  RegisterHomeCommands(commands_);
  auto tables = CsvFolderTables::Open(options_.tablesFolder.empty() ? DefaultTablesFolder()
                                                                    : std::filesystem::path(options_.tablesFolder));
  RegisterGuideCommands(commands_, tables ? tables.value() : nullptr);
  RegisterGeneralCommands(commands_, tables ? tables.value() : nullptr, [this] { return Now(); });
  RegisterEquipCommands(commands_);
  RegisterGearCommands(commands_, tables ? tables.value() : nullptr);
  RegisterGearRelicCommands(commands_, tables ? tables.value() : nullptr, options_.relicDraw);
  RegisterStoneChapterCommands(commands_, tables ? tables.value() : nullptr, options_.stoneDraw);
  RegisterGearSoulCommands(commands_, tables ? tables.value() : nullptr, options_.soulDraw);
  RegisterGearTallyCommands(commands_, options_.tallyDraw);
  RegisterGearAwakenCommands(commands_, tables ? tables.value() : nullptr, options_.boxDraw);
  // Quests read their table; without it none is made or counted.
  auto quests = std::make_shared<Quests>(tables ? tables.value() : nullptr);
  RegisterRewardClaims(commands_, [quests](CommandContext& c) { return quests->ClaimCounterQuest(c); });
  RegisterItemUseCommands(commands_);
  RegisterGeneralSkillCommands(commands_, tables ? tables.value() : nullptr);
  std::shared_ptr<ServerFights> serverFights;
  if (tables) {
    RegisterStageFights(commands_,
                        std::make_shared<StageFights>(tables.value(), options_.stageFights, options_.stageFightDraw));
    ServerFightSettings fightSettings;
    fightSettings.clock = options_.fightClock;
    if (!fightSettings.clock)
      fightSettings.clock = [pace = options_.fightPace, begun = std::chrono::steady_clock::now()] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - begun).count() * pace;
      };
    serverFights = std::make_shared<ServerFights>(tables.value(), fightSettings, options_.fightDraw);
    serverFights_ = serverFights;
    RegisterPvpCommands(commands_, tables.value(), serverFights, [this] { return Now(); });
    RegisterServerFights(commands_, serverFights);
    RegisterRankedSeason(commands_, tables.value(), serverFights, [this] { return Now(); });
    RegisterDuels(commands_,
                  std::make_shared<Duels>(
                      serverFights, [this] { return Now(); }, [this](int64_t player) { return IsOnline(player); }));
  } else {
    core::Logger::LogWarning("game server: no stage fights: " + tables.error());
    RegisterCampaignCommands(commands_, nullptr);  // every campaign command refused as unknown
  }
  RegisterCampaignModes(commands_, quests, std::make_shared<Tower>(tables ? tables.value() : nullptr));
  // The world boss reads its table when there is one; without it each boss has a default health.
  worldBoss_ = std::make_shared<WorldBoss>(tables ? tables.value() : nullptr);
  RegisterWorldBossCommands(commands_, worldBoss_);
  RegisterTourney(
      commands_, [this] { return Now(); }, serverFights);
  RegisterRobberyShip(commands_, serverFights, [this] { return Now(); });
  chat_ = std::make_shared<Chat>(
      [this] { return Now(); },
      [this](int64_t player, const std::vector<std::string>& texts) { return SendChat(player, texts); });
  RegisterChat(commands_, chat_);
  RegisterFriends(commands_, [this] { return Now(); });
  RegisterMail(commands_);
  RegisterHallOfFame(commands_);
  RegisterRankings(commands_);
  if (serverFights) {
    serverFights->RegisterMode(11, WorldBossFightMode(worldBoss_, serverFights));
    RegisterCampaignFightModes(*serverFights, [this] { return Now(); });
  }
  // Alliances read their boss, reward and skill tables; their boss fights run when the server fights do.
  RegisterAllianceCommands(commands_,
                           std::make_shared<Alliances>(tables ? tables.value() : nullptr, Alliances::Settings{},
                                                       [this](int64_t player) { return IsOnline(player); }),
                           serverFights);
  // The alliance war fights its troops on the server fights' engine when there is one.
  allyWar_ = std::make_shared<AllianceWar>(tables ? tables.value() : nullptr, serverFights, AllianceWar::Settings{},
                                           [this](int64_t player) { return IsOnline(player); });
  RegisterAllianceWarCommands(commands_, allyWar_);
  // The country war runs on the world clock (to the fraction of a second when it is the system's).
  countryWar_ = std::make_shared<CountryWar>(
      serverFights, CountryWar::Settings{},
      [this] {
        if (options_.now) return static_cast<double>(options_.now());
        return core::Ticks::ToSeconds(core::WallClock::Default().NowUtcTicks() - core::Ticks::kUnixEpoch);
      },
      [this](int64_t player) { return IsOnline(player); });
  RegisterCountryWarCommands(commands_, countryWar_);
  bidding_ = std::make_shared<Bidding>(Bidding::Settings{});
  RegisterBiddingCommands(commands_, bidding_);
  patrol_ = std::make_shared<AlliancePatrol>(tables ? tables.value() : nullptr, AlliancePatrol::Settings{},
                                             [this](int64_t player) { return IsOnline(player); });
  RegisterAlliancePatrolCommands(commands_, patrol_);
  // Shops and items read the item table when there is one; without it they still answer (no stack limits).
  RegisterItemCommands(commands_, tables ? tables.value() : nullptr, [this] { return Now(); });
  // Payments are credited from the charge table only; without it every order stays undelivered.
  RegisterPayCommands(commands_, accounts_, tables ? tables.value() : nullptr, options_.serverId,
                      [this] { return Now(); });
  // The activities' schedule runs on the world clock; their rewards and prices are read from the reward table.
  RegisterActivityCommands(commands_, tables ? tables.value() : nullptr, [this] { return Now(); });
  // The new-server events run from the server's opening and the account's creation, on the world clock.
  RegisterEventCommands(
      commands_, tables ? tables.value() : nullptr, [this] { return Now(); }, chat_);
  // After the activities: the wheel's and the vote's instances join a schedule the activities have seeded.
  RegisterLotteryCommands(
      commands_, tables ? tables.value() : nullptr, [this] { return Now(); }, options_.lotteryDraw, chat_);
  RegisterMiniGameCommands(commands_, tables ? tables.value() : nullptr, options_.lotteryDraw);
  RegisterProtectionFeeCommands(commands_, tables ? tables.value() : nullptr, [this] { return Now(); });
  RegisterHuntCommands(commands_, tables ? tables.value() : nullptr, serverFights);
  RegisterWhackAMoleCommands(
      commands_, tables ? tables.value() : nullptr, [this] { return Now(); }, options_.lotteryDraw);
  net::RegisterSessionClasses();
}

GameServer::~GameServer() {
  Stop();
}

int64_t GameServer::Now() const {
  if (options_.now) return options_.now();
  return core::WallClock::Default().NowUnixSeconds();
}

core::Result<int> GameServer::Start(int port) {
  if (port < 0 || port > 65535) return core::Fail("game server: bad port " + std::to_string(port));
  listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (listener_ < 0) return core::Fail(std::string("game server: socket: ") + std::strerror(errno));
  int one = 1;
  ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof(one));
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);  // loopback only
  address.sin_port = htons(static_cast<uint16_t>(port));
  if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 || ::listen(listener_, 16) != 0) {
    std::string error = std::strerror(errno);
    ::close(listener_);
    listener_ = -1;
    return core::Fail("game server: cannot listen on 127.0.0.1:" + std::to_string(port) + ": " + error);
  }
  socklen_t length = sizeof(address);
  ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
  port_ = ntohs(address.sin_port);
  stop_ = false;
  acceptThread_ = std::thread([this] { AcceptLoop(); });
  fightPump_ = std::thread([this] {
    const FightCommandRunner run = [this](int64_t player, const CommandHandler& work) { RunAsCommand(player, work); };
    while (!stop_) {
      std::this_thread::sleep_for(kFightPumpInterval);
      if (serverFights_) serverFights_->Pump(run);
      // The war moves on between commands too, as the server's own work (no player's replies).
      if (allyWar_->StepDue()) RunServerWork([this](CommandContext& c) { return allyWar_->Step(c); });
      if (countryWar_->StepDue()) RunServerWork([this](CommandContext& c) { return countryWar_->Step(c); });
      if (bidding_->CloseDue()) RunServerWork([this](CommandContext& c) { return bidding_->Close(c); });
      if (patrol_->StepDue()) RunServerWork([this](CommandContext& c) { return patrol_->Step(c); });
    }
  });
  return port_;
}

void GameServer::Stop() {
  if (listener_ < 0 && !acceptThread_.joinable()) return;
  stop_ = true;
  if (fightPump_.joinable()) fightPump_.join();
  if (listener_ >= 0) ::shutdown(listener_, SHUT_RDWR);
  if (acceptThread_.joinable()) acceptThread_.join();
  if (listener_ >= 0) ::close(listener_);
  listener_ = -1;
  std::list<std::shared_ptr<Session>> sessions;
  {
    std::lock_guard lock(sessionsLock_);
    sessions.swap(sessions_);
  }
  for (auto& session : sessions) {
    session->Close();
    if (session->thread.joinable()) session->thread.join();
  }
}

void GameServer::AcceptLoop() {
  // An accept error (no descriptors left, no memory) is waited out, a little longer each time, never given up on.
  auto backoff = std::chrono::milliseconds(0);
  while (!stop_) {
    int fd = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) {
      if (errno == EINTR) continue;
      if (stop_) return;
      const int error = errno;
      backoff = std::clamp(backoff * 2, std::chrono::milliseconds(50), std::chrono::milliseconds(1000));
      core::Logger::LogWarning(std::string("game server: accept failed: ") + std::strerror(error) +
                               "; trying again in " + std::to_string(backoff.count()) + " ms");
      for (auto waited = std::chrono::milliseconds(0); waited < backoff && !stop_;
           waited += std::chrono::milliseconds(10))
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      continue;
    }
    backoff = std::chrono::milliseconds(0);
    if (stop_) {
      ::close(fd);
      return;
    }
    int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof(one));
    const auto sendTimeout = std::chrono::duration_cast<std::chrono::microseconds>(options_.sendTimeout);
    timeval timeout{static_cast<time_t>(sendTimeout.count() / 1000000),
                    static_cast<suseconds_t>(sendTimeout.count() % 1000000)};
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof(timeout));
    auto session = std::make_shared<Session>();
    session->fd = fd;
    session->queueLimit = options_.outgoingQueueBytes;
    ++connections_;
    std::lock_guard lock(sessionsLock_);
    // Finished sessions leave the list here, their threads joined.
    for (auto it = sessions_.begin(); it != sessions_.end();) {
      if ((*it)->done) {
        if ((*it)->thread.joinable()) (*it)->thread.join();
        it = sessions_.erase(it);
      } else {
        ++it;
      }
    }
    sessions_.push_back(session);
    session->thread = std::thread([this, session] { Serve(session); });
  }
}

void GameServer::Serve(std::shared_ptr<Session> session) {
  session->writer = std::thread([session] { session->WriteLoop(); });
  using Clock = std::chrono::steady_clock;
  // Waits for bytes: false when the peer is gone, idle past the idle time-out, or a packet (or the greeting) it
  // began has not arrived whole within the packet time-out, the minimum rate a connection must keep.
  auto lastPacket = Clock::now();
  std::optional<Clock::time_point> packetBegun;
  auto receive = [&](uint8_t* into, size_t capacity, ssize_t& got) {
    while (true) {
      const auto now = Clock::now();
      const auto deadline = packetBegun ? *packetBegun + options_.packetTimeout : lastPacket + options_.idleTimeout;
      if (now >= deadline) {
        core::Logger::LogWarning(packetBegun ? "game server: a packet arrives too slowly; connection closed"
                                             : "game server: a connection was idle too long; closed");
        return false;
      }
      pollfd ready{session->fd, POLLIN, 0};
      const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - now).count();
      const int polled = ::poll(&ready, 1, static_cast<int>(std::min<int64_t>(left, 1000)));
      if (polled < 0 && errno != EINTR) return false;
      if (stop_) return false;
      if (polled <= 0) continue;
      got = ::recv(session->fd, into, capacity, 0);
      if (got < 0 && errno == EINTR) continue;
      return got > 0;
    }
  };
  try {
    uint8_t greeting[sizeof(net::kGreeting)];
    size_t got = 0;
    packetBegun = Clock::now();
    while (got < sizeof(greeting)) {
      ssize_t n = 0;
      if (!receive(greeting + got, sizeof(greeting) - got, n)) return Finish(*session);
      got += static_cast<size_t>(n);
    }
    packetBegun.reset();
    lastPacket = Clock::now();
    if (std::memcmp(greeting, net::kGreeting, sizeof(greeting)) != 0) {
      core::Logger::LogWarning("game server: a peer without the greeting was refused");
      return Finish(*session);
    }
    // A fresh key for every connection; the key packet itself travels unfiltered.
    std::vector<uint8_t> key(net::MiddleFilter::kKeySize);
    if (RAND_bytes(key.data(), static_cast<int>(key.size())) != 1) {
      core::Logger::LogError("game server: no random key");
      return Finish(*session);
    }
    bool sent;
    {
      std::lock_guard lock(session->writeLock);
      net::PacketPtr keyPacket = net::MiddleFilter::MakeKeyPacket(key);
      session->filter.cipher.KeyExpansion(key);
      sent = !session->closing && session->QueueLocked(keyPacket->GetData(), keyPacket->GetSize());
    }
    if (!sent) return Finish(*session);
    net::FrameReader frames;
    std::vector<uint8_t> buffer(65536);
    while (!stop_) {
      ssize_t n = 0;
      if (!receive(buffer.data(), buffer.size(), n)) break;
      std::vector<net::PacketPtr> packets;
      auto framed = frames.Feed({buffer.data(), static_cast<size_t>(n)},
                                [&](net::PacketPtr p) { packets.push_back(std::move(p)); });
      if (!framed) {
        core::Logger::LogWarning("game server: " + framed.error());
        break;
      }
      const auto now = Clock::now();
      if (!packets.empty()) lastPacket = now;
      if (frames.Held() == 0) {
        packetBegun.reset();
      } else if (!packetBegun || !packets.empty()) {
        packetBegun = now;  // the packet still arriving began with these bytes
      }
      bool broken = false;
      for (auto& packet : packets) {
        std::string error;
        auto result = session->filter.FilterIncoming(*packet, &error);
        if (result == net::MiddleFilter::Incoming::Broken) {
          core::Logger::LogWarning("game server: undecodable packet, connection closed: " + error);
          broken = true;
          break;
        }
        if (result == net::MiddleFilter::Incoming::Ok) Handle(*session, *packet);
        net::PacketBuff::ReleaseInstance(std::move(packet));
      }
      if (broken) break;
    }
  } catch (const std::exception& error) {
    core::Logger::LogError(std::string("game server: connection failed: ") + error.what());
  }
  Finish(*session);
}

void GameServer::Finish(Session& session) {
  session.Close();
  if (session.writer.joinable()) session.writer.join();
  {
    std::lock_guard lock(session.writeLock);
    if (session.fd >= 0) ::close(session.fd);
    session.fd = -1;
  }
  session.done = true;
}

core::Result<LoginRequest> ReadLoginRequest(net::PacketBuff& packet) {
  LoginRequest login;
  packet.Read(login.ip);
  packet.Read(login.loginName);
  packet.Read(login.token);
  packet.Read(login.reconnect);
  packet.Read(login.acctType);
  packet.Read(login.serverId);
  packet.Read(login.dump);
  if (packet.Failed()) return core::Fail(packet.Error());
  return login;
}

core::Result<CommandRequest> ReadCommandRequest(net::PacketBuff& packet) {
  CommandRequest command;
  packet.Read(command.target);
  packet.Read(command.text);
  if (packet.Failed()) return core::Fail(packet.Error());
  // Read as standard JSON first, so texts keep their characters (the dialect turns \u escapes into entities);
  // what only the lenient dialect accepts is still understood.
  if (auto strict = core::ParseJson(command.text); strict && strict.value().IsMap()) {
    command.request = strict.value();
  } else {
    command.request = net::JsonCodec::Decode(std::string_view(command.text));
  }
  if (!command.request.IsMap()) command.request = Value();
  return command;
}

void GameServer::Handle(Session& session, net::PacketBuff& packet) {
  switch (packet.header.RPCID) {
    case net::RPC_MessageService_StartLogin:
      OnStartLogin(session, packet);
      break;
    case net::RPC_MessageService_GetServiceTime:
      OnServiceTime(session);
      break;
    case net::RPC_Player_SendComman:
      OnCommand(session, packet);
      break;
    case net::RPC_Player_Heartbeat:
      OnHeartbeat(session, packet);
      break;
    default:
      break;
  }
}

void GameServer::OnStartLogin(Session& session, net::PacketBuff& packet) {
  auto login = ReadLoginRequest(packet);
  if (!login) {
    core::Logger::LogWarning("game server: malformed login");
    return;
  }
  const std::string& loginName = login->loginName;
  const std::string& token = login->token;
  // The token is checked first and never logged; a code chosen for the account applies only after that.
  uint16_t code = net::LOGIN_FAILED_WRONG_PASSWORD;
  if (accounts_ && accounts_->CheckLogin(loginName, token)) {
    code = world_->LoginResultFor(loginName).value_or(net::LOGIN_SUCCESSED);
  }
  if (code == net::LOGIN_SUCCESSED || code == net::LOGIN_SUCCESSED_NEED_KICK) {
    auto player = world_->PlayerFor(loginName);
    if (!player) {
      core::Logger::LogError("game server: " + player.error());
      code = net::LOGIN_OFFLINE_CACHE_MISSING;
    } else {
      session.synced = false;
      session.loginName = loginName;
      session.playerId = player.value();
      {
        std::lock_guard lock(session.writeLock);
        session.netId = net::RPCNetID(options_.serverId, static_cast<uint32_t>(player.value()));
      }
      session.loggedIn = true;
    }
  } else {
    session.loggedIn = false;
  }
  core::Logger::LogInfo("game server: login " + core::EscapeForLog(loginName) + " -> " + std::to_string(code));
  net::PacketPtr p = net::PacketBuff::CreateInstance();
  p->WritePackHeader(net::RPC_MessageService_CB_LoginResult);
  p->Write(code);
  p->WritePackSize();
  session.Write(*p);
  net::PacketBuff::ReleaseInstance(std::move(p));
}

void GameServer::OnServiceTime(Session& session) {
  uint32_t now = static_cast<uint32_t>(Now());
  net::PacketPtr p = net::PacketBuff::CreateInstance();
  p->WritePackHeader(net::RPC_MessageService_CB_GetServiceTime);
  p->Write(now);
  p->WritePackSize();
  session.Write(*p);
  net::PacketBuff::ReleaseInstance(std::move(p));
  if (!session.loggedIn || session.synced) return;
  // The player object, then the whole state, "QuestReward" last.
  p = net::PacketBuff::CreateInstance();
  p->WritePackHeader(net::RPC_MessageService_CB_SynPlayer);
  p->Write(static_cast<uint16_t>(net::Player_CLASSID));
  p->Write(session.NetId());
  p->Write(net::RPCMask());
  p->Write(now);
  p->WritePackSize();
  session.Write(*p);
  net::PacketBuff::ReleaseInstance(std::move(p));
  {
    // The day's rollovers first: the sync then carries the records as they stand today.
    std::lock_guard commandLock(commandLock_);
    const Value none = Value::MakeMap();
    CommandContext context{*world_, session.playerId, none, "", {}, {}};
    if (auto rolled = world_->Transaction([&] { return commands_.RunBefore(context); }); !rolled)
      core::Logger::LogError("game server: the day's rollover before the sync: " + rolled.error());
  }
  auto replies = InitialSync(*world_, session.playerId, Now());
  if (!replies) {
    core::Logger::LogError("game server: initial sync: " + replies.error());
    return;
  }
  for (const auto& reply : replies.value()) session.SendReply(reply);
  session.synced = true;
}

void GameServer::OnCommand(Session& session, net::PacketBuff& packet) {
  auto command = ReadCommandRequest(packet);
  if (!command) {
    core::Logger::LogWarning("game server: malformed command");
    return;
  }
  const std::string& text = command->text;
  // Only the logged-in player's own object takes commands; the text is not logged.
  if (!session.loggedIn || !(command->target == session.NetId())) {
    core::Logger::LogWarning("game server: command for an object this connection does not own");
    return;
  }
  const Value& request = command->request;
  if (!request.IsMap()) {
    session.SendReply(ReplyText(Table({{"ret", Value(kRetBadCommand)}})));
    return;
  }
  std::lock_guard commandLock(commandLock_);
  CommandContext context{*world_, session.playerId, request, text, {}, {}};
  int32_t func = context.Int("func");
  int32_t r = context.Int("r");
  {
    std::lock_guard lock(receivedLock_);
    ++received_[func];
  }
  // Counted as answered on every way out, once its replies are queued (still under the command lock).
  struct Answered {
    GameServer& server;
    int32_t func;
    ~Answered() {
      std::lock_guard lock(server.receivedLock_);
      ++server.answered_[func];
    }
  } answered{*this, func};
  auto refuseMisfit = [&] {
    core::Logger::LogWarning("game server: command " + std::to_string(func) + " refused: its member \"" +
                             core::EscapeForLog(context.Misfit()) + "\" has the wrong type");
    context.replies.clear();
    context.Error(kRetBadCommand);
  };
  if (!context.Misfit().empty()) {
    refuseMisfit();
    for (const auto& reply : context.replies) session.SendReply(reply);
    return;
  }
  if (r > 0) {
    auto answered = world_->AnsweredCommand(session.playerId, r, text);
    if (answered && answered.value()) {
      for (const auto& reply : *answered.value()) session.SendReply(reply);
      return;
    }
  }
  const CommandHandler* handler = commands_.Find(func);
  if (!handler) {
    context.Error(kRetUnknownCommand);
  } else {
    auto status = RunAsOne(commands_, *handler, context, [&]() -> core::Status {
      if (!context.Misfit().empty()) return core::Fail("a member has the wrong type");  // undoes what it did
      return r > 0 ? world_->RememberAnswer(session.playerId, r, text, context.replies) : core::Status();
    });
    if (!context.Misfit().empty()) {
      refuseMisfit();
    } else if (!status) {
      core::Logger::LogError("game server: command " + std::to_string(func) + " failed: " + status.error());
    } else {
      ++carriedOut_;
      for (const auto& [player, reply] : context.pushes) SendReply(player, reply);
    }
  }
  // Only the armed command drops the connection: other commands in between leave it armed.
  if (int32_t armed = func; func != 0 && dropBeforeReply_.compare_exchange_strong(armed, 0)) {
    session.Close();
    return;
  }
  for (const auto& reply : context.replies) session.SendReply(reply);
}

void GameServer::RunAsCommand(int64_t playerId, const CommandHandler& work) {
  std::lock_guard commandLock(commandLock_);
  const Value request = Value::MakeMap();
  CommandContext context{*world_, playerId, request, {}, {}, {}};
  auto status = RunAsOne(commands_, work, context);
  if (!status) {
    core::Logger::LogError("game server: the stack's work for player " + std::to_string(playerId) +
                           " failed: " + status.error());
    return;
  }
  for (const auto& [player, reply] : context.pushes) SendReply(player, reply);
  for (const auto& reply : context.replies) SendReply(playerId, reply);
}

void GameServer::RunServerWork(const CommandHandler& work) {
  std::lock_guard commandLock(commandLock_);
  const Value request = Value::MakeMap();
  CommandContext context{*world_, kServerRecords, request, {}, {}, {}};
  auto status = world_->Transaction([&] { return work(context); });
  if (!status) {
    core::Logger::LogError("game server: the stack's own work failed: " + status.error());
    return;
  }
  for (const auto& [player, reply] : context.pushes) SendReply(player, reply);
}

void GameServer::OnHeartbeat(Session& session, net::PacketBuff& packet) {
  net::RPCNetID target;
  packet.Read(target);
  if (packet.Failed() || !session.loggedIn || !(target == session.NetId())) return;
  net::PacketPtr p = net::PacketBuff::CreateInstance();
  p->WritePackHeader(net::RPC_Player_CB_Heartbeat);
  p->Write(target);
  p->WritePackSize();
  session.Write(*p);
  net::PacketBuff::ReleaseInstance(std::move(p));
}

size_t GameServer::Announce(const std::string& text) {
  return chat_->Announce(*world_, text);
}

bool GameServer::SendChat(int64_t playerId, const std::vector<std::string>& jsonTexts) {
  bool any = false;
  std::lock_guard lock(sessionsLock_);
  static std::atomic<uint32_t> nextChatId{1};
  for (auto& session : sessions_) {
    if (!session->loggedIn || session->playerId != playerId) continue;
    net::PacketPtr p = net::PacketBuff::CreateInstance();
    p->WritePackHeader(net::RPC_MessageService_CB_SendChatMessage);
    p->Write(uint16_t{0});
    p->Write(net::RPCNetID());
    p->Write(net::RPCMask());
    p->Write(static_cast<uint16_t>(jsonTexts.size()));
    for (const auto& text : jsonTexts) net::KTChat_Client::WriteChild(*p, net::RPCNetID(2, nextChatId++), text);
    p->WritePackSize();
    any = session->Write(*p) || any;
    net::PacketBuff::ReleaseInstance(std::move(p));
  }
  return any;
}

bool GameServer::Logout(int64_t playerId) {
  bool any = false;
  std::lock_guard lock(sessionsLock_);
  for (auto& session : sessions_) {
    if (!session->loggedIn || session->playerId != playerId) continue;
    session->loggedIn = false;
    net::PacketPtr p = net::PacketBuff::CreateInstance();
    p->WritePackHeader(net::RPC_MessageService_CB_Logout);
    p->Write(true);
    p->WritePackSize();
    any = session->Write(*p) || any;
    net::PacketBuff::ReleaseInstance(std::move(p));
  }
  return any;
}

int GameServer::CommandsReceived(int32_t func) const {
  std::lock_guard lock(receivedLock_);
  auto found = received_.find(func);
  return found == received_.end() ? 0 : found->second;
}

int GameServer::CommandsAnswered(int32_t func) const {
  std::lock_guard lock(receivedLock_);
  auto found = answered_.find(func);
  return found == answered_.end() ? 0 : found->second;
}

void GameServer::RollOnlinePlayers() {
  std::vector<int64_t> players;
  {
    std::lock_guard lock(sessionsLock_);
    for (const auto& session : sessions_)
      if (session->loggedIn && std::find(players.begin(), players.end(), session->playerId) == players.end())
        players.push_back(session->playerId);
  }
  // No command of its own: the rollovers ahead of every command run, and their updates reach the player.
  for (int64_t player : players) RunAsCommand(player, [](CommandContext&) { return core::Status{}; });
}

bool GameServer::IsOnline(int64_t playerId) const {
  std::lock_guard lock(sessionsLock_);
  for (const auto& session : sessions_)
    if (session->loggedIn && session->playerId == playerId) return true;
  return false;
}

bool GameServer::SendReply(int64_t playerId, const std::string& json) {
  bool any = false;
  std::lock_guard lock(sessionsLock_);
  for (auto& session : sessions_) {
    if (!session->loggedIn || session->playerId != playerId) continue;
    session->SendReply(json);
    any = true;
  }
  return any;
}

}  // namespace devstack
