// CsvTable: header row, quotes stripped, split at every comma, rows by one or two key fields, typed lookups.
#include "net/CsvTable.h"

#include <charconv>
#include <mutex>

#include "net/NetLog.h"

namespace net {
namespace {

// Turns loosely formatted comma text into tables that are searched by row key and column name.
// Load asks the package source and then the built-in one for the text; FromText cuts it into lines
// and fields, maps the header names to column indexes and stores each kept row under its key. The
// lookups combine those two maps, and the number readers pass what they find through ParseInt. The
// two sources are shared by the whole process behind one lock; the tables have no lock of their
// own.
struct Sources {
  std::mutex lock;
  CsvTable::Source package;
  CsvTable::Source builtIn;
};

Sources& TheSources() {
  static Sources sources;
  return sources;
}

// Lines end at LF, CR or CRLF; a final terminator does not start an empty line.
std::vector<std::string_view> SplitLines(std::string_view text) {
  // The results are views into text, so text must outlive them. The text a, CRLF, b, LF gives the
  // two lines a and b, and a lone LF gives one empty line.
  std::vector<std::string_view> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) {
      lines.push_back(text.substr(start));
      break;
    }
    lines.push_back(text.substr(start, end - start));
    start = end + ((text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ? 2 : 1);
  }
  return lines;
}

// Every double quote removed, then split at every comma; empty fields kept.
std::vector<std::string> SplitFields(std::string_view line) {
  // One field exists from the start, so an empty line gives one empty field and n commas give n +
  // 1. Quotes do not protect a comma: 1,"a,b", becomes the four fields 1, a, b and an empty one.
  std::vector<std::string> fields(1);
  for (char c : line) {
    if (c == '"') continue;
    if (c == ',') {
      fields.emplace_back();
    } else {
      fields.back().push_back(c);
    }
  }
  return fields;
}

}  // namespace

void CsvTable::SetSources(Source package, Source builtIn) {
  Sources& s = TheSources();
  std::lock_guard lock(s.lock);
  s.package = std::move(package);
  s.builtIn = std::move(builtIn);
}

core::Result<CsvTable> CsvTable::Load(std::string_view fileName, std::string_view keyName, std::string_view keyName2) {
  Source package, builtIn;
  {
    // The functions are copied under the lock and called after it is released, so a slow read
    // holds nobody up and a source may itself call SetSources without a deadlock.
    Sources& s = TheSources();
    std::lock_guard lock(s.lock);
    package = s.package;
    builtIn = s.builtIn;
  }
  std::optional<std::string> text;
  if (package) text = package(fileName);
  if (!text) {
    LogInfo("CsvTable:load " + std::string(fileName) + " from the content package failed, trying CSV/" +
            std::string(fileName));
    if (builtIn) text = builtIn("CSV/" + std::string(fileName));
  }
  // A table found nowhere is a successful empty result, the same as for an empty text.
  if (!text) return CsvTable();
  return FromText(fileName, *text, keyName, keyName2);
}

core::Result<CsvTable> CsvTable::FromText(std::string_view fileName, std::string_view text, std::string_view keyName,
                                          std::string_view keyName2) {
  CsvTable table;
  std::vector<std::string_view> lines = SplitLines(text);
  if (lines.empty()) {
    LogWarning("load" + std::string(fileName) + "faild for first line empty");
    return table;
  }
  const bool twoKeys = !keyName2.empty() && keyName2 != keyName;
  std::vector<std::string> names = SplitFields(lines[0]);
  for (size_t i = 0; i < names.size(); ++i) {
    // emplace refuses a name already present, and empty names count too: the header a,, has two
    // columns named "" and fails.
    if (!table.mFirstLineData.emplace(names[i], static_cast<int>(i)).second) {
      return core::Fail("CsvTable " + std::string(fileName) + ": column name \"" + names[i] + "\" appears twice");
    }
    if (names[i] == keyName) table.mKeyIndex = static_cast<int>(i);
    if (twoKeys && names[i] == keyName2) table.mKeyIndex2 = static_cast<int>(i);
  }
  // The highest field index the key needs. With keys in columns 0 and 2, a row of two fields is
  // dropped without a log, while a row that is short only after column 2 is kept and GetView
  // returns an empty view for its absent fields.
  const size_t reach = static_cast<size_t>(twoKeys ? std::max(table.mKeyIndex, table.mKeyIndex2) : table.mKeyIndex);
  for (size_t l = 1; l < lines.size(); ++l) {
    std::vector<std::string> fields = SplitFields(lines[l]);
    if (fields.size() <= reach) continue;
    std::string key = fields[static_cast<size_t>(table.mKeyIndex)];
    if (twoKeys) key += "_" + fields[static_cast<size_t>(table.mKeyIndex2)];
    // The first row with a key wins. Testing before either insert keeps mRowOrder and mData
    // listing the same keys.
    if (table.mData.count(key) != 0) {
      LogWarning("dulpucate key=" + key);
      continue;
    }
    table.mRowOrder.push_back(key);
    table.mData.emplace(std::move(key), std::move(fields));
  }
  return table;
}

const std::vector<std::string>* CsvTable::Row(std::string_view rowKey) const {
  auto it = mData.find(rowKey);
  return it == mData.end() ? nullptr : &it->second;
}

int CsvTable::ColumnIndex(std::string_view column) const {
  auto it = mFirstLineData.find(column);
  return it == mFirstLineData.end() ? -1 : it->second;
}

std::string CsvTable::GetString(std::string_view rowKey, std::string_view column) const {
  return std::string(GetView(rowKey, column));
}

std::string_view CsvTable::GetView(std::string_view rowKey, std::string_view column) const {
  const std::vector<std::string>* row = Row(rowKey);
  int index = ColumnIndex(column);
  if (!row || index < 0 || static_cast<size_t>(index) >= row->size()) return {};
  return (*row)[static_cast<size_t>(index)];
}

core::Result<int32_t> CsvTable::ParseInt(std::string_view text) {
  auto isSpace = [](char c) { return c == ' ' || c == '\t'; };
  while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
  std::string_view digits = text;
  // from_chars accepts a minus but no plus, so a plus is taken off first. The whole text must be
  // consumed: 12a fails, and so does 2147483648, which is out of range.
  if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
  int32_t value = 0;
  auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size()) {
    return core::Fail("\"" + std::string(text) + "\" is not a decimal integer");
  }
  return value;
}

core::Result<int32_t> CsvTable::GetInt(std::string_view rowKey, std::string_view column) const {
  std::string cell = GetString(rowKey, column);
  if (cell.empty()) return 0;
  return ParseInt(cell);
}

core::Result<std::vector<int32_t>> CsvTable::GetKeysAsInts() const {
  std::vector<int32_t> keys;
  keys.reserve(mRowOrder.size());
  for (const std::string& key : mRowOrder) {
    auto value = ParseInt(key);
    if (!value) return core::Fail("row key " + value.error());
    keys.push_back(*value);
  }
  return keys;
}

core::Result<std::map<int32_t, int32_t>> CsvTable::GetKeyPairMap() const {
  std::map<int32_t, int32_t> pairs;
  for (const std::string& key : mRowOrder) {
    size_t split = key.find('_');
    // Only keys with exactly one underscore count: 7_3 maps 7 to 3, while 7 and 7_3_1 are passed
    // over.
    if (split == std::string::npos || key.find('_', split + 1) != std::string::npos) continue;
    auto first = ParseInt(std::string_view(key).substr(0, split));
    auto second = ParseInt(std::string_view(key).substr(split + 1));
    if (!first) return core::Fail("row key " + first.error());
    if (!second) return core::Fail("row key " + second.error());
    if (!pairs.emplace(*first, *second).second) {
      return core::Fail("row keys share the first part " + std::to_string(*first));
    }
  }
  return pairs;
}

void CsvTable::SetString(std::string_view rowKey, std::string_view text) {
  std::string key(rowKey);
  auto it = mData.find(key);
  if (it != mData.end()) {
    if (it->second.size() < 2) it->second.resize(2);
    it->second[1] = std::string(text);
    return;
  }
  mRowOrder.push_back(key);
  mData.emplace(key, std::vector<std::string>{key, std::string(text)});
}

void CsvTable::SetInt(std::string_view rowKey, int32_t value) {
  SetString(rowKey, std::to_string(value));
}

}  // namespace net
