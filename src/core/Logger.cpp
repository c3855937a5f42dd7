// Logger: info lines unchanged, warnings and errors with " at " and the local time of day.
#include "core/Logger.h"

#include "core/Clock.h"
#include "core/Log.h"

namespace core {

std::string Logger::TimeOfDay() {
  return FormatLongTime(WallClock::Default().NowLocalTicks());
}

void Logger::LogInfo(std::string_view msg) {
  LogSink::Instance().Write(LogLevel::Info, msg);
}

void Logger::LogWarning(std::string_view msg) {
  std::string line(msg);
  line += " at ";
  line += TimeOfDay();
  LogSink::Instance().Write(LogLevel::Warning, line);
}

void Logger::LogError(std::string_view msg) {
  std::string line(msg);
  line += " at ";
  line += TimeOfDay();
  LogSink::Instance().Write(LogLevel::Error, line);
}

}  // namespace core
