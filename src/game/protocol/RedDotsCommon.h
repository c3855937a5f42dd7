// What every red-dot computation shares: the records it reads, bit tests, table cells, flag writes and panel pokes.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/Global.h"
#include "core/Logger.h"
#include "core/Value.h"
#include "game/protocol/ProcessNetwork.h"
#include "game/protocol/ProtocolKeys.h"
#include "game/protocol/RedDotPass.h"
#include "game/protocol/StoredAccount.h"
#include "net/CsvTable.h"
#include "net/DynNetObject.h"

namespace game::protocol {

// Record fields and tables the computations read (names through the records' key maps).
namespace reddot::rec {
inline constexpr std::string_view partnerId = "partnerId";
inline constexpr std::string_view shengPin = "shengPin";
inline constexpr std::string_view starValue = "starValue";
inline constexpr std::string_view level = "level";
inline constexpr std::string_view followerIds = "followerIds";
inline constexpr std::string_view displayName = "displayName";
inline constexpr std::string_view speed = "speed";
inline constexpr std::string_view skills = "skills";
inline constexpr std::string_view expToNext = "expToNext";
inline constexpr std::string_view nickName = "nickName";
inline constexpr std::string_view LV = "LV";
inline constexpr std::string_view vip = "vip";
inline constexpr std::string_view money = "money";
inline constexpr std::string_view accountValues = "values";  // the account's numbered values
inline constexpr std::string_view dailyCounters = "dailyCounters";
inline constexpr std::string_view lastCount = "lastCount";
inline constexpr std::string_view createTime = "createTime";
inline constexpr std::string_view normalStage = "normalStage";
inline constexpr std::string_view eliteStage = "eliteStage";
inline constexpr std::string_view hardStage = "hardStage";
inline constexpr std::string_view progress = "progress";
inline constexpr std::string_view openingTasks = "openingTasks";
inline constexpr std::string_view openingSubTasks = "openingSubTasks";
inline constexpr std::string_view openingVipGifts = "openingVipGifts";
inline constexpr std::string_view luckyDogList = "luckyDogList";
inline constexpr std::string_view dailyGiftList = "dailyGiftList";
inline constexpr std::string_view levelGiftList = "levelGiftList";
inline constexpr std::string_view PvpTimeout = "PvpTimeout";
inline constexpr std::string_view giftState = "giftState";
inline constexpr std::string_view allyFlags = "allyFlags";
inline constexpr std::string_view bosses = "bosses";
inline constexpr std::string_view position = "position";
inline constexpr std::string_view bossDamage = "bossDamage";
inline constexpr std::string_view allySkills = "allySkills";

inline constexpr std::string_view ST_Char = "ST_Char";
inline constexpr std::string_view ST_Exp = "ST_Exp";
inline constexpr std::string_view ST_Item = "ST_Item";
inline constexpr std::string_view ST_KaiFuReward = "ST_KaiFuReward";
inline constexpr std::string_view ST_AllyBoss = "ST_AllyBoss";
inline constexpr std::string_view ST_AllyBossDamageReward = "ST_AllyBossDamageReward";
inline constexpr std::string_view MaskPartnerShengPin = "Mask_Partner_ShengPinMask";
}  // namespace reddot::rec

// Bit n of a word, the shift taken modulo 32.
inline bool RedDotBit(int64_t word, int32_t n) {
  uint32_t shift = static_cast<uint32_t>(n) % 32u;
  return (static_cast<uint32_t>(word) & (1u << shift)) != 0;
}

class RedDotContext {
 public:
  RedDotContext(ProcessNetwork& pn, RedDotClock clock) : pn_(pn), clock_(std::move(clock)) {}

  ProcessNetwork& pn() { return pn_; }
  app::Global& global() { return pn_.global(); }
  const RedDotClock& clock() const { return clock_; }

  core::Ref<net::DynNetObject> Account() { return core::Ref<net::DynNetObject>(StoredAccount(pn_.global())); }
  core::Ref<net::DynNetObject> Record(std::string_view key) { return pn_.StoredRecord(key); }
  core::Value Map(std::string_view key) { return pn_.StoredMap(key); }

  // The record under an id of a stored id -> record map; null when absent or not a record.
  static net::DynNetObject* MapRecord(const core::Value& map, int64_t id) {
    if (!map.IsMap()) return nullptr;
    const core::Value* v = map.AsMap().Get(id);
    return v ? net::AsRecord(*v) : nullptr;
  }
  // The `count` of an item in the item map (0 when not held).
  int32_t ItemCount(int64_t itemId) {
    net::DynNetObject* item = MapRecord(Map(store::ItemMap), itemId);
    return item ? item->GetInt(field::count, 0) : 0;
  }

  static int32_t Counter(const net::DynNetObject& record, std::string_view map, int32_t index, int32_t fallback = 0) {
    return record.GetMapInt(map, std::to_string(index), fallback);
  }
  // The per-account preference prefix: uid, "_", server id.
  std::string PreferencePrefix(const net::DynNetObject* account) {
    int32_t uid = account ? account->GetInt(reddot::accountUid, 0) : 0;
    return std::to_string(uid) + "_" + std::to_string(global().gServerId);
  }

  // A table cell as an int (an empty cell is 0); a missing table or row, or a cell that is not a number, is
  // nullopt and logged once per table and column.
  std::optional<int32_t> Cell(std::string_view file, int64_t row, std::string_view column) {
    return Cell(file, std::to_string(row), column);
  }
  std::optional<int32_t> Cell(std::string_view file, const std::string& key, std::string_view column) {
    auto table = global().GetCsvTable(file);
    std::string kind = std::string(file) + "." + std::string(column);
    if (!table || !table->HasRow(key)) {
      LogOnce(kind, std::string(file) + (table ? " has no row " + key : " is not loaded"));
      return std::nullopt;
    }
    auto v = table->GetInt(key, column);
    if (v) return v.value();
    LogOnce(kind, std::string(file) + " row " + key + " column " + std::string(column) + ": " + v.error());
    return std::nullopt;
  }
  // The cell, 0 when it is missing (the cell is still logged once).
  int32_t CellOr0(std::string_view file, int64_t row, std::string_view column) {
    return Cell(file, row, column).value_or(0);
  }

  // A bad value read from the server or a table: one warning per kind for the session.
  void LogOnce(const std::string& kind, const std::string& text) {
    if (logged_.insert(kind).second) core::Logger::LogWarning("red dots: " + text);
  }

  // Flag writes; the observer sees every write in order.
  void SetInt(std::string_view key, int32_t value) {
    global().SetInt(key, value);
    if (clock_.written) clock_.written(key, value);
  }
  void SetBool(std::string_view key, bool value) {
    pn_.SetBool(key, value);
    if (clock_.written) clock_.written(key, value ? 1 : 0);
  }

  // Pokes: a member call by name on a panel that is open (shown) or merely cached.
  void Poke(std::string_view panel, std::string_view member, std::vector<core::Value> args = {}) {
    if (pn_.host().IsPanelShown(panel)) pn_.host().CallPanel(panel, member, args);
  }
  void PokeLater(std::string_view panel, std::string_view member, float delay = 0.0f) {
    if (pn_.host().IsPanelShown(panel)) pn_.host().CallPanelDelayed(panel, member, delay, {});
  }
  void CallCached(std::string_view panel, std::string_view member, std::vector<core::Value> args = {}) {
    if (pn_.host().HasPanel(panel)) pn_.host().CallPanel(panel, member, args);
  }
  void CallCachedLater(std::string_view panel, std::string_view member, float delay) {
    if (pn_.host().HasPanel(panel)) pn_.host().CallPanelDelayed(panel, member, delay, {});
  }

  // A bounded poll: true when another try was scheduled.
  bool Retry(std::string_view op, float delay, int& tries) {
    if (++tries > kRedDotMaxPolls) {
      if (tries == kRedDotMaxPolls + 1)
        core::Logger::LogError(std::string(op) + ": records still missing; stopped waiting");
      return false;
    }
    pn_.CallDelayed(op, delay);
    return true;
  }

 private:
  ProcessNetwork& pn_;
  RedDotClock clock_;
  std::set<std::string> logged_;
};

}  // namespace game::protocol

namespace game::protocol {

// The groups of computations beside the account dots, each registered by name on the context's ProcessNetwork.
void RegisterDevelopHints(const std::shared_ptr<RedDotContext>& context);
void RegisterEventRedDots(const std::shared_ptr<RedDotContext>& context);
void RegisterActivityRedDots(const std::shared_ptr<RedDotContext>& context);
void RegisterSocialRedDots(const std::shared_ptr<RedDotContext>& context);

// A general's name in the colour of its promotion grade, with the grade's "+ n" suffix.
std::string PromotionColouredName(int32_t grade, std::string_view name);
// The state of alliance boss n from the alliance's list of triples: 0 for n of 0 or below, nullopt outside the list.
std::optional<int32_t> AllyBossState(const core::Value& bosses, int32_t n);

}  // namespace game::protocol
