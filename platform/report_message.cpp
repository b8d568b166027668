#include "platform/report_message.h"

#include <atomic>

namespace tovak {

namespace {
// Written by the host's thread, read by the export worker's messages.
std::atomic<WindowHandle> defaultOwner{nullptr};
}  // namespace

void SetDefaultMessageOwner(WindowHandle owner) { defaultOwner = owner; }

void ReportMessage(WindowHandle owner, const std::string& text, const std::string& caption, MessageIcon icon) {
  CurrentUserInterface().ShowMessage(owner ? owner : defaultOwner.load(), text, caption, icon);
}

}  // namespace tovak
