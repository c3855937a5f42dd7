// Shared edits of the player's records.
#include "devstack/RecordEdits.h"

#include <algorithm>

#include "game/rules/AccountKeys.h"
#include "net/DynNetObject.h"

namespace devstack {

using core::Value;
namespace acc = game::rules::account;

// The player's account record as a mutable table.
core::Result<Value> LoadAccount(CommandContext& c) {
  auto account = c.world.Record(c.playerId, kind::Account);
  if (!account) return core::Fail(account.error());
  if (!account.value().IsMap()) return core::Fail("no account record");
  return account.value().CloneDeep();
}

int32_t IntOf(const Value& table, std::string_view name) {
  const Value* v = table.AsMap().Get(name);
  return v ? net::DynNetObject::ToInt(*v).value_or(0) : 0;
}

// A nested map of the record (created when missing or not a map).
core::ValueMap& Nested(Value& table, std::string_view name) {
  const Value* v = table.AsMap().Get(name);
  if (!v || !v->IsMap()) table.AsMap().Set(name, Value::MakeMap());
  return table.AsMap().Get(name)->AsMap();
}

int32_t NestedInt(Value& table, std::string_view name, std::string_view entry) {
  const Value* v = Nested(table, name).Get(entry);
  return v ? net::DynNetObject::ToInt(*v).value_or(0) : 0;
}

// Takes free diamonds first, then paid ones; false (nothing taken) when both do not cover the cost.
bool TakeDiamonds(Value& account, int64_t cost) {
  int64_t free = std::max(0, IntOf(account, acc::gmoneyFree));
  int64_t paid = std::max(0, IntOf(account, acc::gmoney));
  if (cost < 0 || free + paid < cost) return false;
  int64_t fromFree = std::min<int64_t>(free, cost);
  account.AsMap().Set(acc::gmoneyFree, Value(static_cast<int32_t>(free - fromFree)));
  account.AsMap().Set(acc::gmoney, Value(static_cast<int32_t>(paid - (cost - fromFree))));
  return true;
}

std::string Changes(std::initializer_list<int32_t> numbers) {
  std::string out;
  for (int32_t n : numbers) {
    if (!out.empty()) out += ",";
    out += std::to_string(n);
  }
  return out;
}

core::Status Save(CommandContext& c, const Value& account, std::string_view changes) {
  if (auto saved = c.world.SaveRecord(c.playerId, kind::Account, account); !saved) return saved;
  c.UpdateRecord(kind::Account, account, changes);
  return {};
}

Value IntList(const std::vector<int32_t>& values) {
  Value list = Value::MakeList();
  for (int32_t v : values) list.AsList().push_back(Value(v));
  return list;
}

}  // namespace devstack
