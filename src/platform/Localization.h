#pragma once

#include <map>
#include <string>

// The lookup of localised interface texts: a text is found by its key in the
// table of a language; a missing translation yields the built-in default.
namespace Localization {

// The language used when a caller passes the empty language code.
std::string CurrentLanguage();
void SetCurrentLanguage(const std::string& language);

// Translations of one language, key to text (loaded from outside the program).
void SetTranslations(const std::string& language, std::map<std::string, std::string> texts);
void ClearTranslations();

std::string Lookup(const std::string& key, const std::string& defaultText, const std::string& language = "");

}  // namespace Localization
