// Texture widget.
#include "engine/ui/Texture.h"

#include "core/Logger.h"
#include "engine/Binding.h"
#include "engine/ui/BindingRules.h"
#include "engine/ui/ClassBindings.h"
#include "engine/ui/RenderTexture.h"

namespace engine::ui {

// The upload goes through the backend holder, and image_ is kept afterwards, so Fill can still
// derive masked or grey pictures from the same pixels.
render::TextureId SharedTexture::Texture(render::RenderBackend& backend) {
  return texture_.On(backend, [this](render::RenderBackend& target) { return target.CreateTexture(image_); });
}

core::Status UITexture::LoadFile(const std::string& path) {
  auto image = render::LoadImageFile(path);
  if (!image) {
    core::Logger::LogError("UITexture: " + image.error());
    return core::Fail(image.error());
  }
  SetImage(std::move(image.value()));
  return {};
}

core::Status UITexture::LoadBytes(std::span<const uint8_t> bytes) {
  auto image = render::DecodeImage(bytes);
  if (!image) {
    core::Logger::LogError("UITexture: " + image.error());
    return core::Fail(image.error());
  }
  SetImage(std::move(image.value()));
  return {};
}

void UITexture::SetImage(render::Image image) {
  SetMainTexture(std::make_shared<SharedTexture>(std::move(image)));
}

// An image and a render texture exclude each other: either setter clears the other source, the
// camera and the derived picture. The mask and shader name stay, so the next Fill applies them to
// the new image.
void UITexture::SetMainTexture(std::shared_ptr<SharedTexture> texture) {
  texture_ = std::move(texture);
  renderTexture_.reset();
  camera_ = Handle<RenderTextureCamera>();
  effective_.reset();
  MarkAsChanged();
}

void UITexture::SetRenderTexture(std::shared_ptr<RenderTexture> target) {
  renderTexture_ = std::move(target);
  camera_ = Handle<RenderTextureCamera>();
  texture_.reset();
  effective_.reset();
  MarkAsChanged();
}

void UITexture::SetRenderTextureCamera(RenderTextureCamera* camera) {
  // A null camera changes nothing; the widget keeps its present picture.
  if (camera == nullptr) return;
  SetRenderTexture(camera->EnsureTarget());
  // The handle is stored last because SetRenderTexture clears it. Stored earlier it would be lost,
  // and RemapReferences would have no camera to map.
  camera_ = Handle<RenderTextureCamera>(camera);
}

// When the map gives back the same camera, the copied widget goes on showing the existing target.
// Only a different camera makes it switch to that camera's own target.
void UITexture::RemapReferences(const CloneMap& map) {
  RenderTextureCamera* original = camera_.Get();
  if (original == nullptr) return;
  RenderTextureCamera* copy = map.MapAs(original);
  if (copy != original && copy != nullptr) SetRenderTextureCamera(copy);
}

void UITexture::SetShaderName(std::string name) {
  if (name == shader_) return;
  shader_ = std::move(name);
  effective_.reset();
}

void UITexture::SetAlphaMask(std::shared_ptr<SharedTexture> mask) {
  mask_ = std::move(mask);
  effective_.reset();
}

render::SizeI UITexture::textureSize() const {
  if (renderTexture_) return {renderTexture_->width(), renderTexture_->height()};
  if (texture_) return {texture_->image().width, texture_->image().height};
  return {};
}

void UITexture::MakePixelPerfect() {
  render::SizeI size = textureSize();
  if (size.width > 0) {
    // Sized to the part shown, with fractions cut off: a 200x100 image with a uv width of 0.5 and
    // height of 1 gives 100x100. Without an image the size is left alone.
    SetDimensions(static_cast<int>(size.width * uvRect_.width), static_cast<int>(size.height * uvRect_.height));
  }
}

void UITexture::Fill(DrawContext& context) {
  render::TextureId id = render::kNoTexture;
  if (renderTexture_) {
    id = renderTexture_->Texture(context.backend);
  } else if (texture_) {
    // The greyscale shader, also under its material names ("MaskHeibai"), or the greyed look's black tint.
    bool grey = shader_ == kGreyShader || shader_.find("Heibai") != std::string::npos || GreyTinted();
    // An image without effects uses the upload shared by the owners of texture_. effective_ is not
    // dropped here, so a widget that turns grey again can reuse it.
    if (!grey && !mask_) {
      id = texture_->Texture(context.backend);
    } else {
      // The grey tint can change without passing through a setter that drops effective_, so the
      // cached picture is compared with the look wanted now.
      if (effective_ && effectiveGrey_ != grey) effective_.reset();
      effectiveGrey_ = grey;
      if (!effective_) {
        render::Image image = texture_->image();
        // The mask and the grey step work on a copy; the shared image must stay as it is for its
        // other users.
        if (mask_) image = render::ApplyAlphaMask(image, mask_->image());
        if (grey) image = render::MakeGreyscale(image);
        effective_ = std::make_shared<SharedTexture>(std::move(image));
      }
      id = effective_->Texture(context.backend);
    }
  }
  if (id == render::kNoTexture) return;
  // uvRect is bottom-up; the backend samples top-down.
  render::RectF uv{uvRect_.x, 1 - uvRect_.y - uvRect_.height, uvRect_.width, uvRect_.height};
  render::Color32 color = PictureColor(context);
  AddRect(context, id, localRect(), uv, color, color);
}

// The class binding: the members scripts and calls by name reach.
void BindTextureClass() {
  using binding::Register;
  // The renderTexture property can only be set and takes the rig's camera, not the render texture
  // itself.
  Register<UITexture>("Widget")
      .Property("uvRect", &UITexture::uvRect, &UITexture::SetUvRect)
      .Property("shader", &UITexture::shaderName, &UITexture::SetShaderName)
      .Setter("renderTexture", &UITexture::SetRenderTextureCamera);
}

}  // namespace engine::ui
