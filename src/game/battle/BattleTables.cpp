// Cell readers over JSON tables and the per-id row cache.
#include "game/battle/BattleTables.h"

#include <charconv>
#include <cmath>

#include "game/battle/BattleKeys.h"

namespace game::battle {
namespace {

// Turns loosely typed table cells into numbers and lists, and caches the rows built from them.
// ValueTables finds a cell by table, row and column and passes it to the cell readers, which
// answer 0 or an empty list for what they cannot read instead of failing. TableCache builds a row
// on the first request for an id and returns the stored one until Invalidate runs or other tables
// are set. Callers therefore can't tell a missing cell from one that holds 0.
std::string_view Trim(std::string_view text) {
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

// Optional sign and decimal digits only; anything else (or an overflow) reads 0.
int64_t ParseIntText(std::string_view text) {
  text = Trim(text);
  if (text.empty()) return 0;
  bool negative = false;
  if (text.front() == '+' || text.front() == '-') {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  if (text.empty()) return 0;
  uint64_t magnitude = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return 0;
    // Tested before multiplying, so magnitude * 10 + 9 still fits in 64 bits. Anything stopped
    // here is already far beyond the int64_t range.
    if (magnitude > (UINT64_MAX - 9) / 10) return 0;
    magnitude = magnitude * 10 + static_cast<uint64_t>(c - '0');
  }
  if (negative) {
    // The negative range reaches one further than the positive one, so the text
    // -9223372036854775808 is accepted. Negating in unsigned arithmetic avoids the signed overflow
    // that value would cause.
    if (magnitude > static_cast<uint64_t>(INT64_MAX) + 1) return 0;
    return static_cast<int64_t>(0 - magnitude);
  }
  if (magnitude > static_cast<uint64_t>(INT64_MAX)) return 0;
  return static_cast<int64_t>(magnitude);
}

// A plain decimal number: sign, digits, optional fraction and exponent; no hex, inf or nan.
bool ParseDecimalText(std::string_view text, double* out) {
  text = Trim(text);
  size_t i = 0;
  // Moves i past a run of digits and returns its length, which may be 0. The sum of both counts is
  // tested below, so .5 passes and a lone point does not.
  auto digits = [&]() {
    size_t start = i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
    return i - start;
  };
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  size_t whole = digits();
  size_t fraction = 0;
  if (i < text.size() && text[i] == '.') {
    ++i;
    fraction = digits();
  }
  if (whole + fraction == 0) return false;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    if (digits() == 0) return false;
  }
  if (i != text.size()) return false;
  std::string_view number = text;
  // std::from_chars takes a leading minus but no plus. It would also accept inf and nan, so the
  // form is checked by hand first.
  if (!number.empty() && number.front() == '+') number.remove_prefix(1);
  double value = 0;
  auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
  // A number out of range, such as 1e999, fails here, and out is left untouched.
  if (error != std::errc() || end != number.data() + number.size() || !std::isfinite(value)) return false;
  *out = value;
  return true;
}

float ToFloat32(double value) {
  if (!std::isfinite(value)) return 0.0f;
  // Beyond the float range the result is 0, not infinity: 1e39 reads as 0. Casting such a double
  // directly would be undefined behaviour.
  if (value > 3.4028234663852886e38 || value < -3.4028234663852886e38) return 0.0f;
  return static_cast<float>(value);
}

// Accepts a real list, a string split at bars, or a single number as a list of one; other kinds
// give an empty list. An empty piece is still read and keeps its place: 3||7 gives 3, 0, 7, so
// later entries do not shift.
template <typename T, typename Reader>
std::vector<T> ReadList(const core::Value& cell, Reader read) {
  std::vector<T> out;
  if (cell.IsList()) {
    for (const core::Value& item : cell.AsList()) out.push_back(read(item));
  } else if (cell.IsString()) {
    std::string_view text = cell.AsString();
    // Without this exit an empty string would give one element of value 0 instead of none.
    if (text.empty()) return out;
    size_t start = 0;
    while (true) {
      size_t bar = text.find('|', start);
      std::string_view piece = text.substr(start, bar == std::string_view::npos ? std::string_view::npos : bar - start);
      out.push_back(read(core::Value(piece)));
      // Tested after the push, so the piece behind the last bar counts: 3| gives 3 and 0.
      if (bar == std::string_view::npos) break;
      start = bar + 1;
    }
  } else if (cell.IsNumber()) {
    out.push_back(read(cell));
  }
  return out;
}

}  // namespace

// Kinds not listed read as 0, so a floating-point cell gives 0 even when its value is whole. The
// same holds for an unsigned value too large for int64_t.
int64_t ReadIntCell(const core::Value& cell) {
  switch (cell.kind()) {
    case core::Value::Kind::Int32:
    case core::Value::Kind::Int64:
    case core::Value::Kind::UInt32:
      return cell.ToInt64().value_or(0);
    case core::Value::Kind::UInt64:
      return cell.ToInt64().value_or(0);
    case core::Value::Kind::String:
      return ParseIntText(cell.AsString());
    default:
      return 0;
  }
}

// Text is parsed as a double and then narrowed, so both paths share the range rule of ToFloat32.
float ReadFloatCell(const core::Value& cell) {
  if (cell.IsNumber()) return ToFloat32(cell.ToDouble().value_or(0.0));
  if (cell.IsString()) {
    double value = 0;
    if (ParseDecimalText(cell.AsString(), &value)) return ToFloat32(value);
  }
  return 0.0f;
}

// Each piece follows the integer rules, so 1.5|2 gives 0 and 2 here, while ReadFloatListCell gives
// 1.5 and 2.
std::vector<int64_t> ReadIntListCell(const core::Value& cell) {
  return ReadList<int64_t>(cell, ReadIntCell);
}
std::vector<float> ReadFloatListCell(const core::Value& cell) {
  return ReadList<float>(cell, ReadFloatCell);
}

// Returns null as soon as one level is missing or is not a map. The pointer leads into tables_, so
// it is good only while that value stays unchanged.
const core::Value* ValueTables::Cell(std::string_view table, std::string_view row, std::string_view column) const {
  if (!tables_.IsMap()) return nullptr;
  const core::Value* t = tables_.AsMap().Get(core::MapKey(table));
  if (!t || !t->IsMap()) return nullptr;
  const core::Value* r = t->AsMap().Get(core::MapKey(row));
  if (!r || !r->IsMap()) return nullptr;
  return r->AsMap().Get(core::MapKey(column));
}

int64_t ValueTables::GetInt(std::string_view table, std::string_view row, std::string_view column) const {
  const core::Value* cell = Cell(table, row, column);
  return cell ? ReadIntCell(*cell) : 0;
}
float ValueTables::GetFloat(std::string_view table, std::string_view row, std::string_view column) const {
  const core::Value* cell = Cell(table, row, column);
  return cell ? ReadFloatCell(*cell) : 0.0f;
}
std::vector<int64_t> ValueTables::GetIntList(std::string_view table, std::string_view row,
                                             std::string_view column) const {
  const core::Value* cell = Cell(table, row, column);
  return cell ? ReadIntListCell(*cell) : std::vector<int64_t>{};
}
std::vector<float> ValueTables::GetFloatList(std::string_view table, std::string_view row,
                                             std::string_view column) const {
  const core::Value* cell = Cell(table, row, column);
  return cell ? ReadFloatListCell(*cell) : std::vector<float>{};
}

void TableCache::SetTables(const BattleTables* tables) {
  // Only the pointer is compared. If the contents behind the same pointer change, Invalidate has
  // to be called, or old rows stay in use.
  if (tables == tables_) return;
  tables_ = tables;
  Invalidate();
}

// Ends the life of each row reference handed out. ResolveSkill holds its skill row for the whole
// use, so this must not run during one.
void TableCache::Invalidate() {
  skills_.clear();
  buffs_.clear();
  chars_.clear();
  battles_.clear();
}

// The reference must survive later insertions: DisplayTime looks up the next skill while still
// holding the current row. The map type therefore has to keep its elements in place when it grows.
const SkillRow& TableCache::Skill(int64_t id) {
  auto found = skills_.find(id);
  if (found != skills_.end()) return found->second;
  SkillRow row;
  // Without tables the row keeps its defaults and is cached all the same; setting tables later
  // clears it.
  if (tables_) {
    const std::string key = std::to_string(id);
    const BattleTables& t = *tables_;
    const char* s = keys::kSkillTable;
    row.Type = t.GetInt(s, key, "Type");
    row.Form = t.GetInt(s, key, "Form");
    row.AtkPercentSt = t.GetInt(s, key, "AtkPercentSt");
    row.AtkPercentUp = t.GetInt(s, key, "AtkPercentUp");
    row.AtkSt = t.GetInt(s, key, "AtkSt");
    row.AtkUp = t.GetInt(s, key, "AtkUp");
    row.BJ = t.GetInt(s, key, "BJ");
    row.XiXueSt = t.GetInt(s, key, "XiXueSt");
    row.XiXueUp = t.GetInt(s, key, "XiXueUp");
    row.TargetRp = t.GetInt(s, key, "TargetRp");
    row.RecoverRp = t.GetInt(s, key, "RecoverRp");
    row.place = t.GetInt(s, key, "place");
    row.SelfBuffId = t.GetInt(s, key, "SelfBuffId");
    row.SelfBuffChanceSt = t.GetInt(s, key, "SelfBuffChanceSt");
    row.SelfBuffChanceUp = t.GetInt(s, key, "SelfBuffChanceUp");
    row.SelfBuffAll = t.GetInt(s, key, "SelfBuffAll");
    row.TargetBuffId = t.GetInt(s, key, "TargetBuffId");
    row.TargetBuffChanceSt = t.GetInt(s, key, "TargetBuffChanceSt");
    row.TargetBuffChanceUp = t.GetInt(s, key, "TargetBuffChanceUp");
    row.ClearTargetBuff = t.GetInt(s, key, "ClearTargetBuff");
    row.TargetType = t.GetInt(s, key, "TargetType");
    row.TargetRange = t.GetInt(s, key, "TargetRange");
    row.TargetRangeCount = t.GetInt(s, key, "TargetRangeCount");
    row.IgnoreFY = t.GetFloat(s, key, "IgnoreFY");
    // In ten-thousandths, like the other percent columns: ResolveSkill turns 500 into a share of
    // 0.05.
    row.XiXuePercent = t.GetFloat(s, key, "XiXuePercent");
    row.SkillEffectTime = t.GetFloat(s, key, "SkillEffectTime");
    row.EffectAtk_ShowTime = t.GetFloat(s, key, "EffectAtk_ShowTime");
    row.XiXue = t.GetBool(s, key, "XiXue");
    row.FirstHurtShowHp = t.GetBool(s, key, "FirstHurtShowHp");
    row.ShowHurtTime = t.GetFloatList(s, key, "ShowHurtTime");
  }
  // Unknown ids are stored too, so a repeated request does not search the tables again.
  return skills_.emplace(id, std::move(row)).first->second;
}

const BuffRow& TableCache::Buff(int64_t id) {
  auto found = buffs_.find(id);
  if (found != buffs_.end()) return found->second;
  BuffRow row;
  if (tables_) {
    const std::string key = std::to_string(id);
    const BattleTables& t = *tables_;
    const char* b = keys::kBuffTable;
    row.turn = t.GetInt(b, key, "turn");
    row.isBuff = t.GetInt(b, key, "isBuff");
    row.extType = t.GetInt(b, key, "extType");
    // The five lists are read separately, and their lengths are not compared here.
    row.Type = t.GetIntList(b, key, "Type");
    row.Value1 = t.GetIntList(b, key, "Value1");
    row.Value2 = t.GetIntList(b, key, "Value2");
    row.Value3 = t.GetIntList(b, key, "Value3");
    row.Value4 = t.GetIntList(b, key, "Value4");
  }
  return buffs_.emplace(id, std::move(row)).first->second;
}

const CharRow& TableCache::Char(int64_t id) {
  auto found = chars_.find(id);
  if (found != chars_.end()) return found->second;
  CharRow row;
  if (tables_) {
    const std::string key = std::to_string(id);
    row.speed = tables_->GetInt(keys::kCharTable, key, "speed");
    // May hold packed pairs of ids, which LinkComboPartners takes apart. An empty list means that
    // character starts no linking itself, though another's list can still link to it.
    row.partnersHeTi = tables_->GetIntList(keys::kCharTable, key, "partnersHeTi");
  }
  return chars_.emplace(id, std::move(row)).first->second;
}

// StartBattle takes the turn limit from here without a check of its own, so a battle id whose cell
// is missing passes on whatever the reader returns for it, which is 0 with ValueTables.
const BattleRow& TableCache::Battle(int64_t id) {
  auto found = battles_.find(id);
  if (found != battles_.end()) return found->second;
  BattleRow row;
  if (tables_) {
    const std::string key = std::to_string(id);
    row.maxTurn = tables_->GetInt(keys::kBattleTable, key, "maxTurn");
    row.showBossEffect = tables_->GetInt(keys::kBattleTable, key, "showBossEffect");
  }
  return battles_.emplace(id, std::move(row)).first->second;
}

}  // namespace game::battle
