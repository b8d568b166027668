#include "platform/worker_thread.h"

#include <windows.h>

namespace tovak {

// FreeLibrary runs the module's destructors under the loader lock, and a
// thread cannot end without that lock. So the thread does not end by itself:
// when its work has returned it signals `finished` and waits in the same
// system call, and whoever joins it ends it with ExitThread queued as an APC.
// From the signal on, the thread runs system code only, so the module can be
// unloaded under it; its ExitThread then completes once the lock is free.
struct WorkerThread::State {
  HANDLE thread = nullptr;
  HANDLE finished = nullptr;  // manual reset
  std::function<void()> work;
};

namespace {

DWORD WINAPI RunWork(void* raw) {
  auto* state = static_cast<WorkerThread::State*>(raw);
  state->work();
  state->work = nullptr;
  const HANDLE finished = state->finished;  // `state` may be gone once signalled
  // The current process's handle is never signalled while the process runs;
  // the wait ends only in the APC. An APC of someone else's returns here,
  // and the thread parks again.
  DWORD waited;
  do {
    waited = SignalObjectAndWait(finished, GetCurrentProcess(), INFINITE, TRUE);
  } while (waited == WAIT_IO_COMPLETION);
  // The park failed: end the ordinary way, which the module still being
  // loaded (no join has begun) allows.
  SetEvent(finished);
  return 0;
}

// ExitThread of the system, as an APC: the thread never returns into this
// module. Its signature differs from an APC's only in the width of the
// argument, which is passed in a register.
PAPCFUNC EndThreadApc() { return reinterpret_cast<PAPCFUNC>(reinterpret_cast<void (*)()>(&ExitThread)); }

void Close(WorkerThread::State& state) {
  CloseHandle(state.thread);
  CloseHandle(state.finished);
  state.thread = nullptr;
  state.finished = nullptr;
}

}  // namespace

WorkerThread::WorkerThread() : state_(std::make_unique<State>()) {}

WorkerThread::~WorkerThread() {
  if (Running()) LetGoWhileUnloading();
}

bool WorkerThread::Start(std::function<void()> work) {
  state_->finished = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  if (!state_->finished) return false;
  state_->work = std::move(work);
  state_->thread = CreateThread(nullptr, 0, &RunWork, state_.get(), 0, nullptr);
  if (!state_->thread) {
    state_->work = nullptr;
    CloseHandle(state_->finished);
    state_->finished = nullptr;
    return false;
  }
  return true;
}

bool WorkerThread::Running() const { return state_->thread != nullptr; }

void WorkerThread::Join() {
  WaitForSingleObject(state_->finished, INFINITE);
  QueueUserAPC(EndThreadApc(), state_->thread, 0);
  WaitForSingleObject(state_->thread, INFINITE);
  Close(*state_);
}

void WorkerThread::LetGoWhileUnloading() {
  // At process exit the system has already ended the thread, and `finished`
  // may never come: its handle counts as well.
  const HANDLE either[2] = {state_->finished, state_->thread};
  WaitForMultipleObjects(2, either, FALSE, INFINITE);
  QueueUserAPC(EndThreadApc(), state_->thread, 0);
  Close(*state_);
}

}  // namespace tovak
