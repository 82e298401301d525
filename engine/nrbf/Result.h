#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <utility>

namespace nrbf {

// Why a stream was refused: the byte offset where the fault was found and what it is.
struct ReadError {
  size_t offset = 0;
  std::string message;
  std::string Describe() const { return "byte " + std::to_string(offset) + ": " + message; }
};

// A value or the error that stopped it. No exceptions: callers test it like an optional.
template <class T>
struct Result {
  std::optional<T> value;
  ReadError error;

  Result(T v) : value(std::move(v)) {}  // NOLINT: implicit, so `return doc;` works
  Result(ReadError e) : error(std::move(e)) {}  // NOLINT

  explicit operator bool() const { return value.has_value(); }
  T& operator*() { return *value; }
  const T& operator*() const { return *value; }
  T* operator->() { return &*value; }
  const T* operator->() const { return &*value; }
};

}  // namespace nrbf
