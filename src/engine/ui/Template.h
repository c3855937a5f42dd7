// UI templates: JSON files describing a tree of objects with their widgets and components, instantiated into the
// scene. Bad parts (unknown component, wrong field type, reference to a missing object) are logged and skipped.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "core/Result.h"
#include "core/Value.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/render/Atlas.h"

namespace engine::ui {

// Atlases by name, shared by every template.
class AtlasLibrary {
 public:
  static AtlasLibrary& Instance();
  void Register(std::shared_ptr<render::Atlas> atlas);
  std::shared_ptr<render::Atlas> Find(std::string_view name) const;
  // Loads a description file (once per path) and registers it under its name.
  core::Result<std::shared_ptr<render::Atlas>> Load(const std::string& descriptionPath);

 private:
  std::map<std::string, std::shared_ptr<render::Atlas>, std::less<>> atlases_;
  std::map<std::string, std::shared_ptr<render::Atlas>> byPath_;
};

class TemplateContext;

// Components of other layers may take their template fields through this instead of their binding's properties.
// References are written {"ref": "path/from/template/root"} and arrive as weak object values (null when missing).
class TemplateFieldReceiver {
 public:
  virtual ~TemplateFieldReceiver() = default;
  // Returns a failure message for a field it does not know or a value of the wrong type.
  virtual core::Status SetTemplateField(std::string_view field, const core::Value& value, TemplateContext& context) = 0;
};

class TemplateContext {
 public:
  TemplateContext(std::string templateName, std::string directory, GameObject& root)
      : name_(std::move(templateName)), directory_(std::move(directory)), root_(root) {}

  // An object by path from the template root ("" is the root); null, with an error logged, when missing.
  GameObject* ResolveObject(std::string_view path);
  // A reference value: {"ref": path} or a plain path string.
  GameObject* ResolveReference(const core::Value& value);
  // Turns {"ref": ...} entries (also inside lists) into weak object values.
  core::Value ResolveReferences(const core::Value& value);
  // A file named in the template, relative to its folder; rejected when it leaves the folder.
  core::Result<std::string> ResolvePath(std::string_view relative) const;
  std::shared_ptr<render::Atlas> FindAtlas(std::string_view name);

  void Error(const std::string& message);
  int errorCount() const { return errors_; }
  const std::string& name() const { return name_; }
  std::string where;  // "object path: component" for messages

 private:
  std::string name_;
  std::string directory_;
  GameObject& root_;
  int errors_ = 0;
};

// A reference field of a component: the referenced object (a weak object value, {"ref": path} or a path), or its
// component of type T; a failure names what is missing.
template <typename T>
core::Status ReferenceField(const core::Value& value, TemplateContext& context, Handle<T>& out) {
  GameObject* object = value.ObjectAs<GameObject>();
  if (!object) object = context.ResolveReference(value);
  if (!object) return core::Fail("no such object");
  if constexpr (std::is_same_v<T, GameObject>) {
    out = Handle<T>(object);
  } else {
    T* component = object->GetComponent<T>();
    if (!component) return core::Fail("the object has no " + std::string(T::kClassName));
    out = Handle<T>(component);
  }
  return {};
}

// A template file:
//   {"atlases": ["ui-test.atlas.json"],            atlas descriptions beside the template, registered by name
//    "root": {"name": "PanelLogin", "active": true, "position": [x, y, z], "rotation": [..], "scale": [..],
//             "layer": 5,
//             "components": [{"type": "UISprite", "atlas": "UiTest", "sprite": "button", "spriteType": "Sliced",
//                             "width": 200, "height": 60, "depth": 2, "color": "FFFFFF"}, ...],
//             "children": [ ...objects of the same shape... ]}}
// "type" is a class registered with the class registry. A field is a typed property of the class's binding (the
// description calls by name and scripts read too), its value converted by the binding's rules (colours also as hex
// text, enum values also by name); a component implementing TemplateFieldReceiver takes its fields itself, and a
// script-backed one through its member "set_<field>". The format's own fields are a texture's "image" (a file of
// the template's folder) and an animation's "clips". Object references are {"ref": "Child/Path"} or, for an
// object-typed property, the path itself, relative to the root ("" is the root); lists of references keep their
// indices (a missing object becomes null there). Fields are set after every
// object and component exists, then activity flags are applied; Awake and OnEnable run when the template is
// instantiated, Start before the next frame.
class UiTemplate {
 public:
  static core::Result<std::shared_ptr<UiTemplate>> LoadFile(const std::string& path);
  // `directory` resolves atlas and image files named in the template.
  static core::Result<std::shared_ptr<UiTemplate>> Parse(std::string_view text, std::string name,
                                                         std::string directory);

  const std::string& name() const { return name_; }
  // The built tree, detached from the scene (no lifecycle has run on it).
  GameObject& prototype() const { return *prototype_; }
  int errorCount() const { return errors_; }

  // A copy in the running scene under `parent` (null: a new root); Awake and OnEnable run inside the call.
  GameObject* Instantiate(GameObject* parent = nullptr) const;

 private:
  std::string name_;
  core::Ref<GameObject> prototype_;
  int errors_ = 0;
};

// Registers the toolkit's component classes with the class registry (idempotent).
void RegisterUiClasses();

// Scenes as templates in a folder: scene "Login" is "<folder>/Login.json", instantiated as a new root.
class TemplateSceneLoader final : public SceneLoader {
 public:
  explicit TemplateSceneLoader(std::string directory) : directory_(std::move(directory)) {}
  bool HasScene(std::string_view name) const override;
  core::Status Load(std::string_view name, Engine& engine) override;

 private:
  std::string directory_;
};

}  // namespace engine::ui
