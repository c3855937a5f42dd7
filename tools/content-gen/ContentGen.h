// The content generator's parts: actors and effects, UI atlases, sounds, all written under one output folder laid
// out as the packer reads it (<Kind>/<package>/<files>).
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "core/Result.h"
#include "core/Value.h"
#include "engine/render/Image.h"

namespace contentgen {

struct GeneratedSkeleton {
  std::string name;
  std::string atlas;
  std::string json;
  engine::render::Image page;
  std::string previewAnimation;
  // Further animations the client plays by name (the main screen's idle poses); checked like the previewed one.
  std::vector<std::string> playedAnimations = {};
};

class Output {
 public:
  explicit Output(std::filesystem::path root) : root_(std::move(root)) {}
  const std::filesystem::path& root() const { return root_; }
  // Paths are relative to the root, with "/" separators.
  core::Status Text(const std::string& path, const std::string& text);
  core::Status Json(const std::string& path, const core::Value& document);
  core::Status Png(const std::string& path, const engine::render::Image& image);
  core::Status Bytes(const std::string& path, const std::string& bytes);
  size_t filesWritten = 0;
  // Skeletons made, for the self-check and the preview.
  std::vector<GeneratedSkeleton> skeletons;

 private:
  core::Status Prepare(const std::filesystem::path& file);
  std::filesystem::path root_;
};

core::Status WriteActors(Output& out);
core::Status WriteUiAtlases(Output& out);
core::Status WriteSounds(Output& out);
core::Status WritePictures(Output& out);
// The opening story's pictures, part of the image package WritePictures writes.
core::Status WriteStoryPictures(Output& out);

// The voices of the guide's rows and stories and the opening story's spoken line, spoken from the tables under
// `tables` (ST_Tutorial, ST_GuideStory, ST_Localization) into their own package, written by a step of its own.
inline constexpr const char* kVoicePackage = "Sound/generated_voices";
core::Status WriteVoices(Output& out, const std::filesystem::path& tables);

// A mono 16-bit PCM WAV file of `samples` (-1..1) at `rate` samples a second.
std::string WavBytes(const std::vector<float>& samples, int rate);

}  // namespace contentgen
