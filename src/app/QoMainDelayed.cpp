// QoMain: member calls by name now, after a real-time or game-time delay, delayed store writes, list calls and
// the deferred destruction queue.
#include <exception>

#include "app/AppKeys.h"
#include "app/BgTheadManager.h"
#include "app/QoMain.h"
#include "core/Logger.h"
#include "core/Text.h"

namespace app {
namespace {

bool Reachable(const engine::Component* dsb) {
  return dsb && !engine::IsDestroyed(dsb) && dsb->gameObject() && dsb->gameObject()->activeInHierarchy();
}

engine::Routine CallAfter(engine::Handle<engine::Component> dsb, std::string_view funName, core::CallArguments vs,
                          float delay) {
  co_await engine::Wait(delay);
  if (Reachable(dsb.Get())) QoMain::MemberCall(dsb.Get(), funName, vs.values());
}

template <typename Write>
engine::Routine WriteAfter(float delay, Write write) {
  co_await engine::Wait(delay);
  write(QoMain::gGlobal());
}

}  // namespace

bool QoMain::MemberCall(engine::Component* dsb, std::string_view funName, std::span<const core::Value> args,
                        core::Value* result) {
  if (dsb == nullptr || engine::IsDestroyed(dsb)) return false;
  core::Value ignored;
  std::lock_guard lock(ScriptCallLock(dsb));
  try {
    return dsb->InvokeMember(funName, args, result ? *result : ignored);
  } catch (const std::exception& failure) {
    core::Logger::LogError("member " + std::string(funName) + " failed: " + failure.what());
    return false;
  }
}

void QoMain::CallLaterRealTime(engine::Component* dsb, std::string funName, std::vector<core::Value> vs, float delay) {
  if (vs.size() > static_cast<size_t>(kMaxCallArguments)) {
    core::Logger::LogError("CallLaterRealTime " + funName + ": more than 9 arguments");
    return;
  }
  mIgnoreTimeScaleDelayMemberCallInfos.push_back(
      {mCurrentIgnoreTimeScaleTime + delay, engine::Handle<engine::Component>(dsb), std::move(funName), std::move(vs)});
}

void QoMain::CallLater(engine::Component* dsb, std::string_view funName, core::CallArguments vs, float delay) {
  if (vs.size() > static_cast<size_t>(kMaxCallArguments)) {
    core::Logger::LogError("CallLater " + std::string(funName) + ": more than 9 arguments");
    return;
  }
  StartRoutine(CallAfter(engine::Handle<engine::Component>(dsb), core::InternName(funName), vs, delay));
}

void QoMain::SetIntLater(std::string strName, int32_t iValue, float fDelay) {
  StartRoutine(WriteAfter(fDelay, [strName = std::move(strName), iValue](Global& g) { g.SetInt(strName, iValue); }));
}

void QoMain::SetFloatLater(std::string strName, float fValue, float fDelay) {
  StartRoutine(WriteAfter(fDelay, [strName = std::move(strName), fValue](Global& g) { g.SetFloat(strName, fValue); }));
}

void QoMain::SetStringLater(std::string strName, std::string strValue, float fDelay) {
  StartRoutine(WriteAfter(fDelay, [strName = std::move(strName), strValue = std::move(strValue)](Global& g) {
    g.SetString(strName, strValue);
  }));
}

void QoMain::SetObjectLater(std::string strName, core::Value objValue, float fDelay) {
  StartRoutine(std::string(RoutineName::kCorSetObject),
               WriteAfter(fDelay, [strName = std::move(strName), objValue = std::move(objValue)](Global& g) {
                 g.SetObject(strName, objValue);
               }));
}

void QoMain::DestoryDelay(engine::GameObject* go, float fDelay) {
  mDestoryDelay.push_back({engine::Handle<engine::GameObject>(go), fDelay});
}

void QoMain::stDestoryDelay::Destory() const {
  engine::GameObject* object = go.Get();
  if (object == nullptr || object->destroying()) return;
  engine::Destroy(object, fDelay);
}

void QoMain::CallMemberList(core::ValueList& param) {
  if (param.empty()) return;
  auto* dsb = param.back().ObjectAs<engine::Component>();
  if (!dsb || engine::IsDestroyed(dsb) || !dsb->gameObject()) return;
  param.pop_back();
  if (param.empty() || !param[0].IsString()) {
    core::Logger::LogError("CallMemberList: the first element must be the member name");
    return;
  }
  if (param.size() - 1 > static_cast<size_t>(kMaxCallArguments)) {
    core::Logger::LogError("CallMemberList: more than 9 arguments");
    return;
  }
  std::vector<core::Value> args(param.begin() + 1, param.end());
  MemberCall(dsb, param[0].AsString(), args);
}

void QoMain::RunDueRealTimeCalls() {
  auto& calls = mIgnoreTimeScaleDelayMemberCallInfos;
  if (calls.empty()) return;
  for (size_t i = calls.size(); i-- > 0;) {
    if (i >= calls.size()) continue;  // a called member may have emptied the list
    if (calls[i].fTime > mCurrentIgnoreTimeScaleTime) continue;
    DelayMemberCallInfo call = std::move(calls[i]);
    calls.erase(calls.begin() + static_cast<ptrdiff_t>(i));
    if (!Reachable(call.dsb.Get())) continue;
    MemberCall(call.dsb.Get(), call.funName, call.vs);
  }
}

void QoMain::RunDeferredDestructions() {
  if (mDestoryDelay.empty()) return;
  std::vector<stDestoryDelay> due;
  due.swap(mDestoryDelay);
  for (const auto& record : due) record.Destory();
}

void Global::DestroyChildren(engine::GameObject* parent) {
  if (parent == nullptr) return;
  for (auto* child : parent->children()) QoMain::DestoryDelay(child, 0);
}

}  // namespace app
