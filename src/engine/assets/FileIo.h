// Whole-file reads and atomic whole-file writes (temporary file, flush to disk, rename over the old one).
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "core/Result.h"

namespace engine::assets {

core::Result<std::string> ReadWholeFile(const std::filesystem::path& path);
// Readers see the old file or the new one, never a mix; a crash leaves at most a stray temporary file.
// `mode` applies from the first byte written (private keys are never readable by others, not even briefly).
core::Status WriteFileAtomic(const std::filesystem::path& path, std::string_view bytes, unsigned mode = 0644);
core::Status AppendToFile(const std::filesystem::path& path, std::string_view bytes);

}  // namespace engine::assets
