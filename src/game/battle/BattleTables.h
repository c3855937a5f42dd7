// The data tables the fight reads, the cell readers over JSON tables, and the parsed rows the engine caches.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/Value.h"

namespace game::battle {

// Typed cells by table, row key text and column; a missing table, row or cell reads 0 or an empty list.
class BattleTables {
 public:
  virtual ~BattleTables() = default;
  virtual int64_t GetInt(std::string_view table, std::string_view row, std::string_view column) const = 0;
  virtual float GetFloat(std::string_view table, std::string_view row, std::string_view column) const = 0;
  virtual std::vector<int64_t> GetIntList(std::string_view table, std::string_view row,
                                          std::string_view column) const = 0;
  virtual std::vector<float> GetFloatList(std::string_view table, std::string_view row,
                                          std::string_view column) const = 0;
  bool GetBool(std::string_view table, std::string_view row, std::string_view column) const {
    return GetInt(table, row, column) > 0;
  }
};

// Cell readers over JSON values (tables[TABLE][rowKey][column]).
int64_t ReadIntCell(const core::Value& cell);
float ReadFloatCell(const core::Value& cell);
std::vector<int64_t> ReadIntListCell(const core::Value& cell);
std::vector<float> ReadFloatListCell(const core::Value& cell);

// Tables held as a JSON value: an object of tables, each an object of rows, each an object of cells.
class ValueTables final : public BattleTables {
 public:
  ValueTables() = default;
  explicit ValueTables(core::Value tables) : tables_(std::move(tables)) {}

  const core::Value& value() const { return tables_; }

  int64_t GetInt(std::string_view table, std::string_view row, std::string_view column) const override;
  float GetFloat(std::string_view table, std::string_view row, std::string_view column) const override;
  std::vector<int64_t> GetIntList(std::string_view table, std::string_view row, std::string_view column) const override;
  std::vector<float> GetFloatList(std::string_view table, std::string_view row, std::string_view column) const override;

 private:
  const core::Value* Cell(std::string_view table, std::string_view row, std::string_view column) const;
  core::Value tables_;
};

struct SkillRow {
  int64_t Type = 0, Form = 0, AtkPercentSt = 0, AtkPercentUp = 0, AtkSt = 0, AtkUp = 0, BJ = 0;
  int64_t XiXueSt = 0, XiXueUp = 0, TargetRp = 0, RecoverRp = 0, place = 0;
  int64_t SelfBuffId = 0, SelfBuffChanceSt = 0, SelfBuffChanceUp = 0, SelfBuffAll = 0;
  int64_t TargetBuffId = 0, TargetBuffChanceSt = 0, TargetBuffChanceUp = 0, ClearTargetBuff = 0;
  int64_t TargetType = 0, TargetRange = 0, TargetRangeCount = 0;
  float IgnoreFY = 0, XiXuePercent = 0, SkillEffectTime = 0, EffectAtk_ShowTime = 0;
  bool XiXue = false, FirstHurtShowHp = false;
  std::vector<float> ShowHurtTime;
};

struct BuffRow {
  int64_t turn = 0, isBuff = 0, extType = 0;
  std::vector<int64_t> Type, Value1, Value2, Value3, Value4;
};

struct CharRow {
  int64_t speed = 0;
  std::vector<int64_t> partnersHeTi;
};

struct BattleRow {
  int64_t maxTurn = 0, showBossEffect = 0;
};

// Rows parsed once per id; the cache belongs to one table source and is dropped when the source changes.
class TableCache {
 public:
  // A new source drops the cached rows; call Invalidate when the same source's content changes.
  void SetTables(const BattleTables* tables);
  void Invalidate();
  const BattleTables* tables() const { return tables_; }

  const SkillRow& Skill(int64_t id);
  const BuffRow& Buff(int64_t id);
  const CharRow& Char(int64_t id);
  const BattleRow& Battle(int64_t id);

 private:
  const BattleTables* tables_ = nullptr;
  std::unordered_map<int64_t, SkillRow> skills_;
  std::unordered_map<int64_t, BuffRow> buffs_;
  std::unordered_map<int64_t, CharRow> chars_;
  std::unordered_map<int64_t, BattleRow> battles_;
};

}  // namespace game::battle
