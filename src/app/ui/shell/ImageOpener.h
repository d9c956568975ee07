#pragma once
// How the shell reads an image file into a document and learns which files it can read. The
// main window gets one at construction; production loads through the document's own Load (the
// loader registry), tests may pass their own.
#include <QString>
#include <memory>

#include "app/document/ImageDocument.h"

namespace pixtrel {

class TImageOpener {
public:
  virtual ~TImageOpener() = default;
  // Loads the document's file into it, as TImageDocument::Load does (a partly read image stays
  // in the document, counted as changed, and the error passes on), asking Questions what the
  // loader wants to know.
  virtual TLoadOutcome Load(TImageDocument& document, TLoadQuestions* questions) = 0;
  // The registry's combined load filter (see TBitmapLoaders::GetLoadFilter).
  virtual QString LoadFilter() = 0;
};

// The opener backed by the loader registry.
std::unique_ptr<TImageOpener> MakeRegistryImageOpener();

}  // namespace pixtrel
