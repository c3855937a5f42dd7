// Development hints of generals and items: derived general fields, equipment and development hints, new items,
// token items and campaign progress.
#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/render/TextLayout.h"
#include "game/protocol/HomeKeys.h"
#include "game/protocol/RedDotsCommon.h"
#include "net/DynNetGroup.h"

namespace game::protocol {

using core::Value;
using net::DynNetObject;
namespace rec = reddot::rec;

namespace {

constexpr std::string_view kBottomMenu = "BottomMenuPanel";
constexpr std::string_view kRecruitHall = "PanelHeroShowcase";
constexpr std::string_view kMainCity = "MainCityPanel";
// Slots run from 0 to 5. Clearing a follower's flags and rolling up a general's flags both walk
// this range, so they must stay in step.
constexpr int32_t kSlots = 6;

// Each band of promotion grades has one colour; the grades above a band's first carry "+ n".
struct ColourBand {
  // Both ends are inclusive, and the distance from `first` is what the name shows as "+ n".
  int32_t first, last;
  std::string_view tag;
};
// The ranges are contiguous and do not overlap, so at most one band matches a grade. Grades below
// 1 or above 25 match none and get the plain colour.
constexpr ColourBand kBands[] = {
    {1, 2, "[19FF00]"}, {3, 5, "[00A6FF]"}, {6, 9, "[FF00FF]"}, {10, 14, "[E6B400]"}, {15, 25, "[DC3232]"},
};

// The id under `rec::partnerId` wins; the one under `field::partnerId` is the fallback, and a
// record with neither yields 0.
int32_t IdOf(const DynNetObject& general) {
  return general.GetInt(rec::partnerId, general.GetInt(field::partnerId, 0));
}

// A missing account counts as the first leader, so a caller that goes on to read the account must
// still test it for null.
int32_t LeaderId(const DynNetObject* account) {
  return account && account->GetInt(field::leaderKind, 0) != 0 ? rules::kSecondLeader : rules::kFirstLeader;
}

// The underscore keeps slot keys apart from the per-general keys, which are prefix plus id:
// general 1 slot 2 gives "1_2", while "12" belongs to general 12.
std::string SlotKey(std::string_view prefix, int32_t id, int32_t slot) {
  return std::string(prefix) + std::to_string(id) + "_" + std::to_string(slot);
}

}  // namespace

// The name is escaped before it is joined to the colour tags, so brackets typed into a name are
// not read as markup. Grade 7 falls in the band 6-9 and gives "[FF00FF]", the name, then "+ 1
// [-]"; grade 6 is the band's first and closes with a bare "[-]".
std::string PromotionColouredName(int32_t grade, std::string_view name) {
  for (const ColourBand& band : kBands) {
    if (grade < band.first || grade > band.last) continue;
    int32_t plus = grade - band.first;
    std::string suffix = plus == 0 ? "[-]" : "+ " + std::to_string(plus) + " [-]";
    return std::string(band.tag) + engine::render::EscapeMarkup(name) + suffix;
  }
  return "[E6FFFF]" + engine::render::EscapeMarkup(name) + "[-]";
}

namespace {

// Holds the retry counters and the shared context between runs. Its operations communicate mostly
// through flags: named checks write them, these methods read and combine them, and panels are
// poked once the flags are written.
class DevelopHints {
 public:
  explicit DevelopHints(std::shared_ptr<RedDotContext> context) : ctx_(std::move(context)) {}

  // `self` must own this very object: the registered closures hold copies of it, and they are what
  // keeps the object alive after registration.
  void Register(const std::shared_ptr<DevelopHints>& self) {
    ProcessNetwork& pn = ctx_->pn();
    pn.RegisterOperation("FillPartnerDerivedFields",
                         [self](const Value& record) { self->FillPartnerDerivedFields(record); });
    using Method = void (DevelopHints::*)();
    static const std::pair<const char*, Method> kOps[] = {
        {"RefreshLineupEquipRelicHints", &DevelopHints::LineupEquipRelicHints},
        {"RefreshPartnerDevelopHints", &DevelopHints::PartnerDevelopHints},
        {"CountNewUsableItems", &DevelopHints::CountNewUsableItems},
        {"RefreshTokenItemHints", &DevelopHints::TokenItemHints},
    };
    for (const auto& [name, method] : kOps) {
      Method m = method;
      pn.RegisterOperation(name, [self, m] { ((*self).*m)(); });
    }
    // Registered apart from the table above because it takes an argument, which the `Method`
    // signature has no room for.
    pn.RegisterOperation("UpdateChapterProgress",
                         [self](const Value& chapters) { self->UpdateChapterProgress(chapters); });
  }

 private:
  app::Global& global() { return ctx_->global(); }
  ProcessNetwork& pn() { return ctx_->pn(); }

  // Writes display name, speed, skills and the experience for the next level into the record
  // passed in, from the account and the tables. A value that is not a record is logged once and
  // nothing is written.
  void FillPartnerDerivedFields(const Value& recordValue) {
    DynNetObject* general = net::AsRecord(recordValue);
    if (!general) {
      ctx_->LogOnce("FillPartnerDerivedFields", "FillPartnerDerivedFields: the argument is not a general record");
      return;
    }
    int32_t id = IdOf(*general);
    std::string row = std::to_string(id);
    // A missing constant table or row becomes a failed result, which skips the name step below and
    // leaves the record's display name as it was.
    auto gradeMask = global().gConstValue && global().gConstValue->HasRow(rec::MaskPartnerShengPin)
                         ? global().GetConstInt(rec::MaskPartnerShengPin)
                         : core::Result<int32_t>(core::Fail("absent"));
    if (gradeMask && general->HasMask(gradeMask.value())) {
      auto account = ctx_->Account();
      // The leader carries the player's own nickname; other generals take the table's name. The
      // `&& account` belongs to the condition, so without an account even the leader's id falls
      // back to the table.
      std::string name = id == LeaderId(account.get()) && account ? account->GetString(rec::nickName, "")
                                                                  : global().GetCsvString(rec::ST_Char, row, "name");
      general->SetString(rec::displayName, PromotionColouredName(general->GetInt(rec::shengPin, 0), name));
    }
    general->SetInt(rec::speed, ctx_->CellOr0(rec::ST_Char, id, "speed"));
    // A new list is built on each call and stored even when the cell cannot be read, so the record
    // then holds an empty skill list and not an earlier one.
    Value skills = Value::MakeList();
    auto list = global().GetCsvIntList(rec::ST_Char, row, "skills");
    if (list) {
      for (int32_t skill : list.value()) skills.AsList().push_back(Value(skill));
    } else {
      ctx_->LogOnce("ST_Char.skills", "ST_Char row " + row + " column skills: " + list.error());
    }
    general->SetObject(rec::skills, skills);
    // ST_Exp rows are keyed by level and the general's "zizhi" cell: level 30 with "12" reads row
    // "30_12". A missing row gives 0 experience to the next level.
    std::string expRow =
        std::to_string(general->GetInt(rec::level, 0)) + "_" + global().GetCsvString(rec::ST_Char, row, "zizhi");
    general->SetInt(rec::expToNext, ctx_->Cell(rec::ST_Exp, expRow, "exp").value_or(0));
  }

  // Works in four steps whose order matters: clear the followers' slot flags, run the equipment
  // check on the other generals, roll slot flags up to each general and to the two overall flags,
  // then poke the panels.
  void LineupEquipRelicHints() {
    auto account = ctx_->Account();
    // Until both the bottom menu and the account exist, the operation reschedules itself every
    // half second, up to the context's poll limit. The counter goes back to 0 only on a run that
    // finds both.
    if (!pn().host().HasPanel(kBottomMenu) || !account) {
      ctx_->Retry("RefreshLineupEquipRelicHints", 0.5f, equipTries_);
      return;
    }
    equipTries_ = 0;
    Value partners = ctx_->Map(store::PartnerMap);
    if (!partners.IsMap()) {
      core::Logger::LogWarning("partners==null");
      return;
    }
    // Followers get no hints of their own: their slot flags are cleared.
    std::set<int32_t> followers;
    // The whole map is scanned before any check runs, because a follower may come earlier in the
    // map than the general it follows.
    for (const auto& [key, entry] : partners.AsMap()) {
      (void)key;
      DynNetObject* general = net::AsRecord(entry);
      Value list = general ? general->GetObject(rec::followerIds, Value()) : Value();
      if (!list.IsList()) continue;
      for (const Value& f : list.AsList()) {
        int32_t id = DynNetObject::ToInt(f).value_or(0);
        // Ids of 0 or below are skipped, and the set's insert result makes a follower listed twice
        // get cleared only once.
        if (id <= 0 || !followers.insert(id).second) continue;
        for (int32_t slot = 0; slot < kSlots; ++slot) {
          // The check loop below passes over followers, so a slot flag left from when the general
          // stood alone would otherwise stay lit.
          ctx_->SetBool(SlotKey(reddot::equipHint, id, slot), false);
          ctx_->SetBool(SlotKey(reddot::awakenHint, id, slot), false);
        }
      }
    }
    Value items = ctx_->Map(store::ItemMap);
    if (!items.IsMap()) {
      core::Logger::LogWarning("items==null");
      return;
    }
    // Adds count times "useValue" over an inclusive id range; ids not held add nothing. Three of
    // an item worth 100 and two of one worth 500 give 1300. The sum is kept in 64 bits and
    // clamped, so large stocks cannot wrap when narrowed.
    auto sumOf = [&](int32_t first, int32_t last) {
      int64_t sum = 0;
      for (int32_t id = first; id <= last; ++id) {
        DynNetObject* item = RedDotContext::MapRecord(items, id);
        if (item) sum += int64_t{item->GetInt(field::count, 0)} * ctx_->CellOr0(rec::ST_Item, id, "useValue");
      }
      return static_cast<int32_t>(std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX));
    };
    // Both sums are taken once, before the loop, since they depend on the item map alone and each
    // general's check receives the same values.
    int32_t s1 = sumOf(4201, 4204);
    int32_t s2 = sumOf(4211, 4214);
    int32_t money = account->GetInt(rec::money, 0);
    int32_t c20 = RedDotContext::Counter(*account, rec::accountValues, 20);
    int32_t c28 = RedDotContext::Counter(*account, rec::accountValues, 28);
    for (const auto& [key, entry] : partners.AsMap()) {
      int32_t id = static_cast<int32_t>(key.IsInt() ? key.AsInt() : 0);
      // A key that is not an integer has become 0 and is dropped here, along with followers and
      // entries that are not records.
      if (id < 1 || followers.count(id) || !net::AsRecord(entry)) continue;
      // Arguments are matched by position, so their order here has to agree with the registered
      // operation.
      pn().Call("CheckEquipHints",
                {Value(money), Value(id), entry, Value(s1), Value(s2), items, Value(c20), Value(c28)});
    }
    bool anyEquip = false;
    bool anyAwaken = false;
    for (const auto& [key, entry] : partners.AsMap()) {
      (void)entry;
      int32_t id = static_cast<int32_t>(key.IsInt() ? key.AsInt() : 0);
      if (id < 1) continue;
      // The equipment flag starts from the general's relic flag and then joins the six slot flags;
      // the awaken flag has slots only. If just the awaken flag "12_3" is set, general 12 gets
      // awaken true and this loop adds nothing to its equipment flag.
      bool e =
          pn().GetBool(std::string(reddot::equipHint) + std::to_string(id) + std::string(reddot::relicSuffix), false);
      bool a = false;
      for (int32_t slot = 0; slot < kSlots; ++slot) {
        e = e || pn().GetBool(SlotKey(reddot::equipHint, id, slot), false);
        a = a || pn().GetBool(SlotKey(reddot::awakenHint, id, slot), false);
      }
      ctx_->SetBool(std::string(reddot::awakenHint) + std::to_string(id), a);
      ctx_->SetBool(std::string(reddot::equipHint) + std::to_string(id), e);
      anyEquip = anyEquip || e;
      anyAwaken = anyAwaken || a;
    }
    // Both totals are written even when false, so an empty partner map turns them off.
    ctx_->SetBool(reddot::anyAwakenHint, anyAwaken);
    ctx_->SetBool(reddot::anyEquipHint, anyEquip);
    // The pokes come after the last flag write, so a redraw that reads the flags gets this run's
    // values.
    ctx_->Poke("PanelPartnerDevelop", "Refresh");
    ctx_->Poke(kBottomMenu, "RefreshEquipDots");
    ctx_->Poke(kMainCity, "RefreshRedDots");
  }

  // Missing records end the run quietly; only a missing bottom menu is waited for. Each general in
  // the lineup gets one dot, and the overall dot is lit by any of those or by a recruitable
  // general.
  void PartnerDevelopHints() {
    auto account = ctx_->Account();
    Value partners = ctx_->Map(store::PartnerMap);
    Value items = ctx_->Map(store::ItemMap);
    if (!account || !partners.IsMap() || !items.IsMap()) return;
    if (!pn().host().HasPanel(kBottomMenu)) {
      ctx_->Retry("RefreshPartnerDevelopHints", 0.5f, developTries_);
      return;
    }
    developTries_ = 0;
    int32_t money = account->GetInt(rec::money, 0);
    int32_t level = account->GetInt(rec::LV, 0);
    // An account without value 14 counts as 20, which passes the `> 19` test below, so the skill
    // check is skipped only for a stored value of 19 or less.
    int32_t skillGate = RedDotContext::Counter(*account, rec::accountValues, 14, 20);
    bool overall = Recruitable(partners, items);
    Value lineup = account->GetObject(field::lineup, Value());
    if (lineup.IsList()) {
      for (const Value& entry : lineup.AsList()) {
        // Lineup entries that are 0, negative or not numbers are passed over and get no dot.
        int32_t id = DynNetObject::ToInt(entry).value_or(0);
        if (id < 1) continue;
        const Value* general = partners.AsMap().Get(int64_t{id});
        if (!general || !net::AsRecord(*general)) continue;
        int32_t generalLevel = net::AsRecord(*general)->GetInt(rec::level, 0);
        // The chain stops at the first check that reports true, so later checks do not run for
        // that general and their flags keep what they held. One true hint is enough for the dot.
        bool hit =
            Check("CheckPromoteHint", {Value(money), Value(id), *general, items}, reddot::promoteHint) ||
            Check("CheckExpItemHint", {Value(level), *general, items}, reddot::expItemHint) ||
            Check("CheckStarUpHint", {Value(money), Value(id), *general, items}, reddot::starUpHint) ||
            (skillGate > 19 && Check("CheckSkillUpHint", {Value(money), Value(id), Value(generalLevel), *general},
                                     reddot::skillUpHint)) ||
            Check("CheckFollowerSlotHint", {*general, partners, lineup}, reddot::followerSlotHint);
        // Uses the cached-panel call, so the dot is also set while the bottom menu exists but is
        // hidden.
        ctx_->CallCached(kBottomMenu, "SetGeneralDot", {Value(id), Value(hit)});
        overall = overall || hit;
      }
    }
    ctx_->CallCached(kBottomMenu, "SetGeneralsDot", {Value(overall)});
    ctx_->Poke(kMainCity, "RefreshRedDots");
    ctx_->PokeLater("PanelPartnerList", "RefreshOwnedMarks");
  }

  // A check writes its own flag; the flag is read right after the call.
  bool Check(std::string_view op, std::vector<Value> args, std::string_view flag) {
    // The flag key carries no general id, so the next general's check reuses it; reading later
    // would give another general's answer. Nothing clears the flag first, which means an operation
    // used here must write false as well as true.
    pn().Call(op, std::move(args));
    return pn().GetBool(flag, false);
  }

  // A general open to the player, not owned, whose own item is held in the count that recruits it.
  bool Recruitable(const Value& partners, const Value& items) {
    // `partners` must already be known to be a map; the caller tests that. The item that recruits
    // a general has the general's own id: with "recruit" at 30, holding 30 returns true and
    // holding 29 moves on to the next id.
    Value open = global().GetObject(reddot::openPartnerIds, Value());
    if (!open.IsList()) return false;
    for (const Value& entry : open.AsList()) {
      int32_t id = DynNetObject::ToInt(entry).value_or(0);
      if (id < 1 || partners.AsMap().Contains(int64_t{id})) continue;
      DynNetObject* item = RedDotContext::MapRecord(items, id);
      if (!item) continue;
      auto need = ctx_->Cell(rec::ST_Char, id, "recruit");
      if (need && item->GetInt(field::count, 0) >= need.value()) return true;
    }
    return false;
  }

  // An item qualifies when its Type is 2, its useType is 1, 4 or 8 and its count is above 0.
  // Without an item map the count is still written, as 0.
  void CountNewUsableItems() {
    Value items = ctx_->Map(store::ItemMap);
    int32_t count = 0;
    if (items.IsMap()) {
      for (const auto& [key, entry] : items.AsMap()) {
        DynNetObject* item = net::AsRecord(entry);
        if (!item || !key.IsInt()) continue;
        std::string row = std::to_string(key.AsInt());
        auto type = global().GetCsvInt(rec::ST_Item, row, "Type");
        auto useType = global().GetCsvInt(rec::ST_Item, row, "useType");
        int32_t held = item->GetInt(field::count, 0);
        if (!type || type.value() != 2 || held <= 0 || !useType) continue;
        if (useType.value() != 1 && useType.value() != 4 && useType.value() != 8) continue;
        if (item->GetInt(field::seen, 0) == 0) ++count;
        // Stored for seen and unseen items alike. The seen mark itself is not touched, so an
        // unseen item is counted again on the next run.
        item->SetInt(rec::lastCount, held);
      }
    }
    ctx_->SetInt(reddot::newItemCount, count);
  }

  void TokenItemHints() {
    ctx_->SetBool(reddot::token4100Held, ctx_->ItemCount(4100) > 0);
    ctx_->SetBool(reddot::token4101Held, ctx_->ItemCount(4101) > 0);
    // The recruit hall redraws its marks from these at once; the bottom menu its own.
    ctx_->Poke(kRecruitHall, "_VccO");
    ctx_->Poke(kBottomMenu, "Refresh");
  }

  // Raises the highest stage and chapter of each mode, never lowers them. A null argument skips
  // the records and goes straight to the redraws, which also run after an argument of the wrong
  // type.
  void UpdateChapterProgress(const Value& groupValue) {
    auto* group = groupValue.ObjectAs<net::DynNetGroup>();
    if (group) {
      struct Mode {
        std::string_view stageField, stageKey, chapterKey;
      };
      static constexpr Mode kModes[] = {
          {rec::normalStage, home::global::highestNormalStage, reddot::highestNormalChapter},
          {rec::eliteStage, reddot::highestEliteStage, reddot::highestEliteChapter},
          {rec::hardStage, reddot::highestHardStage, reddot::highestHardChapter},
      };
      for (const auto& chapter : group->mDatas) {
        if (!chapter) continue;
        int32_t chapterId = chapter->GetInt(field::chapterId, 0);
        for (const Mode& mode : kModes) {
          int32_t stage = chapter->GetInt(mode.stageField, 0);
          // A chapter without this stage field reads 0 and cannot raise the mark. With 305 stored,
          // a chapter at 210 is skipped and one at 308 replaces it.
          if (global().GetInt(mode.stageKey, 0) >= stage) continue;
          ctx_->SetInt(mode.stageKey, stage);
          // The chapter has its own comparison, so a higher stage number found in an earlier
          // chapter does not pull the chapter mark back.
          if (global().GetInt(mode.chapterKey, 0) < chapterId) ctx_->SetInt(mode.chapterKey, chapterId);
        }
      }
    } else if (!groupValue.IsNull()) {
      ctx_->LogOnce("UpdateChapterProgress", "UpdateChapterProgress: the argument is not a group of chapter records");
    }
    // Each cached campaign panel redraws by its own member.
    static constexpr std::pair<std::string_view, std::string_view> kRedraws[] = {
        {"PanelCampaignChapters", "RefreshChapters"},
        {"PanelStageDetail", "RefreshStars"},
        {"PanelChapterStages", "RefreshFromRecords"},
    };
    for (const auto& [panel, member] : kRedraws) ctx_->CallCached(panel, member);
    ctx_->CallCached("PanelDailyQuest", "SelectDailyTabView");
    // Runs last, after the new marks are stored, and may start its own polling if the bottom menu
    // is absent.
    PartnerDevelopHints();
  }

  std::shared_ptr<RedDotContext> ctx_;
  // Two counters, so that one operation's waiting does not use up the other's tries.
  int equipTries_ = 0;
  int developTries_ = 0;
};

}  // namespace

// The local pointer is gone on return; the closures made by `Register` own the object from then
// on.
void RegisterDevelopHints(const std::shared_ptr<RedDotContext>& context) {
  auto hints = std::make_shared<DevelopHints>(context);
  hints->Register(hints);
}

}  // namespace game::protocol
