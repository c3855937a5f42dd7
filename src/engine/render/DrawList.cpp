// Quad and triangle batching by texture and clip.
#include "engine/render/DrawList.h"

namespace engine::render {

// Gathers geometry into shared vertex and index arrays, cut into batches that each have one
// texture and one clip. The Add methods ask Current for a batch before appending, because a new
// batch records the array sizes at that moment as its start. Only the last batch can be extended,
// which keeps the drawing order: textures A, B, A give three batches. Flush replays the batches
// and then clears everything, including the clip.
DrawList::Batch& DrawList::Current(TextureId texture) {
  if (batches_.empty() || batches_.back().texture != texture || batches_.back().clip != clip_) {
    batches_.push_back({texture, clip_, vertices_.size(), indices_.size(), 0});
  }
  return batches_.back();
}

void DrawList::AddQuad(TextureId texture, const Vec2 corners[4], const RectF& uv, const Color32 colors[4]) {
  if (clip_ && clip_->Empty()) return;
  Batch& batch = Current(texture);
  const size_t first = vertices_.size();
  // Indices count from the batch's first vertex, not from the start of the array, as Flush passes
  // each batch its own vertex span. The second quad of a batch has base 4 and writes 4, 5, 6 and
  // 4, 6, 7.
  const int base = static_cast<int>(first - batch.firstVertex);
  // Grown once and written in place: this runs for every quad of every frame.
  vertices_.resize(first + 4);
  Vertex* v = vertices_.data() + first;
  v[0] = {corners[0], colors[0], {uv.x, uv.y}};
  v[1] = {corners[1], colors[1], {uv.x + uv.width, uv.y}};
  v[2] = {corners[2], colors[2], {uv.x + uv.width, uv.y + uv.height}};
  v[3] = {corners[3], colors[3], {uv.x, uv.y + uv.height}};
  const size_t firstIndex = indices_.size();
  indices_.resize(firstIndex + 6);
  int* index = indices_.data() + firstIndex;
  index[0] = base, index[1] = base + 1, index[2] = base + 2;
  index[3] = base, index[4] = base + 2, index[5] = base + 3;
  batch.indexCount += 6;
}

void DrawList::AddQuad(TextureId texture, const RectF& rect, const RectF& uv, Color32 color) {
  Vec2 corners[4] = {{rect.x, rect.y},
                     {rect.x + rect.width, rect.y},
                     {rect.x + rect.width, rect.y + rect.height},
                     {rect.x, rect.y + rect.height}};
  Color32 colors[4] = {color, color, color, color};
  AddQuad(texture, corners, uv, colors);
}

void DrawList::AddTriangles(TextureId texture, std::span<const Vertex> vertices, std::span<const int> indices) {
  if ((clip_ && clip_->Empty()) || vertices.empty() || indices.size() < 3) return;
  Batch& batch = Current(texture);
  // Must be taken before the insert below, or the base would point past the new vertices.
  const int base = static_cast<int>(vertices_.size() - batch.firstVertex);
  const int count = static_cast<int>(vertices.size());
  vertices_.insert(vertices_.end(), vertices.begin(), vertices.end());
  // One or two leftover indices at the end are ignored. A dropped triangle still leaves its
  // vertices in the list, so the base of later geometry stays right.
  for (size_t i = 0; i + 2 < indices.size(); i += 3) {
    const int a = indices[i], b = indices[i + 1], c = indices[i + 2];
    if (a < 0 || b < 0 || c < 0 || a >= count || b >= count || c >= count) continue;
    indices_.push_back(base + a);
    indices_.push_back(base + b);
    indices_.push_back(base + c);
    batch.indexCount += 3;
  }
}

void DrawList::SetClip(const std::optional<RectI>& clip) {
  clip_ = clip;
}

void DrawList::Flush(RenderBackend& backend) {
  std::optional<RectI> applied;
  // Forces the first SetClip even when the batch is unclipped, since the backend may still hold
  // another clip.
  bool first = true;
  for (size_t i = 0; i < batches_.size(); ++i) {
    const Batch& batch = batches_[i];
    if (first || batch.clip != applied) {
      backend.SetClip(batch.clip);
      applied = batch.clip;
      first = false;
    }
    // Batches lie back to back, so each one's vertices end where the next one's begin; the last
    // runs to the end of the array.
    size_t vertexEnd = i + 1 < batches_.size() ? batches_[i + 1].firstVertex : vertices_.size();
    backend.DrawTriangles(batch.texture,
                          std::span<const Vertex>(vertices_.data() + batch.firstVertex, vertexEnd - batch.firstVertex),
                          std::span<const int>(indices_.data() + batch.firstIndex, batch.indexCount));
  }
  if (!first) backend.SetClip(std::nullopt);
  Clear();
}

void DrawList::Clear() {
  vertices_.clear();
  indices_.clear();
  batches_.clear();
  // The clip does not carry over to the next frame, so callers set it again after a Flush.
  clip_.reset();
}

}  // namespace engine::render
