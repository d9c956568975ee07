#pragma once
// Which font a Windows metafile's player has selected, followed record by record from the
// object records alone. The player's text drawing reads the selected font without looking
// whether there is one, so text is only played while this says a live font is selected.
#include <cstddef>
#include <cstdint>
#include <set>
#include <vector>

#include "formats/metafile/WMFRecords.h"

namespace pixtrel::wmf {

class TFontSlots {
public:
  // ObjectCount: the object table's size from the metafile's header.
  explicit TFontSlots(uint16_t objectCount);

  // Follows one record the player will see (Params: its parameters).
  void Play(uint16_t function, const uint8_t* params, size_t paramBytes);

  // Whether the player now has a font selected that has not been deleted since.
  bool FontSelected() const;

private:
  // An object in the table: which creation made it, and whether it is a font.
  struct TObject {
    uint64_t serial = 0;  // 0: the slot is free
    bool font = false;
  };
  struct TSelection {
    size_t slot = 0;
    uint64_t serial = 0;  // 0: none
  };

  void Create(bool font);
  void Select(const uint8_t* params, size_t paramBytes);
  void Delete(const uint8_t* params, size_t paramBytes);
  void Restore(const uint8_t* params, size_t paramBytes);

  std::vector<TObject> slots_;
  std::set<size_t> freeSlots_;
  uint64_t lastSerial_ = 0;
  TSelection font_;
  // The selections SAVEDC kept, the last one on top.
  std::vector<TSelection> saved_;
  // A creation found the table full: what the player then holds is not followed any further.
  bool lost_ = false;
};

}  // namespace pixtrel::wmf
