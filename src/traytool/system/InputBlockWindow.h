#pragma once
// The window that holds the keyboard and mouse grab while input is blocked. It shows how to get
// out (Ctrl+Alt+Esc, or wait 30 seconds) and passes every key to the session.

#include <QWidget>

#include "InputBlockSession.h"

namespace zelvik {

class TInputBlockWindow : public QWidget {
  Q_OBJECT

public:
  TInputBlockWindow();

  // Grabs keyboard and mouse; false (nothing held) when the display refuses the grab.
  bool Begin();

protected:
  void keyPressEvent(QKeyEvent* event) override;

private:
  void Release();

  TInputBlockSession session_;
};

}  // namespace zelvik
