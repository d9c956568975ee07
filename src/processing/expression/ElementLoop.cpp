#include "processing/expression/ElementLoop.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

#include "base/multicore/MultiCoreProcessing.h"
#include "expr/ExpressionEval.h"
#include "expr/WorkerSymbolTable.h"
#include "image/ProgressUpdate.h"
#include "processing/expression/GetPixelFunction.h"

namespace pixtrel {
namespace {

constexpr const char* kCoordinateNames[] = {"x", "y"};
constexpr const char* kSourceNames[] = {"Width", "Height", "p", "P"};

// The names of one run, bound in the caller's table for the life of the object. Binding replaces
// (and releases) a symbol of the same name; the end of the run leaves the name undefined.
class TRunBindings {
public:
  TRunBindings(TSymbolTable& table, const TElementBindings& bindings) : table_(table) {
    for (const char* name : kCoordinateNames) table.SetSymbol(name, std::make_shared<TSymbolValue>());
    if (bindings.Source == nullptr) return;
    table.SetSymbol("Width", std::make_shared<TSymbolValue>(bindings.Width));
    table.SetSymbol("Height", std::make_shared<TSymbolValue>(bindings.Height));
    table.SetSymbol("p", std::make_shared<TSymbolValue>());
    table.SetSymbol("P", std::make_shared<TGetPixelFunction>(bindings.Source));
  }
  ~TRunBindings() {
    for (const char* name : kSourceNames) RemoveIfPresent(name);
    for (const char* name : kCoordinateNames) RemoveIfPresent(name);
  }
  TRunBindings(const TRunBindings&) = delete;
  TRunBindings& operator=(const TRunBindings&) = delete;

private:
  void RemoveIfPresent(const char* name) {
    if (table_.FindSymbol(name) != nullptr) table_.RemoveSymbol(name);
  }

  TSymbolTable& table_;
};

// The values one thread sets per element, as bound in its table. They are held here, so a text
// that redefines one of the names (":x=5;") cannot free them while the loop writes them.
struct TElementVariables {
  explicit TElementVariables(const TSymbolTable& table, bool hasSource)
      : x(ValueIn(table, "x")), y(ValueIn(table, "y")), p(hasSource ? ValueIn(table, "p") : nullptr) {}

  static std::shared_ptr<TSymbolValue> ValueIn(const TSymbolTable& table, const char* name) {
    return std::static_pointer_cast<TSymbolValue>(table.FindSharedSymbol(name));
  }

  std::shared_ptr<TSymbolValue> x;
  std::shared_ptr<TSymbolValue> y;
  std::shared_ptr<TSymbolValue> p;
};

// Rows handed out one at a time to whichever thread asks; the first failure (by row) is kept.
class TSharedRows {
public:
  TSharedRows(int32_t height, std::thread::id caller) : height_(height), caller_(caller) {}

  // The next row to compute, or -1 when all are taken or the run has failed.
  int32_t Next() {
    if (failed_.load(std::memory_order_relaxed)) return -1;
    const int32_t row = next_.fetch_add(1, std::memory_order_relaxed);
    return row < height_ ? row : -1;
  }

  // Progress counts the rows finished by every thread; only the calling thread reports it (and
  // receives the abort of a cancelled run).
  void RowDone() {
    const int32_t done = done_.fetch_add(1, std::memory_order_relaxed) + 1;
    if (std::this_thread::get_id() == caller_)
      ProgressUpdate(static_cast<int32_t>(static_cast<int64_t>(done) * 100 / height_));
  }

  void Fail(int32_t row, std::exception_ptr error) {
    std::lock_guard<std::mutex> guard(lock_);
    failed_.store(true, std::memory_order_relaxed);
    if (error_ == nullptr || row < errorRow_) {
      error_ = std::move(error);
      errorRow_ = row;
    }
  }

  void RaiseFailure() const {
    if (error_ != nullptr) std::rethrow_exception(error_);
  }

private:
  const int32_t height_;
  const std::thread::id caller_;
  std::atomic<int32_t> next_{0};
  std::atomic<int32_t> done_{0};
  std::atomic<bool> failed_{false};
  std::mutex lock_;
  std::exception_ptr error_;
  int32_t errorRow_ = 0;
};

// Old: the values "p" takes, or nullptr when "p" is not bound.
void ComputeRows(TFloatMap& result, std::string_view text, TSymbolTable& table, const TFloatMap* old,
                 TSharedRows& rows) {
  const TElementVariables variables(table, old != nullptr);
  int32_t y = -1;
  try {
    while ((y = rows.Next()) >= 0) {
      variables.y->Value = y;
      double* target = result.RowAt(y);
      const double* oldRow = old != nullptr ? old->RowAt(y) : nullptr;
      for (int32_t x = 0; x < result.Width(); ++x) {
        variables.x->Value = x;
        if (oldRow != nullptr) variables.p->Value = oldRow[x];
        target[x] = static_cast<double>(EvaluateExpression(text, &table));
      }
      rows.RowDone();
    }
  } catch (...) {
    rows.Fail(y, std::current_exception());
  }
}

}  // namespace

void EvaluateForEveryElement(TFloatMap& result, std::string_view text, TSymbolTable& table,
                             const TElementBindings& bindings) {
  result.SetSize(bindings.Width, bindings.Height);
  if (bindings.Width <= 0 || bindings.Height <= 0) return;
  TRunBindings bound(table, bindings);
  const int32_t threads = std::min(WorkerThreadCount(1, 16), bindings.Height);

  // Copies made before any thread runs: the caller's table changes while its own rows run.
  std::vector<std::unique_ptr<TSymbolTable>> workerTables;
  for (int32_t i = 1; i < threads; ++i) workerTables.push_back(CopySymbolTableForWorker(table));
  std::atomic<size_t> nextWorkerTable{0};

  const std::thread::id caller = std::this_thread::get_id();
  TSharedRows rows(bindings.Height, caller);
  const TFloatMap* old = bindings.Source != nullptr ? bindings.Old : nullptr;
  const auto computeOnThisThread = [&](void*) {
    TSymbolTable* own = &table;
    if (std::this_thread::get_id() != caller) {
      const size_t index = nextWorkerTable.fetch_add(1);
      if (index >= workerTables.size()) return;  // a thread running two tasks: the rows are shared anyway
      own = workerTables[index].get();
    }
    ComputeRows(result, text, *own, old, rows);
  };
  std::vector<TParallelTask> tasks(static_cast<size_t>(threads), TParallelTask{computeOnThisThread, nullptr});
  ParallelRun(tasks);
  rows.RaiseFailure();
}

long double EvaluateAtFirstElement(std::string_view text, TSymbolTable& table, const TElementBindings& bindings) {
  TRunBindings bound(table, bindings);
  if (bindings.Source != nullptr && bindings.Old != nullptr && bindings.Old->Count() > 0) {
    const TElementVariables variables(table, true);
    variables.p->Value = bindings.Old->ElementAt(0, 0);
  }
  return EvaluateExpression(text, &table);
}

}  // namespace pixtrel
