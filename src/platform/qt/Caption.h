#pragma once

#include <QString>
#include <string>

// A text shown as the caption of a menu item or a button, as it reads: an
// ampersand in it is no access key.
inline QString Caption(QString text)
{
    return text.replace(QLatin1Char('&'), QLatin1String("&&"));
}

inline QString Caption(const std::string& text)
{
    return Caption(QString::fromStdString(text));
}
