// Render textures.
#include "engine/ui/RenderTexture.h"

namespace engine::ui {

render::TextureId RenderTexture::Texture(render::RenderBackend& backend) {
  return texture_.On(backend, [this](render::RenderBackend& target) { return target.CreateRenderTarget(width_, height_); });
}

}  // namespace engine::ui
