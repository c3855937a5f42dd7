// What the game server's command handlers share: the player's account as a table, typed members of records,
// change lists, saving with its update, and integer lists for replies.
#pragma once

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/Result.h"
#include "core/Value.h"
#include "devstack/GameCommands.h"
#include "devstack/GameWorld.h"
#include "game/rules/AccountKeys.h"
#include "net/DynNetObject.h"

namespace devstack {

// The player's account record as a mutable table.
inline core::Result<core::Value> LoadAccount(CommandContext& c) {
  auto account = c.world.Record(c.playerId, kind::Account);
  if (!account) return core::Fail(account.error());
  if (!account.value().IsMap()) return core::Fail("no account record");
  return account.value().CloneDeep();
}

// A member of a record as an int (0 when missing or not a number).
inline int32_t IntOf(const core::Value& table, std::string_view name) {
  const core::Value* v = table.IsMap() ? table.AsMap().Get(name) : nullptr;
  return v ? net::DynNetObject::ToInt(*v).value_or(0) : 0;
}

// A member as a 64-bit int (0 when missing or not a number).
inline int64_t Int64Of(const core::Value& table, std::string_view name) {
  const core::Value* v = table.IsMap() ? table.AsMap().Get(name) : nullptr;
  return v ? v->ToInt64().value_or(0) : 0;
}

// A member as text (empty when missing or not a string).
inline std::string TextOf(const core::Value& table, std::string_view name) {
  const core::Value* v = table.IsMap() ? table.AsMap().Get(name) : nullptr;
  return v && v->IsString() ? v->AsString() : std::string();
}

// The player's first record of a kind whose `field` is `id`, as a mutable table; null when there is none.
inline core::Result<core::Value> FindRecord(CommandContext& c, std::string_view kind, std::string_view field,
                                            int32_t id) {
  auto records = c.world.Records(c.playerId, kind);
  if (!records) return core::Fail(records.error());
  for (const core::Value& record : records.value()) {
    if (record.IsMap() && IntOf(record, field) == id) return record.CloneDeep();
  }
  return core::Value();
}

// A nested map of the record (created when missing or not a map).
inline core::ValueMap& Nested(core::Value& table, std::string_view name) {
  const core::Value* v = table.AsMap().Get(name);
  if (!v || !v->IsMap()) table.AsMap().Set(name, core::Value::MakeMap());
  return table.AsMap().Get(name)->AsMap();
}

inline int32_t NestedInt(core::Value& table, std::string_view name, std::string_view entry) {
  const core::Value* v = Nested(table, name).Get(entry);
  return v ? net::DynNetObject::ToInt(*v).value_or(0) : 0;
}

// A change list ("21,24") for the record update.
inline std::string Changes(std::initializer_list<int32_t> numbers) {
  std::string out;
  for (int32_t n : numbers) {
    if (!out.empty()) out += ",";
    out += std::to_string(n);
  }
  return out;
}

// Saves the account and sends its update with the change list.
inline core::Status SaveAccount(CommandContext& c, const core::Value& account, std::string_view changes) {
  if (auto saved = c.world.SaveRecord(c.playerId, kind::Account, account); !saved) return saved;
  c.UpdateRecord(kind::Account, account, changes);
  return {};
}

// Takes free diamonds first, then paid ones; false (nothing taken) when both do not cover the cost.
// A negative cost is refused; a cost past 32 bits is compared in 64.
inline bool TakeDiamonds(core::Value& account, int64_t cost) {
  int64_t free = std::max(0, IntOf(account, game::rules::account::gmoneyFree));
  int64_t paid = std::max(0, IntOf(account, game::rules::account::gmoney));
  if (cost < 0 || free + paid < cost) return false;
  int64_t fromFree = std::min<int64_t>(free, cost);
  account.AsMap().Set(game::rules::account::gmoneyFree, core::Value(static_cast<int32_t>(free - fromFree)));
  account.AsMap().Set(game::rules::account::gmoney, core::Value(static_cast<int32_t>(paid - (cost - fromFree))));
  return true;
}

// Sets an int member, clamped to 32 bits.
inline void SetInt(core::Value& table, std::string_view name, int64_t value) {
  table.AsMap().Set(name, core::Value(static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX))));
}
// A member's list of ints (empty when missing or not a list; entries that are no number read 0).
inline std::vector<int32_t> IntsOf(const core::Value& table, std::string_view name) {
  std::vector<int32_t> out;
  const core::Value* v = table.IsMap() ? table.AsMap().Get(name) : nullptr;
  if (v && v->IsList())
    for (const core::Value& item : v->AsList()) out.push_back(net::DynNetObject::ToInt(item).value_or(0));
  return out;
}

inline core::Value IntList(const std::vector<int32_t>& values) {
  core::Value list = core::Value::MakeList();
  for (int32_t v : values) list.AsList().push_back(core::Value(v));
  return list;
}
inline core::Value Int64List(const std::vector<int64_t>& values) {
  core::Value list = core::Value::MakeList();
  for (int64_t v : values) list.AsList().push_back(core::Value(v));
  return list;
}
// Numbers joined by "," as a record keeps a list in one text, and read back (a part that is no number reads 0).
inline std::string JoinInts(const std::vector<int64_t>& values) {
  std::string out;
  for (int64_t v : values) {
    if (!out.empty()) out += ',';
    out += std::to_string(v);
  }
  return out;
}
inline std::vector<int64_t> SplitInts(std::string_view text) {
  std::vector<int64_t> out;
  while (!text.empty()) {
    const size_t comma = text.find(',');
    const std::string_view part = text.substr(0, comma);
    int64_t v = 0;
    std::from_chars(part.data(), part.data() + part.size(), v);
    out.push_back(v);
    if (comma == std::string_view::npos) break;
    text.remove_prefix(comma + 1);
  }
  return out;
}

// Sends a reply of `family` and `subFunc` with its members after them, in order.
inline void ReplyWith(CommandContext& c, int32_t family, int32_t subFunc,
                      std::initializer_list<std::pair<std::string_view, core::Value>> members) {
  core::Value reply = Table({{"func", core::Value(family)}, {"subFunc", core::Value(subFunc)}});
  for (const auto& [name, value] : members) reply.AsMap().Set(name, value);
  c.Reply(std::move(reply));
}

}  // namespace devstack
