// Script class member tables.
#include "script/SType.h"

#include <algorithm>

namespace script {

const SType::Member* SType::FindMember(const std::string& name) const {
  auto found = memberIndex_.find(name);
  return found == memberIndex_.end() ? nullptr : &members[found->second];
}

void SType::AddMember(Member member) {
  auto found = memberIndex_.find(member.name);
  if (found != memberIndex_.end()) {
    members[found->second] = std::move(member);
    return;
  }
  memberIndex_.emplace(member.name, members.size());
  members.push_back(std::move(member));
}

bool SType::HasFunction(const std::string& name) const {
  return std::find(functions.begin(), functions.end(), name) != functions.end();
}

}  // namespace script
