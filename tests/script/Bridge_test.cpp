// Native member tables on a small test registry: overloads, optional parameters, properties, indexers, statics
// on a base class, and errors instead of calls with arguments that do not fit.
#include <gtest/gtest.h>

#include "TreeBuilder.h"
#include "script/Compiler.h"
#include "script/RegHelperType.h"
#include "script/StandardTypes.h"

namespace script::test {
namespace {

using Args = std::span<const core::Value>;
using P = NativeMethod::Parameter;

// A native class whose member table covers the lookup cases below. Instance bodies get the
// receiver in a[0] and their arguments from a[1]; static bodies and constructors get their
// arguments from a[0].
class Thing : public NativeObject {
 public:
  static NativeType* Base() {
    // The lambda initialises a function-local static, so the members are added once however many
    // fixtures register the type, and the pointer stays valid for the whole run.
    static NativeType* type = [] {
      static NativeType storage("BaseThing", "Test", NativeType::Kind::Class, types::Object());
      NativeType* t = &storage;
      // Declared on the base class only, so Thing.Version() succeeds only if static lookup also
      // searches base types.
      t->AddMethod({"Version", true, types::Int(), {}, [](Args) { return core::Value(3); }});
      return t;
    }();
    return type;
  }
  static NativeType* Type() {
    static NativeType* type = [] {
      static NativeType storage("Thing", "Test", NativeType::Kind::Class, Base());
      NativeType* t = &storage;
      // Constructors are entries named .ctor, marked static and returning the type itself, so
      // there is no receiver among their arguments.
      t->AddMethod({".ctor", true, t, {}, [](Args) { return core::Value(core::MakeRef<Thing>()); }});
      t->AddMethod({".ctor", true, t, {P(types::String())}, [](Args a) {
                      auto thing = core::MakeRef<Thing>();
                      thing->name = a[0].AsString();
                      return core::Value(thing);
                    }});
      auto self = [](const core::Value& v) { return v.ObjectAs<Thing>(); };
      // Each overload returns the name of its parameter type, so the traced text shows which one
      // the lookup chose.
      t->AddMethod({"Kind", false, types::String(), {P(types::Int())}, [](Args) { return core::Value("int"); }});
      t->AddMethod({"Kind", false, types::String(), {P(types::Double())}, [](Args) { return core::Value("double"); }});
      t->AddMethod({"Kind", false, types::String(), {P(types::Object())}, [](Args) { return core::Value("object"); }});
      // The second parameter is optional with default 10. The lookup supplies it when the call
      // leaves it out, so the body can read a[2] either way: Sum(1) is 1 + 10 = 11.
      t->AddMethod({"Sum", false, types::Int(), {P(types::Int()), P(types::Int(), true, core::Value(10))}, [](Args a) {
                      return core::Value(a[1].AsInt32() + a[2].AsInt32());
                    }});
      // For Pair(1, 2) each of the two overloads matches one int exactly and widens the other to
      // long. Neither is better, so the call must be reported as ambiguous.
      t->AddMethod({"Pair", false, types::String(), {P(types::Long()), P(types::Int())}, [](Args) {
                      return core::Value("long,int");
                    }});
      t->AddMethod({"Pair", false, types::String(), {P(types::Int()), P(types::Long())}, [](Args) {
                      return core::Value("int,long");
                    }});
      // Scripts reach get_Name and set_Name as the property Name: a read calls the getter, an
      // assignment the setter.
      t->AddMethod({"get_Name", false, types::String(), {}, [self](Args a) { return core::Value(self(a[0])->name); }});
      t->AddMethod({"set_Name", false, nullptr, {P(types::String())}, [self](Args a) {
                      self(a[0])->name = a[1].AsString();
                      return core::Value();
                    }});
      // The script's t[4] calls this with a[1] = 4 and gives 400.
      t->AddMethod({"get_Item", false, types::Int(), {P(types::Int())}, [](Args a) {
                      return core::Value(a[1].AsInt32() * 100);
                    }});
      // Takes a bool, to which a string does not convert, so Needs("text") finds no method.
      t->AddMethod({"Needs", false, types::Int(), {P(types::Bool())}, [](Args) { return core::Value(1); }});
      // Generic methods: NameOf<T>() names its type argument; Echo<T>(T value, int times) hands value back.
      t->AddGenericMethod(
          {"NameOf", true, 1, {}, [](std::span<const NativeType* const> a) {
             // Counts runs of this factory, not calls of the method it makes; the
             // once-per-signature test relies on that.
             ++instances();
             // The name is built here and captured by value, so the method does not depend on the
             // span of type arguments after the factory returns.
             std::string name = a[0]->FullName();
             return NativeMethod{"NameOf", true, types::String(), {}, [name](Args) { return core::Value(name); }};
           }});
      t->AddGenericMethod(
          {"Echo", false, 1, {nullptr, types::Int()}, [](std::span<const NativeType* const> a) {
             ++instances();
             // The null entry in the parameter list above marks the position whose type comes from
             // the type argument; the finished method has a[0] there. The body returns v[1], the
             // value, since v[0] is the receiver.
             return NativeMethod{"Echo", false, a[0], {P(a[0]), P(types::Int())}, [](Args v) { return v[1]; }};
           }});
      t->AddGenericMethod(
          {"Pair", true, 2, {}, [](std::span<const NativeType* const> a) {
             // This generic Pair shares its name with the two instance overloads; a call with type
             // arguments reaches this one.
             std::string name = a[0]->Name() + "+" + a[1]->Name();
             return NativeMethod{"Pair", true, types::String(), {}, [name](Args) { return core::Value(name); }};
           }});
      return t;
    }();
    return type;
  }
  const NativeType* nativeType() const override { return Type(); }
  // The count lives as long as the process and is never reset, so tests must compare differences
  // rather than totals.
  static int& instances() {
    static int count = 0;
    return count;
  }
  std::string name = "none";
};

// Compiles and runs the statements and returns the trace lines joined by "|". A script error gives
// "!" and its message instead, dropping what was traced before it.
std::string Eval(Fixture& f, const std::string& statements) {
  // Cases share one fixture, so lines logged by the previous case have to go first.
  f.logger->lines.clear();
  try {
    ExprPtr tree = f.environment.Expr_CompileToken(f.environment.ParserToken(statements));
    if (!tree) return "compile failed";
    tree->ComputeValue(*f.content);
  } catch (const ScriptError& e) {
    // A throw skips the rest of the run, so the content is restored here before the fixture is
    // used for the next case.
    f.content->Restore(0, nullptr);
    return "!" + e.message();
  }
  std::string out;
  // Only trace lines count; the prefix I:trace: is 8 characters long, so substr(8) leaves the
  // traced text.
  for (const std::string& line : f.logger->lines)
    if (line.rfind("I:trace:", 0) == 0) out += (out.empty() ? "" : "|") + line.substr(8);
  return out;
}

TEST(Bridge, LookupRules) {
  Fixture f;
  f.environment.RegType(RegHelper_Type::MakeType(Thing::Base(), "BaseThing"));
  f.environment.RegType(RegHelper_Type::MakeType(Thing::Type(), "Thing"));
  // All cases run in order on the same fixture. Those starting with "!" expect the error text
  // itself, so a change to a message in the lookup code shows up here.
  const std::pair<const char*, const char*> cases[] = {
      {"Thing t = new Thing(); trace(t.Kind(1), t.Kind(1.5), t.Kind(\"x\"));", "int,double,object"},
      {"Thing t = new Thing(); trace(t.Kind(1.5f));", "double"},  // float widens to double, not object
      {"Thing t = new Thing(); trace(t.Sum(1), t.Sum(1, 2));", "11,3"},
      {"Thing t = new Thing(\"guan\"); trace(t.Name); t.Name = \"zhang\"; trace(t.Name);", "guan|zhang"},
      {"Thing t = new Thing(); trace(t[4]);", "400"},
      // The indexer method found for an int key is reused only for int keys; a double key takes the full lookup.
      {"Thing t = new Thing(); trace(t[4], t[2.0], t[5], t[3.0]);", "400,200,500,300"},
      {"trace(Thing.Version());", "3"},  // a static declared on the base class
      {"Thing t = new Thing(); trace(t.ToString());", "Test.Thing"},
      {"Thing t = new Thing(); t.Missing = 1;", "!the store to Missing did not reach the object"},
      {"Thing t = new Thing(); t.Nope();", "!函数不存在function:Test.Thing.Nope"},
      {"Thing t = new Thing(); t.Needs(\"text\");", "!函数不存在function:Test.Thing.Needs"},
      {"Thing t = new Thing(); t.Pair(1, 2);", "!ambiguous call of Test.Thing.Pair"},
  };
  // The source is added to the message because a failure inside the loop would not otherwise say
  // which case it was.
  for (auto [source, expected] : cases) EXPECT_EQ(Eval(f, source), expected) << source;
}

}  // namespace
}  // namespace script::test

namespace script::test {
namespace {

TEST(Bridge, GenericMethods) {
  Fixture f;
  // Needed here, unlike in the test above, because one case names Dictionary as a type argument.
  RegisterStandardTypes(f.environment);
  f.environment.RegType(RegHelper_Type::MakeType(Thing::Base(), "BaseThing"));
  f.environment.RegType(RegHelper_Type::MakeType(Thing::Type(), "Thing"));
  // Two failures are told apart. A value that does not convert to the type argument gives
  // "arguments do not fit"; a mismatch in the fixed int parameter, an unknown name or a wrong
  // number of type arguments gives the not-found error.
  const std::pair<const char*, const char*> cases[] = {
      {"trace(Thing.NameOf<int>(), Thing.NameOf<string>());", "Qo.Int32,Qo.String"},
      {"Thing t = new Thing(); trace(t.Echo<int>(5, 1), t.Echo<string>(\"x\", 2));", "5,x"},
      // The argument is converted to the instance's parameter type: an int handed to Echo<long> arrives as long.
      {"Thing t = new Thing(); var v = t.Echo<long>(5, 1); trace(v + 4000000000);", "4000000005"},
      // Type arguments that are closed generics themselves keep their inner commas.
      {"trace(Thing.Pair<int,Dictionary<int,string>>());", "Int32+Dictionary<Qo.Int32,Qo.String>"},
      {"Thing t = new Thing(); t.Echo<int>(\"x\", 1);", "!arguments do not fit Test.Thing.Echo<int>"},
      {"Thing t = new Thing(); t.Echo<int>(1, \"x\");", "!函数不存在function:Test.Thing.Echo<int>"},
      {"Thing t = new Thing(); t.Missing<int>();", "!函数不存在function:Test.Thing.Missing<int>"},
      {"Thing.NameOf<int,int>();", "!函数不存在function:Test.Thing.NameOf<int,int>"},
  };
  for (auto [source, expected] : cases) EXPECT_EQ(Eval(f, source), expected) << source;
}

TEST(Bridge, GenericInstancesAreMadeOncePerSignature) {
  Fixture f;
  f.environment.RegType(RegHelper_Type::MakeType(Thing::Base(), "BaseThing"));
  f.environment.RegType(RegHelper_Type::MakeType(Thing::Type(), "Thing"));
  // Other tests in this process may already have made instances, so the count is taken before the
  // first call.
  int before = Thing::instances();
  // Five calls in the loop and one after it come from two places in the source but have the same
  // signature, so the factory may run only once.
  EXPECT_EQ(Eval(f, "for (int i = 0; i < 5; i++) { Thing.NameOf<int>(); } trace(Thing.NameOf<int>());"), "Qo.Int32");
  EXPECT_EQ(Thing::instances() - before, 1);
  EXPECT_EQ(Eval(f, "trace(Thing.NameOf<bool>());"), "Qo.Bool");
  // A new type argument needs one more instance, which makes two since the start.
  EXPECT_EQ(Thing::instances() - before, 2);
}

}  // namespace
}  // namespace script::test

namespace script::test {
namespace {

TEST(Bridge, OutArgumentsWriteBackToTheCaller) {
  Fixture f;
  RegisterStandardTypes(f.environment);
  // Put in front of each case, so each one starts with a new dictionary holding only a = 7.
  const std::string d = "Dictionary<string, int> d = new Dictionary<string, int>(); d[\"a\"] = 7; ";
  // In trace(d.TryGetValue("a", out v), v) the second argument is read after the call has written
  // v, so it shows 7 and not the earlier 5. The long case adds 4000000000 to get a sum that does
  // not fit in 32 bits.
  const std::pair<std::string, const char*> cases[] = {
      {d + "int v = 5; trace(d.TryGetValue(\"a\", out v), v);", "True,7"},
      // A missing key writes the value type's zero, as the caller expects after a failed lookup.
      {d + "int v = 5; trace(d.TryGetValue(\"b\", out v), v);", "False,0"},
      {d + "if (d.TryGetValue(\"a\", out int w)) { trace(w * 2); }", "14"},
      {d + "d.TryGetValue(\"a\", out var x); trace(x + 1);", "8"},
      {d + "long big = 0; d.TryGetValue(\"a\", out big); trace(big + 4000000000);", "4000000007"},
      {d + "int v = 1; d.TryGetValue(\"a\", ref v); trace(v);", "7"},
      // Without `out` the argument does not fit the by-reference parameter: an error, not a lost write.
      {d + "int v = 5; d.TryGetValue(\"a\", v);", "!函数不存在function:Qo.Dictionary<Qo.String,Qo.Int32>.TryGetValue"},
      {d + "d.ContainsKey(out var k);", "!函数不存在function:Qo.Dictionary<Qo.String,Qo.Int32>.ContainsKey"},
  };
  for (const auto& [source, expected] : cases) EXPECT_EQ(Eval(f, source), expected) << source;
}

}  // namespace
}  // namespace script::test

namespace script::test {
namespace {

// A type unrelated to Thing with a method of the same name and shape.
class Other : public NativeObject {
 public:
  static NativeType* Type() {
    static NativeType type("Other", "Test", NativeType::Kind::Class, types::Object());
    static bool filled = false;
    // The type is a static that each call returns, so the flag keeps Kind from being added again
    // and becoming a duplicate overload.
    if (!filled) {
      filled = true;
      type.AddMethod({"Kind", false, types::String(), {P(types::Int())}, [](Args a) {
                        // Reached only with an Other receiver: a Thing here would be a call on the wrong type.
                        return core::Value(a[0].ObjectAs<Other>() ? "other" : "WRONG RECEIVER");
                      }});
    }
    return &type;
  }
  const NativeType* nativeType() const override { return Type(); }
};

// One compiled call node run again and again with other receivers and argument types: the recorded method is
// used only while the types are those it was found for.
TEST(Bridge, CallCachesFollowTheReceiverAndArgumentTypes) {
  Fixture f;
  f.environment.RegType(RegHelper_Type::MakeType(Thing::Base(), "BaseThing"));
  f.environment.RegType(RegHelper_Type::MakeType(Thing::Type(), "Thing"));
  f.environment.RegType(RegHelper_Type::MakeType(Other::Type(), "Other"));
  // Compiled once, before t and a exist. The names are looked up when the node runs, so this one
  // node can meet different types and carries its recorded method from run to run.
  ExprPtr member = f.environment.Expr_CompileToken(f.environment.ParserToken("t.Kind(a);"));
  ExprPtr statik = f.environment.Expr_CompileToken(f.environment.ParserToken("Thing.Version();"));
  // The nodes are run below, so a failed compile has to stop the test here.
  ASSERT_TRUE(member && statik);
  TypeHandle thing = QXType::Of(Thing::Type());
  // Each run opens a scope, defines t and a with the given types, evaluates the node and closes
  // the scope again, so the next run can define the same names with other types.
  auto run = [&](TypeHandle receiverType, core::Value receiver, TypeHandle argumentType, core::Value argument) {
    f.content->DepthAdd();
    f.content->DefineAndSet("t", receiverType, std::move(receiver));
    f.content->DefineAndSet("a", argumentType, std::move(argument));
    std::string text = f.Text(member);
    f.content->DepthRemove();
    return text;
  };
  // The same two objects serve all runs, so a changed result comes from the types and not from a
  // new receiver.
  core::Value aThing(core::MakeRef<Thing>());
  core::Value anOther(core::MakeRef<Other>());
  EXPECT_EQ(run(thing, aThing, handles::Int(), core::Value(1)), "<Qo.String>int");
  // Same types as the run before with another value: the recorded method may be used again.
  EXPECT_EQ(run(thing, aThing, handles::Int(), core::Value(2)), "<Qo.String>int");
  // Only the argument type changes, and reusing the int overload would print int here.
  EXPECT_EQ(run(thing, aThing, QXType::Of(types::Double()), core::Value(1.5)), "<Qo.String>double");
  // The argument is an int again but the receiver is unrelated to Thing; calling Thing's recorded
  // method would print int instead of other.
  EXPECT_EQ(run(QXType::Of(Other::Type()), anOther, handles::Int(), core::Value(1)), "<Qo.String>other");
  // A string fits neither the int nor the double overload, so the lookup falls back to object.
  EXPECT_EQ(run(thing, aThing, QXType::Of(types::String()), core::Value("x")), "<Qo.String>object");
  // Going back to earlier pairs checks that what was recorded in between does not stick to the
  // node.
  EXPECT_EQ(run(thing, aThing, handles::Int(), core::Value(3)), "<Qo.String>int");
  EXPECT_EQ(run(QXType::Of(Other::Type()), anOther, handles::Int(), core::Value(1)), "<Qo.String>other");
  // The static call has no receiver or arguments to vary, so repeated runs must keep giving 3.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(f.Text(statik), "<Qo.Int32>3");
}

}  // namespace
}  // namespace script::test
