// A script class function used as a value: the class, the object (none for a static) and the function's name.
#pragma once

#include <string>

#include "script/NativeType.h"
#include "script/SType.h"

namespace script {

class DeleFunction : public NativeObject {
 public:
  DeleFunction(SType* type, core::Ref<SInstance> self, std::string name)
      : callType(type), callThis(std::move(self)), function(std::move(name)) {}
  static const NativeType* Type();
  const NativeType* nativeType() const override { return Type(); }

  SType* callType;
  core::Ref<SInstance> callThis;
  std::string function;
};

}  // namespace script
