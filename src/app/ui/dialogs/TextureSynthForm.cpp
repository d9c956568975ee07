#include "app/ui/dialogs/TextureSynthForm.h"

#include <QButtonGroup>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QLabel>
#include <QSlider>

#include "app/operations/preview/TexturePreview.h"
#include "base/Arithmetic.h"
#include "image/LinearBitmap.h"

namespace pixtrel {

namespace {

constexpr size_t kMethodRow = 0;
constexpr size_t kTexelSizeRow = 1;
constexpr size_t kRandomErrorRow = 2;
constexpr int32_t kFirstExtraRow = 4;  // below the three parameter rows and the buttons' old place
enum : int32_t { kMedian, kAverage, kStochastic, kSourceMatch, kNeighborhood };

const std::vector<std::string_view> kRows = {"method", "texel-size", "random-match-error"};

// The window each method works best with.
int32_t TexelSizeFor(int32_t method) {
  switch (method) {
    case kMedian:
    case kStochastic: return 3;
    case kAverage: return 5;
    case kSourceMatch: return 15;
    default: return 0;
  }
}

}  // namespace

TTextureSynthForm::TTextureSynthForm(const TLinearBitmap& selectionMask, TLinearBitmap& target, QWidget* owner,
                                     std::function<void()> refreshOwner)
    : THandlerPreviewForm("Texture synthesis", "TTextureSynthForm", TCommandId::TextureSynthesis, kRows, {},
                          TextureSynthesisPreviewFilter(kRows, selectionMask), target, owner, std::move(refreshOwner)),
      destination_(
          new QLabel(selectionMask.HasImage() ? "Destination mask: <Selection>" : "Destination mask: <Center pixel>")) {
  setObjectName("TextureSynthForm");
  destination_->setObjectName("MaskLabel");
  auto* grid = static_cast<QGridLayout*>(layout());
  grid->addWidget(destination_, kFirstExtraRow, 0, 1, 3);
  method_ = AddChoiceGroup(kMethodRow, kFirstExtraRow + 1);
  connect(method_, &QButtonGroup::idClicked, this, [this](int id) { OnMethodChosen(id); });
  // The texel size as last confirmed stays; only a click on a method proposes another. The
  // enabling follows the value however it changes (remembered values, "&Reset").
  connect(RowEdit(kMethodRow), &QDoubleSpinBox::valueChanged, this,
          [this](double method) { EnableRandomError(RoundToInt(method)); });
  EnableRandomError(RoundToInt(Param(kMethodRow)));
  // Growing from the centre pixel has no fully known window to match against, so a search
  // method would fail at once: start with the method that grows a texture from one pixel.
  if (!selectionMask.HasImage() && RoundToInt(Param(kMethodRow)) == kSourceMatch) {
    RowEdit(kMethodRow)->setValue(kStochastic);
    OnMethodChosen(kStochastic);
  }
}

void TTextureSynthForm::OnMethodChosen(int32_t method) {
  if (const int32_t size = TexelSizeFor(method); size > 0 && RoundToInt(Param(kTexelSizeRow)) != size)
    RowEdit(kTexelSizeRow)->setValue(size);
}

// Only a source match takes a random choice among near matches.
void TTextureSynthForm::EnableRandomError(int32_t method) {
  const bool matching = method == kSourceMatch;
  RowEdit(kRandomErrorRow)->setEnabled(matching);
  RowSlider(kRandomErrorRow)->setEnabled(matching);
  RowLabel(kRandomErrorRow)->setEnabled(matching);
}

bool EditTextureSynthesis(QWidget* parent, TLinearBitmap& image, const TLinearBitmap* selectionMask,
                          const std::function<void()>& refreshImage, TParameterValues& values) {
  const TLinearBitmap noSelection;
  TTextureSynthForm form(selectionMask != nullptr ? *selectionMask : noSelection, image, parent, refreshImage);
  return RunHandlerPreviewForm(form, image, values);
}

}  // namespace pixtrel
