// The entry points of the network folder's class bindings, each declared in the file of its classes;
// RegisterNetClasses calls them once. Also the members both value bags share.
#pragma once

#include "engine/Binding.h"

namespace net {

void BindDynObjectClasses();
void BindDynNetObjectClass();
void BindDynNetGroupClass();
void BindJsonCodecClass();
void BindNetObjectClasses();
void BindPlayerClass();
void BindCrcClass();

// Get/Set pairs by key of the kinds both bags carry; a fallback left out is 0, "" or null.
template <typename T>
void BindBagMembers(engine::binding::ClassBinding<T>& bag) {
  bag.Method("GetInt", &T::GetInt)
      .Defaults({core::Value(0)})
      .Method("SetInt", &T::SetInt)
      .Method("GetFloat", &T::GetFloat)
      .Defaults({core::Value(0.0f)})
      .Method("SetFloat", &T::SetFloat)
      .Method("GetString", &T::GetString)
      .Defaults({core::Value("")})
      .Method("SetString", &T::SetString)
      .Method("GetObject", &T::GetObject)
      .Defaults({core::Value()})
      .Method("SetObject", &T::SetObject)
      .Method("DumpText", &T::DumpText);
}

}  // namespace net
