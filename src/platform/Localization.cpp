/*
 * Holds one current language, starting as "en", and a key-to-text table per language, both in
 * function-local statics made on first use; SetTranslations replaces a language's whole table
 * rather than merging into it.
 */
#include "platform/Localization.h"

namespace Localization {
namespace {
std::string& Language()
{
    static std::string language = "en";
    return language;
}
std::map<std::string, std::map<std::string, std::string>>& Tables()
{
    static std::map<std::string, std::map<std::string, std::string>> tables;
    return tables;
}
}  // namespace

std::string CurrentLanguage()
{
    return Language();
}

void SetCurrentLanguage(const std::string& language)
{
    Language() = language;
}

void SetTranslations(const std::string& language, std::map<std::string, std::string> texts)
{
    Tables()[language] = std::move(texts);
}

void ClearTranslations()
{
    Tables().clear();
}

std::string Lookup(const std::string& key, const std::string& defaultText, const std::string& language)
{
    // An empty language means the current one; a language without a table, or a key missing from
    // its table, gives defaultText.
    const std::string& lang = language.empty() ? Language() : language;
    auto table = Tables().find(lang);
    if (table == Tables().end()) return defaultText;
    auto text = table->second.find(key);
    return text == table->second.end() ? defaultText : text->second;
}

}  // namespace Localization
