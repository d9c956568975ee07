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
  Image,         // the image dispatcher (TImageDispatcher)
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

// Integer and Flag values are whole numbers; a Flag is 0 or 1 (a check box).
enum class TParameterType : uint8_t { Integer, Float, Text, Flag };

// Where the shell takes a parameter's value from (pixtrel-cli always takes it from the command
// line, falling back to the default).
enum class TParameterSource : uint8_t {
  Prompt,                  // the operation's prompt or dialog
  GammaSetting,            // the program's gamma setting ("ImageGamma")
  RedEyeThresholdSetting,  // the red-eye threshold setting ("RedEyeThreshold")
  LeftButtonColor,         // the painting tools' left-button colour (0xBBGGRR)
  CommandLineOnly,         // the shell never asks: it keeps the default
};

// One value of an enumeration, as the user sees it ("Gauss blur"). pixtrel-cli accepts the
// value's number or its text in CLI form ("gauss-blur", see ChoiceCliName).
struct TParameterChoice {
  std::string_view text;
};

// A parameter of an operation, declared once: what pixtrel-cli accepts, and what its dialog or
// prompt shows. Rows write it with designated initialisers, naming only what differs from the
// defaults here.
struct TParameterSpec {
  std::string_view name;   // the CLI name
  std::string_view label;  // the dialog's or prompt's text for it, as the user sees it
  TParameterType type = TParameterType::Float;
  double defaultValue = 0;
  double minimum = 0;  // the accepted range
  double maximum = 0;
  std::string_view defaultText = {};  // default of a Text parameter
  // An enumeration: choice i stands for minimum + i (the range holds exactly the choices).
  std::span<const TParameterChoice> choices = {};
  // The track bar's span where it is narrower than the accepted range (both 0: the range).
  double sliderMinimum = 0;
  double sliderMaximum = 0;
  double step = 1;       // a prompt's spin step
  int32_t decimals = 2;  // digits a Float edit shows
  TParameterSource source = TParameterSource::Prompt;
};

// Runs the operation on the context's image; absent while its algorithm has not landed.
using TOperationHandler = void (*)(TOperationContext& context);

// Rows are written with designated initialisers; what they leave out takes the defaults here.
struct TCommandRow {
  TCommandId id;
  std::string_view caption;  // the English menu caption, accelerator marker included
  std::string_view menu;     // menu path, "/" between levels ("Operations/Filters")
  TCommandRoute route = TCommandRoute::Image;
  TEnableRule rule = TEnableRule::Kinds;
  uint8_t kinds = 0;       // TKindBits the rule looks at
  bool limitable = false;  // the result may be limited to the selection
  std::span<const TParameterSpec> parameters = {};
  TOperationHandler handler = nullptr;
  TMapTransformHandler mapHandler = nullptr;  // a transform to a map (route MapTransform)
  // The caption of the command's prompt, where it is not the command's own name.
  std::string_view promptCaption = {};
  // The CLI name, only where it is not the one the caption gives (scripts rely on it).
  std::string_view cliName = {};
};

}  // namespace pixtrel
