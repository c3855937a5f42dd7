// CPU-side RGBA images through SDL2_image.
#include "engine/render/Image.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace engine::render {
namespace {

// Moves pixels between SDL surfaces and plain RGBA images, and works on those images in memory.
// Decoding from bytes or a file ends in FromSurface, which converts whatever format was loaded to
// RGBA and copies it into an Image that owns its pixels. Saving goes the other way through
// ViewSurface, which wraps the pixels without copying. Surfaces are held in an owning pointer with
// this deleter, so early error returns release them too. The effects return a new image and leave
// their input as it was.
struct SurfaceDeleter {
  void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

void EnsureImageLibrary() {
  static const bool initialised = [] {
    IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
    return true;
  }();
  (void)initialised;
}

// Takes ownership of the surface. A null one means the load just failed, so this must be called
// before another SDL call can replace the error text.
core::Result<Image> FromSurface(SDL_Surface* raw, const std::string& what) {
  if (raw == nullptr) return core::Fail(what + ": " + IMG_GetError());
  SurfacePtr source(raw);
  SurfacePtr rgba(SDL_ConvertSurfaceFormat(source.get(), SDL_PIXELFORMAT_RGBA32, 0));
  if (!rgba) return core::Fail(what + ": cannot convert pixels: " + SDL_GetError());
  Image image;
  image.width = rgba->w;
  image.height = rgba->h;
  image.pixels.resize(static_cast<size_t>(image.width) * image.height * 4);
  SDL_LockSurface(rgba.get());
  for (int y = 0; y < image.height; ++y) {
    std::memcpy(&image.pixels[static_cast<size_t>(y) * image.width * 4],
                static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch,
                static_cast<size_t>(image.width) * 4);
  }
  SDL_UnlockSurface(rgba.get());
  return image;
}

// A surface view of the image's pixels; valid while the image lives.
SurfacePtr ViewSurface(const Image& image) {
  // SDL does not free pixels passed in this way, so the vector remains the owner. The cast is
  // needed because SDL takes a non-const pointer.
  return SurfacePtr(SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(image.pixels.data()), image.width,
                                                       image.height, 32, image.width * 4, SDL_PIXELFORMAT_RGBA32));
}

}  // namespace

Image::Image(int w, int h, Color32 fill) : width(w), height(h) {
  // Negative sizes count as 0 here, so no pixels are allocated, though width and height keep the
  // values given; Empty reports such an image as empty.
  pixels.resize(static_cast<size_t>(std::max(0, w)) * std::max(0, h) * 4);
  for (size_t i = 0; i < pixels.size(); i += 4) {
    pixels[i] = fill.r, pixels[i + 1] = fill.g, pixels[i + 2] = fill.b, pixels[i + 3] = fill.a;
  }
}

void Image::Blit(const Image& source, int x, int y) {
  for (int row = 0; row < source.height; ++row) {
    int ty = y + row;
    if (ty < 0 || ty >= height) continue;
    // The range of source columns that land inside this image. With width 10 and a source 8 wide,
    // x -3 gives columns 3 to 7 and x 6 gives columns 0 to 3.
    int left = std::max(0, -x), right = std::min(source.width, width - x);
    if (right <= left) continue;
    // Replaces the pixels, alpha included; nothing is blended.
    std::memcpy(&pixels[(static_cast<size_t>(ty) * width + x + left) * 4],
                &source.pixels[(static_cast<size_t>(row) * source.width + left) * 4],
                static_cast<size_t>(right - left) * 4);
  }
}

core::Result<Image> DecodeImage(std::span<const uint8_t> bytes) {
  EnsureImageLibrary();
  if (bytes.empty()) return core::Fail("image: no bytes");
  SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (stream == nullptr) return core::Fail(std::string("image: ") + SDL_GetError());
  // The 1 makes SDL_image close the stream, even when loading fails. The bytes are read in place
  // and need to last only for this call.
  return FromSurface(IMG_Load_RW(stream, 1), "image");
}

core::Result<Image> LoadImageFile(const std::string& path) {
  EnsureImageLibrary();
  return FromSurface(IMG_Load(path.c_str()), "image " + path);
}

core::Status SavePng(const Image& image, const std::string& path) {
  EnsureImageLibrary();
  if (image.Empty()) return core::Fail("png " + path + ": empty image");
  SurfacePtr surface = ViewSurface(image);
  if (!surface || IMG_SavePNG(surface.get(), path.c_str()) != 0) {
    return core::Fail("png " + path + ": " + IMG_GetError());
  }
  return {};
}

core::Status SaveJpeg(const Image& image, const std::string& path, int quality) {
  EnsureImageLibrary();
  if (image.Empty()) return core::Fail("jpeg " + path + ": empty image");
  SurfacePtr surface = ViewSurface(image);
  // Out-of-range quality is clamped rather than refused: 0 becomes 1 and 150 becomes 100.
  if (!surface || IMG_SaveJPG(surface.get(), path.c_str(), std::clamp(quality, 1, 100)) != 0) {
    return core::Fail("jpeg " + path + ": " + IMG_GetError());
  }
  return {};
}

Image MakeGreyscale(const Image& image) {
  Image out = image;
  for (size_t i = 0; i < out.pixels.size(); i += 4) {
    // The weights add up to 1000, so white stays 255, and the 500 rounds to nearest. Pure red
    // gives (76245 + 500) / 1000 = 76.
    int grey = (out.pixels[i] * 299 + out.pixels[i + 1] * 587 + out.pixels[i + 2] * 114 + 500) / 1000;
    out.pixels[i] = out.pixels[i + 1] = out.pixels[i + 2] = static_cast<uint8_t>(grey);
  }
  return out;
}

Image ApplyAlphaMask(const Image& image, const Image& mask) {
  Image out = image;
  // An empty mask leaves the image unchanged instead of making it transparent.
  if (mask.Empty()) return out;
  for (int y = 0; y < out.height; ++y) {
    // Scales the row into the mask by integer division: with 4 image rows and 2 mask rows, rows 0
    // and 1 read mask row 0, and rows 2 and 3 read row 1.
    int my = std::min(mask.height - 1, y * mask.height / std::max(1, out.height));
    for (int x = 0; x < out.width; ++x) {
      int mx = std::min(mask.width - 1, x * mask.width / std::max(1, out.width));
      uint8_t& alpha = out.pixels[(static_cast<size_t>(y) * out.width + x) * 4 + 3];
      // Rounds down: alpha 200 under mask alpha 128 gives 25600 / 255 = 100.
      alpha = static_cast<uint8_t>(alpha * mask.At(mx, my).a / 255);
    }
  }
  return out;
}

ImageDifference CompareImages(const Image& a, const Image& b, int tolerance) {
  ImageDifference result;
  result.sameSize = a.width == b.width && a.height == b.height;
  // The other fields are still 0 here, so callers must check sameSize before reading them as a
  // match.
  if (!result.sameSize) return result;
  for (size_t i = 0; i < a.pixels.size(); i += 4) {
    int worst = 0;
    for (int c = 0; c < 4; ++c) worst = std::max(worst, std::abs(a.pixels[i + c] - b.pixels[i + c]));
    result.maxChannelDelta = std::max(result.maxChannelDelta, worst);
    // A pixel counts once, by its worst channel, and only above the tolerance: differences 0, 3,
    // 7, 1 count at tolerance 6 but not at 7.
    if (worst > tolerance) ++result.pixelsOverTolerance;
  }
  return result;
}

}  // namespace engine::render
