// One glyph of a font rasterised to a CPU image: the glyph cache packs these into atlas pages, and tools draw
// pictures of text with them.
#pragma once

#include "engine/render/Font.h"
#include "engine/render/Image.h"

namespace engine::render {

// The white glyph of `character` (or of '?' when the font lacks it), as tall as the font's line with its top at the
// line's top and its left edge at the pen plus min(0, minX); empty for blanks.
Image RasteriseGlyph(Font& font, char32_t character);

}  // namespace engine::render
