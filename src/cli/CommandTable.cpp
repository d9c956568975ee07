/*
 * Builds the single table of commands that main searches by name and that the usage text lists,
 * each entry pairing a name with its usage line, one-line summary and handler. The lookup in main
 * is a linear scan that stops at the first match, so a name listed twice would only ever reach its
 * first entry. The order of entries is the order in which help prints them. The handlers are only
 * declared here.
 */
#include "cli/Commands.h"

namespace pixtrel::cli {

// Command handlers, each defined in its own file.
int InfoCommand(std::span<const std::string> args);
int ConvertCommand(std::span<const std::string> args);
int EvalCommand(std::span<const std::string> args);
int IdentifiersCommand(std::span<const std::string> args);
int OpsCommand(std::span<const std::string> args);
int ApplyCommand(std::span<const std::string> args);
int BatchCommand(std::span<const std::string> args);
int NewCommand(std::span<const std::string> args);
int SplitCommand(std::span<const std::string> args);
int CharacterizeCommand(std::span<const std::string> args);
int CombineCommand(std::span<const std::string> args);
int PrintCommand(std::span<const std::string> args);
int AcquireCommand(std::span<const std::string> args);

// The array is a function-local static, built on the first call, so the returned span stays valid
// for the whole run and every call sees the same 14 entries.
std::span<const CliCommand> CommandTable() {
  // The null handler on "help" matters: main checks for help before looking a command up, and it
  // reports any entry with a null handler as an unknown command, so without that early check
  // "help" would exit with code 2.
  static const CliCommand table[] = {
      {"help", "help", "this text (also --help, -h)", nullptr},  // handled by main
      {"info", "info FILE | info --json FILE...",
       "size and pixel format of an image: WIDTHxHEIGHT FORMAT; with --json one JSON line per file: size, kind, "
       "format, EXIF summary, load findings",
       InfoCommand},
      {"convert", "convert [--options TEXT] IN OUT",
       "load IN, save it as OUT in the format of OUT's extension (TEXT: a plug-in format's options)", ConvertCommand},
      {"eval", "eval TEXT", "evaluate an expression and print the result", EvalCommand},
      {"identifiers", "identifiers OUT", "write the identifier file of the resource strings (for translators)",
       IdentifiersCommand},
      {"ops", "ops", "list the operations: name, then name=default[min..max] of each parameter", OpsCommand},
      {"apply",
       "apply OPERATION [NAME=VALUE ...] [+ OPERATION ...] [--steps FILE] [--select X,Y,W,H] [--feather N] [--quality "
       "Q] IN OUT",
       "run operations in order on IN (limited to the selection, with a feathered edge) and write OUT", ApplyCommand},
      {"batch",
       "batch [--jobs N] [--output-dir DIR | --suffix S] [--format EXT] [--quality Q] [--overwrite] [--keep-going] "
       "OPERATION "
       "[NAME=VALUE ...] [+ OPERATION ...] -- FILES...",
       "run operations on many files (folders are walked), N at once; a summary line at the end", BatchCommand},
      {"new", "new WIDTH HEIGHT [gray=V|color=#RRGGBB|expression=TEXT] OUT",
       "write a new image: 8-bit grey filled with V or an expression in x and y, or 24-bit in one colour", NewCommand},
      {"split", "split MODEL IN OUT_PREFIX",
       "split a 24-bit image into three 8-bit planes of a colour model (rgb, cmy, ycbcr-full-range, "
       "ycbcr-compressed, yiq, hsi, pca-principal-component-analysis, lab), written as OUT_PREFIX-PLANE.png",
       SplitCommand},
      {"characterize", "characterize [font=NAME] [size=PIXELS] [bold=1] [columns=N] [charset=TEXT] IN OUT.txt",
       "write the image as text whose characters, drawn in the font, reproduce its brightness", CharacterizeCommand},
      {"combine", "combine MODE IN1 IN2 [IN3] OUT [offset=N] [expression=TEXT] [matrix=FILE] [inverse=yes|no]",
       "combine up to three images of one size into OUT (a map file for make-map); an input \"none\" is filled with "
       "the mode's byte; modes: rgb, cmy, ycrcb, yiq, hsi, lab, add-subtract, multiply, and, or, xor, "
       "erosion-dilation, make-map, user-expression (p1, p2), user-transformation, weighted",
       CombineCommand},
      {"print",
       "print IN OUT.pdf [scale=PERCENT|fit] [align=center|left|right|top|bottom[,...]] [dpi=D] [resolution=R] "
       "[paper=a4|letter] [copies=N]",
       "print IN to a one-page PDF as the Print dialog places it (centred at 100 % by default)", PrintCommand},
      {"acquire", "acquire [--list] [device=NAME] [OPTION=VALUE ...] OUT",
       "scan an image from a scanner (the default source without device=), setting its options in order (names "
       "as the scanner calls them: mode, resolution, tl-x, br-y, ...); further pages of a feeder go to OUT-2, "
       "OUT-3, ...; --list prints the scanners",
       AcquireCommand},
  };
  // The array converts to a span covering all of its entries, so adding a row needs no count kept
  // anywhere else.
  return table;
}

}  // namespace pixtrel::cli
