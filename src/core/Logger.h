// Logger: the client's log front end; warnings and errors are stamped with the local time of day.
#pragma once

#include <string>
#include <string_view>

namespace core {

class Logger {
 public:
  static void LogInfo(std::string_view msg);
  static void Log(std::string_view msg) { LogInfo(msg); }
  // The text followed by " at " and the local time of day in the long time pattern ("14:05:09").
  static void LogWarning(std::string_view msg);
  static void LogError(std::string_view msg);

  // The stamp appended to warnings and errors, from the process wall clock.
  static std::string TimeOfDay();
};

}  // namespace core
