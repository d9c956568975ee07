#pragma once
// The settings a source offers, described so that a form or a command line can show and change
// them without knowing the scanner layer. Values travel as locale-free text: numbers as
// decimals, switches as "yes"/"no", choices as the choice's text.
#include <string>
#include <vector>

namespace pixtrel {

enum class TSourceOptionKind { Switch, Integer, Decimal, Text, Button, Group };

struct TSourceOption {
  std::string Name;  // unique key; empty for a group heading
  std::string Title;
  std::string Description;
  std::string Unit;  // "dpi", "mm", "%", "px", "bit", "µs" or empty
  TSourceOptionKind Kind = TSourceOptionKind::Text;
  bool HasRange = false;
  double Minimum = 0;
  double Maximum = 0;
  double Step = 0;                       // 0: any value in the range
  std::vector<double> NumberChoices;     // a fixed list of numbers, else empty
  std::vector<std::string> TextChoices;  // a fixed list of texts, else empty
  bool Settable = false;                 // false for read-only values and lists of several numbers
  bool Active = true;
  bool Advanced = false;
  std::string Value;  // the current value as text (empty for buttons and groups)
};

class TSourceOptions {
public:
  virtual ~TSourceOptions() = default;
  // Every option in the source's order, with its current value. Changing one option may change
  // others (a mode switches the depth choices): read them again after Set.
  virtual std::vector<TSourceOption> Options() = 0;
  // Sets the option called name from text (a button is pressed; text is ignored). Raises
  // Exception for an unknown, inactive or read-only option and for text the option refuses.
  virtual void Set(const std::string& name, const std::string& text) = 0;
};

// The options of the scan area and the common settings, in the order a form shows them first.
inline constexpr const char* kPrimarySourceOptions[] = {"source", "mode", "depth", "resolution",
                                                        "tl-x",   "tl-y", "br-x",  "br-y"};

}  // namespace pixtrel
