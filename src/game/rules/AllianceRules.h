// The alliance's record members, rights, costs and sort keys: what the client's panels and the stack both decide by.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game::rules::ally {

// Command codes: requests of family 5000 (and the card and quest refresh), and the subFunc of their replies.
namespace cmd {
inline constexpr int32_t kRequestMyAlly = 5001;
inline constexpr int32_t kRequestAllySkillLearn = 5003;
inline constexpr int32_t kRequestAllyLogs = 5005;
inline constexpr int32_t kRequestJoinAlly = 5007;
inline constexpr int32_t kRequestAllyApplicants = 5009;
inline constexpr int32_t kRequestChangeAllyPosition = 5011;
inline constexpr int32_t kRequestAllyList = 5013;
inline constexpr int32_t kAnswerAllyApplication = 5015;
inline constexpr int32_t kSetAllySettings = 5017;
inline constexpr int32_t kRequestKickAllyMember = 5019;
inline constexpr int32_t kSendAllyMessage = 5021;
inline constexpr int32_t kRequestCreateAlly = 5022;
inline constexpr int32_t kRequestLeaveAlly = 5023;
inline constexpr int32_t kRequestAllyBossDamageReward = 5025;
inline constexpr int32_t kRequestAllyBossKillReward = 5027;
inline constexpr int32_t kRequestAppointAllyOffice = 5029;
inline constexpr int32_t kRequestAllyCityRecall = 5031;
inline constexpr int32_t kRequestAllyLeaderTakeover = 5032;
inline constexpr int32_t kRequestAllyCard = 4030;
inline constexpr int32_t kRequestAllyQuestRefresh = 1409;
inline constexpr int32_t kCB_AllyMembers = 5002;
inline constexpr int32_t kCB_AllySkillLearn = 5004;
inline constexpr int32_t kCB_AllyLogs = 5006;
inline constexpr int32_t kCB_AllyApplicants = 5010;
inline constexpr int32_t kCB_AllyPositionChange = 5012;
inline constexpr int32_t kCB_AllyList = 5014;
inline constexpr int32_t kCB_AllyApplyAnswer = 5016;
inline constexpr int32_t kCB_AllySettingsSaved = 5018;
inline constexpr int32_t kCB_AllyMemberKicked = 5020;
inline constexpr int32_t kCB_AllyLeft = 5024;
inline constexpr int32_t kCB_AllyBossDamageReward = 5026;
inline constexpr int32_t kCB_AllyBossKillReward = 5028;
inline constexpr int32_t kCB_AllyOfficeChange = 5030;
inline constexpr int32_t kCB_AllyDailyAction = 5033;
inline constexpr int32_t kCB_AllyQuestRefresh = 1410;  // in family 1400
}  // namespace cmd

// The alliance record ("Ally"; the client stores it as AllyRecord).
namespace field {
inline constexpr std::string_view allyUID = "allyUID";  // the alliance's number
inline constexpr std::string_view Name = "Name";
inline constexpr std::string_view serverId = "serverId";
inline constexpr std::string_view LV = "LV";
inline constexpr std::string_view leaderName = "leaderName";
inline constexpr std::string_view memberCount = "memberCount";
inline constexpr std::string_view memberLimit = "memberLimit";
inline constexpr std::string_view progressValue = "progressValue";
inline constexpr std::string_view progressLimit = "progressLimit";
inline constexpr std::string_view notice = "notice";
inline constexpr std::string_view innerNotice = "innerNotice";
inline constexpr std::string_view qqGroup = "qqGroup";
inline constexpr std::string_view weChat = "weChat";
inline constexpr std::string_view flagId = "flagId";
inline constexpr std::string_view joinFlags = "joinFlags";  // bit 0: applications wait for approval
inline constexpr std::string_view allyFlags = "allyFlags";  // bit 0: applicants are waiting
inline constexpr std::string_view officeMask = "officeMask";
inline constexpr std::string_view listRank = "listRank";
inline constexpr std::string_view listSortKey = "listSortKey";
inline constexpr std::string_view bosses = "bosses";  // three ints a boss: id, hit points left, maximum
inline constexpr std::string_view skillBonusPercent = "skillBonusPercent";
// The member record ("AllyMember"; the player's own is AllyMemberRecord).
inline constexpr std::string_view memberPlayerId = "memberPlayerId";
inline constexpr std::string_view name = "name";
inline constexpr std::string_view level = "level";
inline constexpr std::string_view position = "position";
inline constexpr std::string_view office = "office";
inline constexpr std::string_view online = "online";
inline constexpr std::string_view OfflineTime = "OfflineTime";
inline constexpr std::string_view offlineStamp = "offlineStamp";
inline constexpr std::string_view statA = "statA";  // contribution of the week
inline constexpr std::string_view statB = "statB";  // contribution in all
inline constexpr std::string_view statC = "statC";  // power
inline constexpr std::string_view SortName = "SortName";
inline constexpr std::string_view bossDamage = "bossDamage";
inline constexpr std::string_view allySkills = "allySkills";  // three ints a skill: id, level, experience
// The area of the city the member is posted to in the alliance war; 0 when none.
inline constexpr std::string_view cityArea = "cityArea";
// The applicant record.
inline constexpr std::string_view playerName = "playerName";
inline constexpr std::string_view power = "power";
inline constexpr std::string_view camp = "camp";
inline constexpr std::string_view applicantVip = "applicantVip";
inline constexpr std::string_view applicantHead = "applicantHead";
// The log record.
inline constexpr std::string_view CreateTime = "CreateTime";
inline constexpr std::string_view logText = "logText";
}  // namespace field

// Positions: 0 leader, 1 deputy, 2..5 ranks; offices 1..12 live in "office".
inline constexpr int32_t kLeader = 0;
inline constexpr int32_t kDeputy = 1;
inline constexpr int32_t kLowestRank = 5;
inline constexpr int32_t kOfficeCount = 12;
inline constexpr int32_t kOfficeAction = 6;  // the position dialog's code that opens the office chooser

inline constexpr int32_t kCreateDiamonds = 500;
inline constexpr size_t kNameMinCharacters = 2;
inline constexpr size_t kNameMaxCharacters = 12;
inline constexpr size_t kNoticeMaxCharacters = 60;
inline constexpr size_t kContactMaxCharacters = 20;
inline constexpr int32_t kFlagCount = 12;
inline constexpr int32_t kMemberLimit = 30;
inline constexpr int32_t kMembersPerPage = 20;
inline constexpr int32_t kMaxMemberPages = 10;  // the client stops gathering member pages after this many
inline constexpr int32_t kLevelToEnter = 20;
inline constexpr int32_t kLevelCount = 8;  // alliance levels whose experience is ST_Exp "level_801".."level_808"
inline constexpr int64_t kTakeoverOfflineSeconds = 3 * 86400;
inline constexpr int32_t kMaxLogs = 50;

// Daily counters of the account.
inline constexpr int32_t kBossChallengesCounter = 27;
inline constexpr int32_t kDamageClaimsCounter = 28;
inline constexpr int32_t kKillClaimsCounter = 29;
inline constexpr int32_t kQuestRefreshCounter = 30;
inline constexpr int32_t kQuestsDoneCounter = 40;
inline constexpr int32_t kBossChallengesPerDay = 3;
inline constexpr int32_t kQuestsPerDay = 10;
inline constexpr int32_t kBossBattleType = 4;  // the server-run fight family's alliance boss

// Skills: eight, ids 801..808; experience bought with the contribution item or coins at one rate.
inline constexpr int32_t kFirstSkill = 801;
inline constexpr int32_t kSkillCount = 8;
inline constexpr int32_t kContributionItem = 4105;
inline constexpr int64_t kExperiencePerContribution = 5;
inline constexpr int64_t kCoinsPerExperience = 10000;
// "useMoney" codes of 5003: 0 contribution, 1 and 10 that many units of coins, 255 as much as is needed.
inline constexpr int32_t kTrainContribution = 0;
inline constexpr int32_t kTrainMax = 255;

// Characters of a UTF-8 text (malformed bytes count one each).
size_t CharacterCount(std::string_view text);
bool NameLengthFits(std::string_view name);

bool MayManage(int32_t position);  // settings, texts, auto-accept, applications, offices
// A kick: from position 3 or lower, of a member of a higher number; the leader is never kicked.
bool MayKick(int32_t actor, int32_t target);
// Giving `target` the position `code` (0..5) or an office (kOfficeAction): the refusal's message key, or none.
std::optional<std::string_view> PositionRefusal(int32_t actor, int32_t target, int32_t targetOffice, int32_t code);

// A member's figures that the sort keys read.
struct SortFields {
  int32_t uid = 0, position = 0, level = 0, statA = 0, statB = 0, statC = 0, online = 0, offlineStamp = 0;
};
inline constexpr int32_t kDefaultSort = 12;
// The "SortName" of sort mode 0..12 (12: the default order's key); written into `out` (kept, so no allocation once
// it has grown).
void SortName(int32_t mode, const SortFields& member, std::string& out);
// The header's next mode from the current one (headers 1..6); the current mode when the header is unknown.
int32_t NextSortMode(int32_t header, int32_t mode);
// Members in display order of `mode`: indexes into `members`. The default order puts `ownUid` first, then online
// members by position, then offline ones by position, equal positions by id.
std::vector<size_t> SortOrder(int32_t mode, const std::vector<SortFields>& members, int32_t ownUid);

// Paid quest refreshes: 1000 coins, then 1500, 3000, 5500 ...
int64_t QuestRefreshPrice(int32_t refreshesToday);

// One skill's state and what training asks.
struct SkillState {
  int32_t level = 0;
  int64_t experience = 0, need = 0;  // need: experience to leave the level (ST_Exp)
};
struct Holdings {
  int32_t playerLevel = 0, allyLevel = 0;
  int64_t coins = 0, contribution = 0;
};
int32_t SkillPlayerLevelNeeded(int32_t level);
int32_t SkillAllyLevelNeeded(int32_t level);
bool SkillTrainable(const SkillState& skill, const Holdings& held);
// What a train of `code` spends: contribution items and coins, and the experience it gives (0 when it cannot).
struct TrainCost {
  int64_t contribution = 0, coins = 0, experience = 0;
};
TrainCost TrainingCost(const SkillState& skill, const Holdings& held, int32_t code);

// Boss n (from 1) of the alliance's boss list: its remaining hit points; 0 for n below 1, none past the list's end
// (the list is read to its last whole triple).
std::optional<int64_t> BossHp(const std::vector<int64_t>& bosses, int32_t n);
std::optional<int64_t> BossMaxHp(const std::vector<int64_t>& bosses, int32_t n);
// Hit points over the maximum; 0 when the maximum is 0 or the boss is outside the list.
double BossHpFraction(const std::vector<int64_t>& bosses, int32_t n);
// Fightable: hit points left and the boss before it dead.
bool BossOpen(const std::vector<int64_t>& bosses, int32_t n);
// The first boss with hit points left (the number of bosses when all are dead).
int32_t CurrentBoss(const std::vector<int64_t>& bosses);

}  // namespace game::rules::ally
