#pragma once

#include <string>

// Every interface text of the program, looked up by key with its built-in
// default. The language argument is a language code; empty means the
// current language.
namespace String_Constants {
std::string LclString_EnterTextHere(const std::string& language = "");
std::string LclString_EnterGroupTitleHere(const std::string& language = "");
}  // namespace String_Constants
