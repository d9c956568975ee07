/*
 * Turns a button-set bit mask into the message dialog's buttons with translated captions, and
 * picks the dialog caption for a message type. kButtons ties each bit position to a caption
 * resource and a result code, so its order is both the bit order and the left-to-right display
 * order. The default and cancel buttons are found afterward by searching the laid-out buttons for
 * results in order of preference.
 */
#include "app/shell/MessageButtons.h"

#include <array>

#include "app/translation/ResourceStrings.h"

namespace pixtrel {

namespace {
struct ButtonInfo {
  TResId caption;
  int result;
};

// In display order: bit i of a button set is entry i.
constexpr std::array<ButtonInfo, 11> kButtons = {{
    {TResId::SMsgYes, mrYes},
    {TResId::SMsgNo, mrNo},
    {TResId::SMsgYesToAll, mrYesToAll},
    {TResId::SMsgNoToAll, mrNoToAll},
    {TResId::SMsgAll, mrAll},
    {TResId::SMsgOK, mrOk},
    {TResId::SMsgRetry, mrRetry},
    {TResId::SMsgIgnore, mrIgnore},
    {TResId::SMsgAbort, mrAbort},
    {TResId::SMsgCancel, mrCancel},
    {TResId::SMsgHelp, mrHelp},
}};

// Returns a position in layout.buttons, not in kButtons, so the index matches the buttons actually
// shown.
int IndexOfResult(const TButtonLayout& layout, int result) {
  for (size_t i = 0; i < layout.buttons.size(); ++i) {
    if (layout.buttons[i].result == result) return static_cast<int>(i);
  }
  return -1;
}

// The first result in the list that has a button wins; -1 when none does.
int FirstPresent(const TButtonLayout& layout, std::initializer_list<int> results) {
  for (int result : results) {
    const int index = IndexOfResult(layout, result);
    if (index >= 0) return index;
  }
  return -1;
}
}  // namespace

TButtonLayout LayoutMessageButtons(uint16_t buttonSet) {
  TButtonLayout layout;
  for (size_t bit = 0; bit < kButtons.size(); ++bit) {
    // Bits 11 to 15 of the set have no entry and are ignored.
    if (buttonSet & (1u << bit)) layout.buttons.push_back({LoadResString(kButtons[bit].caption), kButtons[bit].result});
  }
  // For mbYes|mbNo|mbCancel there is no OK, so the default is Yes (0) and cancel is Cancel (2);
  // for mbOK alone both are 0; an empty set leaves both at -1.
  layout.default_index = FirstPresent(layout, {mrOk, mrYes, mrRetry});
  layout.cancel_index = FirstPresent(layout, {mrCancel, mrNo, mrOk});
  return layout;
}

std::string MessageTypeCaption(TMessageType type, const std::string& applicationTitle) {
  switch (type) {
    case TMessageType::Warning: return LoadResString(TResId::SMsgWarning);
    case TMessageType::Error: return LoadResString(TResId::SMsgError);
    case TMessageType::Information: return LoadResString(TResId::SMsgInformation);
    case TMessageType::Confirmation: return LoadResString(TResId::SMsgConfirm);
    // Custom, like any value not listed, falls through to the application title.
    case TMessageType::Custom: break;
  }
  return applicationTitle;
}

}  // namespace pixtrel
