/*
 * Serves the scanner layer as a TSourceManager that answers the acquisition protocol's group,
 * data-type and message triples. Entry routes each call through Dispatch, and any exception
 * becomes kResultFailure with its text kept in status_ for a later status request. The caller
 * opens the manager, lists, selects and opens a source, enables it, and polls events for the
 * queued answer. It then requests the native transfer, which starts the device if needed and reads
 * the scan through host_.RunScan. The pending-transfers call then restarts a feeder for its next
 * page or cancels the scan. handle_, started_, feedsPages_, stopped_ and pendingEvent_ carry the
 * state between these calls.
 */
#include "plugins/acquire/SaneSourceManager.h"

#include "base/Exceptions.h"
#include "plugins/acquire/SaneFrames.h"
#include "plugins/acquire/SaneOptions.h"

namespace pixtrel {

using namespace twain;

namespace {

// Device lists longer than this are not believable.
constexpr int kMaxDevices = 1024;

// The device name becomes ProductName, which OpenSource later passes back to Open; null strings
// from the device become empty.
TTwainIdentity IdentityOf(const SANE_Device& device) {
  TTwainIdentity identity;
  identity.ProductName = device.name ? device.name : "";
  identity.Manufacturer = device.vendor ? device.vendor : "";
  identity.ProductFamily = device.model ? device.model : "";
  return identity;
}

// True when the source feeds pages by itself, so one acquisition takes every page.
bool FeedsPages(TSourceOptions& options) {
  // Only the first option named "source" decides, by substrings of its current value. For example,
  // "Automatic Document Feeder" matches through "Feeder". An empty value, which an unread option
  // has, or no such option gives false.
  for (const TSourceOption& option : options.Options()) {
    if (option.Name != "source") continue;
    const std::string& v = option.Value;
    return v.find("ADF") != std::string::npos || v.find("Feeder") != std::string::npos ||
           v.find("feeder") != std::string::npos;
  }
  return false;
}

class TSaneSourceManager : public TSourceManager {
public:
  TSaneSourceManager(TSaneSourceHost& host, std::unique_ptr<TSaneBackend> sane) : host_(host), sane_(std::move(sane)) {}
  ~TSaneSourceManager() override {
    // Any open source is closed before Exit, and Exit runs only if Init succeeded.
    CloseSource();
    if (initialised_) sane_->Exit();
  }
  TSaneSourceManager(const TSaneSourceManager&) = delete;
  TSaneSourceManager& operator=(const TSaneSourceManager&) = delete;

  uint16_t Entry(const TTwainIdentity* /*origin*/, TTwainIdentity* /*destination*/, uint32_t group, uint16_t type,
                 uint16_t message, void* data) override {
    // The exception's text is kept in status_, and the caller sees only kResultFailure.
    try {
      return Dispatch(group, type, message, data);
    } catch (const std::exception& e) {
      // The protocol reports failures by code; the reason waits for a status request.
      status_ = e.what();
      return kResultFailure;
    }
  }

private:
  uint16_t Dispatch(uint32_t group, uint16_t type, uint16_t message, void* data) {
    // The native image transfer is the only message handled outside the control group; its data
    // must be a TTwainNativeImage.
    if (group == kGroupImage && type == kDataImageNativeTransfer && message == kMsgGet)
      return Transfer(*static_cast<TTwainNativeImage*>(data));
    if (group != kGroupControl) return kResultFailure;
    switch (type) {
      // Any parent message other than opening the manager closes it.
      case kDataParent: return message == kMsgOpenManager ? OpenManager() : CloseManager();
      case kDataIdentity: return IdentityCall(message, *static_cast<TTwainIdentity*>(data));
      case kDataUserInterface:
        // Any user-interface message other than enabling the source disables it.
        return message == kMsgEnableSource ? Enable(*static_cast<TTwainUserInterface*>(data)) : Disable();
      case kDataEvent: return ProcessEvent(*static_cast<TTwainEvent*>(data));
      case kDataPendingTransfers: return EndTransfer(*static_cast<TTwainPendingTransfers*>(data));
      // A status request returns the last failure text without clearing it.
      case kDataStatus: static_cast<TTwainStatus*>(data)->Text = status_; return kResultSuccess;
      default: return kResultFailure;
    }
  }

  uint16_t OpenManager() {
    // initialised_ is set only when Init succeeds, so Exit is called only after a successful Init.
    if (sane_->Init() != SANE_STATUS_GOOD) return kResultFailure;
    initialised_ = true;
    return kResultSuccess;
  }

  uint16_t CloseManager() {
    CloseSource();
    if (initialised_) sane_->Exit();
    initialised_ = false;
    return kResultSuccess;
  }

  std::vector<TTwainIdentity> Devices() {
    const SANE_Device** list = nullptr;
    std::vector<TTwainIdentity> devices;
    if (sane_->GetDevices(&list) != SANE_STATUS_GOOD || !list) return devices;
    for (int i = 0; i < kMaxDevices && list[i]; ++i) devices.push_back(IdentityOf(*list[i]));
    return devices;
  }

  uint16_t IdentityCall(uint16_t message, TTwainIdentity& identity) {
    switch (message) {
      // GetFirst rebuilds the list and falls through to return its first entry. GetNext continues
      // from the saved index and returns kResultEndOfList past the end.
      case kMsgGetFirst:
        listed_ = Devices();
        nextListed_ = 0;
        [[fallthrough]];
      case kMsgGetNext:
        if (nextListed_ >= listed_.size()) return kResultEndOfList;
        identity = listed_[nextListed_++];
        return kResultSuccess;
      case kMsgUserSelect: return UserSelect(identity);
      case kMsgOpenSource: return OpenSource(identity);
      case kMsgCloseSource: CloseSource(); return kResultSuccess;
      default: return kResultFailure;
    }
  }

  uint16_t UserSelect(TTwainIdentity& identity) {
    const std::vector<TTwainIdentity> devices = Devices();
    // The host picks from the installed devices given its current default; the choice becomes the
    // new default.
    const std::optional<std::string> chosen = host_.ChooseSource(devices, host_.DefaultSource());
    if (!chosen) return kResultCancel;
    host_.SetDefaultSource(*chosen);
    identity.ProductName = *chosen;
    return kResultSuccess;
  }

  uint16_t OpenSource(TTwainIdentity& identity) {
    // Only one source may be open at a time.
    if (handle_) return kResultFailure;
    // The name comes from the caller, then the host's default, then the first listed device. When
    // all three are empty, the call fails with a status text.
    std::string name = identity.ProductName.empty() ? host_.DefaultSource() : identity.ProductName;
    const std::vector<TTwainIdentity> devices = Devices();
    if (name.empty() && !devices.empty()) name = devices.front().ProductName;
    if (name.empty()) {
      status_ = "No scanner was found";
      return kResultFailure;
    }
    // When the name is listed, the listed identity replaces the caller's, filling in manufacturer
    // and family; the name is set either way.
    for (const TTwainIdentity& device : devices)
      if (device.ProductName == name) identity = device;
    identity.ProductName = name;
    const SANE_Status opened = sane_->Open(name.c_str(), &handle_);
    // A null handle is treated as a failure even when the status is good.
    if (opened != SANE_STATUS_GOOD || !handle_) {
      status_ = name + ": " + sane_->StatusText(opened);
      handle_ = nullptr;
      return kResultFailure;
    }
    source_ = identity;
    return kResultSuccess;
  }

  void CloseSource() {
    if (!handle_) return;
    // Cancel comes before Close so that any scan in progress ends first.
    sane_->Cancel(handle_);
    sane_->Close(handle_);
    handle_ = nullptr;
    started_ = false;
  }

  uint16_t Enable(const TTwainUserInterface& ui) {
    if (!handle_) return kResultFailure;
    TSaneOptions options(*sane_, handle_);
    // Without ShowUI the host is not asked, and the settings count as accepted.
    const bool accepted = !ui.ShowUI || host_.ShowSourceSettings(source_, options);
    // The scanner layer's settings take effect when it starts, so the choice arrives as the
    // source's next event, as a source with its own dialog would send it.
    pendingEvent_ = accepted ? kMsgTransferReady : kMsgCloseSourceRequest;
    // The feeder test runs only on acceptance, after the host has applied its settings.
    feedsPages_ = accepted && FeedsPages(options);
    // Clears a stop left from the previous acquisition.
    stopped_ = false;
    return kResultSuccess;
  }

  uint16_t Disable() {
    pendingEvent_ = kMsgNull;
    // Only a scan already started is cancelled.
    if (handle_ && started_) sane_->Cancel(handle_);
    started_ = false;
    return kResultSuccess;
  }

  uint16_t ProcessEvent(TTwainEvent& event) {
    // Each queued event is delivered once; reading it clears it.
    event.Message = pendingEvent_;
    pendingEvent_ = kMsgNull;
    return event.Message == kMsgNull ? kResultNotSourceEvent : kResultSourceEvent;
  }

  uint16_t Transfer(TTwainNativeImage& image) {
    if (!handle_) return kResultFailure;
    // A feeder restarted by EndTransfer is already started, so Start is skipped. A cancelled start
    // returns kResultCancel instead of failing.
    if (!started_) {
      const SANE_Status status = sane_->Start(handle_);
      if (status == SANE_STATUS_CANCELLED) return kResultCancel;
      if (status != SANE_STATUS_GOOD) throw Exception(sane_->StatusText(status));
      started_ = true;
    }
    // Cleared before reading, because the frames are either read to their end or cancelled by
    // ReadSaneImage; either way the next page needs a new Start.
    started_ = false;  // the frames are read to their end or the scan is cancelled
    try {
      // The host runs the read with its own progress callback; the lambda stores the finished
      // bitmap in image.
      host_.RunScan([this, &image](const TScanProgress& progress) {
        image = std::make_unique<TLinearBitmap>(ReadSaneImage(*sane_, handle_, progress));
      });
    } catch (const EAbort&) {
      // The user stopped the scan; the reader has cancelled it.
      stopped_ = true;
      return kResultCancel;
    }
    // If RunScan returns without running the lambda, image stays null and the transfer fails.
    if (!image) throw Exception("The scan was not read");
    return kResultTransferDone;
  }

  // A feeder is started again for the next page; a page is pending while it has paper.
  uint16_t EndTransfer(TTwainPendingTransfers& pending) {
    // The count stays 0 unless another page has been started.
    pending.Count = 0;
    if (!handle_) return kResultFailure;
    // A stopped scan stops the batch too.
    if (feedsPages_ && !stopped_ && sane_->Start(handle_) == SANE_STATUS_GOOD) {
      started_ = true;
      // 0xFFFF is sent because the number of pages left is not known.
      pending.Count = 0xFFFF;  // how many pages remain is not known
      return kResultSuccess;
    }
    // Cancel ends the batch and returns the device to idle.
    sane_->Cancel(handle_);
    return kResultSuccess;
  }

  TSaneSourceHost& host_;
  std::unique_ptr<TSaneBackend> sane_;
  bool initialised_ = false;
  SANE_Handle handle_ = nullptr;
  TTwainIdentity source_;
  bool started_ = false;
  bool feedsPages_ = false;
  bool stopped_ = false;  // the user stopped the last scan
  uint16_t pendingEvent_ = kMsgNull;
  std::vector<TTwainIdentity> listed_;
  size_t nextListed_ = 0;
  std::string status_;
};

}  // namespace

std::unique_ptr<TSourceManager> TSaneSourceManagerLoader::Load() {
  // Null when no backend loader is set or the loader returns null.
  std::unique_ptr<TSaneBackend> sane = loadBackend_ ? loadBackend_() : nullptr;
  if (!sane) return nullptr;
  return std::make_unique<TSaneSourceManager>(host_, std::move(sane));
}

}  // namespace pixtrel
