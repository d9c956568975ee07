/*
 * Find gets the text's entry through EntryFor, which tries the remembered last entry before
 * searching the map. A missing text is inserted, and the map is cleared first when it already
 * holds kMaxEntries. A new entry, or one stamped with an older table generation, is reset to
 * SeenOnce and yields nullptr. The next request in the same generation compiles once and keeps
 * either the compiled form or Refused.
 */
#include "expr/ExpressionCache.h"

#include <utility>

#include "expr/ExpressionCompiler.h"
#include "expr/SymbolTable.h"

namespace pixtrel {

// The remembered last entry points into the map's nodes, which move with the map; the source
// forgets its own.
TExpressionCache::TExpressionCache(TExpressionCache&& other) noexcept
    : entries_(std::move(other.entries_)),
      lastText_(std::exchange(other.lastText_, nullptr)),
      lastEntry_(std::exchange(other.lastEntry_, nullptr)) {
  // Leaves the source empty whatever the moved-from map holds, matching its nulled pointers.
  other.entries_.clear();
}

TExpressionCache& TExpressionCache::operator=(TExpressionCache&& other) noexcept {
  if (this != &other) {
    entries_ = std::move(other.entries_);
    lastText_ = std::exchange(other.lastText_, nullptr);
    lastEntry_ = std::exchange(other.lastEntry_, nullptr);
    other.entries_.clear();
  }
  return *this;
}

TExpressionCache::TEntry& TExpressionCache::EntryFor(std::string_view text, bool& isNew) {
  isNew = false;
  if (lastEntry_ != nullptr && *lastText_ == text) return *lastEntry_;
  auto found = entries_.find(text);
  if (found == entries_.end()) {
    // The 65th distinct text empties the map; the dangling last pointers are replaced just below,
    // before any use.
    if (entries_.size() >= kMaxEntries) entries_.clear();
    found = entries_.emplace(std::string(text), TEntry{0, TState::SeenOnce, nullptr}).first;
    isNew = true;
  }
  lastText_ = &found->first;
  lastEntry_ = &found->second;
  return found->second;
}

const TCompiledExpression* TExpressionCache::Find(std::string_view text, const TSymbolTable& table) {
  if (text.size() > kMaxTextLength) return nullptr;
  bool isNew;
  TEntry& entry = EntryFor(text, isNew);
  const uint64_t generation = table.Generation();
  if (isNew || entry.generation != generation) {
    entry = TEntry{generation, TState::SeenOnce, nullptr};
    return nullptr;
  }
  if (entry.state == TState::SeenOnce) {
    entry.compiled = CompileExpression(text, table);
    entry.state = entry.compiled ? TState::Compiled : TState::Refused;
  }
  return entry.compiled.get();
}

}  // namespace pixtrel
