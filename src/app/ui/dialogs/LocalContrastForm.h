#pragma once
// "Increases local contrast": the preview dialog of the local contrast filter. Its rows are
// "Contrast:", "Brightness estimation filter size:" and "Saturation:"; the method, the two gamma
// edits and the edge strength are further preview values. The filter is kept between previews,
// so a change recomputes only the maps that depend on it (the saturation alone only blends).
// OK puts the original pixels back; the operation then runs once through its handler.
#include <QSpinBox>
#include <array>
#include <memory>
#include <optional>

#include "app/ui/dialogs/ImageManipulationBaseForm.h"
#include "image/PixelRect.h"

class QButtonGroup;
class QDoubleSpinBox;
class QLabel;
class QRadioButton;

namespace pixtrel {

class TParameterValues;
struct TLocalContrastPreview;

class TLocalContrastForm : public TImageManipulationBaseForm {
  Q_OBJECT

public:
  // Selection: the rectangle whose mean brightness "Reduce shadows" keeps (none: the whole image).
  TLocalContrastForm(TLinearBitmap& target, std::optional<TPixelRect> selection, QWidget* owner,
                     std::function<void()> refreshOwner);

  // Fills the "increase-local-contrast" parameters with the dialog's values.
  void StoreInto(TParameterValues& values) const;
  // How often the previews computed the envelopes (or gradient levels).
  int32_t EnvelopeRuns() const;

  QRadioButton* MethodButton(int32_t method) { return methodButtons_.at(static_cast<size_t>(method)); }
  QSpinBox* LowGammaEdit() { return lowGamma_; }
  QSpinBox* HighGammaEdit() { return highGamma_; }
  QDoubleSpinBox* EdgeStrengthEdit() { return edgeStrength_; }
  QDoubleSpinBox* ContrastEdit() { return RowEdit(0); }
  QDoubleSpinBox* SaturationEdit() { return RowEdit(2); }

  void accept() override;

  // The right mouse button held on "&Original": the high envelope as a grey image, on the next
  // press the low one, alternating. False (nothing shown) until a preview has made both, or
  // while one is being computed.
  bool ShowEnvelope();
  void EndEnvelopeView();

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  TLocalContrastForm(TLinearBitmap& target, std::optional<TPixelRect> selection, QWidget* owner,
                     std::function<void()> refreshOwner, std::shared_ptr<TLocalContrastPreview> preview);

  void BuildControls();
  // Shows the values of the method and gamma controls and enables what the method uses.
  void ShowControls();
  void SetMethod(int32_t method);

  std::shared_ptr<TLocalContrastPreview> preview_;
  bool color_;
  std::array<QRadioButton*, 4> methodButtons_{};
  QButtonGroup* methodGroup_ = nullptr;
  QWidget* gammaGroup_ = nullptr;
  QSpinBox* lowGamma_ = nullptr;
  QSpinBox* highGamma_ = nullptr;
  QLabel* edgeLabel_ = nullptr;
  QDoubleSpinBox* edgeStrength_ = nullptr;
  QLabel* rectHint_ = nullptr;
  bool showing_ = false;  // widgets are being filled from the values
  QWidget* originalButton_ = nullptr;
  bool showHigh_ = true;  // which envelope the next right press shows
  bool showingEnvelope_ = false;
};

}  // namespace pixtrel
