#pragma once
// Zelvik's windows open centred on the screen.

class QWidget;

namespace zelvik {

// Moves the window so that its frame is centred on the primary screen's available area.
void CentreOnScreen(QWidget& window);

}  // namespace zelvik
