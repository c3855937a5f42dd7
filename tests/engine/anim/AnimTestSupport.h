// Shared fixture loading for the skeletal runtime tests.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "engine/anim/Atlas.h"
#include "engine/anim/SkeletonJson.h"

namespace engine::anim::testing {

inline std::string ReadFixture(const std::string& name) {
  std::ifstream in(std::string(QO_SOURCE_DIR) + "/tests/fixtures/anim/" + name, std::ios::binary);
  EXPECT_TRUE(in) << name;
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline std::shared_ptr<const Atlas> HeroAtlas() {
  auto atlas = Atlas::Parse(ReadFixture("hero.atlas"));
  EXPECT_TRUE(atlas) << atlas.error();
  return atlas ? *atlas : nullptr;
}

inline std::shared_ptr<SkeletonData> HeroData(const ReplaceMap* replaces = nullptr, float scale = 1) {
  auto data = SkeletonJson(HeroAtlas(), scale).ReadSkeletonData(ReadFixture("hero.json"), replaces);
  EXPECT_TRUE(data) << data.error();
  return data ? *data : nullptr;
}

}  // namespace engine::anim::testing
