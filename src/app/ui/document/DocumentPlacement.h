#pragma once
// Where document windows go in the workspace (see WindowPlacement.h): a new window at the next
// place of a cascade, as large as its image (zoomed out when the image is larger than the
// workspace); the Cascade command lines the open windows up the same way, each as large as its
// view at the zoom it has.
class QMdiArea;
class QMdiSubWindow;

namespace pixtrel {

class TPlainImageWindow;

// Chooses the zoom of a window just added to the workspace and, unless it is maximised, its
// size and place.
void PlaceNewDocumentWindow(QMdiArea& workspace, QMdiSubWindow& sub, TPlainImageWindow& window);
// "Fit to window": the zoom that shows the whole image in the workspace and, unless the window
// is maximised, the window as large as its view, from where it stands as far as the area allows.
void FitDocumentWindow(QMdiArea& workspace, QMdiSubWindow& sub, TPlainImageWindow& window);
// "Auto size window": the window as large as its view at the zoom it has, inside the workspace
// (nothing for a maximised or minimised window).
void AutoSizeDocumentWindow(QMdiArea& workspace, QMdiSubWindow& sub, TPlainImageWindow& window);
// "Cascade": every window that is not minimised, in the order they were opened.
void CascadeDocumentWindows(QMdiArea& workspace);

}  // namespace pixtrel
