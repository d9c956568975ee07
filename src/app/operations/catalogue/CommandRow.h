#pragma once
// One row of the command catalogue: everything the menus, the enabling rules, the dispatcher and
// pixtrel-cli need to know about a command, as plain data.
#include <cstdint>
#include <span>
#include <string_view>

#include "app/operations/catalogue/CommandId.h"
#include "app/operations/handlers/MapTransform.h"

namespace pixtrel {

class TOperationContext;  // app/operations/handlers/OperationContext.h

// How the main window hands a command on.
enum class TCommandRoute : uint8_t {
  Shell,         // file, edit, view and window commands the shell runs itself
  Identity,      // image dispatcher, matched by the command itself
  Tag,           // image dispatcher, matched by its tag number
  MapTransform,  // opens a map window (or goes to the map window's own dispatcher)
};

// Image kinds of the active window, as a bit set for the enabling rules.
enum TKindBits : uint8_t {
  kKindGray = 1 << 0,     // 1: 8-bit grey
  kKindPalette = 1 << 1,  // 2: 8-bit palette colour
  kKindColor = 1 << 2,    // 3: 24-bit colour
  kKindMap = 1 << 3,      // 4: a map window
  kKindAny = kKindGray | kKindPalette | kKindColor | kKindMap,
};

// When a command is enabled, besides the kinds above.
enum class TEnableRule : uint8_t {
  Kinds,               // the active window's kind is one of the row's kinds
  KindsWithSelection,  // ... and the window has a selection
  AnyDocument,         // any document window is active
  FromFile,            // the active window's image came from a file
  ImageWindow,         // the active window shows an image (kinds 1-3)
  SelectionRectangle,  // the active window has a selection rectangle
  AnySelection,        // the active window has a selection of any shape
  SeveralWindows,      // more than one document window is open
  SpatialTransform,    // G, C, or a map in the spatial domain
  MapHoldingFourier,   // a map window holding a Fourier transform
  MapHoldingCosine,    // a map window holding a cosine transform
};

enum class TParameterType : uint8_t { Integer, Float, Text };

// Where the shell takes a parameter's value from (pixtrel-cli always takes it from the command
// line, falling back to the default).
enum class TParameterSource : uint8_t {
  Prompt,                  // the operation's prompt or dialog
  GammaSetting,            // the program's gamma setting ("ImageGamma")
  RedEyeThresholdSetting,  // the red-eye threshold setting ("RedEyeThreshold")
  LeftButtonColor,         // the painting tools' left-button colour (0xBBGGRR)
};

// A parameter of an operation: what its dialog or prompt asks, and what pixtrel-cli accepts.
struct TParameterSpec {
  std::string_view name;  // the CLI name (the dialog label in lower case, joined by "-")
  TParameterType type;
  double defaultValue;
  double minimum;
  double maximum;
  std::string_view defaultText = {};  // default of a Text parameter
  TParameterSource source = TParameterSource::Prompt;
};

// Runs the operation on the context's image; absent while its algorithm has not landed.
using TOperationHandler = void (*)(TOperationContext& context);

struct TCommandRow {
  TCommandId id;
  std::string_view caption;  // the menu caption, accelerator marker included
  std::string_view english;  // English meaning of a Russian caption, else empty
  std::string_view menu;     // menu path, "/" between levels ("Operations/Filters")
  TCommandRoute route;
  uint8_t tag;  // tag number of a tag-routed command, else 0
  TEnableRule rule;
  uint8_t kinds;   // TKindBits the rule looks at
  bool limitable;  // the result may be limited to the selection
  std::span<const TParameterSpec> parameters;
  TOperationHandler handler;
  TMapTransformHandler mapHandler = nullptr;  // a transform to a map (route MapTransform)
};

}  // namespace pixtrel
