#pragma once
// The source manager over the scanner layer: each scanner device is a source, named by its
// device name. The scanner layer has no user interface of its own, so the host shows the
// source's settings when the source is enabled, and the host's choice of default source
// stands in for the manager's own memory of it.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "plugins/acquire/SaneBackend.h"
#include "plugins/acquire/SaneFrames.h"
#include "plugins/acquire/SourceOptions.h"
#include "plugins/acquire/TwainProtocol.h"

namespace pixtrel {

class TSaneSourceHost {
public:
  virtual ~TSaneSourceHost() = default;
  // Shows the source's settings before a scan; false when the user cancels.
  virtual bool ShowSourceSettings(const TTwainIdentity& source, TSourceOptions& options) = 0;
  // Asks the user for the default source among sources; none when the user cancels.
  virtual std::optional<std::string> ChooseSource(const std::vector<TTwainIdentity>& sources,
                                                  const std::string& current) = 0;
  // The device name of the default source, empty for the first device found.
  virtual std::string DefaultSource() const = 0;
  virtual void SetDefaultSource(const std::string& name) = 0;
  // Runs Read, the reading of one scanned image, which reports to the progress it is handed;
  // false from that progress stops the scan (sane_cancel, no image). A window runs it on a
  // worker thread and lets the user stop it; by default it runs here, to its end.
  virtual void RunScan(const std::function<void(const TScanProgress& progress)>& read) { read({}); }
};

class TSaneSourceManagerLoader : public TSourceManagerLoader {
public:
  using TBackendLoader = std::function<std::unique_ptr<TSaneBackend>()>;
  explicit TSaneSourceManagerLoader(TSaneSourceHost& host, TBackendLoader loadBackend = LoadSaneLibrary)
      : host_(host), loadBackend_(std::move(loadBackend)) {}
  std::unique_ptr<TSourceManager> Load() override;
  std::string LibraryName() const override { return kSaneLibraryName; }

private:
  TSaneSourceHost& host_;
  TBackendLoader loadBackend_;
};

}  // namespace pixtrel
