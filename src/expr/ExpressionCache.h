#pragma once
// The compiled forms of the texts evaluated in one symbol table, keyed by the text.
//
// A text is compiled the second time it is evaluated with the table unchanged in between (the
// pattern of every caller that evaluates one text for many points after binding its variables);
// a text evaluated once, or one whose evaluation changes the table (definitions), or that the
// compiler refuses, is scanned as before. Any change of the table invalidates every compiled
// form, since they hold the table's symbols.
//
// Ownership: the cache belongs to its table and follows the table's thread rule — a table, and
// with it its cache, is never used by two threads at once (worker threads evaluate in private
// tables), so the cache takes no lock.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "expr/CompiledExpression.h"

namespace pixtrel {

class TSymbolTable;

class TExpressionCache {
public:
  TExpressionCache() = default;
  TExpressionCache(TExpressionCache&& other) noexcept;
  TExpressionCache& operator=(TExpressionCache&& other) noexcept;

  // The compiled form to run for the text in the table as it is now, or nullptr when the text
  // is to be scanned.
  const TCompiledExpression* Find(std::string_view text, const TSymbolTable& table);

  // Texts remembered at most; a full cache starts afresh.
  static constexpr size_t kMaxEntries = 64;
  // Longer texts are always scanned rather than copied into the cache.
  static constexpr size_t kMaxTextLength = 4096;

private:
  enum class TState : uint8_t { SeenOnce, Compiled, Refused };
  struct TEntry {
    uint64_t generation;  // the table's generation the state belongs to
    TState state;
    std::unique_ptr<TCompiledExpression> compiled;
  };

  TEntry& EntryFor(std::string_view text, bool& isNew);

  std::map<std::string, TEntry, std::less<>> entries_;
  // The entry of the text evaluated last: the per-point callers ask for the same text each time.
  const std::string* lastText_ = nullptr;
  TEntry* lastEntry_ = nullptr;
};

}  // namespace pixtrel
