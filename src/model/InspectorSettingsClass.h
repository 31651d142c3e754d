#pragma once

#include <string>
#include <vector>

#include "platform/Color.h"

// Tells the inspector, for the kind of the selected item, which controls may
// be used, in which colour their labels are drawn and what the popups offer.
// Each kind has a subclass whose SetDefaultValues fills it.
class InspectorSettingsClass {
public:
    virtual ~InspectorSettingsClass() = default;

    using Texts = std::vector<std::string>;

    bool CheckBox_RemoveOne_Enabled = false;
    bool CheckBox_RemoveTen_Enabled = false;
    bool CheckBox_RemoveZero_Enabled = false;
    bool Label_FontSize_Enabled = false;
    Color Label_FontSize_TextColor = 0x000000;
    bool Label_MaxFactor_Enabled = false;
    Color Label_MaxFactor_TextColor = 0x000000;
    bool Label_MaxNumber_Enabled = false;
    Color Label_MaxNumber_TextColor = 0x000000;
    bool Label_MinFactor_Enabled = false;
    Color Label_MinFactor_TextColor = 0x000000;
    bool Label_MinNumber_Enabled = false;
    Color Label_MinNumber_TextColor = 0x000000;
    bool Label_Mode_Enabled = false;
    Color Label_Mode_TextColor = 0x000000;
    bool Label_Operation_Enabled = false;
    Color Label_Operation_TextColor = 0x000000;
    bool Label_Text_Enabled = false;
    Color Label_Text_TextColor = 0x000000;
    bool Label_Type_Enabled = false;
    Color Label_Type_TextColor = 0x000000;
    bool PopupMenu_FontSize_Enabled = false;
    bool PopupMenu_MaxFactor_Enabled = false;
    bool PopupMenu_MaxNumber_Enabled = false;
    bool PopupMenu_MinFactor_Enabled = false;
    bool PopupMenu_MinNumber_Enabled = false;
    bool PopupMenu_Mode_Enabled = false;
    bool PopupMenu_Operation_Enabled = false;
    bool PopupMenu_Type_Enabled = true;
    bool TextArea_Text_Enabled = false;
    Texts Array_MaxNumber;
    Texts Array_MinNumber;
    Texts Array_Mode;
    Texts Array_Type;
    Texts Array_MaxFactor;
    Texts Array_MinFactor;
    Texts Array_Operation;
    Texts Array_FontSize;
    Texts Array_Type_Localized;
    Texts Array_Operation_Localized;
    bool Button_UpdateText_Enabled = false;
    bool Label_Font_Enabled = false;
    Color Label_Font_TextColor = 0x000000;
    bool PopupMenu_Font_Enabled = false;
    Color Label_Alignment_TextColor = 0x000000;
    bool Label_Alignment_Enabled = false;
    bool PopupMenu_TextAlignment_Enabled = false;
    Texts Array_Alignment;
    Texts Array_Alignment_Localized;
    bool BB_TextColor_Enabled = false;
    Color Label_TextColor_TextColor = 0x000000;
    bool Label_TextColor_Enabled = false;
    bool CheckBox_TextBold_Enabled = false;
    bool CheckBox_TextItalic_Enabled = false;
    bool CheckBox_TextUnderline_Enabled = false;

    // The sizes the font-size popup offers where a kind lets the size be chosen.
    static inline const Texts FontSizes = {"8", "10", "12", "14", "18", "20", "22", "24", "26", "28", "30", "32"};

    // The controls a kind offers. Each one named here is enabled and its
    // label black; every other one is disabled and its label grey.
    struct Controls {
        bool Type = false;
        bool Mode = false;
        bool Operation = false;
        bool MinNumber = false;
        bool MaxNumber = false;
        bool MinFactor = false;
        bool MaxFactor = false;
        bool RemoveZero = false;
        bool RemoveOne = false;
        bool RemoveTen = false;
        bool Text = false;  // the text area and its "Update text" button
        bool Font = false;
        bool FontSize = false;
        bool Alignment = false;
        bool TextColor = false;  // the colour button and its label's colour
        bool TextStyle = false;  // bold, italic, underline
    };

protected:
    // Sets every enabled flag and label colour as `controls` says and
    // empties every option list, so that running it again changes nothing;
    // the kind then fills the lists it offers. Label_TextColor_Enabled is
    // left as it is.
    void SetControls(const Controls& controls);

private:
    static void SetLabel(bool on, Color& labelColor, bool& labelEnabled);
};
