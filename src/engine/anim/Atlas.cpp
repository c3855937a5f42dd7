// Atlas text reader: one page or region per line, every number and rectangle checked against its page.
#include "engine/anim/Atlas.h"

#include <charconv>

namespace engine::anim {
namespace {

// Turns atlas text into an immutable Atlas in one pass. Each line is split into tokens, and its
// first token decides whether it adds a page or a region; a region belongs to the page line most
// recently read, so pages must come before their regions. Numbers are range-checked before any
// texture coordinate is computed from them. The first bad line ends the parse with an error naming
// that line, and the partly filled atlas is dropped. Lookups by name go through an index into the
// region list.
constexpr int kMaxPageSize = 16384;

// The returned views point into `line`, so they last only as long as the caller's text. Runs of
// spaces and tabs count as one separator, so no token is empty.
std::vector<std::string_view> Tokens(std::string_view line) {
  std::vector<std::string_view> out;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
    if (i > start) out.push_back(line.substr(start, i - start));
  }
  return out;
}

// The whole token must be consumed: "12px" fails because parsing stops at 'p', and so do an empty
// token, a leading '+' and a value too large for int. A minus sign is accepted, so callers check
// the range themselves.
bool ParseInt(std::string_view text, int* out) {
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), *out);
  return error == std::errc() && end == text.data() + text.size();
}

}  // namespace

core::Result<std::shared_ptr<const Atlas>> Atlas::Parse(std::string_view text) {
  auto atlas = std::make_shared<Atlas>();
  size_t lineNumber = 0;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    // Stepped before any `continue`, so blank and comment lines still move on. After a last line
    // without a newline this is size + 1, which ends the loop.
    start = end + 1;
    ++lineNumber;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    auto tokens = Tokens(line);
    if (tokens.empty() || tokens[0].front() == '#') continue;
    auto fail = [&](const std::string& why) {
      return core::Fail("atlas line " + std::to_string(lineNumber) + ": " + why);
    };
    if (tokens[0] == "page") {
      AtlasPage page;
      if (tokens.size() != 4 || !ParseInt(tokens[2], &page.width) || !ParseInt(tokens[3], &page.height)) {
        return fail("expected: page <file> <width> <height>");
      }
      // Sizes above zero also keep the texture coordinate divisions below from dividing by zero.
      if (page.width <= 0 || page.height <= 0 || page.width > kMaxPageSize || page.height > kMaxPageSize) {
        return fail("page size out of range");
      }
      page.file = std::string(tokens[1]);
      atlas->pages_.push_back(std::move(page));
    } else if (tokens[0] == "region") {
      if (atlas->pages_.empty()) return fail("region before any page");
      AtlasRegion region;
      region.page = static_cast<int>(atlas->pages_.size() - 1);
      if (tokens.size() < 6 || !ParseInt(tokens[2], &region.x) || !ParseInt(tokens[3], &region.y) ||
          !ParseInt(tokens[4], &region.width) || !ParseInt(tokens[5], &region.height)) {
        return fail("expected: region <name> <x> <y> <width> <height> [rotate] [offset <x> <y> <w> <h>]");
      }
      region.name = std::string(tokens[1]);
      // Without an offset clause the picture counts as untrimmed: original size equal to its own,
      // offsets 0.
      region.originalWidth = region.width;
      region.originalHeight = region.height;
      size_t i = 6;
      if (i < tokens.size() && tokens[i] == "rotate") {
        region.rotated = true;
        ++i;
      }
      if (i < tokens.size() && tokens[i] == "offset") {
        // Offset has to be the last clause: with `i` at 6 the line must hold exactly 11 tokens.
        if (tokens.size() != i + 5 || !ParseInt(tokens[i + 1], &region.offsetX) ||
            !ParseInt(tokens[i + 2], &region.offsetY) || !ParseInt(tokens[i + 3], &region.originalWidth) ||
            !ParseInt(tokens[i + 4], &region.originalHeight)) {
          return fail("expected: offset <x> <y> <original width> <original height>");
        }
        i += 5;
      }
      if (i != tokens.size()) return fail("unexpected text after the region");
      const auto& page = atlas->pages_.back();
      // A 100 x 40 picture stored rotated takes up 40 x 100 pixels of the page.
      const int occupiedWidth = region.rotated ? region.height : region.width;
      const int occupiedHeight = region.rotated ? region.width : region.height;
      // Subtracting from the page size avoids the int overflow that x + width could hit. On a 256
      // wide page with x = 200, 56 pixels remain, so a width of 60 fails.
      if (region.x < 0 || region.y < 0 || region.width <= 0 || region.height <= 0 ||
          occupiedWidth > page.width - region.x || occupiedHeight > page.height - region.y) {
        return fail("region " + region.name + " lies outside its page");
      }
      if (region.offsetX < 0 || region.offsetY < 0 || region.originalWidth > kMaxPageSize ||
          region.originalHeight > kMaxPageSize || region.width > region.originalWidth - region.offsetX ||
          region.height > region.originalHeight - region.offsetY) {
        return fail("region " + region.name + " does not fit its original size");
      }
      // With x = 64 and an occupied width of 32 on a 256 wide page, u is 0.25 and u2 is 0.375.
      region.u = static_cast<float>(region.x) / static_cast<float>(page.width);
      region.v = static_cast<float>(region.y) / static_cast<float>(page.height);
      region.u2 = static_cast<float>(region.x + occupiedWidth) / static_cast<float>(page.width);
      region.v2 = static_cast<float>(region.y + occupiedHeight) / static_cast<float>(page.height);
      // The index is taken before the push_back below, so it is the position the region is about
      // to get.
      if (!atlas->byName_.emplace(region.name, atlas->regions_.size()).second) {
        return fail("region " + region.name + " appears twice");
      }
      atlas->regions_.push_back(std::move(region));
    } else {
      return fail("unknown line kind '" + std::string(tokens[0]) + "'");
    }
  }
  return std::shared_ptr<const Atlas>(std::move(atlas));
}

const AtlasRegion* Atlas::FindRegion(std::string_view name) const {
  auto it = byName_.find(std::string(name));
  return it == byName_.end() ? nullptr : &regions_[it->second];
}

}  // namespace engine::anim
