#pragma once
// TColorMatcherForm: "Color matcher" — shifts the image's colours so that the mean colour of its
// selection matches that of the selection in another open image, shown live in the image
// window. The preview runs the "Color matching..." command's own handler; Cancel gives the
// original pixels back, OK lets the command run with the chosen values.
#include <QList>
#include <QString>

#include "app/ui/dialogs/ImageManipulationBaseForm.h"
#include "image/Color.h"

class QCheckBox;
class QComboBox;
class QMdiArea;

namespace pixtrel {

class TParameterValues;
class TPlainImageWindow;

// Another image the colours can be matched to: its window's file name and the mean colour of
// its selection.
struct TMatchCandidate {
  QString name;
  TColor mean = 0;
};

class TColorMatcherForm : public TImageManipulationBaseForm {
  Q_OBJECT

public:
  // Source is the mean colour of the target image's selection; Candidates are not empty.
  TColorMatcherForm(TColor source, QList<TMatchCandidate> candidates, TLinearBitmap& target, QWidget* owner,
                    std::function<void()> refreshOwner);

  // The "color-matching" parameters as the dialog holds them.
  void StoreInto(TParameterValues& values) const;

  void accept() override;

private:
  void SetTargetFromChoice();
  void SetFlags();

  TColor source_;
  QList<TMatchCandidate> candidates_;
  QComboBox* images_;
  QComboBox* models_;
  QCheckBox* gamma_;
  QCheckBox* light_;
};

// The other document windows of the workspace that have a selection rectangle over a 24-bit
// image, with the mean colour of that rectangle.
QList<TMatchCandidate> ColorMatchCandidates(const QMdiArea& workspace, const TPlainImageWindow* except);

}  // namespace pixtrel
