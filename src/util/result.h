#pragma once
// A value or an error: the return type of every operation that can fail. A
// result is never dropped unseen: a caller handles it or discards it with
// (void) and a word on why.
#include <cassert>
#include <string>
#include <utility>
#include <variant>

namespace tolva {

template <class E>
struct Err {
  E error;
};

template <class E>
Err<std::decay_t<E>> make_err(E&& e) {
  return {std::forward<E>(e)};
}

template <class T, class E = std::string>
class [[nodiscard]] Result {
 public:
  Result(T value) : v_(std::in_place_index<0>, std::move(value)) {}
  template <class E2>
  Result(Err<E2> e) : v_(std::in_place_index<1>, E(std::move(e.error))) {}

  bool ok() const { return v_.index() == 0; }
  explicit operator bool() const { return ok(); }
  T& value() & {
    assert(ok());
    return std::get<0>(v_);
  }
  const T& value() const& {
    assert(ok());
    return std::get<0>(v_);
  }
  T&& value() && {
    assert(ok());
    return std::get<0>(std::move(v_));
  }
  T* operator->() { return &value(); }
  const T* operator->() const { return &value(); }
  T& operator*() & { return value(); }
  const T& operator*() const& { return value(); }
  const E& error() const& {
    assert(!ok());
    return std::get<1>(v_);
  }
  E&& error() && {
    assert(!ok());
    return std::get<1>(std::move(v_));
  }

 private:
  std::variant<T, E> v_;
};

// Result<void, E>: success carries nothing.
template <class E>
class [[nodiscard]] Result<void, E> {
 public:
  Result() = default;
  template <class E2>
  Result(Err<E2> e) : err_(E(std::move(e.error))), failed_(true) {}

  bool ok() const { return !failed_; }
  explicit operator bool() const { return ok(); }
  const E& error() const& {
    assert(failed_);
    return err_;
  }
  E&& error() && {
    assert(failed_);
    return std::move(err_);
  }

 private:
  E err_{};
  bool failed_ = false;
};

}  // namespace tolva

// Error forwarding for functions that return a Result with the same error
// type. TOLVA_TRY(name, expr) declares `name` as the value of the Result
// `expr` and returns its error from the enclosing function instead, when it
// holds one; TOLVA_RETURN_IF_ERROR(expr) does the same without keeping the
// value.
#define TOLVA_TRY(name, ...)                                                      \
  auto name##_result = (__VA_ARGS__);                                             \
  if (!name##_result) return ::tolva::make_err(std::move(name##_result).error()); \
  auto name = std::move(name##_result).value()

#define TOLVA_RETURN_IF_ERROR(...)                                \
  do {                                                            \
    if (auto tolva_result_ = (__VA_ARGS__); !tolva_result_)       \
      return ::tolva::make_err(std::move(tolva_result_).error()); \
  } while (false)
