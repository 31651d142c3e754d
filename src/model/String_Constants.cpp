#include "model/String_Constants.h"

#include "platform/Localization.h"

namespace String_Constants {

std::string LclString_EnterTextHere(const std::string& language)
{
    return Localization::Lookup("String_Constants.LclString_EnterTextHere", "Enter text here", language);
}

std::string LclString_EnterGroupTitleHere(const std::string& language)
{
    return Localization::Lookup("String_Constants.LclString_EnterGroupTitleHere", "Enter group title here", language);
}

}  // namespace String_Constants
