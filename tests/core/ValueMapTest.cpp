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
    case 0:
      return MapKey(pick / 4);
    case 1:
      return MapKey(std::to_string(pick / 4));
    case 2:
      return MapKey(int64_t{pick / 4} << 32);
    default:
      return MapKey(-int64_t{pick / 4});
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

// Keys 0..n-1 set in order are kept without an index; every way out of that form (a gap, a key behind the end,
// a negative or string key, an erase before the end) must leave a map that still matches the reference.
TEST(ValueMap, ListLikeKeysAndEveryWayOutOfThem) {
  std::mt19937 random(7031);
  for (int round = 0; round < 400; ++round) {
    ValueMap map;
    Reference reference;
    const int length = static_cast<int>(random() % 40);
    if (round % 3 == 0) map.Reserve(static_cast<size_t>(length) + random() % 20);
    for (int i = 0; i < length; ++i) {
      // Integer keys of several widths, as the interpreter and JSON hand them over.
      if (i % 3 == 0)
        map.Set(i, Value(int64_t{i}));
      else if (i % 3 == 1)
        map.Set(MapKey(int64_t{i}), Value(int64_t{i}));
      else
        map.SetInt(i, Value(int64_t{i}));
      reference.Set(MapKey(i), i);
    }
    const std::string where = "round " + std::to_string(round);
    ExpectSame(map, reference, where + " filled");
    EXPECT_EQ(map.GetInt(length), nullptr);
    EXPECT_EQ(map.GetInt(-1), nullptr);
    EXPECT_EQ(map.Get("0"), nullptr);
    for (int step = 0; step < 30; ++step) {
      const int size = static_cast<int>(reference.entries.size());
      MapKey key;
      switch (random() % 8) {
        case 0:
          key = MapKey(size);
          break;  // appends in order
        case 1:
          key = MapKey(size > 0 ? static_cast<int>(random() % size) : 0);
          break;  // present
        case 2:
          key = MapKey(size + 1 + static_cast<int>(random() % 3));
          break;  // leaves a gap
        case 3:
          key = MapKey(-1 - static_cast<int>(random() % 3));
          break;
        case 4:
          key = MapKey(std::to_string(random() % 4));
          break;
        case 5:
          key = MapKey(size - 1);
          break;  // the last key
        case 6:
          key = MapKey(int64_t{1} << 40);
          break;
        default:
          key = MapKey(size > 0 ? static_cast<int>(random() % size) : 0);
          break;
      }
      const std::string at = where + " step " + std::to_string(step) + " key " + key.ToString();
      if (random() % 2) {
        if (key.IsInt() && random() % 2)
          map.SetInt(key.AsInt(), Value(int64_t{1000 + step}));
        else
          map.Set(key, Value(int64_t{1000 + step}));
        reference.Set(key, 1000 + step);
      } else {
        ASSERT_EQ(map.Erase(key), reference.Erase(key)) << at;
      }
      ASSERT_NO_FATAL_FAILURE(ExpectSame(map, reference, at));
      if (step % 10 == 9) {
        ValueMap copy = map;
        ExpectSame(copy, reference, at + " copy");
        copy.Set(copy.size(), 1);
        copy.Erase(0);
        ExpectSame(map, reference, at + " after its copy changed");
      }
    }
    map.Clear();
    map.Set(0, 1);
    map.Set(1, 2);
    EXPECT_EQ(*map.GetInt(1), Value(2));
    EXPECT_EQ(map.GetInt(2), nullptr);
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

// Keys taken from string values share the value's text and the hash worked out for it: stored, looked up and
// erased by them or by plain text, in a map past the size where it keeps an index, they meet the same entries.
TEST(ValueMap, StringValueKeysMeetTextKeys) {
  ValueMap map;
  std::vector<Value> words;
  for (int i = 0; i < 40; ++i) words.emplace_back("w" + std::to_string(i));
  for (int i = 0; i < 40; ++i) map.Set(words[static_cast<size_t>(i)].StringKey(), Value(i));
  EXPECT_EQ(words[3].StringKeyView().Hash(), MapKey("w3").Hash());
  EXPECT_EQ(words[3].StringKeyView().Hash(), core::MapKeyView(std::string_view("w3")).Hash());
  for (int i = 0; i < 40; ++i) {
    const std::string text = "w" + std::to_string(i);
    ASSERT_NE(map.Get(text), nullptr) << text;
    EXPECT_EQ(map.Get(text)->AsInt32(), i);
    EXPECT_EQ(map.Get(Value(text).StringKeyView())->AsInt32(), i);
  }
  map.Set(MapKey("w5"), Value(500));  // by plain text: the same entry
  EXPECT_EQ(map.size(), 40u);
  EXPECT_EQ(map.Get(words[5].StringKeyView())->AsInt32(), 500);
  EXPECT_TRUE(map.Erase(Value("w7").StringKeyView()));
  EXPECT_EQ(map.Get("w7"), nullptr);
  EXPECT_EQ(map.Get(words[8].StringKeyView())->AsInt32(), 8);
  EXPECT_EQ(map.Get(Value("absent").StringKeyView()), nullptr);
}

}  // namespace
