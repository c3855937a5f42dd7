// Fighter groups as the scene keeps them: whatever the producer hands (a list of records, a record group of the
// registry), a list of record tables.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "core/Value.h"

namespace game::battle::scene {

// The records of a group, each a record object of its own (the fighter, its icon and the scene share it); with
// `mirror`, each record's position moves to the other side.
std::vector<core::Value> GroupRecords(const core::Value& group, bool mirror);
// The table of a record object (or the table itself); null for anything else.
core::Value RecordTable(const core::Value& record);
// An int field of a record; 0 when missing or not a number.
int64_t RecordInt(const core::Value& record, std::string_view key);

}  // namespace game::battle::scene
