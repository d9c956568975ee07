#include "plugins/acquire/TwainAcquisition.h"

#include <utility>

#include "base/TextFormat.h"

namespace pixtrel {

using namespace twain;

const TTwainIdentity& ApplicationIdentity() {
  static const TTwainIdentity identity = [] {
    TTwainIdentity id;
    id.Version = {1, 0, 13, 1, "<?>"};
    id.ProtocolMajor = 1;
    id.ProtocolMinor = 6;
    id.SupportedGroups = kGroupControl | kGroupImage;
    id.Manufacturer = "<?>";
    id.ProductFamily = "<?>";
    id.ProductName = "<?>";
    return id;
  }();
  return identity;
}

namespace {

// The protocol state of one call of the public functions; the destructor returns to state 1.
class TTwainSession {
public:
  TTwainSession(TSourceManagerLoader& loader, void* window) : loader_(loader), window_(window) {}
  ~TTwainSession() { Shutdown(); }
  TTwainSession(const TTwainSession&) = delete;
  TTwainSession& operator=(const TTwainSession&) = delete;

  // States 1 -> 3.
  void OpenManager() {
    manager_ = loader_.Load();
    if (!manager_) throw ETWAINError(FormatText("Unable to load source manager (%s)", {loader_.LibraryName()}));
    state_ = 2;
    if (ManagerCall(kDataParent, kMsgOpenManager, &window_) != kResultSuccess)
      throw ETWAINError(FormatText("Unable to open source manager (%s)", {loader_.LibraryName()}));
    state_ = 3;
  }

  uint16_t ManagerCall(uint16_t type, uint16_t message, void* data, TTwainIdentity* destination = nullptr) {
    return manager_->Entry(&ApplicationIdentity(), destination, kGroupControl, type, message, data);
  }
  uint16_t SourceCall(uint32_t group, uint16_t type, uint16_t message, void* data) {
    return manager_->Entry(&ApplicationIdentity(), &source_, group, type, message, data);
  }

  void Acquire(const TTwainIdentity* source, const TTwainImageCallback& callback, const TTwainMessagePump& pump) {
    // Without a source the empty product name and Id 0 make the manager open its default.
    source_ = source ? *source : TTwainIdentity{};
    if (!source) source_.Id = 0;
    OpenManager();
    if (ManagerCall(kDataIdentity, kMsgOpenSource, &source_) != kResultSuccess)
      throw ETWAINError("Unable to open data source", SourceStatus());
    state_ = 4;
    // No capability is negotiated: the settings made in the source's user interface apply.
    userInterface_ = {true, true, window_};
    const uint16_t enabled = SourceCall(kGroupControl, kDataUserInterface, kMsgEnableSource, &userInterface_);
    if (enabled != kResultFailure && enabled != kResultCancel) state_ = 5;
    if (state_ != 5) throw ETWAINError("Failed to enable data source", SourceStatus());
    RunEventLoop(callback, pump);
  }

  void SelectSource() {
    OpenManager();
    TTwainIdentity chosen;
    ManagerCall(kDataIdentity, kMsgUserSelect, &chosen);
  }

  std::vector<TTwainIdentity> ListSources() {
    OpenManager();
    std::vector<TTwainIdentity> sources;
    TTwainIdentity identity;
    for (uint16_t message = kMsgGetFirst; ManagerCall(kDataIdentity, message, &identity) == kResultSuccess;
         message = kMsgGetNext) {
      identity.Id = 0;
      sources.push_back(identity);
      identity = {};
    }
    return sources;
  }

private:
  // Offers the source each turn; its messages start the transfers or close it.
  void RunEventLoop(const TTwainImageCallback& callback, const TTwainMessagePump& pump) {
    while (state_ > 4 && !received_) {
      TTwainEvent event;
      if (SourceCall(kGroupControl, kDataEvent, kMsgProcessEvent, &event) != kResultSourceEvent) {
        if (!pump || !pump()) break;
        continue;
      }
      if (event.Message == kMsgTransferReady) {
        state_ = 6;
        RunTransfers(callback);
      } else if (event.Message == kMsgCloseSourceRequest) {
        Disable();
      }
    }
  }

  void RunTransfers(const TTwainImageCallback& callback) {
    while (state_ == 6) {
      TTwainNativeImage image;
      const uint16_t result = SourceCall(kGroupImage, kDataImageNativeTransfer, kMsgGet, &image);
      if (result == kResultTransferDone) {
        state_ = 7;
        received_ = true;
        if (callback) callback(std::move(image));
      } else if (result == kResultCancel) {
        state_ = 7;
      } else {
        // Trying again would ask a broken device for the same image for ever: end the
        // acquisition with the source's reason instead.
        RaiseTransferFailure();
      }
      TTwainPendingTransfers pending;
      if (SourceCall(kGroupControl, kDataPendingTransfers, kMsgEndTransfer, &pending) == kResultSuccess &&
          pending.Count != 0)
        state_ = 6;
      else
        state_ = 5;
    }
  }

  [[noreturn]] void RaiseTransferFailure() {
    const std::string reason = SourceStatus();
    if (reason.empty()) throw ETWAINError("Image transfer failed");
    throw ETWAINError(FormatText("Image transfer failed: %s", {reason}));
  }

  // The source's own words about its last failure, for the detail of a message.
  std::string SourceStatus() {
    TTwainStatus status;
    SourceCall(kGroupControl, kDataStatus, kMsgGet, &status);
    return status.Text;
  }

  void Disable() {
    SourceCall(kGroupControl, kDataUserInterface, kMsgDisableSource, &userInterface_);
    state_ = 4;
  }

  // Closes whatever is open, in reverse order; never raises.
  void Shutdown() noexcept {
    try {
      if (state_ >= 5) Disable();
      if (state_ >= 4) ManagerCall(kDataIdentity, kMsgCloseSource, &source_);
      if (state_ >= 3) ManagerCall(kDataParent, kMsgCloseManager, &window_);
    } catch (...) {
      // Closing is best effort: the manager is unloaded below in any case.
    }
    manager_.reset();
    state_ = 1;
  }

  TSourceManagerLoader& loader_;
  void* window_;
  std::unique_ptr<TSourceManager> manager_;
  int state_ = 1;
  TTwainIdentity source_;
  TTwainUserInterface userInterface_;
  bool received_ = false;
};

}  // namespace

void TwainAcquire(TSourceManagerLoader& loader, void* window, const TTwainIdentity* source,
                  const TTwainImageCallback& callback, const TTwainMessagePump& pump) {
  if (!callback) return;
  TTwainSession session(loader, window);
  session.Acquire(source, callback, pump);
}

void TwainSelectSource(TSourceManagerLoader& loader, void* window) {
  TTwainSession session(loader, window);
  session.SelectSource();
}

std::vector<TTwainIdentity> TwainListSources(TSourceManagerLoader& loader) {
  TTwainSession session(loader, nullptr);
  return session.ListSources();
}

}  // namespace pixtrel
