// The arguments of a call made later (a delayed member call), held inline: recording one allocates nothing.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <initializer_list>
#include <span>
#include <vector>

#include "core/Value.h"

namespace core {

class CallArguments {
 public:
  static constexpr size_t kCapacity = 10;

  CallArguments() = default;
  CallArguments(std::initializer_list<Value> values)
      : CallArguments(std::span<const Value>(values.begin(), values.size())) {}
  CallArguments(std::span<const Value> values) : size_(values.size()) {
    std::copy_n(values.begin(), std::min(size_, kCapacity), values_.begin());
  }
  CallArguments(const std::vector<Value>& values) : CallArguments(std::span<const Value>(values)) {}

  // How many were given: past the capacity only the first ones are kept, and callers refuse such a call.
  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  std::span<const Value> values() const { return {values_.data(), std::min(size_, kCapacity)}; }

 private:
  std::array<Value, kCapacity> values_;
  size_t size_ = 0;
};

}  // namespace core
