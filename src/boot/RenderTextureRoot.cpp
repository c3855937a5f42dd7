// The render-texture rig pool, the effect holder component, and the by-name registration of the display classes.
#include "boot/RenderTextureRoot.h"

#include "boot/BootCommon.h"
#include "boot/OneDynamicTexture.h"
#include "boot/QoResourceManager.h"
#include "core/Logger.h"
#include "engine/Binding.h"
#include "engine/ui/Widget.h"

namespace boot {
using engine::GameObject;

// Shows objects inside the UI through rigs built from templates, and registers the display
// components by name. NewInstance reserves a number through GetFreeIndex, builds the rig with
// MakeRig and ties it to its UI object with SetData; from then on LateUpdate watches that object
// and gives the number back once it is gone. NewInstanceParticle takes the same path, but guards a
// single rig with a flag instead of a number. LoadEffect stands apart and ties an effect to the
// enabling and disabling of its holder.
std::map<int, int> RenderTextureRoot::alls;
bool RenderTextureRoot::showingParticle = false;

// Reserves as well as finds: the number is entered in alls before it is returned, so a caller that
// then fails must erase it. With 1 and 3 taken it returns 2; with 1 to 24 taken, 0.
int RenderTextureRoot::GetFreeIndex() {
  for (int number = 1; number <= maxCount; ++number) {
    if (!alls.count(number)) {
      alls[number] = number;
      return number;
    }
  }
  return 0;
}

void RenderTextureRoot::Reset() {
  alls.clear();
  showingParticle = false;
}

void RenderTextureRoot::SetData(GameObject* display, int index) {
  mParent = engine::Handle<GameObject>(display);
  mIndex = index;
}

// Builds a rig without a parent and hangs `shown` under its anchor. On failure it returns null
// with `shown` untouched; releasing a reserved number is left to the caller.
RenderTextureRoot* RenderTextureRoot::MakeRig(std::string_view templatePath, engine::Vector3 position,
                                              GameObject* shown) {
  auto prefab = QoResourceManager::LoadBuiltinTemplate(templatePath);
  if (!prefab) {
    core::Logger::LogWarning("RenderTextureRoot:Load faild");
    return nullptr;
  }
  GameObject* rig = prefab->Instantiate(nullptr);
  auto* root = rig ? rig->GetComponent<RenderTextureRoot>() : nullptr;
  if (root == nullptr) {
    core::Logger::LogWarning("RenderTextureRoot:Instantiate faild");
    // An instance without the component would have no LateUpdate to remove it later, so it is
    // destroyed at once.
    if (rig) engine::DestroyImmediate(rig);
    return nullptr;
  }
  rig->SetLocalPosition(position);
  rig->SetLocalEulerAngles({});
  rig->SetLocalScale({kRigScale, kRigScale, kRigScale});
  GameObject* anchor = root->go.Get() ? root->go.Get() : rig;
  if (shown) {
    shown->SetParent(anchor);
    shown->SetLocalPosition({});
    shown->SetLocalScale(engine::Vector3::One());
  }
  return root;
}

int RenderTextureRoot::NewInstance(GameObject* display, GameObject* shown) {
  const int number = GetFreeIndex();
  if (number == 0) {
    core::Logger::LogError("RenderTextureRoot:is max");
    return 0;
  }
  // Number 1 stands at x = 60, number 2 at 70 and number 24 at 290, so the rigs are 10 units
  // apart.
  RenderTextureRoot* root =
      MakeRig(std::string(kTemplatePrefix) + std::to_string(number), {number * 10.0f + 50, 10, 0}, shown);
  if (root == nullptr) {
    // Gives the reservation back; otherwise the number would stay taken with no rig left to free
    // it.
    alls.erase(number);
    return 0;
  }
  root->SetData(display, number);
  // The renderer finds cameras under the UI roots: the rig goes under its display's root, where the screen does not
  // draw the camera's subtree.
  for (GameObject* up = display; up; up = up->parent()) {
    if (!up->GetComponent<engine::ui::UIRoot>()) continue;
    GameObject* rig = root->gameObject();
    // Read before SetParent and written back after it, so the rig has the same local position and
    // scale under the UI root whatever the change of parent does to them.
    const engine::Vector3 at = rig->localPosition(), scale = rig->localScale();
    rig->SetParent(up);
    rig->SetLocalPosition(at);
    rig->SetLocalScale(scale);
    break;
  }
  return number;
}

int RenderTextureRoot::NewInstanceParticle(GameObject* display, GameObject* effect) {
  if (showingParticle) {
    core::Logger::LogWarning("RenderTextureRoot:only show 1");
    return 0;
  }
  RenderTextureRoot* root = MakeRig(kTemplatePrefix, {-10, 10, 0}, effect);
  if (root == nullptr) return 0;
  // Set only once the rig exists, so a failed load leaves the particle slot free for the next
  // call.
  showingParticle = true;
  root->SetData(display, kParticleIndex);
  return 1;
}

void RenderTextureRoot::LateUpdate() {
  if (mIndex <= 0 || mParent.Get() != nullptr) return;
  // kParticleIndex, 255, is outside 1 to 24 and so is not found in alls; that is how the particle
  // rig reaches the branch that clears its flag.
  if (alls.count(mIndex)) {
    alls.erase(mIndex);
  } else {
    showingParticle = false;
  }
  // Keeps a further LateUpdate before the delayed destruction from releasing the number again,
  // when a new rig may already hold it.
  mIndex = 0;
  DestroyDelayed(gameObject(), 0);
}

void RenderTextureRoot::RemapReferences(const engine::CloneMap& map) {
  go = map.MapHandle(go);
  // The displaying object is outside the rig: a copy keeps pointing at it, but only SetData gives it a number.
}

core::Status RenderTextureRoot::SetTemplateField(std::string_view field, const core::Value& value,
                                                 engine::ui::TemplateContext&) {
  if (field == "go") {
    auto* object = value.ObjectAs<GameObject>();
    if (object == nullptr) return core::Fail("go must name an object of the rig");
    go = engine::Handle<GameObject>(object);
    return {};
  }
  return core::Fail("RenderTextureRoot has no field " + std::string(field));
}

// --- LoadEffect -------------------------------------------------------------------------------------------------

void LoadEffect::OnEnable() {
  // A living effect is kept, so enabling again after a disable that did not destroy it loads no
  // second copy.
  if (goEffect.Get() != nullptr || effectName.empty()) return;
  goEffect = engine::Handle<GameObject>(
      QoResourceManager::LoadEffect(effectName, gameObject(), effectPos, effectScale, effectDestroyTime, effectFlip));
}

void LoadEffect::OnDisable() {
  if (!effectDestroyAfterDisable) return;
  if (GameObject* effect = goEffect.Get()) {
    DestroyDelayed(effect, 0);
    // Cleared at once because the destruction is delayed: an OnEnable that comes first would
    // otherwise find the old effect and skip loading.
    goEffect = {};
  }
}

// Touches the current instance only; effectScale is unchanged, so an effect loaded later starts
// from that value again.
void LoadEffect::ChangeEffectScale(engine::Vector3 scale) {
  if (GameObject* effect = goEffect.Get()) effect->SetLocalScale(scale);
}

void LoadEffect::RemapReferences(const engine::CloneMap& map) {
  goEffect = map.MapHandle(goEffect);
}

core::Status LoadEffect::SetTemplateField(std::string_view field, const core::Value& value,
                                          engine::ui::TemplateContext&) {
  auto number = [&](float& out) -> core::Status {
    auto read = value.ToFloat();
    if (!value.IsNumber() || !read) return core::Fail(std::string(field) + " must be a number");
    out = *read;
    return {};
  };
  auto flag = [&](bool& out) -> core::Status {
    if (!value.IsBool()) return core::Fail(std::string(field) + " must be true or false");
    out = value.AsBool();
    return {};
  };
  if (field == "effectName") {
    if (!value.IsString()) return core::Fail("effectName must be a string");
    effectName = value.AsString();
    return {};
  }
  if (field == "effectPos") {
    if (!value.IsList() || value.AsList().size() != 3) return core::Fail("effectPos must be [x, y, z]");
    // Collected in a local array first, so a bad third element leaves effectPos as it was.
    float v[3];
    for (size_t i = 0; i < 3; ++i) {
      auto read = value.AsList()[i].ToFloat();
      if (!read) return core::Fail("effectPos must be [x, y, z]");
      v[i] = *read;
    }
    effectPos = {v[0], v[1], v[2]};
    return {};
  }
  if (field == "effectScale") return number(effectScale);
  if (field == "effectDestroyTime") return number(effectDestroyTime);
  if (field == "effectFlip") return flag(effectFlip);
  if (field == "effectDestroyAfterDisable") return flag(effectDestroyAfterDisable);
  return core::Fail("LoadEffect has no field " + std::string(field));
}

// --- registration -----------------------------------------------------------------------------------------------

void RegisterDisplayClasses() {
  auto& registry = engine::ClassRegistry::Instance();
  // One class stands for the whole set: once RenderTextureRoot is found, a repeated call registers
  // nothing.
  if (registry.Find(RenderTextureRoot::kClassName)) return;
  using engine::binding::Register;
  Register<RenderTextureRoot>()
      .StaticProperty("maxCount", [] { return RenderTextureRoot::maxCount; })
      .Static("NewInstance", &RenderTextureRoot::NewInstance)
      .Static("NewInstanceParticle", &RenderTextureRoot::NewInstanceParticle);
  Register<LoadEffect>()
      .Property("effectName", &LoadEffect::effectName)
      .Property("effectScale", &LoadEffect::effectScale)
      .Property("effectDestroyAfterDisable", &LoadEffect::effectDestroyAfterDisable)
      .Property("goEffect", [](LoadEffect& self) { return self.goEffect.Get(); })
      .Method("ChangeEffectScale", &LoadEffect::ChangeEffectScale);
  auto& dynamic = registry.RegisterComponent<OneDynamicTexture>();
  dynamic.AddMember<OneDynamicTexture>("Hide", [](OneDynamicTexture& self, std::span<const core::Value> arguments) {
    // One argument alone is ignored and takes the plain Hide; of two, one that does not convert to
    // a float counts as 0.
    if (arguments.size() >= 2) {
      self.Hide(arguments[0].ToFloat().value_or(0), arguments[1].ToFloat().value_or(0));
    } else {
      self.Hide();
    }
    return core::Value();
  });
  dynamic.AddMember<OneDynamicTexture>("isTaEnable", [](OneDynamicTexture& self, std::span<const core::Value>) {
    return core::Value(self.isTaEnable());
  });
  auto& background = registry.RegisterComponent<OneCommonBG>();
  background.AddMember<OneCommonBG>("set_show", [](OneCommonBG& self, std::span<const core::Value> arguments) {
    // Only a boolean true shows; no argument, or a number such as 1, passes false.
    self.SetShow(!arguments.empty() && arguments[0].IsBool() && arguments[0].AsBool());
    return core::Value();
  });
  background.AddMember<OneCommonBG>(
      "isTaEnable", [](OneCommonBG& self, std::span<const core::Value>) { return core::Value(self.isTaEnable()); });
  background.AddMember<OneCommonBG>("SetTexNull", [](OneCommonBG& self, std::span<const core::Value>) {
    self.SetTexNull();
    return core::Value();
  });
}

}  // namespace boot
