// CsvTable: a data table keyed by one or two columns, with the loose comma format the game's tables use.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/Result.h"
#include "core/Text.h"

namespace net {

class CsvTable {
 public:
  // Where tables come from: the content package of kind Csv first, then the built-in "CSV/"+name resource.
  using Source = std::function<std::optional<std::string>(std::string_view fileName)>;
  static void SetSources(Source package, Source builtIn);

  CsvTable() = default;
  // Reads the table through the sources; a missing table is empty, a duplicate header name is an error.
  static core::Result<CsvTable> Load(std::string_view fileName, std::string_view keyName,
                                     std::string_view keyName2 = {});
  static core::Result<CsvTable> FromText(std::string_view fileName, std::string_view text, std::string_view keyName,
                                         std::string_view keyName2 = {});

  // "" when the row, the column or the field is missing.
  std::string GetString(std::string_view rowKey, std::string_view column) const;
  // The same as a view into the table, valid while the table lives unchanged: reading allocates nothing.
  std::string_view GetView(std::string_view rowKey, std::string_view column) const;
  // 0 when missing or empty; a cell that is not a decimal integer fails.
  core::Result<int32_t> GetInt(std::string_view rowKey, std::string_view column) const;
  // Every row key as an int, in read order.
  core::Result<std::vector<int32_t>> GetKeysAsInts() const;
  // For every "a_b" row key: a -> b. Two keys with the same first part fail.
  core::Result<std::map<int32_t, int32_t>> GetKeyPairMap() const;
  // Sets field 1 of the row, or adds the row (key, text).
  void SetString(std::string_view rowKey, std::string_view text);
  void SetInt(std::string_view rowKey, int32_t value);

  bool HasRow(std::string_view rowKey) const { return mData.find(rowKey) != mData.end(); }
  const std::vector<std::string>* Row(std::string_view rowKey) const;
  const std::vector<std::string>& RowKeys() const { return mRowOrder; }
  size_t RowCount() const { return mRowOrder.size(); }
  int ColumnIndex(std::string_view column) const;  // -1 when absent

  static core::Result<int32_t> ParseInt(std::string_view text);

 private:
  // Found by views of the keys: no key string is made to read a cell.
  std::unordered_map<std::string, std::vector<std::string>, core::StringHash, std::equal_to<>> mData;
  std::vector<std::string> mRowOrder;
  std::unordered_map<std::string, int, core::StringHash, std::equal_to<>> mFirstLineData;
  int mKeyIndex = 0;
  int mKeyIndex2 = 0;
};

}  // namespace net
