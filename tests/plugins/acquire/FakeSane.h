#pragma once
// A scanner layer in memory: devices, a few options and scripted frames, with a record of the
// calls that must balance (every open closed, every init ended).
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "plugins/acquire/SaneBackend.h"

namespace pixtrel::test {

struct TFakeFrame {
  SANE_Parameters Parameters{};
  std::vector<uint8_t> Data;
  // What Read answers once Data is used up (a device that vanishes: SANE_STATUS_IO_ERROR).
  SANE_Status End = SANE_STATUS_EOF;
};

// One page: one frame, or three single-colour frames.
using TFakePage = std::vector<TFakeFrame>;

struct TFakeSaneState {
  std::vector<std::string> Devices{"fake:0", "fake:1"};
  std::vector<TFakePage> Pages;  // scanned in turn; then the device has no documents
  int ReadChunk = 7;             // odd, so rows arrive split over reads
  // Option values: mode, resolution, source.
  std::string Mode = "Gray";
  SANE_Word Resolution = 75;
  std::string Source = "Flatbed";
  // The resolution as an integer from 50 to 600, or fixed-point from 1 to 1200 (Resolution then
  // holds the fixed-point word), with its title.
  SANE_Value_Type ResolutionType = SANE_TYPE_INT;
  std::string ResolutionTitle = "resolution";
  // Called on the reading thread before each read with the number of reads so far.
  std::function<void(int reads)> BeforeRead;
  // What happened.
  std::string OpenedDevice;
  int Inits = 0, Exits = 0, Opens = 0, Closes = 0, Starts = 0;
  int CancelsMidFrame = 0;  // cancels before the frame being read had sent all its data
  std::atomic<int> Reads = 0;
};

// Frame parameters with bytes per line computed for packed rows.
SANE_Parameters FrameParameters(SANE_Frame format, int depth, int width, int lines, bool last = true);

class TFakeSane : public TSaneBackend {
public:
  explicit TFakeSane(TFakeSaneState& state);
  SANE_Status Init() override;
  void Exit() override;
  SANE_Status GetDevices(const SANE_Device*** list) override;
  SANE_Status Open(const char* name, SANE_Handle* handle) override;
  void Close(SANE_Handle handle) override;
  const SANE_Option_Descriptor* GetOptionDescriptor(SANE_Handle handle, SANE_Int option) override;
  SANE_Status ControlOption(SANE_Handle handle, SANE_Int option, SANE_Action action, void* value,
                            SANE_Int* info) override;
  SANE_Status GetParameters(SANE_Handle handle, SANE_Parameters* parameters) override;
  SANE_Status Start(SANE_Handle handle) override;
  SANE_Status Read(SANE_Handle handle, SANE_Byte* data, SANE_Int maxLength, SANE_Int* length) override;
  void Cancel(SANE_Handle handle) override;
  std::string StatusText(SANE_Status status) override;

private:
  const TFakeFrame* CurrentFrame() const;

  TFakeSaneState& state_;
  std::vector<SANE_Device> devices_;
  std::vector<const SANE_Device*> deviceList_;
  std::vector<SANE_Option_Descriptor> descriptors_;
  const SANE_Range* resolutionRange_;
  size_t page_ = 0;
  size_t frame_ = 0;
  bool scanning_ = false;
  size_t readAt_ = 0;
};

}  // namespace pixtrel::test
