// The member table of native types: constructors, static and member calls chosen by argument types (exact,
// object, numeric widening, assignable; the most specific wins), properties as get_/set_ methods, indexers as
// get_Item/set_Item, and a slow match with optional parameters that never calls with arguments that do not fit.
#include <algorithm>

#include "script/Content.h"
#include "script/Delegates.h"
#include "script/Environment.h"
#include "script/RegHelperType.h"
#include "script/ScriptError.h"

namespace script {

namespace {

// Equal types give false here, so callers compare identity first. Signed types never widen to
// unsigned ones: T_SByte reaches T_Short but not T_UShort. T_Double falls to the default, as
// nothing is wider.
bool Widens(NumberIndex from, NumberIndex to) {
  switch (from) {
    case T_SByte:
      return to == T_Short || to == T_Int || to == T_Long || to == T_Float || to == T_Double;
    case T_Byte:
      return to == T_Short || to == T_UShort || to == T_Int || to == T_UInt || to == T_Long || to == T_ULong ||
             to == T_Float || to == T_Double;
    case T_Short:
      return to == T_Int || to == T_Long || to == T_Float || to == T_Double;
    case T_UShort:
      return to == T_Int || to == T_UInt || to == T_Long || to == T_ULong || to == T_Float || to == T_Double;
    case T_Int:
      return to == T_Long || to == T_Float || to == T_Double;
    case T_UInt:
      return to == T_Long || to == T_ULong || to == T_Float || to == T_Double;
    case T_Long:
    case T_ULong:
      return to == T_Float || to == T_Double;
    case T_Char:
      return to == T_UShort || to == T_Int || to == T_UInt || to == T_Long || to == T_ULong || to == T_Float ||
             to == T_Double;
    case T_Float:
      return to == T_Double;
    default:
      return false;
  }
}

// An argument of type `from` (none: the null literal) fits a parameter of type `to`.
bool Fits(const NativeType* from, const NativeType* to) {
  // A parameter registered without a type fits nothing by value, not even null.
  if (!to) return false;
  // The null literal has no type of its own, so it fits whatever is neither a number nor a bool.
  if (!from) return !to->IsNumber() && to != types::Bool();
  if (from == to || to == types::Object()) return true;
  // Two numbers are decided by widening alone and never reach IsAssignableFrom: an int fits a
  // double parameter, a double does not fit an int one.
  if (from->IsNumber() && to->IsNumber()) return Widens(from->number(), to->number());
  return to->IsAssignableFrom(from);
}

// A by-reference parameter takes only an `out`/`ref` argument, and such an argument only a by-reference one.
bool FitsParameter(const NativeType* from, const NativeMethod::Parameter& parameter) {
  // The type behind a by-reference parameter is not compared here. What the method writes is
  // matched to the caller's variable only after the call, in WriteOutArgument.
  if (parameter.byRef || from == ScriptOut::Type()) return parameter.byRef && from == ScriptOut::Type();
  return Fits(from, parameter.type);
}

// A missing handle gives nullptr, which Fits reads as the null literal. A null result therefore
// never means an unknown type.
const NativeType* ArgumentType(TypeHandle type) {
  if (!type) return nullptr;
  if (!type->type()) return types::Object();  // a script object passes as object
  return type->type();
}
const NativeType* ArgumentType(const ScriptValue& v) {
  return ArgumentType(v.type);
}

// The most specific of the methods that fit the argument types; an ambiguity is an error.
const NativeMethod* BestMatch(const NativeType* type, const std::string& name, bool wantStatic,
                              const std::vector<const NativeType*>& argumentTypes) {
  std::vector<const NativeMethod*> fitting;
  // A static lookup stays on the given type, since StaticCallWithCache has already gone up to the
  // nearest type that has the name. An instance lookup gathers candidates from the bases as well.
  for (const NativeType* t = type; t; t = wantStatic ? nullptr : t->base()) {
    for (const NativeMethod& method : t->methods()) {
      // The count must match exactly here. Calls that leave out optional parameters find nothing
      // in this function and are left to the slow match in Call.
      if (method.name != name || method.isStatic != wantStatic || method.parameters.size() != argumentTypes.size())
        continue;
      bool ok = true;
      for (size_t i = 0; i < argumentTypes.size() && ok; ++i)
        ok = FitsParameter(argumentTypes[i], method.parameters[i]);
      // The pointer goes into the type's own method list and may end up in a MethodCache, so the
      // list's elements must stay in place for as long as such caches are used.
      if (ok) fitting.push_back(&method);
    }
  }
  // No candidate is not an error at this point: nullptr sends Call on to its slow match.
  if (fitting.size() <= 1) return fitting.empty() ? nullptr : fitting[0];
  // One method is more specific when each of its parameters would fit the other's. For a short
  // argument, f(int) beats f(double), because int widens to double but not the reverse.
  auto moreSpecific = [](const NativeMethod* a, const NativeMethod* b) {
    for (size_t i = 0; i < a->parameters.size(); ++i)
      if (!Fits(a->parameters[i].type, b->parameters[i].type)) return false;
    return true;
  };
  const NativeMethod* best = nullptr;
  for (const NativeMethod* candidate : fitting) {
    bool beatsAll = true;
    for (const NativeMethod* other : fitting)
      if (other != candidate && !moreSpecific(candidate, other)) beatsAll = false;
    if (beatsAll) {
      // Candidates with the same parameter types beat each other, so a second winner means that
      // nothing tells the two apart.
      if (best) FailArgument("ambiguous call of " + type->FullName() + "." + name);
      best = candidate;
    }
  }
  // No winner means that each candidate loses somewhere: with two int arguments, f(int, double)
  // and f(double, int) are each better in one place and worse in the other.
  if (!best) FailArgument("ambiguous call of " + type->FullName() + "." + name);
  return best;
}

}  // namespace

// A false result only rejects this candidate. The caller decides whether to try the next method or
// to report an error, and must not use `out` after a false.
bool PrepareArgument(QXqo_Content& content, const NativeMethod::Parameter& parameter, TypeHandle type,
                     const core::Value& value, core::Value& out) {
  const NativeType* from = ArgumentType(type);
  // The common cases first: the parameter's own type, and an int for a double (exact, as its conversion).
  if (from == parameter.type && !parameter.byRef) {
    out = value;
    return true;
  }
  // The payload is checked as well as the type, because AsInt32 is only right for a value that
  // holds an int. Any other value goes on to the general conversion.
  if (from == types::Int() && value.IsInt32() && parameter.type == types::Double() && !parameter.byRef) {
    out = core::Value(static_cast<double>(value.AsInt32()));
    return true;
  }
  if (parameter.byRef || from == ScriptOut::Type()) {
    // Both sides must agree: a plain value for a by-reference parameter is refused, and so is an
    // `out`/`ref` argument for a by-value one. The new place shares the caller's slot, so a later
    // write still reaches the same variable.
    if (!parameter.byRef || from != ScriptOut::Type()) return false;
    // A fresh place per candidate, so a rejected candidate leaves nothing behind.
    out = core::Value(core::MakeRef<ScriptOut>(value.ObjectAs<ScriptOut>()->slot));
    return true;
  }
  // An object parameter receives the payload unconverted. A null passes here too, before the null
  // rules below.
  if (from == parameter.type || parameter.type == types::Object()) {
    out = value;
    return true;
  }
  // Nulls are settled before the conversion: they are refused for numbers and bools and become an
  // empty value for other types. Past this point a null can only come from ConvertTo.
  if (value.IsNull()) {
    if (parameter.type->IsNumber() || parameter.type == types::Bool()) return false;
    out = core::Value();
    return true;
  }
  // A ScriptError from the conversion means "does not fit", so the slow match can go on to its
  // next candidate. Exceptions of other kinds pass through.
  try {
    out = content.environment()->GetType(type)->ConvertTo(content, value, QXType::Of(parameter.type));
  } catch (const ScriptError&) {
    return false;
  }
  // The input was not null, so a null result means that the conversion found no value for this
  // type.
  return !out.IsNull();
}

namespace {

// Converts each argument to its parameter's type; missing optional ones take their defaults. False when a
// value does not convert (the candidate does not fit).
bool PrepareArguments(QXqo_Content& content, const NativeMethod& method, const std::vector<ValuePtr>& params,
                      std::vector<core::Value>& out) {
  // Call uses one vector for all its candidates, and a rejected candidate can leave some converted
  // arguments in it.
  out.clear();
  out.reserve(method.parameters.size() + 1);  // room for the receiver Invoke puts first
  for (size_t i = 0; i < method.parameters.size(); ++i) {
    const NativeMethod::Parameter& parameter = method.parameters[i];
    // With parameters (a, b = 5) and one argument, the first pass converts a and the second adds
    // the 5 as registered, without converting it. Arguments beyond the last parameter are not
    // looked at, so Call and CallGeneric check the count before they come here.
    if (i >= params.size()) {
      if (!parameter.optional) return false;
      out.push_back(parameter.defaultValue);
      continue;
    }
    out.emplace_back();
    if (!PrepareArgument(content, parameter, params[i]->type, params[i]->value, out.back())) return false;
  }
  return true;
}

// Values written to by-reference parameters go to the caller's variables, converted to their types (a `var`
// variable takes the parameter's type).
void WriteBack(QXqo_Content& content, const NativeMethod& method, std::span<const core::Value> arguments) {
  // Index i must mean the same parameter in both lists, which is why Invoke cuts the receiver off
  // the span first.
  for (size_t i = 0; i < method.parameters.size() && i < arguments.size(); ++i) {
    if (!method.parameters[i].byRef) continue;
    if (auto* place = arguments[i].ObjectAs<ScriptOut>())
      WriteOutArgument(content, method.name, method.parameters[i].type, *place);
  }
}

bool HasByRef(const NativeMethod& method) {
  for (const NativeMethod::Parameter& p : method.parameters)
    if (p.byRef) return true;
  return false;
}

// The receiver, if there is one, becomes element 0, so the vector no longer lines up with the
// parameters afterwards and has to be prepared again for another call. Without a content nothing
// is written back to by-reference arguments, which is how the property accessors call it.
ValuePtr Invoke(const NativeMethod& method, const core::Value* self, std::vector<core::Value>& arguments,
                QXqo_Content* content = nullptr) {
  if (self) arguments.insert(arguments.begin(), *self);
  core::Value result = method.invoke(arguments);
  if (content && HasByRef(method))
    WriteBack(*content, method, std::span<const core::Value>(arguments).subspan(self ? 1 : 0));
  // A method without a result still yields a value, typed void, so callers never get a null
  // pointer from here. Other results carry the declared return type, not the runtime type of what
  // came back.
  if (!method.returnType || method.returnType == types::Void()) return MakeValue(handles::Void(), core::Value());
  return MakeValue(QXType::Of(method.returnType), std::move(result));
}

// Full lookup and call: by argument types, then (for a fresh copy of the arguments per candidate) the slow match
// with optional parameters. Nothing fitting is an error.
ValuePtr Call(QXqo_Content& content, const NativeType* type, const std::string& name, bool wantStatic,
              const core::Value* self, const std::vector<ValuePtr>& params, MethodCache* cache = nullptr) {
  std::vector<const NativeType*> argumentTypes;
  for (const ValuePtr& p : params) {
    // A missing ValuePtr is an error, while a ValuePtr that holds null is a normal argument and
    // takes part in the matching.
    if (!p) FailNull("an argument of " + name + " has no value");
    argumentTypes.push_back(ArgumentType(*p));
  }
  std::vector<core::Value> arguments;
  if (const NativeMethod* method = BestMatch(type, name, wantStatic, argumentTypes)) {
    // BestMatch compared only types; this step converts the actual values. If that fails the call
    // ends in an error and does not fall back to the slow match.
    if (!PrepareArguments(content, *method, params, arguments))
      FailArgument("arguments do not fit " + type->FullName() + "." + name);
    // The method is recorded before it runs, so the cache stays filled even when the native code
    // throws.
    if (cache) cache->info = method;
    return Invoke(*method, self, arguments, &content);
  }
  // Unlike BestMatch, this walk takes the first method whose arguments convert, the type's own
  // before its bases' and in list order within a type. The order of registration therefore decides
  // between overloads here.
  for (const NativeType* t = type; t; t = t->base()) {
    for (const NativeMethod& method : t->methods()) {
      // Methods with more parameters than arguments stay in play; PrepareArguments refuses them
      // unless the remaining ones are optional.
      if (method.name != name || method.isStatic != wantStatic || method.parameters.size() < params.size()) continue;
      if (!PrepareArguments(content, method, params, arguments)) continue;
      if (cache) {
        cache->info = &method;
        // The mark tells IndexGet and IndexSet that this method was found through conversions or
        // defaults, so they must not call it directly with raw values.
        cache->slow = true;
      }
      return Invoke(method, self, arguments, &content);
    }
  }
  // Every object can be written as text.
  if (!wantStatic && name == "ToString" && params.empty() && self)
    return MakeValue(handles::String(), core::Value(PayloadText(*self, QXType::Of(type))));
  Fail("函数不存在function:" + type->FullName() + "." + name);
}

// Matches by name alone and stops at the first hit, nearest type first. Callers check static or
// instance and the parameter count themselves, and a hit of the wrong kind hides a base's method
// of the same name.
const NativeMethod* Accessor(const NativeType* type, const std::string& name) {
  for (const NativeType* t = type; t; t = t->base())
    for (const NativeMethod& method : t->methods())
      if (method.name == name) return &method;
  return nullptr;
}

// An event registered as add_Name/remove_Name with the handler as their one parameter (static or not).
ValuePtr EventValue(const NativeType* type, const std::string& name, bool wantStatic, const core::Value& self) {
  const NativeMethod* add = Accessor(type, "add_" + name);
  // nullptr means "no such event", not a failure. The one parameter of add_Name also supplies the
  // type under which the event's value is seen.
  if (!add || add->isStatic != wantStatic || add->parameters.size() != 1 || !add->parameters[0].type) return nullptr;
  const NativeMethod* remove = Accessor(type, "remove_" + name);
  // A remove_Name of another shape is dropped rather than refused, so the event is still made,
  // with a null remove.
  if (remove && (remove->isStatic != wantStatic || remove->parameters.size() != 1)) remove = nullptr;
  auto event = core::MakeRef<DeleEvent>(wantStatic ? core::Value() : self, add, remove, name);
  return MakeValue(QXType::Of(add->parameters[0].type), core::Value(event));
}

// Looks only at the name and at static or instance. The setters use it to accept the store that
// follows a change of handlers.
bool HasEvent(const NativeType* type, const std::string& name, bool wantStatic) {
  const NativeMethod* add = Accessor(type, "add_" + name);
  return add && add->isStatic == wantStatic;
}

// The type arguments between the first '<' and the final '>', split at the commas outside nested brackets.
std::vector<std::string> TypeArgumentTexts(const std::string& name, size_t open) {
  std::vector<std::string> parts;
  std::string current;
  int depth = 0;
  // The loop stops before the last character, which must be the closing '>'. For "Get<Map<int,
  // string>,bool>" the comma inside Map is met at depth 1 and kept, the next at depth 0 splits,
  // giving "Map<int,string>" and "bool". Spaces are dropped everywhere.
  for (size_t i = open + 1; i + 1 < name.size(); ++i) {
    char c = name[i];
    if (c == '<') ++depth;
    if (c == '>') --depth;
    if (c == ',' && depth == 0) {
      parts.push_back(current);
      current.clear();
      continue;
    }
    if (c != ' ') current += c;
  }
  // The last text has no comma after it. Empty brackets thus give one empty text, not an empty
  // list.
  parts.push_back(current);
  return parts;
}

}  // namespace

void WriteOutArgument(QXqo_Content& content, std::string_view method, const NativeType* parameter, ScriptOut& place) {
  // When the method wrote nothing, the caller's variable keeps its value and type.
  if (!place.written || !place.slot) return;
  ScriptValue& slot = *place.slot;
  TypeHandle from = QXType::Of(parameter);
  // The variable's type is set by this first write. Later writes find a fixed type and are
  // converted to it.
  if (!slot.type || slot.type == handles::Var()) {
    slot.type = from;
    slot.value = place.value;
  } else if (slot.type == from || place.value.IsNull() || slot.type == handles::Object()) {
    slot.value = place.value;
  } else {
    // An int written to a double variable comes here. The slot is assigned only after the check,
    // so a failed conversion leaves the variable unchanged.
    core::Value converted = content.environment()->GetType(from)->ConvertTo(content, place.value, slot.type);
    if (converted.IsNull())
      FailCast("the value written to " + std::string(method) + "'s argument does not fit its variable");
    slot.value = std::move(converted);
  }
}

ValuePtr RegHelper_TypeFunction::CallGeneric(QXqo_Content& content, const std::string& name, bool wantStatic,
                                             const core::Value* self, const std::vector<ValuePtr>& params,
                                             MethodCache* cache) {
  // Needs a name with a '<' that ends in '>'; both callers test for this first.
  size_t open = name.find('<');
  std::string bare = name.substr(0, open);
  std::vector<const NativeType*> typeArguments;
  for (const std::string& text : TypeArgumentTexts(name, open)) {
    IQXqo_Type* argument = content.environment()->GetTypeByKeyword(text);
    if (!argument) Fail("type argument " + text + " of " + name + " is not registered");
    // A type handle without a native type behind it is a script class, the same test as in
    // ArgumentType.
    if (!argument->type()->type()) FailNotSupported("a script class is not a type argument of a native method");
    typeArguments.push_back(argument->type()->type());
  }
  // The key holds the bare name, the argument count, the argument types and then the type
  // arguments, so a call of Get<T> with one argument starts with "Get_1:". Argument types belong
  // in it because they take part in choosing the generic method below.
  std::string signature = bare + "_" + std::to_string(params.size()) + ":";
  for (const ValuePtr& p : params) {
    // An untyped null cannot be used here, as it has no type text to add to the key.
    if (!p || !p->type) Fail("an argument of the generic method " + name + " has no type");
    signature += p->type->ToString() + ";";
  }
  for (const NativeType* t : typeArguments) signature += t->FullName() + ";";
  // Keyed by the whole signature text, so two signatures never share an instance.
  const NativeMethod* method = nullptr;
  if (auto found = cacheT_.find(signature); found != cacheT_.end()) method = found->second.get();
  // The `!method` test skips the search after a cache hit and also ends it once a type has
  // supplied a method, since the break below leaves only the inner loop.
  for (const NativeType* t = type_; t && !method; t = t->base()) {
    for (const NativeGenericMethod& generic : t->genericMethods()) {
      if (generic.name != bare || generic.isStatic != wantStatic || generic.typeArity != typeArguments.size() ||
          generic.parameters.size() != params.size())
        continue;
      bool fits = true;
      for (size_t i = 0; i < params.size() && fits; ++i)
        fits = !generic.parameters[i] || generic.parameters[i] == ArgumentType(*params[i]);
      if (!fits) continue;
      auto made = std::make_unique<NativeMethod>(generic.instantiate(typeArguments));
      method = made.get();
      // The map owns the instance through a unique_ptr, so the raw pointer kept in `method` and in
      // the call cache stays valid when the map grows.
      cacheT_[signature] = std::move(made);
      break;
    }
  }
  if (!method) Fail("函数不存在function:" + type_->FullName() + "." + name);
  // Arguments are converted to the instance's parameter types, so native code never sees a payload of another
  // type.
  std::vector<core::Value> arguments;
  if (!PrepareArguments(content, *method, params, arguments))
    FailArgument("arguments do not fit " + type_->FullName() + "." + name);
  if (cache) cache->info = method;
  return Invoke(*method, self, arguments, &content);
}

// Skips the choice of overload: the recorded method is used even if the argument types have
// changed since. Arguments are converted anew on each call, and one that no longer converts is an
// error, not a reason to search again.
ValuePtr RegHelper_TypeFunction::CallRecorded(QXqo_Content& content, const core::Value* self,
                                              const std::vector<ValuePtr>& params, MethodCache& cache) {
  if (!cache.info) Fail("a call cache without a method");
  std::vector<core::Value> arguments;
  if (!PrepareArguments(content, *cache.info, params, arguments))
    FailArgument("arguments do not fit " + type_->FullName() + "." + cache.info->name);
  return Invoke(*cache.info, self, arguments, &content);
}

ValuePtr RegHelper_TypeFunction::StaticCallCache(QXqo_Content& content, const std::vector<ValuePtr>& params,
                                                 MethodCache& cache) {
  return CallRecorded(content, nullptr, params, cache);
}

ValuePtr RegHelper_TypeFunction::MemberCallCache(QXqo_Content& content, const core::Value& self,
                                                 const std::vector<ValuePtr>& params, MethodCache& cache) {
  if (self.IsNull()) FailNull("call of " + (cache.info ? cache.info->name : std::string()) + " on no object");
  return CallRecorded(content, &self, params, cache);
}

ValuePtr RegHelper_TypeFunction::New(QXqo_Content& content, const std::vector<ValuePtr>& params) {
  ValuePtr made = Call(content, type_, ".ctor", true, nullptr, params);
  // Sets this type on the result whatever return type the constructor was registered with.
  made->type = QXType::Of(type_);
  return made;
}

ValuePtr RegHelper_TypeFunction::StaticCall(QXqo_Content& content, const std::string& name,
                                            const std::vector<ValuePtr>& params) {
  MethodCache none;
  return StaticCallWithCache(content, name, params, none);
}

ValuePtr RegHelper_TypeFunction::StaticCallWithCache(QXqo_Content& content, const std::string& name,
                                                     const std::vector<ValuePtr>& params, MethodCache& cache) {
  if (!name.empty() && name.back() == '>' && name.find('<') != std::string::npos)
    return CallGeneric(content, name, true, nullptr, params, &cache);
  for (const NativeType* t = type_; t; t = t->base()) {
    bool has = std::any_of(t->methods().begin(), t->methods().end(),
                           [&](const NativeMethod& m) { return m.isStatic && m.name == name; });
    // Passes `t`, not type_, because BestMatch does not climb for static calls. A static name on a
    // derived type thus hides its bases' overloads from the first match, though the slow match in
    // Call still goes on to the bases.
    if (has) return Call(content, t, name, true, nullptr, params, &cache);
  }
  Fail("函数不存在function:" + type_->FullName() + "." + name);
}

ValuePtr RegHelper_TypeFunction::StaticValueGet(QXqo_Content& content, const std::string& name) {
  const NativeMethod* getter = Accessor(type_, "get_" + name);
  (void)content;
  // A static getter wins over an event of the same name. With neither, this fails, whereas
  // MemberValueGet returns a null pointer.
  if (!getter || !getter->isStatic) {
    if (ValuePtr event = EventValue(type_, name, true, core::Value())) return event;
    Fail("函数不存在function:" + type_->FullName() + "." + name);
  }
  std::vector<core::Value> none;
  return Invoke(*getter, nullptr, none);
}

bool RegHelper_TypeFunction::StaticValueSet(QXqo_Content& content, const std::string& name, const core::Value& value) {
  const NativeMethod* setter = Accessor(type_, "set_" + name);
  // Handlers were added or removed by the event's + and -; the store that follows changes nothing.
  if ((!setter || !setter->isStatic) && HasEvent(type_, name, true)) return true;
  // False reports that there is no such static property to set; a value that does not fit throws
  // instead.
  if (!setter || !setter->isStatic || setter->parameters.size() != 1) return false;
  // The bare value carries no type handle, so its runtime type stands in as the argument type for
  // the conversion.
  ValuePtr argument = MakeValue(QXType::Of(types::RuntimeTypeOf(value)), value);
  std::vector<core::Value> arguments;
  if (!PrepareArguments(content, *setter, {argument}, arguments))
    FailCast("the value does not fit " + type_->FullName() + "." + name);
  Invoke(*setter, nullptr, arguments);
  return true;
}

bool RegHelper_TypeFunction::hasMemberCall(const std::string& name) {
  for (const NativeType* t = type_; t; t = t->base())
    for (const NativeMethod& method : t->methods())
      if (!method.isStatic && method.name == name) return true;
  return false;
}

ValuePtr RegHelper_TypeFunction::MemberCall(QXqo_Content& content, const core::Value& self, const std::string& name,
                                            const std::vector<ValuePtr>& params) {
  MethodCache none;
  return MemberCallWithCache(content, self, name, params, none);
}

ValuePtr RegHelper_TypeFunction::MemberCallWithCache(QXqo_Content& content, const core::Value& self,
                                                     const std::string& name, const std::vector<ValuePtr>& params,
                                                     MethodCache& cache) {
  // Tested before both paths, so neither the generic nor the ordinary call gets a null receiver
  // from here.
  if (self.IsNull()) FailNull("call of " + name + " on no object");
  if (!name.empty() && name.back() == '>' && name.find('<') != std::string::npos)
    return CallGeneric(content, name, false, &self, params, &cache);
  return Call(content, type_, name, false, &self, params, &cache);
}

ValuePtr RegHelper_TypeFunction::MemberValueGet(QXqo_Content&, const core::Value& self, const std::string& name) {
  const NativeMethod* getter = Accessor(type_, "get_" + name);
  if (!getter || getter->isStatic || !getter->parameters.empty()) {
    // An event of a null object has to fail here, because EventValue would build it around the
    // null receiver. A name that is neither property nor event gives a null pointer, even on a
    // null object.
    if (self.IsNull() && HasEvent(type_, name, false)) FailNull("member " + name + " of no object");
    return EventValue(type_, name, false, self);
  }
  if (self.IsNull()) FailNull("member " + name + " of no object");
  std::vector<core::Value> none;
  return Invoke(*getter, &self, none);
}

const NativeMethod* RegHelper_TypeFunction::InstanceGetter(const std::string& name) {
  const NativeMethod* getter = Accessor(type_, "get_" + name);
  // What passes can be invoked with the receiver alone and yields a value: no parameters, and a
  // return type other than void.
  if (!getter || getter->isStatic || !getter->parameters.empty() || !getter->returnType ||
      getter->returnType == types::Void())
    return nullptr;
  return getter;
}

bool RegHelper_TypeFunction::MemberValueSet(QXqo_Content& content, const core::Value& self, const std::string& name,
                                            const core::Value& value) {
  const NativeMethod* setter = Accessor(type_, "set_" + name);
  if ((!setter || setter->isStatic) && HasEvent(type_, name, false)) return true;
  // The missing setter is reported before the receiver is checked, so an unknown member of a null
  // object returns false and does not throw.
  if (!setter || setter->isStatic || setter->parameters.size() != 1) return false;
  if (self.IsNull()) FailNull("member " + name + " of no object");
  ValuePtr argument = MakeValue(QXType::Of(types::RuntimeTypeOf(value)), value);
  std::vector<core::Value> arguments;
  if (!PrepareArguments(content, *setter, {argument}, arguments))
    FailCast("the value does not fit " + type_->FullName() + "." + name);
  Invoke(*setter, &self, arguments);
  return true;
}

ValuePtr RegHelper_TypeFunction::IndexGet(QXqo_Content& content, const core::Value& self, const core::Value& key) {
  if (self.IsNull()) FailNull("indexer of no object");
  const NativeType* keyType = types::RuntimeTypeOf(key);
  // The shortcut applies only when the key's runtime type is the recorded one. The arguments then
  // go to the native method from a small array, without lookup, conversion or write-back.
  if (const NativeMethod* method = indexGet_.method; method && indexGet_.key == keyType) {
    core::Value arguments[2] = {self, key};
    core::Value result = method->invoke(arguments);
    return MakeValue(QXType::Of(method->returnType ? method->returnType : types::Void()), std::move(result));
  }
  MethodCache found;
  ValuePtr result = Call(content, type_, "get_Item", false, &self, {MakeValue(QXType::Of(keyType), key)}, &found);
  // Only a method that takes the key exactly as it is may be recorded. With an int key and
  // get_Item(long), the call works by widening but is not recorded, since the shortcut would hand
  // over the int unconverted. By-reference parameters are left out because the shortcut writes
  // nothing back.
  if (found.info && !found.slow && found.info->parameters.size() == 1 && found.info->parameters[0].type == keyType &&
      !found.info->parameters[0].byRef && found.info->returnType)
    indexGet_ = {keyType, nullptr, found.info};
  return result;
}

void RegHelper_TypeFunction::IndexSet(QXqo_Content& content, const core::Value& self, const core::Value& key,
                                      const core::Value& value) {
  if (self.IsNull()) FailNull("indexer of no object");
  const NativeType* keyType = types::RuntimeTypeOf(key);
  const NativeType* valueType = types::RuntimeTypeOf(value);
  // Key and value types must both match the recorded pair. There is one entry, so another pair
  // that qualifies replaces it.
  if (const NativeMethod* method = indexSet_.method;
      method && indexSet_.key == keyType && indexSet_.value == valueType) {
    core::Value arguments[3] = {self, key, value};
    method->invoke(arguments);
    return;
  }
  MethodCache found;
  Call(content, type_, "set_Item", false, &self,
       {MakeValue(QXType::Of(keyType), key), MakeValue(QXType::Of(valueType), value)}, &found);
  // The same conditions as in IndexGet, for both parameters. An int stored through set_Item(int,
  // object) is not recorded, because int and object are different types, and takes the full call
  // each time.
  if (found.info && !found.slow && found.info->parameters.size() == 2 && found.info->parameters[0].type == keyType &&
      found.info->parameters[1].type == valueType && !found.info->parameters[0].byRef &&
      !found.info->parameters[1].byRef)
    indexSet_ = {keyType, valueType, found.info};
}

}  // namespace script
