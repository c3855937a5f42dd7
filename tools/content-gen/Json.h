// Terse construction of JSON documents as core::Value maps and lists, in the order written.
#pragma once

#include <initializer_list>
#include <string>
#include <utility>

#include "core/Value.h"

namespace contentgen {

using core::Value;

inline Value Obj(std::initializer_list<std::pair<const char*, Value>> fields) {
  Value map = Value::MakeMap();
  for (const auto& [key, value] : fields) map.AsMap().Set(std::string(key), value);
  return map;
}

inline Value Arr(std::initializer_list<Value> items) {
  Value list = Value::MakeList();
  for (const Value& item : items) list.AsList().push_back(item);
  return list;
}

inline void Put(const Value& map, const std::string& key, Value value) {
  map.AsMap().Set(key, std::move(value));
}
inline void Push(const Value& list, Value value) {
  list.AsList().push_back(std::move(value));
}

}  // namespace contentgen
