/*
 * Expands the interface text table twice. The first pass makes one accessor per text, which asks
 * Localization for its key, falling back to the built-in default. The second pass builds the list
 * of every entry in table order.
 */
#include "model/String_Constants.h"

#include "platform/Localization.h"

namespace String_Constants {

#define KALVON_INTERFACE_TEXT(name, defaultText)                                                 \
    std::string LclString_##name(const std::string& language)                                    \
    {                                                                                            \
        return Localization::Lookup("String_Constants.LclString_" #name, defaultText, language); \
    }
#include "model/InterfaceTextTable.h"
#undef KALVON_INTERFACE_TEXT

const std::vector<Entry>& All()
{
    // Built on the first call and kept for the rest of the program.
    static const std::vector<Entry> entries = {
#define KALVON_INTERFACE_TEXT(name, defaultText) {#name, "String_Constants.LclString_" #name, defaultText},
#include "model/InterfaceTextTable.h"
#undef KALVON_INTERFACE_TEXT
    };
    return entries;
}

}  // namespace String_Constants
