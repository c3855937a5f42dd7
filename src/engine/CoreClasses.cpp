// The core folder's classes as bound for scripts and calls by name (the binding lives in the engine, so the core
// can stay below it): text and number conversions and the logger.
#include <cstdint>
#include <stdexcept>

#include "core/Logger.h"
#include "engine/Binding.h"

namespace engine {

namespace {

// Converts values to int, float, bool and text, and registers these conversions and the logger as
// static functions. Strings are parsed here and must match as a whole, while other values go
// through their own conversions. Text that does not parse comes back as a failed Result, not as an
// exception.
core::Result<int32_t> ToInt32(const core::Value& value) {
  if (value.IsString()) {
    const std::string& text = value.AsString();
    try {
      size_t used = 0;
      const long long n = std::stoll(text, &used);
      // The parse must use up the text: "12" gives 12, but "12px" stops at 2 of 4 characters and
      // fails. Parsing as long long lets 2147483648 be refused here instead of wrapping.
      if (used == text.size() && n >= INT32_MIN && n <= INT32_MAX) return static_cast<int32_t>(n);
    } catch (const std::exception&) {
    }
    return core::Fail("\"" + text + "\" is not an int");
  }
  return value.ToInt32();
}

core::Result<float> ToSingle(const core::Value& value) {
  if (value.IsString()) {
    const std::string& text = value.AsString();
    try {
      size_t used = 0;
      const float n = std::stof(text, &used);
      if (used == text.size()) return n;
    } catch (const std::exception&) {
    }
    return core::Fail("\"" + text + "\" is not a number");
  }
  return value.ToFloat();
}

core::Result<bool> ToBoolean(const core::Value& value) {
  if (value.IsString()) {
    const std::string& text = value.AsString();
    if (text == "True" || text == "true") return true;
    if (text == "False" || text == "false") return false;
    return core::Fail("\"" + text + "\" is not a bool");
  }
  return value.ToBool();
}

std::string ToText(const core::Value& value) {
  // Null turns into empty text; a value with no plain text form falls back to its debug form.
  if (value.IsNull()) return {};
  auto text = value.ToString();
  return text ? *text : value.DebugString();
}

}  // namespace

void RegisterCoreClasses() {
  // The static's initialiser runs once, so repeated calls register nothing twice.
  static const bool registered = [] {
    binding::RegisterStatics("Convert")
        .Static("ToInt32", ToInt32)
        .Static("ToSingle", ToSingle)
        .Static("ToBoolean", ToBoolean)
        .Static("ToString", ToText);
    binding::RegisterStatics("Logger")
        .Static("Log", [](std::string_view text) { core::Logger::Log(std::string(text)); })
        .Static("LogWarning", [](std::string_view text) { core::Logger::LogWarning(std::string(text)); })
        .Static("LogError", [](std::string_view text) { core::Logger::LogError(std::string(text)); });
    return true;
  }();
  (void)registered;
}

}  // namespace engine
