#pragma once
// The file a document window offers when it is dragged out of the main window: its own file
// when it was loaded from one and is unchanged, otherwise a copy saved into the drag folder
// inside the process's private temporary folder.
#include <functional>
#include <string>
#include <string_view>

namespace pixtrel {

class TImageDocument;

// The name of the copy: the window's file name without its folder, with every "/", ".." and
// control character taken out ("Image" when nothing is left); ".png" is appended when it has no
// extension and replaces the extension when CanSave refuses it (CanSave gets the upper-case
// extension).
std::string DragOutFileName(std::string_view fileName, const std::function<bool(const std::string&)>& canSave);

// The file to offer for Document: its file, or the copy written (0600) into the drag folder
// under DragOutFileName with the savers' current options (SaverOptions). Raises what saving
// raises.
std::string PrepareDragOutFile(const TImageDocument& document);

}  // namespace pixtrel
