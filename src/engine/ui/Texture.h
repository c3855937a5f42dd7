// Texture widget: an image from a file, from bytes or from a render texture, with uv rectangle and shader effects.
#pragma once

#include <memory>
#include <span>

#include "engine/render/Image.h"
#include "engine/ui/Widget.h"

namespace engine::ui {

class RenderTexture;
class RenderTextureCamera;

// An image uploaded to one backend; the texture is freed with the last owner.
class SharedTexture {
 public:
  explicit SharedTexture(render::Image image) : image_(std::move(image)) {}
  const render::Image& image() const { return image_; }
  render::TextureId Texture(render::RenderBackend& backend);

 private:
  render::Image image_;
  render::BackendTexture texture_;
};

class UITexture final : public Widget {
  QO_COMPONENT(UITexture)

 public:
  static constexpr const char* kGreyShader = "Unlit/Heibai Colored";
  static constexpr const char* kDefaultShader = "Unlit/Transparent Colored";

  // Loading fails (logged, the previous image kept) on a missing or undecodable file.
  core::Status LoadFile(const std::string& path);
  // The texture made from bytes belongs to this widget; the one it replaces is freed.
  core::Status LoadBytes(std::span<const uint8_t> bytes);
  void SetImage(render::Image image);
  void SetMainTexture(std::shared_ptr<SharedTexture> texture);
  const std::shared_ptr<SharedTexture>& mainTexture() const { return texture_; }
  void SetRenderTexture(std::shared_ptr<RenderTexture> target);
  // Shows what a render-texture rig's camera draws; a copy of the widget follows the copy of the rig.
  void SetRenderTextureCamera(RenderTextureCamera* camera);
  void RemapReferences(const CloneMap& map) override;
  const std::shared_ptr<RenderTexture>& renderTexture() const { return renderTexture_; }
  // Pixel size of the current image (0 when none).
  render::SizeI textureSize() const;

  // uv rectangle in 0..1, (x, y) from the bottom-left as the usual convention has it.
  const render::RectF& uvRect() const { return uvRect_; }
  void SetUvRect(const render::RectF& rect) { uvRect_ = rect; }
  const std::string& shaderName() const { return shader_; }
  void SetShaderName(std::string name);
  // Alpha mask multiplied into the image ("_Mask").
  void SetAlphaMask(std::shared_ptr<SharedTexture> mask);

  const void* batchKey() const override {
    return texture_ ? static_cast<const void*>(texture_.get()) : renderTexture_.get();
  }
  void MakePixelPerfect() override;
  void Fill(DrawContext& context) override;

 private:
  std::shared_ptr<SharedTexture> texture_;
  std::shared_ptr<SharedTexture> mask_;
  std::shared_ptr<RenderTexture> renderTexture_;
  Handle<RenderTextureCamera> camera_;
  // The image with the shader's effect applied; rebuilt when the image, mask or shader changes.
  std::shared_ptr<SharedTexture> effective_;
  bool effectiveGrey_ = false;  // whether effective_ was made grey
  render::RectF uvRect_{0, 0, 1, 1};
  std::string shader_ = kDefaultShader;
};

}  // namespace engine::ui
