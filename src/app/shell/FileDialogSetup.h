#pragma once
// How the open and save dialogs start from a remembered path: the folder they show, the file
// name they propose, and for saving the preselected filter entry; and which name a save writes.
#include <string>
#include <string_view>

namespace pixtrel {

struct TFileDialogStart {
  std::string folder;     // the folder the dialog opens in
  std::string file_name;  // proposed name, empty when none
  int filter_index = 0;   // save only: 0-based filter entry holding "*." + extension, or 0
};

// A path ending in "/" starts in that folder. Otherwise the dialog starts in the path's folder
// and proposes its file name, unless the folder does not exist (and is not empty) or the path
// holds one of "|", "<", ">" or a double quote. folder_exists is asked about the folder.
TFileDialogStart OpenDialogStart(std::string_view path, bool (*folderExists)(const std::string&));
// As OpenDialogStart, but the proposed name drops its extension, which selects the filter
// entry. filter is "Caption|patterns|Caption|patterns|...".
TFileDialogStart SaveDialogStart(std::string_view path, std::string_view filter,
                                 bool (*folderExists)(const std::string&));

// The name a save dialog's answer is written to, for the filter entry chosen (0-based): an
// extension typed with the name wins when some entry of the filter names it (a saver knows it);
// otherwise (no extension, or one no saver knows) the chosen entry's first extension is
// appended. An entry without a concrete extension ("*.*") leaves the name as typed.
std::string SaveNameForFilter(std::string_view typedPath, std::string_view filter, int chosenEntry);

}  // namespace pixtrel
