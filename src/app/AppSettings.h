// The application core's settings from settings.json in the persistent data folder (strict JSON): endpoints, the
// boot-script and package signing keys, the name-map step mask and the default game-server host.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/Result.h"

namespace app {

inline constexpr std::string_view kSettingsFileName = "settings.json";

struct AppSettings {
  std::string serverURL = "https://127.0.0.1/Gateway.php";
  std::string serverStateURL = "https://127.0.0.1/ServerState.php";
  // The login web service of the original layout: kept as a setting, https by default.
  std::string loginURL = "https://127.0.0.1:9999/Service.asmx/";
  std::string defaultServerHost = "127.0.0.1";
  // Ed25519 public keys (64 hex digits) of the boot script's and the content packages' signatures. No key is
  // built in: with an empty key nothing verifies, so the boot script and every package are refused and logged.
  std::string bootScriptPublicKey;
  std::string packagePublicKey;
  // Deciphers the name-map asset's sections; must match the script package's build.
  uint32_t nameMapStepMask = 0x5A3C96E1u;

  // Reads `folder`/settings.json; keys that are absent keep their defaults. A missing file is written with
  // the defaults. A file that is no JSON object is logged and the defaults are used (the file is left as it is).
  static AppSettings Load(const std::string& folder);
  // From JSON text; fails for bad JSON or a text that is no object. A key of the wrong type is logged by name
  // and keeps its default alone.
  static core::Result<AppSettings> Parse(std::string_view text);
  std::string ToJson() const;
  // A public key's 32 bytes; empty when it is not 64 hex digits.
  std::vector<uint8_t> BootScriptPublicKeyBytes() const;
  std::vector<uint8_t> PackagePublicKeyBytes() const;

  static const AppSettings& Current();
  static void SetCurrent(AppSettings settings);
};

}  // namespace app
