// Record groups built from reply arrays through the record registry.
#include "net/DynNetGroup.h"

#include <algorithm>
#include <string>

#include "core/Logger.h"
#include "engine/Binding.h"
#include "net/ClassBindings.h"

namespace net {

// Builds a list of records out of one reply array, then edits, copies and prints that list. Each
// element goes through DynNetObject::MergeOrCreate, so a record already registered under the same
// id and class is updated in place and the group shares that object. The constructor and Add keep
// null out of mDatas, which Clone and the dumps rely on when they dereference each entry.
DynNetGroup::DynNetGroup(const core::Value& reply, std::string_view name) {
  if (!reply.IsMap()) return;
  const core::Value* array = reply.AsMap().Get(name);
  if (array == nullptr) return;
  if (!array->IsList()) {
    core::Logger::LogWarning("DynNetGroup: the list " + std::string(name) + " is missing");
    return;
  }
  // Gathered apart and handed over only at the end, so the early return on a bad element leaves
  // mDatas empty.
  std::vector<core::Ref<DynNetObject>> records;
  for (const core::Value& element : array->AsList()) {
    if (element.IsNull()) continue;
    if (!element.IsMap()) {
      core::Logger::LogError("DynNetGroup: an element of " + std::string(name) + " is not a table");
      return;
    }
    if (auto record = DynNetObject::MergeOrCreate(element)) records.push_back(std::move(record));
  }
  mDatas = std::move(records);
}

core::Ref<DynNetObject> DynNetGroup::GetChild(int i) const {
  if (i < 0) {
    core::Logger::LogError("DynNetGroup.GetChild: negative index " + std::to_string(i));
    return {};
  }
  return i < Count() ? mDatas[static_cast<size_t>(i)] : core::Ref<DynNetObject>();
}

void DynNetGroup::Add(core::Ref<DynNetObject> record) {
  if (record) mDatas.push_back(std::move(record));
}

void DynNetGroup::Add(const DynNetGroup& group) {
  if (&group == this) {
    // vector::insert may not take its range from the vector it grows, so the group is added to
    // itself through a copy.
    auto copy = mDatas;
    mDatas.insert(mDatas.end(), copy.begin(), copy.end());
    return;
  }
  mDatas.insert(mDatas.end(), group.mDatas.begin(), group.mDatas.end());
}

void DynNetGroup::Remove(const DynNetObject* record) {
  auto it = std::find_if(mDatas.begin(), mDatas.end(), [&](const auto& r) { return r.get() == record; });
  if (it != mDatas.end()) mDatas.erase(it);
}

void DynNetGroup::Clear(bool unregister) {
  if (unregister) {
    // The registry entries go first, while mDatas still keeps the records alive for Delete to read
    // their ids.
    for (auto it = mDatas.rbegin(); it != mDatas.rend(); ++it) DynNetObject::Delete(it->get());
  }
  mDatas.clear();
}

core::Ref<DynNetGroup> DynNetGroup::Clone() const {
  auto clone = core::MakeRef<DynNetGroup>();
  // The copies are not registered, so later replies do not update them.
  for (const auto& record : mDatas) clone->mDatas.push_back(record->Clone());
  return clone;
}

std::string DynNetGroup::DumpText() const {
  std::string text = "DynNetGroup count=" + std::to_string(mDatas.size()) + "\n";
  for (const auto& record : mDatas) text += record->DumpText();
  return text;
}

void DynNetGroup::Dump() const {
  core::Logger::LogInfo("DynNetGroup count=" + std::to_string(mDatas.size()));
  for (const auto& record : mDatas) record->Dump();
}

// The class binding: the members scripts and calls by name reach.
void BindDynNetGroupClass() {
  engine::binding::Register<DynNetGroup>()
      .Method("Count", &DynNetGroup::Count)
      .Property("count", &DynNetGroup::Count)
      .Method("GetChild", &DynNetGroup::GetChild);
}

}  // namespace net
