#pragma once
// The check boxes of the file-association dialog, made from the open dialog's filter: one per
// extension named in each format's description, image formats first, then the map formats
// (without "*.txt", which is every text file, not a map).
#include <string>
#include <string_view>
#include <vector>

namespace pixtrel {

constexpr int kMapIconNumber = 1;
constexpr int kImageIconNumber = 2;

struct TAssociationBox {
  std::string caption;      // "Portable Network Graphics (*.png)"
  std::string extension;    // "png": lower case, [a-z0-9_] only
  std::string description;  // "Portable Network Graphics": what the desktop may show for the type
  int iconNumber = kImageIconNumber;
};

// openFilter is "description|mask|..." as the main window builds it: "All files" and the
// combined known-formats entry are skipped. An extension that is not [A-Za-z0-9_]+ gets no box.
std::vector<TAssociationBox> AssociationBoxes(std::string_view openFilter);

}  // namespace pixtrel
