// UI template loading and instantiation.
#include "engine/ui/Template.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>

#include "core/Json.h"
#include "core/Logger.h"
#include "engine/ClassRegistry.h"
#include "engine/render/TextLayout.h"
#include "engine/ui/Anchor.h"
#include "engine/ui/Button.h"
#include "engine/ui/ClipAnimation.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Grid.h"
#include "engine/ui/Input.h"
#include "engine/ui/Label.h"
#include "engine/ui/RenderTexture.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Texture.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/Tween.h"

namespace engine::ui {

// --- atlases ---

AtlasLibrary& AtlasLibrary::Instance() {
  // Built on the first call and shared by every caller from then on.
  static AtlasLibrary library;
  return library;
}

void AtlasLibrary::Register(std::shared_ptr<render::Atlas> atlas) {
  // A null atlas is ignored, and a second atlas of the same name replaces the first for later
  // lookups. Name() is read before the assignment takes over the pointer, as std::move by itself
  // moves nothing.
  if (atlas) atlases_[atlas->Name()] = std::move(atlas);
}

std::shared_ptr<render::Atlas> AtlasLibrary::Find(std::string_view name) const {
  auto it = atlases_.find(name);
  return it == atlases_.end() ? nullptr : it->second;
}

core::Result<std::shared_ptr<render::Atlas>> AtlasLibrary::Load(const std::string& descriptionPath) {
  // Keyed by the exact path text, so the same file under another spelling is loaded again. A hit
  // does not register the atlas again.
  if (auto it = byPath_.find(descriptionPath); it != byPath_.end()) return it->second;
  auto atlas = render::Atlas::LoadFile(descriptionPath);
  // Failures are not remembered, so a later call tries the file again.
  if (!atlas) return atlas;
  byPath_[descriptionPath] = atlas.value();
  Register(atlas.value());
  return atlas;
}

// --- context ---

void TemplateContext::Error(const std::string& message) {
  // Errors are counted, not thrown: the builder skips the bad part and goes on, and Parse copies
  // the count into the finished template. The prefix comes from where, which callers set before
  // they start on an object or component.
  ++errors_;
  core::Logger::LogError("template " + name_ + ": " + (where.empty() ? "" : where + ": ") + message);
}

// Paths start at the template's root, not at the object that holds the reference. Null means the
// error has already been logged.
GameObject* TemplateContext::ResolveObject(std::string_view path) {
  if (path.empty() || path == ".") return &root_;
  GameObject* found = root_.FindChild(path);
  if (found == nullptr) Error("no object \"" + std::string(path) + "\"");
  return found;
}

// Accepts a bare path string as well as a map with "ref", so it suits places where an object is
// certainly meant.
GameObject* TemplateContext::ResolveReference(const core::Value& value) {
  if (value.IsString()) return ResolveObject(value.AsString());
  if (value.IsMap()) {
    if (const core::Value* path = value.AsMap().Get("ref"); path != nullptr && path->IsString()) {
      return ResolveObject(path->AsString());
    }
  }
  Error("expected an object reference {\"ref\": path}, got " + value.DebugString());
  return nullptr;
}

// Used where the expected type is not known, so it is stricter than ResolveReference: a plain
// string stays a string, and only a map whose sole key is "ref" counts as a reference. Lists are
// searched at any depth, but other maps come back as they are, with any references inside them
// unresolved.
core::Value TemplateContext::ResolveReferences(const core::Value& value) {
  if (value.IsMap() && value.AsMap().size() == 1 && value.AsMap().Contains("ref")) {
    GameObject* object = ResolveReference(value);
    return object != nullptr ? core::Value::Weak(object) : core::Value();
  }
  if (value.IsList()) {
    // Entries keep their index; a missing object leaves a null in its place.
    core::Value list = core::Value::MakeList();
    for (const core::Value& item : value.AsList()) list.AsList().push_back(ResolveReferences(item));
    return list;
  }
  return value;
}

core::Result<std::string> TemplateContext::ResolvePath(std::string_view relative) const {
  std::filesystem::path path(relative);
  if (path.is_absolute()) return core::Fail("absolute path not allowed: " + std::string(relative));
  // Compares whole path parts, so "a/../b" is refused although it would end up inside the folder,
  // while a file named "a..b" passes.
  for (const auto& part : path) {
    if (part == "..") return core::Fail("path leaves the template folder: " + std::string(relative));
  }
  return directory_ + "/" + std::string(relative);
}

std::shared_ptr<render::Atlas> TemplateContext::FindAtlas(std::string_view name) {
  if (auto atlas = AtlasLibrary::Instance().Find(name)) return atlas;
  Error("no atlas \"" + std::string(name) + "\"");
  return nullptr;
}

// --- field readers ---

namespace {

// Leaves out untouched when the value is not a number, as ReadInt does too.
bool ReadFloat(const core::Value& v, float& out) {
  auto number = v.ToDouble();
  if (!number) return false;
  out = static_cast<float>(number.value());
  return true;
}

bool ReadInt(const core::Value& v, int& out) {
  if (auto number = v.ToInt32()) {
    out = number.value();
    return true;
  }
  return false;
}

// Extra entries are ignored. On failure the entries before the bad one have already been written,
// so callers read into a scratch array.
bool ReadVector(const core::Value& v, float* out, size_t count) {
  if (!v.IsList() || v.AsList().size() < count) return false;
  for (size_t i = 0; i < count; ++i) {
    if (!ReadFloat(v.AsList()[i], out[i])) return false;
  }
  return true;
}

// Two numbers keep the z already in out, so the caller must fill it with the current value first:
// [10, 20] over a z of 5 gives (10, 20, 5). Nothing is written on failure.
bool ReadVector3(const core::Value& v, Vector3& out) {
  float values[3] = {0, 0, 0};
  if (v.IsList() && v.AsList().size() == 2) {
    if (!ReadVector(v, values, 2)) return false;
    out = {values[0], values[1], out.z};
    return true;
  }
  if (!ReadVector(v, values, 3)) return false;
  out = {values[0], values[1], values[2]};
  return true;
}

// A template names objects by path ("a/b") or as {"ref": path}: an object parameter takes the object there (null
// when there is none, which the context logs).
std::optional<core::Value> FieldArgument(const BoundMember& setter, const core::Value& value,
                                         TemplateContext& context) {
  // The setter's first parameter decides how a string is read: as a path for an object parameter,
  // as plain text otherwise. An empty result means the error is already logged and the caller
  // should just skip the field.
  const bool objectParameter = !setter.parameters.empty() && setter.parameters[0].kind == BoundType::Kind::Object;
  if (objectParameter && (value.IsString() || value.IsMap())) {
    GameObject* object = context.ResolveReference(value);
    if (!object) return std::nullopt;
    return core::Value::Weak(object);
  }
  return context.ResolveReferences(value);
}

// --- building ---

struct Builder {
  // Collects errors from all three passes, which must run in order: BuildObjects, BuildComponents,
  // ApplyFields. Running them over the whole tree in turn lets a field refer to an object or
  // component described further down.
  TemplateContext& context;

  // Pass 1: objects and their transforms.
  void BuildObjects(const core::Value& description, GameObject& object) {
    if (!description.IsMap()) return;
    const core::ValueMap& map = description.AsMap();
    Vector3 v;
    if (const core::Value* p = map.Get("position")) {
      // Starts from the current value so that a two-number list leaves z alone; rotation and scale
      // do the same.
      v = object.localPosition();
      if (ReadVector3(*p, v))
        object.SetLocalPosition(v);
      else
        Bad(object, "position", *p);
    }
    if (const core::Value* p = map.Get("rotation")) {
      v = object.localEulerAngles();
      if (ReadVector3(*p, v))
        object.SetLocalEulerAngles(v);
      else
        Bad(object, "rotation", *p);
    }
    if (const core::Value* p = map.Get("scale")) {
      v = object.localScale();
      if (ReadVector3(*p, v))
        object.SetLocalScale(v);
      else
        Bad(object, "scale", *p);
    }
    if (const core::Value* p = map.Get("layer")) {
      int layer;
      if (ReadInt(*p, layer))
        object.SetLayer(layer);
      else
        Bad(object, "layer", *p);
    }
    const core::Value* children = map.Get("children");
    if (children == nullptr) return;
    if (!children->IsList()) {
      Bad(object, "children", *children);
      return;
    }
    for (const core::Value& child : children->AsList()) {
      // Such an entry creates no object. BuildComponents has to skip the same entries to stay in
      // step.
      if (!child.IsMap()) {
        context.where = object.GetPath();
        context.Error("a child that is not an object; skipped");
        continue;
      }
      const core::Value* name = child.AsMap().Get("name");
      std::string childName = name != nullptr && name->IsString() ? name->AsString() : "GameObject";
      core::Ref<GameObject> created = GameObject::CreateDetached(childName);
      // Attached before going deeper, so paths reported for errors further down are taken from an
      // object already in the tree.
      created->SetParent(&object);
      BuildObjects(child, *created);
    }
  }

  // Pass 2: components and their fields (references can name any object of the tree), then activity.
  void BuildComponents(const core::Value& description, GameObject& object) {
    if (!description.IsMap()) return;
    const core::ValueMap& map = description.AsMap();
    if (const core::Value* list = map.Get("components")) {
      if (!list->IsList()) {
        Bad(object, "components", *list);
      } else {
        for (const core::Value& entry : list->AsList()) AddComponent(entry, object);
      }
    }
    if (const core::Value* children = map.Get("children"); children != nullptr && children->IsList()) {
      // Counts only the children that pass 1 turned into objects. For [A, 7, B] the objects are A
      // and B, so B is child 1 although it is entry 2; counting the 7 would leave B without its
      // components.
      size_t index = 0;
      for (const core::Value& child : children->AsList()) {
        if (!child.IsMap()) continue;
        if (index < object.childCount()) BuildComponents(child, *object.GetChild(index));
        ++index;
      }
    }
    // Only noted here and applied at the end of ApplyFields. Children are noted before their
    // parent because the recursion above runs first.
    if (const core::Value* active = map.Get("active")) {
      if (active->IsBool())
        activity.emplace_back(&object, active->AsBool());
      else
        Bad(object, "active", *active);
    }
  }

  void Bad(GameObject& object, const std::string& field, const core::Value& value) {
    context.where = object.GetPath();
    context.Error("field \"" + field + "\" has the wrong type (" + value.DebugString() + "); skipped");
  }

  // fields points into the parsed document and className is a copy. The document must therefore
  // outlive the builder, which holds in Parse, where both are locals and the document is made
  // first.
  struct Pending {
    Component* component;
    GameObject* object;
    const core::ValueMap* fields;
    std::string className;
  };
  std::vector<Pending> pending;
  std::vector<std::pair<GameObject*, bool>> activity;

  void AddComponent(const core::Value& entry, GameObject& object) {
    context.where = object.GetPath();
    if (!entry.IsMap()) {
      context.Error("a component that is not an object; skipped");
      return;
    }
    const core::ValueMap& map = entry.AsMap();
    const core::Value* type = map.Get("type");
    if (type == nullptr || !type->IsString()) {
      context.Error("a component without a \"type\"; skipped");
      return;
    }
    const std::string& className = type->AsString();
    // Created by the name in the template, so the class has to be registered by now; an unknown
    // name costs only this component.
    core::Ref<Component> component = ClassRegistry::Instance().CreateComponent(className);
    if (!component) {
      context.Error("unknown component \"" + className + "\"; skipped");
      return;
    }
    Component* added = object.AddComponent(component);
    if (added == nullptr) {
      context.Error("component \"" + className + "\" could not be added; skipped");
      return;
    }
    // Fields wait until the whole tree has its components.
    pending.push_back({added, &object, &map, className});
  }

  // Pass 3: fields, once every component exists (references may point at any of them).
  void ApplyFields() {
    for (const Pending& item : pending) ApplyFields(item);
    // Comes after all fields, so activity is switched only on objects whose components are already
    // set up.
    for (auto& [object, active] : activity) object->SetActive(active);
  }

  // The fields the template format defines itself (no member): an image file of the template's folder, and an
  // animation's clip descriptions. True when the field was one of them.
  bool ApplyFormatField(Component& component, const std::string& field, const core::Value& value) {
    // False when the component is of another type, so "image" or "clips" can still be an ordinary
    // field there. Once the type matches the result is true even after an error, which stops the
    // later readers from reporting the field a second time.
    if (field == "image") {
      auto* texture = dynamic_cast<UITexture*>(&component);
      if (!texture) return false;
      if (!value.IsString()) {
        context.Error("field \"image\" is not a file name; skipped");
        return true;
      }
      auto path = context.ResolvePath(value.AsString());
      if (!path)
        context.Error(path.error());
      else if (!texture->LoadFile(path.value()))
        context.Error("cannot load image " + value.AsString());
      return true;
    }
    if (field == "clips") {
      auto* animation = dynamic_cast<Animation*>(&component);
      if (!animation) return false;
      if (!ReadTemplateClips(*animation, value, context)) context.Error("field \"clips\" is not a list; skipped");
      return true;
    }
    return false;
  }

  void ApplyFields(const Pending& item) {
    Component* added = item.component;
    const core::ValueMap& map = *item.fields;
    const std::string& className = item.className;
    GameObject& object = *item.object;
    context.where = object.GetPath() + ": " + className;
    // A component that is a receiver gets every field not handled before it. A name it refuses is
    // an error and is not tried against the bindings below.
    auto* receiver = dynamic_cast<TemplateFieldReceiver*>(added);
    const ClassRegistry& registry = ClassRegistry::Instance();
    // Fields are applied in the map's own order, which matters for setters that depend on earlier
    // ones: "pixelPerfect" on a sprite needs the atlas and the name in place.
    for (const auto& [key, value] : map) {
      if (!key.IsString()) continue;
      const std::string& field = key.AsString();
      if (field == "type") continue;
      // Handled ahead of the type-specific ways, so it works the same for every component.
      if (field == "enabled") {
        if (value.IsBool())
          added->SetEnabled(value.AsBool());
        else
          context.Error("field \"enabled\" is not a boolean; skipped");
        continue;
      }
      if (ApplyFormatField(*added, field, value)) continue;
      if (receiver != nullptr) {
        core::Status status = receiver->SetTemplateField(field, context.ResolveReferences(value), context);
        if (!status) context.Error("field \"" + field + "\": " + status.error() + "; skipped");
        continue;
      }
      // A typed property of the class's binding by its name: the one description of the member that calls by
      // name and scripts read too. A value its type does not take is the template's error; the member keeps its
      // value.
      if (const BoundMember* setter = registry.FindSetter(added->TypeName(), field)) {
        std::optional<core::Value> argument = FieldArgument(*setter, value, context);
        // The failed lookup has been logged by the context, and the member keeps its value.
        if (!argument) continue;
        core::Result<core::Value> stored = setter->Invoke(added, std::span<const core::Value>(&*argument, 1));
        if (!stored) context.Error("field \"" + field + "\": " + stored.error() + "; skipped");
        continue;
      }
      // Script-backed components take fields through their own "set_<field>" member.
      core::Value argument = context.ResolveReferences(value);
      core::Value ignored;
      // A field "speed" calls "set_speed". A false result is taken to mean that the component has
      // no such member.
      if (!added->InvokeMember("set_" + field, std::span<const core::Value>(&argument, 1), ignored)) {
        context.Error("unknown field \"" + field + "\"; skipped");
      }
    }
  }
};

}  // namespace

// --- templates ---

core::Result<std::shared_ptr<UiTemplate>> UiTemplate::LoadFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return core::Fail("template " + path + ": cannot open");
  std::stringstream text;
  text << file.rdbuf();
  std::filesystem::path fsPath(path);
  // For "ui/Menu.json" the name is "Menu" and the directory "ui", against which the template's
  // atlas and image paths are resolved.
  return Parse(text.str(), fsPath.stem().string(), fsPath.parent_path().string());
}

core::Result<std::shared_ptr<UiTemplate>> UiTemplate::Parse(std::string_view text, std::string name,
                                                            std::string directory) {
  // Must come before any component is created, since the builder finds classes by name in the
  // registry.
  RegisterUiClasses();
  auto parsed = core::ParseJson(text);
  if (!parsed) return core::Fail("template " + name + ": " + parsed.error());
  const core::Value& document = parsed.value();
  if (!document.IsMap()) return core::Fail("template " + name + ": the document is not an object");
  const core::Value* rootDescription = document.AsMap().Get("root");
  // Up to here a problem fails the whole load. Once the prototype exists, problems are only logged
  // and counted.
  if (rootDescription == nullptr || !rootDescription->IsMap()) {
    return core::Fail("template " + name + ": no \"root\" object");
  }

  auto result = std::make_shared<UiTemplate>();
  result->name_ = name;
  const core::Value* rootName = rootDescription->AsMap().Get("name");
  result->prototype_ =
      GameObject::CreateDetached(rootName != nullptr && rootName->IsString() ? rootName->AsString() : name);
  TemplateContext context(name, directory, *result->prototype_);

  // Loaded before the tree is built, because component fields look atlases up by name in the
  // library.
  if (const core::Value* atlases = document.AsMap().Get("atlases")) {
    if (!atlases->IsList()) {
      context.Error("\"atlases\" is not a list; skipped");
    } else {
      for (const core::Value& entry : atlases->AsList()) {
        if (!entry.IsString()) {
          context.Error("an atlas entry that is not a file name; skipped");
          continue;
        }
        auto path = context.ResolvePath(entry.AsString());
        if (!path) {
          context.Error(path.error());
          continue;
        }
        // The atlas itself is not kept here; Load has put it into the library.
        if (auto atlas = AtlasLibrary::Instance().Load(path.value()); !atlas) context.Error(atlas.error());
      }
    }
  }

  Builder builder{context, {}, {}};
  builder.BuildObjects(*rootDescription, *result->prototype_);
  builder.BuildComponents(*rootDescription, *result->prototype_);
  builder.ApplyFields();
  // A template with errors is still returned, so callers that care must look at the count.
  result->errors_ = context.errorCount();
  return result;
}

GameObject* UiTemplate::Instantiate(GameObject* parent) const {
  // The prototype is only copied from, so one template can be instantiated many times. The copy is
  // given the prototype's name explicitly.
  GameObject* copy = GameObject::Instantiate(*prototype_, parent);
  if (copy != nullptr) copy->SetName(prototype_->name());
  return copy;
}

bool TemplateSceneLoader::HasScene(std::string_view name) const {
  // The name must be a bare file name without its extension. Any ".." is refused, even inside a
  // longer name such as "a..b".
  if (name.empty() || name.find('/') != std::string_view::npos || name.find("..") != std::string_view::npos) {
    return false;
  }
  return std::filesystem::exists(directory_ + "/" + std::string(name) + ".json");
}

core::Status TemplateSceneLoader::Load(std::string_view name, Engine&) {
  if (!HasScene(name)) return core::Fail("no scene template " + std::string(name));
  // Reads and parses the file on each load. The template is dropped on return, while the copy made
  // without a parent is the scene. Field errors inside the template do not make the load fail.
  auto loaded = UiTemplate::LoadFile(directory_ + "/" + std::string(name) + ".json");
  if (!loaded) return core::Fail(loaded.error());
  if (loaded.value()->Instantiate(nullptr) == nullptr) return core::Fail("scene " + std::string(name) + " not built");
  return {};
}

}  // namespace engine::ui
