// A thread that runs one piece of work in the background, and can be let go
// while the module that holds its code is being unloaded.
#pragma once
#include <functional>
#include <memory>

namespace tovak {

class WorkerThread {
 public:
  WorkerThread();
  ~WorkerThread();  // lets a thread still running go as LetGoWhileUnloading does
  WorkerThread(const WorkerThread&) = delete;
  WorkerThread& operator=(const WorkerThread&) = delete;

  // Starts `work` on a new thread; false when the system gives none. One
  // thread at a time: Start is only called when Running() is false.
  bool Start(std::function<void()> work);

  // Started and not yet joined or let go.
  bool Running() const;

  // Waits until the work has returned and the thread is gone.
  void Join();

  // Waits until the work has returned; the thread itself may end only after
  // this module's code is gone. Called while the module is being unloaded,
  // where a system that unloads under a lock (Windows) cannot wait for a
  // thread to end: that ending needs the same lock. After the work returns
  // the thread runs none of this module's code again.
  void LetGoWhileUnloading();

  struct State;

 private:
  std::unique_ptr<State> state_;
};

}  // namespace tovak
