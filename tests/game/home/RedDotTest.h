// The fixture of the red-dot tests: records and tables in, flags, the order of writes and the panel pokes out.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Global.h"
#include "core/Log.h"
#include "game/protocol/ProcessNetwork.h"
#include "game/protocol/ProtocolKeys.h"
#include "game/protocol/RedDotPass.h"
#include "net/CsvTable.h"
#include "net/DynNetGroup.h"
#include "net/DynNetObject.h"
#include "net/JsonCodec.h"
#include "tests/game/protocol/ProtocolTestHost.h"

namespace reddottest {

using core::Value;
using game::protocol::ProcessNetwork;
namespace store = game::protocol::store;
namespace reddot = game::protocol::reddot;

inline Value Json(std::string_view text) {
  return net::JsonCodec::Decode(text);
}
inline core::Ref<net::DynNetObject> RecordOf(std::string_view json) {
  return core::MakeRef<net::DynNetObject>(Json(json));
}

// Also keeps every panel call with its arguments: "Panel.Member(a,b)".
class ArgsHost : public prototest::RecordingHost {
 public:
  std::vector<std::string> withArgs;
  // The base call runs first, so host.calls and withArgs gain their entries in the same order; a
  // call without arguments is kept as "Panel.Member()".
  void CallPanel(std::string_view panel, std::string_view member, std::span<const core::Value> args) override {
    RecordingHost::CallPanel(panel, member, args);
    std::string text = std::string(panel) + "." + std::string(member) + "(";
    for (size_t i = 0; i < args.size(); ++i) text += (i ? "," : "") + args[i].DebugString();
    withArgs.push_back(text + ")");
  }
};

class RedDotTest : public ::testing::Test {
 protected:
  // A derived fixture calls this before loading its own tables. The clock's lambdas read the
  // fixture's fields when they are called, not now, so a test may change now, hour, day or stamp
  // at any point afterwards.
  void SetUp() override {
    net::DynNetObject::ClearAll();
    net::DynNetObject::SetNowProvider([this] { return now; });
    game::protocol::RedDotClock clock;
    clock.unixNow = [this] { return now; };
    clock.serverHour = [this] { return hour; };
    clock.today = [this] { return day; };
    // Overwrites the entry of a known key, so prefs holds one entry per key and the lookup below
    // finds the latest value.
    clock.setPreferenceInt = [this](std::string_view key, int32_t value) {
      for (auto& [k, v] : prefs) {
        if (k == key) {
          v = value;
          return;
        }
      }
      prefs.emplace_back(std::string(key), value);
    };
    clock.dayStamp = [this] { return stamp; };
    clock.preferenceInt = [this](std::string_view key) {
      for (const auto& [k, v] : prefs) {
        if (k == key) return v;
      }
      // A key not set during the test falls back to the prefKey/prefValue pair: the comparison
      // multiplies as 1 or 0, so with prefValue 7 the key prefKey reads 7 and another key reads 0.
      return prefValue * (key == prefKey);
    };
    clock.written = [this](std::string_view key, int32_t value) {
      writes.push_back(std::string(key) + "=" + std::to_string(value));
    };
    game::protocol::RegisterRedDotPass(pn, clock);
  }
  void TearDown() override {
    // The provider captured this fixture, so it must be dropped before the fixture is destroyed.
    net::DynNetObject::SetNowProvider(nullptr);
    net::DynNetObject::ClearAll();
  }
  void Store(std::string_view key, std::string_view json) { global.SetObject(key, Value(RecordOf(json))); }
  void Account(std::string_view json) { Store(store::AccountRecord, json); }
  // An id -> record map from a JSON list, keyed by the records' idField.
  void MapOf(std::string_view key, std::string_view idField, std::string_view jsonList) {
    Value list = Json(jsonList);
    Value map = Value::MakeMap();
    for (const Value& p : list.AsList()) {
      auto record = core::MakeRef<net::DynNetObject>(p);
      // A record without idField lands under key 0.
      map.AsMap().Set(int64_t{record->GetInt(idField, 0)}, Value(record));
    }
    global.SetObject(key, map);
  }
  void Partners(std::string_view jsonList) { MapOf(store::PartnerMap, "partnerId", jsonList); }
  void Items(std::string_view jsonList) { MapOf(store::ItemMap, "itemId", jsonList); }
  void Table(const char* name, const char* text, const char* key) {
    auto table = net::CsvTable::FromText(name, text, key);
    // A failed ASSERT returns from this helper only; the calling test runs on without the table.
    ASSERT_TRUE(table) << table.error();
    global.gCsvs[name] = std::make_shared<net::CsvTable>(table.value());
  }
  int Flag(std::string_view key) { return global.GetInt(key, -1); }
  // A bool flag as 1/0, -1 when never written.
  int Bool(std::string_view key) {
    // A missing key gives back the default passed in, so reading false with default false and true
    // with default true means nothing is stored; a stored false reads false both times and gives
    // 0.
    if (!pn.GetBool(key, false) && pn.GetBool(key, true)) return -1;
    return pn.GetBool(key, false) ? 1 : 0;
  }
  // Empties the recordings only: flags, records, tables and prefs stay as they were.
  void Clear() {
    writes.clear();
    host.calls.clear();
    host.withArgs.clear();
  }

  app::Global global;
  ArgsHost host;
  // Declared after global and host because it is built from them, and members are constructed in
  // declaration order.
  ProcessNetwork pn{global, host};
  // Tests place their times around this value: a PvpTimeout of 1000010 still counts as running,
  // 1000000 no longer does.
  int64_t now = 1'000'000;
  int32_t hour = 12;
  int32_t day = 100;
  int32_t stamp = 400;
  std::string prefKey;
  int32_t prefValue = 0;
  std::vector<std::pair<std::string, int32_t>> prefs;
  std::vector<std::string> writes;
};

}  // namespace reddottest
