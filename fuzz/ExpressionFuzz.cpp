// Fuzz target of the expression language: any text must evaluate or raise EExpressionError,
// never crash, hang on the stack or leak, and the table must stay usable afterwards. The text is
// evaluated twice by scanning in one table and twice through the cache in a twin table (the
// second time from its compiled form, when it has one): both must give the same values and the
// same errors at the same positions.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/Exceptions.h"
#include "expr/ExpressionEval.h"
#include "expr/ProgramRandom.h"
#include "expr/SymbolTable.h"

namespace {

struct TOutcome {
  bool failed = false;
  long double value = 0;
  std::string message;
  int32_t position = 0;
};

template <typename Evaluator>
TOutcome Capture(Evaluator evaluate) {
  TOutcome outcome;
  try {
    outcome.value = evaluate();
  } catch (const pixtrel::EExpressionError& e) {
    outcome.failed = true;
    outcome.message = e.Message();
    outcome.position = e.Position();
  }
  return outcome;
}

bool Same(const TOutcome& a, const TOutcome& b) {
  if (a.failed != b.failed) return false;
  if (a.failed) return a.message == b.message && a.position == b.position;
  if (std::isnan(a.value) || std::isnan(b.value)) return std::isnan(a.value) && std::isnan(b.value);
  return a.value == b.value && std::signbit(a.value) == std::signbit(b.value);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Long texts only repeat what short ones reach; nested solver calls multiply their 5000-round
  // searches and would measure patience rather than safety.
  if (size == 0 || size > 512) return 0;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const size_t firstSolver = text.find("num.");
  if (firstSolver != std::string_view::npos && text.find("num.", firstSolver + 1) != std::string_view::npos) return 0;
  pixtrel::TSymbolTable scanned, cached;
  scanned.RaiseOnUndefined = cached.RaiseOnUndefined = (data[0] & 1) != 0;
  // Variables as the per-point callers bind them, so that compiled forms read values too.
  pixtrel::TTemporaryBinding scannedX(scanned, "x", 0.5L), scannedY(scanned, "y", -2);
  pixtrel::TTemporaryBinding cachedX(cached, "x", 0.5L), cachedY(cached, "y", -2);
  for (uint32_t pass = 0; pass < 2; ++pass) {
    // rand and randn draw the same numbers on both paths.
    pixtrel::SetProgramRandomSeed(pass);
    const TOutcome reference = Capture([&] { return pixtrel::EvaluateExpressionByScanning(text, &scanned); });
    if (reference.failed && (reference.position < 0 || static_cast<size_t>(reference.position) > size + 1))
      __builtin_trap();
    pixtrel::SetProgramRandomSeed(pass);
    if (!Same(Capture([&] { return pixtrel::EvaluateExpression(text, &cached); }), reference)) __builtin_trap();
  }
  // The tables survived whatever the text defined or rebound.
  if (pixtrel::EvaluateExpression("1+1", &scanned) != 2 || pixtrel::EvaluateExpression("1+1", &cached) != 2)
    __builtin_trap();
  return 0;
}
