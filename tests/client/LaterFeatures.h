// The operations of the session object that later features bring: called by name already, registered by none yet.
#pragma once

#include <map>
#include <set>
#include <string>

namespace clienttest {

// Names whose operations come with later features, by feature.
inline const std::map<std::string, std::set<std::string>> kLaterFeatures = {};

inline std::set<std::string> LaterFeatureOperations() {
  std::set<std::string> names;
  for (const auto& [feature, operations] : kLaterFeatures) names.insert(operations.begin(), operations.end());
  return names;
}

}  // namespace clienttest
