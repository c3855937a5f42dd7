// Whole-file reads and atomic whole-file writes (temporary file, flush to disk, rename over the old one).
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "core/Result.h"

namespace engine::assets {

core::Result<std::string> ReadWholeFile(const std::filesystem::path& path);
// Readers see the old file or the new one, never a mix; a crash leaves at most a stray temporary file.
core::Status WriteFileAtomic(const std::filesystem::path& path, std::string_view bytes);
core::Status AppendToFile(const std::filesystem::path& path, std::string_view bytes);

}  // namespace engine::assets
