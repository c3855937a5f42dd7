// Result<T>: a value or a failure message, for everything that can fail on outside input.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>

namespace core {

// A failure message on its way into any Result<T>: `return core::Fail("bad header");`.
struct Failure {
  std::string message;
};

inline Failure Fail(std::string message) {
  return Failure{std::move(message)};
}

namespace detail {
// Ends the process instead of throwing, so callers must test ok() before reading a value that may
// be missing.
[[noreturn]] inline void ResultAccessFailed(const std::string& message) {
  std::fprintf(stderr, "Result accessed without a value: %s\n", message.c_str());
  std::abort();
}
}  // namespace detail

template <typename T>
class [[nodiscard]] Result {
 public:
  static_assert(!std::is_reference_v<T>, "Result holds values, not references");
  using value_type = T;

  Result(const T& value) : state_(std::in_place_index<0>, value) {}
  Result(T&& value) : state_(std::in_place_index<0>, std::move(value)) {}
  // Alternatives are picked by index because T may itself be std::string, which makes the
  // variant's two types the same.
  Result(Failure failure) : state_(std::in_place_index<1>, std::move(failure.message)) {}
  // Lets a function returning Result<std::string> write `return "abc";` by building the T in
  // place. The exclusions leave T, Failure and Result<T> arguments to the other constructors, so a
  // Failure never becomes a value even when T could be built from one.
  template <typename U>
  requires(std::is_constructible_v<T, U&&> && !std::is_same_v<std::remove_cvref_t<U>, T> &&
           !std::is_same_v<std::remove_cvref_t<U>, Failure> && !std::is_same_v<std::remove_cvref_t<U>, Result<T>>)
      Result(U&& value)
      : state_(std::in_place_index<0>, std::forward<U>(value)) {}

  static Result Ok(T value) { return Result(std::move(value)); }
  static Result Fail(std::string message) { return Result(Failure{std::move(message)}); }

  bool ok() const { return state_.index() == 0; }
  // Tests success, not content: a Result<bool> holding false still converts to true.
  explicit operator bool() const { return ok(); }

  T& value() & {
    Check();
    return std::get<0>(state_);
  }
  const T& value() const& {
    Check();
    return std::get<0>(state_);
  }
  // Lets the value be moved out of a temporary Result. The reference dies with that temporary, so
  // store it as a T.
  T&& value() && {
    Check();
    return std::get<0>(std::move(state_));
  }
  T& operator*() & { return value(); }
  const T& operator*() const& { return value(); }
  T* operator->() { return &value(); }
  const T* operator->() const { return &value(); }

  template <typename U>
  T value_or(U&& fallback) const& {
    return ok() ? std::get<0>(state_) : static_cast<T>(std::forward<U>(fallback));
  }
  // Moves the held value out, so a move-only T works here, whereas the const overload copies.
  template <typename U>
  T value_or(U&& fallback) && {
    return ok() ? std::get<0>(std::move(state_)) : static_cast<T>(std::forward<U>(fallback));
  }

  // The failure message; empty when ok().
  const std::string& error() const {
    // The function returns a reference, so the success case needs a string that outlives the call.
    static const std::string kNone;
    return ok() ? kNone : std::get<1>(state_);
  }

 private:
  void Check() const {
    if (!ok()) detail::ResultAccessFailed(std::get<1>(state_));
  }
  std::variant<T, std::string> state_;
};

template <>
class [[nodiscard]] Result<void> {
 public:
  // Success carries no data, so a default-constructed Result<void> is ok.
  Result() = default;
  Result(Failure failure) : failed_(true), message_(std::move(failure.message)) {}

  static Result Ok() { return Result(); }
  static Result Fail(std::string message) { return Result(Failure{std::move(message)}); }

  bool ok() const { return !failed_; }
  explicit operator bool() const { return ok(); }
  void value() const {
    if (failed_) detail::ResultAccessFailed(message_);
  }
  const std::string& error() const { return message_; }

 private:
  bool failed_ = false;
  std::string message_;
};

using Status = Result<void>;

inline Status OkStatus() {
  return Status();
}

}  // namespace core
