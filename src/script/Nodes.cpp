// Blocks, definitions, variable reads and control flow.
#include "script/Nodes.h"

#include "core/Utf.h"
#include "script/Content.h"
#include "script/Environment.h"
#include "script/OperatorNodes.h"
#include "script/SType.h"
#include "script/ScriptError.h"
#include "script/StandardTypes.h"

namespace script {

// Evaluates the statement nodes of a script tree by calling ComputeValue on each child in turn,
// with the shared content holding variables, depths and the stack of active nodes. A null result
// means no value, while a nonzero breakBlock on a result is a signal that blocks pass upward until
// a loop or the caller acts on it. Each node pairs InStack with OutStack and DepthAdd with
// DepthRemove on its normal path. An exception skips the closing calls, so the try node marks the
// state beforehand and restores it afterwards.
ValuePtr EvaluateBody(QXqo_Content& content, IQXqo_Expression* body) {
  if (!body) return nullptr;
  if (body->IsBlock()) return body->ComputeValue(content);
  // A lone statement gets a depth of its own here, so a variable it defines is treated as if it
  // stood in braces. A block opens its own depth and must not get a second one.
  content.DepthAdd();
  ValuePtr result = body->ComputeValue(content);
  content.DepthRemove();
  return result;
}

// There is no notion of a truthy value: a missing expression, no result or a null payload fails as
// null, and a number such as 1 fails as a bad cast.
bool EvaluateCondition(QXqo_Content& content, IQXqo_Expression* condition) {
  ValuePtr value = condition ? condition->ComputeValue(content) : nullptr;
  if (!value || value->value.IsNull()) FailNull("condition has no value");
  if (!value->value.IsBool()) FailCast("condition is not a bool");
  return value->value.AsBool();
}

namespace {
// Applies the loop signal rule to a body's result; true when the loop ends.
bool LoopSignal(const ValuePtr& value, ValuePtr& result) {
  if (!value) return false;
  // A signal of 1 lets the loop go on, 2 ends it and is used up there, and 3 or more ends it and
  // is kept in `result`, so that the nodes outside see it as well.
  if (value->breakBlock >= 3) result = value;
  return value->breakBlock > 1;
}
}  // namespace

ValuePtr QXqo_Expression_Block::ComputeValue(QXqo_Content& content) {
  content.InStack(this);
  content.DepthAdd();
  ValuePtr result;
  for (const ExprPtr& child : children) {
    if (!child) continue;
    // Checked before each statement, so a stop request takes effect between statements and not
    // only at loop passes.
    content.CheckStop();
    result = child->ComputeValue(content);
    // The rest of the block is skipped and the signal is handed on untouched. Without a signal the
    // loop runs on, and the block's value is that of its last statement.
    if (result && result->breakBlock != 0) break;
  }
  content.DepthRemove();
  content.OutStack(this);
  return result;
}

// A definition of x with no type and no initial value prints as "Define| x"; one with an initial
// value ends in "=", without showing the expression.
std::string QXqo_Expression_Define::ToString() const {
  return "Define|" + (value_type ? value_type->Name() : std::string()) + " " + value_name + (Child(0) ? "=" : "");
}

ValuePtr QXqo_Expression_Define::ComputeValue(QXqo_Content& content) {
  content.InStack(this);
  IQXqo_Expression* initial = Child(0);
  if (!initial) {
    content.Define(value_name, value_type);
  } else {
    // The initial value is computed before the variable is defined, so the expression runs without
    // the new name in place.
    ValuePtr v = initial->ComputeValue(content);
    // Only a missing result fails here. A result whose payload is null goes on and may be stored.
    if (!v) FailNull("the initial value of " + value_name + " has no value");
    core::Value payload = v->value;
    if (value_type == handles::Var()) {
      // The inferred type is written into the node itself, so a later run of the same definition
      // no longer infers but converts to that type. An initial value without a type leaves the
      // definition as `var`.
      if (v->type) value_type = v->type;
    } else if (v->type != value_type) {
      payload = ConvertForVariable(content, payload, v->type, value_type);
    }
    content.DefineAndSet(value_name, value_type, std::move(payload));
  }
  content.OutStack(this);
  // A definition yields no value, which also means that it never carries a signal.
  return nullptr;
}

ValuePtr QXqo_Expression_GetValue::ComputeValue(QXqo_Content& content) {
  content.InStack(this);
  ValuePtr value = content.Get(value_name, slotHint);
  content.OutStack(this);
  return value;
}

ValuePtr QXqo_Expression_LoopIf::ComputeValue(QXqo_Content& content) {
  content.InStack(this);
  bool condition = EvaluateCondition(content, Child(0));
  // Children are the condition, the branch for true and an optional branch for false. With no
  // branch to run the result is null; otherwise the branch's result, signal included, goes up
  // unchanged.
  IQXqo_Expression* branch = condition ? Child(1) : (children.size() > 2 ? Child(2) : nullptr);
  ValuePtr result = EvaluateBody(content, branch);
  content.OutStack(this);
  return result;
}

ValuePtr QXqo_Expression_LoopWhile::ComputeValue(QXqo_Content& content) {
  content.InStack(this);
  content.DepthAdd();
  ValuePtr result;
  // The loop's own depth stays open throughout, while EvaluateBody opens a fresh one for the body
  // on each pass.
  while (EvaluateCondition(content, Child(0))) {
    // Outside the body check, so a loop with an empty body can still be stopped.
    content.CheckStop();
    if (IQXqo_Expression* body = Child(1); body && LoopSignal(EvaluateBody(content, body), result)) break;
  }
  content.DepthRemove();
  content.OutStack(this);
  return result;
}

ValuePtr QXqo_Expression_LoopDowhile::ComputeValue(QXqo_Content& content) {
  content.InStack(this);
  content.DepthAdd();
  ValuePtr result;
  do {
    content.CheckStop();
    if (IQXqo_Expression* body = Child(0); body && LoopSignal(EvaluateBody(content, body), result)) break;
  } while (EvaluateCondition(content, Child(1)));
  content.DepthRemove();
  content.OutStack(this);
  return result;
}

ValuePtr QXqo_Expression_LoopFor::ComputeValue(QXqo_Content& content) {
  content.InStack(this);
  content.DepthAdd();
  // Runs after DepthAdd, so the loop variable belongs to the loop and keeps its value from one
  // pass to the next.
  if (IQXqo_Expression* initial = Child(0)) initial->ComputeValue(content);
  ValuePtr result;
  // Children are stored as initial, condition, step, body, which is not the order they run in. A
  // missing condition counts as true, so such a loop ends only by a signal, a stop request or an
  // error.
  while (!Child(1) || EvaluateCondition(content, Child(1))) {
    content.CheckStop();
    if (IQXqo_Expression* body = Child(3); body && LoopSignal(EvaluateBody(content, body), result)) break;
    // Reached after a continue too, so the counter still advances; a break skips it.
    if (IQXqo_Expression* step = Child(2)) step->ComputeValue(content);
  }
  content.DepthRemove();
  content.OutStack(this);
  return result;
}

// Tells whether an element can be stored as it is. A null element fits every declared type. An
// Int32 item without a handle fits a variable declared Int32, but one declared Int64 needs a
// conversion.
bool ForEachElementFits(const core::Value& element, TypeHandle handle, TypeHandle declared) {
  return !declared || declared == handles::Var() || handle == declared || element.IsNull() ||
         (!handle && types::RuntimeTypeOf(element) == declared->type());
}

core::Value ForEachElementAs(QXqo_Content& content, core::Value element, TypeHandle handle, TypeHandle declared) {
  if (ForEachElementFits(element, handle, declared)) return element;
  // The handle wins over the runtime type as the source of the conversion, because a string's
  // element is held as a uint32_t and only its handle says that it is a Char.
  return ConvertForVariable(content, element, handle ? handle : QXType::Of(types::RuntimeTypeOf(element)), declared);
}

// Copies the elements into `out`, so the loop walks a snapshot and a body that adds to or removes
// from the collection does not disturb the iteration. Elements are appended to what `out` holds;
// false means the value cannot be walked and `out` is unchanged.
bool ForEachElements(const core::Value& collection, std::vector<std::pair<core::Value, TypeHandle>>& out) {
  if (collection.IsList()) {
    // List items carry no handle, which makes the callers fall back on each item's runtime type.
    for (const core::Value& item : collection.AsList()) out.emplace_back(item, nullptr);
    return true;
  }
  if (collection.IsString()) {
    TypeHandle charType = QXType::Of(types::Char());
    // The string is walked in UTF-16 units, not bytes or code points: "é" gives one element, while
    // a character beyond U+FFFF gives two.
    for (char16_t unit : core::Utf8ToUtf16Lossy(collection.AsString()))
      out.emplace_back(core::Value(static_cast<uint32_t>(unit)), charType);
    return true;
  }
  if (collection.IsMap()) {
    // An untagged map counts as a Dictionary of Object to Object, so its entries still get a
    // proper pair type.
    const NativeType* dictionary = types::RuntimeTypeOf(collection);
    const NativeType* pair = KeyValuePairOf(dictionary);
    TypeHandle pairType = QXType::Of(pair);
    out.reserve(out.size() + collection.AsMap().size());
    for (const auto& [key, value] : collection.AsMap())
      out.emplace_back(MakeKeyValuePair(pair, dictionary, key, value), pairType);
    return true;
  }
  return false;
}

ValuePtr QXqo_Expression_LoopForEach::ComputeValue(QXqo_Content& content) {
  content.InStack(this);
  content.DepthAdd();
  auto* define = dynamic_cast<QXqo_Expression_Define*>(Child(0));
  if (!define) FailNull("foreach needs a loop variable definition");
  // Evaluated once, before the loop, to create the variable in the loop's depth; each pass then
  // only sets it.
  define->ComputeValue(content);
  ValuePtr collection = Child(1) ? Child(1)->ComputeValue(content) : nullptr;
  std::vector<std::pair<core::Value, TypeHandle>> elements;
  // An empty collection passes this check and the body simply never runs. No result, or a value of
  // another kind such as a number, fails.
  if (!collection || !ForEachElements(collection->value, elements))
    FailNull("foreach over a value that is not enumerable");
  ValuePtr result;
  for (auto& [element, handle] : elements) {
    content.CheckStop();
    content.Set(define->value_name, ForEachElementAs(content, std::move(element), handle, define->value_type), handle);
    if (IQXqo_Expression* body = Child(2); body && LoopSignal(EvaluateBody(content, body), result)) break;
  }
  content.DepthRemove();
  content.OutStack(this);
  return result;
}

ValuePtr QXqo_Expression_LoopBreak::ComputeValue(QXqo_Content& content) {
  content.InStack(this);
  // The result exists only to carry the signal; it has neither a type nor a payload.
  ValuePtr result = MakeValue(nullptr, core::Value());
  result->breakBlock = kBreakBreak;
  content.OutStack(this);
  return result;
}

ValuePtr QXqo_Expression_LoopContinue::ComputeValue(QXqo_Content& content) {
  content.InStack(this);
  ValuePtr result = MakeValue(nullptr, core::Value());
  result->breakBlock = kBreakContinue;
  content.OutStack(this);
  return result;
}

ValuePtr QXqo_Expression_LoopReturn::ComputeValue(QXqo_Content& content) {
  content.InStack(this);
  // A return without an expression gives a Void result that still carries the signal.
  ValuePtr result = MakeValue(handles::Void(), core::Value());
  if (IQXqo_Expression* child = Child(0)) {
    ValuePtr v = child->ComputeValue(content);
    if (!v) FailNull("the returned expression has no value");
    // Type and payload are copied into a new result instead of marking `v`, which may be held
    // elsewhere, for example by a variable; a signal set on it could then show up in later reads.
    result->type = v->type;
    result->value = v->value;
  }
  result->breakBlock = kBreakReturn;
  content.OutStack(this);
  return result;
}

ValuePtr QXqo_Expression_LoopTry::ComputeValue(QXqo_Content& content) {
  content.InStack(this);
  // Both marks are taken before the body runs, because after a failure there is no telling how
  // many depths, nodes and calls were left open.
  size_t depth = content.Record();
  const size_t held = content.HeldCalls();
  ValuePtr signal;
  try {
    try {
      signal = EvaluateBody(content, Child(0));
    } catch (const ScriptError&) {
      // Script errors pass through ahead of the wrapping clause below, so they keep their kind and
      // payload for the matching that follows.
      throw;
    } catch (const std::exception& e) {
      // Any other failure reaches scripts as the base exception class.
      throw ScriptError(ErrorKind::Exception, e.what());
    }
  } catch (ScriptError& error) {
    // A stop request ends the whole run, whatever the clauses catch.
    if (error.kind() == ErrorKind::Stopped) throw;
    const NativeType* errorClass = error.ErrorClass();
    QXqo_Expression_Define* clause = nullptr;
    size_t i = 1;
    // Clauses are pairs, the definition at an odd index and its body right after it. The first
    // match wins: for an ArgumentException with clauses NullReferenceException and Exception, `i`
    // stops at 3 and Child(4) runs.
    for (; i < children.size(); i += 2) {
      auto* define = dynamic_cast<QXqo_Expression_Define*>(Child(i));
      if (!define) FailNull("a catch clause needs a variable definition");
      const NativeType* caught = define->value_type ? define->value_type->type() : nullptr;
      if (!caught) FailArgument("only native exception classes can be caught");
      if (errorClass->IsOrDerivesFrom(caught)) {
        clause = define;
        break;
      }
    }
    // With no matching clause the same error goes on to an enclosing try, and the held calls stay
    // in place.
    if (!clause) throw;
    // Caught: the calls that failed are over, so their contexts (kept for a dump) go.
    content.DropHeldCalls(held);
    content.DepthAdd();
    // The variable is set directly from the error, so the clause's definition node is never
    // evaluated itself. It lives in the depth opened just above, which ends with the clause.
    content.DefineAndSet(clause->value_name, clause->value_type, error.Object());
    signal = Child(i + 1) ? Child(i + 1)->ComputeValue(content) : nullptr;
    content.DepthRemove();
  }
  // Undoes the depths and stack entries of nodes that an exception left without their closing
  // calls. It comes after the clause has run, and also on the path where nothing failed.
  content.Restore(depth, this);
  content.OutStack(this);
  // break, continue and return inside the try or the catch act on the enclosing loop or method.
  if (signal && signal->breakBlock != 0) return signal;
  // The value of an ordinary last statement is dropped, so a try gives a result only when it
  // carries a signal.
  return nullptr;
}

// Never returns normally, so OutStack is not called; the entry stays until an enclosing try
// restores its mark.
ValuePtr QXqo_Expression_Throw::ComputeValue(QXqo_Content& content) {
  content.InStack(this);
  ValuePtr v = Child(0) ? Child(0)->ComputeValue(content) : nullptr;
  if (!v) FailNull("the thrown expression has no value");
  if (auto* exception = v->value.ObjectAs<ExceptionObject>();
      exception && exception->nativeType()->IsOrDerivesFrom(types::Exception())) {
    ScriptError error(ErrorKind::Exception, exception->Message());
    // The thrown object travels with the error, so its own class and contents are not reduced to
    // the message text.
    error.set_payload(v->value);
    throw error;
  }
  // Any other value can be thrown too, but only its text survives, as the message of a base
  // Exception.
  throw ScriptError(ErrorKind::Exception, v->ToString());
}

}  // namespace script
