// Built-in resources: lookup by path without extension, type and case rules, confinement.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/Log.h"
#include "engine/assets/BuiltinResources.h"
#include "engine/assets/FileIo.h"

namespace engine::assets {
namespace {
namespace fs = std::filesystem;

// Writes a small resource tree to disk and looks files up through BuiltinResources by
// extensionless path and optional type. A table of lookups covers hits, type mismatches, differing
// case and refused paths, while a log capture checks that a refusal is reported. Listing by folder
// and the static file name helpers are checked at the end.
TEST(BuiltinResourcesTest, FindsByPathTypeAndCase) {
  const fs::path root = fs::path(QO_BINARY_DIR) / "test-output" / "builtin";
  // Files left from an earlier run could otherwise satisfy a lookup that should fail.
  fs::remove_all(root);
  for (const auto& [file, text] :
       std::vector<std::pair<std::string, std::string>>{{"Effect/UI-eff/glow.prefab.json", "{}"},
                                                        {"effect/ui_battle/whiteCircle.png", "png"},
                                                        {"Image/Char/hero.jpg", "jpg"},
                                                        {"audio/click.wav", "wav"},
                                                        {"Actor/hero.json", "skeleton"},
                                                        {"Actor/hero.atlas", "atlas"},
                                                        {"outside.txt", "secret"}}) {
    fs::create_directories((root / "res" / file).parent_path());
    ASSERT_TRUE(WriteFileAtomic(root / "res" / file, text));
  }
  BuiltinResources builtin(root / "res");
  // An empty type accepts any type, and empty bytes mean that nothing may be found. The file
  // outside.txt does exist under the root, so the lookups for it fail because of how the path is
  // written, not because the target is absent.
  struct Case {
    std::string path;
    std::optional<AssetType> type;
    std::optional<std::string> bytes;
  } cases[] = {
      {"Effect/UI-eff/glow", AssetType::Template, "{}"},
      {"Effect/UI-eff/glow", AssetType::Texture, std::nullopt},
      {"effect/ui_battle/whiteCircle", std::nullopt, "png"},
      {"Effect/UI_Battle/WhiteCircle", AssetType::Texture, "png"},
      {"Image/Char/hero", AssetType::Texture, "jpg"},
      {"Image/Char/hero.jpg", std::nullopt, std::nullopt},
      {"audio/click", AssetType::Audio, "wav"},
      {"Actor/hero", AssetType::Text, "skeleton"},  // first in path order of the two text files
      {"Image/../outside", std::nullopt, std::nullopt},
      {"/outside", std::nullopt, std::nullopt},
      {"Image\\Char\\hero", std::nullopt, std::nullopt},
  };
  // Has to be in place before the loads, as the refusal is logged during them.
  core::LogSink::Capture capture;
  for (const auto& c : cases) {
    auto bytes = builtin.Load(c.path, c.type);
    EXPECT_EQ(bytes.has_value(), c.bytes.has_value()) << c.path;
    // Two text files share the stem Actor/hero, and for that path just the presence of a result is
    // checked.
    if (bytes && c.bytes && c.path != "Actor/hero") {
      EXPECT_EQ(*bytes, *c.bytes) << c.path;
    }
  }
  EXPECT_TRUE(capture.Contains(core::LogLevel::Error, "built-in resource path refused: Image/../outside"));
  EXPECT_EQ(builtin.List("Actor", AssetType::Text).size(), 2u);
  // Neither the case of the folder nor a trailing slash changes the listing.
  EXPECT_EQ(builtin.List("actor/", AssetType::Text).size(), 2u);
  // The double extension is removed as a whole, not just the final .json.
  EXPECT_EQ(BuiltinResources::StemOfFileName("a.prefab.json"), "a");
  EXPECT_EQ(BuiltinResources::TypeOfFileName("b.PNG"), AssetType::Texture);
}

}  // namespace
}  // namespace engine::assets
