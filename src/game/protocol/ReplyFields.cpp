// Typed reads of reply members and operation arguments.
#include "game/protocol/ReplyFields.h"

#include <climits>
#include <cmath>

#include "core/Logger.h"
#include "game/rules/ItemRules.h"
#include "net/DynNetObject.h"

namespace game::protocol {

using core::Value;

namespace {

// Turns loosely typed reply members and operation arguments into integers, texts and integer
// lists, logging most values that do not fit under the name the caller passes. Reply readers look
// the member up through MemberOf, which gives null for a reply that is no map, so a malformed
// reply reads like a missing member. Single integers and reward lists go through the strict
// WholeInt, while ReplyIntList and ArgInts convert entries with DynNetObject::ToInt. The readers
// differ in how they fail: some give nullopt, others an empty or default value.
const Value* MemberOf(const Value& reply, std::string_view member) {
  return reply.IsMap() ? reply.AsMap().Get(member) : nullptr;
}

// A whole number in the int range: the reply reader gives lone numbers as doubles, numbers in lists as ints.
std::optional<int32_t> WholeInt(const Value& value) {
  if (value.IsIntegral()) {
    auto wide = value.ToInt64();
    if (!wide || *wide < INT32_MIN || *wide > INT32_MAX) return std::nullopt;
    return static_cast<int32_t>(*wide);
  }
  if (value.kind() != Value::Kind::Double && value.kind() != Value::Kind::Float) return std::nullopt;
  // A failed conversion becomes 0.5, which the next test rejects as not whole. NaN fails there
  // too, as it never equals itself, and infinities fail the range test. The range must be tested
  // before the cast, which is undefined for a double outside int: 7.0 gives 7, 7.5 gives nullopt.
  const double d = value.ToDouble().value_or(0.5);
  if (d != std::floor(d) || d < INT32_MIN || d > INT32_MAX) return std::nullopt;
  return static_cast<int32_t>(d);
}

void Bad(std::string_view handler, std::string_view member, std::string_view what) {
  core::Logger::LogError(std::string(handler) + ": \"" + std::string(member) + "\" " + std::string(what));
}

// A list of integers; nullopt when the value is not one.
std::optional<std::vector<int32_t>> IntsOf(const Value& value) {
  if (!value.IsList()) return std::nullopt;
  std::vector<int32_t> out;
  out.reserve(value.AsList().size());
  for (const Value& item : value.AsList()) {
    auto n = WholeInt(item);
    // One bad entry fails the whole list; dropping it alone would shift later ids against their
    // counts.
    if (!n) return std::nullopt;
    out.push_back(*n);
  }
  return out;
}

Value ListValue(const std::vector<int32_t>& values) {
  // Builds a new list on each call, so a receiver that empties it leaves the vectors in
  // RewardLists as they were.
  Value list = Value::MakeList();
  for (int32_t v : values) list.AsList().push_back(Value(v));
  return list;
}

}  // namespace

std::optional<int32_t> ReplyInt(const Value& reply, std::string_view member, std::string_view handler) {
  const Value* value = MemberOf(reply, member);
  if (!value) {
    Bad(handler, member, "is missing");
    return std::nullopt;
  }
  auto n = WholeInt(*value);
  if (!n) Bad(handler, member, "is not an integer");
  return n;
}

std::optional<std::string> ReplyText(const Value& reply, std::string_view member, std::string_view handler) {
  const Value* value = MemberOf(reply, member);
  // An explicit null reads as the empty text too, without a log.
  if (!value || value->IsNull()) return std::string();
  if (!value->IsString()) {
    Bad(handler, member, "is not a text");
    return std::nullopt;
  }
  return value->AsString();
}

Value RewardLists::IdsValue() const {
  return ListValue(ids);
}
Value RewardLists::CountsValue() const {
  return ListValue(counts);
}

std::optional<RewardLists> RewardListsOf(const Value& ids, const Value& counts, std::string_view handler) {
  // Null ids mean no rewards, whatever counts holds. The reverse is an error: ids with null counts
  // fail in IntsOf and are dropped.
  if (ids.IsNull()) return RewardLists{};
  auto idList = IntsOf(ids);
  auto countList = IntsOf(counts);
  if (!idList || !countList) {
    core::Logger::LogError(std::string(handler) + ": the reward lists are not lists of integers; dropped");
    return std::nullopt;
  }
  // Ids and counts pair up by index, so two ids with one count are refused whole and not cut to
  // the shorter length.
  if (idList->size() != countList->size() || idList->size() > rules::kMaxRewardEntries) {
    core::Logger::LogError(std::string(handler) + ": reward lists of " + std::to_string(idList->size()) + " ids and " +
                           std::to_string(countList->size()) + " counts; dropped");
    return std::nullopt;
  }
  return RewardLists{std::move(*idList), std::move(*countList)};
}

std::optional<RewardLists> ReplyRewardLists(const Value& reply, std::string_view idsMember,
                                            std::string_view countsMember, std::string_view handler) {
  const Value* ids = MemberOf(reply, idsMember);
  const Value* counts = MemberOf(reply, countsMember);
  // A missing member is passed as a null value, which lets RewardListsOf tell absent ids from ids
  // of a wrong type.
  return RewardListsOf(ids ? *ids : Value(), counts ? *counts : Value(), handler);
}

Value ReplyIntList(const Value& reply, std::string_view member, std::string_view handler) {
  Value out = Value::MakeList();
  const Value* v = reply.IsMap() ? reply.AsMap().Get(member) : nullptr;
  if (!v || v->IsNull()) return out;
  if (!v->IsList()) {
    core::Logger::LogError(std::string(handler) + ": member " + std::string(member) + " is not a list; read as empty");
    return out;
  }
  for (const Value& item : v->AsList()) {
    auto n = net::DynNetObject::ToInt(item);
    if (!n) {
      core::Logger::LogError(std::string(handler) + ": member " + std::string(member) +
                             " holds an entry that is no integer");
      // A fresh list is returned because out may already hold the entries before the bad one; the
      // caller gets all entries or none.
      return Value::MakeList();
    }
    out.AsList().push_back(Value(*n));
  }
  return out;
}

std::vector<int32_t> ArgInts(const Value& list, std::string_view sender, std::string_view expected) {
  std::vector<int32_t> out;
  if (list.IsNull()) return out;
  if (!list.IsList()) {
    core::Logger::LogError(std::string(sender) + ": a list of " + std::string(expected) + " expected");
    return out;
  }
  for (const Value& item : list.AsList()) {
    // Unlike ReplyIntList, this keeps the good entries. Three entries with a bad middle one give
    // two, so positions in the result may not match the argument's.
    if (auto n = net::DynNetObject::ToInt(item))
      out.push_back(*n);
    else
      core::Logger::LogError(std::string(sender) + ": an entry that is no integer dropped");
  }
  return out;
}

int32_t ArgInt(std::span<const Value> args, size_t index) {
  if (index >= args.size()) return 0;
  // Goes through WholeInt, so a fraction or a number outside the int range also gives 0, and the
  // caller cannot tell that from a real 0.
  return WholeInt(args[index]).value_or(0);
}

std::string ArgText(std::span<const Value> args, size_t index) {
  if (index >= args.size()) return {};
  if (args[index].IsString()) return args[index].AsString();
  // Values that are no text are converted where ToString can do it; a failed conversion gives the
  // empty text without a log.
  auto text = args[index].ToString();
  return text ? text.value() : std::string();
}

}  // namespace game::protocol
