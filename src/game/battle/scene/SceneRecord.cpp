// Reading, repairing and mirroring display records for the battle scene.
#include "game/battle/scene/SceneRecord.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>

#include "core/Logger.h"
#include "core/Text.h"
#include "game/battle/BattleKeys.h"
#include "game/battle/BattleMath.h"

namespace game::battle::scene {
namespace {

using core::Value;

// Converts loosely typed display records into SceneRecord values and moves their positions to the
// other side for a defending viewer. MirrorServerRecord runs first, on the raw table, and changes
// just the groups named by the field mask; ReadSceneRecord then checks types and repairs contents.
// A value of the wrong type refuses the whole record, whereas lists that are too long or positions
// that are unknown are trimmed with a warning. Packed entries hold a position in their last two
// decimal digits, and several helpers depend on that.
const Value* Field(const Value& record, const char* key) {
  return record.AsMap().Get(core::MapKey(key));
}

// A missing key reads 0; a present one must be an integer.
bool ReadInt(const Value& record, const char* key, int64_t* out, std::string* error) {
  const Value* v = Field(record, key);
  if (v == nullptr || v->IsNull()) return true;
  // Text is refused even when it spells a number, because the conversion is tried on number values
  // alone.
  core::Result<int64_t> n = v->IsNumber() ? v->ToInt64() : core::Result<int64_t>(core::Fail("not a number"));
  if (!n) {
    *error = std::string(key) + ": not an integer";
    return false;
  }
  *out = n.value();
  return true;
}

// A missing key reads as an empty list; a present one must be a list of integers.
bool ReadList(const Value& record, const char* key, std::vector<int64_t>* out, std::string* error) {
  const Value* v = Field(record, key);
  if (v == nullptr || v->IsNull()) return true;
  if (!v->IsList()) {
    *error = std::string(key) + ": not a list";
    return false;
  }
  out->reserve(v->AsList().size());
  for (const Value& item : v->AsList()) {
    core::Result<int64_t> n = item.IsNumber() ? item.ToInt64() : core::Result<int64_t>(core::Fail("not a number"));
    if (!n) {
      *error = std::string(key) + ": an entry is not an integer";
      // Entries read so far stay in the output, so a caller must discard it on false, as
      // ReadSceneRecord does by failing.
      return false;
    }
    out->push_back(n.value());
  }
  return true;
}

void Warn(const std::string& where, const std::string& text) {
  core::Logger::LogWarning("BattleField record " + where + ": " + text);
}

// Keeps the entries whose position (read by `positionOf`) is valid.
template <typename PositionOf>
void DropInvalid(std::vector<int64_t>& entries, PositionOf positionOf, const char* key, const std::string& where) {
  const size_t before = entries.size();
  std::erase_if(entries, [&](int64_t entry) { return !IsValidPosition(positionOf(entry)); });
  if (entries.size() != before) {
    Warn(where,
         std::string(key) + ": " + std::to_string(before - entries.size()) + " entries at unknown positions dropped");
  }
}

int64_t EntryPosition(int64_t entry) {
  // The remainder has the sign of the entry, hence the absolute value: -1213 gives -13 and so
  // position 13.
  return std::abs(entry % 100);
}

// The mirror of one list as a new list, only when the list is present and not empty.
template <typename Mirror>
void MirrorList(Value& record, const char* key, Mirror mirror) {
  Value* v = record.AsMap().GetMutable(core::MapKey(key));
  if (v == nullptr || !v->IsList() || v->AsList().empty()) return;
  // Order and length are kept, so an index still points at the same entry after mirroring.
  Value mirrored = Value::MakeList();
  for (const Value& item : v->AsList()) {
    core::Result<int64_t> n = item.IsNumber() ? item.ToInt64() : core::Result<int64_t>(core::Fail("not a number"));
    // A bad entry stays as it came, for the reader to refuse with its name.
    mirrored.AsList().push_back(n ? Value(mirror(n.value())) : item);
  }
  *v = std::move(mirrored);
}

}  // namespace

bool IsValidPosition(int64_t position) {
  // The last digit is the column, which leaves 1 to 6, 11 to 16 and 21 to 26. Position 10 fails
  // with column 0, and 17 with column 7.
  const int64_t column = position % 10;
  return position >= 1 && position <= 26 && column >= 1 && column <= 6;
}

int64_t MirrorPosition(int64_t position) {
  // Position 4 becomes 14, and 14 becomes 4; 21 becomes 11. Callers that treat 0 as "none" must
  // test for it first, because it would turn into 10.
  return position < 10 ? Add(position, 10) : Sub(position, 10);
}

int64_t MirrorBuffEntry(int64_t entry) {
  // The remainder takes the sign of the entry, as the position part of a negative entry does.
  return entry % 100 < 10 ? Add(entry, 10) : Sub(entry, 10);
}

int64_t MirrorChangeEntry(int64_t entry) {
  const int64_t position = std::abs(entry % 100);
  const int64_t mirrored = position < 10 ? position + 10 : position - 10;
  const int64_t amount = entry / 100;
  // The position is put back on the same side of zero as the amount. For -5013 the amount is -50
  // and position 13 turns into 3, giving -5000 - 3 = -5003; adding would give -4997, which reads
  // as position 97 and amount -49.
  return entry >= 100 ? Add(amount * 100, mirrored) : Sub(amount * 100, mirrored);
}

int64_t ChangeEntryPosition(int64_t entry) {
  return std::abs(entry % 100);
}
int64_t ChangeEntryAmount(int64_t entry) {
  // Division truncates toward zero, so the position never leaks into the amount: -5013 gives -50,
  // not -51.
  return entry / 100;
}

// The result is a list of group numbers, not bits: a value of 3 names group 3 alone. Text may name
// several, separated by commas. A missing mask gives an empty list, and then nothing is mirrored.
std::vector<int64_t> ReadFieldMask(const Value& record) {
  std::vector<int64_t> out;
  if (!record.IsMap()) return out;
  const Value* v = Field(record, keys::kFieldMask);
  if (v == nullptr) return out;
  if (v->IsNumber()) {
    if (core::Result<int64_t> n = v->ToInt64()) out.push_back(n.value());
    return out;
  }
  if (!v->IsString()) return out;
  for (std::string_view part : core::Split(v->AsString(), ',')) {
    while (!part.empty() && part.front() == ' ') part.remove_prefix(1);
    while (!part.empty() && part.back() == ' ') part.remove_suffix(1);
    int64_t n = 0;
    const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), n);
    // A part counts only if all of it is a number that fits: "1, 3x,4" yields 1 and 4.
    if (error == std::errc() && end == part.data() + part.size() && !part.empty()) out.push_back(n);
  }
  return out;
}

// Works in place and leaves no mark that it ran, so it must be applied once per record; a second
// pass would move position 3 to 13 and back again.
void MirrorServerRecord(Value& record) {
  if (!record.IsMap()) return;
  const std::vector<int64_t> groups = ReadFieldMask(record);
  auto named = [&](int64_t group) { return std::find(groups.begin(), groups.end(), group) != groups.end(); };
  if (named(mask::kActor)) {
    Value* v = record.AsMap().GetMutable(core::MapKey(keys::kActorPosition));
    // 0 is no actor on either side.
    if (v != nullptr && v->IsNumber()) {
      if (core::Result<int64_t> n = v->ToInt64(); n && n.value() != 0) *v = Value(MirrorPosition(n.value()));
    }
  }
  if (named(mask::kTargets)) MirrorList(record, keys::kNumberTargets, MirrorPosition);
  if (named(mask::kBuffs)) {
    MirrorList(record, keys::kBuffsAddedBy, MirrorBuffEntry);
    MirrorList(record, keys::kBuffsRemovedBy, MirrorBuffEntry);
  }
  if (named(mask::kChanges)) {
    MirrorList(record, keys::kRageChanges, MirrorChangeEntry);
    MirrorList(record, keys::kComboChanges, MirrorChangeEntry);
  }
}

// Expects positions already in the viewer's orientation. On failure the error names the offending
// key, and `where` serves to locate the record in the warnings.
core::Result<SceneRecord> ReadSceneRecord(const Value& record, const std::string& where) {
  if (!record.IsMap()) return core::Fail("not a record");
  SceneRecord out;
  std::string error;
  const std::pair<const char*, int64_t*> ints[] = {
      {keys::kTimeMs, &out.timeMs},
      {keys::kTurn, &out.turn},
      {keys::kActorPosition, &out.actorPosition},
      {keys::kSkillId, &out.skillId},
      {keys::kShownBuffId, &out.shownBuffId},
      {keys::kRecordKind, &out.recordKind},
      {keys::kBossEffect, &out.bossEffect},
      {keys::kPlaceFlag, &out.placeFlag},
      {keys::kAttackerRevived, &out.attackerRevived},
  };
  for (const auto& [key, target] : ints) {
    // The first bad field ends the read, and nothing of the half-filled record reaches the caller.
    if (!ReadInt(record, key, target, &error)) return core::Fail(error);
  }
  const std::pair<const char*, std::vector<int64_t>*> lists[] = {
      {keys::kNumberTargets, &out.numberTargets},   {keys::kNumberAmounts, &out.numberAmounts},
      {keys::kNumberKinds, &out.numberKinds},       {keys::kBuffsAdded, &out.buffsAdded},
      {keys::kBuffsRemoved, &out.buffsRemoved},     {keys::kBuffsAddedBy, &out.buffsAddedBy},
      {keys::kBuffsRemovedBy, &out.buffsRemovedBy}, {keys::kRageChanges, &out.rageChanges},
      {keys::kComboChanges, &out.comboChanges},     {keys::kDropItems, &out.dropItems},
  };
  for (const auto& [key, target] : lists) {
    if (!ReadList(record, key, target, &error)) return core::Fail(error);
  }

  // The three number lists are parallel: cut them to the shortest, then to the bound.
  const size_t shortest = std::min({out.numberTargets.size(), out.numberAmounts.size(), out.numberKinds.size()});
  if (out.numberTargets.size() != shortest || out.numberAmounts.size() != shortest ||
      out.numberKinds.size() != shortest) {
    Warn(where, "number lists of unequal length " + std::to_string(out.numberTargets.size()) + "/" +
                    std::to_string(out.numberAmounts.size()) + "/" + std::to_string(out.numberKinds.size()) +
                    ", cut to " + std::to_string(shortest));
  }
  size_t keep = shortest;
  if (keep > kMaxRecordTargets) {
    Warn(where, std::to_string(keep) + " targets, only the first " + std::to_string(kMaxRecordTargets) + " kept");
    keep = kMaxRecordTargets;
  }
  // keep is at most the shortest length, so these calls can only cut and never pad with zeros.
  out.numberTargets.resize(keep);
  out.numberAmounts.resize(keep);
  out.numberKinds.resize(keep);
  // A target the fighter tables do not know goes with its amount and kind.
  size_t kept = 0;
  // Compacts the three lists together so that an index still joins target, amount and kind. With
  // targets 3, 9, 12 the 9 is unknown, so 12 moves to index 1 with its amount and kind, and kept
  // ends at 2. Since kept never passes i, no unread entry is overwritten. The bound was applied
  // before this, so an unknown target inside it is not replaced by a later valid one.
  for (size_t i = 0; i < keep; ++i) {
    if (!IsValidPosition(out.numberTargets[i])) continue;
    out.numberTargets[kept] = out.numberTargets[i];
    out.numberAmounts[kept] = out.numberAmounts[i];
    out.numberKinds[kept] = out.numberKinds[i];
    ++kept;
  }
  if (kept != keep) {
    Warn(where, std::string(keys::kNumberTargets) + ": " + std::to_string(keep - kept) +
                    " entries at unknown positions dropped");
    out.numberTargets.resize(kept);
    out.numberAmounts.resize(kept);
    out.numberKinds.resize(kept);
  }
  if (out.dropItems.size() > kMaxRecordDrops) {
    Warn(where,
         std::to_string(out.dropItems.size()) + " drops, only the first " + std::to_string(kMaxRecordDrops) + " kept");
    // Drops are limited in number alone; their values are not checked here.
    out.dropItems.resize(kMaxRecordDrops);
  }

  // 0 is the regular value for a record without an actor and passes without a warning. An unknown
  // position is reduced to it, so the rest of the record is still shown.
  if (out.actorPosition != 0 && !IsValidPosition(out.actorPosition)) {
    Warn(where, std::string(keys::kActorPosition) + " " + std::to_string(out.actorPosition) +
                    " is no position, the record plays without an actor");
    out.actorPosition = 0;
  }
  // These six lists are filtered one by one: a dropped entry shortens its own list and shifts the
  // later entries in it.
  DropInvalid(out.buffsAdded, EntryPosition, keys::kBuffsAdded, where);
  DropInvalid(out.buffsRemoved, EntryPosition, keys::kBuffsRemoved, where);
  DropInvalid(out.buffsAddedBy, EntryPosition, keys::kBuffsAddedBy, where);
  DropInvalid(out.buffsRemovedBy, EntryPosition, keys::kBuffsRemovedBy, where);
  DropInvalid(out.rageChanges, ChangeEntryPosition, keys::kRageChanges, where);
  DropInvalid(out.comboChanges, ChangeEntryPosition, keys::kComboChanges, where);

  // step and dueTime are not read from the table but derived here: a new-wave record starts at the
  // new-wave step, the others at 0, and each is first due at its own time.
  out.step = out.recordKind == kNewWaveKind ? kNewWaveKind : 0;
  out.dueTime = out.timeMs;
  return out;
}

}  // namespace game::battle::scene
