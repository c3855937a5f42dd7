// Protocol constants: parsing the step table and cipher defaults, and the process-wide current set.
#include "net/ProtocolConstants.h"

#include <charconv>
#include <fstream>
#include <mutex>
#include <sstream>

#include "net/CsvTable.h"
#include "net/NetLog.h"

namespace net {
namespace {

// Parses the two CSV texts into one constants object and keeps the set that the whole process
// uses. On first use Current loads the default directory through LoadDirectory, which hands both
// texts to FromTexts; any parse error there rejects the whole set. The slot is guarded by one
// mutex, and callers receive a shared pointer to const data, so a set already handed out stays
// valid and unchanged after Install replaces it.
core::Result<uint32_t> ParseNumber(std::string_view text) {
  int base = 10;
  // A bare "0x" is too short for the hex branch; it is then read as decimal, stops at the x and is
  // rejected.
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    text.remove_prefix(2);
    base = 16;
  }
  uint32_t value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, base);
  // The end check refuses trailing characters, such as "12a", and ec refuses values above
  // 4294967295.
  if (text.empty() || ec != std::errc() || end != text.data() + text.size()) {
    return core::Fail("\"" + std::string(text) + "\" is not a 32-bit number");
  }
  return value;
}

core::Result<std::string> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return core::Fail("cannot open " + path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// A function-local static is built on first use, so this also works when called during static
// initialization.
std::mutex& CurrentLock() {
  static std::mutex lock;
  return lock;
}

std::shared_ptr<const ProtocolConstants>& CurrentSlot() {
  static std::shared_ptr<const ProtocolConstants> current;
  return current;
}

}  // namespace

core::Result<ProtocolConstants> ProtocolConstants::FromTexts(std::string_view stepsCsv, std::string_view cipherCsv) {
  ProtocolConstants constants;
  auto steps = CsvTable::FromText(kStepsFile, stepsCsv, "rpc");
  if (!steps) return core::Fail(steps.error());
  for (const std::string& key : steps->RowKeys()) {
    auto id = ParseNumber(key);
    auto step = ParseNumber(steps->GetString(key, "step"));
    // The range is tested before the cast below, which would otherwise turn 65536 into id 0.
    if (!id || *id > 0xFFFF) return core::Fail(std::string(kStepsFile) + ": bad rpc id \"" + key + "\"");
    if (!step) return core::Fail(std::string(kStepsFile) + ": rpc " + key + ": " + step.error());
    // Two spellings of one id, such as 35595 and 0x8B0B, share an entry, and the row visited later
    // wins.
    constants.m_steps[static_cast<uint16_t>(*id)] = *step;
  }
  auto cipher = CsvTable::FromText(kCipherFile, cipherCsv, "name");
  if (!cipher) return core::Fail(cipher.error());
  std::string hex = cipher->GetString("default_key", "value");
  if (hex.size() != 512) return core::Fail(std::string(kCipherFile) + ": default_key must be 256 bytes in hex");
  for (size_t i = 0; i < 256; ++i) {
    uint8_t byte = 0;
    auto [end, ec] = std::from_chars(hex.data() + 2 * i, hex.data() + 2 * i + 2, byte, 16);
    // Byte i comes from digits 2i and 2i+1, so byte 3 uses digits 6 and 7. A pair like "4g" parses
    // without an error code but stops after one digit, which the end check catches.
    if (ec != std::errc() || end != hex.data() + 2 * i + 2) {
      return core::Fail(std::string(kCipherFile) + ": default_key is not hex");
    }
    constants.m_defaultKey[i] = byte;
  }
  // Must follow the loop, since the round key is derived from the finished default key.
  constants.m_defaultRoundKey = AesTables::ExpandKey(constants.m_defaultKey);
  auto step = ParseNumber(cipher->GetString("name_map_step", "value"));
  if (!step) return core::Fail(std::string(kCipherFile) + ": name_map_step: " + step.error());
  constants.m_nameMapStep = *step;
  return constants;
}

core::Result<ProtocolConstants> ProtocolConstants::LoadDirectory(const std::string& directory) {
  auto steps = ReadFile(directory + "/" + std::string(kStepsFile));
  if (!steps) return core::Fail(steps.error());
  auto cipher = ReadFile(directory + "/" + std::string(kCipherFile));
  if (!cipher) return core::Fail(cipher.error());
  return FromTexts(*steps, *cipher);
}

std::string ProtocolConstants::DefaultDirectory() {
  return std::string(QO_SOURCE_DIR) + "/content/protocol";
}

std::shared_ptr<const ProtocolConstants> ProtocolConstants::Current() {
  std::lock_guard lock(CurrentLock());
  auto& slot = CurrentSlot();
  if (!slot) {
    auto loaded = LoadDirectory(DefaultDirectory());
    if (loaded) {
      slot = std::make_shared<const ProtocolConstants>(std::move(loaded).value());
    } else {
      LogError("ProtocolConstants:" + loaded.error());
      // The all-zero set fills the slot too, so a failed load is logged once and not tried again
      // on each call.
      slot = std::make_shared<const ProtocolConstants>();
    }
  }
  return slot;
}

// Installing null empties the slot, and the next Current call loads the default directory again.
void ProtocolConstants::Install(std::shared_ptr<const ProtocolConstants> constants) {
  std::lock_guard lock(CurrentLock());
  CurrentSlot() = std::move(constants);
}

}  // namespace net
