/*
 * Keeps a newest-first list of distinct texts capped at kMaxTexts; a repeated text moves to the
 * front instead of being added twice.
 */
#include "app/operations/dialogs/ExpressionHistory.h"

#include <algorithm>

namespace pixtrel {

// Only one match can exist, because each call removes the old copy before inserting.
void TExpressionHistory::Remember(const std::string& text) {
  const auto found = std::find(texts_.begin(), texts_.end(), text);
  if (found != texts_.end()) texts_.erase(found);
  texts_.insert(texts_.begin(), text);
  if (texts_.size() > kMaxTexts) texts_.resize(kMaxTexts);
}

}  // namespace pixtrel
