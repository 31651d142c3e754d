#pragma once

class MainWindowModel;
class QWidget;

// What a worksheet window asks of the inspector palette: the steps of its
// refresh, letting go of a window that closes, floating above the active
// window, a text typed for one of its items and not yet stored, and opening
// or closing it. The inspector window implements it.
class InspectorPalette {
public:
    // The open palette; none while it is closed.
    static InspectorPalette* Current();
    // Closes the open palette, or opens a new one at the remembered tab and
    // position. A minimised palette is brought back instead.
    static void Toggle();
    // Whether the palette is open and not minimised.
    static bool InSight();

    virtual ~InspectorPalette() = default;

    // Binds to the current main window and its one selected row.
    virtual void GetCurrentVariables() = 0;
    // Empties and disables every control.
    virtual void ResetControls() = 0;
    // Fills the Document tab from the bound main window.
    virtual void PrepareStaticControls() = 0;
    // Fills the Item and Style tabs from the bound row.
    virtual void PrepareDynamicControls() = 0;
    // Keeps the binding and a text being typed for the next refresh.
    virtual void RememberCurrentVariables() = 0;
    // A main window that closes: the palette lets go of it and of its rows.
    virtual void ForgetMainWindow(const MainWindowModel* window) = 0;
    // Brings the palette above this worksheet window, the active one, so
    // that a click into the window does not hide it. A minimised palette
    // stays minimised.
    virtual void FloatAbove(QWidget* window) = 0;
    // Whether the palette holds a text typed for a text or group item of
    // this worksheet that is not yet stored: in its text area, or kept to
    // come back there when the item is shown again.
    virtual bool HasPendingText(const MainWindowModel& worksheet) const = 0;
    // Stores that text into its item as "Update text" does. False when it
    // was refused (too long for a document, with the same message): it
    // stays pending.
    virtual bool StorePendingText(MainWindowModel& worksheet) = 0;
    // While a question about that text is up (whether to save it as its
    // window closes), no road drops it: the answer decides. Each hold is
    // let go once its question is answered and done.
    virtual void HoldPendingText(MainWindowModel& worksheet) = 0;
    virtual void LetGoOfPendingText(const MainWindowModel& worksheet) = 0;
};
