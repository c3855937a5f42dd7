// Names the fight shares with the scene, the server and the data: tables, columns, record and store keys.
#pragma once

#include "game/rules/CommandIds.h"

namespace game::battle::keys {

// The battle scene's template (of class BattleField), by which every panel finds the scene.
inline constexpr const char* kSceneTemplate = "PanelBattle";

// Data tables.
inline constexpr const char* kBattleTable = "ST_Battle";
inline constexpr const char* kCharTable = "ST_Char";
inline constexpr const char* kItemTable = "ST_Item";
inline constexpr const char* kSkillTable = "ST_Skill";
inline constexpr const char* kBuffTable = "ST_Buff";

// Values of the shared typed store.
inline constexpr const char* kBattleWaitTimer = "battleWaitTimer";
inline constexpr const char* kBattleClock = "battleClock";
inline constexpr const char* kAutoBattle = "autoBattle";
inline constexpr const char* kSceneReady = "sceneReady";
inline constexpr const char* kPlayerRecord = "playerRecord";
inline constexpr const char* kBeginValue = "beginValue";
// The highest normal and elite stages reached, as the chapter sync writes them.
inline constexpr const char* kStageProgress = "highestNormalStage";
inline constexpr const char* kStageProgressAlt = "highestEliteStage";
inline constexpr const char* kReportCheckValue = "reportCheckValue";
inline constexpr const char* kBattleFlagA = "battleFlagA";
inline constexpr const char* kBattleFlagB = "battleFlagB";
inline constexpr const char* kCurrentRecord = "currentRecord";

// Actor record fields.
inline constexpr const char* kCharId = "charId";
inline constexpr const char* kPosition = "position";
inline constexpr const char* kHp = "hp";
inline constexpr const char* kMaxHp = "maxHp";
inline constexpr const char* kRage = "rage";
inline constexpr const char* kComboEnergy = "comboEnergy";
inline constexpr const char* kLevel = "level";
inline constexpr const char* kActionState = "actionState";
inline constexpr const char* kExtraActionSkill = "extraActionSkill";
inline constexpr const char* kExtraActionLevel = "extraActionLevel";
inline constexpr const char* kUseAlternateNext = "useAlternateNext";
inline constexpr const char* kNormalSkillId = "normalSkillId";
inline constexpr const char* kAlternateSkillId = "alternateSkillId";
inline constexpr const char* kAlternateSkillLevel = "alternateSkillLevel";
inline constexpr const char* kRageSkillId = "rageSkillId";
inline constexpr const char* kRageSkillLevel = "rageSkillLevel";
inline constexpr const char* kComboSkillId = "comboSkillId";
inline constexpr const char* kComboSkillLevel = "comboSkillLevel";
inline constexpr const char* kComboPartnerIds = "comboPartnerIds";
inline constexpr const char* kComboPartners = "comboPartners";
inline constexpr const char* kBuffs = "buffs";
inline constexpr const char* kStartBuffIds = "startBuffIds";
inline constexpr const char* kStartBuffLevels = "startBuffLevels";
inline constexpr const char* kExtraAttribute = "extraAttribute";
// attribute1 .. attribute9 are "attribute" + the digit.
inline constexpr const char* kAttributePrefix = "attribute";

// Buff instance fields.
inline constexpr const char* kBuffId = "buffId";
inline constexpr const char* kTurnsLeft = "turnsLeft";

// Display record fields.
inline constexpr const char* kTimeMs = "timeMs";
inline constexpr const char* kTurn = "turn";
inline constexpr const char* kNumberTargets = "numberTargets";
inline constexpr const char* kNumberAmounts = "numberAmounts";
inline constexpr const char* kNumberKinds = "numberKinds";
inline constexpr const char* kBuffsAdded = "buffsAdded";
inline constexpr const char* kBuffsRemoved = "buffsRemoved";
inline constexpr const char* kBuffsAddedBy = "buffsAddedBy";
inline constexpr const char* kBuffsRemovedBy = "buffsRemovedBy";
inline constexpr const char* kRageChanges = "rageChanges";
inline constexpr const char* kComboChanges = "comboChanges";
inline constexpr const char* kActorPosition = "actorPosition";
inline constexpr const char* kSkillId = "skillId";
inline constexpr const char* kShownBuffId = "shownBuffId";
inline constexpr const char* kRecordKind = "recordKind";
inline constexpr const char* kBossEffect = "bossEffect";
inline constexpr const char* kPlaceFlag = "placeFlag";
inline constexpr const char* kAttackerRevived = "attackerRevived";
// Optional on server records: item ids the first target drops.
inline constexpr const char* kDropItems = "dropItems";

// Server fight messages: the record group, its replay flag and each record's field mask.
inline constexpr const char* kNetGroup = "NetGroup";
inline constexpr const char* kReplay = "replay";
inline constexpr const char* kFieldMask = "PRCMask";
// A server new-wave message: the next wave's fighters and the wave record.
inline constexpr const char* kNewWaveFighters = "rightActorInfos";
inline constexpr const char* kNewWaveRecord = "turnInfoNewWave";

// The stage result record ("resultInfo" of the report's reply) as the scene shows it.
inline constexpr const char* kResultInfo = "resultInfo";
inline constexpr const char* kIsLose = "isLose";
inline constexpr const char* kEndAtOnce = "endAtOnce";
inline constexpr const char* kStars = "stars";
inline constexpr const char* kRewardAmount1 = "rewardAmount1";
inline constexpr const char* kRewardAmount2 = "rewardAmount2";
inline constexpr const char* kGeneralExpGain = "generalExpGain";
inline constexpr const char* kLevelUpGenerals = "levelUpGenerals";
inline constexpr const char* kDropCounts = "dropCounts";
inline constexpr const char* kResultPoints = "resultPoints";
inline constexpr const char* kResultExpGain = "resultExpGain";
inline constexpr const char* kResultLevel = "resultLevel";
inline constexpr const char* kResultExp = "resultExp";

// Stage tables the stack and the scene read beyond the engine's.
inline constexpr const char* kNpcTeamTable = "ST_NpcTeam";
inline constexpr const char* kExpTable = "ST_Exp";
inline constexpr const char* kHeTiJiTable = "ST_HeTiJi";
inline constexpr const char* kChapterTable = "ST_Chapter";
// The fights' story lines: a line's "voice" is kStoryLineVoicePrefix + its id, spoken by the content generator from
// the line's Chinese text.
inline constexpr const char* kStoryLineTable = "ST_StoryLine";
inline constexpr const char* kStoryLineText = "text";
inline constexpr const char* kStoryLineVoice = "voice";
inline constexpr const char* kStoryLineVoicePrefix = "voice_line_";

// Fighter record fields only the scene reads (how a fighter looks and what it drops).
inline constexpr const char* kQuality = "quality";
inline constexpr const char* kStarValue = "starValue";
inline constexpr const char* kLookLevel = "lookLevel";
inline constexpr const char* kWeaponForm = "weaponForm";
inline constexpr const char* kSkinLevel = "skinLevel";
inline constexpr const char* kAppearance = "appearance";
inline constexpr const char* kDrops = "drops";

// Fighter record fields only the scene writes or keeps.
inline constexpr const char* kComboGlow = "comboGlow";      // an object shown and hidden with the fighter
inline constexpr const char* kActor = "actor";              // the fighter's behaviour on the field
inline constexpr const char* kComboEffect = "comboEffect";  // the burst left by the last combination button
inline constexpr const char* kGeneralQuality = "generalQuality";
inline constexpr const char* kWeaponLookLevel = "weaponLookLevel";

// Result report.
inline constexpr int kReportFunc = rules::Func::kStageFightReport;
inline constexpr int kStageFightFunc = rules::ReplyFunc::kCB_EnterPve;
inline constexpr int kReportReplyFunc = rules::ReplyFunc::kCB_PveResult;
// The report's engine inputs, (step, kind, value) triples after the digest.
inline constexpr const char* kReportInputs = "inputs";
// The digest prefix shared with the server; a setting, this is its default.
inline constexpr const char* kDefaultDigestPrefix = "x";

}  // namespace game::battle::keys
