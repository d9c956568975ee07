#pragma once
// The Edit menu items that make a selection from somewhere else, fill it from the clipboard or
// act outside it: "Select from image" (the bright parts of another open 8-bit image of the same
// size), "Select from colors..." (24-bit images), "Paste to selection" and "Clear outside
// selection".
#include <QObject>
#include <functional>

#include "image/Color.h"

class QAction;
class QMdiArea;
class QMenu;

namespace pixtrel {

class TPlainImageWindow;

class TSelectionSourceCommands : public QObject {
  Q_OBJECT

public:
  // LeftButtonColor: the painting tools' left colour (the colour to clear with and to start the
  // colour selection from); Gamma: the resize gamma of the settings; Changed: called after a
  // command may have changed the selection.
  TSelectionSourceCommands(QMdiArea* workspace, std::function<TColor()> leftButtonColor, std::function<double()> gamma,
                           std::function<void()> changed, QObject* parent);

  // SelectFromImage is the submenu the items of the open images go to; its "None" item (the
  // first) shows while there are none.
  void AddToEditMenu(QMenu* edit, QMenu* selectFromImage);
  void Update();

private:
  void ListImagesIn(QMenu* menu);
  void OnActive(const std::function<void(TPlainImageWindow&)>& command);

  QMdiArea* workspace_;
  std::function<TColor()> leftButtonColor_;
  std::function<double()> gamma_;
  std::function<void()> changed_;
  QAction* selectFromColors_ = nullptr;
  QAction* pasteToSelection_ = nullptr;
  QAction* clearOutside_ = nullptr;
};

}  // namespace pixtrel
