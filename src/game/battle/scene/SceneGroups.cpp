// Fighter groups read from lists of tables, registry records or registry groups.
#include "game/battle/scene/SceneGroups.h"

#include "game/battle/BattleKeys.h"
#include "game/battle/scene/SceneRecord.h"
#include "net/DynNetGroup.h"
#include "net/DynNetObject.h"

namespace game::battle::scene {

using core::Value;

// Turns the different shapes of a fighter group into a uniform list of new record objects and
// gives tolerant access to their fields. GroupRecords unwraps each source to its table and copies
// it; RecordTable and RecordInt accept either a record object or a bare table.
Value RecordTable(const Value& record) {
  if (const net::DynNetObject* object = net::AsRecord(record)) return object->mData;
  return record.IsMap() ? record : Value();
}

int64_t RecordInt(const Value& record, std::string_view key) {
  const net::DynNetObject* object = net::AsRecord(record);
  const Value& table = object ? object->mData : record;
  const Value* v = table.IsMap() ? table.AsMap().Get(key) : nullptr;
  if (!v) return 0;
  // Tries the value's own conversion first, then the record class's looser one, and falls back to
  // 0 only when both fail.
  if (auto n = v->ToInt64()) return n.value();
  return net::DynNetObject::ToInt(*v).value_or(0);
}

std::vector<Value> GroupRecords(const Value& group, bool mirror) {
  std::vector<Value> out;
  auto take = [&](const Value& table) {
    if (!table.IsMap()) return;
    // The deep copy keeps later changes to the fighter, and the mirroring below, out of the
    // producer's data.
    Value copy = table.CloneDeep();
    if (mirror) {
      const int64_t position = RecordInt(copy, keys::kPosition);
      // A missing or unreadable position reads 0 and is left alone, since mirroring 0 would invent
      // position 10. Position 3 becomes 13, and 13 becomes 3.
      if (position != 0) copy.AsMap().Set(keys::kPosition, Value(MirrorPosition(position)));
    }
    out.push_back(Value(core::MakeRef<net::DynNetObject>(copy)));
  };
  if (const net::DynNetGroup* records = net::AsGroup(group)) {
    for (const auto& record : records->mDatas) {
      if (record) take(record->mData);
    }
    return out;
  }
  // Anything that is neither a record group nor a list gives an empty result without an error.
  if (!group.IsList()) return out;
  for (const Value& element : group.AsList()) {
    if (const net::DynNetObject* record = net::AsRecord(element)) {
      take(record->mData);
    } else {
      take(element);
    }
  }
  return out;
}

}  // namespace game::battle::scene
