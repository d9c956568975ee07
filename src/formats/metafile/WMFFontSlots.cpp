#include "formats/metafile/WMFFontSlots.h"

#include "base/ByteOrder.h"

namespace pixtrel::wmf {

namespace {

// The records that put a new object into the table (the lowest free slot).
bool CreatesObject(uint16_t function) {
  switch (function) {
    case kCreateFontIndirect:
    case 0x02FA:  // pen
    case 0x02FC:  // brush
    case 0x00F7:  // palette
    case 0x01F9:  // pattern brush
    case 0x0142:  // pattern brush from a packed bitmap
    case 0x06FF:  // region
      return true;
    default: return false;
  }
}

}  // namespace

TFontSlots::TFontSlots(uint16_t objectCount) : slots_(objectCount) {
  for (size_t slot = 0; slot < slots_.size(); ++slot) freeSlots_.insert(freeSlots_.end(), slot);
}

void TFontSlots::Play(uint16_t function, const uint8_t* params, size_t paramBytes) {
  if (CreatesObject(function)) {
    Create(function == kCreateFontIndirect);
  } else if (function == kSelectObject) {
    Select(params, paramBytes);
  } else if (function == kDeleteObject) {
    Delete(params, paramBytes);
  } else if (function == kSaveDC) {
    saved_.push_back(font_);
  } else if (function == kRestoreDC) {
    Restore(params, paramBytes);
  }
}

bool TFontSlots::FontSelected() const {
  return !lost_ && font_.serial != 0 && slots_[font_.slot].serial == font_.serial;
}

void TFontSlots::Create(bool font) {
  if (freeSlots_.empty()) {
    lost_ = true;
    return;
  }
  slots_[*freeSlots_.begin()] = {++lastSerial_, font};
  freeSlots_.erase(freeSlots_.begin());
}

void TFontSlots::Select(const uint8_t* params, size_t paramBytes) {
  if (paramBytes < 2) return;
  const size_t slot = ReadLE16(params);
  if (slot < slots_.size() && slots_[slot].serial != 0 && slots_[slot].font) font_ = {slot, slots_[slot].serial};
}

void TFontSlots::Delete(const uint8_t* params, size_t paramBytes) {
  if (paramBytes < 2) return;
  const size_t slot = ReadLE16(params);
  if (slot < slots_.size()) {
    slots_[slot] = {};
    freeSlots_.insert(slot);
  }
}

// Only the common restore of the last saved state (-1) is followed; after any other the font
// counts as unknown, so text is not played until a font is selected again.
void TFontSlots::Restore(const uint8_t* params, size_t paramBytes) {
  const bool last = paramBytes >= 2 && static_cast<int16_t>(ReadLE16(params)) == -1;
  if (last && !saved_.empty()) {
    font_ = saved_.back();
    saved_.pop_back();
  } else {
    font_ = {};
    saved_.clear();
  }
}

}  // namespace pixtrel::wmf
