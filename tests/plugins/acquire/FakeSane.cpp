/*
 * Imitates a SANE backend for tests, driven by a TFakeSaneState that the test fills with devices,
 * pages of frames and option values, and that the fake updates with call counts and chosen
 * settings. The constructor builds the device list and four option descriptors: the option count,
 * mode, resolution and source, whose strings and ranges point into the state and into static
 * tables. Start moves page_ and frame_ through state_.Pages, Read streams the current frame from
 * readAt_, and Cancel ends the page. Start has to come before GetParameters or Read yields a
 * frame.
 */
#include "FakeSane.h"

#include <algorithm>
#include <cstring>

namespace pixtrel::test {

namespace {

int handleTag = 0;  // the address serves as the fake's one device handle

// The null entries end the lists, as SANE string-list constraints expect.
SANE_String_Const kModes[] = {"Gray", "Color", nullptr};
SANE_String_Const kSources[] = {"Flatbed", "ADF", nullptr};
const SANE_Range kResolutionRange{50, 600, 1};
// The same range as kResolutionRange, written in SANE_Fixed units for the fixed-point variant.
const SANE_Range kFixedResolutionRange{SANE_FIX(1), SANE_FIX(1200), SANE_FIX(1)};

// Starts from a zeroed descriptor, so unit and constraint stay at their zero values unless a
// caller sets them.
SANE_Option_Descriptor Descriptor(const char* name, SANE_Value_Type type, SANE_Int size) {
  SANE_Option_Descriptor d{};
  d.name = name;
  d.title = name;
  d.desc = name;
  d.type = type;
  d.size = size;
  d.cap = SANE_CAP_SOFT_SELECT | SANE_CAP_SOFT_DETECT;
  return d;
}

}  // namespace

SANE_Parameters FrameParameters(SANE_Frame format, int depth, int width, int lines, bool last) {
  SANE_Parameters p{};
  p.format = format;
  p.last_frame = last ? SANE_TRUE : SANE_FALSE;
  p.depth = depth;
  p.pixels_per_line = width;
  p.lines = lines;
  // Bits are rounded up to whole bytes. For RGB at depth 8 and width 5, (5 * 3 * 8 + 7) / 8 = 15.
  // For one-bit grey at width 10, (10 + 7) / 8 = 2.
  p.bytes_per_line = (width * (format == SANE_FRAME_RGB ? 3 : 1) * depth + 7) / 8;
  return p;
}

// devices_ keep c_str pointers into state_.Devices, so those strings must not change while this
// object lives. deviceList_ is filled only after devices_ is complete, so no later growth moves
// the addresses, and it ends with a null entry.
TFakeSane::TFakeSane(TFakeSaneState& state) : state_(state) {
  for (const std::string& name : state_.Devices)
    devices_.push_back(SANE_Device{name.c_str(), "Fake", "Scanner", "flatbed scanner"});
  for (const SANE_Device& device : devices_) deviceList_.push_back(&device);
  deviceList_.push_back(nullptr);
  // Option 0 has an empty name and only reports the option count.
  descriptors_.push_back(Descriptor("", SANE_TYPE_INT, sizeof(SANE_Word)));
  descriptors_.push_back(Descriptor("mode", SANE_TYPE_STRING, 16));
  descriptors_.back().constraint_type = SANE_CONSTRAINT_STRING_LIST;
  descriptors_.back().constraint.string_list = kModes;
  // The pointer is kept so that ControlOption checks new values in the same units the descriptor
  // advertises.
  resolutionRange_ = state_.ResolutionType == SANE_TYPE_FIXED ? &kFixedResolutionRange : &kResolutionRange;
  descriptors_.push_back(Descriptor("resolution", state_.ResolutionType, sizeof(SANE_Word)));
  descriptors_.back().title = state_.ResolutionTitle.c_str();
  descriptors_.back().unit = SANE_UNIT_DPI;
  descriptors_.back().constraint_type = SANE_CONSTRAINT_RANGE;
  descriptors_.back().constraint.range = resolutionRange_;
  descriptors_.push_back(Descriptor("source", SANE_TYPE_STRING, 16));
  descriptors_.back().constraint_type = SANE_CONSTRAINT_STRING_LIST;
  descriptors_.back().constraint.string_list = kSources;
}

SANE_Status TFakeSane::Init() {
  ++state_.Inits;
  return SANE_STATUS_GOOD;
}

void TFakeSane::Exit() { ++state_.Exits; }

SANE_Status TFakeSane::GetDevices(const SANE_Device*** list) {
  *list = deviceList_.data();
  return SANE_STATUS_GOOD;
}

SANE_Status TFakeSane::Open(const char* name, SANE_Handle* handle) {
  // An unknown name fails without touching any counter or the opened device.
  if (std::find(state_.Devices.begin(), state_.Devices.end(), name) == state_.Devices.end()) return SANE_STATUS_INVAL;
  ++state_.Opens;
  state_.OpenedDevice = name;
  *handle = &handleTag;
  return SANE_STATUS_GOOD;
}

void TFakeSane::Close(SANE_Handle) { ++state_.Closes; }

const SANE_Option_Descriptor* TFakeSane::GetOptionDescriptor(SANE_Handle, SANE_Int option) {
  if (option < 0 || option >= static_cast<SANE_Int>(descriptors_.size())) return nullptr;
  return &descriptors_[static_cast<size_t>(option)];
}

SANE_Status TFakeSane::ControlOption(SANE_Handle, SANE_Int option, SANE_Action action, void* value, SANE_Int* info) {
  if (info) *info = 0;
  const bool get = action == SANE_ACTION_GET_VALUE;
  auto* word = static_cast<SANE_Word*>(value);
  auto* text = static_cast<char*>(value);
  // Reading copies the stored text into the caller's buffer (the descriptors declare 16 bytes).
  // Writing assigns the text before comparing it, so a value missing from the list is still kept
  // in the state while INVAL is returned.
  const auto textOption = [&](std::string& stored, SANE_String_Const* choices) {
    if (get) {
      std::strcpy(text, stored.c_str());
      return SANE_STATUS_GOOD;
    }
    for (SANE_String_Const* choice = choices; *choice; ++choice)
      if (stored.assign(text) == *choice) return SANE_STATUS_GOOD;
    return SANE_STATUS_INVAL;
  };
  switch (option) {
    case 0:
      // The option count can only be read, and it yields 4.
      if (!get) return SANE_STATUS_INVAL;
      *word = static_cast<SANE_Word>(descriptors_.size());
      return SANE_STATUS_GOOD;
    case 1: return textOption(state_.Mode, kModes);
    case 2:
      if (get) {
        *word = state_.Resolution;
      } else {
        // Both limits count as valid, compared in integer or fixed units as the range was chosen.
        if (*word < resolutionRange_->min || *word > resolutionRange_->max) return SANE_STATUS_INVAL;
        state_.Resolution = *word;
      }
      return SANE_STATUS_GOOD;
    case 3: return textOption(state_.Source, kSources);
    default: return SANE_STATUS_INVAL;
  }
}

const TFakeFrame* TFakeSane::CurrentFrame() const {
  // Null when no scan is running or the indices have run past the pages or frames.
  if (!scanning_ || page_ >= state_.Pages.size() || frame_ >= state_.Pages[page_].size()) return nullptr;
  return &state_.Pages[page_][frame_];
}

SANE_Status TFakeSane::GetParameters(SANE_Handle, SANE_Parameters* parameters) {
  const TFakeFrame* frame = CurrentFrame();
  if (!frame) return SANE_STATUS_INVAL;
  *parameters = frame->Parameters;
  return SANE_STATUS_GOOD;
}

// The first Start keeps the current page. Each later Start takes the next frame, then the next
// page. With pages {{a, b}, {c}}, successive starts give a, b, c, and then NO_DOCS.
SANE_Status TFakeSane::Start(SANE_Handle) {
  ++state_.Starts;
  if (scanning_) {
    // The next frame of this page, or the first frame of the next page.
    if (++frame_ >= state_.Pages[page_].size()) {
      ++page_;
      frame_ = 0;
    }
  }
  if (page_ >= state_.Pages.size()) {
    scanning_ = false;
    return SANE_STATUS_NO_DOCS;
  }
  scanning_ = true;
  readAt_ = 0;
  return SANE_STATUS_GOOD;
}

SANE_Status TFakeSane::Read(SANE_Handle, SANE_Byte* data, SANE_Int maxLength, SANE_Int* length) {
  *length = 0;
  // The hook sees how many reads came before this one.
  if (state_.BeforeRead) state_.BeforeRead(state_.Reads);
  ++state_.Reads;
  const TFakeFrame* frame = CurrentFrame();
  if (!frame) return SANE_STATUS_CANCELLED;
  // Once the frame's data is used up, the status the test stored for the frame is returned, with
  // length 0.
  if (readAt_ >= frame->Data.size()) return frame->End;
  const size_t take =
      std::min({frame->Data.size() - readAt_, static_cast<size_t>(maxLength), static_cast<size_t>(state_.ReadChunk)});
  std::memcpy(data, frame->Data.data() + readAt_, take);
  readAt_ += take;
  *length = static_cast<SANE_Int>(take);
  return SANE_STATUS_GOOD;
}

void TFakeSane::Cancel(SANE_Handle) {
  // Counted only when the current frame still had unread bytes.
  if (const TFakeFrame* frame = CurrentFrame(); frame && readAt_ < frame->Data.size()) ++state_.CancelsMidFrame;
  // A cancelled page is done: the next start takes the next page.
  if (scanning_) {
    ++page_;
    frame_ = 0;
  }
  scanning_ = false;
}

std::string TFakeSane::StatusText(SANE_Status status) {
  // Only the I/O error has a text, and every other status reads as "status <number>".
  return status == SANE_STATUS_IO_ERROR ? "Error during device I/O" : "status " + std::to_string(status);
}

}  // namespace pixtrel::test
