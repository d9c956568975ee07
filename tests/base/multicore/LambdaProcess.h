#pragma once
// A work item whose per-block code is a lambda, for driving the framework from tests.
#include <functional>
#include <thread>

#include "base/multicore/MultiCoreProcessing.h"

namespace pixtrel::testing {

class LambdaProcess : public TMultiCoreProcess {
public:
  using Block = std::function<void(LambdaProcess& self, bool onCallingThread, const TThreadBlock&)>;
  explicit LambdaProcess(Block block) : block_(std::move(block)) {}

  // Spins until another block has recorded a failure (the order tests rely on it).
  void WaitUntilAborted() const {
    while (!Aborted()) std::this_thread::yield();
  }

protected:
  void ProcessBlock(TMultiCoreProcessThread* thread, void* data) override {
    block_(*this, thread == nullptr, *static_cast<const TThreadBlock*>(data));
  }

private:
  Block block_;
};

}  // namespace pixtrel::testing
