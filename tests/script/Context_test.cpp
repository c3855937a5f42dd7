// Execution context: scoping, var slots, lookups through the running class, debugging stacks and dump texts.
#include <gtest/gtest.h>

#include <map>

#include "TreeBuilder.h"
#include "core/Log.h"
#include "script/DeleFunction.h"
#include "script/RegHelperType.h"

namespace script::test {
namespace {

std::string Error(const std::function<void()>& f) {
  try {
    f();
  } catch (const ScriptError& e) {
    return e.message();
  }
  return "";
}

TEST(Context, ScopesHideNothingAndCloseCleanly) {
  Fixture f;
  QXqo_Content& c = *f.content;
  c.Define("param", handles::Int());  // no scope open: survives every DepthRemove
  c.DepthAdd();
  c.Define("x", handles::Int());
  c.DepthAdd();
  EXPECT_EQ(Error([&] { c.Define("x", handles::Int()); }), "已经定义过");
  EXPECT_EQ(Error([&] { c.DefineAndSet("x", handles::Int(), core::Value(1)); }), "Qo.Int32:x已经定义过");
  c.Define("y", handles::Int());
  c.DepthRemove();
  EXPECT_TRUE(c.GetQuiet("x"));
  EXPECT_FALSE(c.GetQuiet("y"));
  c.DepthRemove();
  EXPECT_FALSE(c.GetQuiet("x"));
  c.Define("x", handles::Int());
  c.DepthRemove();
  c.DepthRemove();
  EXPECT_TRUE(c.GetQuiet("param"));
  EXPECT_EQ(Error([&] { c.Get("nope"); }), "值nope没有定义过");
  EXPECT_EQ(Error([&] { c.Set("nope", core::Value(1)); }), "值没有定义过nope");
}

TEST(Context, SlotsAreSharedAndVarTakesTheFirstType) {
  Fixture f;
  QXqo_Content& c = *f.content;
  c.DefineAndSet("v", handles::Var(), core::Value());
  c.Set("v", core::Value(3));
  EXPECT_EQ(c.Get("v")->type, handles::Int());
  ValuePtr slot = c.Get("v");
  slot->value = core::Value(9);
  EXPECT_EQ(c.Get("v")->value, core::Value(9));
  auto clone = c.Clone();
  clone->Set("v", core::Value(11));
  EXPECT_EQ(c.Get("v")->value, core::Value(11));
  EXPECT_TRUE(clone->useDebug());
  EXPECT_TRUE(clone->stackExpr().empty());
}

TEST(Context, AnObjectFindsItsMembersAsItsClassHadThemWhenItWasMade) {
  SType type("Box", false, "Box.cs");
  type.AddMember({"a", handles::Int(), false, false, false, nullptr});
  type.AddMember({"shared", handles::Int(), true, false, false, nullptr});
  type.AddMember({"b", handles::Int(), false, false, false, nullptr});
  auto old = core::MakeRef<SInstance>(&type);
  old->slots = {MakeValue(handles::Int(), core::Value(1)), nullptr, MakeValue(handles::Int(), core::Value(2))};
  type.Clear();  // the class compiled again, its members in another order
  type.AddMember({"b", handles::Int(), false, false, false, nullptr});
  auto fresh = core::MakeRef<SInstance>(&type);
  fresh->slots = {MakeValue(handles::Int(), core::Value(3))};
  ASSERT_NE(old->FindMember("b"), nullptr);
  EXPECT_EQ((*old->FindMember("b"))->value, core::Value(2));
  EXPECT_EQ((*fresh->FindMember("b"))->value, core::Value(3));
  EXPECT_EQ(fresh->FindMember("a"), nullptr);
  EXPECT_EQ(old->FindMember("shared"), nullptr);  // a static is no member of the object
}

TEST(Context, RunningClassMembersThisAndFunctions) {
  Fixture f;
  SType type("Panel", false, "Panel.cs");
  type.AddMember({"count", handles::Int(), false, false, false, nullptr});
  type.AddMember({"total", handles::Int(), true, false, false, nullptr});
  type.functions["Show"] = {};
  type.staticMemberInstance["total"] = MakeValue(handles::Int(), core::Value(5));
  auto self = core::MakeRef<SInstance>(&type);
  self->slots = {MakeValue(handles::Int(), core::Value(1)), nullptr};

  QXqo_Content c(&f.environment, true);
  c.CallType = &type;
  c.CallThis = self;
  c.set_function("Open");
  EXPECT_EQ(c.CallName(), "(Panel.cs)Panel:Open");
  ValuePtr me = c.GetQuiet("this");
  EXPECT_EQ(me->type, QXType::Of(&type));
  EXPECT_EQ(me->value.PeekObject(), self.get());
  c.Set("count", core::Value(2));
  EXPECT_EQ(self->slots[0]->value, core::Value(2));
  c.Set("total", core::Value(6));
  EXPECT_EQ(type.staticMemberInstance["total"]->value, core::Value(6));
  ValuePtr function = c.GetQuiet("Show");
  ASSERT_TRUE(function);
  auto* delegate = function->value.ObjectAs<DeleFunction>();
  ASSERT_NE(delegate, nullptr);
  EXPECT_EQ(delegate->function, "Show");
  EXPECT_EQ(delegate->callThis.get(), self.get());
  c.DefineAndSet("count", handles::Int(), core::Value(42));  // a local hides the member
  EXPECT_EQ(c.Get("count")->value, core::Value(42));
  EXPECT_EQ(Error([&] { c.Set("missing", core::Value(1)); }), "值没有定义过missing,Panel\ncount,total,");

  QXqo_Content statics(&f.environment);
  statics.CallType = &type;
  EXPECT_TRUE(statics.GetQuiet("this")->value.IsNull());
}

TEST(Context, DumpTexts) {
  Fixture f;
  QXqo_Content plain(&f.environment);
  plain.DefineAndSet("x", handles::Int(), core::Value(1));
  plain.DefineAndSet("s", handles::String(), core::Value("a"));
  plain.DefineAndSet("n", nullptr, core::Value());
  EXPECT_EQ(plain.DumpValue(), "DumpValue:\nV:x=<Qo.Int32>1\nV:s=<Qo.String>a\nV:n=<null>\n");
  EXPECT_EQ(plain.DumpStack(nullptr), "");

  TokenList tokens;
  for (int i = 0; i < 50; ++i) tokens.push_back({"t" + std::to_string(i), 0, 1, TokenType::IDENTIFIER});
  auto outer = std::make_shared<Probe>([](QXqo_Content&) { return nullptr; });
  outer->tokenBegin = 10;
  outer->tokenEnd = 40;
  outer->lineBegin = 2;
  outer->lineEnd = 5;
  auto inner = std::make_shared<Probe>([](QXqo_Content&) { return nullptr; });
  inner->tokenBegin = 10;
  inner->tokenEnd = 29;
  inner->lineBegin = 3;
  inner->lineEnd = 3;
  auto leaf = std::make_shared<Probe>([](QXqo_Content&) { return nullptr; });
  leaf->lineBegin = 7;
  leaf->lineEnd = 7;
  QXqo_Content& c = *f.content;
  c.set_function("Main");
  c.InStack(outer.get());
  c.InStack(inner.get());
  c.InStack(leaf.get());
  std::string expected = "DumpStack:Main\n<QXRT>:line(7-7)\n<QXRT>:line(3-3)";
  for (int i = 10; i <= 29; ++i) expected += "t" + std::to_string(i) + " ";
  expected += "\n<QXRT>:line(2-5)";
  for (int i = 10; i <= 17; ++i) expected += "t" + std::to_string(i) + " ";
  expected += "...";
  for (int i = 33; i <= 40; ++i) expected += "t" + std::to_string(i) + " ";
  expected += "\n";
  EXPECT_EQ(c.DumpStack(&tokens), expected);
  EXPECT_EQ(c.DumpStack(nullptr), "DumpStack:Main\n<QXRT>:line(7-7)\n<QXRT>:line(3-3)\n<QXRT>:line(2-5)\n");

  // Callee contexts come first, innermost call first.
  auto callee = std::make_shared<QXqo_Content>(&f.environment, true);
  callee->set_function("Inner");
  callee->DefineAndSet("y", handles::Int(), core::Value(2));
  c.InStack(callee);
  EXPECT_EQ(c.DumpValue(), "DumpValue:Inner\nV:y=<Qo.Int32>2\nDumpValue:Main\n");
  EXPECT_EQ(Error([&] { c.InStack(callee); }), "InStackContent error");
  EXPECT_EQ(Error([&] { c.InStack(leaf.get()); }), "InStack error");
  EXPECT_EQ(Error([&] { c.OutStack(inner.get()); }), "OutStack error:Probe| err:Probe|");
  c.OutStack(callee);
  c.OutStack(leaf.get());
  EXPECT_EQ(c.stackExpr().size(), 2u);
}

TEST(Context, SharedRecordsAreStable) {
  EXPECT_EQ(QXqo_Content::One().get(), QXqo_Content::One().get());
  EXPECT_EQ(QXqo_Content::OneMinus()->value, core::Value(-1));
  EXPECT_EQ(QXqo_Content::Void()->type, handles::Void());
  EXPECT_EQ(QXqo_Content::Void().get(), QXqo_Content::Void().get());
}

TEST(Environment, RegistriesAndGenerics) {
  Fixture f;
  QXqo_Environment& env = f.environment;
  EXPECT_EQ(env.GetType(nullptr), env.GetTypeByKeywordQuiet("null"));
  EXPECT_FALSE(env.tokenParser().HasType("null"));
  EXPECT_EQ(env.GetFunction("trace")->keyword(), "trace");
  try {
    env.GetFunction("nothing");
    ADD_FAILURE();
  } catch (const ScriptError& e) {
    EXPECT_EQ(e.message(), "找不到函数:nothing");
  }

  IQXqo_Type* list = env.GetTypeByKeyword("List<int>");
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(env.GetTypeByKeyword("List<int>"), list);
  EXPECT_EQ(list->type()->type()->genericArguments().at(0), types::Int());
  EXPECT_TRUE(env.tokenParser().HasType("List<int>"));
  EXPECT_EQ(env.tokenParser().Parse("List<int> x").at(0).type, TokenType::TYPE);

  IQXqo_Type* nested = env.GetTypeByKeyword("Dictionary<string,List<long>>");
  ASSERT_NE(nested, nullptr);
  EXPECT_NE(env.GetTypeByKeywordQuiet("List<long>"), nullptr);  // the inner type is built first
  EXPECT_EQ(nested->type()->type()->genericArguments().at(1), env.GetTypeByKeywordQuiet("List<long>")->type()->type());

  f.logger->lines.clear();
  EXPECT_EQ(env.GetTypeByKeyword("Dictionary<string, int>"), nullptr);
  EXPECT_EQ(f.logger->lines.at(0), "E:(VUVizuza)类型未注册: int");
  f.logger->lines.clear();
  EXPECT_EQ(env.GetTypeByKeyword("Nothing<int>"), nullptr);
  EXPECT_EQ(f.logger->lines, std::vector<std::string>{"E:(VUVizuza)类型未注册:Nothing<int>"});
  f.logger->lines.clear();
  EXPECT_EQ(env.GetTypeByKeywordQuiet("Nothing<int>"), nullptr);
  EXPECT_TRUE(f.logger->lines.empty());

  env.RegType(std::make_shared<RegHelper_Type>(types::Object(), std::string("Hero"), false));
  IQXqo_Type* heroes = env.GetTypeByKeyword("List<Hero>");
  ASSERT_NE(heroes, nullptr);
  EXPECT_EQ(heroes->keyword(), "List<Hero>");
}

TEST(Environment, LaterKeywordWinsAndUnknownNativeTypesRegister) {
  Fixture f;
  QXqo_Environment& env = f.environment;
  static NativeType a("A", "Test", NativeType::Kind::Class, types::Object());
  static NativeType b("B", "Test", NativeType::Kind::Class, types::Object());
  IQXqo_Type* first = env.RegType(std::make_shared<RegHelper_Type>(&a, std::string("Same"), false));
  IQXqo_Type* second = env.RegType(std::make_shared<RegHelper_Type>(&b, std::string("Same"), false));
  EXPECT_EQ(env.GetTypeByKeyword("Same"), second);
  EXPECT_EQ(env.GetType(QXType::Of(&a)), first);
  EXPECT_EQ(env.GetType(QXType::Of(&b)), second);
  EXPECT_EQ(env.GetTypeByKeyword("int [,]"), nullptr);
  RegHelper_Type blanks(&a, std::string("int [,]"));
  EXPECT_EQ(blanks.keyword(), "int[,]");

  static NativeType unknown("Unknown", "Test", NativeType::Kind::Class, types::Object());
  core::LogSink::Capture capture;
  IQXqo_Type* made = env.GetType(QXType::Of(&unknown));
  EXPECT_EQ(made->keyword(), "Test.Unknown");
  EXPECT_TRUE(capture.Contains("(VUVizuza)类型未注册,将自动注册一份匿名:Test.Unknown"));
  EXPECT_EQ(env.GetType(QXType::Of(&unknown)), made);

  static NativeType dele("Handler", "Test", NativeType::Kind::Delegate, types::DelegateBase());
  try {
    RegHelper_Type refused(&dele, std::string("Handler"));
    ADD_FAILURE();
  } catch (const ScriptError& e) {
    EXPECT_EQ(e.message(), "你想注册的Type是一个Delegate，需要用特别的注册方法");
  }
}

// A compiler stand-in that records what the environment hands it.
class RecordingCompiler : public IQXqo_Expression_Compiler {
 public:
  ExprPtr Compile(const TokenList&, QXqo_Environment&) override { return Int(1); }
  ExprPtr Compile_NoBlock(const TokenList&, QXqo_Environment&) override { return Int(2); }
  ExprPtr Optimize(ExprPtr e, QXqo_Environment&) override { return e; }
  std::vector<std::shared_ptr<IQXqo_Type>> FileCompile(QXqo_Environment&, const std::string& name,
                                                       const TokenList& tokens, bool) override {
    compiled[name] = tokens;
    return {};
  }
  std::vector<std::shared_ptr<IQXqo_Type>> FilePreCompile(QXqo_Environment&, const std::string& name,
                                                          const TokenList&) override {
    static NativeType declared("Declared", "", NativeType::Kind::Class, types::Object());
    if (name == "B.cs") return {std::make_shared<RegHelper_Type>(&declared, std::string("Hero"), false)};
    return {};
  }
  std::map<std::string, TokenList> compiled;
};

TEST(Environment, ProjectCompileTurnsClassNamesIntoTypes) {
  Fixture f;
  auto compiler = std::make_unique<RecordingCompiler>();
  RecordingCompiler* recorder = compiler.get();
  f.environment.set_compiler(std::move(compiler));
  Project project;
  project.Set("A.cs", f.environment.ParserToken("Hero h; x.Hero; int Hero;"));
  project.Set("B.cs", f.environment.ParserToken("class Hero {}"));
  f.environment.Project_Compile(project, false);
  const TokenList& a = recorder->compiled.at("A.cs");
  EXPECT_EQ(a[0].type, TokenType::TYPE);
  EXPECT_EQ(a[5].type, TokenType::IDENTIFIER);  // after "."
  EXPECT_EQ(a[8].type, TokenType::IDENTIFIER);  // after a type
  EXPECT_EQ(f.environment.Expr_CompileToken({}, true)->ToString(), "Int32|2");
}

}  // namespace
}  // namespace script::test
