// The stack's login gateway: the server list and server state XML, the SDK account login and the desktop store.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "core/Result.h"
#include "devstack/Accounts.h"
#include "devstack/ContentServer.h"
#include "devstack/GatewayHttpServer.h"

namespace devstack {

// Request paths; the client's settings hold base + path.
inline constexpr std::string_view kGatewayServerInfoPath = "/Gateway.php";
inline constexpr std::string_view kGatewayServerStatePath = "/ServerState.php";
// POST form "account", "password" -> JSON {"uid", "token", "channel"}; 403 {"error"} for a refused login.
inline constexpr std::string_view kGatewaySdkLoginPath = "/sdk/login";
// POST with an empty form -> JSON {"uid", "token", "channel", "device"}: a new account bound to a new device
// credential, which the desktop host keeps to sign in again.
inline constexpr std::string_view kGatewaySdkSignUpPath = "/sdk/signup";
// POST form "device" -> JSON {"uid", "token", "channel"}; 403 {"error"} for an unknown or revoked credential.
inline constexpr std::string_view kGatewaySdkDevicePath = "/sdk/device";
// POST form "loginName", "token", "productId", "productName", "price", "serverId", "playerUid", "chargeId"
// -> JSON {"orderId", "state": "paid"}; 403 without a live token. Both refuse a query in the address.
inline constexpr std::string_view kGatewaySdkPayPath = "/sdk/pay";
// The server state answer for a server that cannot be entered now.
inline constexpr std::string_view kGatewayStateRefused = "faild";

struct GatewayServer {
  int32_t id = 1;
  std::string name = "testServer";
  std::string host = "127.0.0.1";
  std::vector<int> ports;
  int32_t state = 1;         // 1 recommended; shown as the state label and light
  bool maintenance = false;  // its server state answers "faild"
};

struct GatewayOptions {
  std::vector<GatewayServer> servers;
  std::vector<PackageDescriptor> packages;  // listed by the server state; Cs ones also by the server info
  std::string maintain;                     // not empty: the server info holds only this maintenance text
  int32_t noticeVersion = 1;
  std::string notice;
  std::vector<std::string> horseLights;
  std::string version = "1.0.0";     // the content version shown on the login screen
  std::string minimumClientVersion;  // a client whose "ver" is older is told to update; empty: never
  std::string latestInstaller;       // the installer address of that update
  int32_t showLoginName = 0;
  int32_t needRemindDownloadSize = 50;  // MiB from which the client asks before downloading
  int32_t num = 0;                      // the descrambling key number: the --num the packages were made with
  int32_t cacheMiB = 1024;              // the client's package cache limit
  std::string imagePath;                // the image server's base address; empty: not sent
  std::string channel = "desktop";      // SDK channel of the logins issued here
};

class Gateway {
 public:
  Gateway(GatewayOptions options, std::shared_ptr<Accounts> accounts);

  // Serves on 127.0.0.1:`port` (0 picks one); gives the bound port.
  core::Result<int> Start(int port);
  void Stop();
  std::string BaseUrl() const { return http_.BaseUrl(); }
  std::string ServerInfoUrl() const { return BaseUrl() + std::string(kGatewayServerInfoPath); }
  std::string ServerStateUrl() const { return BaseUrl() + std::string(kGatewayServerStatePath); }

  // Replaces the options while serving (a game server that starts later adds its port).
  void SetOptions(GatewayOptions options);
  GatewayOptions options() const;

  // The reply bodies, also for tests that need no socket.
  static std::string ServerInfoXml(const GatewayOptions& options, std::string_view clientVersion);
  static std::string ServerStateXml(const GatewayOptions& options, int32_t serverId);

  // Whether version text `a` is older than `b`, comparing dot-separated numbers ("1.10" is newer than "1.9").
  static bool VersionOlder(std::string_view a, std::string_view b);

 private:
  void ServerInfo(const httplib::Request& request, httplib::Response& response) const;
  void ServerState(const httplib::Request& request, httplib::Response& response) const;
  void SdkLogin(const httplib::Request& request, httplib::Response& response) const;
  void SdkSignUp(const httplib::Request& request, httplib::Response& response) const;
  void SdkDeviceLogin(const httplib::Request& request, httplib::Response& response) const;
  void SdkPay(const httplib::Request& request, httplib::Response& response) const;
  std::string Channel() const;

  mutable std::mutex mutex_;
  GatewayOptions options_;
  std::shared_ptr<Accounts> accounts_;
  LoopbackHttpServer http_;
};

// The stack's login side in one piece: accounts in the data folder, the content server, the gateway listing it.
struct LoginServicesOptions {
  int gatewayPort = 0;
  int contentPort = 0;
  std::filesystem::path contentFolder;  // the pack output; empty: no content server, no packages listed
  std::string dataFolder;               // holds accounts.db; empty: accounts kept in memory
  GatewayOptions gateway;               // its packages are filled from the content server
  AccountsOptions accounts;
};

struct LoginServices {
  std::shared_ptr<Accounts> accounts;
  std::unique_ptr<ContentServer> content;  // null without a content folder
  std::unique_ptr<Gateway> gateway;
};

inline constexpr std::string_view kAccountsFileName = "accounts.db";

core::Result<LoginServices> StartLoginServices(LoginServicesOptions options);

}  // namespace devstack
