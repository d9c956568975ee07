#pragma once
// The program's own resource strings: every message text the shell shows, with a name and a
// numeric identifier. A translation replaces them by name; the identifier file that translators
// work from is generated from this table (IdentifierFileText).
#include <string>
#include <string_view>

namespace pixtrel {

// X-macro list: identifier name, built-in text. Identifiers are numbered in this order.
#define PIXTREL_RESOURCE_STRINGS(X)                                                  \
  X(SMsgWarning, "Warning")                                                          \
  X(SMsgError, "Error")                                                              \
  X(SMsgInformation, "Information")                                                  \
  X(SMsgConfirm, "Confirm")                                                          \
  X(SMsgYes, "&Yes")                                                                 \
  X(SMsgNo, "&No")                                                                   \
  X(SMsgYesToAll, "Yes to &All")                                                     \
  X(SMsgNoToAll, "N&o to All")                                                       \
  X(SMsgAll, "&All")                                                                 \
  X(SMsgOK, "OK")                                                                    \
  X(SMsgRetry, "&Retry")                                                             \
  X(SMsgIgnore, "&Ignore")                                                           \
  X(SMsgAbort, "&Abort")                                                             \
  X(SMsgCancel, "Cancel")                                                            \
  X(SMsgHelp, "&Help")                                                               \
  X(SSendBugReport, "Send bug report")                                               \
  X(STerminateApplication, "Terminate application")                                  \
  X(SMailError, "Error while trying to send e-mail")                                 \
  X(SLoading, "Loading")                                                             \
  X(SLoadPlugins, "Load plug-ins")                                                   \
  X(SOpenHint, "Open")                                                               \
  X(SKnownImageFormats, "All image formats")                                         \
  X(SAllFiles, "All files (*.*)")                                                    \
  X(SMapMatrixFiles, "Map/matrix (*.map,*.mat,*.txt,*.csv)")                         \
  X(SLanguageLoadError, "Error loading language file: ")                             \
  X(SLanguageVersion, "Language file from other program version selected.")          \
  X(SNoLanguageSelected, "No language selected")                                     \
  X(SRestartForLanguage, "Program must be restarted for changes to take effect.")    \
  X(SSelectLanguage, "Select program language")                                      \
  X(SSetupNotAssigned, "Setup not assigned")                                         \
  X(SUndo, "Undo")                                                                   \
  X(SRedo, "Redo")                                                                   \
  X(SFade, "Fade")                                                                   \
  X(SClipboardEmpty, "The clipboard is empty")                                       \
  X(SFileNotFound, "File not found")                                                 \
  X(SReloadQuestion, "Reload and lose all changes?")                                 \
  X(SApplyFilter, "Apply filter")                                                    \
  X(SApplySelectedEffect, "Apply the selected effect?")                              \
  X(SFeather, "Feather:")                                                            \
  X(SOperationNotForThisImage, "The operation cannot be done on this kind of image") \
  X(SMergeAlphaQuestion, "Merge the alpha channel with the photo?")                  \
  X(SAligning, "Aligning...")                                                        \
  X(SProgressStep, "Process:")                                                       \
  X(SPercentDone, "% done")                                                          \
  X(SNotAvailableYet, "Not available yet")                                           \
  X(SDimensions, "Dimensions:")                                                      \
  X(SPixelFormat, "Pixel format:")                                                   \
  X(SUncompressedSize, "Uncompressed size:")                                         \
  X(SFileFormatOptionsButton, "&File format options")                                \
  X(SLanguageName, "English")

enum class TResId : int {
#define PIXTREL_RES_ENUM(name, text) name,
  PIXTREL_RESOURCE_STRINGS(PIXTREL_RES_ENUM)
#undef PIXTREL_RES_ENUM
      Count
};

// Identifier of the first resource string in the identifier file.
constexpr int kFirstResourceId = 4096;

// The text of a resource string: the active translation's, else the built-in one.
std::string LoadResString(TResId id);
// A message from the core (which knows no translation) in the active language: the translation
// of the resource string whose built-in text it is, else the text itself.
std::string TranslatedMessage(std::string_view text);
// The built-in text and the name.
const char* BuiltInResString(TResId id);
const char* ResStringName(TResId id);

// The identifier file for translators: "#define <name> <id>" lines, "BEGIN", and one
// tab + name + "," + tab + quoted text line per definition, "END".
std::string IdentifierFileText();

}  // namespace pixtrel
