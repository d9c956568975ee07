#pragma once
// Opening a web address in the user's browser is a platform service: the core asks through this
// interface, the shell implements it (as a URL, never through a shell command line), and tests
// pass a recording fake.
#include <string>

namespace pixtrel {

class TUrlOpener {
public:
  virtual ~TUrlOpener() = default;
  // Opens Url; false when the platform could not open it.
  virtual bool OpenUrl(const std::string& url) = 0;
};

}  // namespace pixtrel
