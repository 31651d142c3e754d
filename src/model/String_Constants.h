#pragma once

#include <string>
#include <vector>

// Every interface text of the program, looked up by key with its built-in
// default. The language argument is a language code; empty means the
// current language.
namespace String_Constants {
#define KALVON_INTERFACE_TEXT(name, defaultText) std::string LclString_##name(const std::string& language = "");
#include "model/InterfaceTextTable.h"
#undef KALVON_INTERFACE_TEXT

// Fixed texts of the program that are not looked up.
inline constexpr const char* SelectAColor = "Select a Color";  // prompt of the colour picker
inline constexpr const char* OK = "OK";                        // the refusal to overwrite a file open in another window

// Texts that read the same in every language.
inline constexpr const char* AppName = "Kalvon";
inline constexpr const char* QuitMenuItemText = "&Quit";
inline constexpr const char* AboutVersion = "Version 1.9.0 (1.9.0)";
inline constexpr const char* AboutCopyright = "Copyright \xC2\xA9 2026 Kalvon developers";
inline constexpr const char* DeveloperWebPage = "https://example.org/kalvon";
inline constexpr const char* WorksheetTypeComment = "Kalvon worksheet";
inline constexpr const char* DesktopEntryComment = "Compose printable arithmetic worksheets";

// One text of the table, for walking every key (tests, translation loading).
struct Entry {
    const char* name;         // the accessor's name without "LclString_"
    const char* key;          // "String_Constants.LclString_" and the name
    const char* defaultText;  // the built-in default, UTF-8
};

// Every text, in the order of the table.
const std::vector<Entry>& All();
}  // namespace String_Constants
