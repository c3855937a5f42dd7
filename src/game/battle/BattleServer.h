// BattleServer: the fight engine as the panel class the game reaches by member name, over Value arguments.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/Value.h"
#include "game/battle/BattleEngine.h"

namespace game::battle {

// What the panel framework and the application give the engine: the shared typed store, by-name calls on the
// scene and on the engine itself, the command channel and the waiting panel.
class BattleServerHost {
 public:
  virtual ~BattleServerHost() = default;
  virtual int64_t GetInt(std::string_view key, int64_t fallback) = 0;
  virtual void SetInt(std::string_view key, int64_t value) = 0;
  virtual float GetFloat(std::string_view key, float fallback) = 0;
  virtual void SetFloat(std::string_view key, float value) = 0;
  virtual core::Value GetObject(std::string_view key) = 0;
  // A member of the battle scene by name after the delay (0: next frame).
  virtual void CallScene(std::string_view member, std::vector<core::Value> args, float delaySeconds) = 0;
  // A member of the engine itself by name after the delay.
  virtual void CallSelf(std::string_view member, float delaySeconds) = 0;
  virtual void SendComman(const std::string& text) = 0;
  virtual void ShowWaiting(float seconds, bool showContent) = 0;
  virtual bool Reconnecting() { return false; }
};

class BattleServer {
 public:
  using Member = core::Value (*)(BattleServer&, std::span<const core::Value>);
  struct MemberEntry {
    const char* name;
    Member call;
  };
  // The members other classes call by name, for the panel registry.
  static std::span<const MemberEntry> Members();
  static constexpr const char* kClassName = "BattleServer";

  BattleServer(const BattleTables* tables, BattleServerHost* host);
  ~BattleServer();
  BattleServer(const BattleServer&) = delete;
  BattleServer& operator=(const BattleServer&) = delete;

  // Calls a member by name; a missing member does nothing and returns null.
  core::Value Call(std::string_view member, std::span<const core::Value> args = {});

  void OnPanelInit();
  void OnPanelTick(float dt);
  // Starts a fight from the own team group (a list of actor records), the wave groups and the stage id; a
  // malformed group is logged and nothing starts.
  bool StartBattle(const core::Value& ownTeam, const core::Value& waveList, int64_t battleId);
  void SetPaused(bool paused);
  void SetStopped(bool stopped);
  void WaitSceneReady();
  void SkipToEnd();
  // Where the fight left each fighter of the own team and of the wave in play (position, HP, rage, combination
  // energy): a skipped fight plays no records, so the scene takes its end from here.
  core::Value FinalActors() const;
  void QueueRageSkill(int64_t position);
  void QueueComboSkill(int64_t position);
  void FillRage(int64_t charId);
  void FillComboEnergy(int64_t charId);
  int64_t ChangeHp(int64_t position, int64_t amount);

  void SetDigestPrefix(std::string prefix) { engine_.digestPrefix = std::move(prefix); }
  void Seed(uint64_t seed) { engine_.random.Seed(seed); }
  BattleEngine& engine() { return engine_; }
  const BattleEngine& engine() const { return engine_; }

  // An actor record as the scene and the server read it.
  static core::Value ActorToValue(const Actor& actor);
  static core::Value GroupToValue(const std::vector<Actor*>& group);

 private:
  class EngineHost;
  // The engine works on its own copy of the shared values; they are read before and written after each call.
  void Pull();
  void Push();

  BattleServerHost* host_;
  std::unique_ptr<EngineHost> engineHost_;
  BattleEngine engine_;
};

}  // namespace game::battle
