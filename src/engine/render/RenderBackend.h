// The drawing interface the UI toolkit renders through; the SDL2 window and offscreen backends implement it.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "core/Result.h"
#include "engine/render/Image.h"
#include "engine/render/Types.h"

struct SDL_Window;
struct SDL_Renderer;

namespace engine::render {

class RenderBackend {
 public:
  RenderBackend();
  virtual ~RenderBackend();
  RenderBackend(const RenderBackend&) = delete;
  RenderBackend& operator=(const RenderBackend&) = delete;

  // Unique for the life of the process, so a texture owner can tell a new backend at a reused address from the
  // one its texture came from.
  uint64_t serial() const { return serial_; }
  // The live backend with that serial, or null once it is destroyed.
  static RenderBackend* FromSerial(uint64_t serial);

  // Size of the screen (window drawable or offscreen surface) in pixels.
  virtual SizeI OutputSize() const = 0;

  // Textures. Failures are logged and return kNoTexture, which draws as untextured colour.
  virtual TextureId CreateTexture(const Image& image) = 0;
  virtual TextureId CreateRenderTarget(int width, int height) = 0;
  virtual void UpdateTexture(TextureId texture, const RectI& area, const Image& pixels) = 0;
  virtual void DestroyTexture(TextureId texture) = 0;
  virtual SizeI TextureSize(TextureId texture) const = 0;

  // Frame drawing. SetTarget(kNoTexture) draws to the screen.
  virtual void SetTarget(TextureId target) = 0;
  virtual void Clear(Color32 color) = 0;
  virtual void SetClip(const std::optional<RectI>& clip) = 0;
  // `indices` index into `vertices`; uv in 0..1 of the texture.
  virtual void DrawTriangles(TextureId texture, std::span<const Vertex> vertices, std::span<const int> indices) = 0;
  virtual void Present() = 0;

  // Pixels of the current target, for screenshots.
  virtual core::Result<Image> ReadPixels(const RectI& area) = 0;

  // Draw calls submitted since the last Present (batching statistics).
  int drawCallsThisFrame = 0;
  int drawCallsLastFrame = 0;

 private:
  uint64_t serial_;
};

// A texture made on some backend from an image, remembered with the backend's serial: it is re-created on another
// backend and freed only while its backend lives.
class BackendTexture {
 public:
  BackendTexture() = default;
  ~BackendTexture() { Release(); }
  BackendTexture(const BackendTexture&) = delete;
  BackendTexture& operator=(const BackendTexture&) = delete;
  // The texture on `backend`, made by `create` when there is none there yet.
  template <typename Create>
  TextureId On(RenderBackend& backend, Create&& create) {
    if (serial_ != backend.serial() || id_ == kNoTexture) {
      Release();
      id_ = create(backend);
      serial_ = backend.serial();
    }
    return id_;
  }
  void Release() {
    if (id_ != kNoTexture) {
      if (RenderBackend* backend = RenderBackend::FromSerial(serial_)) backend->DestroyTexture(id_);
    }
    id_ = kNoTexture;
    serial_ = 0;
  }

 private:
  uint64_t serial_ = 0;
  TextureId id_ = kNoTexture;
};

// The screenshot call: a rectangle of the screen (pixels, y down) as a JPEG file of the given quality (1..100).
core::Status SaveScreenshotJpeg(RenderBackend& backend, const RectI& area, const std::string& path, int quality);

// Shared implementation over an SDL_Renderer (accelerated for the window, software for offscreen).
class SdlRendererBackend : public RenderBackend {
 public:
  ~SdlRendererBackend() override;
  SizeI OutputSize() const override;
  TextureId CreateTexture(const Image& image) override;
  TextureId CreateRenderTarget(int width, int height) override;
  void UpdateTexture(TextureId texture, const RectI& area, const Image& pixels) override;
  void DestroyTexture(TextureId texture) override;
  SizeI TextureSize(TextureId texture) const override;
  void SetTarget(TextureId target) override;
  void Clear(Color32 color) override;
  void SetClip(const std::optional<RectI>& clip) override;
  void DrawTriangles(TextureId texture, std::span<const Vertex> vertices, std::span<const int> indices) override;
  void Present() override;
  core::Result<Image> ReadPixels(const RectI& area) override;

  SDL_Renderer* Renderer() const { return renderer_; }

 protected:
  explicit SdlRendererBackend(SDL_Renderer* renderer);
  // Frees the textures and the renderer now, for subclasses whose window or surface must outlive the renderer.
  void DestroyRenderer();
  struct Impl;
  std::unique_ptr<Impl> impl_;
  SDL_Renderer* renderer_ = nullptr;
};

// A real window with an accelerated renderer (falls back to software when no accelerated driver exists).
class WindowBackend final : public SdlRendererBackend {
 public:
  static core::Result<std::unique_ptr<WindowBackend>> Create(const std::string& title, int width, int height);
  ~WindowBackend() override;
  SDL_Window* Window() const { return window_; }
  void Present() override;

 private:
  WindowBackend(SDL_Window* window, SDL_Renderer* renderer);
  SDL_Window* window_ = nullptr;
};

// The same drawing into memory through the software rasteriser; needs no display. Textures and render targets are
// images; rectangles are drawn as the screen renderer draws them (edges truncated to whole pixels, nearest
// sampling), so screenshots match what a window shows. A screen frame (from its Clear to Present or a read) is
// kept as draw calls and compared with the frame before: only the area where they differ is cleared and redrawn.
class OffscreenBackend final : public RenderBackend {
 public:
  static core::Result<std::unique_ptr<OffscreenBackend>> Create(int width, int height);
  ~OffscreenBackend() override;
  // The whole screen as it stands after the last drawing.
  core::Result<Image> Screenshot();

  // The size of the current target (the screen or a render target).
  SizeI OutputSize() const override;
  TextureId CreateTexture(const Image& image) override;
  TextureId CreateRenderTarget(int width, int height) override;
  void UpdateTexture(TextureId texture, const RectI& area, const Image& pixels) override;
  void DestroyTexture(TextureId texture) override;
  SizeI TextureSize(TextureId texture) const override;
  void SetTarget(TextureId target) override;
  // Clears the whole target and drops the clip.
  void Clear(Color32 color) override;
  void SetClip(const std::optional<RectI>& clip) override;
  void DrawTriangles(TextureId texture, std::span<const Vertex> vertices, std::span<const int> indices) override;
  void Present() override;
  // Pixels of the current target; parts of `area` outside it read as transparent.
  core::Result<Image> ReadPixels(const RectI& area) override;

  // Pixels the last finished screen frame cleared and redrew (the whole screen when nothing could be reused).
  int64_t pixelsRedrawnLastFrame() const;

 private:
  explicit OffscreenBackend(int width, int height);
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace engine::render
