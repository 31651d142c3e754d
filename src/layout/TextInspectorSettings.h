#pragma once

#include "model/InspectorSettingsClass.h"

// Inspector settings of "Text" items: text, font, size, alignment, colour and style.
class TextInspectorSettings : public InspectorSettingsClass {
public:
    TextInspectorSettings() { Constructor(); }
    virtual void SetDefaultValues();
    void Constructor() { SetDefaultValues(); }
};
