// The guide's transition table and the machine that walks it.
#include "game/campaign/TutorialSteps.h"

#include <algorithm>
#include <cstdlib>

#include "core/Logger.h"
#include "game/campaign/TutorialKeys.h"
#include "game/rules/GuideRules.h"

namespace game::campaign::tutorial {

namespace {

namespace guide = rules::guide;

constexpr uint8_t S = kStart, P = kPlayer, W = kWait, D = kDelayed;
// The `when` argument of MainBack and RestoreMain. Apply compares it with kMainShown only, so any
// other value tests whether the city panel is cached.
constexpr int32_t kMainCached = 0, kMainShown = 1;
// Message numbers passed to the world's Send, each with one integer. In the table 4014 carries 12
// or the finished line, 4020 the number of the level guide line being run, and 4021 a branch bit.
constexpr int32_t kSendStep = 4014, kSendLevelStep = 4020, kSendBranchStep = 4021;

// The effect vocabulary as it reads in the table.
Op Row(int32_t r) {
  return {Effect::Row, r};
}
// Carries no row number, so its `a` is expected to be 0, which ShowRow reads as "one past the last
// row shown". The row displayed therefore depends on which Row op ran before it.
Op NextRow() {
  return {Effect::NextRow};
}
Op Hide() {
  return {Effect::Hide};
}
// Has to come after Row, NextRow or Hide in an op list, because each of those switches the mask
// back on. `{Row(54), NoMask()}` ends with the mask off; the reverse order would leave it on.
Op NoMask() {
  return {Effect::NoMask};
}
Op MaskShown() {
  return {Effect::MaskShown};
}
Op Story(int32_t n) {
  return {Effect::Story, n};
}
// Writes the line and step to the global store only. The machine's own position moves through the
// row's nextLine and nextStep, so a row changing line normally states both, as in `Save(2, 12)`
// followed by `2, 12`.
Op Save(int32_t line, int32_t step) {
  return {Effect::Save, line, step};
}
// Writes just the step half of the stored position; LineIs writes just the line half. Neither
// moves the machine.
Op StepIs(int32_t step) {
  return {Effect::StepIs, step};
}
Op LineIs(int32_t line) {
  return {Effect::LineIs, line};
}
Op Close(std::string_view name) {
  return {Effect::Close, 0, 0, name};
}
// RestoreMain plus showing the main layer. The layer is shown even when the city panel fails the
// `when` test and its RestoreMain call is skipped.
Op MainBack(int32_t when) {
  return {Effect::MainBack, when};
}
Op RestoreMain(int32_t when) {
  return {Effect::RestoreMain, when};
}
Op ShowMain() {
  return {Effect::ShowMain};
}
Op HideMain() {
  return {Effect::HideMain};
}
Op NormalMusic() {
  return {Effect::NormalMusic};
}
Op CloseList() {
  return {Effect::CloseList};
}
// The arguments name the position to store when no level guide is due. With the default of -1
// nothing is stored before the guide finishes.
Op LevelNext(int32_t line = -1, int32_t step = -1) {
  return {Effect::LevelNext, line, step};
}
Op Send4014(int32_t n) {
  return {Effect::Send4014, n};
}
Op Send4020(int32_t n) {
  return {Effect::Send4020, n};
}
Op Send4021(int32_t n) {
  return {Effect::Send4021, n};
}
Op Mark(int32_t m) {
  return {Effect::Mark, m};
}
Op Bits(int32_t b) {
  return {Effect::Bits, b};
}
// The argument order differs from the fields: setData goes into `a` and z into `b`.
// `Open(kCampaignChapters, -300, 1000)` becomes a = 1000, b = -300, and Apply passes b as the
// depth and a as the data.
Op Open(std::string_view name, int32_t z, int32_t setData = 0) {
  return {Effect::Open, setData, z, name};
}
Op CitySetData(std::string_view name) {
  return {Effect::CitySetData, 0, 0, name};
}
Op CityOpened(std::string_view name) {
  return {Effect::CityOpened, 0, 0, name};
}
// Time is held in tenths so that Op can stay integer: 50 reaches the world as 5.0.
Op CallDelayed(std::string_view member, int32_t tenths) {
  return {Effect::CallDelayed, 0, tenths, member};
}
// Uses tenths like CallDelayed, so 20 becomes 2.0; the Battle op makes the same world call with a
// delay of 0.
Op BattleDelayed(std::string_view member, int32_t tenths) {
  return {Effect::BattleDelayed, 0, tenths, member};
}
Op Battle(std::string_view member) {
  return {Effect::Battle, 0, 0, member};
}
Op Finish() {
  return {Effect::Finish};
}
Op FinishAtLine9() {
  return {Effect::FinishAtLine9};
}
// A guard, not an action: when the stored line differs, the ops after it are dropped and the step
// does not advance. It belongs ahead of everything it should protect.
Op OnlyWhenLine(int32_t line) {
  return {Effect::OnlyWhenLine, line};
}
Op Interlude() {
  return {Effect::Interlude};
}
Op ChapterSelect() {
  return {Effect::ChapterSelect};
}

// Templates the table names.
constexpr std::string_view kRecruitHall = "PanelRecruitHall", kRecruit = "PanelRecruit",
                           kChapterSelect = "PanelChapterSelect", kCampaignChapters = "PanelCampaignChapters",
                           kPartnerMenu = "PanelPartnerMenu", kPartnerWeapon = "PanelPartnerWeapon",
                           kGuideExtra = "PanelGuideExtra", kGetRewardsShow = "PanelGetRewardsShow",
                           kPartnerList = "PanelPartnerList", kSevenDayEvent = "PanelSevenDayEvent",
                           kChapterStages = "PanelChapterStages", kStageDetail = "PanelStageDetail",
                           kArena = "PanelArena";
// Member names handed to the world as text, so the compiler does not check them. Renaming a
// receiving member means changing the string here too.
constexpr std::string_view kPauseBattle = "PauseBattle", kResumeBattle = "ResumeBattle",
                           kFinishAtLine9 = "FinishAtLine9";

// Each row reads: line, step, accepted triggers, ops in running order, next line, next step. kKeep
// leaves that half of the position alone. A trigger without a row at the current position does
// nothing, so a missing row stops the line. Steps may loop: the player's row at (3, 23) stays on
// 23 until the waiting row moves to 24.
std::vector<StepRow> BuildTable() {
  std::vector<StepRow> t = {
      // The new-player guide, lines 0 to 16.
      {0, 0, S, {Hide(), Story(1)}, kKeep, 1},
      {0, 1, P, {Row(10), StepIs(2)}, kKeep, 2},
      {0, 2, W, {NextRow()}, kKeep, 3},
      {1, 2, W, {NextRow()}, kKeep, 3},
      {0, 3, W, {NextRow()}, kKeep, 4},
      {1, 3, W, {NextRow()}, kKeep, 4},
      {0, 4, W, {NextRow()}, kKeep, 5},
      {0,
       5,
       P,
       {Close(kRecruitHall), Close(kRecruit), ShowMain(), NormalMusic(), RestoreMain(kMainCached), Row(20)},
       1,
       1},
      {1, 0, S, {Row(20)}, kKeep, 1},
      {1, 1, W, {NextRow()}, kKeep, 2},
      {1, 4, P, {Hide()}, kKeep, 5},
      {1, 5, P, {Hide(), Save(1, 5)}, kKeep, 6},
      {1, 6, P, {NextRow(), BattleDelayed(kPauseBattle, 20)}, kKeep, 7},
      {1, 7, P, {Hide(), Battle(kResumeBattle), StepIs(8)}, kKeep, 8},
      {1, 8, P, {NextRow()}, kKeep, 9},
      {1, 9, P, {Hide(), Story(10), Save(2, 12)}, 2, 12},
      {2, 10, S, {Save(2, 10), Open(kChapterSelect, -25), Row(30)}, kKeep, 11},
      {2, 11, P, {Hide(), Story(10)}, kKeep, 12},
      {2, 12, P, {OnlyWhenLine(2), Hide(), Row(31)}, kKeep, 13},
      {2, 12, W, {Row(31)}, kKeep, 13},
      {2, 13, W, {NextRow()}, kKeep, 14},
      {2, 14, P, {Hide()}, kKeep, 15},
      {2, 15, P, {Hide(), StepIs(16)}, kKeep, 16},
      {2, 16, P, {NextRow(), BattleDelayed(kPauseBattle, 20)}, kKeep, 17},
      {2, 17, P, {Hide(), NoMask(), StepIs(18), Battle(kResumeBattle)}, kKeep, 18},
      {2, 18, P, {NextRow()}, kKeep, 19},
      {2,
       19,
       P,
       {Hide(), LineIs(3), Close(kCampaignChapters), Close(kChapterSelect), MainBack(kMainCached), Story(2)},
       3,
       21},
      {3, 20, S, {Save(3, 20), Hide(), Story(2)}, kKeep, 21},
      {3, 21, P, {Row(40), StepIs(22)}, kKeep, 22},
      {3, 22, W, {StepIs(23), NextRow()}, kKeep, 23},
      {3, 23, P, {StepIs(23)}, kKeep, 23},
      {3, 23, W, {StepIs(24), NextRow(), MaskShown()}, kKeep, 24},
      {3, 24, P, {Hide(), StepIs(24), Story(3)}, kKeep, 25},
      {3, 25, P, {Hide(), NextRow()}, kKeep, 26},
      {3,
       26,
       P,
       {Close(kPartnerMenu), Close(kPartnerWeapon), Close(kGuideExtra), MainBack(kMainShown), Row(50), Save(4, 31)},
       4,
       31},
      {4, 30, S, {Row(50), Save(4, 31)}, 4, 31},
      {4, 31, W, {LineIs(4), Row(51)}, kKeep, 32},
      {4, 32, W, {Row(52)}, kKeep, 33},
      {4, 33, W, {Row(53)}, kKeep, 34},
      {4, 34, P, {Hide(), NoMask()}, kKeep, 35},
      {4, 35, P, {Hide(), NoMask()}, kKeep, 36},
      {4, 36, P, {Row(54), NoMask()}, kKeep, 37},
      {4, 37, P, {Hide(), Story(4)}, 5, 51},
      {5,
       50,
       S,
       {Hide(), HideMain(), Open(kChapterSelect, -25), Open(kCampaignChapters, -300, 1000), CitySetData(kChapterSelect),
        Story(4)},
       5,
       51},
      {5, 51, P, {Row(60)}, kKeep, 52},
      {5, 52, W, {NextRow(), StepIs(53)}, kKeep, 53},
      {5, 53, W, {NextRow()}, kKeep, 54},
      {5,
       54,
       P,
       {Hide(), Close(kCampaignChapters), Close(kGetRewardsShow), Close(kChapterSelect), MainBack(kMainCached),
        Story(5), Save(6, 61)},
       6,
       61},
      {6, 60, S, {Hide(), Story(5), Save(6, 60)}, 6, 61},
      {6, 61, P, {Row(70)}, kKeep, 62},
      {6, 62, W, {NextRow(), StepIs(63)}, kKeep, 63},
      {6, 63, W, {StepIs(64), Hide(), NextRow()}, kKeep, 64},
      {6, 64, P, {Hide(), NextRow()}, kKeep, 65},
      {6, 65, P, {Hide(), RestoreMain(kMainCached), Close(kPartnerList), Save(7, 70), Story(6)}, 7, 71},
      {7, 70, S, {Hide(), Save(7, 70), Story(6)}, 7, 71},
      {7, 71, P, {Row(80)}, kKeep, 72},
      {7, 72, W, {NextRow()}, kKeep, 73},
      {7, 73, P, {NextRow()}, kKeep, 74},
      {7, 74, P, {Row(90), Save(8, 81)}, 8, 81},
      {8, 80, S, {Save(8, 81), Hide(), Row(90)}, 8, 81},
      {8, 81, W, {NextRow()}, kKeep, 82},
      {8, 82, W, {NextRow()}, kKeep, 83},
      {8, 83, W, {NextRow()}, kKeep, 84},
      {8, 84, P, {Hide()}, kKeep, 85},
      {8, 85, P, {NextRow(), CallDelayed(kFinishAtLine9, 50)}, kKeep, 86},
      {8, 86, P | D, {FinishAtLine9()}, guide::kFinishedLine, 86},
      {9,
       90,
       S,
       {Hide(), CloseList(), MainBack(kMainCached), Close(kChapterSelect), Close(kCampaignChapters), Save(9, 90),
        Story(7)},
       9,
       91},
      {9, 91, P, {Row(100)}, kKeep, 92},
      {9, 92, W, {NextRow()}, kKeep, 93},
      {9, 93, P, {NextRow()}, kKeep, 94},
      {9, 94, W, {NextRow()}, kKeep, 95},
      {9, 95, P, {NextRow()}, kKeep, 96},
      {9, 96, P, {NextRow()}, kKeep, 97},
      {9, 97, W, {Save(guide::kFinishedLine, 1000), Finish()}, guide::kFinishedLine, 97},
      {10,
       100,
       S,
       {RestoreMain(kMainCached), CloseList(), Close(kChapterSelect), Close(kCampaignChapters), ShowMain(),
        Save(10, 100), Row(110)},
       10,
       101},
      {10, 101, W, {NextRow()}, kKeep, 102},
      {10, 102, P, {NextRow()}, kKeep, 103},
      {10, 103, P, {NextRow()}, kKeep, 104},
      {10, 104, P, {RestoreMain(kMainShown), Close(kPartnerList), Close(kPartnerMenu), ShowMain(), Interlude()}},
      {11, 0, S, {RestoreMain(kMainShown), Close(kPartnerList), ShowMain(), Hide(), Save(11, 0), Row(940)}, kKeep, 1},
      {11, 1, W, {Hide(), Row(941)}, kKeep, 2},
      {11, 2, W, {Hide(), Row(942), Send4014(12)}, kKeep, 3},
      {11, 3, P, {RestoreMain(kMainShown), Close(kSevenDayEvent), ShowMain(), Hide(), Row(943)}, kKeep, 4},
      {11, 4, W, {Hide(), Row(944)}, kKeep, 5},
      {11, 5, W, {LevelNext()}},
      {12,
       110,
       S,
       {CloseList(), Hide(), Save(12, 110), MainBack(kMainCached), Close(kChapterSelect), Close(kCampaignChapters),
        Story(8)},
       12,
       111},
      {12, 111, P, {Row(120)}, kKeep, 112},
      {12, 112, W, {NextRow()}, kKeep, 113},
      {12, 113, P, {NextRow()}, kKeep, 114},
      {12, 114, P, {NextRow()}, kKeep, 115},
      {12, 115, P, {LevelNext(13, 120)}},
      {13,
       120,
       S,
       {CloseList(), Hide(), Save(13, 120), MainBack(kMainCached), Close(kChapterSelect), Close(kCampaignChapters),
        Row(130)},
       13,
       121},
      {13, 121, W, {NextRow()}, kKeep, 122},
      {13, 122, P, {NextRow()}, kKeep, 123},
      {13, 123, P, {LevelNext(14, 130)}},
      {14, 130, S, {ChapterSelect(), Story(9), Save(14, 130)}, 14, 131},
      {14, 131, P, {Row(140)}, kKeep, 132},
      {14, 132, P, {NextRow()}, kKeep, 133},
      {14, 133, W, {NextRow()}, kKeep, 134},
      {14, 134, P, {Hide(), NoMask()}, kKeep, 135},
      {14,
       135,
       P,
       {CloseList(), Hide(), Save(15, 140), Close(kChapterStages), Close(kCampaignChapters), Close(kChapterSelect),
        RestoreMain(kMainCached), ShowMain(), Story(11)},
       15,
       141},
      {15, 140, S, {Save(15, 140), Story(11)}, 15, 141},
      {15, 141, P, {Row(150)}, kKeep, 142},
      {15, 142, W, {NextRow()}, kKeep, 143},
      {15, 143, P, {LevelNext()}},
      {16,
       150,
       S,
       {Save(16, 150), Close(kChapterStages), Close(kCampaignChapters), Close(kStageDetail), Close(kChapterSelect),
        MainBack(kMainCached), Row(160), Send4014(guide::kFinishedLine)},
       16,
       151},
      {16, 151, W, {NextRow(), MaskShown()}, kKeep, 152},
      {16, 152, P, {LevelNext(guide::kFinishedLine, 200)}},

      // The level guides, lines 50 to 61.
      {50, 350, S, {Save(50, 350), CloseList(), Story(35)}, 50, 351},
      {50, 351, P, {Row(310), StepIs(351)}, kKeep, 352},
      {50, 352, W, {StepIs(352), NextRow()}, kKeep, 353},
      {50, 353, P, {Send4020(50), Mark(51), Finish()}},
      {51, 200, S, {Save(51, 200), CloseList(), MainBack(kMainShown), Story(12)}, 51, 201},
      {51, 201, P, {Row(170), StepIs(201)}, kKeep, 202},
      {51, 202, W, {StepIs(202), NextRow()}, kKeep, 203},
      {51, 203, P, {NextRow()}, kKeep, 204},
      {51, 204, P, {NextRow()}, kKeep, 205},
      {51, 205, P, {StepIs(205), Hide(), NoMask(), Send4020(51)}, kKeep, 206},
      {51, 206, W, {Hide(), Story(13)}, 52, 211},
      {52,
       210,
       S,
       {Save(52, 210), CloseList(), MaskShown(), Open(kArena, -150), CityOpened(kArena), Story(13)},
       52,
       211},
      {52, 211, P, {StepIs(211), Row(180)}, kKeep, 212},
      {52, 212, W, {StepIs(212), NextRow()}, kKeep, 213},
      {52, 213, P, {Send4020(52), Finish(), Mark(53)}},
      {53, 220, S, {Hide(), Save(53, 220), CloseList(), MainBack(kMainShown), Story(16)}, 53, 221},
      {53, 221, P, {Row(190)}, kKeep, 222},
      {53, 222, W, {NextRow()}, kKeep, 223},
      {53, 223, P, {NextRow()}, kKeep, 224},
      {53, 224, P, {Send4020(53), Mark(54), Finish()}},
      {54, 310, S, {Hide(), Save(54, 310), CloseList(), MainBack(kMainShown), Story(29)}, 54, 311},
      {54, 311, P, {Row(280)}, kKeep, 312},
      {54, 312, W, {NextRow()}, kKeep, 313},
      {54, 313, P, {Hide(), Story(30)}, kKeep, 314},
      {54, 314, P, {Send4020(54), Mark(55), Finish()}},
      {55, 230, S, {Save(55, 230), CloseList(), MainBack(kMainShown), Story(17)}, 55, 231},
      {55, 231, P, {Row(200)}, kKeep, 232},
      {55, 232, P, {Hide(), Send4020(55), Mark(56), Story(18)}, kKeep, 233},
      {55, 233, P, {Finish()}},
      {56, 250, S, {CloseList(), MainBack(kMainShown), Story(21)}, 56, 251},
      {56, 251, P, {Row(220)}, kKeep, 252},
      {56, 252, W, {NextRow()}, kKeep, 253},
      {56, 253, P, {Hide(), Story(22), Send4020(56), Mark(57)}, kKeep, 254},
      {56, 254, P, {Finish()}},
      {57, 260, S, {Save(57, 260), CloseList(), MainBack(kMainShown), Story(23)}, 57, 261},
      {57, 261, P, {Row(230)}, kKeep, 262},
      {57, 262, W, {NextRow()}, kKeep, 263},
      {57, 263, P, {NextRow()}, kKeep, 264},
      {57, 264, P, {Hide(), Story(24)}, kKeep, 265},
      {57, 265, P, {Finish()}},
      {58, 270, S, {Save(58, 270), CloseList(), MainBack(kMainShown), Story(25)}, 58, 271},
      {58, 271, P, {Row(240)}, kKeep, 272},
      {58, 272, W, {NextRow()}, kKeep, 273},
      {58, 273, P, {NextRow()}, kKeep, 274},
      {58, 274, P, {Finish(), Send4020(58), Mark(59)}},
      {59, 320, S, {Hide(), Save(59, 320), CloseList(), MainBack(kMainShown), Story(31)}, 59, 321},
      {59, 321, P, {Row(290)}, kKeep, 322},
      {59, 322, W, {NextRow()}, kKeep, 323},
      {59, 327, W, {NextRow()}, kKeep, 328},
      {59, 331, P, {Send4020(59), Mark(60), Finish()}},
      {60, 280, S, {Save(60, 280), CloseList(), MainBack(kMainShown), Story(26)}, 60, 281},
      {60, 281, P, {Row(250)}, kKeep, 282},
      {60, 282, W, {NextRow()}, kKeep, 283},
      {60, 283, P, {NextRow()}, kKeep, 284},
      {60, 284, P, {Finish(), Send4020(60), Mark(61)}},
      {61, 290, S, {Save(61, 290), CloseList(), MainBack(kMainShown), Story(27)}, 61, 291},
      {61, 291, P, {Row(260)}, kKeep, 292},
      {61, 292, W, {NextRow()}, kKeep, 293},
      {61, 293, P, {NextRow()}, kKeep, 294},
      {61, 294, P, {Finish(), Send4020(61), Mark(guide::kLevelGuidesDone)}},

      // The branch guides.
      {100, 240, S, {Save(100, 240), CloseList(), MainBack(kMainShown), Story(19)}, 100, 241},
      {100, 241, P, {Row(210)}, kKeep, 242},
      {100, 242, S | P | W, {Row(211)}, kKeep, 243},
      {100, 243, P, {NextRow()}, kKeep, 244},
      {100,
       244,
       P,
       {Hide(), Story(20), Send4021(guide::kAllianceBranchBit), Bits(guide::kAllianceBranchBit)},
       kKeep,
       245},
      {100, 245, P, {Finish()}},
      {103, 370, S, {Save(103, 370), Row(320)}, kKeep, 371},
      {103, 371, P, {NextRow()}, kKeep, 372},
      {103, 372, P, {Bits(guide::kGeneralsBranchBit), Send4021(guide::kGeneralsBranchBit), Finish()}},
  };
  // Line 59's runs of "row +1" steps.
  for (int32_t step : {323, 324, 325, 326, 328, 329, 330}) t.push_back({59, step, P, {NextRow()}, kKeep, step + 1});
  return t;
}

// Pairs a line with the step StartLine enters it at.
struct FirstStepRow {
  int32_t line, step;
};
constexpr FirstStepRow kFirstSteps[] = {
    {0, 0},    {1, 0},    {11, 0},   {2, 10},   {3, 20},   {4, 30},    {5, 50},    {6, 60},
    {7, 70},   {8, 80},   {9, 90},   {10, 100}, {12, 110}, {13, 120},  {14, 130},  {15, 140},
    {16, 150}, {50, 350}, {51, 200}, {52, 210}, {53, 220}, {54, 310},  {55, 230},  {56, 250},
    {57, 260}, {58, 270}, {59, 320}, {60, 280}, {61, 290}, {100, 240}, {103, 370},
};
constexpr int32_t kAllianceEntryLine = 101, kAllianceEntryStep = 242;

// Single row ids, not the starts of ranges: 170 is listed, but 171 and 180 are not.
constexpr int32_t kMaskRows[] = {10,  20,  50,  70,  80,  90,  105, 130, 150, 160,
                                 170, 190, 200, 210, 220, 230, 240, 250, 260, 270};

// MainCityPanel is absent, so CloseList leaves the city in place. Some names, such as PanelArena,
// occur more than once, so ClosePanel must accept a name that has already been closed.
constexpr std::string_view kGuidePanels[] = {
    "PanelDailyQuest",
    "PanelChapterStages",
    "PanelStageDetail",
    "PanelCampaignChapters",
    "PanelStageSweep",
    "PanelGetRewardsShow",
    "PanelPartnerMenu",
    "PanelPartnerList",
    "PanelHeroEquipShow",
    "PanelPartnerDevelop",
    "PanelBag",
    "PanelArenaRankReward",
    "PanelArenaScoreReward",
    "PanelArena",
    "PanelChargeShop",
    "PanelFirstCharge",
    "PanelGetRewardsShow",
    "PanelChat",
    "PanelRecruitHall",
    "PanelChapterSelect",
    "PanelChargeShop",
    "PanelVipUnlocks",
    "PanelFormationMenu",
    "PanelRecruitHall",
    "PanelRecruit",
    "PanelShop",
    "PanelAllyMain",
    "PanelAllyWarHome",
    "PanelKingElection",
    "PanelArena",
    "PanelChallengeHub",
    "PanelDailyQuest",
    "PanelMail",
    "PanelFriends",
    "PanelRefreshShop",
    "PanelHuoDongSystem",
    "PanelLeaderGrowth",
    "PanelRetentionEvent",
    "PanelRanking",
    "PanelWhackAMole",
    "PanelWorldBoss",
    "PanelKingElection",
    "PanelWeeklyEvents",
    "PanelHeroTrainingShow",
    "PanelChallengeTiers",
    "PanelAllServerHunt",
    "PanelShipVoyage",
    "PanelAllyQuest",
    "PanelRobbery",
    "PanelRankedSeason",
    "PanelStoneBattle",
    "PanelStoneChapter",
    "PanelHeroGems",
    "PanelGemInlay",
    "PanelGemCompose",
    "PanelGuideExtra",
};

// Days are counted in UTC+8, so a new day begins at 16:00 UTC whatever the device's time zone.
constexpr int64_t kUtc8Seconds = 8 * 3600;
constexpr int64_t kDaySeconds = 86400;

}  // namespace

// Built on the first call and never changed afterwards. FindStep hands out pointers into this
// vector and Run holds one while its ops may start another line, so the table must not be modified
// or rebuilt at run time.
const std::vector<StepRow>& StepTable() {
  static const std::vector<StepRow> table = BuildTable();
  return table;
}

// The first match in table order wins. A line and step may appear twice if the triggers differ, as
// (2, 12) does for the player and for waiting; a second row sharing a trigger would never be
// reached.
const StepRow* FindStep(int32_t line, int32_t step, Trigger trigger) {
  for (const StepRow& row : StepTable())
    if (row.line == line && row.step == step && (row.triggers & trigger) != 0) return &row;
  return nullptr;
}

// An empty result means the line cannot be started by number; StartLine then returns without
// running a step.
std::optional<int32_t> FirstStep(int32_t line) {
  for (const auto& first : kFirstSteps)
    if (first.line == line) return first.step;
  return std::nullopt;
}

// A linear search, so kMaskRows need not stay sorted.
bool KeepsMask(int32_t row) {
  return std::find(std::begin(kMaskRows), std::end(kMaskRows), row) != std::end(kMaskRows);
}

// The span views an array with static storage, so callers may keep it for the life of the program.
std::span<const std::string_view> GuidePanels() {
  return kGuidePanels;
}

// Counts calendar days, not 24-hour periods, and starts at 1. An account created at second 57599
// is on local day 0 and second 57600 falls on day 1, so one second later the age is already 2. The
// absolute difference keeps the result at 1 or more even if the clock is behind the creation time.
int32_t AccountAgeDays(int64_t createTime, int64_t nowSeconds) {
  auto day = [](int64_t seconds) {
    const int64_t local = seconds + kUtc8Seconds;
    // Rounds down for negative times as well, where plain division would round towards zero: local
    // -1 has remainder 86399, giving -86400 / 86400 = -1 rather than 0.
    return (local - ((local % kDaySeconds) + kDaySeconds) % kDaySeconds) / kDaySeconds;
  };
  return static_cast<int32_t>(std::llabs(day(nowSeconds) - day(createTime)) + 1);
}

// Sets the running flag and enters the line at its first step, running that step at once. For a
// line without a first step the flag and line_ still change, but step_ keeps its old value and no
// row runs.
void TutorialMachine::StartLine(int32_t line) {
  line_ = line;
  world_.SetInt(kTutorialRunning, guide::LineRuns(line) ? 1 : 0);
  if (line == kAllianceEntryLine) {
    line_ = 100;
    step_ = kAllianceEntryStep;
  } else if (auto first = FirstStep(line)) {
    step_ = *first;
  } else {
    return;
  }
  // Makes the NextTutorial call below use kStart instead of kPlayer.
  started_ = true;
  NextTutorial();
}

// Serves two callers, told apart by started_. The flag is cleared before anything runs, so one
// start gives one kStart pass and later calls count as the player's.
void TutorialMachine::NextTutorial() {
  // StartLine's own call runs the line's first step; a panel's call runs the player's row.
  const Trigger trigger = started_ ? kStart : kPlayer;
  started_ = false;
  if (trigger == kStart && !FindStep(line_, step_, kStart)) return Run(kPlayer);
  Run(trigger);
}

// Advances only if the current step has a kWait row. At (0, 2) this moves on while a player's call
// is ignored; at (0, 1) it is the other way round.
void TutorialMachine::ContinueWaitingStep() {
  Run(kWait);
}

void TutorialMachine::DelayedStep() {
  Run(kDelayed);
}

// Applies the ops first and moves the position last, so ops still see the old line_ and step_. It
// can be re-entered: LevelNext and Interlude may start another line, whose first step runs
// completely inside this call.
void TutorialMachine::Run(Trigger trigger) {
  const StepRow* row = FindStep(line_, step_, trigger);
  if (!row) return;
  // Remembered so that a change made by a nested start can be recognised after the ops have run.
  const int32_t line = line_, step = step_;
  started_ = false;
  bool lineStarted = false;
  for (const Op& op : row->ops) {
    // Only these two ops can hand over to another line. Finish also changes line_, but the row's
    // own next values still apply after it.
    if (op.effect == Effect::LevelNext || op.effect == Effect::Interlude) lineStarted = true;
    // A refused guard leaves the position untouched, so the same step can be tried again by a
    // later call.
    if (!Apply(op)) return;
  }
  // A row that handed over to another line (a level guide, the interlude) leaves the state that line set.
  if (lineStarted && (line_ != line || step_ != step)) return;
  // Overrides what an op put in line_; with kKeep, the finished line set by FinishGuide stands.
  if (row->nextLine != kKeep) line_ = row->nextLine;
  if (row->nextStep != kKeep) step_ = row->nextStep;
}

// Carries out one op and returns false only when OnlyWhenLine refuses. A Finish does not stop the
// list: in `{Finish(), Send4020(58), Mark(59)}` the message and the mark still follow.
bool TutorialMachine::Apply(const Op& op) {
  switch (op.effect) {
    case Effect::Row:
      ShowRow(op.a);
      break;
    case Effect::NextRow:
      ShowRow(0);
      break;
    case Effect::Hide:
      HideStep();
      break;
    case Effect::NoMask:
      HideMask();
      break;
    case Effect::MaskShown:
      world_.ShowMask(true);
      break;
    case Effect::Story:
      world_.PlayStory(op.a);
      break;
    case Effect::Save:
      SaveProgress(op.a, op.b);
      break;
    case Effect::StepIs:
      world_.SetInt(kTutorialStep, op.a);
      break;
    case Effect::LineIs:
      world_.SetInt(kTutorialLine, op.a);
      break;
    case Effect::Close:
      world_.ClosePanel(op.name);
      break;
    case Effect::MainBack:
      if (op.a == kMainShown ? world_.PanelShown(panel::MainCityPanel) : world_.PanelCached(panel::MainCityPanel))
        world_.CallPanel(panel::MainCityPanel, "RestoreMain", {});
      world_.ShowMainLayer(true);
      break;
    case Effect::RestoreMain:
      if (op.a == kMainShown ? world_.PanelShown(panel::MainCityPanel) : world_.PanelCached(panel::MainCityPanel))
        world_.CallPanel(panel::MainCityPanel, "RestoreMain", {});
      break;
    case Effect::ShowMain:
      world_.ShowMainLayer(true);
      break;
    case Effect::HideMain:
      world_.ShowMainLayer(false);
      break;
    case Effect::NormalMusic:
      world_.PlayNormalMusic();
      break;
    case Effect::CloseList:
      CloseGuidePanels();
      break;
    case Effect::LevelNext:
      if (!StartPendingLevelGuide()) {
        if (op.a != -1) SaveProgress(op.a, op.b);
        FinishGuide();
      }
      break;
    case Effect::Send4014:
      world_.Send(kSendStep, op.a);
      break;
    case Effect::Send4020:
      world_.Send(kSendLevelStep, op.a);
      break;
    case Effect::Send4021:
      world_.Send(kSendBranchStep, op.a);
      break;
    case Effect::Mark:
      // The level serves only as a test that account data is present; its value is not used. The
      // mark written is usually the next level guide's line, which StartPendingLevelGuide reads
      // back to choose what is due.
      if (world_.AccountInt(kLevel)) world_.SetAccountCounter(guide::kLevelGuideMarkEntry, op.a);
      break;
    // Reads the counter and adds the bit, so branches already recorded stay set. If the counter is
    // absent nothing is written.
    case Effect::Bits:
      if (auto bits = world_.AccountCounter(guide::kBranchGuideBitsEntry))
        world_.SetAccountCounter(guide::kBranchGuideBitsEntry, *bits | op.a);
      break;
    case Effect::Open:
      world_.OpenPanel(op.name, static_cast<float>(op.b), op.a);
      break;
    case Effect::CitySetData:
      // The city keeps the panel stack the guide opens over it: it is opened first when a login left it unbuilt.
      if (!world_.PanelShown(panel::MainCityPanel)) world_.OpenPanel(panel::MainCityPanel, 0, 0);
      world_.CallPanel(panel::MainCityPanel, "SetData", {std::string(op.name)});
      break;
    case Effect::CityOpened:
      world_.CallPanel(panel::MainCityPanel, "OnSubPanelOpened", {std::string(op.name)});
      break;
    case Effect::CallDelayed:
      world_.CallDelayed(op.name, static_cast<float>(op.b) / 10.0f);
      break;
    case Effect::BattleDelayed:
      world_.CallBattle(op.name, static_cast<float>(op.b) / 10.0f);
      break;
    case Effect::Battle:
      world_.CallBattle(op.name, 0);
      break;
    case Effect::Finish:
      FinishGuide();
      break;
    case Effect::FinishAtLine9:
      FinishAtLine9();
      break;
    case Effect::OnlyWhenLine:
      return world_.GetInt(kTutorialLine) == op.a;
    case Effect::Interlude:
      if ((world_.ServerSwitchBits() & 2) != 0 && GetAccountAgeDays() < 10) {
        HideStep();
        SaveProgress(11, 0);
        ShowRow(940);
        line_ = 11;
        step_ = 1;
      } else {
        world_.Send(kSendStep, 12);
        if (!StartPendingLevelGuide()) FinishGuide();
      }
      break;
    case Effect::ChapterSelect:
      if (!world_.PanelShown(kChapterSelect)) {
        world_.OpenPanel(kChapterSelect, -25, 0);
        world_.CallPanel(panel::MainCityPanel, "SetData", {std::string(kChapterSelect)});
      }
      // After the close is reported, SetData names the chapter selection again, so it is the last
      // panel given to the city.
      if (world_.PanelCached(kCampaignChapters)) {
        world_.ClosePanel(kCampaignChapters);
        world_.CallPanel(panel::MainCityPanel, "OnSubPanelClosed", {std::string(kCampaignChapters)});
        world_.CallPanel(panel::MainCityPanel, "SetData", {std::string(kChapterSelect)});
      }
      break;
  }
  return true;
}

// A non-zero argument picks that row; 0 continues from row_, so after row 30 the world receives
// (0, 31). Both values are passed, which lets the world tell a continued row from a named one.
void TutorialMachine::ShowRow(int32_t argument) {
  world_.ShowMask(true);
  row_ = argument != 0 ? argument : row_ + 1;
  world_.ShowRow(argument, row_);
}

// Hides the step but leaves the mask on, so the screen stays covered between steps unless NoMask
// follows.
void TutorialMachine::HideStep() {
  world_.ShowStep(false);
  world_.ShowMask(true);
}

void TutorialMachine::HideMask() {
  world_.ShowMask(false);
}

// Clears the running flag and parks line_ on the finished line. The stored line and step are left
// alone, so anything to be recorded must be saved separately.
void TutorialMachine::FinishGuide() {
  world_.SetInt(kTutorialRunning, 0);
  HideStep();
  line_ = guide::kFinishedLine;
  // Must follow HideStep, which has just switched the mask on.
  world_.ShowMask(false);
}

void TutorialMachine::FinishAtLine9() {
  SaveProgress(9, 90);
  FinishGuide();
}

void TutorialMachine::SaveProgress(int32_t line, int32_t step) {
  world_.SetInt(kTutorialLine, line);
  world_.SetInt(kTutorialStep, step);
}

// Returns true if a level guide was started, in which case line_ and step_ already belong to it.
// Without a known level nothing starts; a missing mark counts as 0.
bool TutorialMachine::StartPendingLevelGuide() {
  const auto level = world_.AccountInt(kLevel);
  if (!level) return false;
  const auto line = guide::DueLevelGuide(world_.AccountCounter(guide::kLevelGuideMarkEntry).value_or(0), *level);
  if (!line) return false;
  StartLine(*line);
  return true;
}

int32_t TutorialMachine::GetAccountAgeDays() {
  const auto created = world_.AccountInt(kCreateTime);
  if (!created) return 0;
  // Going through uint32_t keeps a creation time above the signed 32-bit range positive:
  // -2147483648 is read as 2147483648.
  return AccountAgeDays(static_cast<uint32_t>(*created), world_.NowSeconds());
}

void TutorialMachine::CloseGuidePanels() {
  for (std::string_view name : GuidePanels()) world_.ClosePanel(name);
}

void TutorialMachine::FinishLine16IfPending() {
  if (world_.GetInt(kTutorialLine) == 16 && (step_ == 151 || step_ == 152)) FinishGuide();
}

}  // namespace game::campaign::tutorial
