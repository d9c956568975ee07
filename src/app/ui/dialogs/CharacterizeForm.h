#pragma once
// "Characterize": an 8-bit grey image turned into lines of text in the memo's font. "Go" measures
// the characters of the set in that font and writes the text; "Save text" writes the memo to a
// text file.
#include <string>

#include "app/ui/dialogs/StyleForm.h"
#include "image/LinearBitmap.h"

class QPlainTextEdit;

namespace pixtrel {

class TCharacterizeForm : public TStyleForm {
  Q_OBJECT
public:
  explicit TCharacterizeForm(const TLinearBitmap& image, QWidget* parent = nullptr);

  QPlainTextEdit* Memo() const { return memo_; }
  // The buttons' actions, for the tests as for the user.
  void Go();
  void SaveText(const QString& fileName) const;

private:
  void ChooseFont();
  void ChooseCharacterSet();
  void AskSaveText();

  TLinearBitmap image_;
  QPlainTextEdit* memo_;
};

// Shows the window, maximised and modal, for Image (an 8-bit grey image).
void ShowCharacterize(const TLinearBitmap& image, QWidget* parent);

// The set "Go" uses, kept for the program's run (the default set until the user changes it).
std::u32string& CharacterizeSet();

}  // namespace pixtrel
