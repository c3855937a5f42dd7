// The country war's marches, hour and bars.
#include "game/rules/CountryWarRules.h"

#include <algorithm>
#include <cmath>

namespace game::rules::countrywar {

// Works on a clock shifted to UTC+8, so the day changes at local midnight. With secondOfDay 72000,
// now = 0 gives 43200; from now = 46800, when that war's hour is up, the result is 129600.
int64_t WarStart(int64_t now, int64_t secondOfDay) {
  constexpr int64_t kDay = 86400, kZone = 8 * 3600;
  const int64_t local = now + kZone;
  // Integer division truncates toward zero, so negative times need this form to round down: local
  // = -1 belongs to day -1, not day 0.
  const int64_t day = local >= 0 ? local / kDay : (local - kDay + 1) / kDay;
  const int64_t today = day * kDay - kZone + secondOfDay;
  return now < today + kWarSeconds ? today : today + kDay;
}

Path MarchPath(float x, float y, int32_t line, bool rightwards) {
  return allywar::MarchAlongLine(kPathPoints, x, y, line, rightwards);
}

float BarFill(int64_t value, int64_t max) {
  if (max <= 0) return 0;
  return std::clamp(static_cast<float>(static_cast<double>(value) / static_cast<double>(max)), 0.0f, 1.0f);
}

Point MapOffset(float x, float y, float trim) {
  // The floor of 0 keeps the clamp's lower bound from passing its upper one, which std::clamp does
  // not allow.
  const float reach = std::max(0.0f, 625.5f - trim);
  return {std::clamp(-x, -reach, reach), std::clamp(-y, -320.0f, 320.0f), 0};
}

Point EndMapOffset(bool won, float trim) {
  const Point end = won ? kPathPoints[8] : kPathPoints[1];
  return MapOffset(end.x, end.y, trim);
}

int64_t ShownSeconds(double seconds) {
  return static_cast<int64_t>(std::nearbyint(seconds));
}

double ReviveSeconds(int64_t stateTime, int64_t now) {
  return static_cast<double>(std::max<int64_t>(0, stateTime - now - kReviveHoldSeconds));
}

namespace {

constexpr int64_t kPacked = 100000;
int64_t PackedGeneral(int64_t code) {
  // The last two digits of the ten-thousands group pick the row: 112030201 gives 11203, then 1203,
  // then 3, so row 1003.
  return (code / 10000) % 10000 % 100 + 1000;
}

}  // namespace

int64_t ModelRow(int64_t code) {
  if (IsBase(code)) return 10000;
  return code > kPacked ? PackedGeneral(code) : code;
}

int64_t ScaleRow(int64_t code) {
  return code < kPacked + 1 ? code : PackedGeneral(code);
}

std::string ModelName(const CharRows& rows, int64_t code, int32_t variant) {
  // A packed code names its general in its ten-thousands group, as the figure's row reads it.
  const int64_t row = code < kPacked + 1 ? code : PackedGeneral(code);
  std::string name = rows(row).modle;
  if (row != 1003 && row != 1023) return name;
  // The last digit is the costume: 112030201 has k = 1, so "_1.P" becomes "_2.P".
  if (const int64_t k = code % 10; code >= kPacked + 1 && k > 0)
    name = allywar::ReplaceFirst(std::move(name), "_1.P", "_" + std::to_string(k + 1) + ".P");
  if (auto ending = allywar::SkinEnding(variant); !ending.empty()) name = allywar::WithoutP(std::move(name)) += ending;
  return name;
}

std::string ModelNameForWeapon(const CharRows& rows, int64_t code) {
  const allywar::CharModel row = rows(ModelRow(code));
  if (!row.testModle.empty()) return row.testModle;
  if (row.weaponType < 1) return ModelName(rows, code, static_cast<int32_t>(code / 100000000));
  // Variant 0 keeps the skin ending out of the base name, because the branches below add their
  // own.
  const std::string base = ModelName(rows, code, 0);
  constexpr std::string_view kMove = "_relex_move";
  if (code >= 400000000) return base;
  if (code >= 100000000) {
    std::string name = allywar::WithoutP(base) += allywar::SkinEnding(static_cast<int32_t>(code / 100000000));
    return name += kMove;
  }
  // For 12030201, g is 1203 and the grade 2, so the step is ignored. For 10030201, g is 1003 and
  // the grade 0, so step 2 picks the weapon suffix.
  const int64_t g = (code / 10000) % 10000;
  const int32_t grade = g < 1100 ? 0 : static_cast<int32_t>(g / 100 - 10);
  const int32_t step = code > kPacked ? static_cast<int32_t>((code % 10000) / 100) : 0;
  std::string name = allywar::WithoutP(base);
  name += grade == 0 ? allywar::WeaponSuffix(step) : allywar::GradeSuffix(grade);
  return name += kMove;
}

}  // namespace game::rules::countrywar
