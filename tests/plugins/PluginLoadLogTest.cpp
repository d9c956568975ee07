// What "Plugin load status..." lists: refused libraries by file name, their reasons on one line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/shell/PluginStartup.h"

namespace pixtrel {
namespace {

TEST(PluginLoadLog, RefusalsNameTheFileAndKeepTheirReasonOnOneLine) {
  TPluginLoadLog log;
  log.Notify("/usr/lib/pixtrel/plugins/a.so", "");
  log.Notify("/usr/lib/pixtrel/plugins/b.so", "");
  log.Notify("/usr/lib/pixtrel/plugins/b.so", std::string("bad\r\nlibrary\0end", 16));
  EXPECT_EQ(log.Tried(), (std::vector<std::string>{"/usr/lib/pixtrel/plugins/a.so", "/usr/lib/pixtrel/plugins/b.so"}));
  EXPECT_EQ(log.Refused(), (std::vector<std::string>{"b.so - bad  library end"}));
}

}  // namespace
}  // namespace pixtrel
