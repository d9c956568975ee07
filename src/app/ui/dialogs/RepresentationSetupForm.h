#pragma once
// "Complex map representation": which plane of the map the window shows, linear or square-root
// mapping, and the value range that spans the palette (fixed, the default for the plane, or the
// map's own). Preview shows the choice at once; Cancel goes back to what was shown before.
#include <QString>
#include <functional>
#include <optional>
#include <utility>

#include "app/document/MapRepresentation.h"
#include "app/ui/dialogs/StyleForm.h"

class QButtonGroup;
class QCheckBox;
class QLineEdit;
class QPushButton;

namespace pixtrel {

class TMapDocument;

class TRepresentationSetupForm : public TStyleForm {
  Q_OBJECT

public:
  // Refresh redraws the map window after the document's representation changed.
  TRepresentationSetupForm(TMapDocument& document, std::function<void()> refresh, QWidget* parent = nullptr);

  // The representation the controls describe (the range only while both values are valid).
  TMapRepresentation Chosen() const;
  // Applies the controls' choice to the document and redraws ("Preview").
  void Preview();

  void done(int result) override;

private:
  void ShowRepresentation(const TMapRepresentation& representation);
  void SetDefaultRange();
  void ShowInfo();
  void UpdateEnabled();
  bool RangeValid() const;
  int32_t ChosenPart() const;

  TMapDocument& document_;
  std::function<void()> refresh_;
  TMapRepresentation original_;
  bool previewed_ = false;
  // The last "Default" range, kept exactly while the edits still show it rounded.
  std::optional<std::pair<double, double>> exactDefault_;
  QButtonGroup* parts_;
  QButtonGroup* scales_;
  QLineEdit* minimum_;
  QLineEdit* maximum_;
  QCheckBox* autoScale_;
  QPushButton* ok_;
  QPushButton* preview_;
};

// Shows the dialog for the document; true when OK changed what the window shows.
bool RunRepresentationSetup(TMapDocument& document, const std::function<void()>& refresh, QWidget* parent);

}  // namespace pixtrel
