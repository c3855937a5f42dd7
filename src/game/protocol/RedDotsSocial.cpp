// Friend counters, the quest-reward pokes and the six alliance checks.
#include <algorithm>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/protocol/HomeKeys.h"
#include "game/protocol/RedDotsCommon.h"
#include "game/rules/AllianceRules.h"
#include "game/rules/GrowthQuestRules.h"
#include "game/rules/QuestRules.h"

namespace game::protocol {

using core::Value;
using net::DynNetObject;
namespace rec = reddot::rec;

// Computes the red-dot flags and counters for friends, quests and the alliance, and publishes the
// work as named operations on the process network. RegisterSocialRedDots builds one shared
// SocialRedDots, whose Register hands that object to the operations as handlers. Each handler
// reads records and table cells through the shared context, decides, and writes the result back
// through it. The alliance checks also return their answer, and first need both the alliance and
// the member record. Boss states come from one flat list, read by AllyBossState for the checks and
// for the operation that takes a list.
std::optional<int32_t> AllyBossState(const Value& bosses, int32_t n) {
  if (n <= 0) return 0;
  if (!bosses.IsList()) return std::nullopt;
  // Each boss takes three entries and the state is the middle one: boss 1 reads index 1, boss 2
  // index 4, boss 3 index 7. The subtraction cannot wrap, because n is at least 1 here.
  size_t index = 3 * static_cast<size_t>(n) - 2;
  if (index >= bosses.AsList().size()) return std::nullopt;
  return DynNetObject::ToInt(bosses.AsList()[index]).value_or(0);
}

namespace {

class SocialRedDots {
 public:
  explicit SocialRedDots(std::shared_ptr<RedDotContext> context) : ctx_(std::move(context)) {}

  // The handlers capture the shared pointer, not a bare this, so the object lives as long as an
  // operation still holds it.
  void Register(const std::shared_ptr<SocialRedDots>& self) {
    ProcessNetwork& pn = ctx_->pn();
    pn.RegisterOperation("RefreshFriendCounters", [self] { self->FriendCounters(); });
    pn.RegisterOperation("RefreshQuestRewardRedDots", [self] { self->QuestRewards(); });
    pn.RegisterOperation("RefreshQuestListRedDots", [self](const Value& table) { self->QuestList(table); });
    // State of boss n: the second int of its triple; 0 for n of 0 or below and for a boss outside the list.
    pn.RegisterOperation("GetAllyBossStateValue", [](const Value& states, int32_t n) {
      auto state = AllyBossState(states, n);
      if (!state) core::Logger::LogError("GetAllyBossStateValue: boss " + std::to_string(n) + " is not in the list");
      return state.value_or(0);
    });
    using Check = bool (SocialRedDots::*)(int32_t boss);
    static const std::pair<const char*, Check> kChecks[] = {
        {"CheckAllyApplicantsRedDot", &SocialRedDots::Applicants},
        {"CheckAllyBossRedDot", &SocialRedDots::Boss},
        {"CheckAllyBossDamageRewardRedDot", &SocialRedDots::DamageReward},
        {"CheckAllyBossKillRewardRedDot", &SocialRedDots::KillReward},
        {"CheckAllySkillRedDot", &SocialRedDots::Skill},
        {"CheckAllyDailyCountRedDot", &SocialRedDots::DailyCount},
    };
    for (const auto& [name, check] : kChecks) {
      // Each handler keeps its own copy of the member pointer, so it calls its own check after the
      // loop has moved on.
      Check c = check;
      // The boss number is 0 when left out (the checks that read no boss).
      pn.RegisterOperation(name, [self, c](int32_t boss) { return ((*self).*c)(boss); }).defaults = {Value(0)};
    }
  }

 private:
  void FriendCounters() {
    Value friends = ctx_->Map(store::FriendMap);
    // Without a friend map the counters keep their last values; an empty map goes on and writes
    // four zeros.
    if (!friends.IsMap()) return;
    int32_t applications = 0;
    int32_t timeouts = 0;
    int32_t waiting = 0;
    int32_t collected = 0;
    for (const auto& [key, entry] : friends.AsMap()) {
      (void)key;
      DynNetObject* f = net::AsRecord(entry);
      if (!f) continue;
      int32_t state = f->GetInt(field::friendState, 0);
      if (state == 1) {
        ++applications;
      } else if (state == 2) {
        // Time left and gift are counted independently, so one friend in state 2 can raise both
        // the timeout count and a gift count. Entries in state 1 add to applications only.
        if (f->GetTimeLeft(rec::PvpTimeout, 0) > 0) ++timeouts;
        int32_t gift = f->GetInt(rec::giftState, 0);
        if (gift == 1) ++waiting;
        if (gift == -1) ++collected;
      }
    }
    ctx_->SetInt(reddot::friendApplicationCount, applications);
    ctx_->SetInt(reddot::duelTimeoutCount, timeouts);
    ctx_->SetInt(reddot::giftCollectedCount, collected);
    ctx_->SetInt(reddot::giftWaitingCount, waiting);
  }

  void QuestRewards() {
    Value table = ctx_->Map(store::QuestRewardMap);
    if (!table.IsMap()) return;
    // The flags are rewritten before the panel refreshes below are requested, so those refreshes
    // find the new values.
    ctx_->pn().Call("RefreshQuestListRedDots", {table});
    ctx_->CallCachedLater("BottomMenuPanel", "RefreshQuestDot", 0.1f);
    ctx_->CallCachedLater("PanelDailyQuest", "RefreshTabRedDots", 0.1f);
    ctx_->CallCachedLater("ActivityBarPanel", "RefreshQuestDot", 0.1f);
    ctx_->CallCachedLater("PanelQuest", "Refresh", 0.1f);
    ctx_->CallCachedLater("PanelAllyMain", "RefreshAllyRedDots", 0.1f);
    ctx_->CallCachedLater("PanelAllyQuest", "Refresh", 0.1f);
  }

  // The quest flags from the quest records: a daily quest done (types 13 and 14 by the activity value, 15 and
  // 16 once done), a growth chain past its claimed step, a leader-growth quest of kinds 4 to 8 reached and not
  // claimed (its record holds the quest id and state only), an activity chest reached and not opened.
  void QuestList(const Value& table) {
    namespace quest = rules::quest;
    auto account = ctx_->Account();
    auto counter = [&](std::string_view entry) {
      return account ? account->GetMapInt(quest::counters, std::string(entry), 0) : 0;
    };
    // The stage gate holds back the daily flag only; growth chains, kinds 4 to 8 and chests are
    // worked out without it.
    const bool gate = ctx_->global().GetInt(home::global::highestNormalStage, 0) >= quest::kDailyQuestGateStage;
    const int32_t activity = account ? account->GetInt(quest::activityValue, 0) : 0;
    bool daily = false, growth = false;
    int32_t finishedOfKind[5] = {};  // growth quests of kinds 4 to 8 (ids 40001 to 80005) claimable
    if (table.IsMap()) {
      const auto everyKind = [&] {
        return std::all_of(std::begin(finishedOfKind), std::end(finishedOfKind), [](int32_t n) { return n > 0; });
      };
      for (const auto& [id, value] : table.AsMap()) {
        // Leaving early loses nothing: from here only whether each result is set matters, not how
        // many quests set it.
        if (daily && growth && everyKind()) break;
        auto* record = value.ObjectAs<DynNetObject>();
        if (!record) continue;
        const int32_t kind = record->GetInt(quest::questType, 0);
        const int32_t step = record->GetInt(quest::questRewardId, 0);
        // These records carry no quest type, so the type reads as 0 and the id decides. A record
        // of type 0 with another id goes on to the daily test below.
        if (kind == 0 && rules::growthquest::IsGrowthQuest(step)) {
          // The tens of thousands of the id pick the slot: 40001 gives 4 - 4 = 0 and 80005 gives 8
          // - 4 = 4. The array has five slots, so a wider id range in IsGrowthQuest needs a larger
          // array here.
          if (record->GetInt(rules::growthquest::kQuestState, 0) == rules::growthquest::kClaimable)
            ++finishedOfKind[static_cast<size_t>(step / 10000 - quest::kFirstKindQuest / 10000)];
          continue;
        }
        const int32_t progress = record->GetInt(quest::questProgress, 0);
        const int32_t type = quest::TypeOfKind(kind);
        const auto cell = [&](std::string_view column) { return ctx_->CellOr0(quest::table, step, column); };
        if (kind < quest::kFirstGrowthKind) {
          if (progress < 1 || !gate) continue;
          // Reaching the table's target is enough for every daily type; the other terms are
          // further ways for types 13 to 16 to count as done.
          daily |= progress >= cell(quest::column::target) || (type == 13 && activity >= quest::kActivityCap13) ||
                   (type == 14 && activity >= quest::kActivityCap14) || ((type == 15 || type == 16) && progress == 1);
        } else if (kind < quest::kFirstHiddenKind) {
          // With progress 5, step 7 sets the flag (7 > 6) and step 6 does not. With progress 0
          // there is no claimed step to compare, so the chain's lowest id takes its place.
          if ((progress >= 1 && step > progress + 1) || (progress == 0 && step > cell(quest::column::minId)))
            growth = true;
          else if (type == quest::kGrowthType5 && progress + 1 == cell(quest::column::maxId))
            growth |= account && account->GetInt(quest::type5Value, 0) >= cell(quest::column::target);
        }
      }
    }
    // These flags are written even when the table is no map, which clears them.
    ctx_->SetInt(quest::QuestRedDotDaily, daily ? 1 : 0);
    ctx_->SetInt(quest::QuestRedDotMain, growth ? 1 : 0);
    for (size_t k = 0; k < std::size(finishedOfKind); ++k)
      ctx_->SetInt(std::string(quest::QuestRedDotKindPrefix) + std::to_string(k + 4), finishedOfKind[k] > 0 ? 1 : 0);
    // The chest flag depends wholly on account counters, so without an account it keeps its last
    // value.
    if (!account) return;
    const int32_t points = counter(quest::activityPointsEntry), bits = counter(quest::chestBitsEntry);
    bool chest = false;
    // Chests are numbered from 1 for ChestBit, while the thresholds are indexed from 0. One
    // reached chest with its bit unset is enough.
    for (int32_t n = 1; n <= static_cast<int32_t>(quest::activityChestThresholds.size()); ++n)
      chest |= points >= quest::activityChestThresholds[static_cast<size_t>(n - 1)] && (bits & quest::ChestBit(n)) == 0;
    ctx_->SetInt(quest::QuestRedDotChest, chest ? 1 : 0);
  }

  // The alliance and member records, or false written into the flag when either is missing.
  bool Records(std::string_view flag, core::Ref<DynNetObject>& ally, core::Ref<DynNetObject>& member) {
    ally = ctx_->Record(store::AllyRecord);
    member = ctx_->Record(store::AllyMemberRecord);
    if (ally && member) return true;
    ctx_->SetBool(flag, false);
    return false;
  }
  // Returns what it wrote, so a check can set its flag and answer its caller in one statement.
  bool Write(std::string_view flag, bool value) {
    ctx_->SetBool(flag, value);
    return value;
  }
  int32_t Daily(int32_t index) {
    auto account = ctx_->Account();
    // Without an account the count reads 0, which the callers take as nothing used and nothing
    // claimed.
    return account ? RedDotContext::Counter(*account, rec::dailyCounters, index) : 0;
  }
  std::vector<int32_t> Keys(std::string_view file) {
    auto keys = ctx_->global().GetCsvKeys(file);
    if (!keys) {
      // A key list that fails to load is logged under the file's name and read as empty, so the
      // loops over it find nothing and the flag ends false.
      ctx_->LogOnce(std::string(file), std::string(file) + ": " + keys.error());
      return {};
    }
    return keys.value();
  }
  // A boss the alliance's list does not hold is neither open nor defeated: it gives no dot.
  std::optional<int32_t> State(const DynNetObject& ally, int32_t n) {
    auto state = AllyBossState(ally.GetObject(rec::bosses, Value()), n);
    if (!state) ctx_->LogOnce("bosses", "alliance boss " + std::to_string(n) + " is not in the alliance's boss list");
    return state;
  }

  bool Applicants(int32_t) {
    core::Ref<DynNetObject> ally, member;
    if (!Records(reddot::allyApplicantsRedDot, ally, member)) return false;
    return Write(reddot::allyApplicantsRedDot,
                 member->GetInt(rec::position, 0) <= 1 && RedDotBit(ally->GetInt(rec::allyFlags, 0), 0));
  }

  // Boss f can be fought while it is open (state 1 or more) and the boss before it is defeated (state 0).
  bool Fightable(const DynNetObject& ally, int32_t f) {
    // Boss 1 needs no special case: AllyBossState gives 0 for boss 0, which counts as defeated.
    // With states 0, 2, 1 only boss 2 is fightable, since boss 3 still has an undefeated boss
    // before it.
    auto own = State(ally, f);
    auto before = State(ally, f - 1);
    return own && before && *own >= 1 && *before == 0;
  }

  bool Boss(int32_t boss) {
    core::Ref<DynNetObject> ally, member;
    if (!Records(reddot::allyBossRedDot, ally, member)) return false;
    // Three or more in daily counter 27 turn the dot off before any boss is looked at.
    if (Daily(27) >= 3) return Write(reddot::allyBossRedDot, false);
    // One boss and the full scan share a flag, so it holds the answer of the latest call.
    if (boss > 0) return Write(reddot::allyBossRedDot, Fightable(*ally, boss));
    for (int32_t f : Keys(rec::ST_AllyBoss)) {
      if (Fightable(*ally, f)) return Write(reddot::allyBossRedDot, true);
    }
    return Write(reddot::allyBossRedDot, false);
  }

  bool DamageReward(int32_t) {
    core::Ref<DynNetObject> ally, member;
    if (!Records(reddot::allyBossDamageRewardRedDot, ally, member)) return false;
    int32_t damage = member->GetInt(rec::bossDamage, 0);
    int32_t claimed = Daily(28);
    auto keys = Keys(rec::ST_AllyBossDamageReward);
    for (size_t i = 0; i < keys.size(); ++i) {
      // The claimed bit follows the key's position, not its value, so the order of the keys
      // matters. With keys 100, 500, 1000, damage 600 and only bit 0 set, the key 500 at position
      // 1 lights the dot.
      if (keys[i] <= damage && !RedDotBit(claimed, static_cast<int32_t>(i))) {
        return Write(reddot::allyBossDamageRewardRedDot, true);
      }
    }
    return Write(reddot::allyBossDamageRewardRedDot, false);
  }

  bool KillReward(int32_t boss) {
    core::Ref<DynNetObject> ally, member;
    if (!Records(reddot::allyBossKillRewardRedDot, ally, member)) return false;
    int32_t claimed = Daily(29);
    auto killed = [&](int32_t d) {
      // State 0 means defeated, and AllyBossState also gives 0 for numbers below 1, so without
      // this test such a key would pass as killed and ask for a negative bit.
      if (d < 1) return false;
      auto state = State(*ally, d);
      return state && *state == 0 && !RedDotBit(claimed, d - 1);
    };
    if (boss > 0) return Write(reddot::allyBossKillRewardRedDot, killed(boss));
    for (int32_t d : Keys(rec::ST_AllyBoss)) {
      if (killed(d)) return Write(reddot::allyBossKillRewardRedDot, true);
    }
    return Write(reddot::allyBossKillRewardRedDot, false);
  }

  bool Skill(int32_t) {
    core::Ref<DynNetObject> ally, member;
    if (!Records(reddot::allySkillRedDot, ally, member)) return false;
    auto account = ctx_->Account();
    rules::ally::Holdings held;
    held.contribution = ctx_->ItemCount(rules::ally::kContributionItem);
    held.playerLevel = account ? account->GetInt(rec::LV, 0) : 0;
    held.coins = account ? account->GetInt(rec::money, 0) : 0;
    held.allyLevel = ally->GetInt(rec::LV, 0);
    Value skills = member->GetObject(rec::allySkills, Value());
    // Only whole triples count and at most eight are read: a list of 7 numbers gives 2 triples,
    // and the last number is ignored.
    size_t triples = skills.IsList() ? std::min<size_t>(skills.AsList().size() / 3, 8) : 0;
    for (size_t s = 0; s < triples; ++s) {
      auto at = [&](size_t i) { return DynNetObject::ToInt(skills.AsList()[3 * s + i]).value_or(0); };
      int32_t kind = at(0);
      int32_t l = at(1);
      int64_t x = at(2);
      // The row key puts the second number of the triple before the first: a triple starting 2, 3
      // reads row "3_2". A triple without a row is skipped and the rest are still tried.
      auto cost = ctx_->Cell(rec::ST_Exp, std::to_string(l) + "_" + std::to_string(kind), "exp");
      if (!cost) continue;
      // The stack's one rule: 5 experience a contribution item, 10,000 coins an experience point.
      if (rules::ally::SkillTrainable({l, x, int64_t{*cost}}, held)) return Write(reddot::allySkillRedDot, true);
    }
    return Write(reddot::allySkillRedDot, false);
  }

  bool DailyCount(int32_t) {
    core::Ref<DynNetObject> ally, member;
    if (!Records(reddot::allyDailyCountRedDot, ally, member)) return false;
    auto account = ctx_->Account();
    // The account is tested here instead of going through Daily, whose 0 for a missing account
    // would pass the limit of 9 and light the dot.
    return Write(reddot::allyDailyCountRedDot,
                 account && RedDotContext::Counter(*account, rec::dailyCounters, 40) <= 9);
  }

  std::shared_ptr<RedDotContext> ctx_;
};

}  // namespace

void RegisterSocialRedDots(const std::shared_ptr<RedDotContext>& context) {
  // The local pointer ends with this function; the copies captured in Register keep the object,
  // and through it the context, alive.
  auto dots = std::make_shared<SocialRedDots>(context);
  dots->Register(dots);
}

}  // namespace game::protocol
