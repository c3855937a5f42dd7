// Strict RFC 8259 JSON to and from Value, for the client's own files (templates, settings, content).
#pragma once

#include <string>
#include <string_view>

#include "core/Result.h"
#include "core/Value.h"

namespace core {

struct JsonParseOptions {
  // Nesting deeper than this fails instead of exhausting the stack.
  int max_depth = 256;
};

// Objects become maps with string keys in document order (a repeated key fails); integers become Int64 when they
// fit, other numbers Double. Errors name the line and column (1-based).
Result<Value> ParseJson(std::string_view text, const JsonParseOptions& options = {});

// Compact by default; pretty output indents by two spaces. Integer map keys are written as strings. What JSON
// cannot hold (NaN, infinities, objects, callables, cycles) is written as null.
std::string ToJson(const Value& value, bool pretty = false);

}  // namespace core
