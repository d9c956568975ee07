#pragma once
// A source host without a user: it applies a fixed list of settings when the source is enabled
// and opens the device it was given (pixtrel-cli acquire, tests).
#include <string>
#include <utility>
#include <vector>

#include "plugins/acquire/SaneSourceManager.h"

namespace pixtrel {

class TPresetSourceHost : public TSaneSourceHost {
public:
  using TSetting = std::pair<std::string, std::string>;  // option name, value text
  TPresetSourceHost(std::string device, std::vector<TSetting> settings)
      : device_(std::move(device)), settings_(std::move(settings)) {}

  // Sets every setting in order; a setting the source refuses raises its Exception.
  bool ShowSourceSettings(const TTwainIdentity& source, TSourceOptions& options) override;
  std::optional<std::string> ChooseSource(const std::vector<TTwainIdentity>& sources,
                                          const std::string& current) override;
  std::string DefaultSource() const override { return device_; }
  void SetDefaultSource(const std::string& name) override { device_ = name; }

private:
  std::string device_;
  std::vector<TSetting> settings_;
};

}  // namespace pixtrel
