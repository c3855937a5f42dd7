// Hand-built trees: blocks, definitions, conditions, loops, return/break/continue, try/catch/throw, operators,
// the built-in bool, string, null and var types, and trace.
#include <gtest/gtest.h>

#include "TreeBuilder.h"
#include "script/Functions.h"

namespace script::test {
namespace {

TEST(Nodes, BlocksAndDefinitions) {
  Fixture f;
  EXPECT_EQ(f.Text(Block({Define("a", handles::Int(), Int(1)), Op('+', Get("a"), Int(2))})), "<Qo.Int32>3");
  // A block yields the value of its last statement, and a definition without an initialiser yields
  // nothing.
  EXPECT_EQ(f.Text(Block({Define("a", handles::Int()), Define("b", handles::Int())})), "<none>");
  EXPECT_EQ(f.Text(Block({})), "<none>");
  // A definition converts to its declared type; `var` takes the first typed value and keeps it.
  EXPECT_EQ(f.Text(Block({Define("d", H(types::Double()), Int(2)), Get("d")})), "<Qo.Double>2");
  // One definition node is run twice on purpose. The first run sees an int 5 and fixes the node's
  // type as Int32; v itself is gone after that block. The second run sees a double 7.9 and still
  // converts to the remembered type, giving 7.
  auto var = Define("v", handles::Var(), Get("src"));
  QXqo_Content& c = *f.content;
  c.DefineAndSet("src", handles::Int(), core::Value(5));
  f.Run(Block({var, Get("v")}));
  c.Get("src")->type = H(types::Double());
  c.Get("src")->value = core::Value(7.9);
  EXPECT_EQ(f.Text(Block({var, Get("v")})), "<Qo.Int32>7");
  // Null carries no type, so n stays open until the assignment of 3 makes it an Int32.
  EXPECT_EQ(f.Text(Block({Define("n", handles::Var(), Null()), Set("n", Int(3)), Get("n")})), "<Qo.Int32>3");
  // The initialiser runs first and fails on the undefined q, so the message is the assignment's,
  // not the definition's.
  EXPECT_EQ(f.Text(Define("z", handles::Int(), Set("q", Int(1)))), "!值没有定义过q");
  EXPECT_EQ(std::dynamic_pointer_cast<QXqo_Expression_Define>(Define("z", handles::Int(), Int(1)))->ToString(),
            "Define|Int32 z=");
}

TEST(Nodes, ConditionsAndLoops) {
  Fixture f;
  EXPECT_EQ(f.Text(If(Bool(true), Int(1), Int(2), true)), "<Qo.Int32>1");
  EXPECT_EQ(f.Text(If(Bool(false), Int(1))), "<none>");
  // An if may lack both branches; it then yields nothing whatever the condition says.
  EXPECT_EQ(f.Text(If(Bool(true), nullptr, nullptr, true)), "<none>");
  // There is no truthiness: an int is refused as a condition. The null literal gets a different
  // message, and so does an ordering against null, because that comparison yields a bool without a
  // value.
  EXPECT_EQ(f.Text(If(Int(1), Int(1))), "!condition is not a bool");
  EXPECT_EQ(f.Text(If(Null(), Int(1))), "!condition has no value");
  EXPECT_EQ(f.Text(If(Cmp(logictoken::less, Int(1), Null()), Int(1))), "!condition has no value");

  // sum of 0..9 skipping 5, stopping at 8
  auto loop =
      Block({Define("sum", handles::Int(), Int(0)),
             For(Define("i", handles::Int(), Int(0)), Cmp(logictoken::less, Get("i"), Int(10)), Inc("i"),
                 Block({If(Cmp(logictoken::equal, Get("i"), Int(5)), Continue()),
                        If(Cmp(logictoken::equal, Get("i"), Int(8)), Break()), Compound('+', Get("sum"), Get("i"))})),
             Get("sum")});
  // Adds 0+1+2+3+4+6+7 = 23: 5 is skipped by continue and 8 ends the loop before it is added. The
  // step must still run after continue, or i would stay at 5 and the loop would never finish.
  EXPECT_EQ(f.Text(loop), "<Qo.Int32>23");
  // The loop variable and the block's variables must be gone after the run, leaving no values in
  // the context.
  EXPECT_FALSE(f.content->GetQuiet("i"));
  EXPECT_TRUE(f.content->values().empty());

  // The condition is tested before the body, so the raise is never reached.
  EXPECT_EQ(f.Text(While(Bool(false), Raise(ErrorKind::Exception))), "<none>");
  // The body runs before its condition is tested, so n reaches 1 even though the condition is
  // false.
  EXPECT_EQ(f.Text(Block({Define("n", handles::Int(), Int(0)), DoWhile(Inc("n"), Bool(false)), Get("n")})),
            "<Qo.Int32>1");
  // For without initialiser, condition and step runs until return; a return passes up through if and loop.
  auto forever = Block({Define("k", handles::Int(), Int(0)),
                        For(nullptr, nullptr, nullptr,
                            Block({Inc("k"), If(Cmp(logictoken::equal, Get("k"), Int(4)), Return(Get("k")))}))});
  ValuePtr r = f.Run(forever);
  ASSERT_TRUE(r);
  // A return comes out as a record with breakBlock 10 that also carries the returned value. k is
  // stepped before the test, so the fourth pass returns 4.
  EXPECT_EQ(r->breakBlock, 10);
  EXPECT_EQ(r->value, core::Value(4));
  // A return without an expression still produces a record, typed void and holding null.
  ValuePtr bare = f.Run(Return());
  EXPECT_EQ(bare->type, handles::Void());
  EXPECT_TRUE(bare->value.IsNull());
  // A break outside any loop ends the enclosing blocks with a signal of no type.
  ValuePtr stray = f.Run(Block({Block({Break(), Int(1)}), Int(2)}));
  // Break is signalled with 2 where return uses 10. Neither the 1 nor the 2 after it in the two
  // blocks is evaluated.
  EXPECT_EQ(stray->breakBlock, 2);
  EXPECT_EQ(stray->type, nullptr);
}

TEST(Nodes, VariablesOfALoopBodyAreFreshEachIteration) {
  Fixture f;
  // Defining a name that still exists is an error, so the second iteration would fail if inner
  // survived the first. The sum is 0+1+2 = 3.
  auto body = Block({Define("inner", handles::Int(), Get("i")), Compound('+', Get("sum"), Get("inner"))});
  EXPECT_EQ(
      f.Text(Block({Define("sum", handles::Int(), Int(0)),
                    For(Define("i", handles::Int(), Int(0)), Cmp(logictoken::less, Get("i"), Int(3)), Inc("i"), body),
                    Get("sum")})),
      "<Qo.Int32>3");
}

TEST(Nodes, ForEachOverAList) {
  Fixture f;
  core::Value list = core::Value::MakeList();
  for (int i : {1, 2, 3}) list.AsList().push_back(core::Value(i));
  f.content->DefineAndSet("items", H(types::Object()), list);
  // The variable declared var takes its type from the elements. The break comes after the
  // addition, so 1 and 2 are counted and 3 is not, which gives 3.
  auto walk = Block(
      {Define("seen", handles::Int(), Int(0)),
       ForEach(Define("e", handles::Var()), Get("items"),
               Block({Compound('+', Get("seen"), Get("e")), If(Cmp(logictoken::equal, Get("e"), Int(2)), Break())})),
       Get("seen")});
  EXPECT_EQ(f.Text(walk), "<Qo.Int32>3");
  // The first part must be a definition node; reading an existing variable is refused, even with
  // no loop body.
  EXPECT_EQ(f.Text(ForEach(Get("items"), Get("items"), nullptr)), "!foreach needs a loop variable definition");
  EXPECT_EQ(f.Text(ForEach(Define("e", handles::Int()), Int(3), nullptr)),
            "!foreach over a value that is not enumerable");
}

TEST(Nodes, TryCatchThrow) {
  Fixture f;
  // Each clause pairs the definition of the exception variable with a body. The bodies store
  // different numbers, so the value of caught tells which clause ran. The same clause nodes are
  // reused in several trees.
  auto catchAll = std::make_pair(Define("e", H(types::Exception())), Set("caught", Int(1)));
  auto catchNull = std::make_pair(Define("e", H(types::NullReferenceException())), Set("caught", Int(2)));
  auto catchCast = std::make_pair(Define("e", H(types::InvalidCastException())), Set("caught", Int(3)));
  f.content->Define("caught", handles::Int());
  // A clause for the base Exception also catches the derived null reference error.
  f.Run(Try(Raise(ErrorKind::NullReference), {catchAll}));
  EXPECT_EQ(f.content->Get("caught")->value, core::Value(1));
  // Clauses are tried in order and the first match wins: the cast clause does not fit, the null
  // reference clause does, and the general one is not reached. With catchAll first the result
  // would be 1.
  f.Run(Try(Raise(ErrorKind::NullReference), {catchCast, catchNull, catchAll}));
  EXPECT_EQ(f.content->Get("caught")->value, core::Value(2));

  // No clause matches: the same error object leaves the try.
  try {
    // A thrown value that is not an exception becomes an error of the base Exception class, with
    // the value's type and text as message. The clause for the derived InvalidCastException
    // therefore does not match it.
    f.Run(Try(Throw(Str("x")), {catchCast}));
    ADD_FAILURE();
  } catch (const ScriptError& e) {
    EXPECT_EQ(e.message(), "<Qo.String>x");
    EXPECT_EQ(e.ErrorClass(), types::Exception());
  }
  // Throwing a caught exception object rethrows that very object.
  auto rethrow =
      Try(Raise(ErrorKind::InvalidCast, "bad"), {std::make_pair(Define("e", H(types::Exception())), Throw(Get("e")))});
  core::Value first;
  try {
    f.Run(rethrow);
  } catch (const ScriptError& e) {
    // The class remains InvalidCastException although the clause declared its variable as
    // Exception: the declared type does not relabel the object.
    EXPECT_EQ(e.ErrorClass(), types::InvalidCastException());
    EXPECT_EQ(e.message(), "bad");
    first = e.payload();
  }
  EXPECT_TRUE(first.IsObject());

  // Variables of the abandoned blocks are still there in the catch body, gone after the try.
  auto deep = Try(Block({Define("a", handles::Int(), Int(1)),
                         Block({Define("b", handles::Int(), Int(2)), Raise(ErrorKind::Exception)})}),
                  {std::make_pair(Define("e", H(types::Exception())), Define("b", handles::Int()))});
  // A separate context keeps whatever this failing run leaves behind away from the fixture's own
  // variables.
  QXqo_Content separate(&f.environment, true);
  try {
    deep->ComputeValue(separate);
    ADD_FAILURE();
  } catch (const ScriptError& e) {
    // The catch body defines b while the b of the abandoned inner block still exists, so it fails
    // with the message for "already defined". This is how the test sees that the blocks are not
    // yet unwound.
    EXPECT_EQ(e.message(), "已经定义过");
  }
  // Another new context, so the emptiness checks below see only what this tree leaves.
  QXqo_Content fresh(&f.environment, true);
  // The catch body can assign to a because that variable is removed only when the try ends.
  auto deepOk = Try(Block({Define("a", handles::Int(), Int(1)),
                           Block({Define("b", handles::Int(), Int(2)), Raise(ErrorKind::Exception)})}),
                    {std::make_pair(Define("e", H(types::Exception())), Set("a", Int(5)))});
  deepOk->ComputeValue(fresh);
  EXPECT_TRUE(fresh.values().empty());
  // The raise leaves two nested blocks without their normal exit, so the try has to restore the
  // expression stack as well as the variables.
  EXPECT_TRUE(fresh.stackExpr().empty());
  // Defining a and b again in the same context works only because the earlier ones are gone; a
  // leftover would make this throw.
  Block({Define("a", handles::Int()), Define("b", handles::Int())})->ComputeValue(fresh);
  EXPECT_EQ(fresh.Record(), 0u);
}

TEST(Nodes, ReturnBreakContinueInsideTryActOnTheEnclosingCode) {
  Fixture f;
  // A return inside a try returns from the method: the statement after the try does not run.
  ValuePtr r = f.Run(Block({Try(Return(Int(7)), {}), Int(8)}));
  ASSERT_TRUE(r);
  EXPECT_EQ(r->breakBlock, 10);
  EXPECT_EQ(r->value, core::Value(7));
  // ... and from a catch body.
  auto fromCatch = Block(
      {Try(Raise(ErrorKind::Exception), {std::make_pair(Define("e", H(types::Exception())), Return(Int(9)))}), Int(8)});
  EXPECT_EQ(f.Run(fromCatch)->value, core::Value(9));
  // A break inside a try leaves the loop.
  auto loop = Block(
      {Define("n", handles::Int(), Int(0)),
       While(Bool(true), Block({Inc("n"), Try(If(Cmp(logictoken::equal, Get("n"), Int(3)), Break()), {})})), Get("n")});
  // Only the break can end this loop, so if the try swallowed the signal it would run forever.
  EXPECT_EQ(f.Text(loop), "<Qo.Int32>3");
  // A continue inside a try skips the rest of the iteration.
  auto skip =
      Block({Define("n", handles::Int(), Int(0)), Define("odd", handles::Int(), Int(0)),
             While(Cmp(logictoken::less, Get("n"), Int(4)),
                   Block({Inc("n"), Try(If(Cmp(logictoken::equal, Op('%', Get("n"), Int(2)), Int(0)), Continue()), {}),
                          Inc("odd")})),
             Get("odd")});
  // n goes through 1, 2, 3 and 4; the even values continue before the last step, so odd counts 1
  // and 3 and ends at 2.
  EXPECT_EQ(f.Text(skip), "<Qo.Int32>2");
}

TEST(Operators, ShortCircuitAndComparisons) {
  Fixture f;
  int calls = 0;
  auto probe = [&](bool v) {
    // The node counts its own evaluations. calls is captured by reference and must outlive the
    // tree; v is captured by value because the parameter is gone by the time the node runs.
    return std::make_shared<Probe>([&calls, v](QXqo_Content&) {
      ++calls;
      return MakeValue(handles::Bool(), core::Value(v));
    });
  };
  EXPECT_EQ(f.Text(AndOr('|', Bool(true), probe(false))), "<Qo.Bool>True");
  EXPECT_EQ(f.Text(AndOr('&', Bool(false), probe(true))), "<Qo.Bool>False");
  // In both expressions the left operand settles the answer, so neither probe may have run.
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(f.Text(AndOr('|', Bool(false), probe(true))), "<Qo.Bool>True");
  EXPECT_EQ(f.Text(AndOr('&', Bool(true), probe(false))), "<Qo.Bool>False");
  // Now the left operand leaves the answer open, so each right operand is evaluated once.
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(f.Text(AndOr('&', Int(1), Bool(true))).substr(0, 1), "!");

  f.content->DefineAndSet("o", H(types::Object()), core::Value("thing"));
  f.content->DefineAndSet("nothing", H(types::Object()), core::Value());
  f.content->DefineAndSet("p", handles::Bool(), core::Value(true));
  f.content->DefineAndSet("q", handles::Bool(), core::Value(false));
  // Ordering against null gives a Bool with no value, neither True nor False, while equality with
  // null gives a real answer. In the conditional with a raise in its second branch, only the
  // chosen branch is evaluated.
  const std::pair<ExprPtr, const char*> cases[] = {
      {Cmp(logictoken::equal, Get("o"), Null()), "<Qo.Bool>False"},
      {Cmp(logictoken::equal, Get("nothing"), Null()), "<Qo.Bool>True"},
      {Cmp(logictoken::equal, Null(), Null()), "<Qo.Bool>True"},
      {Cmp(logictoken::less, Get("o"), Null()), "<Qo.Bool>"},
      {Cmp(logictoken::equal, Get("p"), Get("p")), "<Qo.Bool>True"},
      {Cmp(logictoken::not_equal, Get("p"), Get("q")), "<Qo.Bool>True"},
      {Cmp(logictoken::less, Get("p"), Get("q")), "!bool 不支持此运算符"},
      {Cond(Bool(true), Int(1), Raise(ErrorKind::Exception)), "<Qo.Int32>1"},
      {Cond(Int(1), Int(1), Int(2)), "!三元表达式要求条件为bool型"},
      {Not(Get("q")), "<Qo.Bool>True"},
      {Not(Int(1)), "!the operand of ! is not a bool"},
  };
  // The tree's own text is printed on a mismatch, since the cases have no names.
  for (const auto& [tree, expected] : cases) EXPECT_EQ(f.Text(tree), expected) << tree->ToString();
}

TEST(Operators, AssignmentsAndSteps) {
  Fixture f;
  QXqo_Content& c = *f.content;
  c.DefineAndSet("x", handles::Int(), core::Value(5));
  EXPECT_EQ(f.Text(Inc("x")), "<Qo.Int32>5");  // the value before the step
  EXPECT_EQ(c.Get("x")->value, core::Value(6));
  c.Define("y", handles::Int());
  // The step yields the old value, so y receives 6 while x drops to 5.
  f.Run(Set("y", Inc("x", '-')));
  EXPECT_EQ(c.Get("y")->value, core::Value(6));
  EXPECT_EQ(c.Get("x")->value, core::Value(5));
  // Negation produces a new value and must leave its operand alone.
  f.Run(Set("y", Neg(Get("x"))));
  EXPECT_EQ(c.Get("x")->value, core::Value(5));
  EXPECT_EQ(c.Get("y")->value, core::Value(-5));
  EXPECT_EQ(f.Text(Inc("undefined")), "!值undefined没有定义过");

  // A byte is held in an unsigned 32-bit payload, so the payload alone would accept more than 255.
  // The compound store converts the result back to the variable's declared type: 250 + 5 = 255
  // fits and stays a Byte.
  c.DefineAndSet("b", H(types::Byte()), core::Value(uint32_t{250}));
  f.Run(Compound('+', Get("b"), Int(5)));
  EXPECT_EQ(c.Get("b")->type, H(types::Byte()));
  EXPECT_EQ(c.Get("b")->value, core::Value(uint32_t{255}));
  // 255 + 1 does not fit a byte: an error, not a wrapped or out-of-range store.
  EXPECT_EQ(f.Text(Compound('+', Get("b"), Int(1))).substr(0, 1), "!");
  EXPECT_EQ(c.Get("b")->value, core::Value(uint32_t{255}));
  // A step has the same range check as a compound assignment, so 255 cannot be raised by one.
  EXPECT_EQ(f.Text(Inc("b")).substr(0, 1), "!");

  c.DefineAndSet("fl", H(types::Float()), core::Value(0.0f));
  f.Run(Set("fl", Int(3)));
  // The payload itself becomes a Float; the int 3 is not stored as it came.
  EXPECT_EQ(c.Get("fl")->value.kind(), core::Value::Kind::Float);
  EXPECT_EQ(f.Text(Set("a", Set("b", Int(1)))).substr(0, 1), "!");
  EXPECT_EQ(f.Text(Set("nowhere", Int(1))), "!值没有定义过nowhere");
  c.DefineAndSet("s", handles::String(), core::Value("a"));
  f.Run(Compound('+', Get("s"), Int(1)));
  EXPECT_EQ(c.Get("s")->value, core::Value("a1"));
  ValuePtr negated = f.Run(Not(Bool(true)));
  // A plain result must carry no signal, or the enclosing block would stop at it.
  EXPECT_EQ(negated->breakBlock, 0);
}

// Int steps and compound stores at the edges of the range fail and keep the variable, as every other type does.
TEST(Operators, IntStepsAtTheRangeEdges) {
  Fixture f;
  QXqo_Content& c = *f.content;
  c.DefineAndSet("top", handles::Int(), core::Value(INT32_MAX));
  c.DefineAndSet("bottom", handles::Int(), core::Value(INT32_MIN));
  EXPECT_EQ(f.Text(Inc("top")).substr(0, 1), "!");
  EXPECT_EQ(f.Text(Inc("bottom", '-')).substr(0, 1), "!");
  EXPECT_EQ(f.Text(Compound('+', Get("top"), Int(1))).substr(0, 1), "!");
  // Dividing the lowest int by -1 gives 2147483648, one more than an int can hold.
  EXPECT_EQ(f.Text(Compound('/', Get("bottom"), Int(-1))).substr(0, 1), "!");
  // Four operations have failed by now, and neither variable may have changed.
  EXPECT_EQ(c.Get("top")->value, core::Value(INT32_MAX));
  EXPECT_EQ(c.Get("bottom")->value, core::Value(INT32_MIN));
  // Large operands are fine as long as the result fits: INT32_MAX minus itself is 0.
  f.Run(Compound('-', Get("top"), Int(INT32_MAX)));
  EXPECT_EQ(c.Get("top")->value, core::Value(0));
  // A long variable stepped by an int stays long.
  c.DefineAndSet("wide", H(types::Long()), core::Value(int64_t{INT32_MAX}));
  f.Run(Inc("wide"));
  EXPECT_EQ(c.Get("wide")->type, H(types::Long()));
  EXPECT_EQ(c.Get("wide")->value, core::Value(int64_t{INT32_MAX} + 1));
}

// A variable node remembers where it found its variable; the same tree run where that place holds another
// variable, or nothing, still reads the right one.
TEST(Nodes, VariableReadsFollowTheirNameWhereverTheSlotIs) {
  Fixture f;
  QXqo_Content& c = *f.content;
  // The three nodes are built once and reused throughout, because the remembered place belongs to
  // the node.
  ExprPtr read = Get("v");
  ExprPtr step = Inc("v");
  ExprPtr store = Set("v", Int(7));
  c.DepthAdd();
  c.DefineAndSet("v", handles::Int(), core::Value(1));
  EXPECT_EQ(f.Text(read), "<Qo.Int32>1");
  f.Run(step);
  c.DepthRemove();
  // The new scope replaces the one just removed, and defining other first moves v one place
  // further along.
  c.DepthAdd();
  c.DefineAndSet("other", handles::String(), core::Value("x"));  // now where v was
  c.DefineAndSet("v", handles::Int(), core::Value(10));
  EXPECT_EQ(f.Text(read), "<Qo.Int32>10");
  f.Run(step);
  f.Run(store);
  // A write through the remembered place would have landed in other, so its text must be intact. v
  // went from 10 to 11 by the step and then to 7 by the store.
  EXPECT_EQ(c.Get("other")->value, core::Value("x"));
  EXPECT_EQ(c.Get("v")->value, core::Value(7));
  c.DepthRemove();
  // With the scope gone, each node has to report the name as undefined instead of using the place
  // it found earlier. The store words its message differently from the read and the step.
  EXPECT_EQ(f.Text(read), "!值v没有定义过");
  EXPECT_EQ(f.Text(step), "!值v没有定义过");
  EXPECT_EQ(f.Text(store), "!值没有定义过v");
}

TEST(BuiltinTypes, StringNullBoolVar) {
  Fixture f;
  f.content->DefineAndSet("ns", handles::String(), core::Value());
  f.content->DefineAndSet("v", handles::Var(), core::Value());
  // Null is treated by how it is written: a string variable holding null concatenates as empty
  // text, while the null literal contributes the word "null". With null on the left and a string
  // on the right, even - concatenates. A bare "!" accepts any error; longer expectations are
  // compared in full.
  const std::pair<ExprPtr, const char*> cases[] = {
      {Op('+', Str("a"), Int(1)), "<Qo.String>a1"},
      {Op('+', Str("a"), Null()), "<Qo.String>anull"},
      {Op('+', Str("a"), Bool(true)), "<Qo.String>aTrue"},
      {Op('+', Get("ns"), Str("b")), "<Qo.String>b"},
      {Op('+', Str("a"), Dbl(0.5)), "<Qo.String>a0.5"},
      {Op('+', Str("c"), Num(types::Char(), core::Value(uint32_t{'d'}))), "<Qo.String>cd"},
      {Op('-', Str("a"), Str("b")), "!"},
      {Op('*', Str("a"), Int(2)), "!"},
      {Cmp(logictoken::less, Str("a"), Str("b")), "!"},
      {Cmp(logictoken::equal, Str("ab"), Str("ab")), "<Qo.Bool>True"},
      {Cmp(logictoken::not_equal, Str("ab"), Str("ab")), "<Qo.Bool>False"},
      {Cmp(logictoken::equal, Str("a"), Int(1)), "!a string compares only with a string"},
      {Op('+', Null(), Str("x")), "<Qo.String>nullx"},
      {Op('-', Null(), Str("x")), "<Qo.String>nullx"},
      {Op('+', Null(), Int(1)), "!"},
      {Op('+', Null(), Null()), "!"},
      {Op('+', Bool(true), Int(1)), "!"},
      {Op('+', Get("v"), Int(1)), "!"},
      {Cmp(logictoken::equal, Get("v"), Null()), "<Qo.Bool>True"},
  };
  for (const auto& [tree, expected] : cases) {
    std::string got = f.Text(tree);
    if (std::string(expected) == "!") {
      EXPECT_EQ(got.substr(0, 1), "!") << got;
    } else {
      EXPECT_EQ(got, expected);
    }
  }
  IQXqo_Type* text = f.environment.GetTypeByKeyword("string");
  // Text is not parsed as a number: "5" to int gives null rather than 5, and the object target
  // below keeps the string.
  EXPECT_TRUE(text->ConvertTo(*f.content, core::Value("5"), handles::Int()).IsNull());
  EXPECT_EQ(text->ConvertTo(*f.content, core::Value("5"), handles::Object()), core::Value("5"));
  EXPECT_TRUE(text->ConvertTo(*f.content, core::Value("5"), handles::Void()).IsNull());
  EXPECT_EQ(f.environment.GetTypeByKeyword("bool")->DefValue(), core::Value(false));
  // Unlike string, bool refuses conversion to object with an error.
  EXPECT_THROW(f.environment.GetTypeByKeyword("bool")->ConvertTo(*f.content, core::Value(true), handles::Object()),
               ScriptError);
  EXPECT_EQ(MakeStringConstant("ab")->ToString(), "String|ab");
  EXPECT_EQ(std::make_shared<QXqo_Value_Null>()->ToString(), "<unknown> null");
  // Every evaluation of a constant gives a record of its own.
  ExprPtr one = Int(1);
  ValuePtr a = f.Run(one), b = f.Run(one);
  // The caller may change the record it receives. If both runs shared one, writing 5 into a would
  // alter the constant in the tree and the last run would give 5.
  EXPECT_NE(a.get(), b.get());
  a->value = core::Value(5);
  EXPECT_EQ(f.Run(one)->value, core::Value(1));
}

TEST(Functions, Trace) {
  Fixture f;
  f.Run(Call("trace", {}));
  f.Run(Call("trace", {Int(1), Null(), Str("a")}));
  f.Run(Call("trace", {Bool(true), Bool(false), Dbl(2.5), Num(types::Char(), core::Value(uint32_t{'z'}))}));
  // Arguments are joined by commas without spaces; null appears as a word, and a char as its
  // letter rather than its code. A call without arguments still logs a line.
  EXPECT_EQ(f.logger->lines, (std::vector<std::string>{"I:trace:", "I:trace:1,null,a", "I:trace:True,False,2.5,z"}));
  EXPECT_EQ(f.Run(Call("trace", {}))->type, handles::Void());
  EXPECT_EQ(f.Text(Call("missing", {})), "!找不到函数:missing");
}

TEST(Functions, NativeFunctionWithDefaults) {
  Fixture f;
  NativeMethod add;
  add.name = "Add";
  add.returnType = types::Int();
  // The first parameter is required; the second is optional and falls back to 10, so Add(1) gives
  // 11.
  add.parameters = {{types::Int(), false, {}}, {types::Int(), true, core::Value(10)}};
  add.invoke = [](std::span<const core::Value> a) { return core::Value(a[0].AsInt32() + a[1].AsInt32()); };
  f.environment.RegFunction(std::make_shared<RegHelper_Function>(add));
  EXPECT_EQ(f.Text(Call("Add", {Int(1)})), "<Qo.Int32>11");
  // Arguments beyond the declared parameters are ignored: 1 + 2 = 3, and the third plays no part.
  EXPECT_EQ(f.Text(Call("Add", {Int(1), Int(2), Int(3)})), "<Qo.Int32>3");
  EXPECT_EQ(f.Text(Call("Add", {Dbl(1.9), Int(2)})), "<Qo.Int32>3");  // converted by the double's rules
  // The first parameter has no default, so leaving it out is an error.
  EXPECT_EQ(f.Text(Call("Add", {})).substr(0, 1), "!");
  NativeMethod nothing;
  nothing.name = "Nothing";
  // Returns 1 although no return type is set; the call must drop that value and report void with
  // null.
  nothing.invoke = [](std::span<const core::Value>) { return core::Value(1); };
  // The second argument replaces the method's own name, so scripts call it as Quiet.
  f.environment.RegFunction(std::make_shared<RegHelper_Function>(nothing, "Quiet"));
  ValuePtr r = f.Run(Call("Quiet", {}));
  EXPECT_EQ(r->type, handles::Void());
  EXPECT_TRUE(r->value.IsNull());
}

}  // namespace
}  // namespace script::test
