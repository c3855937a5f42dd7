// Render textures.
#include "engine/ui/RenderTexture.h"

#include "engine/Binding.h"
#include "engine/ui/BindingRules.h"
#include "engine/ui/ClassBindings.h"

namespace engine::ui {

// Gives cameras offscreen textures whose size is known at once but which are created on a backend
// only when Texture() asks for them. Resize() stores the size and releases the old texture, so the
// next Texture() call creates one with the new size. Sizes set by scripts arrive through the
// "size" setter and SetTargetSize().
void RenderTexture::Resize(int width, int height) {
  width_ = std::max(1, width);
  height_ = std::max(1, height);
  texture_.Release();
}

RenderTextureCamera::RenderTextureCamera(const RenderTextureCamera& other)
    : Component(other), scale_(other.scale_), clear_(other.clear_) {
  // Only the size is taken over, not the drawn content. A source without a target leaves the copy
  // without one.
  if (other.target_) target_ = std::make_shared<RenderTexture>(other.target_->width(), other.target_->height());
}

const std::shared_ptr<RenderTexture>& RenderTextureCamera::EnsureTarget() {
  if (!target_) target_ = std::make_shared<RenderTexture>(256, 256);
  return target_;
}

void RenderTextureCamera::SetTargetSize(int width, int height) {
  if (target_) {
    // Resized in place, so others sharing this target see the new size too.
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
  Register<RenderTextureCamera>()
      // The target's pixel size as [width, height], each 1 to 4096.
      .Setter("size",
              [](RenderTextureCamera& camera, std::vector<float> size) -> core::Status {
                // Checked before the conversion to int: 4096.5 is refused, while 100.9 passes and
                // becomes 100.
                if (size.size() != 2 || size[0] < 1 || size[1] < 1 || size[0] > 4096 || size[1] > 4096)
                  return core::Fail("a size of two numbers from 1 to 4096 expected");
                camera.SetTargetSize(static_cast<int>(size[0]), static_cast<int>(size[1]));
                return {};
              })
      .Property("orthographicScale", &RenderTextureCamera::orthographicScale,
                &RenderTextureCamera::SetOrthographicScale)
      .Property("clearColor", &RenderTextureCamera::clearColor, &RenderTextureCamera::SetClearColor);
}

}  // namespace engine::ui
