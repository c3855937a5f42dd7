// The equipment hint check of a general: which pieces can be strengthened, promoted or awakened now, and whether a
// free tally waits for it.
#include <string>
#include <vector>

#include "app/Global.h"
#include "core/Logger.h"
#include "game/protocol/GeneralProtocol.h"
#include "game/protocol/HomeKeys.h"
#include "game/protocol/ProcessNetwork.h"
#include "game/protocol/ProcessNetworkTables.h"
#include "game/protocol/ProtocolKeys.h"
#include "game/protocol/RedDotPass.h"
#include "game/protocol/StoredAccount.h"
#include "game/rules/AccountKeys.h"
#include "game/rules/GeneralKeys.h"
#include "net/DynNetObject.h"

namespace game::protocol {

using core::Value;
namespace gk = rules::general;

namespace {

// The general's lists must have exactly this many entries, and the slot loop indexes them on that
// basis. SlotKind's table is sized by it too.
constexpr int32_t kSlots = 6;
// A piece at this awakening stage gets no awakening hint, whatever the bag holds.
constexpr int32_t kMaxAwakening = 5;
constexpr int32_t kAwakeningLevel = 25;
constexpr int32_t kTallyLevel = 40;
constexpr int32_t kUpgradeStage = 10010;

// Units of one item in the bag. A bag that is no map, an item that is absent and an entry that is
// no record all count as 0, so callers need no checks of their own.
int32_t Held(const Value& bag, int32_t itemId) {
  const Value* item = bag.IsMap() ? bag.AsMap().Get(int64_t{itemId}) : nullptr;
  auto* record = item ? net::AsRecord(*item) : nullptr;
  return record ? record->GetInt(field::count, 0) : 0;
}

// Every entry of [first, first + count) inside the lists is held; awakening passes over ids below 1, promotion
// over ids of 0.
enum class Skip { BelowOne, Zero };
bool Holds(const Value& bag, const std::vector<int32_t>& ids, const std::vector<int32_t>& counts, size_t first,
           size_t count, Skip skip) {
  // The range is cut at the end of ids, and counts is read at the same index, so both lists must
  // have equal length; CheckEquipHints compares the sizes before it calls. For awakening stage 2
  // the call passes first 4 and count 2, which tests entries 4 and 5.
  for (size_t k = first; k < first + count && k < ids.size(); ++k) {
    if (skip == Skip::BelowOne ? ids[k] < 1 : ids[k] == 0) continue;
    if (Held(bag, ids[k]) < counts[k]) return false;
  }
  return true;
}

// The second half of the ST_EquipMoney row key. Slots 2 and 3 share kind "2", slots 4 and 5 share
// kind "4". The slot indexes the table directly and must lie in 0..5.
std::string_view SlotKind(int32_t slot) {
  static constexpr std::string_view kKinds[kSlots] = {"0", "1", "2", "2", "4", "4"};
  return kKinds[slot];
}

}  // namespace

// General 12 and slot 3 give the prefix followed by "12_3". Whoever reads a flag has to build the
// same text, since the key is the only link between writer and reader.
std::string EquipHintKey(std::string_view prefix, int32_t general, int32_t slot) {
  return std::string(prefix) + std::to_string(general) + "_" + std::to_string(slot);
}

// All input checks come before the first SetBool, so a return from one of them leaves the
// general's earlier flags untouched. After that the tally flag is written once and the slots
// follow in order, two flags apiece.
void CheckEquipHints(ProcessNetwork& pn, const EquipHintInputs& in) {
  app::Global& global = pn.global();
  auto* general = net::AsRecord(in.general);
  if (!general) return;
  const std::vector<int32_t> equipIds =
      global.GetCsvIntList(gk::ST_Char, std::to_string(in.generalId), "equipsIds").value_or(std::vector<int32_t>{});
  // The order here matters twice: kMissing names the lists by the same index, and the lines below
  // take levels from 0, experience from 1, grades from 2 and awakening stages from 3.
  const Value lists[] = {general->GetObject(gk::equipsLvs, Value()), general->GetObject(gk::equipsExps, Value()),
                         general->GetObject(gk::equipsShengPins, Value()),
                         general->GetObject(gk::equipsJueXings, Value())};
  static constexpr std::string_view kMissing[] = {"equipsLvs==null", "equipsExps==null", "equipsShengPins==null",
                                                  "equipsJueXings==null"};
  if (equipIds.empty()) {
    core::Logger::LogWarning("equipIds==null");
    return;
  }
  for (size_t i = 0; i < 4; ++i)
    if (!lists[i].IsList()) {
      core::Logger::LogWarning(std::string(kMissing[i]));
      return;
    }
  const std::vector<int32_t> levels = net::IntList(lists[0]), grades = net::IntList(lists[2]),
                             awakenings = net::IntList(lists[3]);
  // Experience values play no part in the hints; their number is compared so that an incomplete
  // record is rejected.
  const size_t exps = lists[1].AsList().size();
  if (equipIds.size() != kSlots || levels.size() != kSlots || exps != kSlots || grades.size() != kSlots ||
      awakenings.size() != kSlots) {
    core::Logger::LogWarning("equipIds.Count=" + std::to_string(equipIds.size()) + "," + std::to_string(levels.size()) +
                             "," + std::to_string(exps) + "," + std::to_string(grades.size()) + "," +
                             std::to_string(awakenings.size()));
    return;
  }
  core::Ref<net::DynNetObject> account(StoredAccount(pn.global()));
  // Without a stored account the level is 0, which keeps both the tally hint and the awakening
  // hints off.
  const int32_t playerLevel = account ? account->GetInt(rules::account::LV, 0) : 0;
  // The comparison is strict: 10010 itself leaves upgrades closed, 10011 opens them.
  const bool stageOpen = global.GetInt(home::global::highestNormalStage, 0) > kUpgradeStage;

  // A free tally for a general that carries none.
  const std::string tallyKey = std::string(reddot::tallyHint) + std::to_string(in.generalId);
  // Cleared before the search, so the hint goes out when the level is too low, the general already
  // carries a tally or no free one is found.
  pn.SetBool(tallyKey, false);
  const Value tallies = pn.StoredMap(store::HuFuMap);
  // A tally entry below 1 in extraValues means the general carries none. In the loop a tally
  // without an ownerId reads as 0 and counts as free; the first free one settles the flag.
  if (playerLevel >= kTallyLevel && tallies.IsMap() && general->GetMapInt(gk::extraValues, gk::tallyIdEntry, 0) < 1)
    for (const auto& [id, tally] : tallies.AsMap())
      if (auto* record = net::AsRecord(tally); record && record->GetInt("ownerId", 0) < 1) {
        pn.SetBool(tallyKey, true);
        break;
      }

  for (int32_t slot = 0; slot < kSlots; ++slot) {
    const std::string item = std::to_string(equipIds[static_cast<size_t>(slot)]);
    const std::vector<int32_t> awakenIds =
        global.GetCsvIntList(gk::ST_Item, item, "jueXingItemIds").value_or(std::vector<int32_t>{});
    const std::vector<int32_t> awakenCounts =
        global.GetCsvIntList(gk::ST_Item, item, "jueXingItemCounts").value_or(std::vector<int32_t>{});
    const std::vector<int32_t> gradeIds =
        global.GetCsvIntList(gk::ST_Item, item, "shengPinItemIds").value_or(std::vector<int32_t>{});
    const std::vector<int32_t> gradeCounts =
        global.GetCsvIntList(gk::ST_Item, item, "shengPinItemCounts").value_or(std::vector<int32_t>{});
    // Equal lengths are what lets Holds read counts with an index checked against ids. An empty
    // list is rejected too, for otherwise a range with no entries would pass as held.
    if (awakenIds.size() != awakenCounts.size() || awakenIds.empty() || gradeIds.size() != gradeCounts.size() ||
        gradeIds.empty()) {
      core::Logger::LogWarning("CheckEquipHints: item ID=" + item + " awakening " + std::to_string(awakenIds.size()) +
                               "/" + std::to_string(awakenCounts.size()) + ", promotion " +
                               std::to_string(gradeIds.size()) + "/" + std::to_string(gradeCounts.size()));
      return;  // the later slots keep their earlier flags
    }
    const int32_t level = levels[static_cast<size_t>(slot)];
    const int32_t grade = grades[static_cast<size_t>(slot)];
    const int32_t awake = awakenings[static_cast<size_t>(slot)];
    // The row is keyed by current level and slot kind: level 12 in slot 3 looks up "12_2".
    const int32_t cost =
        global.GetCsvInt("ST_EquipMoney", std::to_string(level) + "_" + std::string(SlotKind(slot)), "money")
            .value_or(0);

    // The test for a negative stage must stand before Holds, because the cast to size_t would turn
    // -1 into a huge index. Each stage owns two consecutive entries of the lists.
    const bool awaken = awake != kMaxAwakening && playerLevel >= kAwakeningLevel && awake >= 0 &&
                        Holds(in.bag, awakenIds, awakenCounts, 2 * static_cast<size_t>(awake), 2, Skip::BelowOne);
    pn.SetBool(EquipHintKey(reddot::awakenHint, in.generalId, slot), awaken);

    bool upgrade = false;
    // The last grade has nothing above it, so its flag stays false. The bounds also keep g a valid
    // index into the per-grade tables.
    if (grade >= 0 && grade < static_cast<int32_t>(tables::kGrades) - 1) {
      const size_t g = static_cast<size_t>(grade);
      // A piece at exactly its grade's level cap can only be promoted; at another level the
      // question is whether it can be strengthened. One flag serves both.
      if (level == tables::maxLV[g]) {
        // Slots 0 to 3 pay with items and money, four list entries per grade: grade 1 tests
        // entries 4 to 7. Slots 4 and 5 pay with money and points of their own, and their item
        // lists are not consulted.
        if (slot < 4)
          upgrade = Holds(in.bag, gradeIds, gradeCounts, 4 * g, 4, Skip::Zero) &&
                    in.money >= tables::shengPingNormMoney[g] && stageOpen;
        else
          upgrade = in.money >= tables::shengPingSpeicalMoney[g] &&
                    (slot == 4 ? in.fifthSlotPoints : in.sixthSlotPoints) >= tables::shengPingSpeicalJiFeng[g] &&
                    stageOpen;
      } else {
        // The same cost is compared with money for slots 0 to 3 and with the slot's own material
        // for 4 and 5. The piece must also be below the general's level, so one that has caught up
        // gives no hint.
        const int32_t resource = slot < 4 ? in.money : slot == 4 ? in.fifthSlotMaterial : in.sixthSlotMaterial;
        upgrade = resource >= cost && stageOpen && level < general->GetInt(gk::level, 0);
      }
    }
    pn.SetBool(EquipHintKey(reddot::equipHint, in.generalId, slot), upgrade);
  }
}

}  // namespace game::protocol
