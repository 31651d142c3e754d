/*
 * The palette's intended controls are laid out as a table, one row per control: its kind, its tab
 * page, its rectangle in window coordinates and the caption it shows. IsKind and Caption read a
 * live widget's class and shown text, so each row can be compared with the widget built for it.
 */
#pragma once

#include <QAbstractButton>
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRect>
#include <QTabWidget>
#include <QWidget>
#include <string>

#include "inspector/PopupMenu.h"

// The palette's controls as designed: kind, tab, place and caption of each.
namespace PaletteDesign {

// PushButton and BevelButton differ only in the table; IsKind accepts a QPushButton for either.
enum class Kind { TabPanel, Label, Popup, CheckBox, PushButton, BevelButton, Separator, TextArea };

struct Design {
    const char* name;
    Kind kind;
    int page;  // 0 Item, 1 Style, 2 Document, -1 the tab panel
    // Brace-built as left, top, width, height: {152, 50, 148, 20} covers x 152 to 299 and y 50 to
    // 69, to the right of the label at {20, 50, 120, 20}.
    QRect place;
    // Empty for rows whose widget shows no caption here: popups, separators, the text area, the
    // tab panel and the bevel buttons.
    const char* caption;
};

// The palette's design, in window coordinates.
inline const Design Controls[] = {
    {"TabPanel_Preferences", Kind::TabPanel, -1, {0, 0, 320, 640}, ""},
    {"Label_Type", Kind::Label, 0, {20, 50, 120, 20}, "Type"},
    {"PopupMenu_Type", Kind::Popup, 0, {152, 50, 148, 20}, ""},
    {"Label_Mode", Kind::Label, 0, {20, 80, 120, 20}, "Mode"},
    {"PopupMenu_Mode", Kind::Popup, 0, {152, 80, 148, 20}, ""},
    {"Label_Operation", Kind::Label, 0, {20, 110, 120, 20}, "Operation"},
    {"PopupMenu_Operation", Kind::Popup, 0, {152, 110, 148, 20}, ""},
    {"Separator1", Kind::Separator, 0, {0, 145, 320, 4}, ""},
    {"Label_MinNumber", Kind::Label, 0, {20, 160, 120, 20}, "Min. number"},
    {"PopupMenu_MinNumber", Kind::Popup, 0, {152, 160, 148, 20}, ""},
    {"Label_MaxNumber", Kind::Label, 0, {20, 190, 120, 20}, "Max. number"},
    {"PopupMenu_MaxNumber", Kind::Popup, 0, {152, 190, 148, 20}, ""},
    {"Label_MinFactor", Kind::Label, 0, {20, 220, 120, 20}, "Min. factor"},
    {"PopupMenu_MinFactor", Kind::Popup, 0, {152, 220, 148, 20}, ""},
    {"Label_MaxFactor", Kind::Label, 0, {20, 250, 120, 20}, "Max. factor"},
    {"PopupMenu_MaxFactor", Kind::Popup, 0, {152, 250, 148, 20}, ""},
    {"Separator2", Kind::Separator, 0, {0, 285, 320, 4}, ""},
    {"CheckBox_RemoveZero", Kind::CheckBox, 0, {20, 301, 280, 20}, "Remove zero"},
    {"CheckBox_RemoveOne", Kind::CheckBox, 0, {20, 333, 280, 20}, "Remove one (multiplication)"},
    {"CheckBox_RemoveTen", Kind::CheckBox, 0, {20, 365, 280, 20}, "Remove ten (multiplication)"},
    {"Separator3", Kind::Separator, 0, {0, 397, 320, 4}, ""},
    {"Label_Text", Kind::Label, 0, {20, 413, 120, 20}, "Text:"},
    {"TextArea_Text", Kind::TextArea, 0, {0, 440, 320, 148}, ""},
    {"PB_UpdateText", Kind::PushButton, 0, {20, 600, 280, 20}, "Update text"},
    {"Label_Font", Kind::Label, 1, {20, 50, 120, 20}, "Font"},
    {"PopupMenu_Font", Kind::Popup, 1, {152, 50, 148, 20}, ""},
    {"Label_FontSize", Kind::Label, 1, {20, 80, 120, 20}, "Font size"},
    {"PopupMenu_FontSize", Kind::Popup, 1, {152, 80, 148, 20}, ""},
    {"Label_TextAlignment", Kind::Label, 1, {20, 110, 120, 20}, "Text alignment"},
    {"PopupMenu_TextAlignment", Kind::Popup, 1, {152, 110, 148, 20}, ""},
    {"Label_TextColor", Kind::Label, 1, {20, 140, 120, 20}, "Text color"},
    {"BB_TextColor", Kind::BevelButton, 1, {230, 140, 70, 22}, ""},
    {"CheckBox_TextBold", Kind::CheckBox, 1, {20, 174, 280, 20}, "Bold"},
    {"CheckBox_TextItalic", Kind::CheckBox, 1, {20, 206, 280, 20}, "Italic"},
    {"CheckBox_TextUnderline", Kind::CheckBox, 1, {20, 238, 280, 20}, "Underline"},
    {"Label_LayoutMode", Kind::Label, 2, {20, 50, 120, 20}, "Layout mode"},
    {"PopupMenu_LayoutMode", Kind::Popup, 2, {152, 50, 148, 20}, ""},
    {"Label_SolutionTextColor", Kind::Label, 2, {20, 80, 198, 20}, "Text color (Solution)"},
    {"BB_SolutionTextColor", Kind::BevelButton, 2, {230, 80, 70, 22}, ""},
};

// Each kind is tested with qobject_cast, which yields null for a null widget or a widget of
// another class; the pointer then converts to false.
inline bool IsKind(QWidget* widget, Kind kind)
{
    switch (kind) {
    case Kind::TabPanel: return qobject_cast<QTabWidget*>(widget);
    case Kind::Label: return qobject_cast<QLabel*>(widget);
    case Kind::Popup: return qobject_cast<PopupMenu*>(widget);
    case Kind::CheckBox: return qobject_cast<QCheckBox*>(widget);
    case Kind::PushButton:
    case Kind::BevelButton: return qobject_cast<QPushButton*>(widget);
    // A separator is a QFrame drawn as a horizontal line, so a frame of any other shape does not
    // match.
    case Kind::Separator: {
        auto* frame = qobject_cast<QFrame*>(widget);
        return frame && frame->frameShape() == QFrame::HLine;
    }
    case Kind::TextArea: return qobject_cast<QPlainTextEdit*>(widget);
    }
    // Reached only when kind holds a value outside the enumerators, since every listed kind
    // returns from the switch.
    return false;
}

// Labels are tried before buttons. Any QAbstractButton, so check boxes as well as push buttons,
// gives its text. Every other widget gives an empty string, which matches the empty captions in
// the table.
inline std::string Caption(QWidget* widget)
{
    if (auto* label = qobject_cast<QLabel*>(widget)) return label->text().toStdString();
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) return button->text().toStdString();
    return "";
}

}  // namespace PaletteDesign
