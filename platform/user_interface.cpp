/*
 * Keeps one process-wide UserInterface behind a mutex, creating the system default on first use
 * and letting another be swapped in and the old one handed back.
 */
#include "platform/user_interface.h"

#include <mutex>

#include "platform/paths.h"

namespace tovak {

namespace {
std::mutex gInterfaceMutex;
std::unique_ptr<UserInterface> gInterface;
}  // namespace

UserInterface& CurrentUserInterface() {
  std::lock_guard<std::mutex> lock(gInterfaceMutex);
  if (!gInterface) gInterface = MakePlatformUserInterface();
  return *gInterface;
}

std::unique_ptr<UserInterface> SetUserInterface(std::unique_ptr<UserInterface> ui) {
  std::lock_guard<std::mutex> lock(gInterfaceMutex);
  if (!ui) ui = MakePlatformUserInterface();
  // The caller now owns the old implementation, so a reference taken earlier from
  // CurrentUserInterface dies with it.
  std::swap(ui, gInterface);
  return ui;
}

bool LocateChoiceAccepted(const LocateRequest& request, const std::string& chosenPath) {
  return !chosenPath.empty() && FileNamePart(chosenPath) == request.expectedName;
}

}  // namespace tovak
