#pragma once

#include <QString>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class MainWindowModel;
class QPlainTextEdit;
class QTextDocument;
class TextArea;
struct LB_WorksheetItems_Row;

// What the palette knows of the text in its text area, beside the widget
// and the remembered text with its binding (textBuffer and the values kept
// with it, under their fixed names on the palette). A text the user types
// - is kept for the next refresh when the palette is deactivated, or before
//   a refresh replaces it while the palette is still active (the window
//   system may activate a worksheet window before it deactivates the
//   palette); then the deactivation keeps nothing more;
// - changed while the palette is inactive (a drop from another program, a
//   paste with the middle button, an input method), is kept before the
//   next refresh too, as that change was kept by no deactivation;
// - is left in the area, cursor and undo steps and all, by a refresh that
//   shows the same item's kept text again;
// - is pending while it differs from its item's stored text, and the
//   worksheet windows are told when that comes or goes;
// - is stored by Update text and by Save and Save As, as Typed reads it;
// - is dropped with the palette, with the worksheet window it is for, or
//   when the palette is taken up for another item or for none.
class TextAreaState {
public:
    // The area's text as an item stores it: every character as typed (a
    // no-break space stays one), only its line ends (the separators of
    // paragraphs and lines) turned into LF.
    static QString Typed(const QPlainTextEdit& area);
    static std::string TypedUtf8(const QPlainTextEdit& area);
    // A text that TypedUtf8 read, as it was typed: every character, a
    // leading U+FEFF too.
    static QString FromTyped(std::string_view typed);
    // A stored text as the area shows it and Typed reads it back once the
    // program has put it there: decoded as Qt decodes UTF-8 (a replacement
    // character for what is no UTF-8, a leading byte order mark dropped),
    // and every line end the area makes of it (M_TextProcessing's line-end
    // characters) one LF.
    static QString AsShown(std::string_view stored);

    // Typed and TypedUtf8 of the palette's own area, read once for each
    // change of its text (TextArea::Changes): a refresh, a save and the check
    // for a pending text ask for a text of megabytes several times over. What
    // they return holds until they are asked again after a change.
    const QString& AreaTyped(const TextArea& area) const;
    const std::string& AreaTypedUtf8(const TextArea& area) const;
    // Whether the area holds, as typed, the text that TypedUtf8 read as kept
    // (as FromTyped gives it back). Compared as UTF-8 wherever that decides,
    // without decoding the kept text: a refresh asks this of megabytes.
    bool AreaHoldsKept(const TextArea& area, const std::string& kept) const;

    // The palette's own Activate event has run.
    void PaletteActivated();
    // The palette's own Deactivate event: whether it keeps the text, which
    // it does unless a refresh kept it already since the activation.
    bool PaletteDeactivated();
    // Whether a refresh must keep the text before it replaces it: the
    // palette is active, so no deactivation has kept it, or the text
    // changed since it was last kept.
    bool KeepsBeforeRefresh() const { return active_ || changedSinceKept_; }
    void KeptBeforeRefresh() { keptBeforeRefresh_ = true; }
    // The text was kept (RememberCurrentVariables), or left the area.
    void TextKept() { changedSinceKept_ = false; }
    // The user scrolled: what the area shows now is what the deactivation
    // keeps.
    void UserScrolled() { keptBeforeRefresh_ = false; }
    // The user changed the text, whatever window was active: a refresh
    // keeps it before it binds anew.
    void UserChangedText()
    {
        keptBeforeRefresh_ = false;
        changedSinceKept_ = true;
    }

    // The palette was bound by a refresh, whose reset comes next.
    void BoundForRefresh() { refreshing_ = true; }
    // The palette was bound for an edit: no reset follows.
    void BoundForEdit() { refreshing_ = false; }
    // Whether the reset that runs now is the one of a refresh, which may
    // leave the area as it is. Only the first reset after the binding is.
    bool ResetFollowsRefresh();

    // The record's stored text as the area shows it (AsShown). Keeps the
    // last one between calls, as this runs at every keystroke.
    const QString& StoredAsShown(const LB_WorksheetItems_Row& record) const;
    // The same in UTF-8, as the item's rules compare it with a typed text.
    const std::string& StoredAsShownUtf8(const LB_WorksheetItems_Row& record) const;
    // Whether the area shows the record's stored text, left alone.
    bool ShowsStoredText(const LB_WorksheetItems_Row& record, const TextArea& area) const;
    // The worksheets that hold a pending text now; returns those whose
    // windows must be told, as theirs came or went since the last call.
    std::vector<const MainWindowModel*> PendingNow(std::vector<const MainWindowModel*> pending);
    // A worksheet whose window closes is told nothing more.
    void ForgetWorksheet(const MainWindowModel* worksheet);

private:
    // Between the palette's own Activate and Deactivate events.
    bool active_ = false;
    // Kept before a refresh since the activation, and not changed since.
    bool keptBeforeRefresh_ = false;
    // The user changed the text since it was last kept.
    bool changedSinceKept_ = false;
    // Bound by a refresh whose reset has not run yet.
    bool refreshing_ = false;
    // A state of the area's text: its document, and the changes the area
    // has counted of it.
    struct AreaState {
        const QTextDocument* document = nullptr;
        std::uint64_t changes = 0;
        bool operator==(const AreaState&) const = default;
    };
    static AreaState StateOf(const TextArea& area);
    // The area's text as read in the state typedIn_, and in UTF-8 once asked.
    mutable AreaState typedIn_;
    mutable QString typed_;
    mutable bool typedUtf8Read_ = false;
    mutable std::string typedUtf8_;
    // typedUtf8_ reads back as typed_: typed_ holds no lone surrogate.
    mutable bool typedRoundTrips_ = false;
    // The stored content whose text as shown shown_ holds, and in UTF-8 once
    // asked.
    mutable std::string shownFrom_;
    mutable QString shown_;
    mutable bool shownUtf8Read_ = false;
    mutable std::string shownUtf8_;
    // The worksheets last told that the palette holds a text pending for them.
    std::vector<const MainWindowModel*> pendingTold_;
};
