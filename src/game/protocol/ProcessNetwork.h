// ProcessNetwork: the session-long protocol object: command envelope, reply dispatch table, player-state sync.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/Value.h"
#include "engine/Binding.h"
#include "game/protocol/ProtocolHost.h"
#include "net/DynNetGroup.h"
#include "net/DynNetObject.h"
#include "net/NetObject.h"

namespace app {
class Global;
}

namespace game::protocol {

// Points the records' key-name maps at Global's and their clock at the server's (done by ProcessNetwork).
void InstallRecordServices();

// Main thread only. Reply handlers and the feature operations called by name are registered by each feature's
// file; the core registers only its own.
class ProcessNetwork {
 public:
  using Handler = std::function<void(const core::Value& reply)>;
  // A request's own members, written after the envelope in this order.
  using Payload = std::vector<std::pair<std::string, core::Value>>;

  static constexpr int32_t kRandomMin = 1;
  static constexpr int32_t kRandomMaxExclusive = 100000000;
  static constexpr float kWaitSeconds = 10.0f;
  static constexpr int32_t kShareSwitchBit = 8192;
  // The server record's switch of the general panels' "new" marks (bit 14; the other switches keep their bits).
  static constexpr int32_t kNewMarksSwitchBit = 1 << 14;

  ProcessNetwork(app::Global& global, ProtocolHost& host);
  app::Global& global() { return global_; }
  ProtocolHost& host() { return host_; }

  // Envelope: {"func":N[,"subFunc":S],"r":R,payload...} without spaces, every name and value written by the JSON
  // encoder. R is new for each text. A payload member named func, subFunc or r is refused (logged, left out).
  std::string MakeFuncJson(int32_t func, const Payload& payload);
  std::string MakeSubFuncJson(int32_t func, int32_t subFunc, const Payload& payload);
  std::string MakeFuncJsonEmpty(int32_t func);
  // Trimmed, with , { } ' " [ ] ( ) replaced by their full-width forms (the server relies on them); the encoder
  // still escapes whatever else the text holds.
  static std::string SafeJsonText(std::string_view text);
  // The sender's pattern: the waiting panel (10 s, content shown), then the command on the player object.
  void SendCommand(std::string_view json, float waitSeconds = kWaitSeconds, bool showContent = true);
  // A status request that shows no waiting panel.
  void SendWithoutWaiting(std::string_view json);
  void SendGiftCode(std::string_view code);
  void RequestTourneyState(int32_t state, bool showWaiting);

  // Dispatch table.
  void RegisterDirect(int32_t func, std::string name, Handler handler);
  void RegisterFamily(int32_t func, std::string name, bool logsSubFunc);
  // Adds (or replaces) the handler of a family's subFunc; the family is created unnamed when missing.
  void RegisterSubFunc(int32_t func, int32_t subFunc, std::string name, Handler handler);
  bool HasHandler(int32_t func, std::optional<int32_t> subFunc = std::nullopt) const;
  // The reply hook: logs "func=", then the direct handler or the family's subFunc handler. A code without a handler
  // is logged and closes the waiting panel, so that it never ends in the panel's time-out and a disconnect.
  void CB_Dispatch(const core::Value& reply);
  // A refused request (its reply's "ret" negative, its message shown): a refused fight report ends the fight
  // lost at once rather than leaving the scene waiting for a result that never comes.
  void CB_Refused(const core::Value& reply);

  // Operations of ProcessNetwork that features provide, called by name; one not registered goes to the host. Every
  // operation is typed: its parameters and result are deduced as a class binding's are, its arguments converted by
  // the binding's rules, and a call whose arguments do not fit is one logged error that runs nothing. An operation
  // that takes whatever it is given names core::Value parameters (or binding::Rest for any count). Registering
  // replaces an operation of the same name; the returned member takes defaults for its last parameters.
  template <typename F>
  engine::BoundMember& RegisterOperation(std::string name, F operation) {
    return AddOperation(engine::binding::MakeFunction("ProcessNetwork." + name, std::move(operation)), name);
  }
  // An operation that templates also call by its member name (an opaque string).
  template <typename F>
  void RegisterOperation(std::string name, std::string member, const F& operation) {
    RegisterOperation(std::move(member), operation);
    RegisterOperation(std::move(name), operation);
  }
  // An operation of `count` parameters of type T (a sender whose payload members are its arguments in order),
  // handed over as one vector.
  template <typename T, typename F>
  engine::BoundMember& RegisterUniformOperation(std::string name, size_t count, F operation) {
    return AddOperation(engine::binding::MakeUniformFunction<T>("ProcessNetwork." + name, count, std::move(operation)),
                        name);
  }
  // The typed description of a registered operation (null when there is none).
  const engine::BoundMember* FindOperation(std::string_view name) const {
    auto it = operations_.find(name);
    return it == operations_.end() ? nullptr : &it->second;
  }
  bool HasOperation(std::string_view name) const { return operations_.find(name) != operations_.end(); }
  core::Value Call(std::string_view name, std::vector<core::Value> args = {});
  void CallDelayed(std::string_view name, float delay, std::vector<core::Value> args = {});

  // ProcessNetwork's own bool store.
  bool GetBool(std::string_view key, bool fallback) const;
  void SetBool(std::string_view key, bool value);
  // After this, `alias` reads and writes the bool stored under `key` (the opaque name content asks by).
  void AddBoolAlias(std::string alias, std::string key) {
    boolAliases_.insert_or_assign(std::move(alias), std::move(key));
  }
  // Its own int store (the hunted boss's HP of a server fight's result).
  int32_t GetOwnInt(std::string_view key, int32_t fallback) const;
  void SetOwnInt(std::string_view key, int32_t value) { ints_[std::string(key)] = value; }
  // Its own object store (the tournament's participants, odds and past winners); null when absent.
  core::Value GetOwnObject(std::string_view key) const {
    auto it = objects_.find(key);
    return it == objects_.end() ? core::Value() : it->second;
  }
  void SetOwnObject(std::string_view key, core::Value value) { objects_[std::string(key)] = std::move(value); }

  // Direct handlers of the core.
  void CB_ShowMsg(const core::Value& reply);
  void CB_PlayerDetail(const core::Value& reply);
  void CB_EnterPve(const core::Value& reply);
  void CB_PveResult(const core::Value& reply);
  void CB_PayOrder(const core::Value& reply);
  // A chat group of the message service: each chat object's table to the chat logic's "CB_SendChat", in order.
  void DeliverChatGroup(const net::NetGroup& group);
  void CB_Init(const core::Value& reply);
  void CB_Update(const core::Value& reply);

  // The record kinds in the order they are compared.
  static std::vector<std::string_view> InitKinds();
  static std::vector<std::string_view> UpdateKinds();

  // Channel markers of builds without sharing (a setting).
  std::vector<std::string> shareBlockedChannels;

  // The session's state that several features share, with the value a new session has. The list of open
  // generals being built is the bool store's reddot::openPartnersReady; the constant tables are ProcessNetworkTables.h.
  int32_t unloadCallCount = 0;   // calls of the asset clean-up since its last unload
  int32_t lastTourneyState = 0;  // the tournament state of the last server-global record
  // Pages being gathered: the alliance's members (reply 5002) and the battlefield's actors (reply 3263).
  core::Ref<net::DynNetGroup> allyMemberPages;
  core::Ref<net::DynNetGroup> allyWarActorPages;
  std::string lastServerBattleRequest;  // the text of the last server-battle request, resent as it is
  int32_t lastTargetRaceNumber = 1;     // the target race of the last activity record
  int32_t targetRaceType = 0;           // the ranking being received
  std::vector<core::Ref<net::DynNetObject>> targetRaceMembers;
  std::vector<core::Ref<net::DynNetObject>> targetRaceTopList;
  int32_t tenDrawPrice = 1980;  // the ten-draw price of the last draw check

  // Store helpers.
  core::Ref<net::DynNetObject> StoredRecord(std::string_view key) const;
  core::Ref<net::DynNetGroup> StoredGroup(std::string_view key) const;
  // The stored id -> record map, or null.
  core::Value StoredMap(std::string_view key) const;
  // A reply member as an int (missing or unconvertible gives 0).
  static int32_t IntMember(const core::Value& reply, std::string_view name);
  // The same for a member that may pass 32 bits (uids).
  static int64_t Int64Member(const core::Value& reply, std::string_view name);
  static bool Truthy(const core::Value& value);

  // Parts of the update sync, exposed for tests of the follow-up rules.
  void AccountFollowUps(const net::DynNetObject& account);
  void LevelUpCheck();
  void MartialSoulHint();

 private:
  struct SubEntry {
    std::string name;
    Handler handler;
  };
  struct Entry {
    std::string name;
    bool family = false;
    bool logsSubFunc = false;
    Handler handler;
    std::map<int32_t, SubEntry> subs;
  };
  std::string Envelope(int32_t func, std::optional<int32_t> subFunc, const Payload* payload);
  void RegisterCore();
  void NoHandler(int32_t func, std::optional<int32_t> subFunc);
  void SendOnPlayer(std::string_view json);

  // Sync helpers (PlayerSync.cpp).
  using KindHandler = void (ProcessNetwork::*)(const core::Value& reply);
  void RunKind(std::string_view op, const core::Value& reply,
               std::span<const std::pair<std::string_view, KindHandler>> kinds);
  core::Ref<net::DynNetObject> SingleRecord(const core::Value& reply, std::string_view key);
  void FreshMap(const core::Value& reply, std::string_view groupKey, std::string_view mapKey, std::string_view idField);
  void MergingMap(const core::Value& reply, std::string_view groupKey, std::string_view mapKey,
                  std::string_view idField, bool fillPartner);
  void ItemFollowUps();
  void AllyRedDot(bool sixChecks);
  void ShareSwitch();
  void CallIfShown(std::string_view panel, std::string_view member, std::vector<core::Value> args = {});
  void CallIfCached(std::string_view panel, std::string_view member, std::vector<core::Value> args = {});

  void Init_Account(const core::Value& reply);
  void Init_Partner(const core::Value& reply);
  void Init_Item(const core::Value& reply);
  void Init_ItemEx(const core::Value& reply);
  void Init_QuestHis(const core::Value& reply);
  void Init_Chapter(const core::Value& reply);
  void Init_Friend(const core::Value& reply);
  void Init_QuestReward(const core::Value& reply);
  void Init_Ally(const core::Value& reply);
  void Init_AllyMember(const core::Value& reply);
  void Init_Global(const core::Value& reply);
  void Init_LoginTime(const core::Value& reply);
  void Init_HuoDong(const core::Value& reply);
  void Init_HuFu(const core::Value& reply);
  void Init_Stone(const core::Value& reply);
  void Init_Relic(const core::Value& reply);

  void Update_Account(const core::Value& reply);
  void Update_Partner(const core::Value& reply);
  void Update_Item(const core::Value& reply);
  void Update_QuestHis(const core::Value& reply);
  void Update_Chapter(const core::Value& reply);
  void Update_Friend(const core::Value& reply);
  void Update_QuestReward(const core::Value& reply);
  void Update_Ally(const core::Value& reply);
  void Update_AllyMember(const core::Value& reply);
  void Update_Mail(const core::Value& reply);
  void Update_HuoDong(const core::Value& reply);
  void Update_AllyWarArea(const core::Value& reply);
  void Update_AllyWarActor(const core::Value& reply);
  void Update_CountryWarActor(const core::Value& reply);
  void Update_Global(const core::Value& reply);
  void Update_HuFu(const core::Value& reply);
  void Update_Stone(const core::Value& reply);
  void Update_Relic(const core::Value& reply);
  // Adds records whose id is not in the map (and appends them to the group when given); removes known ones for
  // which `removed` holds (an unknown removed one is added only with addRemoved). True when something was added.
  bool ApplyToMap(const net::DynNetGroup& group, std::string_view mapKey, std::string_view groupKey,
                  std::string_view idField, const std::function<bool(const net::DynNetObject&)>& removed,
                  bool addRemoved = false);

  app::Global& global_;
  ProtocolHost& host_;
  std::map<int32_t, Entry> table_;
  engine::BoundMember& AddOperation(engine::BoundMember member, std::string name);
  std::map<std::string, engine::BoundMember, std::less<>> operations_;
  std::map<std::string, bool, std::less<>> bools_;
  std::map<std::string, std::string, std::less<>> boolAliases_;
  std::string_view BoolKey(std::string_view key) const {
    auto it = boolAliases_.find(key);
    return it == boolAliases_.end() ? key : std::string_view(it->second);
  }
  std::map<std::string, int32_t, std::less<>> ints_;
  std::map<std::string, core::Value, std::less<>> objects_;
};

}  // namespace game::protocol
