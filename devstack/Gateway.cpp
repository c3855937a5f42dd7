// The stack's login gateway: XML replies built with pugixml, query checks, SDK login and the desktop store.
#include "devstack/Gateway.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <pugixml.hpp>
#include <span>
#include <sstream>

#include "core/Json.h"
#include "core/Logger.h"
#include "core/Text.h"
#include "core/Value.h"

namespace devstack {
namespace {

using engine::assets::ContentPackageKind;

// Each kind sets what ReadParams lets through: Token is a non-empty run of letters, digits and . _
// - @; Number is a whole decimal number within the rule's low and high; Text is any bytes but
// control characters, and may be empty.
enum class ParamType { Token, Number, Text };

// One row of an endpoint's parameter table. ReadParams takes these rows as the full list of names
// a request may carry, so a new client parameter needs a row here before requests with it are
// accepted.
struct ParamRule {
  std::string_view name;
  ParamType type;
  bool required;
  // Counted in bytes, not characters, so a name in multi-byte UTF-8 reaches the limit sooner. It
  // is checked before a number is parsed.
  size_t maxLength;
  // Both bounds are inclusive and read for Number alone. A Number rule that leaves them out would
  // accept nothing but 0.
  int64_t low = 0;
  int64_t high = 0;
};

constexpr int64_t kInt32Min = INT32_MIN;
constexpr int64_t kInt32Max = INT32_MAX;

// Of these, ServerInfo reads ver and logs lastServerId; the others are checked for form and then
// dropped, yet a request that lacks a required one is still refused. The length 11 fits the
// longest 32-bit value, -2147483648 with its sign.
constexpr ParamRule kServerInfoParams[] = {
    {"platform", ParamType::Token, true, 16},
    {"ver", ParamType::Token, true, 32},
    {"bundleID", ParamType::Token, true, 128},
    {"memory", ParamType::Number, true, 10, 0, 100000000},
    {"lastServerId", ParamType::Number, true, 11, kInt32Min, kInt32Max},
    {"deviceModel", ParamType::Text, false, 128},
};
// The range of serverId is what lets ServerState narrow the parsed number to int32_t without loss.
constexpr ParamRule kServerStateParams[] = {
    {"platform", ParamType::Token, true, 16},
    {"serverId", ParamType::Number, true, 11, kInt32Min, kInt32Max},
    {"ver", ParamType::Token, true, 32},
    {"bundleID", ParamType::Token, true, 128},
    {"memory", ParamType::Number, true, 10, 0, 100000000},
};
constexpr ParamRule kSdkLoginParams[] = {
    {"account", ParamType::Token, true, 64},
    {"password", ParamType::Text, true, 256},
};
constexpr ParamRule kSdkDeviceParams[] = {
    {"device", ParamType::Token, true, 128},
};
// playerUid takes the full 64-bit range, whose longest text, -9223372036854775808, has 20
// characters. productName is the one optional entry, so SdkPay must look it up with a check while
// it reads the others directly.
constexpr ParamRule kSdkPayParams[] = {
    {"loginName", ParamType::Token, true, 160},
    {"token", ParamType::Token, true, 256},
    {"productId", ParamType::Token, true, 128},
    {"productName", ParamType::Text, false, 256},
    {"price", ParamType::Number, true, 10, 0, 100000000},
    {"serverId", ParamType::Number, true, 11, kInt32Min, kInt32Max},
    {"playerUid", ParamType::Number, true, 20, INT64_MIN, INT64_MAX},
    {"chargeId", ParamType::Number, true, 11, kInt32Min, kInt32Max},
};

// Spelled out as ASCII ranges, so the answer does not depend on the process locale as isalnum
// would.
bool IsTokenChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '_' ||
         c == '-' || c == '@';
}

// Accepts the text only if the whole of it is one decimal number that fits 64 bits: "-12" gives
// -12 and "007" gives 7, while "", "+5", " 5", "12a" and an overflowing number give nothing.
// VersionOlder relies on the empty text giving nothing.
std::optional<int64_t> ParseInteger(std::string_view text) {
  int64_t value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// Every parameter must be known, given once and well-formed; the first fault is named.
core::Result<std::map<std::string, std::string, std::less<>>> ReadParams(const httplib::Request& request,
                                                                         std::span<const ParamRule> rules) {
  // The transparent comparator std::less<> allows lookups by string_view, which the required check
  // below does with rule.name.
  std::map<std::string, std::string, std::less<>> values;
  for (const auto& [name, value] : request.params) {
    auto rule = std::find_if(rules.begin(), rules.end(), [&](const ParamRule& r) { return r.name == name; });
    if (rule == rules.end()) {
      // Outside text reaches the log only when it is a plain name.
      const bool plain = name.size() <= 32 && std::all_of(name.begin(), name.end(), IsTokenChar);
      return core::Fail("unknown parameter" + (plain ? " " + name : std::string()));
    }
    // request.params is a multimap, so a repeated name arrives as separate entries. Refusing the
    // second one means no handler has to choose between two values.
    if (values.count(name)) return core::Fail("parameter " + name + " given twice");
    // An overlong value fails for every type, and the character scans and the number parse are
    // skipped for it.
    const bool fits = value.size() <= rule->maxLength;
    bool good = fits;
    switch (rule->type) {
      case ParamType::Token:
        good = fits && !value.empty() && std::all_of(value.begin(), value.end(), IsTokenChar);
        break;
      case ParamType::Number: {
        auto number = fits ? ParseInteger(value) : std::nullopt;
        good = number && *number >= rule->low && *number <= rule->high;
        break;
      }
      case ParamType::Text:
        // The cast matters where char is signed: a UTF-8 byte such as 0xE4 would otherwise be
        // negative, compare below 0x20 and make every non-ASCII name fail.
        good = fits && std::none_of(value.begin(), value.end(),
                                    [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; });
        break;
    }
    // The error names the parameter and leaves its value out, so a rejected password or token is
    // not copied into the log or the reply.
    if (!good) return core::Fail("bad value of " + name);
    values.emplace(name, value);
  }
  // Runs last because only now is it known what was given. Past this point a handler may
  // dereference find() for any required name; an optional one can still be absent.
  for (const auto& rule : rules) {
    if (rule.required && !values.count(rule.name)) return core::Fail("missing parameter " + std::string(rule.name));
  }
  return values;
}

// Plain-text answer for requests turned down before any work is done. The SDK handlers answer
// later failures, such as a rejected login, with a JSON "error" field instead.
void Refuse(httplib::Response& response, int status, const std::string& why) {
  response.status = status;
  response.set_content(why, "text/plain; charset=utf-8");
}

// pugixml escapes markup characters when the document is saved, so callers pass raw text: a server
// named "A&B" is written as A&amp;B and must not be escaped beforehand.
void Element(pugi::xml_node parent, const char* name, std::string_view text) {
  parent.append_child(name).text().set(std::string(text).c_str());
}

std::string Serialize(const pugi::xml_document& document) {
  std::ostringstream out;
  document.save(out, "  ", pugi::format_default, pugi::encoding_utf8);
  return out.str();
}

// Adds one element named after the kind, with a Content child per matching package in the order of
// options.packages. The element is made at the first match, so a kind without packages leaves no
// empty element in the reply.
void AppendPackages(pugi::xml_node root, const GatewayOptions& options, ContentPackageKind kind) {
  pugi::xml_node group;
  for (const auto& package : options.packages) {
    if (package.kind != kind) continue;
    if (!group) group = root.append_child(std::string(engine::assets::ContentPackageKindName(kind)).c_str());
    Element(group, "Content", package.text);
  }
}

// Error texts and names go through ToJson as values, so quotes or backslashes in them cannot break
// the reply's structure.
std::string JsonReply(std::initializer_list<std::pair<std::string_view, core::Value>> fields) {
  auto map = core::Value::MakeMap();
  for (const auto& [key, value] : fields) map.AsMap().Set(key, value);
  return core::ToJson(map, false);
}

}  // namespace

// The routes capture this, so a Gateway must stay at one address while its server can run;
// StartLoginServices therefore keeps it behind a unique_ptr. Lookups use GET, while the calls that
// carry credentials or create something use POST.
Gateway::Gateway(GatewayOptions options, std::shared_ptr<Accounts> accounts)
    : options_(std::move(options)), accounts_(std::move(accounts)) {
  auto& server = http_.server();
  server.Get(std::string(kGatewayServerInfoPath),
             [this](const httplib::Request& q, httplib::Response& r) { ServerInfo(q, r); });
  server.Get(std::string(kGatewayServerStatePath),
             [this](const httplib::Request& q, httplib::Response& r) { ServerState(q, r); });
  server.Post(std::string(kGatewaySdkLoginPath),
              [this](const httplib::Request& q, httplib::Response& r) { SdkLogin(q, r); });
  server.Post(std::string(kGatewaySdkSignUpPath),
              [this](const httplib::Request& q, httplib::Response& r) { SdkSignUp(q, r); });
  server.Post(std::string(kGatewaySdkDevicePath),
              [this](const httplib::Request& q, httplib::Response& r) { SdkDeviceLogin(q, r); });
  server.Post(std::string(kGatewaySdkPayPath),
              [this](const httplib::Request& q, httplib::Response& r) { SdkPay(q, r); });
}

core::Result<int> Gateway::Start(int port) {
  return http_.Start(port, "gateway");
}

void Gateway::Stop() {
  http_.Stop();
}

// Takes effect from the next request that gets the lock. A reply being built under the lock is
// finished from the old options first, so no reply mixes the two sets.
void Gateway::SetOptions(GatewayOptions options) {
  std::lock_guard lock(mutex_);
  options_ = std::move(options);
}

GatewayOptions Gateway::options() const {
  std::lock_guard lock(mutex_);
  return options_;
}

// Compares piece by piece as numbers, not as text: "1.9" is older than "1.10" because 9 < 10.
// Missing pieces count as 0, so "1.2" and "1.2.0" are equal and neither is older.
bool Gateway::VersionOlder(std::string_view a, std::string_view b) {
  // Cuts the first piece off the caller's view and returns its number. On a view already used up
  // it returns 0 and leaves it empty, which is how the shorter version is padded.
  auto next = [](std::string_view& text) -> int64_t {
    const size_t dot = text.find('.');
    std::string_view piece = text.substr(0, dot);
    text = dot == std::string_view::npos ? std::string_view() : text.substr(dot + 1);
    // A piece that is not a number counts as 0, so a malformed version never looks newer.
    return ParseInteger(piece).value_or(0);
  };
  // Runs until both views are empty; stopping at the shorter one would miss that "1.2" is older
  // than "1.2.1".
  while (!a.empty() || !b.empty()) {
    const int64_t x = next(a);
    const int64_t y = next(b);
    if (x != y) return x < y;
  }
  return false;
}

// Works from its arguments alone and takes no lock, so the handler must hold mutex_ when it passes
// options_.
std::string Gateway::ServerInfoXml(const GatewayOptions& options, std::string_view clientVersion) {
  pugi::xml_document document;
  // The declaration is added by hand to state the encoding; the one pugixml writes by itself when
  // a document has none gives just the version.
  auto declaration = document.append_child(pugi::node_declaration);
  declaration.append_attribute("version") = "1.0";
  declaration.append_attribute("encoding") = "utf-8";
  auto root = document.append_child("ServerInfo");
  // A maintenance text replaces the whole reply: no version, server list or packages follow it.
  // ServerStateXml refuses every server under the same condition.
  if (!options.maintain.empty()) {
    Element(root, "Maintain", options.maintain);
    return Serialize(document);
  }
  Element(root, "NoticeVersion", std::to_string(options.noticeVersion));
  Element(root, "Notice", options.notice);
  for (const auto& text : options.horseLights) Element(root, "HorseLight", text);
  Element(root, "Version", options.version);
  Element(root, "ShowLoginName", std::to_string(options.showLoginName));
  // With no minimum version set nobody is told to update. With a minimum of "1.3.0", a client at
  // "1.2.9" gets 1 and one at "1.3" gets 0.
  const bool update =
      !options.minimumClientVersion.empty() && VersionOlder(clientVersion, options.minimumClientVersion);
  Element(root, "needUpdate", update ? "1" : "0");
  Element(root, "needRemindDownloadSize", std::to_string(options.needRemindDownloadSize));
  Element(root, "Num", std::to_string(options.num));
  Element(root, "Num2", std::to_string(options.cacheMiB));
  if (!options.latestInstaller.empty()) Element(root, "LatestInstaller", options.latestInstaller);
  if (!options.imagePath.empty()) Element(root, "ImagePath", options.imagePath);
  auto servers = root.append_child("Servers");
  for (const auto& entry : options.servers) {
    auto server = servers.append_child("Server");
    Element(server, "Server_Id", std::to_string(entry.id));
    Element(server, "Server_Name", entry.name);
    Element(server, "Server_IP", entry.host);
    std::string ports;
    // Joins the ports with commas and no trailing one: 7001 and 7002 become "7001,7002", and a
    // server without ports gets an empty text.
    for (int port : entry.ports) ports += (ports.empty() ? "" : ",") + std::to_string(port);
    Element(server, "Server_Port", ports);
    Element(server, "Server_State", std::to_string(entry.state));
  }
  // This reply lists the Cs packages alone; the other kinds reach the client through
  // ServerStateXml once it has picked a server.
  AppendPackages(root, options, ContentPackageKind::Cs);
  return Serialize(document);
}

// Returns either an XML document or the fixed text kGatewayStateRefused, and the caller tells them
// apart by comparing with that constant. An unknown id, a server under maintenance and a
// maintenance text for the whole gateway all give the same refusal.
std::string Gateway::ServerStateXml(const GatewayOptions& options, int32_t serverId) {
  auto server = std::find_if(options.servers.begin(), options.servers.end(),
                             [&](const GatewayServer& s) { return s.id == serverId; });
  if (server == options.servers.end() || server->maintenance || !options.maintain.empty()) {
    return std::string(kGatewayStateRefused);
  }
  pugi::xml_document document;
  auto declaration = document.append_child(pugi::node_declaration);
  declaration.append_attribute("version") = "1.0";
  declaration.append_attribute("encoding") = "utf-8";
  auto root = document.append_child("ServerState");
  // Walks the kinds by number from 0 up to MAX, so the groups come out in enum order whatever the
  // order of the packages, and a kind added before MAX is included without a change here.
  for (int32_t k = 0; k < static_cast<int32_t>(ContentPackageKind::MAX); ++k) {
    AppendPackages(root, options, static_cast<ContentPackageKind>(k));
  }
  return Serialize(document);
}

void Gateway::ServerInfo(const httplib::Request& request, httplib::Response& response) const {
  auto params = ReadParams(request, kServerInfoParams);
  if (!params) {
    core::Logger::LogWarning("gateway: server info refused: " + core::EscapeForLog(params.error()));
    return Refuse(response, 400, "bad request: " + params.error());
  }
  const std::string& version = params->find("ver")->second;
  core::Logger::LogInfo("gateway: server info for ver=" + core::EscapeForLog(version) +
                        " lastServerId=" + core::EscapeForLog(params->find("lastServerId")->second));
  // Held while the XML is built, because ServerInfoXml reads options_ by reference and SetOptions
  // may run on another thread.
  std::lock_guard lock(mutex_);
  response.set_content(ServerInfoXml(options_, version), "text/xml; charset=utf-8");
}

void Gateway::ServerState(const httplib::Request& request, httplib::Response& response) const {
  auto params = ReadParams(request, kServerStateParams);
  if (!params) {
    core::Logger::LogWarning("gateway: server state refused: " + core::EscapeForLog(params.error()));
    return Refuse(response, 400, "bad request: " + params.error());
  }
  // Cannot be empty or out of range here: ReadParams has already parsed the same text and checked
  // it against the 32-bit bounds.
  const auto serverId = static_cast<int32_t>(*ParseInteger(params->find("serverId")->second));
  std::lock_guard lock(mutex_);
  std::string body = ServerStateXml(options_, serverId);
  core::Logger::LogInfo("gateway: server state of " + std::to_string(serverId) +
                        (body == kGatewayStateRefused ? ": refused" : ": open"));
  // A refusal sets no error status; the client has to recognise it by the body, and the content
  // type follows the same comparison.
  response.set_content(body, body == kGatewayStateRefused ? "text/plain; charset=utf-8" : "text/xml; charset=utf-8");
}

void Gateway::SdkLogin(const httplib::Request& request, httplib::Response& response) const {
  // Credentials travel in the form body only, never in an address that proxies and logs keep.
  if (request.target.find('?') != std::string::npos) return Refuse(response, 400, "bad request: query not allowed");
  auto params = ReadParams(request, kSdkLoginParams);
  if (!params) {
    core::Logger::LogWarning("gateway: SDK login refused: " + core::EscapeForLog(params.error()));
    return Refuse(response, 400, "bad request: " + params.error());
  }
  // Copied once, so the login and the reply name the same channel even if SetOptions runs in
  // between, and mutex_ is not held while the accounts work.
  const std::string channel = Channel();
  auto login = accounts_->Login(params->find("account")->second, params->find("password")->second, channel);
  if (!login) {
    core::Logger::LogWarning("gateway: SDK login failed: " + core::EscapeForLog(login.error()));
    response.status = 403;
    response.set_content(JsonReply({{"error", login.error()}}), "application/json");
    return;
  }
  core::Logger::LogInfo("gateway: SDK login of uid " + login->uid + " on channel " + channel);
  response.set_content(JsonReply({{"uid", login->uid}, {"token", login->token}, {"channel", channel}}),
                       "application/json");
}

// Returns a copy made under the lock. Callers must not already hold mutex_ when they call it.
std::string Gateway::Channel() const {
  std::lock_guard lock(mutex_);
  return options_.channel;
}

void Gateway::SdkSignUp(const httplib::Request& request, httplib::Response& response) const {
  if (request.target.find('?') != std::string::npos) return Refuse(response, 400, "bad request: query not allowed");
  // With an empty rule list every parameter counts as unknown, so a sign-up that carries any is
  // refused.
  auto params = ReadParams(request, {});
  if (!params) {
    core::Logger::LogWarning("gateway: SDK sign-up refused: " + params.error());
    return Refuse(response, 400, "bad request: " + params.error());
  }
  const std::string channel = Channel();
  auto signUp = accounts_->SignUpDevice(channel);
  if (!signUp) {
    core::Logger::LogError("gateway: SDK sign-up failed: " + signUp.error());
    response.status = 500;
    // The cause goes to the log alone and the caller gets a fixed text; this is a failure on the
    // server's side, hence 500 and not the 403 of a rejected login.
    response.set_content(JsonReply({{"error", "sign-up failed"}}), "application/json");
    return;
  }
  core::Logger::LogInfo("gateway: SDK sign-up of uid " + signUp->login.uid + " on channel " + channel);
  // Besides the login, the reply hands over the device value of the new account, which is the kind
  // of value SdkDeviceLogin takes as its "device" parameter.
  response.set_content(JsonReply({{"uid", signUp->login.uid},
                                  {"token", signUp->login.token},
                                  {"channel", channel},
                                  {"device", signUp->device}}),
                       "application/json");
}

void Gateway::SdkDeviceLogin(const httplib::Request& request, httplib::Response& response) const {
  if (request.target.find('?') != std::string::npos) return Refuse(response, 400, "bad request: query not allowed");
  auto params = ReadParams(request, kSdkDeviceParams);
  if (!params) {
    core::Logger::LogWarning("gateway: SDK device login refused: " + params.error());
    return Refuse(response, 400, "bad request: " + params.error());
  }
  const std::string channel = Channel();
  auto login = accounts_->LoginDevice(params->find("device")->second, channel);
  if (!login) {
    core::Logger::LogWarning("gateway: SDK device login failed: " + login.error());
    response.status = 403;
    response.set_content(JsonReply({{"error", login.error()}}), "application/json");
    return;
  }
  core::Logger::LogInfo("gateway: SDK device login of uid " + login->uid + " on channel " + channel);
  response.set_content(JsonReply({{"uid", login->uid}, {"token", login->token}, {"channel", channel}}),
                       "application/json");
}

void Gateway::SdkPay(const httplib::Request& request, httplib::Response& response) const {
  if (request.target.find('?') != std::string::npos) return Refuse(response, 400, "bad request: query not allowed");
  auto params = ReadParams(request, kSdkPayParams);
  if (!params) {
    core::Logger::LogWarning("gateway: payment refused: " + core::EscapeForLog(params.error()));
    return Refuse(response, 400, "bad request: " + params.error());
  }
  const std::string& loginName = params->find("loginName")->second;
  // Checked before an order is put together, so a request whose login name and token do not pass
  // records nothing.
  if (!accounts_->CheckLogin(loginName, params->find("token")->second)) {
    core::Logger::LogWarning("gateway: payment refused: not logged in");
    response.status = 403;
    response.set_content(JsonReply({{"error", "not logged in"}}), "application/json");
    return;
  }
  // Meant for required parameters: it dereferences find() without a check, which holds for the
  // four names used below. The fallback 0 is not reached for them, since ReadParams has parsed
  // each one already.
  auto number = [&](const char* name) { return ParseInteger(params->find(name)->second).value_or(0); };
  OrderRequest order;
  order.productId = params->find("productId")->second;
  if (auto name = params->find("productName"); name != params->end()) order.productName = name->second;
  order.price = number("price");
  order.serverId = number("serverId");
  order.playerUid = number("playerUid");
  order.chargeId = number("chargeId");
  // The reply and the log line below use the order this returns, including its orderId, not the
  // request's own fields.
  auto paid = accounts_->RecordPaidOrder(loginName, order);
  if (!paid) {
    core::Logger::LogError("gateway: payment failed: " + paid.error());
    response.status = 500;
    response.set_content(JsonReply({{"error", "payment failed"}}), "application/json");
    return;
  }
  core::Logger::LogInfo("gateway: order " + core::EscapeForLog(paid->orderId) + " paid for player " +
                        std::to_string(paid->playerUid) + " on server " + std::to_string(paid->serverId));
  response.set_content(JsonReply({{"orderId", paid->orderId}, {"state", "paid"}}), "application/json");
}

// Starts the parts in the order they depend on each other: accounts, then content, then the
// gateway, whose options need the content server's address and package list. The first failure
// ends the start and returns its error.
core::Result<LoginServices> StartLoginServices(LoginServicesOptions options) {
  LoginServices services;
  std::string accountsFile;
  if (!options.dataFolder.empty()) {
    std::error_code error;
    // A folder that already exists is no error. The error_code overload reports a failure through
    // the result instead of throwing.
    std::filesystem::create_directories(options.dataFolder, error);
    if (error) return core::Fail("accounts: cannot create " + options.dataFolder + ": " + error.message());
    accountsFile = (std::filesystem::path(options.dataFolder) / std::string(kAccountsFileName)).string();
  }
  auto accounts = Accounts::Open(accountsFile, std::move(options.accounts));
  if (!accounts) return core::Fail(accounts.error());
  services.accounts = std::move(*accounts);
  if (!options.contentFolder.empty()) {
    auto content = ContentServer::Open(options.contentFolder);
    if (!content) return core::Fail(content.error());
    // Started before its addresses are asked for, as the port it listens on is settled here.
    auto port = (*content)->Start(options.contentPort);
    if (!port) return core::Fail(port.error());
    services.content = std::move(*content);
    // An image path set by the caller wins over the content server's own.
    if (options.gateway.imagePath.empty()) options.gateway.imagePath = services.content->ImageBaseUrl();
    auto descriptors = services.content->Descriptors();
    // Appended after the caller's packages, so within each kind the caller's entries are listed
    // first.
    options.gateway.packages.insert(options.gateway.packages.end(), descriptors.begin(), descriptors.end());
  }
  // The login screen takes an empty package table as "ask the server state again".
  const bool listsContent = std::any_of(options.gateway.packages.begin(), options.gateway.packages.end(),
                                        [](const PackageDescriptor& p) { return p.kind != ContentPackageKind::Cs; });
  if (!listsContent) core::Logger::LogWarning("gateway: no content packages besides scripts to list");
  // The accounts are shared between the gateway and the returned services, so the pointer is
  // copied here, not moved.
  services.gateway = std::make_unique<Gateway>(std::move(options.gateway), services.accounts);
  auto port = services.gateway->Start(options.gatewayPort);
  if (!port) return core::Fail(port.error());
  return services;
}

}  // namespace devstack
