#pragma once
// The acquisition side of the source-manager protocol: one acquisition, the source selection and
// the source list, each starting from state 1 (nothing loaded) and returning to it, closing what
// it opened also when it fails.
#include <functional>
#include <vector>

#include "base/Exceptions.h"
#include "plugins/acquire/TwainProtocol.h"

namespace pixtrel {

// Failures of the acquisition, with the messages below.
class ETWAINError : public Exception {
public:
  using Exception::Exception;
  const char* ClassName() const noexcept override { return "ETWAINError"; }
};

// Receives each image of an acquisition and takes it over.
using TTwainImageCallback = std::function<void(TTwainNativeImage image)>;
// Waits for and handles the application's next event while the source has none; false when no
// event will come (the acquisition then ends as if the source asked to close).
using TTwainMessagePump = std::function<bool()>;

// Runs one acquisition from source (null: the manager's default source) and calls callback for
// every image received; returns at once without a callback. Window is the parent handed to the
// manager and the source. Raises ETWAINError "Unable to load source manager (%s)", "Unable to
// open source manager (%s)", "Unable to open data source", "Failed to enable data source", and
// "Image transfer failed" (with the source's reason) when a transfer breaks off; images
// delivered before a failure stay delivered.
void TwainAcquire(TSourceManagerLoader& loader, void* window, const TTwainIdentity* source,
                  const TTwainImageCallback& callback, const TTwainMessagePump& pump = {});

// Lets the manager ask the user for the system default source (the manager keeps the choice).
void TwainSelectSource(TSourceManagerLoader& loader, void* window);

// One identity (Id 0) per installed source, in the manager's order.
std::vector<TTwainIdentity> TwainListSources(TSourceManagerLoader& loader);

}  // namespace pixtrel
