#pragma once
// The source-manager protocol the acquisition runs over: identity records, the numbers of the
// operations, return codes and the records the operations exchange. Every operation is one call
// of TSourceManager::Entry, shaped like the platform protocol's single entry point, so the state
// machine (TwainAcquisition.h) does not know what drives the devices.
#include <cstdint>
#include <memory>
#include <string>

#include "image/LinearBitmap.h"

namespace pixtrel {

struct TTwainVersion {
  uint16_t MajorNum = 0;
  uint16_t MinorNum = 0;
  uint16_t Language = 0;
  uint16_t Country = 0;
  std::string Info;
};

// Who calls and who is called. Names are kept whole: device names of the scanner layer are
// often longer than the protocol's 34-byte strings and would not match again once cut.
struct TTwainIdentity {
  uint32_t Id = 0;
  TTwainVersion Version;
  uint16_t ProtocolMajor = 0;
  uint16_t ProtocolMinor = 0;
  uint32_t SupportedGroups = 0;
  std::string Manufacturer;
  std::string ProductFamily;
  std::string ProductName;
};

// The program's own identity, filled once: version 1.0, English/USA, "<?>" texts, protocol 1.6,
// control and image groups.
const TTwainIdentity& ApplicationIdentity();

namespace twain {
// Data groups
inline constexpr uint32_t kGroupControl = 1;
inline constexpr uint32_t kGroupImage = 2;
// Data argument types
inline constexpr uint16_t kDataEvent = 2;
inline constexpr uint16_t kDataIdentity = 3;
inline constexpr uint16_t kDataParent = 4;
inline constexpr uint16_t kDataPendingTransfers = 5;
inline constexpr uint16_t kDataStatus = 8;
inline constexpr uint16_t kDataUserInterface = 9;
inline constexpr uint16_t kDataImageNativeTransfer = 260;
// Messages
inline constexpr uint16_t kMsgGet = 1;
inline constexpr uint16_t kMsgGetFirst = 4;
inline constexpr uint16_t kMsgGetNext = 5;
inline constexpr uint16_t kMsgTransferReady = 257;
inline constexpr uint16_t kMsgCloseSourceRequest = 258;
inline constexpr uint16_t kMsgOpenManager = 769;
inline constexpr uint16_t kMsgCloseManager = 770;
inline constexpr uint16_t kMsgOpenSource = 1025;
inline constexpr uint16_t kMsgCloseSource = 1026;
inline constexpr uint16_t kMsgUserSelect = 1027;
inline constexpr uint16_t kMsgDisableSource = 1281;
inline constexpr uint16_t kMsgEnableSource = 1282;
inline constexpr uint16_t kMsgProcessEvent = 1537;
inline constexpr uint16_t kMsgEndTransfer = 1793;
inline constexpr uint16_t kMsgNull = 0;
// Return codes
inline constexpr uint16_t kResultSuccess = 0;
inline constexpr uint16_t kResultFailure = 1;
inline constexpr uint16_t kResultCheckStatus = 2;
inline constexpr uint16_t kResultCancel = 3;
inline constexpr uint16_t kResultSourceEvent = 4;
inline constexpr uint16_t kResultNotSourceEvent = 5;
inline constexpr uint16_t kResultTransferDone = 6;
inline constexpr uint16_t kResultEndOfList = 7;
}  // namespace twain

// The user-interface record of enable and disable.
struct TTwainUserInterface {
  bool ShowUI = false;
  bool ModalUI = false;
  void* Parent = nullptr;
};

// Process event: the message in (unused by sources without windows), the source's message out.
struct TTwainEvent {
  void* Event = nullptr;
  uint16_t Message = twain::kMsgNull;
};

struct TTwainPendingTransfers {
  uint16_t Count = 0;
};

// The source's own words about its last failure (kDataStatus), empty when it has none.
struct TTwainStatus {
  std::string Text;
};

// A native transfer hands over a whole image; the receiver takes it over.
using TTwainNativeImage = std::unique_ptr<TLinearBitmap>;

// The source manager: its one entry point. Destination is null for the manager's own
// operations; data points at the record the operation names.
class TSourceManager {
public:
  virtual ~TSourceManager() = default;
  virtual uint16_t Entry(const TTwainIdentity* origin, TTwainIdentity* destination, uint32_t group, uint16_t type,
                         uint16_t message, void* data) = 0;
};

// Loads the source manager (state 1 -> 2); null when the library or its entry is missing.
class TSourceManagerLoader {
public:
  virtual ~TSourceManagerLoader() = default;
  virtual std::unique_ptr<TSourceManager> Load() = 0;
  // The library's name for "Unable to load source manager (%s)".
  virtual std::string LibraryName() const = 0;
};

}  // namespace pixtrel
