// Log lines of the network layer, sent through the process-wide logger.
#pragma once

#include <string_view>

namespace net {

void LogInfo(std::string_view text);
void LogWarning(std::string_view text);
void LogError(std::string_view text);

}  // namespace net
