// Software rasterising into an RGBA image: filled and textured rectangles and triangles, nearest-sampled, tinted
// and alpha-blended, for the offscreen backend.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <vector>

#include "engine/render/Image.h"
#include "engine/render/Types.h"

namespace engine::render::raster {

// Blending is "source over" on straight RGBA: colour = src * a + dst * (1 - a), alpha = a + dst alpha * (1 - a),
// in 8-bit integers with truncating division by 255. Tinting multiplies each texel channel by the tint channel.

// Where a draw may change pixels. `clip` is the drawing's clip rectangle, which also decides how a stretched copy
// that it cuts is sampled; `scissor` only masks pixels, so that redrawing part of a frame gives exactly the pixels a
// full redraw gives there.
struct Region {
  RectI clip;
  RectI scissor;
  static Region Clip(const RectI& clip) { return {clip, clip}; }
};

// Every pixel of `target` (or of `area` in it) set to `color`.
void Clear(Image& target, Color32 color);
void Clear(Image& target, const RectI& area, Color32 color);

// Pixels [x, x + width) x [y, y + height) within the region blended with `color`.
void FillRect(Image& target, const Region& region, const RectI& rect, Color32 color);

// `source` texels [sourceRect] stretched over `destination` (nearest sample), mirrored when asked, tinted by `tint`
// and blended into `target` within the region.
struct Copy {
  RectI sourceRect;
  RectI destination;
  bool mirrorX = false;
  bool mirrorY = false;
  Color32 tint;
};
void CopyRect(Image& target, const Region& region, const Image& source, const Copy& copy);

// One triangle with per-vertex colour and uv (0..1 of `source`; null source draws colour only). Pixels whose
// centre is inside are drawn; an edge shared by two triangles is drawn once (top-left rule).
void FillTriangle(Image& target, const Region& region, const Image* source, const Vertex& a, const Vertex& b,
                  const Vertex& c);

// Draws indexed triangles the way the screen renderer does: a pair of triangles that makes an axis-aligned
// rectangle of one colour with axis-aligned uv is drawn as a rectangle copy or fill (its edges truncated to whole
// pixels), anything else as triangles. Indices outside `vertices` drop their triangle.
void DrawTriangles(Image& target, const Region& region, const Image* source, std::span<const Vertex> vertices,
                   std::span<const int> indices);

// DrawTriangles' pieces of one list of indexed triangles, in drawing order: the rectangles it draws as copies or
// fills and the single triangles. Found once, a list drawn into many regions (a frame's damaged areas) is not
// examined again for each, and a piece that cannot reach a region is passed over.
struct Piece {
  size_t index = 0;  // position in the indices of the piece's first triangle
  RectI bounds;      // every pixel the piece can write lies in here
  bool rectangle = false;
  Copy copy;                 // a rectangle's copy (or fill, without a source)
  int corners[3] = {};       // a triangle's vertex numbers
  int8_t opaqueTexels = -1;  // whether a rectangle's texels are all opaque, once asked (-1: not yet)
};
// Appends the pieces of `indices` to `pieces`.
void SplitTriangles(const Image* source, std::span<const Vertex> vertices, std::span<const int> indices,
                    std::vector<Piece>& pieces);
// Draws pieces of SplitTriangles with the same arguments; any run of them from a piece on gives the pixels
// DrawTriangles gives for the indices from that piece's first triangle on.
void DrawPieces(Image& target, const Region& region, const Image* source, std::span<const Vertex> vertices,
                std::span<const Piece> pieces);
// The position in `pieces` of the last rectangle that writes every pixel of `area` opaque, as below.
std::optional<size_t> LastOpaqueCover(const Region& region, const Image* source, std::span<Piece> pieces,
                                      const RectI& area);

// The last rectangle of DrawTriangles with these arguments that writes every pixel of `area` with an opaque colour
// (so that nothing drawn there before it shows): the position in `indices` of its first triangle, from which
// drawing the rest gives the same pixels in `area`; none when no rectangle covers the area so.
std::optional<size_t> LastOpaqueCover(const Region& region, const Image* source, std::span<const Vertex> vertices,
                                      std::span<const int> indices, const RectI& area);

}  // namespace engine::render::raster
