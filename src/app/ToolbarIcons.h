#pragma once

#include <QIcon>

// The toolbar's pictures, drawn once per run and shared by every toolbar.
class ToolbarIcons {
public:
    static const QIcon& Save();
    static const QIcon& Print();
    static const QIcon& Inspector();

private:
    enum class Picture { Save, Print, Inspector };
    static QIcon Draw(Picture picture);
};
