// Render-texture rigs: a camera component that draws its object's subtree into an offscreen texture.
#pragma once

#include <memory>

#include "engine/render/RenderBackend.h"
#include "engine/ui/Widget.h"

namespace engine::ui {

// A drawable target texture on one backend, created on first use and freed with its last owner.
class RenderTexture {
 public:
  RenderTexture(int width, int height) : width_(std::max(1, width)), height_(std::max(1, height)) {}
  RenderTexture(const RenderTexture&) = delete;
  RenderTexture& operator=(const RenderTexture&) = delete;
  int width() const { return width_; }
  int height() const { return height_; }
  // New size; the texture is made again at the next draw.
  void Resize(int width, int height);
  render::TextureId Texture(render::RenderBackend& backend);

 private:
  int width_;
  int height_;
  render::BackendTexture texture_;
};

// The rig's camera: the object's children are drawn into `target` (origin at its centre, one pixel per design
// unit times `orthographicScale`) before the screen, and not on the screen itself.
class RenderTextureCamera final : public Component {
  QO_COMPONENT(RenderTextureCamera)

 public:
  RenderTextureCamera() = default;
  // A copy draws into a texture of its own (same size), not into the original's.
  RenderTextureCamera(const RenderTextureCamera& other);

  const std::shared_ptr<RenderTexture>& target() const { return target_; }
  void SetTarget(std::shared_ptr<RenderTexture> target) { target_ = std::move(target); }
  // The target, made (256 x 256) when there is none.
  const std::shared_ptr<RenderTexture>& EnsureTarget();
  void SetTargetSize(int width, int height);
  float orthographicScale() const { return scale_; }
  void SetOrthographicScale(float scale) { scale_ = scale; }
  const Color& clearColor() const { return clear_; }
  void SetClearColor(const Color& color) { clear_ = color; }

 private:
  std::shared_ptr<RenderTexture> target_;
  float scale_ = 1;
  Color clear_{0, 0, 0, 0};
};

}  // namespace engine::ui
