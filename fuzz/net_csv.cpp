// Fuzz target: data tables from arbitrary text, with lookups by the keys and columns found.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/Log.h"
#include "net/CsvTable.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static core::LogSink::Capture quiet;  // tables log every duplicate key
  quiet.Clear();
  std::string_view text(reinterpret_cast<const char*>(data), size);
  for (auto [key, key2] : {std::pair<std::string_view, std::string_view>{"id", ""}, {"a", "b"}}) {
    auto table = net::CsvTable::FromText("ST_Fuzz", text, key, key2);
    if (!table) continue;
    for (const std::string& row : table->RowKeys()) {
      table->GetString(row, "name");
      (void)table->GetInt(row, "id");
      (void)table->GetInt(row, "b");
    }
    (void)table->GetKeysAsInts();
    (void)table->GetKeyPairMap();
    table->SetString("x", "y");
  }
  return 0;
}
