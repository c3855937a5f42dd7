// Collects a frame's quads and triangles and submits them to a backend, merging consecutive geometry of one texture and
// clip.
#pragma once

#include <optional>
#include <span>
#include <vector>

#include "engine/render/RenderBackend.h"

namespace engine::render {

class DrawList {
 public:
  // corners: top-left, top-right, bottom-right, bottom-left in pixels; uv: normalised source rectangle.
  void AddQuad(TextureId texture, const Vec2 corners[4], const RectF& uv, const Color32 colors[4]);
  void AddQuad(TextureId texture, const RectF& rect, const RectF& uv, Color32 color);
  // Arbitrary triangles (meshes, radial fills): `indices` index into `vertices`, three per triangle. Indices
  // outside `vertices` drop their triangle.
  void AddTriangles(TextureId texture, std::span<const Vertex> vertices, std::span<const int> indices);
  // Following quads are clipped to `clip` (pixels); nullopt draws unclipped.
  void SetClip(const std::optional<RectI>& clip);
  const std::optional<RectI>& Clip() const { return clip_; }

  // Submits everything in order and empties the list (keeping its storage, so steady frames do not allocate).
  void Flush(RenderBackend& backend);
  void Clear();

  size_t QuadCount() const { return vertices_.size() / 4; }
  size_t VertexCount() const { return vertices_.size(); }
  size_t BatchCount() const { return batches_.size(); }

 private:
  struct Batch {
    TextureId texture;
    std::optional<RectI> clip;
    size_t firstVertex;
    size_t firstIndex;
    size_t indexCount;
  };
  Batch& Current(TextureId texture);

  std::vector<Vertex> vertices_;
  std::vector<int> indices_;
  std::vector<Batch> batches_;
  std::optional<RectI> clip_;
};

}  // namespace engine::render
