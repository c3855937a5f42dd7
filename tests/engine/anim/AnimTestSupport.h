// Shared fixture loading for the skeletal runtime tests, and the alpha a frame draws a skeleton with.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/GameObject.h"
#include "engine/anim/Atlas.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/anim/SkeletonJson.h"
#include "engine/ui/Widget.h"
#include "fixtures/TestFiles.h"

namespace engine::anim::testing {

inline std::string ReadFixture(const std::string& name) {
  const std::filesystem::path file = testfiles::SourcePath("tests/fixtures/anim") / name;
  EXPECT_TRUE(std::filesystem::exists(file)) << name;
  return testfiles::ReadFile(file);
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

// What a frame draws the skeleton's most opaque attachment with: the panels above it, its widget, the whole
// skeleton and the slot multiplied; 0 for an object not drawn or a skeleton without data. Fades are checked by
// this rather than by one of the alphas that multiply into it.
inline float DrawnAlpha(SkeletonAnimation& widget) {
  GameObject* object = widget.gameObject();
  if (!object || !object->activeInHierarchy() || !widget.valid()) return 0;
  float slots = 0;
  for (const auto& slot : widget.skeleton().Slots())
    if (slot.GetAttachment()) slots = std::max(slots, slot.color.a);
  float alpha = widget.alpha() * widget.skeleton().color.a * slots;
  for (GameObject* o = object; o; o = o->parent())
    if (auto* panel = o->GetComponent<ui::Panel>()) alpha *= panel->alpha();
  return alpha;
}

}  // namespace engine::anim::testing
