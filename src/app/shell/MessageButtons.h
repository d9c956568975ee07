#pragma once
// The button sets and dialog types of the message dialog, independent of any widget library.
#include <cstdint>
#include <string>
#include <vector>

namespace pixtrel {

enum class TMessageType { Warning = 0, Error = 1, Information = 2, Confirmation = 3, Custom = 4 };

// Result codes of the buttons.
enum TModalResult : int {
  mrNone = 0,
  mrOk = 1,
  mrCancel = 2,
  mrAbort = 3,
  mrRetry = 4,
  mrIgnore = 5,
  mrYes = 6,
  mrNo = 7,
  mrAll = 8,
  mrNoToAll = 9,
  mrYesToAll = 10,
  // The Help button opens help and does not close the dialog; its result is never returned.
  mrHelp = -100,
};

// Bit i of a button set stands for button i.
enum TMessageButton : uint16_t {
  mbYes = 1 << 0,
  mbNo = 1 << 1,
  mbYesToAll = 1 << 2,
  mbNoToAll = 1 << 3,
  mbAll = 1 << 4,
  mbOK = 1 << 5,
  mbRetry = 1 << 6,
  mbIgnore = 1 << 7,
  mbAbort = 1 << 8,
  mbCancel = 1 << 9,
  mbHelp = 1 << 10,
};

struct TDialogButton {
  std::string caption;  // with "&" before the accelerator key
  int result;
};

struct TButtonLayout {
  std::vector<TDialogButton> buttons;  // left to right
  int default_index = -1;              // -1 when none
  int cancel_index = -1;
};

// Buttons of a set in display order; the default is OK, else Yes, else Retry; the cancel button
// is Cancel, else No, else OK.
TButtonLayout LayoutMessageButtons(uint16_t buttonSet);

// Caption of the dialog for a type; Custom uses the application title.
std::string MessageTypeCaption(TMessageType type, const std::string& applicationTitle);

}  // namespace pixtrel
