#pragma once

class InspectorSettingsClass;

// The inspector settings the five layout items share.
namespace LayoutItemSettings {

// Every control disabled, the type popup too, and every label grey; no
// option list. Label_TextColor_Enabled is left as it is.
void DisableAll(InspectorSettingsClass& settings);

// Text, font, font size, text colour and style enabled, the exercise
// controls disabled and grey. With alignment the alignment popup offers
// "left", "center" and "right"; without, its label stays enabled but grey
// and it offers nothing.
void EnableText(InspectorSettingsClass& settings, bool alignment);

}  // namespace LayoutItemSettings
