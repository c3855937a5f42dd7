// Render textures.
#include "engine/ui/RenderTexture.h"

#include "engine/Binding.h"
#include "engine/ui/ClassBindings.h"

namespace engine::ui {

void RenderTexture::Resize(int width, int height) {
  width_ = std::max(1, width);
  height_ = std::max(1, height);
  texture_.Release();
}

RenderTextureCamera::RenderTextureCamera(const RenderTextureCamera& other)
    : Component(other), scale_(other.scale_), clear_(other.clear_) {
  if (other.target_) target_ = std::make_shared<RenderTexture>(other.target_->width(), other.target_->height());
}

const std::shared_ptr<RenderTexture>& RenderTextureCamera::EnsureTarget() {
  if (!target_) target_ = std::make_shared<RenderTexture>(256, 256);
  return target_;
}

void RenderTextureCamera::SetTargetSize(int width, int height) {
  if (target_) {
    target_->Resize(width, height);
  } else {
    target_ = std::make_shared<RenderTexture>(width, height);
  }
}

render::TextureId RenderTexture::Texture(render::RenderBackend& backend) {
  return texture_.On(backend,
                     [this](render::RenderBackend& target) { return target.CreateRenderTarget(width_, height_); });
}

// The class binding: the members scripts and calls by name reach.
void BindRenderTextureClass() {
  using binding::Register;
  Register<RenderTextureCamera>();
}

}  // namespace engine::ui
