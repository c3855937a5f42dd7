// Int and double arithmetic through the operator nodes (a counting loop as scripts write it), next to the same
// loop in plain C++ as the floor to watch the interpreter's overhead against.
#include <benchmark/benchmark.h>

#include <cmath>

#include "script/Content.h"
#include "script/Environment.h"
#include "script/Nodes.h"
#include "script/OperatorNodes.h"
#include "script/ValueNodes.h"

namespace {

using namespace script;

// Children are appended in the order given, and their position decides their role, as with the
// define, condition, step and body of the loop below. The node comes back with its own type, so
// calls can be nested.
template <typename T>
std::shared_ptr<T> With(std::shared_ptr<T> node, std::initializer_list<ExprPtr> children) {
  for (const ExprPtr& child : children) node->children.push_back(child);
  return node;
}
ExprPtr Get(const char* name) {
  return std::make_shared<QXqo_Expression_GetValue>(name);
}
// The order matters for '-' and '%': a is the left operand and b the right.
ExprPtr Op(char op, ExprPtr a, ExprPtr b) {
  return With(std::make_shared<QXqo_Expression_Math2Value>(op), {a, b});
}

// The script loops, the native loops and the item counts share this number, so their items per
// second compare directly.
constexpr int kIterations = 10000;

// for (int i = 0; i < N; i++) { sum += i * 3 % 7 - 1; }  with sum and the constants of type T
ExprPtr Loop(TypeHandle type, core::Value zero, ExprPtr three, ExprPtr seven, ExprPtr one) {
  // sum is defined in the block, outside the loop, so the final Get can still read it when the
  // loop has ended.
  auto defineSum = std::make_shared<QXqo_Expression_Define>("sum", type);
  defineSum->children.push_back(std::make_shared<QXqo_Value_Value>(type, zero));
  auto defineI = std::make_shared<QXqo_Expression_Define>("i", handles::Int());
  defineI->children.push_back(MakeIntConstant(0));
  auto condition = With(std::make_shared<QXqo_Expression_Math2ValueLogic>(logictoken::less),
                        {Get("i"), MakeIntConstant(kIterations)});
  auto step = std::make_shared<QXqo_Expression_SelfOp>("i", '+');
  // The nesting spells out the precedence: ((i * three) % seven) - one. In the int loop, i = 5
  // gives 15 % 7 - 1 = 0.
  auto body = With(std::make_shared<QXqo_Expression_SelfOpWithValue>('+'),
                   {Get("sum"), Op('-', Op('%', Op('*', Get("i"), three), seven), one)});
  auto loop = With(std::make_shared<QXqo_Expression_LoopFor>(), {defineI, condition, step, body});
  return With(std::make_shared<QXqo_Expression_Block>(), {defineSum, loop, Get("sum")});
}

void BM_ScriptIntLoop(benchmark::State& state) {
  QXqo_Environment environment;
  // The tree is built once, outside the timed loop, so only its evaluation is measured.
  ExprPtr tree = Loop(handles::Int(), core::Value(0), MakeIntConstant(3), MakeIntConstant(7), MakeIntConstant(1));
  for (auto _ : state) {
    // Each run gets a new content, so sum and i are defined afresh.
    QXqo_Content content(&environment);
    benchmark::DoNotOptimize(tree->ComputeValue(content));
  }
  state.SetItemsProcessed(state.iterations() * kIterations);
}
BENCHMARK(BM_ScriptIntLoop);

void BM_ScriptDoubleLoop(benchmark::State& state) {
  QXqo_Environment environment;
  TypeHandle dbl = QXType::Of(types::Double());
  // i stays an int here, so the product mixes int and double: i = 3 gives 10.5, the remainder by
  // 7.25 is 3.25, and 2.25 is added.
  ExprPtr tree =
      Loop(dbl, core::Value(0.0), MakeDoubleConstant(3.5), MakeDoubleConstant(7.25), MakeDoubleConstant(1.0));
  for (auto _ : state) {
    QXqo_Content content(&environment);
    benchmark::DoNotOptimize(tree->ComputeValue(content));
  }
  state.SetItemsProcessed(state.iterations() * kIterations);
}
BENCHMARK(BM_ScriptDoubleLoop);

void BM_NativeIntLoop(benchmark::State& state) {
  for (auto _ : state) {
    int sum = 0;
    for (int i = 0; i < kIterations; ++i) {
      // This forces the compiler to produce each i, so it cannot work the whole loop out in
      // advance.
      benchmark::DoNotOptimize(i);
      sum += i * 3 % 7 - 1;
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * kIterations);
}
BENCHMARK(BM_NativeIntLoop);

void BM_NativeDoubleLoop(benchmark::State& state) {
  for (auto _ : state) {
    double sum = 0;
    for (int i = 0; i < kIterations; ++i) {
      benchmark::DoNotOptimize(i);
      // C++ has no % for doubles, hence fmod. The constants must stay equal to those of the
      // script's double loop.
      sum += std::fmod(i * 3.5, 7.25) - 1.0;
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * kIterations);
}
BENCHMARK(BM_NativeDoubleLoop);

}  // namespace
