#include "plugin/slot_guard.h"

#include <new>

#include "platform/report_message.h"

namespace tovak {

std::string DescribeException(std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::bad_alloc&) {
    return "out of memory";
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "an unknown error";
  }
}

std::string SlotFailureText(const char* operation, std::exception_ptr error) {
  return std::string(operation) + " stopped on an internal error: " + DescribeException(error) + ".";
}

void ReportSlotFailure(const char* operation, const char* caption, std::exception_ptr error) noexcept {
  try {
    ReportMessage(nullptr, SlotFailureText(operation, error), caption, MessageIcon::Error);
  } catch (...) {
    // Out of memory or a broken user interface: there is no way left to
    // tell the user, and the slot's failure answer still reaches the host.
  }
}

}  // namespace tovak
