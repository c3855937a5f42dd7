// The content step: packs the packages and writes the boot picture, both signed with the run's key.
#include "tools/pack/ContentBuild.h"

#include <unistd.h>

#include "app/BootPicture.h"
#include "engine/assets/FileIo.h"
#include "engine/render/Image.h"
#include "tools/content-gen/CityPicture.h"

namespace pack {

namespace fs = std::filesystem;

namespace {

// A straight blend from `from` to `to` in whole numbers. Multiplying before dividing keeps the
// small steps: Mix(40, 210, 320, 640) is 40 + 170 * 320 / 640 = 125. The floor of 1 prevents a
// division by zero when a very small picture makes `height / 3` zero.
uint8_t Mix(int from, int to, int step, int steps) {
  return static_cast<uint8_t>(from + (to - from) * step / std::max(1, steps));
}

}  // namespace

core::Result<std::string> MakeBootBasePicture(int width, int height) {
  if (width <= 0 || height <= 0) return core::Fail("boot picture: empty size");
  // Dusk sky over dark hills: enough for the login screen to have a background of its own.
  engine::render::Image image(width, height);
  for (int y = 0; y < height; ++y) {
    const engine::render::Color32 sky{Mix(40, 210, y, height), Mix(60, 140, y, height), Mix(120, 90, y, height), 255};
    for (int x = 0; x < width; ++x) {
      // The hills are a stepped sawtooth of nine heights, starting two thirds of the way down. At
      // 960 x 640 column 0 has its ridge at row 426; for column 40, 280 / 40 = 7 steps add 7 * 640
      // / 90 = 49 rows, giving 475. The floor of 1 covers pictures narrower than 24 pixels, where
      // `width / 24` is zero.
      const int ridge = height * 2 / 3 + (((x * 7) / std::max(1, width / 24)) % 9) * height / 90;
      image.Set(x, y, y < ridge ? sky : engine::render::Color32{30, Mix(50, 20, y - ridge, height / 3), 28, 255});
    }
  }
  // SaveJpeg writes to a named file, so the bytes take a detour through the temporary folder. The
  // process number in the name keeps two runs at the same time from sharing a file.
  const fs::path scratch = fs::temp_directory_path() / ("qo-boot-" + std::to_string(::getpid()) + ".jpg");
  auto saved = engine::render::SaveJpeg(image, scratch.string(), 85);
  auto bytes = saved ? engine::assets::ReadWholeFile(scratch) : core::Result<std::string>(core::Fail(saved.error()));
  std::error_code ignored;
  // Runs whether or not saving and reading worked, so a failed run does not leave the file behind.
  // An error in removing it is dropped, because the bytes are already in memory.
  fs::remove(scratch, ignored);
  return bytes;
}

namespace {

// The city of the main screen in the light of another hour for each number (dawn, noon, dusk, night ...):
// `folder`/`stem`N.jpg for N in first..last.
core::Status WriteCityPictures(const fs::path& folder, std::string_view stem, int first, int last) {
  std::error_code error;
  fs::create_directories(folder, error);
  if (error) return core::Fail(folder.string() + ": " + error.message());
  static constexpr engine::render::Color32 kLights[] = {
      {255, 170, 190, 70}, {0, 0, 0, 0},       {255, 140, 60, 90}, {30, 40, 110, 130},  {255, 210, 120, 60},
      {120, 150, 200, 80}, {200, 90, 60, 100}, {60, 60, 90, 110},  {255, 230, 200, 40}, {90, 120, 60, 60}};
  // The city is drawn once and copied for each number. Wash changes the image it is given, so
  // without the copy each light would be laid over the ones before it.
  const engine::render::Image city = contentgen::city::CityPicture();
  for (int number = first; number <= last; ++number) {
    engine::render::Image image = city;
    // Number 1 takes the first light. Adding the table's size before taking off 1 keeps number 0
    // from wrapping below zero: it becomes (0 + 10 - 1) % 10 = 9, the last light. Numbers past the
    // table start again, so 11 looks like 1.
    contentgen::city::Wash(image, kLights[static_cast<size_t>(number + std::size(kLights) - 1) % std::size(kLights)]);
    const fs::path file = folder / (std::string(stem) + std::to_string(number) + ".jpg");
    if (auto saved = engine::render::SaveJpeg(image, file.string(), 80); !saved)
      return core::Fail(file.string() + ": " + saved.error());
  }
  return {};
}

}  // namespace

core::Status WriteLoadingPictures(const fs::path& imagesOut) {
  // The loading screen's backgrounds (the battle loading screen names a few more), then the loading overlay's.
  namespace rules = game::rules;
  // Both loading screens draw from one numbered series that starts at 1, so the larger of their
  // two counts decides how many files are written.
  if (auto status =
          WriteCityPictures(imagesOut / std::string(rules::LoadingImage::kFolder), rules::LoadingImage::kBackgroundStem,
                            1, std::max(kLoadingPictureCount, rules::LoadingImage::kBattleBackgroundCount));
      !status)
    return status;
  // The overlay's numbers start at 0, so its last file is the count less one.
  return WriteCityPictures(imagesOut / std::string(rules::OverlayImage::kFolder), rules::OverlayImage::kBackgroundStem,
                           0, rules::OverlayImage::kBackgroundCount - 1);
}

core::Status WriteBuiltinTables(const fs::path& packages, const fs::path& assetsOut) {
  // Both tables must be present among the sources. The first one missing ends the step, and a
  // table copied before it stays in the assets folder.
  for (std::string_view table : {game::rules::kLocalizationTable, game::rules::kImageTable}) {
    const std::string file = std::string(table) + ".csv";
    auto text = engine::assets::ReadWholeFile(packages / std::string(kTablePackageSources) / file);
    if (!text) return core::Fail("built-in table " + std::string(table) + ": " + text.error());
    const fs::path out = assetsOut / "CSV" / file;
    std::error_code error;
    fs::create_directories(out.parent_path(), error);
    if (error) return core::Fail(out.parent_path().string() + ": " + error.message());
    if (auto written = engine::assets::WriteFileAtomic(out, *text); !written) return written;
  }
  return {};
}

core::Status WriteBootPicture(const fs::path& bootScript, const fs::path& assetsOut,
                              const engine::crypto::Ed25519Seed& key) {
  auto script = engine::assets::ReadWholeFile(bootScript);
  if (!script) return core::Fail("boot script: " + script.error());
  // An empty script file reads without error, so it needs a test of its own; otherwise a boot
  // picture carrying no script would be signed and written.
  if (script->empty()) return core::Fail("boot script " + bootScript.string() + " is empty");
  auto base = MakeBootBasePicture(960, 640);
  if (!base) return core::Fail(base.error());
  const fs::path file = assetsOut / std::string(kBootPictureAsset);
  std::error_code error;
  fs::create_directories(file.parent_path(), error);
  if (error) return core::Fail(file.parent_path().string() + ": " + error.message());
  return engine::assets::WriteFileAtomic(file, app::BuildBootPicture(*base, *script, key, 0x3C, 0xA5));
}

// Runs the steps in order and stops at the first failure. What earlier steps wrote stays on disk,
// so after an error the output folders can hold a mix of new and old content. The packages and the
// boot picture are signed with the same `options.key`.
core::Result<std::vector<engine::assets::PackedPackage>> BuildContent(const ContentBuildOptions& options) {
  engine::assets::PackOptions pack;
  pack.content = options.packages;
  pack.out = options.packagesOut;
  pack.signingKey = options.key;
  pack.scrambleKeyNumber = options.scrambleKeyNumber;
  auto packed = engine::assets::PackContent(pack);
  if (!packed) return packed;
  // The pictures go into a folder under the pack output, next to the packages, and are written
  // after packing has succeeded.
  if (auto status = WriteLoadingPictures(options.packagesOut / std::string(kImagesFolder)); !status) {
    return core::Fail("loading pictures: " + status.error());
  }
  if (auto status = WriteBuiltinTables(options.packages, options.assetsOut); !status) {
    return core::Fail(status.error());
  }
  if (auto status = WriteBootPicture(options.bootScript, options.assetsOut, options.key); !status) {
    return core::Fail(status.error());
  }
  return packed;
}

core::Result<engine::crypto::Ed25519Seed> ReadSigningKey(const fs::path& file) {
  auto text = engine::assets::ReadWholeFile(file);
  if (!text) return core::Fail(text.error());
  auto bytes = engine::assets::BytesOfHex(*text);
  engine::crypto::Ed25519Seed seed{};
  // Text that is not hexadecimal and a key of the wrong length get the same message, which names
  // the file but does not show its content. The size test also keeps the copy below within the
  // seed's array.
  if (!bytes || bytes->size() != seed.size()) return core::Fail(file.string() + ": not a 32-byte hexadecimal key");
  std::copy(bytes->begin(), bytes->end(), seed.begin());
  return seed;
}

}  // namespace pack
