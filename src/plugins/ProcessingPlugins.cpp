/*
 * Hosts processing plug-ins: it loads each library, lets it register menu commands and file
 * formats through a single callback, and runs those commands on the active document or on a file.
 * Loading goes LoadPlugins, then LoadOne, then plugin.Register. During that call registering_
 * names the plug-in, so AddMenuCommand and RegisterFileFormat can attach entries to it. Execute
 * later hands a container to the plug-in and commits or reverts the target according to the result
 * code. Every library calls the plain function HostCallback, which forwards to the most recently
 * constructed host through a file-level pointer.
 */
#include "plugins/ProcessingPlugins.h"

#include <cstring>
#include <exception>

#include "base/Exceptions.h"
#include "base/FileNameExtension.h"
#include "plugins/FilterPatterns.h"
#include "plugins/FloatingPointEnvironment.h"
#include "plugins/ImageContainer.h"
#include "plugins/PluginError.h"
#include "plugins/PluginText.h"

namespace pixtrel {

namespace {

// The libraries call back into the one host that loaded them (everything runs on the main
// thread).
TProcessingPluginHost* activeHost = nullptr;

// With no host, every command answers 0, meaning not carried out.
int32_t HostCallback(int32_t command, void* data) {
  return activeHost != nullptr ? activeHost->HandleCallback(command, data) : 0;
}

// Callback commands that succeed answer -1; 0 means not carried out.
constexpr int32_t kCarriedOut = -1;
// Only the first twelve menu commands get Shift+F1 to Shift+F12.
constexpr int32_t kShortcutCount = 12;

// Splits on '|' and drops empty parts, so "Filter||Blur|" gives {"Filter", "Blur"}. An empty path
// gives no parts, which places the command on the menu bar itself.
std::vector<std::string> MenuPathParts(const std::string& path) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (start <= path.size()) {
    const size_t bar = path.find('|', start);
    const std::string part = path.substr(start, bar == std::string::npos ? std::string::npos : bar - start);
    if (!part.empty()) parts.push_back(part);
    if (bar == std::string::npos) break;
    start = bar + 1;
  }
  return parts;
}

// Gives the undo name, so "Sharpen..." becomes "Sharpen".
std::string WithoutTrailingFullStops(std::string caption) {
  while (!caption.empty() && caption.back() == '.') caption.pop_back();
  return caption;
}

// A map in a container: its values, checked before they are copied.
TComplexMap MapFromContainer(const TImageContainer& image) {
  const bool complex = image.PixelFormat == PIXTREL_PIXELS_COMPLEX_MAP;
  // A complex element is two doubles (16 bytes) and a real element is one double (8 bytes).
  const int64_t elementBytes = complex ? 16 : 8;
  if (image.Width < 1 || image.Height < 1) RaiseInvalidBitmapSize();
  // Rows may be padded, so a larger BytesPerLine is accepted, but each row must hold Width
  // elements. For example, a real map 10 wide needs a BytesPerLine of at least 80.
  if (image.Pixels == nullptr || image.BytesPerLine < image.Width * elementBytes) RaiseErrorInBitmapData();
  TComplexMap map(image.Width, image.Height);
  for (int32_t y = 0; y < image.Height; ++y) {
    const auto* row = static_cast<const uint8_t*>(image.Pixels) + static_cast<ptrdiff_t>(y) * image.BytesPerLine;
    TComplex* target = map.RowAt(y);
    if (complex) {
      std::memcpy(target, row, static_cast<size_t>(image.Width) * sizeof(TComplex));
      continue;
    }
    for (int32_t x = 0; x < image.Width; ++x) {
      double real = 0;
      // memcpy reads the double without requiring the row to be aligned.
      std::memcpy(&real, row + x * 8, sizeof(real));
      // Real maps get a zero imaginary part.
      target[x] = TComplex{real, 0.0};
    }
  }
  return map;
}

}  // namespace

TImageProcessingPlugin::TImageProcessingPlugin(const std::string& path) : library_(path) {
  // The version is checked before any export is looked up.
  library_.RequireInterfaceVersion();
  registerPlugin_ = library_.Function<TRegisterPlugin>("RegisterPlugin");
  // Both exports are required. A throw here destroys library_, which unloads the library.
  if (registerPlugin_ == nullptr) throw EOSError("The library does not export RegisterPlugin");
  processImage_ = library_.Function<TProcessImage>("ProcessImage");
  if (processImage_ == nullptr) throw EOSError("The library does not export ProcessImage");
}

// The newest host becomes the one every callback reaches.
TProcessingPluginHost::TProcessingPluginHost(TPluginShell& shell) : shell_(shell) { activeHost = this; }

TProcessingPluginHost::~TProcessingPluginHost() {
  // The pointer is cleared only while it still names this host, so destroying an older host leaves
  // a newer one reachable.
  if (activeHost == this) activeHost = nullptr;
  while (!plugins_.empty()) plugins_.pop_back();
}

void TProcessingPluginHost::LoadPlugins(const std::string& folder, const TPluginNotify& notify) {
  // The guard is held across the whole folder, around every library's load and registration.
  const TFloatingPointEnvironmentGuard keepArithmeticSettings;
  LoadLibrariesOf(folder, notify, [this](const std::string& path) { LoadOne(path); });
}

void TProcessingPluginHost::LoadOne(const std::string& path) {
  // The plug-in is stored before registration so that menu entries can point at it. If
  // registration fails, it is taken out again.
  plugins_.push_back(std::make_unique<TImageProcessingPlugin>(path));
  TImageProcessingPlugin& plugin = *plugins_.back();
  registering_ = &plugin;
  try {
    // While Register runs, the library calls back through HostCallback, and registering_ tells
    // AddMenuCommand and RegisterFileFormat which plug-in they belong to.
    const int32_t accepted = plugin.Register(HostCallback);
    registering_ = nullptr;
    // A zero answer declines the plug-in. EAbort sends it through the same clean-up as any thrown
    // failure.
    if (accepted == 0) throw EAbort();
  } catch (...) {
    registering_ = nullptr;
    // Entries the plug-in added before failing are withdrawn from the menus and from fileFormats_
    // before the object and its library go away, so none is left pointing at it.
    shell_.RemoveMenuCommands(plugin);
    ForgetFormatsOf(plugin);
    plugins_.pop_back();
    // Rethrown so that LoadLibrariesOf reports the refusal and does not count the plug-in.
    throw;
  }
}

void TProcessingPluginHost::ForgetFormatsOf(const TImageProcessingPlugin& plugin) {
  std::erase_if(fileFormats_, [&](const TFileFormat& format) { return format.Entry.Plugin == &plugin; });
}

void TProcessingPluginHost::Execute(const TPluginMenuEntry& entry, const std::string& fileName) {
  TImageContainer container{};
  std::unique_ptr<TPluginCommandTarget> target;
  if (entry.Hidden) {
    // A hidden entry (a registered file format) passes the file name's text in Pixels, with no
    // target and no undo step.
    container.Pixels = const_cast<char*>(fileName.c_str());
  } else {
    target = shell_.ActiveTarget();
    // With no active document the container stays zeroed and the plug-in still runs.
    if (target) container = target->Prepare(WithoutTrailingFullStops(entry.Caption));
  }
  // Starting at 1 makes a std::exception from Process a quiet failure: the target is reverted but
  // no second error is raised after the one already shown.
  int32_t result = 1;
  {
    const TFloatingPointEnvironmentGuard keepArithmeticSettings;
    try {
      result = entry.Plugin->Process(entry.Tag, container);
    } catch (const std::exception& e) {
      shell_.ShowError(std::string("The plugin has generated an exception:\r") + e.what());
    }
  }
  shell_.RefreshStatus();
  // 0 means success and 1 means failure with no message. Any other code raises through
  // RaisePluginError after the revert, so 3 gives "Error in bitmap data".
  if (result == 0) {
    if (target) target->Commit();
    return;
  }
  if (target) target->Revert();
  if (result != 1) RaisePluginError(result);
}

bool TProcessingPluginHost::OpenWithPlugin(const std::string& fileName) {
  const std::string ext = UpperCaseExtension(fileName);
  if (ext.empty()) return false;
  for (const TFileFormat& format : fileFormats_) {
    // The first format whose filter names the extension wins, in registration order.
    if (!FilterNamesExtension(format.Filter, ext)) continue;
    const TPluginMenuEntry entry = format.Entry;  // the list may change while the plug-in runs
    Execute(entry, fileName);
    return true;
  }
  return false;
}

int32_t TProcessingPluginHost::HandleCallback(int32_t command, void* data) {
  try {
    // Commands that use data answer 0 when it is null. Any std::exception is caught here and
    // shown, so it does not pass back into the library.
    switch (command) {
      case PIXTREL_HOST_ADD_MENU_COMMAND:
        return data != nullptr ? AddMenuCommand(*static_cast<const TPluginMenuCommand*>(data)) : 0;
      case PIXTREL_HOST_NEW_DOCUMENT:
        return data != nullptr ? NewDocument(*static_cast<const TPluginNewDocument*>(data)) : 0;
      case PIXTREL_HOST_DESCRIBE_DOCUMENT:
        return data != nullptr ? DescribeDocument(*static_cast<TPluginDocumentInfo*>(data)) : 0;
      case PIXTREL_HOST_MAIN_WINDOW:
        if (data == nullptr) return 0;
        *static_cast<void**>(data) = shell_.MainWindowHandle();
        return kCarriedOut;
      case PIXTREL_HOST_PROGRESS:
        if (data == nullptr) return 0;
        shell_.ReportProgress(*static_cast<const int32_t*>(data));
        return kCarriedOut;
      case PIXTREL_HOST_VERSION:
        if (data == nullptr) return 0;
        *static_cast<int32_t*>(data) = shell_.ProgramVersion();
        return kCarriedOut;
      case PIXTREL_HOST_REGISTER_FORMAT:
        return data != nullptr ? RegisterFileFormat(*static_cast<const TPluginFileFormat*>(data)) : 0;
      case PIXTREL_HOST_OPEN_FILE:
        if (data == nullptr) return 0;
        shell_.OpenFile(PluginText(static_cast<const char*>(data)));
        return kCarriedOut;
      // Repainting does not use data.
      case PIXTREL_HOST_REPAINT: shell_.RepaintAll(); return kCarriedOut;
      default: return 0;
    }
  } catch (const std::exception& e) {
    shell_.ShowError("Error executing plugin command " + std::to_string(command) + ".\r" + e.what());
    return 0;
  }
}

int32_t TProcessingPluginHost::AddMenuCommand(const TPluginMenuCommand& command) {
  // Commands are accepted only during registration, so every entry has an owning plug-in. At any
  // other time HandleCallback shows this message and answers 0.
  if (registering_ == nullptr) throw Exception("Menu commands can only be added while the plug-in registers");
  TPluginMenuEntry entry;
  entry.Plugin = registering_;
  entry.MenuPath = MenuPathParts(PluginText(command.MenuPath));
  entry.Caption = PluginText(command.Caption);
  entry.Hint = PluginText(command.Hint);
  entry.Tag = command.Tag;
  // commandCount_ counts across all plug-ins of this host and is never lowered when a refused
  // plug-in's commands are removed. The 13th command and every later one get no shortcut.
  ++commandCount_;
  entry.ShortcutNumber = commandCount_ <= kShortcutCount ? commandCount_ : 0;
  shell_.AddMenuCommand(entry);
  return kCarriedOut;
}

int32_t TProcessingPluginHost::NewDocument(const TPluginNewDocument& document) {
  const std::string name = PluginText(document.Name);
  const TImageContainer& image = document.Image;
  switch (image.PixelFormat) {
    case PIXTREL_PIXELS_TEXT: shell_.NewTextDocument(name, PluginText(static_cast<const char*>(image.Pixels))); break;
    case PIXTREL_PIXELS_INDEXED8:
    case PIXTREL_PIXELS_BGR24:
    case PIXTREL_PIXELS_PLANES3: {
      TLinearBitmap bitmap;
      ContainerToBitmap(image, bitmap);
      // For images, Options carries the optional selection mask; null means no mask.
      shell_.NewImageDocument(name, std::move(bitmap), reinterpret_cast<const uint8_t*>(image.Options));
      break;
    }
    case PIXTREL_PIXELS_FLOAT_MAP:
    case PIXTREL_PIXELS_COMPLEX_MAP:
      // realOnly is true for float maps, whose values MapFromContainer gave a zero imaginary part.
      shell_.NewMapDocument(name, MapFromContainer(image), image.PixelFormat == PIXTREL_PIXELS_FLOAT_MAP);
      break;
    // An unknown format is shown as an error here and answered with 0, not raised.
    default:
      shell_.ShowError("Invalid data in plugin command " + std::to_string(PIXTREL_HOST_NEW_DOCUMENT) +
                       ".\rUnsupported pixel format");
      return 0;
  }
  return kCarriedOut;
}

int32_t TProcessingPluginHost::DescribeDocument(TPluginDocumentInfo& info) {
  // Count is filled in even when Index is out of range, so a plug-in can learn the number of
  // documents with any index.
  info.Count = shell_.DocumentCount();
  if (info.Index < 0 || info.Index >= info.Count) return 0;
  // The fields are reset first, so whatever the shell leaves unset reads as empty, with -1 meaning
  // no selection.
  info.Image = TImageContainer{};
  info.Caption = nullptr;
  info.SelLeft = info.SelTop = info.SelRight = info.SelBottom = -1;
  shell_.DescribeDocument(info.Index, info);
  return kCarriedOut;
}

int32_t TProcessingPluginHost::RegisterFileFormat(const TPluginFileFormat& format) {
  if (registering_ == nullptr || format.Filter == nullptr) return 0;
  std::string filter = PluginText(format.Filter);
  // The stored filter always ends in '|', so "TIFF|*.tif" becomes "TIFF|*.tif|" before it is
  // appended to the open filter.
  if (filter.empty() || filter.back() != '|') filter += '|';
  shell_.AppendOpenFilter(filter);
  TFileFormat registered;
  registered.Filter = filter;
  registered.Entry.Plugin = registering_;
  registered.Entry.Tag = format.Tag;
  // Hidden makes Execute pass the file name instead of a document.
  registered.Entry.Hidden = true;
  fileFormats_.push_back(std::move(registered));
  return kCarriedOut;
}

}  // namespace pixtrel
