// Render textures.
#include "engine/ui/RenderTexture.h"

namespace engine::ui {

RenderTexture::~RenderTexture() {
  if (backend_ != nullptr && texture_ != render::kNoTexture) backend_->DestroyTexture(texture_);
}

render::TextureId RenderTexture::Texture(render::RenderBackend& backend) {
  if (backend_ != &backend) {
    if (backend_ != nullptr && texture_ != render::kNoTexture) backend_->DestroyTexture(texture_);
    texture_ = backend.CreateRenderTarget(width_, height_);
    backend_ = &backend;
  }
  return texture_;
}

}  // namespace engine::ui
