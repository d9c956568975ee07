/*
 * Shared constants for these names, so the code that sets a name on a menu or item and the code
 * that later looks it up by that name use the same string; a lookup by name finds nothing if
 * either side spells it differently.
 */
#pragma once
// The object names of menus and items that other parts of the program find and insert at.
namespace pixtrel::menu_names {
inline constexpr const char* kFileMenu = "FileMenu";
inline constexpr const char* kFileOpenItem = "FileOpenItem";
inline constexpr const char* kFilePrintItem = "FilePrintItem";
inline constexpr const char* kFileExitItem = "FileExitItem";
// The string's spelling and case differ from the constant's name; lookups compare against this
// string.
inline constexpr const char* kTwainSourceMenu = "TWAINSourceMenu";
inline constexpr const char* kEditMenu = "EditMenu";
inline constexpr const char* kSelectFromImageMenu = "SelectFromImageMenu";
inline constexpr const char* kViewMenu = "ViewMenu";
// The stored string differs from the constant's name, so any search by text must use this value.
inline constexpr const char* kFastZoomItem = "FastImageZoomItem";
inline constexpr const char* kOperationsMenu = "OperationsMenu";
inline constexpr const char* kOptionsMenu = "OptionsMenu";
inline constexpr const char* kLanguageItem = "LanguageItem";
inline constexpr const char* kWindowMenu = "WindowMenu";
inline constexpr const char* kUseColorProfileItem = "UseColorProfileItem";
inline constexpr const char* kHelpMenu = "HelpMenu";
inline constexpr const char* kHelpExpressionEvaluatorItem = "HelpExpressionEvaluatorItem";
inline constexpr const char* kPluginLoadStatusItem = "PluginLoadStatusItem";
inline constexpr const char* kRecentFileItem = "RecentFileItem";
}  // namespace pixtrel::menu_names
