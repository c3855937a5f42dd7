// Fuzz target: table cells (int lists, int pairs, decimals) parse or fail, and what parses writes back the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "app/Global.h"
#include "core/Decimal.h"
#include "net/CsvTable.h"

namespace {

// Gives the same text to four parsers and, for what each accepts, writes the values out, parses
// them again and aborts if the result differs. Values are compared rather than texts, so an input
// need not be in the form written here. Refused text simply ends its check, and the checks do not
// depend on each other.
void CheckIntList(std::string_view text) {
  auto list = app::Global::ParseIntList(text);
  if (!list) return;
  // The bound for "1,2,3" is 5 / 2 + 1 = 3 numbers, exactly what it holds.
  if (list->empty() || list->size() > text.size() / 2 + 1) std::abort();  // every number takes a digit and a comma
  std::string written;
  for (int32_t value : *list) written += (written.empty() ? "" : ",") + std::to_string(value);
  auto again = app::Global::ParseIntList(written);
  if (!again || *again != *list) std::abort();
}

// Writes a comma inside a pair and a space between pairs, as in "1,2 3,4".
void CheckIntPairs(std::string_view text) {
  auto pairs = app::Global::ParseIntPairs(text);
  if (!pairs) return;
  if (pairs->empty()) std::abort();
  std::string written;
  for (auto [key, value] : *pairs) {
    written += (written.empty() ? "" : " ") + std::to_string(key) + "," + std::to_string(value);
  }
  auto again = app::Global::ParseIntPairs(written);
  if (!again || *again != *pairs) std::abort();
}

void CheckDecimal(std::string_view text) {
  auto value = core::Decimal::Parse(text);
  if (!value) return;
  if (value->Scale() > core::Decimal::kMaxScale) std::abort();
  auto again = core::Decimal::Parse(value->ToString());
  // The scale is tested on its own, as equal numbers such as 1.5 and 1.50 can differ in it.
  if (!again || core::Decimal::Compare(*again, *value) != 0 || again->Scale() != value->Scale()) std::abort();
}

void CheckInt(std::string_view text) {
  auto value = net::CsvTable::ParseInt(text);
  if (!value) return;
  auto again = net::CsvTable::ParseInt(std::to_string(*value));
  if (!again || *again != *value) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  CheckIntList(text);
  CheckIntPairs(text);
  CheckDecimal(text);
  CheckInt(text);
  return 0;
}
