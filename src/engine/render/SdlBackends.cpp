// The SDL2 renderer backend of the window, the backend serial registry and the JPEG screenshot call.
#include <SDL.h>

#include <unordered_map>

#include "core/Logger.h"
#include "engine/render/RenderBackend.h"

namespace engine::render {

// Forwards the drawing interface to SDL2 and keeps a registry of live backends by serial. Callers
// hold numeric texture ids; the backend maps them to SDL textures it owns, so an unknown id
// resolves to null instead of a stale pointer. A window backend creates window and renderer
// together and must tear down textures, then renderer, then window. The screenshot call works on
// top of any backend through its virtual size and read calls. The size check here backs the cast
// in DrawTriangles, which passes vertex arrays to SDL without copying them.
static_assert(sizeof(Vertex) == sizeof(SDL_Vertex), "Vertex must match SDL_Vertex");

namespace {
// A function-local static is built on first use, so a backend constructed during static
// initialisation still finds a ready map.
std::unordered_map<uint64_t, RenderBackend*>& LiveBackends() {
  static std::unordered_map<uint64_t, RenderBackend*> live;
  return live;
}
// Counting starts at 1 because BackendTexture uses serial 0 for "no backend yet".
uint64_t gNextSerial = 1;
}  // namespace

RenderBackend::RenderBackend() : serial_(gNextSerial++) {
  LiveBackends()[serial_] = this;
}

// Once the entry is gone FromSerial gives null, and BackendTexture::Release then skips its
// DestroyTexture call on the dead backend.
RenderBackend::~RenderBackend() {
  LiveBackends().erase(serial_);
}

RenderBackend* RenderBackend::FromSerial(uint64_t serial) {
  auto it = LiveBackends().find(serial);
  return it == LiveBackends().end() ? nullptr : it->second;
}

struct SdlRendererBackend::Impl {
  std::unordered_map<TextureId, SDL_Texture*> textures;
  // Ids only count up and are not handed out again after DestroyTexture, so an old id cannot come
  // to mean a newer texture.
  TextureId nextId = 1;
  TextureId target = kNoTexture;
};

namespace {

SDL_Texture* Find(const std::unordered_map<TextureId, SDL_Texture*>& textures, TextureId id) {
  auto it = textures.find(id);
  return it == textures.end() ? nullptr : it->second;
}

bool EnsureVideo(bool needDisplay) {
  if (needDisplay) {
    // An already running video subsystem is left as it is; on failure the caller can still read
    // the reason from SDL_GetError.
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0 && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
  }
  return true;
}

}  // namespace

SdlRendererBackend::SdlRendererBackend(SDL_Renderer* renderer) : impl_(std::make_unique<Impl>()), renderer_(renderer) {
  // This mode governs untextured triangles; textured ones use the blend mode set on each texture
  // at creation.
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

SdlRendererBackend::~SdlRendererBackend() {
  DestroyRenderer();
}

// Safe to run twice: WindowBackend's destructor calls it and the base destructor calls it again,
// finding an empty map and a null renderer. Textures go first, because destroying the renderer
// would free them and leave the map's pointers dangling.
void SdlRendererBackend::DestroyRenderer() {
  for (auto& [id, texture] : impl_->textures) SDL_DestroyTexture(texture);
  impl_->textures.clear();
  if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
  renderer_ = nullptr;
}

SizeI SdlRendererBackend::OutputSize() const {
  SizeI size;
  SDL_GetRendererOutputSize(renderer_, &size.width, &size.height);
  return size;
}

TextureId SdlRendererBackend::CreateTexture(const Image& image) {
  if (image.Empty()) return kNoTexture;
  SDL_Texture* texture =
      SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, image.width, image.height);
  if (texture == nullptr) {
    core::Logger::LogError(std::string("render: cannot create texture: ") + SDL_GetError());
    return kNoTexture;
  }
  // The pitch is bytes per row of tightly packed 4-byte pixels: an image 10 pixels wide gives 40.
  SDL_UpdateTexture(texture, nullptr, image.pixels.data(), image.width * 4);
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  TextureId id = impl_->nextId++;
  impl_->textures[id] = texture;
  return id;
}

TextureId SdlRendererBackend::CreateRenderTarget(int width, int height) {
  // SDL refuses zero-sized textures, so each side is raised to at least 1: a request for 0 x 20
  // makes 1 x 20.
  SDL_Texture* texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET,
                                           std::max(1, width), std::max(1, height));
  if (texture == nullptr) {
    core::Logger::LogError(std::string("render: cannot create render target: ") + SDL_GetError());
    return kNoTexture;
  }
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  TextureId id = impl_->nextId++;
  impl_->textures[id] = texture;
  return id;
}

void SdlRendererBackend::UpdateTexture(TextureId id, const RectI& area, const Image& pixels) {
  SDL_Texture* texture = Find(impl_->textures, id);
  if (texture == nullptr || pixels.Empty()) return;
  // Only the position comes from `area`; the size is that of `pixels`, so SDL reads no more rows
  // or columns than the image has.
  SDL_Rect rect{area.x, area.y, pixels.width, pixels.height};
  SDL_UpdateTexture(texture, &rect, pixels.pixels.data(), pixels.width * 4);
}

void SdlRendererBackend::DestroyTexture(TextureId id) {
  auto it = impl_->textures.find(id);
  if (it == impl_->textures.end()) return;
  // A texture being drawn to is first replaced by the screen, so that neither SDL nor `target`
  // keeps referring to it.
  if (impl_->target == id) SetTarget(kNoTexture);
  SDL_DestroyTexture(it->second);
  impl_->textures.erase(it);
}

SizeI SdlRendererBackend::TextureSize(TextureId id) const {
  SizeI size;
  if (SDL_Texture* texture = Find(impl_->textures, id)) {
    SDL_QueryTexture(texture, nullptr, nullptr, &size.width, &size.height);
  }
  return size;
}

// An unknown id leaves the current target unchanged rather than falling back to the screen.
void SdlRendererBackend::SetTarget(TextureId id) {
  SDL_Texture* texture = id == kNoTexture ? nullptr : Find(impl_->textures, id);
  if (id != kNoTexture && texture == nullptr) return;
  SDL_SetRenderTarget(renderer_, texture);
  impl_->target = texture == nullptr ? kNoTexture : id;
}

void SdlRendererBackend::Clear(Color32 color) {
  // The clip stays off after the clear, so a caller that wants one must set it again.
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, color.a);
  SDL_RenderClear(renderer_);
}

void SdlRendererBackend::SetClip(const std::optional<RectI>& clip) {
  if (!clip) {
    SDL_RenderSetClipRect(renderer_, nullptr);
    return;
  }
  // Negative sizes become 0; a width of -5, say, is passed as 0. No clip at all is the separate
  // empty-optional case above.
  SDL_Rect rect{clip->x, clip->y, std::max(0, clip->width), std::max(0, clip->height)};
  SDL_RenderSetClipRect(renderer_, &rect);
}

void SdlRendererBackend::DrawTriangles(TextureId id, std::span<const Vertex> vertices, std::span<const int> indices) {
  if (vertices.empty() || indices.empty()) return;
  // An id that is not found gives a null texture, and the triangles are then drawn in their vertex
  // colours alone.
  SDL_Texture* texture = id == kNoTexture ? nullptr : Find(impl_->textures, id);
  SDL_RenderGeometry(renderer_, texture, reinterpret_cast<const SDL_Vertex*>(vertices.data()),
                     static_cast<int>(vertices.size()), indices.data(), static_cast<int>(indices.size()));
  ++drawCallsThisFrame;
}

// Only rolls the statistics over: after 12 draw calls, last frame reads 12 and this frame 0.
// Showing the picture is left to the subclass.
void SdlRendererBackend::Present() {
  drawCallsLastFrame = drawCallsThisFrame;
  drawCallsThisFrame = 0;
}

core::Result<Image> SdlRendererBackend::ReadPixels(const RectI& area) {
  Image image(area.width, area.height);
  SDL_Rect rect{area.x, area.y, area.width, area.height};
  if (image.Empty()) return core::Fail("render: empty read area");
  if (SDL_RenderReadPixels(renderer_, &rect, SDL_PIXELFORMAT_RGBA32, image.pixels.data(), area.width * 4) != 0) {
    return core::Fail(std::string("render: cannot read pixels: ") + SDL_GetError());
  }
  return image;
}

core::Status SaveScreenshotJpeg(RenderBackend& backend, const RectI& area, const std::string& path, int quality) {
  SizeI size = backend.OutputSize();
  RectI clipped = area.Intersect({0, 0, size.width, size.height});
  if (clipped.Empty()) return core::Fail("screenshot: the area is outside the screen");
  auto pixels = backend.ReadPixels(clipped);
  if (!pixels) return core::Fail(pixels.error());
  // JPEG has no alpha: the picture is made opaque.
  Image& image = pixels.value();
  // Alpha is every fourth byte starting at offset 3, so two pixels have theirs at 3 and 7.
  for (size_t i = 3; i < image.pixels.size(); i += 4) image.pixels[i] = 255;
  return SaveJpeg(image, path, quality);
}

// --- window ---

WindowBackend::WindowBackend(SDL_Window* window, SDL_Renderer* renderer)
    : SdlRendererBackend(renderer), window_(window) {}

WindowBackend::~WindowBackend() {
  // The renderer must go before its window.
  DestroyRenderer();
  SDL_DestroyWindow(window_);
}

core::Result<std::unique_ptr<WindowBackend>> WindowBackend::Create(const std::string& title, int width, int height) {
  if (!EnsureVideo(true)) return core::Fail(std::string("window: no video: ") + SDL_GetError());
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
  SDL_Window* window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                        SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (window == nullptr) return core::Fail(std::string("window: ") + SDL_GetError());
  // Index -1 takes the first driver that supports the flags; target texture support is requested
  // for CreateRenderTarget.
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
  if (renderer == nullptr) {
    core::Logger::LogWarning(std::string("window: no accelerated renderer, using software: ") + SDL_GetError());
    renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  }
  if (renderer == nullptr) {
    // The message is copied before the window is destroyed, since later SDL calls may overwrite
    // it.
    std::string error = SDL_GetError();
    SDL_DestroyWindow(window);
    return core::Fail("window renderer: " + error);
  }
  // The constructor is private, which rules out make_unique. From here the backend owns both
  // window and renderer.
  return std::unique_ptr<WindowBackend>(new WindowBackend(window, renderer));
}

void WindowBackend::Present() {
  // The picture is shown first, then the base call closes the frame's draw count.
  SDL_RenderPresent(renderer_);
  SdlRendererBackend::Present();
}

}  // namespace engine::render
