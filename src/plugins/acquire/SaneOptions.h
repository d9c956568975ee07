#pragma once
// The options of an open scanner as TSourceOptions, read and changed through the scanner layer.
#include "plugins/acquire/SaneBackend.h"
#include "plugins/acquire/SourceOptions.h"

namespace pixtrel {

class TSaneOptions : public TSourceOptions {
public:
  TSaneOptions(TSaneBackend& sane, SANE_Handle handle) : sane_(sane), handle_(handle) {}
  std::vector<TSourceOption> Options() override;
  void Set(const std::string& name, const std::string& text) override;

private:
  TSaneBackend& sane_;
  SANE_Handle handle_;
};

}  // namespace pixtrel
