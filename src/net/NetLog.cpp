// Log lines of the network layer, sent through the process-wide logger.
#include "net/NetLog.h"

#include "core/Logger.h"

namespace net {

void LogInfo(std::string_view text) {
  core::Logger::LogInfo(text);
}
void LogWarning(std::string_view text) {
  core::Logger::LogWarning(text);
}
void LogError(std::string_view text) {
  core::Logger::LogError(text);
}

}  // namespace net
