// The native panel class "BattleServer": the stage-fight engine reached by member name, over the game's stores,
// tables, scene and command channel.
#pragma once

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/Value.h"
#include "game/battle/BattleKeys.h"
#include "game/battle/BattleServer.h"
#include "game/battle/BattleTables.h"
#include "ui/PanelInstance.h"

namespace app {
class Global;
}

namespace game::protocol {

class ProcessNetwork;

// The engine's tables read from the loaded CSV tables, cell by cell with the engine's own cell readers (lists split
// on "|", a cell that does not parse reads 0).
class CsvBattleTables final : public battle::BattleTables {
 public:
  explicit CsvBattleTables(const app::Global& global) : global_(global) {}
  int64_t GetInt(std::string_view table, std::string_view row, std::string_view column) const override;
  float GetFloat(std::string_view table, std::string_view row, std::string_view column) const override;
  std::vector<int64_t> GetIntList(std::string_view table, std::string_view row, std::string_view column) const override;
  std::vector<float> GetFloatList(std::string_view table, std::string_view row, std::string_view column) const override;

 private:
  core::Value Cell(std::string_view table, std::string_view row, std::string_view column) const;
  const app::Global& global_;
};

struct BattleServerPanelSettings {
  // The one-character digest prefix shared with the game server.
  std::string digestPrefix = battle::keys::kDefaultDigestPrefix;
};

// How the panel reaches time and the scene. The defaults run delayed work as routines of the panel's behaviour (so
// stopping the panel's routines drops it) and call the scene object "BattleField" by member name.
struct BattleServerPanelServices {
  std::function<void(std::function<void()> work, float delaySeconds, ui::PanelBase& panel)> later;
  // False when there is no scene to call.
  std::function<bool(std::string_view member, std::span<const core::Value> args)> callScene;
};

class BattleServerPanel : public ui::PanelBase {
 public:
  static constexpr std::string_view kClass = battle::BattleServer::kClassName;

  BattleServerPanel();
  ~BattleServerPanel() override;

  // The engine, made at first use over the registered ProcessNetwork's Global; null when none is registered.
  battle::BattleServer* server();
  // A member of the engine by name; StartBattle also takes record groups as they come from a reply.
  core::Value CallMember(std::string_view member, std::span<const core::Value> args);

  // An own-team or wave group as a list of actor tables: a list of tables, a record group, or a list of records.
  static core::Value ActorList(const core::Value& group);
  // The wave list with each wave as ActorList makes it.
  static core::Value WaveList(const core::Value& waves);

 private:
  class Host;
  std::shared_ptr<bool> alive_;
  std::unique_ptr<CsvBattleTables> tables_;
  std::unique_ptr<Host> host_;
  std::unique_ptr<battle::BattleServer> server_;
};

// Registers the class with every member of battle::BattleServer::Members(); reports go out through `processNetwork`,
// which must outlive every panel of the class.
void RegisterBattleServerPanel(ProcessNetwork& processNetwork, BattleServerPanelSettings settings = {});
// Replaces the services (a test's manual clock and scene); empty members keep the defaults.
void SetBattleServerPanelServices(BattleServerPanelServices services);

}  // namespace game::protocol
