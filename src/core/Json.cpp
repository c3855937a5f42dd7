// JSON parser and writer (in progress).
#include "core/Json.h"

namespace core {

Result<Value> ParseJson(std::string_view, const JsonParseOptions&) { return Fail("JSON parsing is not ready"); }
std::string ToJson(const Value&, bool) { return "null"; }

}  // namespace core
