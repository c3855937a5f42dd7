// The behaviour every panel template carries: it binds the named class through its binder, turns engine and
// toolkit events into the panel hooks, keeps five typed stores, calls members by name (now, from a list or a
// '+'-text, after a delay), and, class-wide, the panel cache, row instances and the shared ProcessNetwork panel.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/CallArguments.h"
#include "core/Value.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/ui/Grid.h"
#include "engine/ui/Label.h"
#include "engine/ui/Pointer.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Template.h"
#include "engine/ui/Texture.h"
#include "ui/ScriptPanelProxy.h"

namespace ui {

class QoScirptBehaviour : public engine::Component,
                          public engine::ui::PointerHandler,
                          public engine::ui::TemplateFieldReceiver {
 public:
  static constexpr std::string_view kClassName = "QoScirptBehaviour";
  std::string_view TypeName() const override { return kClassName; }
  core::Ref<engine::Component> Clone() const override { return core::MakeRef<QoScirptBehaviour>(*this); }

  static constexpr int kMaxArguments = 10;
  static constexpr int kMaxListEntries = 9;
  static constexpr int kMaxTextPieces = 9;
  static constexpr float kTweenPollSeconds = 0.05f;

  QoScirptBehaviour() = default;
  QoScirptBehaviour(const QoScirptBehaviour& other);

  // Authored.
  std::vector<engine::Handle<engine::ui::UISprite>> sprites;
  std::vector<engine::Handle<engine::ui::UILabel>> labels;
  std::vector<engine::Handle<engine::ui::UITexture>> texs;
  std::vector<engine::Handle<engine::ui::UIGrid>> grids;
  std::vector<engine::Handle<engine::GameObject>> gameObjects;
  // Which of the five lists the template gave (a missing list leaves the instance's member as declared).
  bool hasSprites = false, hasLabels = false, hasTexs = false, hasGrids = false, hasGameObjects = false;
  std::string scriptFileName;
  bool keepInMemory = false;
  float scriptUpdateFPS = -1;
  bool enableOnDrag = false;

  // Run time.
  float deltaTime = 0;
  float mFrameTime = 0;
  ScriptPanelProxy* instanceHelper() const { return instanceHelper_.get(); }

  // The lists as values (weak references), in the form the binder hands to the instance.
  core::Value SpritesValue() const;
  core::Value LabelsValue() const;
  core::Value TexsValue() const;
  core::Value GridsValue() const;
  core::Value GameObjectsValue() const;

  // Class-wide panel framework.
  static std::map<std::string, engine::Handle<QoScirptBehaviour>, std::less<>> allHotUpdatePanels;
  static engine::Handle<QoScirptBehaviour> mDsbProcessNetwork;
  // Finds a template by file name; the default asks the application host for "Interface/" + name, then
  // "Interface/Prefab/" + name. Names that could leave the folder are refused.
  static std::function<std::shared_ptr<engine::ui::UiTemplate>(std::string_view)> templateSource;
  static std::shared_ptr<engine::ui::UiTemplate> LoadHotUpdatePrefab(std::string_view fileName);
  // A second name of a template (the opaque string the content calls it by): every framework call by that name
  // reaches the template and the cached panel of `fileName`. Registered once, beside the panel's class.
  static void AddTemplateAlias(std::string alias, std::string fileName);
  // A panel reached from many features' panels (a shop, the charge shop): each time it opens it is lifted over the
  // deepest panel shown in its layer, so its frame and buttons are never under its opener; what it opens afterwards
  // draws above it. Registered once, beside the panel's class.
  static void OpenOverItsLayer(std::string fileName);
  // The file name a name stands for: the aliased template's, else the name itself.
  static std::string_view TemplateFileName(std::string_view name);
  static QoScirptBehaviour* FindHotUpdatePanel(std::string_view fileName);
  static void ShowHotUpdatePanel(std::string_view fileName);
  static QoScirptBehaviour* ShowHotUpdatePanel(std::string_view fileName, engine::GameObject* parent);
  static QoScirptBehaviour* ShowHotUpdatePanel(std::string_view fileName, engine::GameObject* parent,
                                               engine::Vector3 position);
  static void CloseHotUpdatePanel(std::string_view fileName, bool deleteIt);
  static bool IsHotUpdatePanelShown(std::string_view fileName);
  static bool HasHotUpdatePanel(std::string_view fileName);
  static bool isNotExist(std::string_view fileName);
  static bool IsHotUpdatePanelHidden(std::string_view fileName);
  static QoScirptBehaviour* NewInstance(std::string_view fileName, engine::GameObject* parent);
  static QoScirptBehaviour* NewInstance(std::string_view fileName, engine::GameObject* parent,
                                        engine::Vector3 position);
  static QoScirptBehaviour* NewInstance(std::string_view fileName, engine::GameObject* parent, engine::Vector3 position,
                                        engine::Vector3 scale);
  static QoScirptBehaviour* ProcessNetworkPanel();
  static bool HasProcessNetworkPanel();
  static void Init();
  static void ResetClassState();

  // One panel.
  void OnServerReply(const core::Value& table);
  bool ColliderEnabled() const;
  void SetColliderEnabled(bool enabled);
  void SetObject(const std::string& key, core::Value value) { mObjectDatas[key] = std::move(value); }
  core::Value GetObject(const std::string& key, core::Value def = {}) const;
  void SetInt(const std::string& key, int32_t value) { mIntDatas[key] = value; }
  int32_t GetInt(const std::string& key, int32_t def = 0) const;
  void SetString(const std::string& key, std::string value) { mStringDatas[key] = std::move(value); }
  std::string GetString(const std::string& key, std::string def = {}) const;
  void SetFloat(const std::string& key, float value) { mFloatDatas[key] = value; }
  float GetFloat(const std::string& key, float def = 0) const;
  void SetBool(const std::string& key, bool value) { mBoolDatas[key] = value; }
  bool GetBool(const std::string& key, bool def = false) const;
  void Save();
  void OnClickMessage(std::string_view member);

  // Calls by name. MemberCall with more than ten arguments does nothing (logged).
  void MemberCall(std::string_view name, std::span<const core::Value> arguments = {});
  void MemberCallList(const core::ValueList& list);
  void MemberCallEx(std::string_view text);
  // The last argument is the delay in scaled seconds. Allocates nothing once the routine pool has room: the name
  // is interned, the arguments held inline.
  void MemberCallDelayed(std::string_view name, core::CallArguments arguments, float delay);

  // By message name: the behaviour's own messages, then the bound class's members.
  bool InvokeMember(std::string_view name, std::span<const core::Value> arguments, core::Value& result) override;
  core::Status SetTemplateField(std::string_view field, const core::Value& value,
                                engine::ui::TemplateContext& context) override;
  void RemapReferences(const engine::CloneMap& map) override;

  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Update() override;
  void OnClick() override;
  void OnPress(bool pressed) override;
  void OnDrag(engine::ui::Vec2 delta) override;
  bool WantsDrag() const override { return enableOnDrag; }

  // Closing after the entrance tweens played backwards.
  engine::Routine CloseAfterTweens();

 private:
  void MakeBinder();
  engine::Routine DelayedCall(std::string_view name, core::CallArguments arguments, float delay);

  std::unique_ptr<ScriptPanelProxy> instanceHelper_;
  std::map<std::string, core::Value> mObjectDatas;
  std::map<std::string, int32_t> mIntDatas;
  std::map<std::string, std::string> mStringDatas;
  std::map<std::string, float> mFloatDatas;
  std::map<std::string, bool> mBoolDatas;
};

// Registers the framework's component classes (behaviour, loader, managers, boxes, tips, adapters, tweens,
// buttons) with the class registry. Idempotent.
void RegisterUiPanelClasses();

}  // namespace ui
