#pragma once
// The map windows in the workspace: opening map files (and 16-bit grey images) into them, the
// transforms that turn an image window into a new map window, the map window's own dispatcher,
// its representation dialog and palettes, saving, copying and pasting maps, and undo. The main
// window hands these over whenever the active window is a map window.
#include <QMdiArea>
#include <QObject>
#include <QString>
#include <functional>

#include "app/document/CloseQuery.h"
#include "app/operations/catalogue/CommandId.h"
#include "image/LinearBitmap.h"

class QAction;
class QClipboard;
class QMenu;
class QMimeData;

namespace pixtrel {

class TImageDocument;
class TMapDocument;
class TMapWindow;
class TPlainImageWindow;

class TMapWindowCommands : public QObject {
  Q_OBJECT

public:
  struct THooks {
    // A new image window ("Convert to grayscale") named Name.
    std::function<void(TLinearBitmap image, const QString& name)> showImage;
    // The status bar's panels for the active window.
    std::function<void(const QString&, const QString&, const QString&)> showTexts;
    // The enabled commands follow the workspace.
    std::function<void()> updateActions;
    // Whether a changed window may close (asks to save).
    std::function<bool(TMapWindow&)> mayClose;
  };

  TMapWindowCommands(QMdiArea* workspace, THooks hooks, QWidget* parent);

  // View menu: "Complex representation..." and "Visualization palette" (Grayscale, Spectrum).
  void AddToViewMenu(QMenu* view);
  void Update();

  // Map and matrix files by their extension (MAP, MAT, TXT, CSV).
  static bool IsMapFileName(const QString& path);
  // Opens the file in a new map window. Errors pass on and no window opens.
  TMapWindow* OpenMapFile(const QString& path);
  // A loaded 16-bit grey image goes to a new map window named after its file.
  TMapWindow* OpenGray16(const TImageDocument& loaded);
  // Shows a new map window for the document.
  TMapWindow* ShowMapWindow(TMapDocument document);

  // Runs Command on the active map window: true when there is one (the command ran, was
  // cancelled or failed with an error that passes on).
  bool RunOnActiveMap(TCommandId command);
  // A transform to maps on an image window: a new map window (nothing when cancelled).
  void TransformImage(TPlainImageWindow& window, TCommandId command);

  // Save and Save as of a map window; false when the user cancelled.
  bool Save(TMapWindow& window, bool askForName);
  bool SaveAs(TMapWindow& window);
  // Copies the active map window's map (or its selected rectangle): true when there is one.
  bool CopyActive(QClipboard& clipboard);
  static bool HoldsMap(const QMimeData* data);
  // A map from the clipboard in a new map window; errors pass on and no window opens.
  void PasteMap(const QMimeData* data);
  // "Clear selection" (Outside false) or "Clear outside selection" on the active map window:
  // true when there is one.
  bool ClearActiveSelection(bool outside);
  // Undo on the active map window: true when there is one.
  bool UndoActive();

private:
  void ChoosePalette(int which);
  // "Load...": a JASC palette file as the active map window's palette.
  void LoadPalette();

  QMdiArea* workspace_;
  THooks hooks_;
  QWidget* parent_;
  QAction* representation_ = nullptr;
  QMenu* palettes_ = nullptr;
  QString mapFolder_;  // the last folder used for maps in this run
  int32_t pasteCount_ = 0;
};

}  // namespace pixtrel
