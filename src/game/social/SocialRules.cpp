/*
 * Answers the social screens' questions from plain numbers and strings: who may promote or kick
 * whom, where digits are placed, and how another player's general is named, coloured and modelled.
 * The functions keep no state between calls, so they need no order. The member checks return a
 * message key, empty when the action is allowed. The model name is built in stages by file-local
 * helpers that rework the ending of the table's name.
 */
#include "game/social/SocialRules.h"

#include <algorithm>

#include "game/rules/ArenaRules.h"
#include "game/social/SocialKeys.h"

namespace game::social {

namespace {
constexpr int32_t kLeader = 0, kSecond = 1, kLastRank = 5, kFirstOffice = 6, kLastOffice = 17, kLastKicker = 3;
}  // namespace

bool Leads(int32_t position) {
  return position == kLeader || position == kSecond;
}

ManageCheck ManageRefusal(int32_t own, int32_t target, int32_t code) {
  if (!Leads(own)) return {player::kNoRight};
  if (code == kLeader) return own == kSecond ? ManageCheck{player::kNotAllowed} : ManageCheck{};
  if (code == kSecond) {
    if (own == kLeader && target == kSecond) return {player::kAlreadySecond};
    if (own == kSecond && target == kLeader) return {player::kNotAllowed};
    return {};
  }
  // Codes 0 and 1 have returned by now, so neither a rank nor an office can be given to a sitting
  // leader.
  if (target == kLeader) return {player::kNotAllowed};
  if (code <= kLastRank) return target == code ? ManageCheck{player::kAlready, true} : ManageCheck{};
  // Offices span positions 6 to 17, so with code 6 a target at 8 already holds one and the tip
  // names it.
  if (target >= kFirstOffice && target <= kLastOffice) return {player::kAlready, true};
  return {};
}

std::string_view KickRefusal(int32_t own, int32_t target) {
  if (own > kLastKicker || own < kLeader) return player::kKickNoRight;
  if (own == kLeader && target == kLeader) return player::kKickSelf;
  // A smaller number outranks: position 2 may remove a 3, but 2 against 2 falls through to the
  // refusal.
  if (own == kLeader || own < target) return {};
  return player::kKickHigher;
}

float VipRowX(float cellWidth, int32_t digits) {
  // With cells 20 wide, one digit starts at 20 and two digits at 10.
  return cellWidth * static_cast<float>(2 - digits) * 0.5f + 10;
}

CardTitle RankedCardTitle(int32_t score) {
  const auto t = rules::arena::RankedTitle(score);
  return {t.title, t.grade};
}

int32_t OtherPartnerTableId(int64_t id) {
  if (id < 10000) return static_cast<int32_t>(id);
  // Keeps the fifth to eighth digits from the right: 1234567890 gives 123456 - 120000 = 3456.
  return static_cast<int32_t>(id / 10000 - (id / 100000000) * 10000);
}

NameColour OtherPartnerNameColour(int32_t quality) {
  struct Band {
    int32_t first, last;
    const char* code;
  };
  static constexpr Band kBands[] = {
      {1, 2, "[19FF00]"}, {3, 5, "[00A6FF]"}, {6, 9, "[FF00FF]"}, {10, 14, "[E6B400]"}, {15, 25, "[DC3232]"}};
  // The suffix counts from the band's first quality: 12 lies in 10 to 14 and gives "+ 2 [-]",
  // while 10 gives only the closing code.
  for (const Band& b : kBands)
    if (quality >= b.first && quality <= b.last)
      return {b.code, quality == b.first ? "[-]" : "+ " + std::to_string(quality - b.first) + " [-]"};
  return {"[E6FFFF]", "[-]"};
}

float OtherPartnerPowerX(int32_t digits) {
  return static_cast<float>((10 - digits) * 8 + 28);
}

namespace {
bool EndsWith(const std::string& s, std::string_view end) {
  // The size test must come first, since the unsigned subtraction would wrap for a shorter string.
  return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}
std::string WithoutP(std::string s) {
  if (EndsWith(s, ".P")) s.resize(s.size() - 2);
  return s;
}
std::string KindSuffix(int32_t kind) {
  return kind == 1 ? "_a.P" : kind == 2 ? "_b.P" : "_c.P";
}
// The table's model name; the two leaders' variant and kind change its ending.
std::string BaseModel(const ModelInputs& in, bool withKind) {
  std::string name = in.model;
  const bool leader = in.id == 1003 || in.id == 1023;
  if (!leader) return name;
  // Variant 2 turns "x_1.P" into "x_3.P"; the kind below is then added to that result, as in
  // "x_3_a.P".
  if (in.variant > 0 && EndsWith(name, "_1.P"))
    name = name.substr(0, name.size() - 4) + "_" + std::to_string(in.variant + 1) + ".P";
  if (withKind && in.kind >= 1 && in.kind <= 3 && EndsWith(name, ".P")) name = WithoutP(name) + KindSuffix(in.kind);
  return name;
}
std::string QualitySuffix(int32_t quality) {
  if (quality <= 0) return "_1.P";
  if (quality <= 2) return "_2.P";
  if (quality <= 5) return "_3.P";
  if (quality <= 9) return "_4.P";
  if (quality == 10) return "_5.P";
  if (quality == 11) return "_6.P";
  if (quality <= 14) return "_7.P";
  return "_8.P";
}
std::string WeaponSuffix(int32_t w) {
  if (w == 1) return "_sq.P";
  if (w <= 4) return "_sq1.P";
  if (w <= 6) return "_sq2.P";
  if (w <= 8) return "_sq3.P";
  if (w <= 10) return "_sq4.P";
  return "_sq5.P";
}
}  // namespace

std::string OtherPartnerModelName(const ModelInputs& in) {
  if (!in.testModel.empty()) return in.testModel;
  if (in.weaponType < 1) return BaseModel(in, true);
  // The kind is held back here because the lines below add it for every model; asking for it twice
  // would give a leader two kind endings.
  const std::string base = BaseModel(in, false);
  if (in.kind > 3) return base;
  if (in.kind >= 1) return WithoutP(base) + KindSuffix(in.kind);
  return WithoutP(base) + (in.weaponLook < 1 ? QualitySuffix(in.quality) : WeaponSuffix(in.weaponLook));
}

int64_t StepGeneral(const std::vector<int64_t>& ids, int64_t current, bool forward) {
  if (ids.empty()) return current;
  const auto it = std::find(ids.begin(), ids.end(), current);
  // For an id not in the list this equals the size, so both steps test for the end before
  // indexing.
  const auto at = static_cast<size_t>(it - ids.begin());
  if (forward) return it == ids.end() || at + 1 >= ids.size() ? ids.front() : ids[at + 1];
  return it == ids.end() || at == 0 ? ids.back() : ids[at - 1];
}

}  // namespace game::social
