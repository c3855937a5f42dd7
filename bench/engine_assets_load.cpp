// Loading a content package of 200 images (open, check, read and decode each) and one 50-bone skeleton (atlas and
// JSON), against the same images decoded straight from memory and the same texts parsed outside any package.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "bench/EngineBenchSkeleton.h"
#include "engine/anim/Atlas.h"
#include "engine/anim/SkeletonJson.h"
#include "engine/assets/Package.h"
#include "engine/assets/PackageWriter.h"
#include "engine/render/Image.h"

namespace engine::assets {
namespace {

// Writer and reader both count to this and build the same names, image0 to image199, so the two
// loops must stay in step.
constexpr int kImages = 200;
constexpr int kBones = 50;

// PNG bytes of a 64 x 64 picture with some detail, different per index.
std::string PngBytes(int index) {
  render::Image image(64, 64);
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 64; ++x) {
      // Red and blue may pass 255 and wrap in the cast: x = 63 with index 199 gives 451, stored as
      // 195. Adding the index to red is what makes each picture differ.
      image.Set(
          x, y,
          {static_cast<uint8_t>(x * 4 + index), static_cast<uint8_t>(y * 4), static_cast<uint8_t>((x ^ y) * 8), 255});
    }
  }
  const auto path = std::filesystem::temp_directory_path() / ("qo-bench-image-" + std::to_string(index) + ".png");
  // SavePng writes to a path, so the bytes take a round trip through a temporary file. A failed
  // save gives an empty string.
  if (!render::SavePng(image, path.string())) return {};
  // Binary mode matters where text mode translates line ends, which would corrupt the PNG.
  std::ifstream in(path, std::ios::binary);
  std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  std::filesystem::remove(path);
  return bytes;
}

// Keeps the loose bytes beside the package built from them, so the benchmarks with and without the
// package work on identical input.
struct Content {
  std::vector<std::string> images;
  std::string atlas = bench::BenchAtlasText(kBones);
  std::string skeleton = bench::BenchSkeletonJson(kBones);
  std::string package;
};

const Content& TheContent() {
  // Built once, on the first call, and shared by the benchmarks below. Each fetches it before its
  // loop, so generating and packing are not timed.
  static const Content content = [] {
    Content made;
    PackageWriter writer(ContentPackageKind::Actor, 1, 1);
    for (int i = 0; i < kImages; ++i) {
      made.images.push_back(PngBytes(i));
      (void)writer.Add("image" + std::to_string(i), AssetType::Texture, made.images.back());
    }
    (void)writer.Add("bench.atlas", AssetType::Text, made.atlas);
    (void)writer.Add("bench", AssetType::Text, made.skeleton);
    made.package = writer.Finish();
    return made;
  }();
  return content;
}

// Returns the bone count, or 0 when either text fails to parse, so one comparison with kBones
// covers both failures. The atlas comes first because the JSON reader is constructed from it.
size_t LoadSkeleton(std::string_view atlasText, std::string_view json) {
  auto atlas = anim::Atlas::Parse(atlasText);
  if (!atlas) return 0;
  auto data = anim::SkeletonJson(*atlas).ReadSkeletonData(json);
  return data ? (*data)->bones.size() : 0;
}

void PackageOf200ImagesAndASkeleton(benchmark::State& state) {
  const Content& content = TheContent();
  for (auto _ : state) {
    // Opened anew in each iteration, so the cost of opening is part of the result.
    auto package = Package::Open(content.package, "bench.pkg");
    if (!package) {
      state.SkipWithError(package.error().c_str());
      // Nothing below can run without a package, so the loop ends here.
      break;
    }
    size_t pixels = 0;
    for (int i = 0; i < kImages; ++i) {
      auto bytes = (*package)->Read("image" + std::to_string(i), AssetType::Texture);
      // An image that cannot be read or decoded adds no pixels and does not stop the run; all 200
      // together give 200 * 64 * 64 = 819,200.
      if (!bytes) continue;
      auto image = render::DecodeImage({reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size()});
      if (image) pixels += static_cast<size_t>(image->width) * image->height;
    }
    auto atlasText = (*package)->Read("bench.atlas", AssetType::Text);
    auto json = (*package)->Read("bench", AssetType::Text);
    // A missing text leaves the count at 0, which the check below reports as a skeleton that did
    // not load.
    size_t bones = atlasText && json ? LoadSkeleton(*atlasText, *json) : 0;
    // The sum has no other use; without this the compiler could drop work that only feeds it.
    benchmark::DoNotOptimize(pixels);
    if (bones != kBones) state.SkipWithError("skeleton did not load");
  }
  state.counters["package_kb"] = static_cast<double>(content.package.size()) / 1024;
}
BENCHMARK(PackageOf200ImagesAndASkeleton)->Unit(benchmark::kMillisecond);

// Reference: the same decoding and parsing from bytes already in memory, without the package.
void SameContentWithoutPackage(benchmark::State& state) {
  const Content& content = TheContent();
  for (auto _ : state) {
    size_t pixels = 0;
    for (const std::string& bytes : content.images) {
      auto image = render::DecodeImage({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()});
      // The same sum as in the package benchmark, so the two loops differ in where the bytes come
      // from, not in what is done with them.
      if (image) pixels += static_cast<size_t>(image->width) * image->height;
    }
    benchmark::DoNotOptimize(pixels);
    if (LoadSkeleton(content.atlas, content.skeleton) != kBones) state.SkipWithError("skeleton did not load");
  }
}
BENCHMARK(SameContentWithoutPackage)->Unit(benchmark::kMillisecond);

// The skeleton alone (atlas and JSON of 50 bones).
void SkeletonOf50Bones(benchmark::State& state) {
  const Content& content = TheContent();
  // Parses both texts from scratch each time; nothing is kept between iterations.
  for (auto _ : state) benchmark::DoNotOptimize(LoadSkeleton(content.atlas, content.skeleton));
}
BENCHMARK(SkeletonOf50Bones)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace engine::assets
