// ValueMap against a plain list of pairs under random sets, erases, copies and clears, at every size.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "core/Value.h"

namespace {

using core::MapKey;
using core::Value;
using core::ValueMap;

// The obvious map: insertion-ordered pairs searched one by one.
struct Reference {
  std::vector<std::pair<MapKey, int64_t>> entries;

  void Set(const MapKey& key, int64_t value) {
    for (auto& entry : entries)
      if (entry.first == key) {
        entry.second = value;
        return;
      }
    entries.emplace_back(key, value);
  }
  bool Erase(const MapKey& key) {
    for (size_t i = 0; i < entries.size(); ++i)
      if (entries[i].first == key) {
        entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(i));
        return true;
      }
    return false;
  }
};

void ExpectSame(const ValueMap& map, const Reference& reference, const std::string& where) {
  ASSERT_EQ(map.size(), reference.entries.size()) << where;
  size_t i = 0;
  for (const auto& [key, value] : map) {
    ASSERT_EQ(key, reference.entries[i].first) << where << " at " << i;
    ASSERT_EQ(value, Value(reference.entries[i].second)) << where << " at " << i;
    const Value* found = map.Get(key);
    ASSERT_NE(found, nullptr) << where << " key " << key;
    ASSERT_EQ(*found, value) << where << " key " << key;
    ++i;
  }
}

// Integers and strings that print alike ("7" and 7) must stay different keys. Multiples of 2^32 share their low
// bits, so they crowd the same stretch of the index and exercise long probe runs and their repair on erase.
MapKey KeyFor(int pick) {
  switch (pick % 4) {
    case 0: return MapKey(pick / 4);
    case 1: return MapKey(std::to_string(pick / 4));
    case 2: return MapKey(int64_t{pick / 4} << 32);
    default: return MapKey(-int64_t{pick / 4});
  }
}

TEST(ValueMap, MatchesAnOrderedListThroughGrowthErasesAndRefills) {
  std::mt19937 random(20240611);
  for (int range : {12, 40, 300, 3000}) {
    ValueMap map;
    Reference reference;
    for (int step = 0; step < 6000; ++step) {
      const int op = static_cast<int>(random() % 10);
      const MapKey key = KeyFor(static_cast<int>(random() % static_cast<unsigned>(range)));
      const std::string where = "range " + std::to_string(range) + " step " + std::to_string(step);
      if (op < 6) {
        map.Set(key, Value(int64_t{step}));
        reference.Set(key, step);
      } else if (op < 9) {
        ASSERT_EQ(map.Erase(key), reference.Erase(key)) << where << " key " << key;
        ASSERT_FALSE(map.Contains(key)) << where;
      } else {
        const bool present = map.Get(key) != nullptr;
        bool expected = false;
        for (const auto& entry : reference.entries) expected = expected || entry.first == key;
        ASSERT_EQ(present, expected) << where << " key " << key;
      }
      if (step % 500 == 499) {
        ExpectSame(map, reference, where);
        // A copy and a moved-to map carry the index with them and keep working on their own.
        ValueMap copy = map;
        copy.Set("only in the copy", 1);
        ValueMap moved = std::move(copy);
        EXPECT_TRUE(moved.Contains("only in the copy"));
        EXPECT_FALSE(map.Contains("only in the copy"));
        EXPECT_TRUE(moved.Erase("only in the copy"));
        ExpectSame(moved, reference, where + " moved copy");
        ValueMap assigned;
        assigned.Set(1, 1);
        assigned = map;
        ExpectSame(assigned, reference, where + " assigned");
      }
    }
    ExpectSame(map, reference, "range " + std::to_string(range) + " end");
  }
}

TEST(ValueMap, ErasingDownToFewEntriesAndRegrowingKeepsOrder) {
  ValueMap map;
  Reference reference;
  for (int round = 0; round < 3; ++round) {
    for (int i = 0; i < 50; ++i) {
      map.Set(KeyFor(i + round), Value(int64_t{i}));
      reference.Set(KeyFor(i + round), i);
    }
    ExpectSame(map, reference, "filled " + std::to_string(round));
    // Front first: every later entry moves down a position and the index must follow.
    for (int i = 0; i < 47; ++i) {
      const MapKey front = reference.entries.front().first;
      ASSERT_TRUE(map.Erase(front));
      reference.Erase(front);
    }
    ExpectSame(map, reference, "emptied " + std::to_string(round));
  }
  map.Clear();
  EXPECT_TRUE(map.empty());
  EXPECT_FALSE(map.Contains(KeyFor(10)));
  map.Set(KeyFor(10), 5);
  EXPECT_EQ(*map.Get(KeyFor(10)), Value(5));
}

TEST(ValueMap, ReserveAndDeepCloneKeepContents) {
  ValueMap map;
  map.Set("first", 1);
  map.Reserve(1000);
  Reference reference;
  reference.Set("first", 1);
  for (int i = 0; i < 1000; ++i) {
    map.Set(KeyFor(i), Value(int64_t{i}));
    reference.Set(KeyFor(i), i);
  }
  map.Reserve(10);  // never shrinks
  ExpectSame(map, reference, "reserved");

  Value shared(map);
  Value clone = shared.CloneDeep();
  EXPECT_EQ(clone, shared);
  EXPECT_EQ(clone.Hash(), shared.Hash());
  clone.AsMap().Set("first", 2);
  EXPECT_EQ(*shared.AsMap().Get("first"), Value(1));
  ExpectSame(shared.AsMap(), reference, "original after clone");
}

TEST(ValueMap, KeysCopyAndMoveBetweenIntegerAndString) {
  const MapKey long_text(std::string(100, 'x'));  // beyond any short-string buffer
  const MapKey samples[] = {MapKey(7), MapKey("7"), long_text, MapKey(), MapKey(int64_t{-1} << 40)};
  for (const MapKey& from : samples) {
    for (const MapKey& to : samples) {
      MapKey copied = to;
      copied = from;
      EXPECT_EQ(copied, from);
      EXPECT_EQ(copied.IsString(), from.IsString());
      MapKey source = from;
      MapKey moved = to;
      moved = std::move(source);
      EXPECT_EQ(moved, from);
      MapKey constructed(std::move(moved));
      EXPECT_EQ(constructed, from);
    }
    MapKey self = from;
    const MapKey& alias = self;
    self = alias;
    EXPECT_EQ(self, from);
  }
  EXPECT_NE(MapKey(7), MapKey("7"));
  EXPECT_EQ(MapKey().AsInt(), 0);
  EXPECT_EQ(MapKey(7).Hash(), std::hash<MapKey>()(MapKey(7)));
  EXPECT_EQ(core::MapKeyView(MapKey("7")).Hash(), MapKey("7").Hash());
  EXPECT_EQ(core::MapKeyView(7).Hash(), MapKey(7).Hash());
}

}  // namespace
