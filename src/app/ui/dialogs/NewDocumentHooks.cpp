/*
 * Keeps the single process-wide hook set in a function-local static; setting the hooks replaces
 * the whole set.
 */
#include "app/ui/dialogs/NewDocumentHooks.h"

namespace pixtrel {

namespace {

TNewDocumentHooks& Hooks() {
  static TNewDocumentHooks hooks;
  return hooks;
}

}  // namespace

void SetNewDocumentHooks(TNewDocumentHooks hooks) { Hooks() = std::move(hooks); }

const TNewDocumentHooks& NewDocumentHooks() { return Hooks(); }

}  // namespace pixtrel
