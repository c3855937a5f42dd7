// The protocol's shared constants: per-RPC scrambler step numbers, the default key and the name-map step.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "core/Result.h"
#include "net/PacketCipher.h"

namespace net {

// Loaded from content/protocol by the client and the local game server alike. Obfuscation, not secrets.
class ProtocolConstants {
 public:
  static constexpr std::string_view kStepsFile = "rpc_steps.csv";
  static constexpr std::string_view kCipherFile = "cipher_defaults.csv";

  ProtocolConstants() = default;
  static core::Result<ProtocolConstants> FromTexts(std::string_view stepsCsv, std::string_view cipherCsv);
  static core::Result<ProtocolConstants> LoadDirectory(const std::string& directory);
  // The source tree's copy; what Current() uses until something is installed.
  static std::string DefaultDirectory();

  // The constants in use: the installed ones, else those of DefaultDirectory() (all zero if it cannot be read,
  // with a logged error). Thread-safe.
  static std::shared_ptr<const ProtocolConstants> Current();
  static void Install(std::shared_ptr<const ProtocolConstants> constants);

  // The step number of an RPC id, 0 when it has none.
  uint32_t GetRpcSecret(uint16_t rpcId) const {
    auto it = m_steps.find(rpcId);
    return it == m_steps.end() ? 0 : it->second;
  }
  const std::unordered_map<uint16_t, uint32_t>& Steps() const { return m_steps; }
  const std::array<uint8_t, 256>& DefaultKey() const { return m_defaultKey; }
  const AesTables::RoundKey& DefaultRoundKey() const { return m_defaultRoundKey; }
  uint32_t NameMapStep() const { return m_nameMapStep; }

 private:
  std::unordered_map<uint16_t, uint32_t> m_steps;
  std::array<uint8_t, 256> m_defaultKey{};
  AesTables::RoundKey m_defaultRoundKey{};
  uint32_t m_nameMapStep = 0;
};

}  // namespace net
