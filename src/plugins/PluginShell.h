#pragma once
// What the processing-plug-in host needs from the program around it: menus, documents, progress
// and messages. The Qt main window implements it; tests use a recording fake.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "image/LinearBitmap.h"
#include "maps/ComplexMap.h"
#include "pixtrel/plugin.h"

namespace pixtrel {

class TImageProcessingPlugin;

// A menu command a plug-in registered (or, with Hidden, the command that opens the files of a
// format it registered).
struct TPluginMenuEntry {
  TImageProcessingPlugin* Plugin = nullptr;
  std::vector<std::string> MenuPath;  // captions from the main menu bar down; empty: the bar
  std::string Caption;
  std::string Hint;
  int32_t Tag = 0;
  int32_t ShortcutNumber = 0;  // 1 to 12 for Shift+F1 to Shift+F12, 0 for none
  bool Hidden = false;
};

// The document a plug-in command works on, for the length of one command.
class TPluginCommandTarget {
public:
  virtual ~TPluginCommandTarget() = default;
  // Records the undo step undoName (images) and describes the document: its own pixels, the
  // evaluator's text (code 0) or the map's values (code 40).
  virtual TImageContainer Prepare(const std::string& undoName) = 0;
  // The plug-in succeeded: the document counts as changed and is repainted.
  virtual void Commit() = 0;
  // The plug-in failed: the undo step is undone.
  virtual void Revert() = 0;
};

class TPluginShell {
public:
  virtual ~TPluginShell() = default;

  // Menus.
  virtual void AddMenuCommand(const TPluginMenuEntry& entry) = 0;
  // Takes away every command of plugin (a plug-in refused after it registered some).
  virtual void RemoveMenuCommands(const TImageProcessingPlugin& plugin) = 0;
  virtual void AppendOpenFilter(const std::string& filter) = 0;

  // Documents.
  virtual int32_t DocumentCount() = 0;
  // Fills Caption, Image and the selection of the document at index (0 <= index < count). The
  // texts and pixels stay valid until the next host call.
  virtual void DescribeDocument(int32_t index, TPluginDocumentInfo& info) = 0;
  // The active document as a command target, or null when there is none.
  virtual std::unique_ptr<TPluginCommandTarget> ActiveTarget() = 0;
  // New documents; an empty name takes the next "New" name. Mask, when not null, holds the
  // image's mask-size bytes of a selection mask.
  virtual void NewTextDocument(const std::string& name, const std::string& text) = 0;
  virtual void NewImageDocument(const std::string& name, TLinearBitmap image, const uint8_t* mask) = 0;
  virtual void NewMapDocument(const std::string& name, TComplexMap map, bool realOnly) = 0;
  virtual void OpenFile(const std::string& fileName) = 0;

  // The rest.
  virtual void* MainWindowHandle() = 0;
  // Major x 100 + minor.
  virtual int32_t ProgramVersion() = 0;
  virtual void ReportProgress(int32_t percent) = 0;
  virtual void RepaintAll() = 0;
  virtual void RefreshStatus() = 0;
  virtual void ShowError(const std::string& message) = 0;
};

}  // namespace pixtrel
