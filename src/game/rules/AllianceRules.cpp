// The alliance's rights, sort keys, costs and boss-list reads.
#include "game/rules/AllianceRules.h"

#include <algorithm>
#include <array>
#include <charconv>

namespace game::rules::ally {

// Walks UTF-8 by lead byte, adding one per sequence. A stray continuation byte, a sequence cut off
// by the end of the text or one with a wrong continuation byte counts as a single one-byte
// character, so malformed input still advances: C3 A9 counts 1, C3 followed by "a" counts 2.
size_t CharacterCount(std::string_view text) {
  size_t count = 0;
  for (size_t i = 0; i < text.size(); ++count) {
    const auto lead = static_cast<unsigned char>(text[i]);
    size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 1;
    // Must precede the continuation check, which would otherwise read past the end of the text.
    if (i + length > text.size()) length = 1;
    for (size_t k = 1; k < length; ++k)
      if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) length = 1;
    i += length;
  }
  return count;
}

bool NameLengthFits(std::string_view name) {
  const size_t n = CharacterCount(name);
  return n >= kNameMinCharacters && n <= kNameMaxCharacters;
}

bool MayManage(int32_t position) {
  return position == kLeader || position == kDeputy;
}

// A lower position number outranks a higher one, and equals cannot kick each other. An actor
// outside 0 to 3 kicks nobody, and the leader can never be the target.
bool MayKick(int32_t actor, int32_t target) {
  if (actor < 0 || actor > 3 || target == kLeader) return false;
  return actor < target || actor == kLeader;
}

// Returns the message key of the refusal, or nullopt when the change is allowed. The actor's right
// is tested before the code's range, so an actor without rights gets MSG_ALLY_NO_RIGHT even for an
// invalid code.
std::optional<std::string_view> PositionRefusal(int32_t actor, int32_t target, int32_t targetOffice, int32_t code) {
  if (!MayManage(actor)) return "MSG_ALLY_NO_RIGHT";
  if (code < kLeader || code > kOfficeAction) return "MSG_ALLY_NOT_ALLOWED";
  if (code == kLeader) {
    if (actor != kLeader || target == kLeader) return "MSG_ALLY_NOT_ALLOWED";
    return std::nullopt;
  }
  if (code == kDeputy) {
    if (actor == kLeader && target == kDeputy) return "MSG_ALLY_ALREADY_SECOND";
    if (target == kLeader) return "MSG_ALLY_NOT_ALLOWED";
    return std::nullopt;
  }
  if (target == kLeader) return "MSG_ALLY_NOT_ALLOWED";
  if (code == kOfficeAction)
    return targetOffice > 0 ? std::optional<std::string_view>("MSG_ALLY_ALREADY") : std::nullopt;
  if (target == code) return "MSG_ALLY_ALREADY";
  return std::nullopt;
}

namespace {

// Zero padding makes the text order of the keys equal the numeric order, which holds only while a
// value fits its width: a longer one is written whole. Negative values count as 0.
void AppendPadded(std::string& out, int64_t value, int width) {
  std::array<char, 24> digits{};
  if (value < 0) value = 0;
  auto [end, ec] = std::to_chars(digits.data(), digits.data() + digits.size(), value);
  (void)ec;
  const int length = static_cast<int>(end - digits.data());
  for (int i = length; i < width; ++i) out += '0';
  out.append(digits.data(), end);
}

}  // namespace

// Two neighbouring modes share one key, and SortOrder takes the direction from the mode's parity.
// The uid at the end breaks ties: position 2 with uid 57 in mode 0 gives "02000000057".
void SortName(int32_t mode, const SortFields& m, std::string& out) {
  out.clear();
  switch (mode / 2) {
    case 0:
      AppendPadded(out, m.position, 2);
      break;
    case 1:
      AppendPadded(out, m.level, 3);
      break;
    case 2:
      AppendPadded(out, m.statB, 10);
      break;
    case 3:
      AppendPadded(out, m.statA, 10);
      break;
    case 4:
      AppendPadded(out, m.statC, 10);
      break;
    case 5:
      if (m.online >= 1)
        out += "0000000000";
      else
        AppendPadded(out, m.offlineStamp, 10);
      // The level is inverted so that higher levels come first in an ascending sort: level 30
      // gives "225", level 40 "215". This key carries no uid.
      AppendPadded(out, 255 - std::clamp(m.level, 0, 255), 3);
      AppendPadded(out, m.offlineStamp, 9);
      return;
    default:
      AppendPadded(out, m.position, 2);
      break;
  }
  AppendPadded(out, m.uid, 9);
}

int32_t NextSortMode(int32_t header, int32_t mode) {
  // Each header's two modes: a press gives the first unless it is current, then the second.
  static constexpr std::array<std::pair<int32_t, int32_t>, 6> kHeaders = {
      {{3, 2}, {0, 1}, {7, 6}, {5, 4}, {9, 8}, {10, 11}}};
  // An unknown header leaves the mode as it is. Header 1 turns mode 3 into 2 and any other mode
  // into 3.
  if (header < 1 || header > 6) return mode;
  const auto [first, second] = kHeaders[static_cast<size_t>(header - 1)];
  return mode == first ? second : first;
}

// Returns indices into `members`, which itself stays unsorted. The keys are built once up front,
// since the comparisons need them repeatedly.
std::vector<size_t> SortOrder(int32_t mode, const std::vector<SortFields>& members, int32_t ownUid) {
  std::vector<std::string> keys(members.size());
  for (size_t i = 0; i < members.size(); ++i) SortName(mode, members[i], keys[i]);
  std::vector<size_t> order;
  order.reserve(members.size());
  auto byKey = [&](size_t a, size_t b) { return keys[a] < keys[b]; };
  if (mode >= 0 && mode < kDefaultSort) {
    for (size_t i = 0; i < members.size(); ++i) order.push_back(i);
    if (mode % 2 == 0)
      std::stable_sort(order.begin(), order.end(), byKey);
    else
      std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return keys[b] < keys[a]; });
    return order;
  }
  // Any other mode lists the player's own row first, then online and then offline members, each
  // group by key. Only the first row with the own uid is pulled ahead.
  std::vector<size_t> online, offline;
  for (size_t i = 0; i < members.size(); ++i) {
    if (members[i].uid == ownUid && order.empty())
      order.push_back(i);
    else
      (members[i].online >= 1 ? online : offline).push_back(i);
  }
  std::stable_sort(online.begin(), online.end(), byKey);
  std::stable_sort(offline.begin(), offline.end(), byKey);
  order.insert(order.end(), online.begin(), online.end());
  order.insert(order.end(), offline.begin(), offline.end());
  return order;
}

// Grows with the square of the refreshes: 1000 for the first, 1500 after one, 5500 after three. A
// negative count is priced as 0.
int64_t QuestRefreshPrice(int32_t refreshesToday) {
  const int64_t n = std::max(0, refreshesToday);
  return n * n * 500 + 1000;
}

int32_t SkillPlayerLevelNeeded(int32_t level) {
  return 3 * level + 20;
}
int32_t SkillAllyLevelNeeded(int32_t level) {
  return level + 1;
}

// One currency alone must cover all the missing experience; coins and contribution are not added
// together here, as kTrainMax does in TrainingCost.
bool SkillTrainable(const SkillState& s, const Holdings& held) {
  const int64_t missing = s.need - s.experience;
  if (missing <= 0 || held.playerLevel < SkillPlayerLevelNeeded(s.level) ||
      held.allyLevel < SkillAllyLevelNeeded(s.level))
    return false;
  return held.coins >= missing * kCoinsPerExperience || kExperiencePerContribution * held.contribution >= missing;
}

// A cost returned without any field set means that nothing can be trained with this code.
TrainCost TrainingCost(const SkillState& s, const Holdings& held, int32_t code) {
  TrainCost cost;
  const int64_t missing = s.need - s.experience;
  if (missing <= 0 || held.playerLevel < SkillPlayerLevelNeeded(s.level) ||
      held.allyLevel < SkillAllyLevelNeeded(s.level))
    return cost;
  if (code == kTrainContribution) {
    // Every held item, as far as the level needs (the last one may give more than is missing).
    const int64_t items =
        std::min(held.contribution, (missing + kExperiencePerContribution - 1) / kExperiencePerContribution);
    if (items <= 0) return cost;
    cost.contribution = items;
    cost.experience = std::min(missing, items * kExperiencePerContribution);
    return cost;
  }
  if (code == 1 || code == 10) {
    // The step is capped at what the level lacks, so code 10 with 4 missing buys and charges 4.
    // Coins must cover that whole step.
    const int64_t experience = std::min<int64_t>(missing, code);
    if (held.coins < experience * kCoinsPerExperience) return cost;
    cost.coins = experience * kCoinsPerExperience;
    cost.experience = experience;
    return cost;
  }
  if (code == kTrainMax) {
    // Contribution first, then coins in whole experience points as far as they reach.
    const int64_t items =
        std::min(held.contribution, (missing + kExperiencePerContribution - 1) / kExperiencePerContribution);
    const int64_t fromItems = std::min(missing, std::max<int64_t>(0, items) * kExperiencePerContribution);
    const int64_t rest = missing - fromItems;
    const int64_t bought = std::min(rest, std::max<int64_t>(0, held.coins) / kCoinsPerExperience);
    cost.contribution = std::max<int64_t>(0, items);
    cost.coins = bought * kCoinsPerExperience;
    cost.experience = fromItems + bought;
    return cost;
  }
  return cost;
}

namespace {
// The list is flat triples of id, hp and maximum hp, and `n` counts from 1: the hp of boss 2 is at
// index 4. Below 1 the result is 0, past the last full triple nullopt.
std::optional<int64_t> BossEntry(const std::vector<int64_t>& bosses, int32_t n, size_t offset) {
  if (n < 1) return int64_t{0};
  const size_t triples = bosses.size() / 3;
  if (static_cast<size_t>(n) > triples) return std::nullopt;
  return bosses[3 * static_cast<size_t>(n) - 3 + offset];
}
}  // namespace

std::optional<int64_t> BossHp(const std::vector<int64_t>& bosses, int32_t n) {
  return BossEntry(bosses, n, 1);
}
std::optional<int64_t> BossMaxHp(const std::vector<int64_t>& bosses, int32_t n) {
  return BossEntry(bosses, n, 2);
}

double BossHpFraction(const std::vector<int64_t>& bosses, int32_t n) {
  if (n < 1) return 0;
  auto hp = BossHp(bosses, n);
  auto max = BossMaxHp(bosses, n);
  if (!hp || !max || *max <= 0) return 0;
  return static_cast<double>(*hp) / static_cast<double>(*max);
}

// The boss before must be at exactly 0 hp. Boss 1 passes this because BossEntry reads 0 for boss
// 0.
bool BossOpen(const std::vector<int64_t>& bosses, int32_t n) {
  auto hp = BossHp(bosses, n);
  auto before = BossHp(bosses, n - 1);
  return n >= 1 && hp && before && *hp >= 1 && *before == 0;
}

// Finds the first boss with hp between 1 and its maximum and returns its stored id. When that id
// is 0, or no boss qualifies, the number of triples is returned, which is 0 for an empty list.
int32_t CurrentBoss(const std::vector<int64_t>& bosses) {
  const size_t triples = bosses.size() / 3;
  for (size_t i = 0; i < triples; ++i) {
    const int64_t hp = bosses[3 * i + 1], max = bosses[3 * i + 2];
    if (hp >= 1 && hp <= max)
      return bosses[3 * i] != 0 ? static_cast<int32_t>(bosses[3 * i]) : static_cast<int32_t>(triples);
  }
  return static_cast<int32_t>(triples);
}

}  // namespace game::rules::ally
