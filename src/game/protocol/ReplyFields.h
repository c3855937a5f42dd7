// Typed reads of reply members for the handlers: a member that is missing or of the wrong type is logged once
// by the handler that wanted it and reads as absent, so nothing is shown or stored from it.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/Value.h"

namespace game::protocol {

// An integral member; nullopt (logged) when missing or not an integer.
std::optional<int32_t> ReplyInt(const core::Value& reply, std::string_view member, std::string_view handler);
// A text member: missing reads as the empty text; another type is logged and reads as nullopt.
std::optional<std::string> ReplyText(const core::Value& reply, std::string_view member, std::string_view handler);

// Reward ids with their counts, in order.
struct RewardLists {
  std::vector<int32_t> ids;
  std::vector<int32_t> counts;
  core::Value IdsValue() const;
  core::Value CountsValue() const;
};
// Two lists of integers of one length, at most rules::kMaxRewardEntries long. Missing ids: an empty result
// without a log; anything else that does not fit is logged and gives nullopt.
std::optional<RewardLists> ReplyRewardLists(const core::Value& reply, std::string_view idsMember,
                                            std::string_view countsMember, std::string_view handler);
// The same for two lists given as values (arguments of an operation).
std::optional<RewardLists> RewardListsOf(const core::Value& ids, const core::Value& counts, std::string_view handler);

// An integer list member, copied entry by entry (a receiver may empty what it is given); an empty list, logged,
// when it is not a list or holds an entry that is no integer. Missing or null reads as empty without a log.
core::Value ReplyIntList(const core::Value& reply, std::string_view member, std::string_view handler);
// The integers of an operation's list argument: null gives none; another non-list is logged (`expected` says what
// the list should hold) and gives none; entries that are no integer are dropped, logged.
std::vector<int32_t> ArgInts(const core::Value& list, std::string_view sender, std::string_view expected);

// Arguments of an operation called by name: an int (0 when absent or not a number) and a text ("" likewise).
int32_t ArgInt(std::span<const core::Value> args, size_t index);
std::string ArgText(std::span<const core::Value> args, size_t index);

}  // namespace game::protocol
