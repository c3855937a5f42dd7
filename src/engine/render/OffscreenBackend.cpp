// The offscreen backend: textures and targets as images, drawn by the software rasteriser.
#include <cstring>
#include <unordered_map>

#include "core/Logger.h"
#include "engine/render/Raster.h"
#include "engine/render/RenderBackend.h"

namespace engine::render {

struct OffscreenBackend::Textures {
  std::unordered_map<TextureId, Image> images;
  TextureId nextId = 1;
};

OffscreenBackend::OffscreenBackend(int width, int height)
    : textures_(std::make_unique<Textures>()), screen_(width, height) {}

OffscreenBackend::~OffscreenBackend() = default;

core::Result<std::unique_ptr<OffscreenBackend>> OffscreenBackend::Create(int width, int height) {
  constexpr int kLargest = 16384;
  if (width > kLargest || height > kLargest) {
    return core::Fail("offscreen surface: " + std::to_string(width) + " x " + std::to_string(height) + " is too large");
  }
  return std::unique_ptr<OffscreenBackend>(new OffscreenBackend(std::max(1, width), std::max(1, height)));
}

const Image* OffscreenBackend::FindTexture(TextureId id) const {
  auto it = textures_->images.find(id);
  return it == textures_->images.end() ? nullptr : &it->second;
}

Image& OffscreenBackend::CurrentTarget() {
  if (target_ != kNoTexture) {
    auto it = textures_->images.find(target_);
    if (it != textures_->images.end()) return it->second;
  }
  return screen_;
}

SizeI OffscreenBackend::OutputSize() const {
  const Image* target = target_ == kNoTexture ? &screen_ : FindTexture(target_);
  if (target == nullptr) target = &screen_;
  return {target->width, target->height};
}

TextureId OffscreenBackend::CreateTexture(const Image& image) {
  if (image.Empty()) return kNoTexture;
  if (image.pixels.size() != static_cast<size_t>(image.width) * image.height * 4) {
    core::Logger::LogError("render: cannot create texture: the image's pixels do not match its size");
    return kNoTexture;
  }
  TextureId id = textures_->nextId++;
  textures_->images.emplace(id, image);
  return id;
}

TextureId OffscreenBackend::CreateRenderTarget(int width, int height) {
  TextureId id = textures_->nextId++;
  textures_->images.emplace(id, Image(std::max(1, width), std::max(1, height)));
  return id;
}

void OffscreenBackend::UpdateTexture(TextureId id, const RectI& area, const Image& pixels) {
  auto it = textures_->images.find(id);
  if (it == textures_->images.end() || pixels.Empty()) return;
  it->second.Blit(pixels, area.x, area.y);
}

void OffscreenBackend::DestroyTexture(TextureId id) {
  if (target_ == id) SetTarget(kNoTexture);
  textures_->images.erase(id);
}

SizeI OffscreenBackend::TextureSize(TextureId id) const {
  const Image* image = FindTexture(id);
  return image == nullptr ? SizeI{} : SizeI{image->width, image->height};
}

void OffscreenBackend::SetTarget(TextureId id) {
  if (id != kNoTexture && FindTexture(id) == nullptr) return;
  target_ = id;
  clip_.reset();
}

void OffscreenBackend::Clear(Color32 color) {
  clip_.reset();
  raster::Clear(CurrentTarget(), color);
}

void OffscreenBackend::SetClip(const std::optional<RectI>& clip) {
  clip_ = clip;
  if (clip_) clip_->width = std::max(0, clip_->width), clip_->height = std::max(0, clip_->height);
}

void OffscreenBackend::DrawTriangles(TextureId id, std::span<const Vertex> vertices, std::span<const int> indices) {
  if (vertices.empty() || indices.empty()) return;
  Image& target = CurrentTarget();
  const Image* source = id == kNoTexture ? nullptr : FindTexture(id);
  // A target drawn into itself would read pixels it is writing; it draws nothing instead.
  if (source == &target) return;
  const RectI clip = clip_.value_or(RectI{0, 0, target.width, target.height});
  raster::DrawTriangles(target, clip, source, vertices, indices);
  ++drawCallsThisFrame;
}

void OffscreenBackend::Present() {
  drawCallsLastFrame = drawCallsThisFrame;
  drawCallsThisFrame = 0;
}

core::Result<Image> OffscreenBackend::ReadPixels(const RectI& area) {
  if (area.Empty()) return core::Fail("render: empty read area");
  const Image& target = CurrentTarget();
  const RectI inside = area.Intersect({0, 0, target.width, target.height});
  if (inside.Empty()) return core::Fail("render: the read area is outside the target");
  Image image(area.width, area.height);
  for (int y = inside.y; y < inside.y + inside.height; ++y) {
    std::memcpy(&image.pixels[(static_cast<size_t>(y - area.y) * area.width + (inside.x - area.x)) * 4],
                &target.pixels[(static_cast<size_t>(y) * target.width + inside.x) * 4],
                static_cast<size_t>(inside.width) * 4);
  }
  return image;
}

core::Result<Image> OffscreenBackend::Screenshot() {
  const SizeI size{screen_.width, screen_.height};
  const TextureId previous = target_;
  target_ = kNoTexture;
  auto shot = ReadPixels({0, 0, size.width, size.height});
  target_ = previous;
  return shot;
}

}  // namespace engine::render
