// The country war's rules the field and the stack both decide by: the actor record's members, the two bases, the
// actor states, the field's path points and marches, the mirrored view of a west player, and the war's hour.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "game/rules/AllianceWarRules.h"

namespace game::rules::countrywar {

// Command codes: the requests of family 3280 and the subFunc of its replies.
namespace cmd {
inline constexpr int32_t kRequestCountryWarJoin = 3281;
inline constexpr int32_t kCB_CountryWarActorJoin = 3282;
inline constexpr int32_t kRequestCountryWarLine = 3283;
inline constexpr int32_t kCB_CountryWarActorMove = 3284;
inline constexpr int32_t kRequestCountryWarReborn = 3285;
inline constexpr int32_t kCB_CountryWarReborn = 3286;
inline constexpr int32_t kRequestCountryWarEnter = 3287;
inline constexpr int32_t kCB_CountryWarEnter = 3288;
inline constexpr int32_t kRequestCountryWarLeave = 3289;
inline constexpr int32_t kCB_CountryWarLeave = 3290;
inline constexpr int32_t kCB_CountryWarBattleEnd = 3291;
inline constexpr int32_t kRequestCountryWarReturn = 3292;
inline constexpr int32_t kCB_CountryWarReturn = 3293;  // the answer no handler takes: it closes the waiting panel
}  // namespace cmd

// Members of the "CountryWarActor" record.
namespace field {
inline constexpr std::string_view uid = "uid";
inline constexpr std::string_view actorUid = "actorUid";
inline constexpr std::string_view campSide = "campSide";
inline constexpr std::string_view warSide = "warSide";
inline constexpr std::string_view actorState = "actorState";
inline constexpr std::string_view warLine = "warLine";
inline constexpr std::string_view posX = "posX";
inline constexpr std::string_view posY = "posY";
inline constexpr std::string_view caption = "caption";
inline constexpr std::string_view actorName = "actorName";
inline constexpr std::string_view level = "level";
inline constexpr std::string_view head = "head";
inline constexpr std::string_view appearance = "appearance";
inline constexpr std::string_view teamGenerals = "teamGenerals";
inline constexpr std::string_view slotValues = "slotValues";
inline constexpr std::string_view slotValuesFull = "slotValuesFull";
inline constexpr std::string_view slotPercents = "slotPercents";
inline constexpr std::string_view State = "State";  // end of the actor's state (Unix seconds)
inline constexpr std::string_view PRCMask = "PRCMask";
inline constexpr std::string_view baseValue = "baseValue";
inline constexpr std::string_view baseValueUnit = "baseValueUnit";
inline constexpr std::string_view baseValueMax = "baseValueMax";
inline constexpr std::string_view baseCaptionValue = "baseCaptionValue";
inline constexpr std::string_view baseCaptionUnit = "baseCaptionUnit";
// The player's server record names the war's start.
inline constexpr std::string_view CountryWarStartTime = "CountryWarStartTime";
}  // namespace field

// The reply keys of one actor and of the field's list, and the player-state kind of the pushes.
inline constexpr std::string_view kActorKey = "CountryWarActor", kActorsKey = "CountryWarActors";
inline constexpr std::string_view kActorKind = "CountryWarActor";
// The change list's numbers: position, state, team values.
inline constexpr int32_t kMaskPosition = 4, kMaskState = 5, kMaskTeam = 6;

// Camps (the account's `campSide`) and the two bases, actors with these uids; player ids stay below them.
inline constexpr int32_t kEast = 0, kWest = 1;
inline constexpr int64_t kEastBase = 100000001, kWestBase = 100000002;
constexpr bool IsBase(int64_t uid) {
  return uid == kEastBase || uid == kWestBase;
}
// Actor states: 0 in the camp, 1 choosing a line, 2 marching, 3 idle (mark 1), 4 marching on (mark 2), 10 and
// above out of the war until revived.
inline constexpr int32_t kInCamp = 0, kChoosingLine = 1, kMarching = 2, kHalted = 3, kMarchingOn = 4, kOut = 10;
constexpr bool Marches(int32_t state) {
  return state == kMarching || state == kMarchingOn;
}
inline constexpr int32_t kLineCount = 3;
inline constexpr size_t kTeamMax = 6;
inline constexpr size_t kMaxActors = 200;  // a war's actors, bases not counted
inline constexpr int32_t kBattleType = 12;
inline constexpr int32_t kEntryLevel = 20;
inline constexpr double kLineChoiceSeconds = 30;
// The war runs for an hour from its start; the quest go-to and the entry are open in it.
inline constexpr int64_t kWarSeconds = 3600, kOpenSpan = 3599;
constexpr bool WarOpen(int64_t now, int64_t start) {
  return start > 0 && now >= start && now - start <= kOpenSpan;
}
// The war of `now`'s day in UTC+8 starting `secondOfDay` after midnight: today's while it has not ended, else
// tomorrow's.
int64_t WarStart(int64_t now, int64_t secondOfDay);

using Point = allywar::Point;
using Path = allywar::Path;
// The field's path points in the server's frame (the east camp on the left); z is y / 100.
inline constexpr std::array<Point, 10> kPathPoints = {{{-1105.5f, 20, 0.2f},
                                                       {-765.5f, 20, 0.2f},
                                                       {-505.5f, 370, 3.7f},
                                                       {-580, 20, 0.2f},
                                                       {-505.5f, -400, -4},
                                                       {505.5f, 370, 3.7f},
                                                       {580, 20, 0.2f},
                                                       {505.5f, -400, -4},
                                                       {765.5f, 20, 0.2f},
                                                       {1105.5f, 20, 0.2f}}};
inline constexpr float kMarchSpeed = allywar::kMarchSpeed;
// The waypoints still to march from (x, y) on `line` (1 top, 2 middle, other bottom): rightwards to point 8, else
// leftwards to point 1; empty at or beyond the end.
Path MarchPath(float x, float y, int32_t line, bool rightwards);
// The side whose actors march rightwards in a viewer's frame: the viewer's own.
constexpr bool MarchesRight(int32_t viewerSide, int32_t warSide) {
  return viewerSide == warSide;
}
// A server x as a viewer sees it: a west viewer sees the field mirrored, its own camp on the left.
constexpr float ViewX(float serverX, int32_t viewerSide) {
  return viewerSide == kWest ? -serverX : serverX;
}
// The camps' starting points and their bases in the server's frame.
constexpr Point CampStart(int32_t camp) {
  return camp == kWest ? kPathPoints[8] : kPathPoints[1];
}
constexpr Point BasePoint(int32_t camp) {
  return camp == kWest ? kPathPoints[9] : kPathPoints[0];
}
// A base's shown value: value / unit in whole numbers, 0 when the unit is 0.
constexpr int64_t ShownValue(int64_t value, int64_t unit) {
  return unit == 0 ? 0 : value / unit;
}
// A base bar's fill: value / max clamped to 0..1 (0 without a max).
float BarFill(int64_t value, int64_t max);

// The map's offset that centres the player's actor at (x, y) in the viewer's frame, `trim` narrowing the horizontal
// reach (625.5 less it, never below 0); the vertical reach is 320. The war's end centres on a camp's end point.
Point MapOffset(float x, float y, float trim);
Point EndMapOffset(bool won, float trim);
// Countdown seconds as the field shows them: rounded to the nearest whole number, halves to the even one.
int64_t ShownSeconds(double seconds);
// The seconds of the revive countdown: until the actor's "State" time less 10, never below 0.
inline constexpr int64_t kReviveHoldSeconds = 10;
double ReviveSeconds(int64_t stateTime, int64_t now);

// A figure's looks from its packed appearance code: the "ST_Char" row of its model (10000 for the bases, the
// packed general for codes above 100000, else the code) and of its scale (the code below 100001, else the packed
// general).
int64_t ModelRow(int64_t code);
int64_t ScaleRow(int64_t code);
// The "ST_Char" columns of a row.
using CharRows = std::function<allywar::CharModel(int64_t row)>;
// The general's model file of a code with a skin variant (1-3 "_a", "_b", "_c"; others none); the two leaders'
// rows take their costume (the last digit) as "_1.P" to "_<k+1>.P".
std::string ModelName(const CharRows& rows, int64_t code, int32_t variant);
// The marching figure's model file: the test model, else the plain model for a general without weapons, else the
// weapon's, the grade's or the skin's marching model.
std::string ModelNameForWeapon(const CharRows& rows, int64_t code);

}  // namespace game::rules::countrywar
