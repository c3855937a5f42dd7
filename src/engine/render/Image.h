// CPU-side RGBA images: decoding through SDL2_image, PNG/JPEG encoding, greyscale and alpha-mask effects.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "core/Result.h"
#include "engine/render/Types.h"

namespace engine::render {

// Straight (not premultiplied) RGBA, 4 bytes a pixel, rows top to bottom, no padding.
struct Image {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;

  Image() = default;
  Image(int w, int h, Color32 fill = {0, 0, 0, 0});
  bool Empty() const { return width <= 0 || height <= 0; }
  Color32 At(int x, int y) const {
    const uint8_t* p = &pixels[(static_cast<size_t>(y) * width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
  }
  void Set(int x, int y, Color32 c) {
    uint8_t* p = &pixels[(static_cast<size_t>(y) * width + x) * 4];
    p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
  }
  // Copies `source` into this image with its top-left corner at (x, y), clipped to the image.
  void Blit(const Image& source, int x, int y);
};

// PNG, JPEG and the other formats SDL2_image reads; a clear error for anything else.
core::Result<Image> DecodeImage(std::span<const uint8_t> bytes);
core::Result<Image> LoadImageFile(const std::string& path);
core::Status SavePng(const Image& image, const std::string& path);
// quality 1..100.
core::Status SaveJpeg(const Image& image, const std::string& path, int quality);

// The greyscale look of the "Unlit/Heibai Colored" shader: luminance in all three channels, alpha kept.
Image MakeGreyscale(const Image& image);
// Multiplies alpha by the mask's alpha (mask stretched over the image, nearest sample).
Image ApplyAlphaMask(const Image& image, const Image& mask);

// Largest per-channel difference between two images of the same size, and how many pixels exceed `tolerance`.
struct ImageDifference {
  bool sameSize = false;
  int maxChannelDelta = 0;
  int pixelsOverTolerance = 0;
};
ImageDifference CompareImages(const Image& a, const Image& b, int tolerance);

}  // namespace engine::render
