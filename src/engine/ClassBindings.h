// The entry points of the engine folder's class bindings, each declared in the file of its classes;
// RegisterEngineClasses calls them once.
#pragma once

namespace engine {

void BindGameObjectClass();
void BindComponentClass();
void BindTimeClass();
void BindApplicationClasses();
void BindPrefsClass();

}  // namespace engine
