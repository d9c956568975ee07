#include "app/document/CloseQuery.h"

namespace pixtrel {

bool NeedsCloseQuery(const TImageDocument& document) {
  return document.Image().HasImage() && (document.IsChanged() || !document.LoadedFromFile());
}

std::string CloseQuestion(const TImageDocument& document) { return document.FileName() + " not saved. Save now?"; }

bool TCloseQuery::MayClose(TImageDocument& document, const TAsk& ask, const TSave& save) {
  if (noToAll_ || !NeedsCloseQuery(document)) return true;
  switch (ask(CloseQuestion(document))) {
    case TCloseAnswer::Yes: save(); return document.LoadedFromFile() && !document.IsChanged();
    case TCloseAnswer::No: return true;
    case TCloseAnswer::NoToAll: noToAll_ = closingAll_; return true;
    case TCloseAnswer::Cancel: break;
  }
  return false;
}

}  // namespace pixtrel
