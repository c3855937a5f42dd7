// General development hints and follower lookups.
#include "game/protocol/GeneralHints.h"

#include <algorithm>
#include <set>

#include "app/QoMain.h"
#include "engine/GameObject.h"
#include "engine/ui/Label.h"
#include "game/protocol/GeneralProtocol.h"
#include "game/protocol/HomeKeys.h"
#include "game/protocol/ProcessNetwork.h"
#include "game/protocol/ProtocolKeys.h"
#include "game/protocol/RedDotPass.h"
#include "game/rules/AccountKeys.h"
#include "game/rules/GeneralKeys.h"
#include "game/rules/GeneralRules.h"
#include "net/DynNetObject.h"

namespace game::protocol {
namespace {

using core::Value;
namespace gk = rules::general;

// The text carries the marks {0} and {1}, which SetFollowerTypeLabel replaces with the owner's
// name and the bonus text.
constexpr std::string_view kFollowerOwnerLine = "MSG_PARTNER_FOLLOWER_OF";
// FollowerBonusText appends the slot type, so type 3 looks up MSG_PARTNER_FOLLOWER_ADDTYPE_3.
constexpr std::string_view kFollowerAddType = "MSG_PARTNER_FOLLOWER_ADDTYPE_";
// The gates are compared differently: experience items need a stage above 10008, while star steps
// and skills open at 10005 and 10007 themselves.
constexpr int32_t kExpItemStage = 10008, kStarStepStage = 10005, kSkillStage = 10007;

std::vector<int32_t> Ints(const net::DynNetObject& record, std::string_view field) {
  return net::IntList(record.GetObject(field, Value()));
}
// An index outside the list reads as 0, so a short or missing table row acts as a requirement of
// nothing instead of failing.
int32_t At(const std::vector<int32_t>& list, int32_t i) {
  return i >= 0 && static_cast<size_t>(i) < list.size() ? list[static_cast<size_t>(i)] : 0;
}
// A value that is no map, a missing id and an entry that is no record give a null pointer alike,
// so callers need only one test.
net::DynNetObject* RecordIn(const Value& map, int32_t id) {
  if (!map.IsMap()) return nullptr;
  const Value* v = map.AsMap().Get(int64_t{id});
  return v ? net::AsRecord(*v) : nullptr;
}
// An item absent from the bag counts as 0 held.
int32_t Held(const Value& items, int32_t id) {
  auto* item = RecordIn(items, id);
  return item ? item->GetInt(field::count, 0) : 0;
}
bool Contains(const std::vector<int32_t>& list, int32_t id) {
  return std::find(list.begin(), list.end(), id) != list.end();
}
// The follower's attribute a slot type adds (0 for a type naming none).
int32_t TypeAttribute(const net::DynNetObject& follower, int32_t type) {
  switch (type) {
    case 1:
      return follower.GetInt(gk::stat1, 0);
    case 3:
      return follower.GetInt(gk::stat3, 0);
    case 5:
      return follower.GetInt(gk::stat5, 0);
    case 7:
      return follower.GetInt(gk::stat7, 0);
    case 9:
      return follower.GetInt(gk::stat9, 0);
    default:
      return 0;
  }
}

}  // namespace

// The functions look their cells up when a check calls them, so building the tables is cheap. Only
// the three integers are fixed at this moment. A missing cell reads as 0 or as an empty list,
// which the checks rely on.
HintTables HintTablesFromGlobal(int32_t playerLevel) {
  auto& global = app::QoMain::gGlobal();
  HintTables t;
  t.charList = [](int32_t general, std::string_view column) {
    return app::QoMain::gGlobal()
        .GetCsvIntList(gk::ST_Char, std::to_string(general), column)
        .value_or(std::vector<int32_t>{});
  };
  t.charInt = [](int32_t general, std::string_view column) {
    return app::QoMain::gGlobal().GetCsvInt(gk::ST_Char, std::to_string(general), column).value_or(0);
  };
  t.expNeed = [](int32_t level, int32_t general) {
    auto& g = app::QoMain::gGlobal();
    // The row key joins the level and the general's "zizhi" cell: level 20 with a cell of 12 reads
    // row "20_12". UsePartnerExpItems in the general protocol builds the same key.
    const std::string row = std::to_string(level) + "_" + g.GetCsvString(gk::ST_Char, std::to_string(general), "zizhi");
    return g.GetCsvInt(gk::ST_Exp, row, "exp").value_or(0);
  };
  t.itemExp = [](int32_t item) {
    return app::QoMain::gGlobal().GetCsvInt(gk::ST_Item, std::to_string(item), "useValue").value_or(0);
  };
  t.skillMoney = [](std::string_view row) {
    return app::QoMain::gGlobal().GetCsvInt(gk::ST_SkillMoney, row, "money").value_or(0);
  };
  t.skillType = [](int32_t skill) {
    return app::QoMain::gGlobal().GetCsvString(gk::ST_Skill, std::to_string(skill), "Type");
  };
  t.highestNormalStage = global.GetInt(home::global::highestNormalStage, 0);
  t.selectedGeneralId = global.GetInt(generalstore::selectedGeneralId, 0);
  t.playerLevel = playerLevel;
  return t;
}

// Tests coins, level and then materials for the step out of the current grade. The first
// requirement that is not met ends the check.
bool PromoteHint(const HintTables& t, int32_t money, int32_t general, const net::DynNetObject& record,
                 const Value& items) {
  const int32_t grade = record.GetInt(gk::shengPin, 0);
  // The top grade has no further step. This range test also has to come before the grade is used
  // as an index into the coin table.
  if (grade < 0 || grade > gk::kMaxShengPin - 1) return false;
  if (money < gk::kPromotionCoins[static_cast<size_t>(grade)]) return false;
  if (record.GetInt(gk::level, 0) < At(t.charList(general, "shengPinLvs"), grade)) return false;
  const std::vector<int32_t> ids = t.charList(general, "shengPinItemIds");
  const std::vector<int32_t> counts = t.charList(general, "shengPinItemCounts");
  for (int32_t k = 0; k < 4; ++k) {
    // The item columns are flat, with four places for each grade: at grade 2 the places are 8 to
    // 11. A place with an id below 1 asks for nothing and is skipped.
    const int32_t item = At(ids, 4 * grade + k);
    if (item >= 1 && Held(items, item) < At(counts, 4 * grade + k)) return false;
  }
  return true;
}

// True when the experience items held are together enough to finish the general's current level.
bool ExpItemHint(const HintTables& t, int32_t playerLevel, const net::DynNetObject& record, const Value& items) {
  const int32_t level = record.GetInt(gk::level, 0);
  // A general may not outgrow the player, so one already at the player's level gets no hint.
  if (level >= playerLevel || t.highestNormalStage <= kExpItemStage) return false;
  // The sums are 64-bit because a large stack multiplied by the experience of one item could
  // overflow 32 bits.
  int64_t missing = int64_t{t.expNeed(level, record.GetInt(gk::partnerId, 0))} - int64_t{record.GetInt(gk::exp, 0)};
  for (int32_t item = gk::kFirstExpItem; item < gk::kFirstExpItem + gk::kExpItemCount; ++item) {
    const int32_t n = Held(items, item);
    if (n < 1) continue;
    missing -= int64_t{n} * t.itemExp(item);
    // With 1000 needed and 400 gathered, 600 are missing; three items worth 250 each bring that to
    // -150 and the hint is on. The test follows a held item, so an empty bag gives false whatever
    // is missing.
    if (missing <= 0) return true;
  }
  return false;
}

// Answers for two kinds of progress: raising star skills, once the general has them, and otherwise
// the next star step. Both consume shards, which are held under the general's own id.
bool StarUpHint(const HintTables& t, int32_t money, int32_t general, const net::DynNetObject& record,
                const Value& items) {
  const int32_t starValue = record.GetInt(gk::starValue, 0);
  const std::vector<int32_t> levels = Ints(record, gk::skillLevels);
  // Star skills (the entries after the general's own skills) count from seven stars, where the page offers them.
  int32_t lowest = 0;
  // Finds the lowest star skill level. It stays 0 below the star limit or when the list has no
  // such entries, and that 0 selects the star step branch below.
  if (starValue >= gk::kMaxStars * gk::kStarUnit)
    for (size_t k = gk::kFirstStarSkill; k < levels.size(); ++k)
      if (lowest == 0 || levels[k] < lowest) lowest = levels[k];
  const int32_t shards = Held(items, general);
  // A general with star skills is handled here whatever the stage. One without them reaches this
  // branch only before the star step stage, and the next test then turns it away.
  if (t.highestNormalStage < kStarStepStage || lowest > 0) {
    if (lowest < 1 || lowest > 139 || shards < 1) return false;
    // Looks at the last three entries. The size test keeps the unsigned subtraction from wrapping
    // round on a shorter list.
    for (size_t k = levels.size() >= 3 ? levels.size() - 3 : 0; k < levels.size(); ++k) {
      const int32_t level = levels[k];
      // The coin price grows by a tenth of the base for each level: at level 10 the factor is 2.0,
      // so a base of 500 costs 1000. The fraction is cut off.
      const int32_t coins = static_cast<int32_t>((static_cast<float>(level) * 0.1f + 1.0f) *
                                                 static_cast<float>(t.skillMoney(std::to_string(level) + "_9")));
      // Row "_9" holds the base coins and row "_91" the shards, both in the money column. One
      // affordable skill is enough.
      if (shards >= t.skillMoney(std::to_string(level) + "_91") && money >= coins) return true;
    }
    return false;
  }
  if (starValue < gk::kMaxStars * gk::kStarUnit) {
    // The step lists begin at the general's initial stars: with shengXing 3 and five full stars,
    // the index is 2.
    const int32_t i = starValue / gk::kStarUnit - t.charInt(general, "shengXing");
    const std::vector<int32_t> counts = t.charList(general, "shengXingCounts");
    if (i < 0 || static_cast<size_t>(i) >= counts.size() || shards < 1) return false;
    return shards >= counts[static_cast<size_t>(i)] && money >= At(t.charList(general, "shengXingMoneys"), i);
  }
  // Within the first unit past the star limit the player's level alone decides; shards and money
  // are not looked at.
  if (starValue < (gk::kMaxStars + 1) * gk::kStarUnit) return t.playerLevel >= 35;
  return false;
}

// True as soon as one skill that rises with points is below the cap and its next level can be paid
// for.
bool SkillUpHint(const HintTables& t, int32_t money, int32_t general, int32_t levelCap,
                 const net::DynNetObject& record) {
  if (t.highestNormalStage < kSkillStage) return false;
  const std::vector<int32_t> skills = t.charList(general, "skills");
  const std::vector<int32_t> levels = Ints(record, gk::skillLevels);
  for (int32_t kind = 0; kind < gk::kSkillKinds; ++kind) {
    if (!gk::SkillRisesWithPoints(kind) || static_cast<size_t>(kind) >= skills.size()) continue;
    const int32_t level = At(levels, kind);
    // A level of 0, also read when the record's list is too short, means there is nothing to
    // raise. The cap is exclusive: a skill standing on it is finished.
    if (level < 1 || level >= levelCap) continue;
    // The price is stored under the level to be reached: a skill of type 2 at level 7 reads row
    // "8_2".
    const std::string row = std::to_string(level + 1) + "_" + t.skillType(skills[static_cast<size_t>(kind)]);
    if (money >= t.skillMoney(row)) return true;
  }
  return false;
}

// True when a general in the lineup has an open slot left and some other general is free to fill
// it.
bool FollowerSlotHint(const HintTables& t, const net::DynNetObject& record, const Value& generals,
                      const Value& lineupValue) {
  // Gathers the followers of all generals first, so that one already serving elsewhere is not
  // counted as free below.
  std::set<int32_t> following;
  if (generals.IsMap())
    for (const auto& [key, value] : generals.AsMap())
      if (auto* general = net::AsRecord(value))
        for (int32_t f : Ints(*general, gk::followerIds))
          if (f != 0) following.insert(f);
  const std::vector<int32_t> lineup = net::IntList(lineupValue);
  if (!Contains(lineup, record.GetInt(gk::partnerId, 0))) return false;
  const int32_t v = record.GetInt(gk::starValue, 0);
  // The slots the general menu opens by stars (three from seven stars up).
  int32_t open = 0;
  while (open < 3 && v / 10000 >= gk::FollowerSlotStars(open)) ++open;
  const std::vector<int32_t> own = Ints(record, gk::followerIds);
  // Slots and lineup places hold 0 when empty, so only the other entries count.
  const auto used = std::count_if(own.begin(), own.end(), [](int32_t f) { return f != 0; });
  const auto placed = std::count_if(lineup.begin(), lineup.end(), [](int32_t id) { return id != 0; });
  // At least six lineup places must be filled before the hint can appear, so generals are not
  // drawn away from a lineup that still needs them.
  if (used >= open || placed < 6 || !generals.IsMap()) return false;
  for (const auto& [key, value] : generals.AsMap()) {
    auto* general = net::AsRecord(value);
    const int32_t id = general ? general->GetInt(gk::partnerId, 0) : 0;
    // A free general is outside the lineup, follows nobody and is not the one now selected.
    if (id > 0 && !Contains(lineup, id) && !following.count(id) && id != t.selectedGeneralId) return true;
  }
  return false;
}

// Searches every general's follower list and returns the partnerId of the first that holds the id.
// The id must not be 0, because empty slots hold 0 and would match.
int32_t FindFollowerOwner(int32_t follower, const Value& generals) {
  if (!generals.IsMap()) return 0;
  for (const auto& [key, value] : generals.AsMap())
    if (auto* general = net::AsRecord(value); general && Contains(Ints(*general, gk::followerIds), follower))
      return general->GetInt(gk::partnerId, 0);
  return 0;
}

// Slots count from 0, so -1 is the answer for an unknown owner as well as for a follower not
// found.
int32_t GetFollowerSlot(const Value& generals, int32_t owner, int32_t follower) {
  auto* record = RecordIn(generals, owner);
  if (!record) return -1;
  const std::vector<int32_t> own = Ints(*record, gk::followerIds);
  auto found = std::find(own.begin(), own.end(), follower);
  return found == own.end() ? -1 : static_cast<int32_t>(found - own.begin());
}

// The match is by position: a destined follower sitting in another slot does not count.
bool IsDesignatedFollower(const HintTables& t, int32_t slot, int32_t owner, int32_t follower) {
  const std::vector<int32_t> destined = t.charList(owner, "followerIds");
  return slot >= 0 && static_cast<size_t>(slot) < destined.size() && destined[static_cast<size_t>(slot)] == follower;
}

// Finds the owner, then the slot, then the slot's type in the owner's table row. It returns an
// empty text when one of these is missing.
std::string FollowerBonusText(const HintTables& t, const Value& generals, int32_t follower,
                              const std::function<std::string(std::string_view key)>& message) {
  auto* record = RecordIn(generals, follower);
  const int32_t owner = record ? FindFollowerOwner(follower, generals) : 0;
  if (!owner) return {};
  const int32_t slot = GetFollowerSlot(generals, owner, follower);
  const std::vector<int32_t> types = t.charList(owner, "followerTypes");
  if (slot < 0 || static_cast<size_t>(slot) >= types.size()) return {};
  const int32_t type = types[static_cast<size_t>(slot)];
  std::string text = message(std::string(kFollowerAddType) + std::to_string(type));
  // Only these types add an attribute; the others show their name alone.
  if (type == 1 || type == 3 || type == 5 || type == 7 || type == 9) {
    // The destined follower gives the full attribute and others half, cut to a whole number: 333
    // becomes 166.
    const float share = IsDesignatedFollower(t, slot, owner, follower) ? 1.0f : 0.5f;
    text += "+" + std::to_string(static_cast<int32_t>(static_cast<float>(TypeAttribute(*record, type)) * share));
  }
  return text;
}

// The operations keep a pointer to the ProcessNetwork, so it must outlive them. Each call reads
// the account and tables afresh, so nothing goes stale between calls.
void RegisterGeneralHints(ProcessNetwork& pn) {
  ProcessNetwork* network = &pn;
  auto generals = [] { return app::QoMain::gGlobal().GetObject(store::PartnerMap, Value()); };
  auto playerLevel = [] {
    auto* account = net::AsRecord(app::QoMain::gGlobal().GetObject(store::AccountRecord, Value()));
    return account ? account->GetInt(rules::account::LV, 0) : 0;
  };
  // Each check writes its flag, false for a missing record.
  auto flag = [network](std::string_view key, const Value& recordValue, auto&& check) {
    auto* record = net::AsRecord(recordValue);
    // The flag is written on every call, so an earlier true is cleared once the check fails or the
    // record is gone.
    network->SetBool(key, record && check(*record));
  };
  pn.RegisterOperation("CheckPromoteHint", [flag, playerLevel](int32_t money, int32_t id, Value record, Value items) {
    flag(reddot::promoteHint, record, [&](const net::DynNetObject& r) {
      return PromoteHint(HintTablesFromGlobal(playerLevel()), money, id, r, items);
    });
  });
  // The level to compare with is the argument; the stored account's level only fills the tables.
  pn.RegisterOperation("CheckExpItemHint", [flag, playerLevel](int32_t level, Value record, Value items) {
    flag(reddot::expItemHint, record,
         [&](const net::DynNetObject& r) { return ExpItemHint(HintTablesFromGlobal(playerLevel()), level, r, items); });
  });
  pn.RegisterOperation("CheckStarUpHint", [flag, playerLevel](int32_t money, int32_t id, Value record, Value items) {
    flag(reddot::starUpHint, record, [&](const net::DynNetObject& r) {
      return StarUpHint(HintTablesFromGlobal(playerLevel()), money, id, r, items);
    });
  });
  pn.RegisterOperation("CheckSkillUpHint", [flag, playerLevel](int32_t money, int32_t id, int32_t cap, Value record) {
    flag(reddot::skillUpHint, record, [&](const net::DynNetObject& r) {
      return SkillUpHint(HintTablesFromGlobal(playerLevel()), money, id, cap, r);
    });
  });
  pn.RegisterOperation("CheckFollowerSlotHint", [flag, playerLevel](Value record, Value map, Value lineup) {
    flag(reddot::followerSlotHint, record, [&](const net::DynNetObject& r) {
      return FollowerSlotHint(HintTablesFromGlobal(playerLevel()), r, map, lineup);
    });
  });
  pn.RegisterOperation("FindFollowerOwner",
                       [](int32_t follower, Value map) { return FindFollowerOwner(follower, map); });
  pn.RegisterOperation("GetFollowerSlot", [](Value map, int32_t owner, int32_t follower) {
    return GetFollowerSlot(map, owner, follower);
  });
  pn.RegisterOperation("IsDesignatedFollower", [playerLevel](int32_t slot, int32_t owner, int32_t follower) {
    return IsDesignatedFollower(HintTablesFromGlobal(playerLevel()), slot, owner, follower);
  });
  pn.RegisterOperation("SetFollowerTypeLabel", [generals, playerLevel](int32_t follower, Value label, Value marker) {
    const Value map = generals();
    auto& global = app::QoMain::gGlobal();
    // The owner is searched for only when the follower itself is in the map, so an unknown general
    // hides the marker.
    const int32_t owner = RecordIn(map, follower) ? FindFollowerOwner(follower, map) : 0;
    const bool shown = owner != 0;
    if (shown)
      if (auto* text = label.ObjectAs<engine::ui::UILabel>()) {
        const std::string bonus = FollowerBonusText(HintTablesFromGlobal(playerLevel()), map, follower,
                                                    [&](std::string_view key) { return global.GetMsg(key); });
        auto* ownerRecord = RecordIn(map, owner);
        std::string line = global.GetMsg(kFollowerOwnerLine);
        const std::string name = ownerRecord ? ownerRecord->GetString(gk::displayName, "") : std::string();
        // Replaces the first occurrence of each mark; a translation that leaves one out keeps its
        // text as it is.
        for (auto [mark, value] : {std::pair<std::string_view, std::string>{"{0}", name}, {"{1}", bonus}})
          if (size_t at = line.find(mark); at != std::string::npos) line.replace(at, mark.size(), value);
        text->SetText(line);
      }
    // The marker may be passed as a game object or as one of its components, and both lead to the
    // object to switch.
    engine::GameObject* object = marker.ObjectAs<engine::GameObject>();
    if (!object)
      if (auto* component = marker.ObjectAs<engine::Component>()) object = component->gameObject();
    // Without an owner the marker is hidden and the label keeps its old text.
    if (object) object->SetActive(shown);
  });
}

}  // namespace game::protocol
