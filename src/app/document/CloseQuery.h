#pragma once
// TCloseQuery: whether a document window may close, asking about unsaved changes. One object
// serves the whole workspace so that "No to All" on one window spares the others the question
// while the application closes.
#include <functional>
#include <string>

#include "app/document/ImageDocument.h"

namespace pixtrel {

class TMapDocument;

enum class TCloseAnswer { Yes, No, NoToAll, Cancel };

// A document whose image would be lost: an image that is changed or belongs to no file.
bool NeedsCloseQuery(const TImageDocument& document);
// "<file> not saved. Save now?"
std::string CloseQuestion(const TImageDocument& document);

class TCloseQuery {
public:
  using TAsk = std::function<TCloseAnswer(const std::string& question)>;
  // Saves the document, through Save as when it belongs to no file; may raise.
  using TSave = std::function<void()>;

  // Yes saves and allows closing only when the document is then saved; No and No to All
  // allow it; Cancel refuses. Errors of Save pass on (the window stays).
  bool MayClose(TImageDocument& document, const TAsk& ask, const TSave& save);
  // The same for a map document: asked when its map is changed or belongs to no file.
  bool MayClose(TMapDocument& document, const TAsk& ask, const TSave& save);

  // Between these two, "No to All" on one window answers for all the others.
  void BeginClosingAll() noexcept {
    closingAll_ = true;
    noToAll_ = false;
  }
  void EndClosingAll() noexcept {
    closingAll_ = false;
    noToAll_ = false;
  }

private:
  bool Answer(TCloseAnswer answer, const TSave& save, const std::function<bool()>& saved);

  bool closingAll_ = false;
  bool noToAll_ = false;
};

}  // namespace pixtrel
