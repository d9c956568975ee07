/*
 * Decides whether image and map windows may close: a document with content that is changed or has
 * no file gets a question, and Answer turns the reply into allow or refuse, remembering "No to
 * All" only while all windows are closing.
 */
#include "app/document/CloseQuery.h"

#include "app/document/MapDocument.h"

namespace pixtrel {

namespace {

// Image and map documents answer the same questions about their file and changes.
template <class TDocument>
bool NeedsQuery(const TDocument& document, bool hasContent) {
  // An empty document never asks, even when it belongs to no file.
  return hasContent && (document.IsChanged() || !document.LoadedFromFile());
}

template <class TDocument>
bool SavedNow(const TDocument& document) {
  return document.LoadedFromFile() && !document.IsChanged();
}

}  // namespace

bool NeedsCloseQuery(const TImageDocument& document) { return NeedsQuery(document, document.Image().HasImage()); }

std::string CloseQuestion(const TImageDocument& document) { return document.FileName() + " not saved. Save now?"; }

bool TCloseQuery::MayClose(TImageDocument& document, const TAsk& ask, const TSave& save) {
  // Once "No to All" is set, each later window closes without asking until EndClosingAll clears
  // it.
  if (noToAll_ || !NeedsCloseQuery(document)) return true;
  return Answer(ask(CloseQuestion(document)), save, [&] { return SavedNow(document); });
}

bool TCloseQuery::MayClose(TMapDocument& document, const TAsk& ask, const TSave& save) {
  if (noToAll_ || !NeedsQuery(document, !document.Map().Empty())) return true;
  return Answer(ask(document.FileName() + " not saved. Save now?"), save, [&] { return SavedNow(document); });
}

bool TCloseQuery::Answer(TCloseAnswer answer, const TSave& save, const std::function<bool()>& saved) {
  switch (answer) {
    // Closing is allowed only if the document now has a file and no changes, so a save that
    // returns without saving it keeps the window open.
    case TCloseAnswer::Yes: save(); return saved();
    case TCloseAnswer::No: return true;
    // Outside BeginClosingAll and EndClosingAll, closingAll_ is false, so "No to All" acts as a
    // plain No.
    case TCloseAnswer::NoToAll: noToAll_ = closingAll_; return true;
    case TCloseAnswer::Cancel: break;
  }
  return false;
}

}  // namespace pixtrel
