#pragma once
// Two small thread classes beside the block framework. TSimpleThread runs one callable in the
// background and hands its error to the thread that waits for it; TProcessThread runs one method
// for a preview dialog or a background painter and can be asked to stop.
#include <atomic>
#include <exception>
#include <functional>
#include <string>
#include <thread>

namespace pixtrel {

class TSimpleThread {
public:
  using TProc = std::function<void(TSimpleThread& thread, void* data)>;

  // Starts the thread at once; counts in LiveThreadCount until its work is done.
  TSimpleThread(TProc proc, void* data);
  // Waits for the end of the run; an error still pending is dropped (never thrown here).
  ~TSimpleThread();
  TSimpleThread(const TSimpleThread&) = delete;
  TSimpleThread& operator=(const TSimpleThread&) = delete;

  // Waits for the end of the run; raises Exception with the message of the error the work
  // threw, once (the message is cleared).
  void WaitForAndCheck();

  bool Started() const { return started_.load(); }

private:
  void Execute();
  void Join();

  TProc proc_;
  void* data_;
  std::atomic<bool> started_{false};
  bool failed_ = false;       // written by the thread, read after the join
  std::string errorMessage_;  // likewise
  std::thread thread_;
};

class TProcessThread {
public:
  using TMethod = std::function<void(TProcessThread& thread)>;

  // Starts the thread at once; it is not counted in LiveThreadCount.
  explicit TProcessThread(TMethod method);
  // Asks the method to stop (Terminated) and waits for it; never throws.
  ~TProcessThread();
  TProcessThread(const TProcessThread&) = delete;
  TProcessThread& operator=(const TProcessThread&) = delete;

  void Terminate() { terminated_.store(true); }
  bool Terminated() const { return terminated_.load(); }
  bool Finished() const { return finished_.load(); }

  // Waits for the end of the run and raises again whatever the method threw.
  void WaitFor();

private:
  void Execute();

  TMethod method_;
  std::atomic<bool> terminated_{false};
  std::atomic<bool> finished_{false};
  std::exception_ptr failure_;
  std::thread thread_;
};

}  // namespace pixtrel
