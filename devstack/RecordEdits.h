// Edits of the player's records that the game server's commands share: the account as a mutable table, its nested
// counter maps, diamonds taken free ones first, and saving with the client's update.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "core/Result.h"
#include "core/Value.h"
#include "devstack/GameCommands.h"

namespace devstack {

// The player's account record as a mutable table.
core::Result<core::Value> LoadAccount(CommandContext& c);
// A member of a table as an int (missing or unconvertible: 0).
int32_t IntOf(const core::Value& table, std::string_view name);
// A nested map of the record (created when missing or not a map).
core::ValueMap& Nested(core::Value& table, std::string_view name);
int32_t NestedInt(core::Value& table, std::string_view name, std::string_view entry);
// Takes free diamonds first, then paid ones; false (nothing taken) when both do not cover the cost.
bool TakeDiamonds(core::Value& account, int64_t cost);
// The account's change list text ("21,24").
std::string Changes(std::initializer_list<int32_t> numbers);
// Saves the account and sends its update with the change list.
core::Status Save(CommandContext& c, const core::Value& account, std::string_view changes);
core::Value IntList(const std::vector<int32_t>& values);

}  // namespace devstack
