// Keeps C++ exceptions inside the library. The host calls the slots through
// a C table and cannot catch anything, so every slot that does real work runs
// its body through GuardSlot: whatever the body throws becomes the slot's
// failure answer, and the user is told what stopped the operation.
#pragma once
#include <cstdint>
#include <exception>
#include <string>
#include <utility>

namespace tovak {

// Status of an export whose writer threw instead of answering.
inline constexpr int32_t kStatusInternalError = -991;

// What the user reads about an exception: its own text, "out of memory" for
// std::bad_alloc, a plain phrase for anything that is not a std::exception.
std::string DescribeException(std::exception_ptr error);

// "<operation> stopped on an internal error: <what>."
std::string SlotFailureText(const char* operation, std::exception_ptr error);

// Tells the user that `operation` ("The import") stopped on `error`, under
// `caption`. Never throws: when even that fails, nothing is shown.
void ReportSlotFailure(const char* operation, const char* caption, std::exception_ptr error) noexcept;

template <typename Result, typename Body>
Result GuardSlot(const char* operation, const char* caption, Result failure, Body&& body) noexcept {
  try {
    return std::forward<Body>(body)();
  } catch (...) {
    ReportSlotFailure(operation, caption, std::current_exception());
    return failure;
  }
}

// The same for a slot that answers nothing.
template <typename Body>
void GuardSlot(const char* operation, const char* caption, Body&& body) noexcept {
  try {
    std::forward<Body>(body)();
  } catch (...) {
    ReportSlotFailure(operation, caption, std::current_exception());
  }
}

}  // namespace tovak
