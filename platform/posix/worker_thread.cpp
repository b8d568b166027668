#include "platform/worker_thread.h"

#include <system_error>
#include <thread>

namespace tovak {

// dlclose() does not hold a lock that an ending thread needs, so letting go
// during an unload is an ordinary join.
struct WorkerThread::State {
  std::thread thread;
};

WorkerThread::WorkerThread() : state_(std::make_unique<State>()) {}

WorkerThread::~WorkerThread() {
  if (Running()) LetGoWhileUnloading();
}

bool WorkerThread::Start(std::function<void()> work) {
  try {
    state_->thread = std::thread(std::move(work));
  } catch (const std::system_error&) {
    return false;
  }
  return true;
}

bool WorkerThread::Running() const { return state_->thread.joinable(); }

void WorkerThread::Join() { state_->thread.join(); }

void WorkerThread::LetGoWhileUnloading() { state_->thread.join(); }

}  // namespace tovak
