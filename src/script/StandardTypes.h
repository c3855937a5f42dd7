// Registrations a script of this language expects beyond the environment's built-ins.
#pragma once

#include "core/Value.h"

namespace script {

class NativeType;
class QXqo_Content;
class QXqo_Environment;
class ScriptOut;

// The exception classes that `catch` names: Exception and its descendants for null references, invalid casts,
// invalid arguments, and not implemented or not supported operations.
void RegisterExceptionTypes(QXqo_Environment& environment);

// The members of strings, List<T>, Dictionary<K,V> and arrays; process-wide, installed once.
void InstallNativeMembers();

// Dictionary<K,V>'s indexer on its map, as its get_Item and set_Item members do it: a missing key is an argument
// error. For callers that have checked the key and value are of the exact types K and V.
const core::Value& DictionaryGet(const core::Value& map, const core::Value& key);
void DictionarySet(const core::Value& map, const core::Value& key, const core::Value& value);
// ContainsKey, for the same callers.
bool DictionaryContains(const core::Value& map, const core::Value& key);
// TryGetValue, for the same callers: the found value (or the default of V) written to the out argument's place and
// on to its variable.
bool DictionaryTryGetValue(QXqo_Content& content, const core::Value& map, const core::Value& key,
                           const NativeType* valueType, ScriptOut& place);
[[noreturn]] void FailMissingKey(const core::MapKeyView& key);
// DictionaryGet and DictionarySet with an integer key already in hand: no key value or owned key built for it.
inline const core::Value& DictionaryGet(const core::Value& map, int64_t key) {
  const core::Value* found = map.AsMap().GetInt(key);
  if (!found) [[unlikely]]
    FailMissingKey(key);
  return *found;
}
inline void DictionarySet(const core::Value& map, int64_t key, core::Value value) {
  map.AsMap().SetInt(key, std::move(value));
}

// A dictionary's key as a value of its key type K (`dictionaryType` Dictionary<K,V>; for a map that does not know
// its type, an integer key is a long).
core::Value DictionaryKey(const core::MapKey& key, const NativeType* dictionaryType);
// An entry of a dictionary as foreach hands it out: a KeyValuePair<K,V> with Key and Value of K and V.
// `pairType` is KeyValuePairOf(dictionaryType), found once for all the entries of a map.
core::Value MakeKeyValuePair(const NativeType* pairType, const NativeType* dictionaryType, const core::MapKey& key,
                             const core::Value& value);
// The same into `pair` in place when it already holds a pair of `pairType` that nothing else holds (a loop
// variable given its next entry), so a walk over a map makes no object per entry; false when it does not.
bool RefillKeyValuePair(core::Value& pair, const NativeType* pairType, const NativeType* dictionaryType,
                        const core::MapKey& key, const core::Value& value);
// The KeyValuePair<K,V> of a Dictionary<K,V> (KeyValuePair<object,object> for any other type).
const NativeType* KeyValuePairOf(const NativeType* dictionaryType);

// Everything a script of this language expects to find: the exception classes and the standard native types.
void RegisterStandardTypes(QXqo_Environment& environment);

}  // namespace script
