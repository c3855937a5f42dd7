// The alliance war, bidding and patrol rules the panels and the stack both decide by: command codes, record members,
// the war's phases, the field's waypoints and marches, the troop and figure looks, ranking keys, shop discounts,
// the bidding window and lot bits, the quiz schedule and answers, and the dice's flips.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace game::rules::allywar {

// Command codes: requests of family 3250, 5250 and 5270 and the subFunc of their replies and pushes.
namespace cmd {
inline constexpr int32_t kRequestAllyWarAreas = 3251;
inline constexpr int32_t kCB_AllyWarAreas = 3252;
inline constexpr int32_t kRequestAllyWarAreaInfo = 3254;
inline constexpr int32_t kCB_AllyWarAreaUpdate = 3255;
inline constexpr int32_t kRequestAllyWarJoin = 3256;
inline constexpr int32_t kCB_AllyWarActorJoin = 3257;
inline constexpr int32_t kRequestAllyWarLine = 3258;
inline constexpr int32_t kCB_AllyWarActorMove = 3259;
inline constexpr int32_t kRequestAllyWarReborn = 3260;
inline constexpr int32_t kCB_AllyWarReborn = 3261;
inline constexpr int32_t kRequestAllyWarEnterArea = 3262;
inline constexpr int32_t kCB_AllyWarBattlefield = 3263;
inline constexpr int32_t kRequestAllyWarLeaveArea = 3264;
inline constexpr int32_t kCB_AllyWarLeave = 3265;
inline constexpr int32_t kCB_AllyWarBattleEnd = 3266;
inline constexpr int32_t kRequestAllyWarReturnToArea = 3267;
inline constexpr int32_t kRequestAllyWarAreaPing = 3268;
inline constexpr int32_t kRequestAllyWarReplace = 3269;
inline constexpr int32_t kCB_AllyWarReplaceAsk = 3270;

inline constexpr int32_t kSendBiddingStateRequest = 5251;
inline constexpr int32_t kSendBiddingInfoRequest = 5252;
inline constexpr int32_t kCB_BiddingInfo = 5253;
inline constexpr int32_t kCB_BiddingClosed = 5254;
inline constexpr int32_t kSendBid = 5255;

inline constexpr int32_t kSendAllyPatrolInfoRequest = 5271;
inline constexpr int32_t kCB_AllyPatrolInfo = 5272;
inline constexpr int32_t kCB_AllyPatrolUpdate = 5273;
inline constexpr int32_t kSendAllyQuizAnswer = 5274;
inline constexpr int32_t kSendAllyPatrolCheer = 5275;
inline constexpr int32_t kCB_AllyPatrolCheer = 5276;
inline constexpr int32_t kSendAllyPatrolPopupRequest = 5277;
inline constexpr int32_t kSendAllyPatrolSelect = 5278;
inline constexpr int32_t kCB_AllyPatrolPopup = 5279;
inline constexpr int32_t kCB_AllyQuizAnswer = 5280;
inline constexpr int32_t kSendAllyPatrolDice = 5281;
inline constexpr int32_t kCB_AllyPatrolDice = 5282;
}  // namespace cmd

// Members of the "AllyWarArea" and "AllyWarActor" records.
namespace field {
inline constexpr std::string_view areaId = "areaId";
inline constexpr std::string_view areaState = "areaState";
inline constexpr std::string_view ownerAllyId = "ownerAllyId";
inline constexpr std::string_view ownerAllyName = "ownerAllyName";
inline constexpr std::string_view ownerFlagId = "ownerFlagId";
inline constexpr std::string_view ownerFlagStyle = "ownerFlagStyle";
inline constexpr std::string_view attackerAllyId = "attackerAllyId";
inline constexpr std::string_view attackerAllyName = "attackerAllyName";
inline constexpr std::string_view attackerFlagId = "attackerFlagId";
inline constexpr std::string_view attackerFlagStyle = "attackerFlagStyle";
inline constexpr std::string_view attackerStrength = "attackerStrength";
inline constexpr std::string_view attackerStrengthMax = "attackerStrengthMax";
inline constexpr std::string_view defenderStrength = "defenderStrength";
inline constexpr std::string_view defenderStrengthMax = "defenderStrengthMax";
inline constexpr std::string_view playerId = "playerId";
inline constexpr std::string_view allyId = "allyId";
inline constexpr std::string_view name = "name";
inline constexpr std::string_view level = "level";
inline constexpr std::string_view appearance = "appearance";
inline constexpr std::string_view weaponLook = "weaponLook";
inline constexpr std::string_view team = "team";
inline constexpr std::string_view line = "line";
inline constexpr std::string_view actorState = "actorState";
inline constexpr std::string_view posX = "posX";
inline constexpr std::string_view posY = "posY";
inline constexpr std::string_view State = "State";  // end of the troop's state (Unix seconds)
inline constexpr std::string_view score = "score";
inline constexpr std::string_view joinSerial = "joinSerial";
inline constexpr std::string_view rankFigureA = "rankFigureA";
inline constexpr std::string_view rankFigureB = "rankFigureB";
inline constexpr std::string_view troopStrength = "troopStrength";
inline constexpr std::string_view troopMaxStrength = "troopMaxStrength";
inline constexpr std::string_view troopMorale = "troopMorale";
// The Global record's war start and the alliance's held areas.
inline constexpr std::string_view AllyWarStartTime = "AllyWarStartTime";
inline constexpr std::string_view heldAreaBits = "heldAreaBits";
inline constexpr std::string_view warShopCurrency = "warShopCurrency";
}  // namespace field

inline constexpr int32_t kAreaCount = 12;
inline constexpr int32_t kAreaFighting = 1, kAreaHeld = 2;
// The two base troops of an area are troops with these ids; player ids stay below them.
inline constexpr int64_t kAttackerBase = 100000001, kDefenderBase = 100000002, kLastPlayerId = 99999999;
// Troop states.
inline constexpr int32_t kWaiting = 0, kChoosingLine = 1, kMarching = 2, kFighting = 3, kMarchingOn = 4, kFallen = 10;
inline constexpr int32_t kLineCount = 3;
inline constexpr size_t kTeamMax = 6;
inline constexpr int32_t kMaxBattlefieldPages = 20;  // the client stops gathering 3263 pages after this many
inline constexpr int32_t kBattleType = 5;            // the server-run fight of two troops
inline constexpr int32_t kShopId = 100, kShopCostKind = 8;
inline constexpr double kLineChoiceSeconds = 30;
inline constexpr int64_t kReviveHoldSeconds = 10;  // the revive countdown ends this long before "State"

// The war's phase from the seconds left until its start (negative after it): 1 within 3599 s before, 2 up to
// 3599 s after, 0 otherwise.
int32_t WarPhase(int64_t secondsUntilStart);
inline constexpr int64_t kPhaseSpan = 3599;

// The field: points (x, y, z) with z = y / 100.
struct Point {
  float x = 0, y = 0, z = 0;
  bool operator==(const Point&) const = default;
};
inline constexpr std::array<Point, 10> kPathPoints = {{{-1105.5f, 20, 0.2f},
                                                       {-645, 20, 0.2f},
                                                       {-505.5f, 370, 3.7f},
                                                       {-580, 20, 0.2f},
                                                       {-505.5f, -400, -4},
                                                       {505.5f, 370, 3.7f},
                                                       {580, 20, 0.2f},
                                                       {505.5f, -400, -4},
                                                       {645, 20, 0.2f},
                                                       {1105.5f, 20, 0.2f}}};
// The waypoints still to walk, held in place (a march never allocates).
struct Path {
  std::array<Point, 5> points{};
  size_t count = 0;
  void Add(Point p) { points[count++] = p; }
};
// The march of a troop at (x, y) on `line` (1 top, 2 middle, other bottom): attackers to the right base, defenders
// to the left one; empty when the troop stands at or beyond its end.
Path MarchAlongLine(float x, float y, int32_t line, bool attacker);
// The same march over another field's ten points (the country war's ends stand farther out).
Path MarchAlongLine(const std::array<Point, 10>& points, float x, float y, int32_t line, bool attacker);
// Walks (x, y) up to `reach` units along the path's waypoints; true once its last one is reached.
bool WalkPath(const Path& path, float reach, float& x, float& y);
inline constexpr float kMarchSpeed = 120;  // units a second; base troops walk at a third of it
float MarchSeconds(Point from, Point to, bool baseTroop);

// The field's offset that centres the player's troop at (x, y), E being the screen's edge offset; and the offset
// the closing pan ends at.
Point CameraOffset(float x, float y, float edgeOffset);
Point EndOffset(bool won, float edgeOffset);

// A troop's look from its packed appearance code and weapon look.
struct TroopLook {
  int32_t general = 0, weapon = 0, grade = 0, variant = 0, skin = 0;
  bool operator==(const TroopLook&) const = default;
};
TroopLook DecodeTroopAppearance(int64_t code, int32_t weaponLook);
// The row of "ST_Char" that gives a troop's scale: the code up to 100000, else its ten-thousands group.
int64_t TroopScaleRow(int64_t code);
// A patrol figure's look from its packed code.
struct FigureLook {
  int32_t general = 0, weapon = 0, part = 0, skin = 0;
  bool operator==(const FigureLook&) const = default;
};
FigureLook DecodeFigureAppearance(int64_t code);

// The "ST_Char" columns of one general that the model names read.
struct CharModel {
  std::string modle, testModle;
  int32_t weaponType = 0;
};
// The troop's model (skeleton file) of general g with weapon w, grade e, variant k and skin s; w = 255 takes
// `ownWeaponType` (the general's weapon type, 0 when unknown).
std::string TroopModelName(const CharModel& row, int32_t g, int32_t w, int32_t e, int32_t k, int32_t s,
                           int32_t ownWeaponType);
std::string TroopBaseModelName(const CharModel& row, int32_t g, int32_t k, int32_t s);
// The model names' pieces: the first `from` replaced (the text unchanged without one), the ending ".P" replaced,
// the first ".P" removed; the endings of skins 1-3 (empty for others), of a grade from 1 (below 1 "_2.P") and of a
// weapon step.
std::string ReplaceFirst(std::string text, std::string_view from, std::string_view to);
std::string ReplaceEnding(std::string text, std::string_view to);
std::string WithoutP(std::string text);
std::string_view SkinEnding(int32_t s);
std::string_view GradeSuffix(int32_t e);
std::string_view WeaponSuffix(int32_t w);
// A patrol figure's model: general, weapon index, part index, skin and type.
std::string FigureModelName(const CharModel& row, int32_t weapon, int32_t part, int32_t skin, int32_t type);
std::string FigureBaseModelName(const CharModel& row, int32_t skin, int32_t type);

// The ranking's sort key of a troop: score in 10 digits, then 10000 - joinSerial mod 10000 in 5 (descending order
// ranks higher scores first and, on equal scores, the earlier joiner).
std::string RankingKey(int64_t score, int64_t joinSerial);

// The alliance main panel's city slot `slot` (0..2): the area at which the count of held cities (bit j of the
// held bits, else each member posted to j) reaches slot + 1, 0 when never; the alliance level a slot opens at.
int32_t CitySlotArea(int64_t heldAreaBits, const std::vector<int32_t>& postedAreas, int32_t slot);
int32_t CitySlotUnlockLevel(int32_t slot);
inline constexpr int32_t kCitySlots = 3;

// The war shop's price of a goods: discount percent of the list price (64 bits, integer division).
int64_t DiscountedPrice(int64_t discountPercent, int64_t listPrice);
// The most goods a balance buys; 0 when the price is 0 or less.
int64_t AffordableCount(int64_t balance, int64_t price);
// Stars shown of a general's star value (star count x 10000), of seven sprites.
int32_t ShownStars(int64_t starValue);
// The area grade's building sprite ("lv" 2, 4, 6); empty for other grades.
std::string_view GradeSprite(int32_t grade);
// The revive countdown: seconds until "State" less the hold, never below 0; its second figure.
double ReviveSeconds(int64_t stateTime, double now);
int32_t ReviveFigure(double seconds);
// A badge count: empty below 1, the number below `limit`, "N" from it.
std::string BadgeText(int64_t count, int64_t limit);

// The bidding window: the server's second day after `baseTime`, or a Thursday in server time (UTC+8).
bool InBiddingWindow(int64_t now, int64_t baseTime);
// The bit of lot kind or slot k (1..3) in the bidding state; 0 for other k.
int32_t LotBit(int32_t k);
bool LotOpen(int32_t biddingState, int32_t slot);
bool CanBid(int32_t biddingState, int32_t slot, int64_t countdown);
inline constexpr int32_t kBidStepCount = 3;
inline constexpr std::string_view kLotClosingTime = "21:00";
// "MM:SS" of whole seconds (0 below 0).
std::string MinutesSeconds(int64_t seconds);

// The quiz: question k (from 1) of a quiz starting at `start` is asked from sTime to eTime (answers taken) and
// shown until eTime2.
struct QuizQuestion {
  int32_t index = 0, id = 0;
  int64_t sTime = 0, eTime = 0, eTime2 = 0;
};
inline constexpr int64_t kQuestionSeconds = 60, kAnswerSeconds = 55;
QuizQuestion QuestionTimes(int64_t start, int32_t index, int32_t id);
// The index of the question shown at `now` (0 when none).
int32_t CurrentQuestion(const std::vector<QuizQuestion>& questions, int64_t now);
// The alliance's figures the generated questions (ids 10000 and up) are made of.
struct QuizMember {
  int64_t memberId = 0;
  std::string name;
};
struct QuizAlliance {
  int64_t leaderId = 0;
  std::string leaderName;
  int32_t level = 1;
  std::vector<QuizMember> members;
};
inline constexpr int32_t kQuizLeader = 10000, kQuizLevel = 10001, kQuizMemberName = 10002, kQuizMemberCount = 10003;
inline constexpr int64_t kQuizFillerKey = 1000000000;
// The answers of question `id` (key, text) in key order as the options draw them: table questions take the four
// columns, generated ones are made of the alliance (the right one first).
using Answers = std::vector<std::pair<int64_t, std::string>>;
Answers QuizAnswers(int32_t id, const std::array<std::string, 4>& columns, const QuizAlliance& alliance);
// The right answer's key of a generated question; 0 for table questions.
int64_t GeneratedRightAnswer(int32_t id, const QuizAlliance& alliance);

// The dice popup's flip interval after `flips` flips, and the flips before the server's face shows.
double DiceInterval(int32_t flips);
inline constexpr int32_t kDiceStopFlips = 80;

// Two parallel lists as pairs: index i pairs (ids[i], values[i]) when both are above 0, up to the shorter length.
std::vector<std::pair<int64_t, int64_t>> PairLists(const std::vector<int64_t>& ids, const std::vector<int64_t>& values);
// The patrol's four phase ends from its start and the four "AnswerTimes".
std::array<int64_t, 4> PatrolPhaseEnds(int64_t start, const std::vector<int64_t>& answerTimes);
// The patrol state (1..6) at `now`.
int32_t PatrolState(int64_t now, int64_t start, const std::vector<int64_t>& answerTimes);
// Figure n (from 0) of the patrol route: its place and side.
Point FigurePlace(int32_t n);
bool FigureSide(int32_t n);

}  // namespace game::rules::allywar
