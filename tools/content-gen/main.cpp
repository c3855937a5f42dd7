// content-gen: draws and synthesises the generated content (actors, effects, buffs, UI atlases, sounds) into a
// folder laid out for `pack build`, optionally merged with the hand-made packages, and checks what it wrote.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "core/Json.h"
#include "engine/anim/Atlas.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/anim/SkeletonJson.h"
#include "engine/ui/UiRenderer.h"
#include "tools/content-gen/ContentGen.h"

namespace contentgen {

namespace fs = std::filesystem;

// Makes the parent folder of an output file and counts the file. The count goes up before anything
// is compared or written, so `filesWritten` tells how many outputs a run produced, including those
// found unchanged on disk. Creating folders that already exist is no error, so each output can
// call this without checking first.
core::Status Output::Prepare(const fs::path& file) {
  std::error_code error;
  fs::create_directories(file.parent_path(), error);
  if (error) return core::Fail(file.parent_path().string() + ": " + error.message());
  ++filesWritten;
  return {};
}

// The other writers (Text, Json, Png) all end here, so comparing with the old file and swapping in
// the new one happen in one place. `path` is relative to the output root, for example
// "Sound/generated_voices/x.wav".
core::Status Output::Bytes(const std::string& path, const std::string& bytes) {
  const fs::path file = root_ / path;
  if (auto status = Prepare(file); !status) return status;
  // Unchanged files keep their time stamps, so the packer's inputs only look new when they are.
  {
    // A file that is not there yet leaves the stream in a failed state, so the comparison is
    // skipped and control goes on to the write. Equal bytes return success with the target
    // untouched.
    std::ifstream in(file, std::ios::binary);
    if (in && std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()) == bytes) return {};
  }
  // The staging file stands beside its target, so the rename stays within one folder and replaces
  // the old file in one step. A write that stops half-way leaves a ".tmp" file and not a shortened
  // target.
  const fs::path staging = file.string() + ".tmp";
  {
    // The inner block ends before the rename, so by then the stream is closed and its buffer has
    // gone to the staging file.
    std::ofstream outFile(staging, std::ios::binary | std::ios::trunc);
    outFile.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!outFile) return core::Fail(staging.string() + ": cannot write");
  }
  std::error_code error;
  fs::rename(staging, file, error);
  if (error) return core::Fail(file.string() + ": " + error.message());
  return {};
}

core::Status Output::Text(const std::string& path, const std::string& text) {
  return Bytes(path, text);
}

// Indented JSON with a newline at the end. The newline belongs to the compared bytes, so leaving
// it out would make each existing document look changed.
core::Status Output::Json(const std::string& path, const core::Value& document) {
  return Bytes(path, core::ToJson(document, true) + "\n");
}

core::Status Output::Png(const std::string& path, const engine::render::Image& image) {
  // Encoded through a scratch file, then compared and moved into place like any other output.
  const fs::path scratch = root_ / (path + ".encoding.png");
  // SavePng gets a file name and not a stream, so the scratch file's folder has to exist before it
  // is called. For "a/b.png" the scratch file is "a/b.png.encoding.png", in the same folder as the
  // result.
  if (auto status = Prepare(scratch); !status) return status;
  // Prepare has just counted the scratch file, and Bytes below will count the real one. Taking one
  // off here keeps a picture at one file in the total.
  --filesWritten;
  if (auto status = engine::render::SavePng(image, scratch.string()); !status) return status;
  std::ifstream in(scratch, std::ios::binary);
  std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  // Closed by hand because the scratch file is removed on the next line, while `in` would
  // otherwise stay open until the function returns.
  in.close();
  fs::remove(scratch);
  return Bytes(path, bytes);
}

namespace {

// Every skeleton must read back with its atlas, and name the animation its template plays.
core::Status CheckSkeletons(const Output& out) {
  // Parses the atlas and JSON texts kept in `out`, not the files on disk. The writers must
  // therefore have run on this same Output; with no skeletons recorded the check passes at once.
  // The first failure ends it, with the skeleton's name in the message.
  for (const GeneratedSkeleton& skeleton : out.skeletons) {
    auto atlas = engine::anim::Atlas::Parse(skeleton.atlas);
    if (!atlas) return core::Fail(skeleton.name + " atlas: " + atlas.error());
    auto data = engine::anim::SkeletonJson(*atlas).ReadSkeletonData(skeleton.json);
    if (!data) return core::Fail(skeleton.name + ": " + data.error());
    // Works on a copy because the record is const. The preview animation joins the list so that
    // Preview can later play it by name without a check of its own.
    std::vector<std::string> names = skeleton.playedAnimations;
    names.push_back(skeleton.previewAnimation);
    for (const std::string& animation : names)
      if ((*data)->FindAnimation(animation) == nullptr)
        return core::Fail(skeleton.name + " has no animation " + animation);
  }
  return {};
}

// Copies each <Kind>/<package>/ folder of the hand-made content next to the generated ones; a package name made
// by both is an error rather than a silent overwrite.
core::Status Merge(const fs::path& from, const fs::path& to, const std::vector<std::string>& generated) {
  std::error_code error;
  // With the error code passed in, a `from` folder that cannot be opened gives an end iterator:
  // the loop body never runs and the error is reported after the loop. Plain files at either level
  // are skipped, since only <Kind>/<package> folders are merged.
  for (const auto& kind : fs::directory_iterator(from, error)) {
    if (!kind.is_directory()) continue;
    for (const auto& package : fs::directory_iterator(kind.path(), error)) {
      if (!package.is_directory()) continue;
      const std::string relative = kind.path().filename().string() + "/" + package.path().filename().string();
      // This test has to come before the removal below, which would otherwise delete the generated
      // package of the same name.
      for (const std::string& mine : generated) {
        if (mine == relative) return core::Fail("package " + relative + " is both hand-made and generated");
      }
      // A fresh copy each run, so files removed from the hand-made folder do not linger here.
      fs::remove_all(to / relative, error);
      // Each step runs only if the one before it left no error, so the first failure is the one
      // reported. The folder is made first because a recursive copy creates the last folder of its
      // target but not a missing <Kind> folder above it. Removing a package that is not there yet
      // counts as success.
      if (!error) fs::create_directories(to / relative, error);
      if (!error) fs::copy(package.path(), to / relative, fs::copy_options::recursive, error);
      if (error) return core::Fail(relative + ": " + error.message());
    }
  }
  if (error) return core::Fail(from.string() + ": " + error.message());
  return {};
}

// A picture of every skeleton mid-animation, for looking at the art.
core::Status Preview(const Output& out, const fs::path& folder) {
  // One 480 x 320 screen and one renderer serve all the pictures. Each skeleton gets a new root
  // object, so a picture holds nothing of the skeleton before it.
  auto screen = engine::render::OffscreenBackend::Create(480, 320);
  if (!screen) return core::Fail(screen.error());
  engine::ui::UiRenderer renderer(**screen);
  for (const GeneratedSkeleton& skeleton : out.skeletons) {
    // The results are unwrapped without a test, which relies on CheckSkeletons having parsed the
    // same texts successfully. `main` calls it before Preview, and that order must stay.
    auto atlas = engine::anim::Atlas::Parse(skeleton.atlas).value();
    auto data = engine::anim::SkeletonJson(atlas).ReadSkeletonData(skeleton.json).value();
    auto root = engine::GameObject::CreateDetached("Preview");
    root->AddComponent<engine::ui::UIRoot>();
    auto actorObject = engine::GameObject::CreateDetached(skeleton.name);
    actorObject->SetParent(root.get());
    actorObject->SetLocalScale({2, 2, 1});
    // `rfind` with position 0 can match only at the start, so this asks whether the name begins
    // with "fx_". A name with "fx_" further in counts as an actor.
    const float feet = skeleton.name.rfind("fx_", 0) == 0 ? -40.0f : -200.0f;  // effects are centred, actors stand
    actorObject->SetLocalPosition({-120, feet, 0});
    auto* actor = actorObject->AddComponent<engine::anim::SkeletonAnimation>();
    // No animation is set on this one, so it keeps its setup pose. The two figures share the
    // parsed skeleton data, but each has its own state data and texture, so playing one does not
    // move the other.
    actor->SetSkeleton(std::make_shared<engine::anim::AnimationStateData>(data),
                       {std::make_shared<engine::ui::SharedTexture>(skeleton.page)});
    // Left: setup pose; right: a copy half-way through the previewed animation.
    auto copy = engine::GameObject::CreateDetached(skeleton.name + "Playing");
    copy->SetParent(root.get());
    copy->SetLocalScale({2, 2, 1});
    copy->SetLocalPosition({120, feet, 0});
    auto* playing = copy->AddComponent<engine::anim::SkeletonAnimation>();
    playing->SetSkeleton(std::make_shared<engine::anim::AnimationStateData>(data),
                         {std::make_shared<engine::ui::SharedTexture>(skeleton.page)});
    playing->state().SetAnimation(0, skeleton.previewAnimation, true);
    // Nine steps of 1/30 second bring the animation to 0.3 seconds. The time is the same for each
    // skeleton, whatever the length of its animation, and the looping flag above covers those that
    // are shorter.
    for (int i = 0; i < 9; ++i) playing->Advance(1.0f / 30);
    renderer.RenderFrame({root.get()}, {40, 44, 52, 255});
    auto shot = (*screen)->Screenshot();
    if (!shot) return core::Fail(shot.error());
    std::error_code error;
    fs::create_directories(folder, error);
    if (auto status = engine::render::SavePng(*shot, (folder / (skeleton.name + ".png")).string()); !status) {
      return status;
    }
  }
  return {};
}

constexpr const char* kUsage =
    "usage: content-gen --out DIR [--merge DIR] [--preview DIR]\n"
    "       content-gen --out DIR --voices TABLES\n"
    "  writes the generated packages as DIR/<Kind>/<package>/ files for `pack build --content DIR`;\n"
    "  --voices writes only the spoken package Sound/generated_voices, from the tables in TABLES (a step of its\n"
    "  own, rerun only when the texts change);\n"
    "  --merge copies the hand-made <Kind>/<package>/ folders of another content folder beside them;\n"
    "  --preview draws every generated skeleton, still and mid-animation, into PNG files\n";

}  // namespace
}  // namespace contentgen

int main(int argc, char** argv) {
  namespace fs = std::filesystem;
  fs::path out, merge, preview, voices;
  // Options come in pairs, a flag and its value, and `++i` below steps over the value. A flag at
  // the end of the line is reported as missing its value before its name is looked at, and when a
  // flag is given twice the last value wins.
  for (int i = 1; i < argc; ++i) {
    const std::string flag = argv[i];
    if (i + 1 >= argc) {
      std::fprintf(stderr, "content-gen: missing value after %s\n%s", flag.c_str(), contentgen::kUsage);
      return 1;
    }
    const char* value = argv[++i];
    if (flag == "--out") {
      out = value;
    } else if (flag == "--merge") {
      merge = value;
    } else if (flag == "--preview") {
      preview = value;
    } else if (flag == "--voices") {
      voices = value;
    } else {
      std::fprintf(stderr, "content-gen: unknown option %s\n%s", flag.c_str(), contentgen::kUsage);
      return 1;
    }
  }
  if (out.empty()) {
    std::fprintf(stderr, "content-gen: --out is required\n%s", contentgen::kUsage);
    return 1;
  }
  auto fail = [](const core::Status& status) {
    std::fprintf(stderr, "content-gen: %s\n", status.error().c_str());
    return 1;
  };
  // A voices run ends inside this block: it clears and writes the voice package alone, and --merge
  // and --preview have no effect on it.
  if (!voices.empty()) {
    const fs::path package = out / contentgen::kVoicePackage;
    std::error_code error;
    fs::remove_all(package, error);
    if (error) {
      std::fprintf(stderr, "content-gen: cannot clear %s: %s\n", package.c_str(), error.message().c_str());
      return 1;
    }
    contentgen::Output output(out);
    if (auto s = contentgen::WriteVoices(output, voices); !s) return fail(s);
    std::printf("content-gen: %zu voices in %s\n", output.filesWritten, package.c_str());
    return 0;
  }
  // The generated packages are written afresh each run: a picture renamed or dropped must not linger beside its
  // successor (the packer refuses two files of one asset name).
  const std::vector<std::string> generated = {"Actor/generated_actors", "Effect/generated_effects",
                                              "Buff/generated_buffs",   "Interface/generated_ui",
                                              "Sound/generated_sounds", "Image/generated_images"};
  // The voice package is not in this list, so voices made by an earlier --voices run into the same
  // folder survive an ordinary run. A package folder that does not exist yet is no error.
  for (const std::string& package : generated) {
    std::error_code error;
    fs::remove_all(out / package, error);
    if (error) {
      std::fprintf(stderr, "content-gen: cannot clear %s: %s\n", (out / package).c_str(), error.message().c_str());
      return 1;
    }
  }
  contentgen::Output output(out);
  if (auto s = contentgen::WriteActors(output); !s) return fail(s);
  if (auto s = contentgen::WriteUiAtlases(output); !s) return fail(s);
  if (auto s = contentgen::WriteSounds(output); !s) return fail(s);
  if (auto s = contentgen::WritePictures(output); !s) return fail(s);
  // Has to follow the writers, which fill `output.skeletons`, and come before Preview, which
  // relies on the result.
  if (auto s = contentgen::CheckSkeletons(output); !s) return fail(s);
  if (!merge.empty()) {
    // The voice package is added to the reserved names although this run did not write it.
    // Otherwise a hand-made package of that name would replace the voices of an earlier run.
    std::vector<std::string> made = generated;
    made.emplace_back(contentgen::kVoicePackage);
    if (auto s = contentgen::Merge(merge, out, made); !s) return fail(s);
  }
  if (!preview.empty()) {
    if (auto s = contentgen::Preview(output, preview); !s) return fail(s);
  }
  std::printf("content-gen: %zu generated files in %s\n", output.filesWritten, out.c_str());
  return 0;
}
