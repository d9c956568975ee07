#pragma once
// "Texture synthesis": fills the selection from the rest of the image (or grows a texture from
// the centre pixel when there is no selection), with a live preview. Rows: the texel size and the
// random match error; the method as radio buttons.
#include <functional>

#include "app/ui/dialogs/HandlerPreviewForm.h"

class QButtonGroup;
class QLabel;

namespace pixtrel {

class TTextureSynthForm : public THandlerPreviewForm {
  Q_OBJECT

public:
  // SelectionMask: the document's selection (Indexed8, 255 selected), or empty without one.
  TTextureSynthForm(const TLinearBitmap& selectionMask, TLinearBitmap& target, QWidget* owner,
                    std::function<void()> refreshOwner);

  QButtonGroup* MethodGroup() const { return method_; }

private:
  void OnMethodChosen(int32_t method);
  void EnableRandomError(int32_t method);

  QButtonGroup* method_;
  QLabel* destination_;
};

bool EditTextureSynthesis(QWidget* parent, TLinearBitmap& image, const TLinearBitmap* selectionMask,
                          const std::function<void()>& refreshImage, TParameterValues& values);

}  // namespace pixtrel
