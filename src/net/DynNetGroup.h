// DynNetGroup: an ordered list of shared records that arrived together (the array under one reply member).
#pragma once

#include <string_view>
#include <vector>

#include "core/Object.h"
#include "core/Value.h"
#include "net/DynNetObject.h"

namespace net {

// Owns its list, not the records: they are shared with the registry and every other holder. Main thread only.
class DynNetGroup : public core::Object {
 public:
  DynNetGroup() = default;
  // Merges each element of the array under `name` into the registry, in order. A missing member gives an empty
  // group silently; a member that is not an array logs a warning. A null element, or one without an identity, is
  // skipped; an element that is not a table is a logged error and leaves the group empty (records merged before
  // it stay merged).
  DynNetGroup(const core::Value& reply, std::string_view name);
  static core::Ref<DynNetGroup> FromReply(const core::Value& reply, std::string_view name) {
    return core::MakeRef<DynNetGroup>(reply, name);
  }
  static constexpr std::string_view kClassName = "DynNetGroup";
  std::string_view TypeName() const override { return kClassName; }

  std::vector<core::Ref<DynNetObject>> mDatas;

  int Count() const { return static_cast<int>(mDatas.size()); }
  // Null when i is out of range (a negative i included, logged).
  core::Ref<DynNetObject> GetChild(int i) const;
  void Add(core::Ref<DynNetObject> record);
  void Add(const DynNetGroup& group);
  // Removes the first position holding this very record.
  void Remove(const DynNetObject* record);
  // With unregister, deletes each record from the registry, last position first.
  void Clear(bool unregister);
  core::Ref<DynNetGroup> Clone() const;
  std::string DumpText() const;
  void Dump() const;
};

inline DynNetGroup* AsGroup(const core::Value& value) {
  return value.ObjectAs<DynNetGroup>();
}

}  // namespace net
