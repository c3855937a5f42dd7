// Shared helpers for the fight tests: tables from JSON text, actor records, a host that keeps what it is handed.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/Json.h"
#include "game/battle/BattleEngine.h"
#include "game/battle/FightDocument.h"

namespace game::battle::testing {

inline core::Value Json(std::string_view text) {
  auto parsed = core::ParseJson(text);
  EXPECT_TRUE(parsed.ok()) << parsed.error();
  return parsed.ok() ? parsed.value() : core::Value();
}

struct AttrValue {
  int k;
  int64_t value;
};

inline Actor MakeActor(int64_t charId, int64_t position, int64_t hp, std::initializer_list<AttrValue> attrs = {},
                       int64_t normalSkill = 9001) {
  Actor a;
  a.charId = charId;
  a.position = position;
  a.hp = hp;
  a.maxHp = hp;
  a.level = 1;
  a.normalSkillId = normalSkill;
  for (const AttrValue& attr : attrs) {
    if (attr.k == 10) {
      a.extraAttribute = attr.value;
    } else {
      a.attribute[static_cast<size_t>(attr.k)] = attr.value;
    }
  }
  return a;
}

class TestHost : public BattleHost {
 public:
  void QueueTurnRecords(std::span<DisplayRecord* const> records) override {
    std::vector<DisplayRecord> group;
    for (const DisplayRecord* r : records) group.push_back(*r);
    groups.push_back(std::move(group));
  }
  void SendCommand(const std::string& text) override { reports.push_back(text); }
  void ShowWaiting(float seconds, bool showContent) override { waits.push_back({seconds, showContent}); }
  void BeginBattle(const BattleEngine&) override { ++beginCalls; }
  void ShowNewWave(const BattleEngine&, size_t wave) override { newWaves.push_back(wave); }
  void CallSelfLater(std::string_view member, float delay) override {
    selfCalls.push_back({std::string(member), delay});
  }
  void Log(BattleLogLevel level, std::string_view text) override {
    (level == BattleLogLevel::Error ? errors : warnings).push_back(std::string(text));
  }
  bool HasError(std::string_view fragment) const {
    for (const std::string& e : errors) {
      if (e.find(fragment) != std::string::npos) return true;
    }
    return false;
  }
  // Every record handed over, in order.
  std::vector<DisplayRecord> All() const {
    std::vector<DisplayRecord> out;
    for (const auto& g : groups) out.insert(out.end(), g.begin(), g.end());
    return out;
  }

  std::vector<std::vector<DisplayRecord>> groups;
  std::vector<std::string> reports;
  std::vector<std::pair<float, bool>> waits;
  std::vector<size_t> newWaves;
  std::vector<std::pair<std::string, float>> selfCalls;
  std::vector<std::string> warnings, errors;
  int beginCalls = 0;
};

// A fight placed and ready to step, with tables given as JSON text.
class Fight {
 public:
  explicit Fight(std::string_view tablesJson) : tables(Json(tablesJson)), engine(&tables, &host) {}

  void Start(std::vector<Actor> own, std::vector<std::vector<Actor>> waves, int64_t battleId = 1) {
    engine.StartBattle(std::move(own), std::move(waves), battleId);
    engine.currentRecord = nullptr;
    engine.shared.battleClock = 0.0f;
    engine.shared.battleWaitTimer = 0.05f;
    engine.paused = false;
    engine.running = true;
  }
  Actor& Own(int64_t position) { return *engine.ownActors[static_cast<size_t>(position - 1)]; }
  Actor& Enemy(int64_t position) { return *engine.enemyActors[static_cast<size_t>(position - 11)]; }
  // Chance draws: each value v is the draw's result 1..9999.
  void Chances(std::initializer_list<int64_t> values) {
    std::vector<uint64_t> raw;
    for (int64_t v : values) raw.push_back(static_cast<uint64_t>(v - 1));
    engine.random.Script(std::move(raw));
  }
  // Uses a skill of the general at `position` as a turn action (no start-of-action / end-of-action effects when
  // `ticking` is false, by passing it as an extra action).
  bool Use(int64_t position, int64_t skillId, int64_t level = 1, bool rageFlag = false, bool extraAction = true) {
    Side& caster = position > 9 ? engine.enemyActors : engine.ownActors;
    Side& other = position > 9 ? engine.ownActors : engine.enemyActors;
    return engine.ResolveSkill(caster, other, position, skillId, level, rageFlag, extraAction);
  }
  // The main record of the last use (the last record appended).
  const DisplayRecord& Last() const { return *engine.displayRecords.back(); }

  ValueTables tables;
  TestHost host;
  BattleEngine engine;
};

}  // namespace game::battle::testing
