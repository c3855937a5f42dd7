// The game server's protection fee: the chapters' guards, their stationing and the collect.
#include "devstack/ProtectionFee.h"

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "devstack/CommandHelpers.h"
#include "devstack/GameWorld.h"
#include "devstack/Holdings.h"
#include "devstack/ItemUseCommands.h"
#include "devstack/SqlStatement.h"
#include "devstack/StageFights.h"
#include "game/rules/AccountKeys.h"
#include "game/rules/CommandIds.h"
#include "game/rules/GeneralKeys.h"

namespace devstack {

namespace {

using core::Value;

constexpr std::string_view ST_BaoHuFei = "ST_BaoHuFei";
constexpr int32_t kFamily = game::rules::ReplyFunc::kCB_BaoHuFei;
constexpr int32_t kListReply = 4112, kStationReply = 4114, kCollectReply = 4116;
constexpr int32_t kChapters = 5, kMostGuards = 7;
// One row per player and chapter: the primary key makes a later save replace the earlier row. The
// row outlives a collect, because it also holds the collected count.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS protection_fee(player_id INTEGER NOT NULL, chapter INTEGER NOT NULL, "
    "guards TEXT NOT NULL, start INTEGER NOT NULL, tier INTEGER NOT NULL, collected INTEGER NOT NULL, "
    "PRIMARY KEY(player_id, chapter));";

std::string Key(int64_t n) {
  return std::to_string(n);
}

// Empty guards mean a free chapter; start and tier matter only while guards stand. The collected
// count carries over from one stationing to the next.
struct Post {
  std::vector<int32_t> guards;
  int64_t start = 0;
  int32_t tier = 0, collected = 0;
};

class ProtectionFee {
 public:
  ProtectionFee(std::shared_ptr<const CsvFolderTables> tables, std::function<int64_t()> now)
      : tables_(std::move(tables)), now_(std::move(now)) {}

  // 4111: every chapter's record, in chapter order.
  core::Status List(CommandContext& c) {
    // Refusals in this class follow one pattern: c.Error answers the player, then an OK status is
    // returned, so a refusal is not reported as a failed command.
    if (!c.Misfit().empty()) return c.Error(kRetBadCommand), core::Status{};
    if (auto made = c.world.CreateTables(kSchema); !made) return made;
    Value group = Value::MakeList();
    for (int32_t chapter = 1; chapter <= kChapters; ++chapter)
      if (Has(chapter)) group.AsList().push_back(Record(c, chapter, Load(c, chapter)));
    ReplyWith(c, kFamily, kListReply, {{"baoHuFeis", group}});
    return {};
  }

  // 4113 {"chapterId","partnerIds"}: one to seven distinct owned generals, guarding nowhere else, on an open and
  // free chapter, strong enough for its first tier; the tier is fixed now.
  core::Status Station(CommandContext& c) {
    const int32_t chapter = c.Int("chapterId");
    const std::string idsText = c.Text("partnerIds");
    if (!c.Misfit().empty()) return c.Error(kRetBadCommand), core::Status{};
    if (auto made = c.world.CreateTables(kSchema); !made) return made;
    if (!Has(chapter)) return c.Error(kRetFeeBadChapter), core::Status{};
    Holdings h(c);
    if (auto s = h.Load(); !s) return s;
    // The level must lie above the table's value, not just reach it: with lv 20, level 20 is
    // refused and 21 passes.
    if (IntOf(h.account(), game::rules::account::LV) <= Cell(chapter, "lv"))
      return c.Error(kRetFeeLocked), core::Status{};
    if (!Load(c, chapter).guards.empty()) return c.Error(kRetFeeGuarded), core::Status{};
    const auto ids = ParseList(idsText);
    if (!ids || ids->empty() || ids->size() > static_cast<size_t>(kMostGuards))
      return c.Error(kRetFeeBadGuards), core::Status{};
    // The guards of the other chapters are gathered first, so that one general cannot stand in two
    // places.
    std::set<int32_t> busy;
    for (int32_t other = 1; other <= kChapters; ++other)
      if (other != chapter)
        for (int32_t g : Load(c, other).guards) busy.insert(g);
    std::set<int32_t> seen;
    int64_t power = 0;
    for (int32_t id : *ids) {
      const Value* general = h.General(id);
      // insert reports false for an id already in the set, which catches a general named twice in
      // one request.
      if (!general || busy.count(id) || !seen.insert(id).second) return c.Error(kRetFeeBadGuards), core::Status{};
      power += std::max(0, IntOf(*general, game::rules::general::power));
    }
    const int32_t tier = TierOf(chapter, power);
    if (tier < 1) return c.Error(kRetFeeTooWeak), core::Status{};
    // The tier is stored rather than worked out again at the collect, so later changes of a
    // general's power do not alter the income. The old collected count is copied over, as the save
    // replaces the whole row.
    const Post s{*ids, now_(), tier, Load(c, chapter).collected};
    if (auto saved = Save(c, chapter, s); !saved) return saved;
    ReplyWith(c, kFamily, kStationReply, {{"baoHuFei", Record(c, chapter, s)}});
    return {};
  }

  // 4115 {"chapterId"}: the fixed tier's income once the guard time is over; the guards go home.
  core::Status Collect(CommandContext& c) {
    const int32_t chapter = c.Int("chapterId");
    if (!c.Misfit().empty()) return c.Error(kRetBadCommand), core::Status{};
    if (auto made = c.world.CreateTables(kSchema); !made) return made;
    if (!Has(chapter)) return c.Error(kRetFeeBadChapter), core::Status{};
    Post s = Load(c, chapter);
    if (s.guards.empty()) return c.Error(kRetFeeNotGuarded), core::Status{};
    // maxTime is in minutes: with 60 the collect opens at start + 3600 seconds, that second
    // included. The sum is made in 64 bits.
    if (now_() < s.start + int64_t{Cell(chapter, "maxTime")} * 60) return c.Error(kRetFeeTooEarly), core::Status{};
    const int32_t featured = Cell(chapter, "featured");
    const bool doubled = std::find(s.guards.begin(), s.guards.end(), featured) != s.guards.end();
    const auto items = tables_->GetIntList(ST_BaoHuFei, Key(chapter), "itemIds");
    // Tiers count from 1 and the columns from 0, so tier 3 reads count2. A stationed post has tier
    // 1 or more, because Station refuses less.
    const auto counts = tables_->GetIntList(ST_BaoHuFei, Key(chapter), "count" + Key(s.tier - 1));
    Holdings h(c);
    if (auto loaded = h.Load(); !loaded) return loaded;
    std::vector<int32_t> ids, nums;
    for (size_t k = 0; k < items.size() && k < counts.size(); ++k) {
      // Doubling is done in 64 bits and then held to the 32-bit range: 50 becomes 100 when the
      // featured general guards. Entries that come to nothing are left out of the grant and the
      // reply alike.
      const int64_t n = std::clamp<int64_t>(counts[k] * (doubled ? 2 : 1), 0, INT32_MAX);
      if (n < 1) continue;
      h.GiveReward(static_cast<int32_t>(items[k]), static_cast<int32_t>(n));
      ids.push_back(static_cast<int32_t>(items[k]));
      nums.push_back(static_cast<int32_t>(n));
    }
    // The reward is committed before the post is cleared. When the commit fails, the guards stay
    // and the income can still be collected.
    if (auto committed = h.Commit(); !committed) return committed;
    s = Post{{}, 0, 0, s.collected + 1};
    if (auto saved = Save(c, chapter, s); !saved) return saved;
    ReplyWith(c, kFamily, kCollectReply,
              {{"isDouble", Value(doubled ? 1 : 0)},
               {"baoHuFei", Record(c, chapter, s)},
               {"itemIds", IntList(ids)},
               {"itemCounts", IntList(nums)}});
    return {};
  }

 private:
  // The commands ask this before they read cells: a number out of range, a table that is not there
  // and a row left out all count as no chapter.
  bool Has(int32_t chapter) const {
    const net::CsvTable* table = tables_->Table(ST_BaoHuFei);
    return chapter >= 1 && chapter <= kChapters && table && table->HasRow(Key(chapter));
  }
  int32_t Cell(int32_t chapter, std::string_view column) const {
    return static_cast<int32_t>(tables_->GetInt(ST_BaoHuFei, Key(chapter), column));
  }
  // The number of tiers whose threshold the power reaches.
  int32_t TierOf(int32_t chapter, int64_t power) const {
    // At most the columns power0 to power9 are looked at, and the last one reached decides. With
    // thresholds 1000, 5000 and 20000 a power of 6000 gives tier 2, and 900 gives 0.
    const int32_t tiers = std::clamp(Cell(chapter, "itemCountByPower"), 0, 10);
    int32_t tier = 0;
    for (int32_t m = 0; m < tiers; ++m)
      if (power >= Cell(chapter, "power" + Key(m))) tier = m + 1;
    return tier;
  }
  static Post Load(CommandContext& c, int32_t chapter) {
    SqlStatement s(c.world.Database(),
                   "SELECT guards, start, tier, collected FROM protection_fee WHERE player_id = ?1 AND chapter = ?2");
    s.Bind(1, c.playerId).Bind(2, int64_t{chapter});
    // A missing row and a failed read both come back as this empty post, that is, a free chapter
    // with nothing collected. A guard text that does not parse also gives no guards.
    Post out;
    if (s.Step() != SQLITE_ROW) return out;
    out.guards = ParseList(s.Text(0)).value_or(std::vector<int32_t>{});
    out.start = s.Int(1);
    out.tier = static_cast<int32_t>(s.Int(2));
    out.collected = static_cast<int32_t>(s.Int(3));
    return out;
  }
  static core::Status Save(CommandContext& c, int32_t chapter, const Post& station) {
    std::string guards;
    // Joined with commas, such as 1001,1002, the form that ParseList takes apart again in Load; no
    // guards give an empty text.
    for (int32_t g : station.guards) guards += (guards.empty() ? "" : ",") + Key(g);
    SqlStatement s(c.world.Database(),
                   "INSERT OR REPLACE INTO protection_fee(player_id, chapter, guards, start, tier, collected) "
                   "VALUES(?1, ?2, ?3, ?4, ?5, ?6)");
    s.Bind(1, c.playerId).Bind(2, int64_t{chapter}).Bind(3, guards).Bind(4, station.start);
    s.Bind(5, int64_t{station.tier}).Bind(6, int64_t{station.collected});
    return s.Done("protection fee");
  }
  Value Record(const CommandContext& c, int32_t chapter, const Post& s) const {
    // The net id names player and chapter, so the third chapter of player 42 has the id
    // baoHuFei,42,3 in the replies of all three commands.
    return Table({{"RPCNetID", Value("baoHuFei," + Key(c.playerId) + "," + Key(chapter))},
                  {feefield::chapter, Value(chapter)},
                  {feefield::guards, IntList(s.guards)},
                  {feefield::start, Value(static_cast<int32_t>(s.start))},
                  {feefield::featured, Value(Cell(chapter, "featured"))},
                  {feefield::count, Value(s.collected)}});
  }

  std::shared_ptr<const CsvFolderTables> tables_;
  std::function<int64_t()> now_;
};

}  // namespace

void RegisterProtectionFeeCommands(CommandTable& table, std::shared_ptr<const CsvFolderTables> tables,
                                   std::function<int64_t()> now) {
  // Without tables the three commands are not registered at all. Otherwise the handlers share one
  // ProtectionFee, which lives as long as one of them does.
  if (!tables) return;
  namespace F = game::rules::Func;
  auto fee = std::make_shared<ProtectionFee>(std::move(tables), std::move(now));
  table.Register(F::kSendProtectionFeeOpen, [fee](CommandContext& c) { return fee->List(c); });
  table.Register(F::kSendProtectionFeeStation, [fee](CommandContext& c) { return fee->Station(c); });
  table.Register(F::kSendProtectionFeeCollect, [fee](CommandContext& c) { return fee->Collect(c); });
}

}  // namespace devstack
