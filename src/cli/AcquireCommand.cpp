// pixtrel-cli acquire [--list] [device=NAME] [OPTION=VALUE ...] OUT: scans from a scanner (the
// default source without device=) with the options given in order, as the acquire dialog would
// set them, and writes the image to OUT; further pages of a document feeder go to OUT-2, OUT-3,
// ... before the extension. --list prints the installed sources, one per line: the device name,
// a tab, the maker and the model.
#include <filesystem>
#include <iostream>

#include "cli/Commands.h"
#include "cli/ImageFiles.h"
#include "image/LoaderRegistry.h"
#include "plugins/acquire/AcquiredImage.h"
#include "plugins/acquire/PresetSourceHost.h"
#include "plugins/acquire/TwainAcquisition.h"

namespace pixtrel::cli {

namespace {

int ListSources() {
  TPresetSourceHost host("", {});
  TSaneSourceManagerLoader loader(host);
  for (const TTwainIdentity& source : TwainListSources(loader))
    std::cout << source.ProductName << "\t" << source.Manufacturer << " " << source.ProductFamily << "\n";
  return 0;
}

// The file of page (1-based): OUT itself, then OUT's stem with "-2", "-3", ... appended.
std::string PageFileName(const std::string& out, int page) {
  if (page == 1) return out;
  const std::filesystem::path path(out);
  return (path.parent_path() / (path.stem().string() + "-" + std::to_string(page) + path.extension().string()))
      .string();
}

}  // namespace

int AcquireCommand(std::span<const std::string> args) {
  if (args.size() == 1 && args[0] == "--list") return ListSources();
  if (args.empty()) throw UsageError{"expected [device=NAME] [OPTION=VALUE ...] OUT"};
  std::string device;
  std::vector<TPresetSourceHost::TSetting> settings;
  for (const std::string& argument : args.first(args.size() - 1)) {
    const size_t equals = argument.find('=');
    if (equals == std::string::npos || equals == 0) throw UsageError{"expected OPTION=VALUE: " + argument};
    if (argument.compare(0, equals, "device") == 0)
      device = argument.substr(equals + 1);
    else
      settings.emplace_back(argument.substr(0, equals), argument.substr(equals + 1));
  }
  BitmapLoaders();
  TPresetSourceHost host(device, std::move(settings));
  TSaneSourceManagerLoader loader(host);
  int page = 0;
  TwainAcquire(loader, nullptr, nullptr, [&](TTwainNativeImage image) {
    FinishAcquiredImage(*image);
    SaveImageFile(PageFileName(args.back(), ++page), *image);
  });
  if (page == 0) {
    std::cerr << "No image was acquired\n";
    return 1;
  }
  return 0;
}

}  // namespace pixtrel::cli
