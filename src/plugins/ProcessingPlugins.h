#pragma once
// Processing plug-ins: libraries in the "ProcessingPlugins" folders that add menu commands (and
// file formats they open) through the host callback, and carry them out on the active document.
// Everything runs on the main thread; the host callback reaches the one active host.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "pixtrel/plugin.h"
#include "plugins/PluginLibrary.h"
#include "plugins/PluginNotify.h"
#include "plugins/PluginShell.h"

namespace pixtrel {

// One loaded processing library.
class TImageProcessingPlugin {
public:
  explicit TImageProcessingPlugin(const std::string& path);
  int32_t Register(TPluginHostCallback callback) const { return registerPlugin_(callback); }
  int32_t Process(int32_t tag, TImageContainer& image) const { return processImage_(tag, &image); }
  const std::string& Path() const { return library_.Path(); }

private:
  TPluginLibrary library_;
  TRegisterPlugin registerPlugin_ = nullptr;
  TProcessImage processImage_ = nullptr;
};

class TProcessingPluginHost {
public:
  // The host answers the callback of every library it loads; shell must outlive it.
  explicit TProcessingPluginHost(TPluginShell& shell);
  // Unloads the libraries, newest first.
  ~TProcessingPluginHost();
  TProcessingPluginHost(const TProcessingPluginHost&) = delete;
  TProcessingPluginHost& operator=(const TProcessingPluginHost&) = delete;

  // Loads every "*.so" of folder in name order. A library is refused (Notify with the reason,
  // its commands removed, the library unloaded) when it or its folder may be changed by another
  // user, when it does not load, lacks RegisterPlugin or ProcessImage, has another interface
  // version, or its RegisterPlugin returns 0 ("Operation aborted").
  void LoadPlugins(const std::string& folder, const TPluginNotify& notify);

  // The click of a plug-in menu command (a hidden one opens fileName). Result 0: the document
  // changed; 1: undone, nothing shown; other codes: undone, then raised (RaisePluginError).
  void Execute(const TPluginMenuEntry& entry, const std::string& fileName = {});
  // Hands fileName to the plug-in that registered a file pattern for its extension; false when
  // none did.
  bool OpenWithPlugin(const std::string& fileName);

  int32_t CommandCount() const { return commandCount_; }
  int PluginCount() const { return static_cast<int>(plugins_.size()); }

  // The callback handed to the libraries (commands of plugin.h); -1 when carried out, else 0.
  int32_t HandleCallback(int32_t command, void* data);

private:
  struct TFileFormat {
    std::string Filter;
    TPluginMenuEntry Entry;
  };

  TPluginShell& shell_;
  std::vector<std::unique_ptr<TImageProcessingPlugin>> plugins_;  // in loading order
  std::vector<TFileFormat> fileFormats_;
  TImageProcessingPlugin* registering_ = nullptr;
  int32_t commandCount_ = 0;

  void LoadOne(const std::string& path);
  void ForgetFormatsOf(const TImageProcessingPlugin& plugin);
  int32_t AddMenuCommand(const TPluginMenuCommand& command);
  int32_t NewDocument(const TPluginNewDocument& document);
  int32_t DescribeDocument(TPluginDocumentInfo& info);
  int32_t RegisterFileFormat(const TPluginFileFormat& format);
};

}  // namespace pixtrel
