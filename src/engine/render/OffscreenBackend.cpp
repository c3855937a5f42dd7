// The offscreen backend: textures and targets as images, drawn by the software rasteriser; screen frames are
// recorded and only the area that differs from the frame before is redrawn.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>

#include "core/Logger.h"
#include "engine/render/Raster.h"
#include "engine/render/RenderBackend.h"

namespace engine::render {
namespace {

constexpr int kTile = 32;  // damage is tracked in squares of this many pixels

// One screen frame as its draw calls.
struct Frame {
  struct Call {
    TextureId texture;
    uint64_t version;  // of the texture's pixels when the call was made
    RectI clip;
    size_t firstVertex, vertexCount, firstIndex, indexCount;
    RectI bounds;  // pixels the call can touch
  };
  Color32 clear;
  std::vector<Call> calls;
  std::vector<Vertex> vertices;
  std::vector<int> indices;

  void Reset(Color32 color) {
    clear = color;
    calls.clear();
    vertices.clear();
    indices.clear();
  }
  std::span<const Vertex> VerticesOf(const Call& call) const {
    return {vertices.data() + call.firstVertex, call.vertexCount};
  }
  std::span<const int> IndicesOf(const Call& call) const { return {indices.data() + call.firstIndex, call.indexCount}; }
};

// The pixels a set of vertices can touch, a pixel wider on every side for the rectangles' truncated edges, within
// `limit`.
RectI TouchedBounds(std::span<const Vertex> vertices, const RectI& limit) {
  float minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
  for (const Vertex& v : vertices) {
    if (!std::isfinite(v.position.x) || !std::isfinite(v.position.y)) return limit;
    minX = std::min(minX, v.position.x), maxX = std::max(maxX, v.position.x);
    minY = std::min(minY, v.position.y), maxY = std::max(maxY, v.position.y);
  }
  if (minX > maxX) return {};
  auto edge = [](float v) { return static_cast<int>(std::clamp(v, -1e8f, 1e8f)); };
  const int left = edge(std::floor(minX)) - 1, top = edge(std::floor(minY)) - 1;
  const int right = edge(std::ceil(maxX)) + 1, bottom = edge(std::ceil(maxY)) + 1;
  return RectI{left, top, right - left, bottom - top}.Intersect(limit);
}

}  // namespace

struct OffscreenBackend::State {
  struct Texture {
    Image image;
    uint64_t version = 0;
  };
  std::unordered_map<TextureId, Texture> textures;
  TextureId nextId = 1;
  Image screen;
  TextureId target = kNoTexture;
  std::optional<RectI> clip;

  // `shown` is what the screen's pixels are a drawing of, while `shownValid`; `recording` the frame being made.
  Frame shown;
  Frame recording;
  bool shownValid = false;
  bool recordingActive = false;
  std::vector<uint8_t> dirtyTiles;
  std::vector<RectI> dirtyRects;
  int64_t pixelsRedrawn = 0;

  RectI ScreenRect() const { return {0, 0, screen.width, screen.height}; }
  int TilesAcross() const { return (screen.width + kTile - 1) / kTile; }
  int TilesDown() const { return (screen.height + kTile - 1) / kTile; }

  Texture* Find(TextureId id) {
    auto it = textures.find(id);
    return it == textures.end() ? nullptr : &it->second;
  }
  const Texture* Find(TextureId id) const {
    auto it = textures.find(id);
    return it == textures.end() ? nullptr : &it->second;
  }
  Image& CurrentTarget() {
    if (target != kNoTexture) {
      if (Texture* texture = Find(target)) return texture->image;
    }
    return screen;
  }

  // Before texture `id` changes: a recorded screen call that samples it is drawn first, with the pixels it had.
  void BeforeChange(TextureId id) {
    if (!recordingActive) return;
    for (const Frame::Call& call : recording.calls) {
      if (call.texture == id) {
        Resolve();
        return;
      }
    }
  }

  void MarkDirty(const RectI& rect) {
    const RectI inside = rect.Intersect(ScreenRect());
    if (inside.Empty()) return;
    const int across = TilesAcross();
    for (int ty = inside.y / kTile; ty <= (inside.y + inside.height - 1) / kTile; ++ty) {
      for (int tx = inside.x / kTile; tx <= (inside.x + inside.width - 1) / kTile; ++tx) {
        dirtyTiles[static_cast<size_t>(ty) * across + tx] = 1;
      }
    }
  }

  // Marks where `before` and `after` differ: calls compared in order; calls of one shape (texture, pixels, clip
  // and indices alike) triangle by triangle, so that one moved quad dirties only where it was and is.
  void MarkDifferences(const Frame& before, const Frame& after) {
    const size_t count = std::max(before.calls.size(), after.calls.size());
    for (size_t i = 0; i < count; ++i) {
      const Frame::Call* old = i < before.calls.size() ? &before.calls[i] : nullptr;
      const Frame::Call* now = i < after.calls.size() ? &after.calls[i] : nullptr;
      if (old == nullptr || now == nullptr) {
        MarkDirty((old ? old : now)->bounds);
        continue;
      }
      const bool sameShape =
          old->texture == now->texture && old->version == now->version && old->clip == now->clip &&
          old->vertexCount == now->vertexCount && old->indexCount == now->indexCount &&
          std::equal(before.IndicesOf(*old).begin(), before.IndicesOf(*old).end(), after.IndicesOf(*now).begin());
      std::span<const Vertex> oldVertices = before.VerticesOf(*old), newVertices = after.VerticesOf(*now);
      if (!sameShape) {
        MarkDirty(old->bounds);
        MarkDirty(now->bounds);
        continue;
      }
      if (std::memcmp(oldVertices.data(), newVertices.data(), oldVertices.size_bytes()) == 0) continue;
      MarkChangedTriangles(after.IndicesOf(*now), oldVertices, newVertices, old->clip, now->clip);
    }
  }

  // Triangles are drawn in chains: a triangle sharing two corners with the one before may be drawn together with
  // it as a rectangle, which decides how the next one is drawn. A chain with any changed corner is marked whole, as
  // it was and as it is.
  void MarkChangedTriangles(std::span<const int> indices, std::span<const Vertex> oldVertices,
                            std::span<const Vertex> newVertices, const RectI& oldClip, const RectI& newClip) {
    RectI oldBounds, newBounds;
    bool changed = false;
    int previous[3] = {-1, -1, -1};
    auto endChain = [&] {
      if (changed) {
        MarkDirty(oldBounds);
        MarkDirty(newBounds);
      }
      oldBounds = newBounds = RectI{};
      changed = false;
    };
    auto unite = [](const RectI& a, const RectI& b) {
      if (a.Empty()) return b;
      if (b.Empty()) return a;
      const int left = std::min(a.x, b.x), top = std::min(a.y, b.y);
      const int right = std::max(a.x + a.width, b.x + b.width), bottom = std::max(a.y + a.height, b.y + b.height);
      return RectI{left, top, right - left, bottom - top};
    };
    for (size_t t = 0; t + 2 < indices.size(); t += 3) {
      const int corner[3] = {indices[t], indices[t + 1], indices[t + 2]};
      if (std::min({corner[0], corner[1], corner[2]}) < 0 ||
          static_cast<size_t>(std::max({corner[0], corner[1], corner[2]})) >= newVertices.size()) {
        continue;  // dropped when drawn, and it does not break a chain
      }
      int shared = 0;
      for (int k : corner) shared += (k == previous[0] || k == previous[1] || k == previous[2]) ? 1 : 0;
      if (shared != 2) endChain();
      std::copy(corner, corner + 3, previous);
      const Vertex oldCorners[3] = {oldVertices[corner[0]], oldVertices[corner[1]], oldVertices[corner[2]]};
      const Vertex newCorners[3] = {newVertices[corner[0]], newVertices[corner[1]], newVertices[corner[2]]};
      changed = changed || std::memcmp(oldCorners, newCorners, sizeof(oldCorners)) != 0;
      oldBounds = unite(oldBounds, TouchedBounds(oldCorners, oldClip));
      newBounds = unite(newBounds, TouchedBounds(newCorners, newClip));
    }
    endChain();
  }

  // Dirty tiles as few rectangles: runs along each tile row, stacked onto a rectangle above of the same run.
  void CollectDirtyRects() {
    dirtyRects.clear();
    const int across = TilesAcross(), down = TilesDown();
    // At most one run in two tiles of a row: room for that once, so no frame allocates for its rectangles.
    const size_t most = static_cast<size_t>(down) * static_cast<size_t>((across + 1) / 2);
    if (dirtyRects.capacity() < most) dirtyRects.reserve(most);
    for (int ty = 0; ty < down; ++ty) {
      for (int tx = 0; tx < across;) {
        if (!dirtyTiles[static_cast<size_t>(ty) * across + tx]) {
          ++tx;
          continue;
        }
        int end = tx;
        while (end < across && dirtyTiles[static_cast<size_t>(ty) * across + end]) ++end;
        const RectI run = RectI{tx * kTile, ty * kTile, (end - tx) * kTile, kTile}.Intersect(ScreenRect());
        auto above = std::find_if(dirtyRects.begin(), dirtyRects.end(), [&](const RectI& r) {
          return r.x == run.x && r.width == run.width && r.y + r.height == run.y;
        });
        if (above != dirtyRects.end()) {
          above->height += run.height;
        } else {
          dirtyRects.push_back(run);
        }
        tx = end;
      }
    }
  }

  // The recorded calls' pieces, split once a frame when first needed: call c's are pieces[pieceRanges[c]].
  std::vector<raster::Piece> pieces;
  struct PieceRange {
    size_t first = 0, count = 0;
    bool split = false;
  };
  std::vector<PieceRange> pieceRanges;

  const Image* SourceOf(const Frame::Call& call) const {
    const Texture* texture = call.texture == kNoTexture ? nullptr : Find(call.texture);
    return texture ? &texture->image : nullptr;
  }
  std::span<raster::Piece> PiecesOf(size_t c) {
    PieceRange& range = pieceRanges[c];
    if (!range.split) {
      const Frame::Call& call = recording.calls[c];
      range.first = pieces.size();
      raster::SplitTriangles(SourceOf(call), recording.VerticesOf(call), recording.IndicesOf(call), pieces);
      range.count = pieces.size() - range.first;
      range.split = true;
    }
    return {pieces.data() + range.first, range.count};
  }

  // Where drawing `area` may start: the last recorded call with a rectangle that paints all of the area opaque, and
  // that rectangle's piece; the first call from its start when none does (then the clear colour shows).
  struct DrawStart {
    size_t call = 0, piece = 0;
    bool covered = false;
  };
  DrawStart LastCover(const RectI& area) {
    for (size_t c = recording.calls.size(); c-- > 0;) {
      const Frame::Call& call = recording.calls[c];
      if (!(call.bounds.Intersect(area) == area)) continue;
      if (auto at = raster::LastOpaqueCover(raster::Region{call.clip, area}, SourceOf(call), PiecesOf(c), area))
        return {c, *at, true};
    }
    return {};
  }

  // Brings the screen's pixels up to the recorded frame: clears and redraws only where it differs from the one shown.
  void Resolve() {
    if (!recordingActive) return;
    recordingActive = false;
    const size_t tileCount = static_cast<size_t>(TilesAcross()) * TilesDown();
    dirtyTiles.assign(tileCount, 0);
    if (!shownValid || !(shown.clear == recording.clear)) {
      std::fill(dirtyTiles.begin(), dirtyTiles.end(), 1);
    } else {
      MarkDifferences(shown, recording);
    }
    CollectDirtyRects();
    pixelsRedrawn = 0;
    pieces.clear();
    pieceRanges.assign(recording.calls.size(), PieceRange{});
    for (const RectI& area : dirtyRects) {
      pixelsRedrawn += static_cast<int64_t>(area.width) * area.height;
      // What lies under the last rectangle that paints the whole area opaque does not show: drawing starts there.
      const DrawStart start = LastCover(area);
      if (!start.covered) raster::Clear(screen, area, recording.clear);
      for (size_t c = start.call; c < recording.calls.size(); ++c) {
        const Frame::Call& call = recording.calls[c];
        if (call.bounds.Intersect(area).Empty()) continue;
        raster::DrawPieces(screen, raster::Region{call.clip, area}, SourceOf(call), recording.VerticesOf(call),
                           PiecesOf(c).subspan(c == start.call ? start.piece : 0));
      }
    }
    std::swap(shown, recording);
    shownValid = true;
  }
};

OffscreenBackend::OffscreenBackend(int width, int height) : state_(std::make_unique<State>()) {
  state_->screen = Image(width, height);
}

OffscreenBackend::~OffscreenBackend() = default;

core::Result<std::unique_ptr<OffscreenBackend>> OffscreenBackend::Create(int width, int height) {
  constexpr int kLargest = 16384;
  if (width > kLargest || height > kLargest) {
    return core::Fail("offscreen surface: " + std::to_string(width) + " x " + std::to_string(height) + " is too large");
  }
  return std::unique_ptr<OffscreenBackend>(new OffscreenBackend(std::max(1, width), std::max(1, height)));
}

SizeI OffscreenBackend::OutputSize() const {
  const Image* target = &state_->screen;
  if (state_->target != kNoTexture) {
    if (const State::Texture* texture = state_->Find(state_->target)) target = &texture->image;
  }
  return {target->width, target->height};
}

TextureId OffscreenBackend::CreateTexture(const Image& image) {
  if (image.Empty()) return kNoTexture;
  if (image.pixels.size() != static_cast<size_t>(image.width) * image.height * 4) {
    core::Logger::LogError("render: cannot create texture: the image's pixels do not match its size");
    return kNoTexture;
  }
  TextureId id = state_->nextId++;
  state_->textures.emplace(id, State::Texture{image, 0});
  return id;
}

TextureId OffscreenBackend::CreateRenderTarget(int width, int height) {
  TextureId id = state_->nextId++;
  state_->textures.emplace(id, State::Texture{Image(std::max(1, width), std::max(1, height)), 0});
  return id;
}

void OffscreenBackend::UpdateTexture(TextureId id, const RectI& area, const Image& pixels) {
  State::Texture* texture = state_->Find(id);
  if (texture == nullptr || pixels.Empty()) return;
  state_->BeforeChange(id);
  texture->image.Blit(pixels, area.x, area.y);
  ++texture->version;
}

void OffscreenBackend::DestroyTexture(TextureId id) {
  if (state_->Find(id) == nullptr) return;
  state_->BeforeChange(id);
  if (state_->target == id) SetTarget(kNoTexture);
  state_->textures.erase(id);
}

SizeI OffscreenBackend::TextureSize(TextureId id) const {
  const State::Texture* texture = state_->Find(id);
  return texture == nullptr ? SizeI{} : SizeI{texture->image.width, texture->image.height};
}

void OffscreenBackend::SetTarget(TextureId id) {
  if (id != kNoTexture && state_->Find(id) == nullptr) return;
  state_->target = id;
  state_->clip.reset();
}

void OffscreenBackend::Clear(Color32 color) {
  State& state = *state_;
  state.clip.reset();
  if (state.target == kNoTexture) {
    // Whatever was recorded since the last clear would be painted over: the new frame starts here.
    state.recording.Reset(color);
    state.recordingActive = true;
    return;
  }
  state.BeforeChange(state.target);
  State::Texture* texture = state.Find(state.target);
  raster::Clear(texture->image, color);
  ++texture->version;
}

void OffscreenBackend::SetClip(const std::optional<RectI>& clip) {
  state_->clip = clip;
  if (clip) state_->clip->width = std::max(0, clip->width), state_->clip->height = std::max(0, clip->height);
}

void OffscreenBackend::DrawTriangles(TextureId id, std::span<const Vertex> vertices, std::span<const int> indices) {
  if (vertices.empty() || indices.empty()) return;
  State& state = *state_;
  ++drawCallsThisFrame;
  State::Texture* source = id == kNoTexture ? nullptr : state.Find(id);
  if (state.target == kNoTexture) {
    const RectI clip = state.clip.value_or(state.ScreenRect());
    if (state.recordingActive) {
      Frame& frame = state.recording;
      frame.calls.push_back({source ? id : kNoTexture, source ? source->version : 0, clip, frame.vertices.size(),
                             vertices.size(), frame.indices.size(), indices.size(),
                             TouchedBounds(vertices, clip.Intersect(state.ScreenRect()))});
      frame.vertices.insert(frame.vertices.end(), vertices.begin(), vertices.end());
      frame.indices.insert(frame.indices.end(), indices.begin(), indices.end());
      return;
    }
    // Drawn outside a recorded frame: the screen no longer shows the last recorded one.
    state.shownValid = false;
    raster::DrawTriangles(state.screen, raster::Region::Clip(clip), source ? &source->image : nullptr, vertices,
                          indices);
    return;
  }
  State::Texture* target = state.Find(state.target);
  // A target drawn into itself would read pixels it is writing; it draws nothing instead.
  if (target == nullptr || source == target) return;
  state.BeforeChange(state.target);
  const RectI clip = state.clip.value_or(RectI{0, 0, target->image.width, target->image.height});
  raster::DrawTriangles(target->image, raster::Region::Clip(clip), source ? &source->image : nullptr, vertices,
                        indices);
  ++target->version;
}

void OffscreenBackend::Present() {
  state_->Resolve();
  drawCallsLastFrame = drawCallsThisFrame;
  drawCallsThisFrame = 0;
}

int64_t OffscreenBackend::pixelsRedrawnLastFrame() const {
  return state_->pixelsRedrawn;
}

core::Result<Image> OffscreenBackend::ReadPixels(const RectI& area) {
  if (area.Empty()) return core::Fail("render: empty read area");
  if (state_->target == kNoTexture) state_->Resolve();
  const Image& target = state_->CurrentTarget();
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
  const TextureId previous = state_->target;
  state_->target = kNoTexture;
  auto shot = ReadPixels({0, 0, state_->screen.width, state_->screen.height});
  state_->target = previous;
  return shot;
}

}  // namespace engine::render
