/*
 * Checks TSimpleThread and TProcessThread. An error thrown in the thread reaches the waiting
 * caller once, as a plain Exception. Destructors wait for the thread and swallow its failure, a
 * running thread lowers WorkerThreadCount, and a TProcessThread's destructor asks it to stop.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "base/Exceptions.h"
#include "base/multicore/MultiCoreProcessing.h"
#include "base/multicore/SimpleThread.h"

using namespace pixtrel;

TEST(SimpleThread, ErrorIsRaisedOnceByTheWaitAsPlainException) {
  int value = 0;
  TSimpleThread thread(
      [](TSimpleThread&, void* data) {
        *static_cast<int*>(data) = 7;
        throw EInOutError("Read less than expected");
      },
      &value);
  try {
    thread.WaitForAndCheck();
    FAIL() << "no exception";
  } catch (const EInOutError&) {
    FAIL() << "the class must not cross the thread";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "Read less than expected");
  }
  EXPECT_EQ(value, 7);
  // The first wait took the stored error, so waiting again raises nothing.
  EXPECT_NO_THROW(thread.WaitForAndCheck());  // the message was taken
}

TEST(SimpleThread, DestructorWaitsAndNeverThrows) {
  std::atomic<bool> ran{false};
  {
    // A non-standard thrown value must not escape this thread's destructor.
    TSimpleThread failing([&](TSimpleThread&, void*) { throw 1; }, nullptr);
    TSimpleThread slow(
        [&](TSimpleThread&, void*) {
          std::this_thread::sleep_for(std::chrono::milliseconds(20));
          ran = true;
        },
        nullptr);
    // Destroyed right after construction: both really run before they are torn down.
  }
  EXPECT_TRUE(ran.load());
  EXPECT_EQ(LiveThreadCount(), 0);
}

TEST(SimpleThread, LiveThreadReducesSplitsWhileRunning) {
  ProcessorCountOverride cpus(4);
  std::atomic<bool> release{false};
  TSimpleThread background(
      [&](TSimpleThread&, void*) {
        while (!release) std::this_thread::yield();
      },
      nullptr);
  // The background thread counts as live, so four processors leave a split of 3; after the wait it
  // is 4 again.
  EXPECT_EQ(WorkerThreadCount(1, 16), 3);
  release = true;
  background.WaitForAndCheck();
  EXPECT_EQ(WorkerThreadCount(1, 16), 4);
}

TEST(ProcessThread, StopsOnRequestAndHandsItsErrorToTheWait) {
  std::atomic<int> loops{0};
  {
    TProcessThread worker([&](TProcessThread& self) {
      while (!self.Terminated()) ++loops;
    });
    while (loops.load() == 0) std::this_thread::yield();
  }  // the destructor asks it to stop and waits
  EXPECT_GT(loops.load(), 0);
  TProcessThread failing([](TProcessThread&) { throw EAbort(); });
  // TProcessThread::WaitFor rethrows EAbort with its own class, unlike the plain Exception that
  // TSimpleThread's wait gives.
  EXPECT_THROW(failing.WaitFor(), EAbort);
  EXPECT_TRUE(failing.Finished());
}
