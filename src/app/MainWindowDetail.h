#pragma once

#include <QString>
#include <algorithm>
#include <string>
#include <vector>

class MainWindow;

// What several files of MainWindow share; for those files only.
namespace MainWindowDetail {

inline QString Qs(const std::string& text)
{
    return QString::fromStdString(text);
}

inline std::vector<MainWindow*>& Registry()
{
    static std::vector<MainWindow*> windows;
    return windows;
}

inline void Unregister(MainWindow* window)
{
    auto& windows = Registry();
    windows.erase(std::remove(windows.begin(), windows.end(), window), windows.end());
}

}  // namespace MainWindowDetail
