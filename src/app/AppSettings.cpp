// Reading and writing the application core's part of settings.json.
#include "app/AppSettings.h"

#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>

#include "core/Json.h"
#include "core/Logger.h"

namespace app {
namespace {

// Turns settings.json into an AppSettings value and back, and keeps one process-wide current copy.
// Load() reads the file and hands its text to Parse(), which starts from the defaults and
// overwrites just the fields that are present and well typed. Load() does not change the current
// copy; the caller passes the result to SetCurrent() for Current() to return it. This mutex is
// held while that copy is looked up or replaced. The signing keys stay hex text in the settings
// and are decoded to bytes on each request.
std::mutex gSettingsLock;
AppSettings& CurrentSettings() {
  static AppSettings settings;
  return settings;
}

// A field of the wrong type is named in the log and keeps its default; the other fields are still read.
void ReadString(const core::ValueMap& map, std::string_view key, std::string& out) {
  const core::Value* value = map.Get(key);
  // An absent key is normal and is not logged.
  if (!value) return;
  if (!value->IsString()) {
    core::Logger::LogError("settings: " + std::string(key) + " must be a text; its default is used");
    return;
  }
  out = value->AsString();
}

}  // namespace

core::Result<AppSettings> AppSettings::Parse(std::string_view text) {
  auto parsed = core::ParseJson(text);
  if (!parsed) return core::Fail(parsed.error());
  if (!parsed->IsMap()) return core::Fail("settings must be a JSON object");
  const core::ValueMap& map = parsed->AsMap();
  AppSettings settings;
  // Pairs each JSON name with the field it fills. A new text setting needs a line here and one in
  // ToJson() under the same name, or it is lost between writing and reading.
  for (auto [key, field] : {std::pair<std::string_view, std::string*>{"serverURL", &settings.serverURL},
                            {"serverStateURL", &settings.serverStateURL},
                            {"loginURL", &settings.loginURL},
                            {"defaultServerHost", &settings.defaultServerHost},
                            {"bootScriptPublicKey", &settings.bootScriptPublicKey},
                            {"packagePublicKey", &settings.packagePublicKey}}) {
    ReadString(map, key, *field);
  }
  if (const core::Value* mask = map.Get("nameMapStepMask")) {
    auto number = mask->ToUInt32();
    // Both tests are needed: the number must fit 32 bits and also be integral, so a convertible
    // value of another kind is refused.
    if (mask->IsIntegral() && number) {
      settings.nameMapStepMask = *number;
    } else {
      core::Logger::LogError("settings: nameMapStepMask must be an unsigned 32-bit number; its default is used");
    }
  }
  return settings;
}

std::string AppSettings::ToJson() const {
  core::ValueMap map;
  map.Set("serverURL", serverURL);
  map.Set("serverStateURL", serverStateURL);
  map.Set("loginURL", loginURL);
  map.Set("defaultServerHost", defaultServerHost);
  map.Set("bootScriptPublicKey", bootScriptPublicKey);
  map.Set("packagePublicKey", packagePublicKey);
  // Widened to a signed 64-bit number so that the whole unsigned range survives: 0xFFFFFFFF is
  // written as 4294967295 and not as -1.
  map.Set("nameMapStepMask", static_cast<int64_t>(nameMapStepMask));
  return core::ToJson(core::Value(std::move(map)), true);
}

AppSettings AppSettings::Load(const std::string& folder) {
  const std::filesystem::path path = std::filesystem::path(folder) / kSettingsFileName;
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    AppSettings defaults;
    std::error_code error;
    // The error_code overload does not throw. If the folder cannot be made, opening the file fails
    // too and the warning below reports it; the defaults are returned either way.
    std::filesystem::create_directories(folder, error);
    std::ofstream out(path, std::ios::binary);
    out << defaults.ToJson() << "\n";
    if (!out) core::Logger::LogWarning("settings: cannot write " + path.string());
    return defaults;
  }
  std::stringstream text;
  text << in.rdbuf();
  auto settings = Parse(text.str());
  if (!settings) {
    core::Logger::LogError("settings: " + path.string() + " is not usable (" + settings.error() +
                           "); the defaults are used");
    return AppSettings();
  }
  return *settings;
}

namespace {

// Decodes two digits to a byte, high digit first, in either letter case: "3f" gives 3 * 16 + 15 =
// 63. Any other length gives an empty result, so a key with a "0x" prefix (66 characters) is not
// accepted.
std::vector<uint8_t> KeyBytes(const std::string& hex) {
  std::vector<uint8_t> bytes;
  if (hex.size() != 64) return bytes;
  auto nibble = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  for (size_t i = 0; i < 64; i += 2) {
    int high = nibble(hex[i]);
    int low = nibble(hex[i + 1]);
    // One bad digit discards the whole key; a partly decoded key is never returned.
    if (high < 0 || low < 0) return {};
    bytes.push_back(static_cast<uint8_t>(high * 16 + low));
  }
  return bytes;
}

}  // namespace

std::vector<uint8_t> AppSettings::BootScriptPublicKeyBytes() const {
  return KeyBytes(bootScriptPublicKey);
}

std::vector<uint8_t> AppSettings::PackagePublicKeyBytes() const {
  return KeyBytes(packagePublicKey);
}

const AppSettings& AppSettings::Current() {
  std::lock_guard lock(gSettingsLock);
  return CurrentSettings();
}

void AppSettings::SetCurrent(AppSettings settings) {
  std::lock_guard lock(gSettingsLock);
  CurrentSettings() = std::move(settings);
}

}  // namespace app
