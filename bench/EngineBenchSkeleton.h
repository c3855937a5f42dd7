// A generated skeleton for the engine benchmarks: a tree of bones, one region per bone, a mesh, looping animations.
#pragma once

#include <string>

namespace engine::bench {

// Atlas text: one 256 x 256 page of `bones` 16 x 16 regions in rows of 16.
inline std::string BenchAtlasText(int bones) {
  std::string text = "page bench.png 256 256\n";
  for (int i = 0; i < bones; ++i) {
    text += "region part" + std::to_string(i) + " " + std::to_string(i % 16 * 16) + " " + std::to_string(i / 16 * 16) +
            " 16 16\n";
  }
  return text;
}

// Skeleton JSON: bone i hangs from bone (i - 1) / 2 (a binary tree), each with a slot and a 16 x 16 region, plus
// a weighted mesh;
// "relex" turns every bone and moves the root, "move" translates every bone, over one second.
inline std::string BenchSkeletonJson(int bones) {
  std::string json = R"({"skeleton": {"name": "bench"}, "bones": [{"name": "b0"})";
  for (int i = 1; i < bones; ++i) {
    json += R"(, {"name": "b)" + std::to_string(i) + R"(", "parent": "b)" + std::to_string((i - 1) / 2) +
            R"(", "x": )" + std::to_string(6 + i % 5) + R"(, "rotation": )" + std::to_string(i * 37 % 360) +
            R"(, "length": 10})";
  }
  json += R"(], "slots": [)";
  for (int i = 0; i < bones; ++i) {
    json += std::string(i ? ", " : "") + R"({"name": "s)" + std::to_string(i) + R"(", "bone": "b)" + std::to_string(i) +
            R"(", "attachment": "part)" + std::to_string(i) + R"("})";
  }
  // One weighted mesh across the first two bones, drawn first, so frames carry triangles as well as quads.
  json += R"(, {"name": "cloth", "bone": "b0", "attachment": "cloth"})";
  json += R"(], "skins": {"default": {"cloth": {"cloth": {"type": "skinnedmesh", "path": "part0",
    "uvs": [0, 0, 1, 0, 1, 1, 0, 1],
    "vertices": [1, 0, -8, 8, 1,  1, 0, 8, 8, 1,  2, 0, 8, -8, 0.5, 1, 8, -8, 0.5,  2, 0, -8, -8, 0.5, 1, -8, -8, 0.5],
    "triangles": [0, 1, 2, 0, 2, 3]}}, )";
  for (int i = 0; i < bones; ++i) {
    json += std::string(i ? ", " : "") + R"("s)" + std::to_string(i) + R"(": {"part)" + std::to_string(i) +
            R"(": {"x": 4, "width": 16, "height": 16}})";
  }
  json += R"(}}, "animations": {"relex": {"bones": {)";
  for (int i = 0; i < bones; ++i) {
    json += std::string(i ? ", " : "") + R"("b)" + std::to_string(i) +
            R"(": {"rotate": [{"time": 0, "angle": 0}, {"time": 0.5, "angle": 20}, {"time": 1, "angle": 0}]})";
  }
  json += R"(}}, "move": {"bones": {)";
  for (int i = 0; i < bones; ++i) {
    json += std::string(i ? ", " : "") + R"("b)" + std::to_string(i) +
            R"(": {"translate": [{"time": 0, "x": 0, "y": 0}, {"time": 1, "x": 3, "y": 1}]})";
  }
  json += "}}}}";
  return json;
}

}  // namespace engine::bench
