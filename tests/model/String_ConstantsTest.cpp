/*
 * Checks the String_Constants text accessors against a hand-kept table that gives every expected
 * default. The first test compares each accessor and each All() entry with its row. A second test
 * pins bytes that are easy to lose in an edit: doubled and trailing spaces, carriage returns,
 * letter case and non-ASCII bytes. Two fixture tests load translations through Localization. They
 * show that each accessor looks up its own key in the requested or current language and falls back
 * to its default. Localization is reached only through static calls, so its translations and
 * current language carry over between tests unless they are reset.
 */
#include <gtest/gtest.h>

#include <iterator>
#include <map>
#include <set>
#include <string>

#include "model/String_Constants.h"
#include "platform/Localization.h"

using namespace String_Constants;

namespace {

// One row per interface text. The name is the suffix of both the accessor LclString_<name> and the
// key String_Constants.LclString_<name>, so the tests can build the expected key from it.
struct ExpectedText {
    // Also matched against the name of each All() entry, so it must be unique across rows, which
    // the first test checks.
    const char* name;
    // Takes a language code. The tests pass an empty string for the current language, "xx" or "de"
    // for a given one, and an unloaded code to reach the default.
    std::string (*accessor)(const std::string&);
    // Compared byte for byte, so escapes, doubled spaces and trailing spaces here must match the
    // source table exactly; any difference fails the first test.
    std::string defaultText;
};

// Every text with its default, exact to the byte.
const ExpectedText kExpected[] = {
    {"AboutMenuItem", &LclString_AboutMenuItem, "About Kalvon"},
    {"AboutWindowTitle", &LclString_AboutWindowTitle, "About Kalvon"},
    {"DeveloperInfo", &LclString_DeveloperInfo, "Developer: Kalvon developers\rContact: https://example.org/kalvon"},
    {"ThankYou", &LclString_ThankYou, "Thank you for choosing Kalvon."},
    {"Print", &LclString_Print, "Print"},
    {"PageSetup", &LclString_PageSetup, "Page Setup..."},
    {"Help", &LclString_Help, "Help"},
    {"AppHelp", &LclString_AppHelp, "Kalvon Help"},
    {"Open", &LclString_Open, "Open..."},
    {"New", &LclString_New, "New"},
    {"Type", &LclString_Type, "Type"},
    {"CheckForUpdates", &LclString_CheckForUpdates, "Check for updates..."},
    {"Delete", &LclString_Delete, "Delete"},
    {"Duplicate", &LclString_Duplicate, "Duplicate"},
    {"FontSize", &LclString_FontSize, "Font size"},
    {"Inspector", &LclString_Inspector, "Inspector"},
    {"MaxFactor", &LclString_MaxFactor, "Max. factor"},
    {"MaxNumber", &LclString_MaxNumber, "Max. number"},
    {"MinFactor", &LclString_MinFactor, "Min. factor"},
    {"MinNumber", &LclString_MinNumber, "Min. number"},
    {"Mode", &LclString_Mode, "Mode"},
    {"Operation", &LclString_Operation, "Operation"},
    {"RemoveOne", &LclString_RemoveOne, "Remove one (multiplication)"},
    {"RemoveTen", &LclString_RemoveTen, "Remove ten (multiplication)"},
    {"RemoveZero", &LclString_RemoveZero, "Remove zero"},
    {"TextColon", &LclString_TextColon, "Text:"},
    {"ShowSolution", &LclString_ShowSolution, "Show solution"},
    {"Refresh", &LclString_Refresh, "Renew"},
    {"Save", &LclString_Save, "Save"},
    {"Version", &LclString_Version, "Version"},
    {"ANeverVersionIsAvailable", &LclString_ANeverVersionIsAvailable,
     "Eine neuere Version dieser Anwendung ist Verf\xC3\xBC"
     "gbar."},
    {"Cancel", &LclString_Cancel, "Cancel"},
    {"Close", &LclString_Close, "Close"},
    {"Downloading", &LclString_Downloading, "Downloading "},
    {"NoUpdatesAvailable", &LclString_NoUpdatesAvailable, "No updates available."},
    {"ProgressColon", &LclString_ProgressColon, "Progress: "},
    {"SelectSaveLocation", &LclString_SelectSaveLocation, "Select the Save Location"},
    {"ThereWasAProblemConnecting", &LclString_ThereWasAProblemConnecting,
     "There was a problem connecting to the update server."},
    {"Download", &LclString_Download, "Download"},
    {"Addition", &LclString_Addition, "addition"},
    {"Multiplication", &LclString_Multiplication, "Multiplication"},
    {"ItemLibrary", &LclString_ItemLibrary, "Item Library"},
    {"UpdateText", &LclString_UpdateText, "Update text"},
    {"Pyramids", &LclString_Pyramids, "Pyramids"},
    {"Grids", &LclString_Grids, "Grids"},
    {"MissingOperators", &LclString_MissingOperators, "Missing operators"},
    {"HorizontalLine", &LclString_HorizontalLine, "Horizontal line"},
    {"EmptyRow", &LclString_EmptyRow, "Empty  row"},
    {"Group", &LclString_Group, "Group"},
    {"Text", &LclString_Text, "Text"},
    {"Small", &LclString_Small, "small"},
    {"Large", &LclString_Large, "large"},
    {"SaveAs", &LclString_SaveAs, "Save As..."},
    {"DoYouWantToSave", &LclString_DoYouWantToSave, "Do you want to save changes to this document before closing?"},
    {"DoNotSave", &LclString_DoNotSave, "Don't Save"},
    {"YourChangesWillBeLost", &LclString_YourChangesWillBeLost, "If you don't save, your changes will be lost."},
    {"Untitled", &LclString_Untitled, "Untitled"},
    {"UnableToSaveFile", &LclString_UnableToSaveFile, "Error: Unable to save file."},
    {"ItSeemTheFileIsAlreadOpen", &LclString_ItSeemTheFileIsAlreadOpen,
     "It seems the file you are trying to overwrite is already open in an other window."},
    {"FileIsReadOnly", &LclString_FileIsReadOnly, "The file is read-only."},
    {"FolderIsReadOnly", &LclString_FolderIsReadOnly, "The folder is read-only."},
    {"DiskIsReadOnly", &LclString_DiskIsReadOnly, "The disk is read-only."},
    {"DiskIsFull", &LclString_DiskIsFull, "The disk is full."},
    {"DiskError", &LclString_DiskError, "The disk reported an error."},
    {"FolderIsMissing", &LclString_FolderIsMissing, "The folder no longer exists."},
    {"FolderHasThatName", &LclString_FolderHasThatName, "A folder has that name."},
    {"FileTooLargeForSystem", &LclString_FileTooLargeForSystem, "The file would be larger than the system allows."},
    {"FileOfAnotherUser", &LclString_FileOfAnotherUser, "The file belongs to another user."},
    {"FileIsProtected", &LclString_FileIsProtected, "The file is protected against changes."},
    {"FolderIsProtected", &LclString_FolderIsProtected, "The folder is protected against changes."},
    {"FileOfAnotherUserOrProtected", &LclString_FileOfAnotherUserOrProtected,
     "The file belongs to another user or is protected."},
    {"FilesCannotBeLocked", &LclString_FilesCannotBeLocked, "Files in this folder cannot be locked."},
    {"FileBeingWrittenRemoved", &LclString_FileBeingWrittenRemoved,
     "Another program removed the file being written. The document is unchanged."},
    {"DocumentHoldsAtMostItems", &LclString_DocumentHoldsAtMostItems, "A document holds at most 10,000 items."},
    {"DocumentHoldsAtMostText", &LclString_DocumentHoldsAtMostText, "A document holds at most 512 MB of text."},
    {"PermissionsNotKept", &LclString_PermissionsNotKept,
     "The document was saved, but its permissions could not be kept."},
    {"DocumentHasTooManyItems", &LclString_DocumentHasTooManyItems, "The document holds more than 10,000 items."},
    {"DocumentValueTooLarge", &LclString_DocumentValueTooLarge, "The document holds a value larger than 16 MB."},
    {"DocumentHasTooMuchText", &LclString_DocumentHasTooMuchText, "The document's texts come to more than 512 MB."},
    {"DocumentHasTooManyObjects", &LclString_DocumentHasTooManyObjects,
     "The document holds more than 20,000 tables, indexes, triggers and views."},
    {"DocumentSchemaTooLong", &LclString_DocumentSchemaTooLong,
     "The definitions of the document's tables, indexes, triggers and views are longer than 64 KB each or 1 MB in "
     "all."},
    {"FileSystemMissing", &LclString_FileSystemMissing,
     "The program could not set up its access to files, so no document can be opened or saved."},
    {"PageCacheMissing", &LclString_PageCacheMissing,
     "The program could not set up its cache of pages, so no document can be opened or saved."},
    {"DocumentSideFileTooLarge", &LclString_DocumentSideFileTooLarge,
     "The journal or log beside the document, which holds its last changes, is far larger than the document."},
    {"DocumentSideFileInTheWay", &LclString_DocumentSideFileInTheWay, "\"{name}\" beside the document is in the way."},
    {"NoRoomToCompleteDocument", &LclString_NoRoomToCompleteDocument,
     "The document's last changes are completed in a copy, and the temporary folder has no room for it."},
    {"SideFileInTheWay", &LclString_SideFileInTheWay, "\"{name}\" beside the document cannot be removed."},
    {"NotAFileHasThatName", &LclString_NotAFileHasThatName, "A named pipe, a device or a socket has that name."},
    {"LinkHasThatName", &LclString_LinkHasThatName, "A symbolic link has that name."},
    {"SideFileHoldsChanges", &LclString_SideFileHoldsChanges,
     "\"{name}\" beside the document holds changes that could not be taken into it. Another program may be using the "
     "document."},
    {"SideFileUnreadable", &LclString_SideFileUnreadable,
     "\"{name}\" beside the document is a log that SQLite cannot read, which keeps it from opening the document."},
    {"TextTooLong", &LclString_TextTooLong, "The text is too long for a document. Please shorten it."},
    {"PrintPPP", &LclString_PrintPPP, "Print..."},
    {"Copy", &LclString_Copy, "Copy"},
    {"Cut", &LclString_Cut, "Cut"},
    {"Edit", &LclString_Edit, "Edit"},
    {"Paste", &LclString_Paste, "Paste"},
    {"SelectAll", &LclString_SelectAll, "Select All"},
    {"Undo", &LclString_Undo, "Undo"},
    {"File", &LclString_File, "File"},
    {"Houses", &LclString_Houses, "Houses"},
    {"2Numbers", &LclString_2Numbers, "2 numbers"},
    {"3Numbers", &LclString_3Numbers, "3 numbers"},
    {"Chains", &LclString_Chains, "Chains"},
    {"NewerDocumentVersionWarning", &LclString_NewerDocumentVersionWarning,
     "Warning:\nThe document you opened was created with a newer version of Kalvon. Editing and saving the document "
     "with this version of Kalvon can cause data loss."},
    {"NothingIsSelected", &LclString_NothingIsSelected, "Nothing is selected."},
    {"EnterGroupTitleHere", &LclString_EnterGroupTitleHere, "Enter group title here"},
    {"EnterTextHere", &LclString_EnterTextHere, "Enter text here"},
    {"WrittenAdditionsN", &LclString_WrittenAdditionsN, "Written additions (N)"},
    {"WrittenSubtractionsN", &LclString_WrittenSubtractionsN, "Written subtractions (N)"},
    {"Triangles", &LclString_Triangles, "Triangles"},
    {"MaximumNumberOfItems", &LclString_MaximumNumberOfItems, "You can not add more than 250 items to a worksheet."},
    {"2NumbersNoRegrouping", &LclString_2NumbersNoRegrouping, "2 numbers (no regrouping)"},
    {"3NumbersNoRegrouping", &LclString_3NumbersNoRegrouping, "3 numbers (no regrouping)"},
    {"of", &LclString_of, "of"},
    {"LayoutMode", &LclString_LayoutMode, "Layout mode"},
    {"Compact", &LclString_Compact, "compact"},
    {"Normal", &LclString_Normal, "normal"},
    {"PageBreak", &LclString_PageBreak, "Page break"},
    {"View", &LclString_View, "View"},
    {"ShowInspector", &LclString_ShowInspector, "Show inspector"},
    {"Circles", &LclString_Circles, "Circles"},
    {"AdditionsN", &LclString_AdditionsN, "Additions (N)"},
    {"SubtractionsN", &LclString_SubtractionsN, "Subtractions (N)"},
    {"MultiplicationsN", &LclString_MultiplicationsN, "Multiplications (N)"},
    {"DivisionsN", &LclString_DivisionsN, "Divisions (N)"},
    {"Font", &LclString_Font, "Font"},
    {"TextColor", &LclString_TextColor, "Text color"},
    {"Left", &LclString_Left, "left"},
    {"Right", &LclString_Right, "right"},
    {"Center", &LclString_Center, "center"},
    {"TextAlignment", &LclString_TextAlignment, "Text alignment"},
    {"SolutionTextColor", &LclString_SolutionTextColor, "Text color (Solution)"},
    {"Item", &LclString_Item, "Item"},
    {"Style", &LclString_Style, "Style"},
    {"Document", &LclString_Document, "Document"},
    {"Bold", &LclString_Bold, "Bold"},
    {"Italic", &LclString_Italic, "Italic"},
    {"Underline", &LclString_Underline, "Underline"},
    {"Neighbours", &LclString_Neighbours, "Neighbours"},
    {"Window", &LclString_Window, "Window"},
    {"Minimize", &LclString_Minimize, "Minimize"},
    {"WrittenMultiplicationsN", &LclString_WrittenMultiplicationsN, "Written multiplications (N)"},
    {"HideInspector", &LclString_HideInspector, "Hide inspector"},
    {"2_x_1_Digits", &LclString_2_x_1_Digits, "2 x 1 Digits"},
    {"3_x_1_Digits", &LclString_3_x_1_Digits, "3 x 1 Digits"},
    {"4_x_1_Digits", &LclString_4_x_1_Digits, "4 x 1 Digits"},
    {"2_x_2_Digits", &LclString_2_x_2_Digits, "2 x 2 Digits"},
    {"3_x_2_Digits", &LclString_3_x_2_Digits, "3 x 2 Digits"},
    {"4_x_2_Digits", &LclString_4_x_2_Digits, "4 x 2 Digits"},
    {"2_x_3_Digits", &LclString_2_x_3_Digits, "2 x 3 Digits"},
    {"3_x_3_Digits", &LclString_3_x_3_Digits, "3 x 3 Digits"},
    {"4_x_3_Digits", &LclString_4_x_3_Digits, "4 x 3 Digits"},
    {"2_x_4_Digits", &LclString_2_x_4_Digits, "2 x 4 Digits"},
    {"3_x_4_Digits", &LclString_3_x_4_Digits, "3 x 4 Digits"},
    {"Operators", &LclString_Operators, "Operators"},
    {"AdditionAndSubtraction", &LclString_AdditionAndSubtraction, "addition/subtraction"},
    {"MultiplicationAndDivision", &LclString_MultiplicationAndDivision, "multiplication/division"},
    {"Mixed", &LclString_Mixed, "mixed"},
    {"InitialInstruction", &LclString_InitialInstruction,
     "Doubleclick an item in the left pane to add it to the worksheet."},
    {"CompareNumbers", &LclString_CompareNumbers, "Compare numbers"},
    {"DownloadTooLarge", &LclString_DownloadTooLarge,
     "The update archive is larger than the allowed size, so it was not downloaded."},
    {"DownloadFromOtherHost", &LclString_DownloadFromOtherHost,
     "The update archive is not on the update server, so it was not downloaded."},
    {"RunningProgramDoesNotRespond", &LclString_RunningProgramDoesNotRespond,
     "Kalvon is already running but does not respond."},
    {"DocumentsWereNotOpened", &LclString_DocumentsWereNotOpened,
     "Kalvon is already running but does not respond, so the documents were not opened."},
    {"SomeDocumentsWereNotOpened", &LclString_SomeDocumentsWereNotOpened,
     "Kalvon is already running but stopped responding, so some of the documents were not opened."},
    {"DocumentsMayNotHaveOpened", &LclString_DocumentsMayNotHaveOpened,
     "Kalvon is already running but stopped responding, so the documents may not have opened."},
    {"WaitAndTryAgain", &LclString_WaitAndTryAgain,
     "Wait a moment and try again. If Kalvon still does not respond, quit it and start it again."},
    {"DocumentCannotBeOpened", &LclString_DocumentCannotBeOpened, "This document could not be opened:"},
    {"DocumentsCannotBeOpened", &LclString_DocumentsCannotBeOpened, "These documents could not be opened:"},
    {"FileDoesNotExist", &LclString_FileDoesNotExist, "The file does not exist."},
    {"FileIsAFolder", &LclString_FileIsAFolder, "It is a folder, not a document."},
    {"FileIsNotARegularFile", &LclString_FileIsNotARegularFile,
     "It is a named pipe, a device or a socket, not a document."},
    {"FileMayNotBeRead", &LclString_FileMayNotBeRead, "You do not have permission to read it."},
    {"FileIsNotAWorksheet", &LclString_FileIsNotAWorksheet, "It is not a worksheet document."},
    {"DocumentCannotBeRead", &LclString_DocumentCannotBeRead,
     "The document, or the journal or log beside it, cannot be read."},
    {"HelpCannotBeShown", &LclString_HelpCannotBeShown,
     "Kalvon Help cannot be shown: no web browser could open the help page."},
    {"AddToDictionary", &LclString_AddToDictionary, "Add to Dictionary"},
    {"Ignore", &LclString_Ignore, "Ignore"},
    {"DocumentIsDamaged", &LclString_DocumentIsDamaged, "The document is damaged."},
    {"PartsLeftOut", &LclString_PartsLeftOut,
     "The document was saved, but {count} of its parts, which this version of Kalvon does not use, could not be "
     "kept: {names}."},
    {"FileIsNoLongerAWorksheet", &LclString_FileIsNoLongerAWorksheet, "The file is no longer a worksheet document."},
    {"DocumentNeedsTooMuchMemory", &LclString_DocumentNeedsTooMuchMemory,
     "The document needs more memory than a document of its size: it may be damaged."},
    {"ChangedByAnotherProgram", &LclString_ChangedByAnotherProgram,
     "\"{name}\" was changed by another program since it was opened or last saved here."},
    {"ReplacingLosesTheOtherChanges", &LclString_ReplacingLosesTheOtherChanges,
     "Replacing it with this worksheet loses the other program's changes. Cancel keeps them, and this worksheet "
     "stays unsaved."},
    {"Replace", &LclString_Replace, "Replace"},
    {"DocumentHeldByAnotherProgram", &LclString_DocumentHeldByAnotherProgram,
     "Another program is using the document. Try again when it has finished."},
    {"LinkLeadsBackToItself", &LclString_LinkLeadsBackToItself, "It is a symbolic link that leads back to itself."},
    {"LinkLeadsNowhere", &LclString_LinkLeadsNowhere, "It is a symbolic link that leads nowhere."},
    {"FolderMayNotBeEntered", &LclString_FolderMayNotBeEntered, "You do not have permission to open its folder."},
    {"FileInPlaceOfFolder", &LclString_FileInPlaceOfFolder, "A file has taken the place of its folder."},
};

// Leaves no translation and the usual language behind.
class StringConstantsTranslations : public ::testing::Test {
protected:
    // Records the language in effect before the test so TearDown can put it back after the test
    // changes it with SetCurrentLanguage.
    void SetUp() override { savedLanguage_ = Localization::CurrentLanguage(); }
    // Runs even when an assertion fails, so a failing test cannot leave translations loaded or
    // another current language behind for later tests that read defaults.
    void TearDown() override
    {
        // Removes every translation the test loaded with SetTranslations, so accessors in later
        // tests return their defaults again.
        Localization::ClearTranslations();
        // Without this, the "de" made current in the last fixture test would stay current, and
        // later calls without an argument would look up "de".
        Localization::SetCurrentLanguage(savedLanguage_);
    }

private:
    // Holds only the language code; translations are not saved, because TearDown clears them
    // instead of restoring them.
    std::string savedLanguage_;
};

}  // namespace

// Ties the table and the accessors together. With translations cleared, every accessor must return
// its row's default, and every All() entry must carry the same default and a key built from its
// name.
TEST(StringConstants, EveryAccessorAndTableEntryYieldsItsDefault)
{
    // This test has no fixture, so a translation left over from another test would replace
    // defaults in the accessor calls below.
    Localization::ClearTranslations();
    // Ends the test when the counts differ, because the per-row checks below only visit table rows
    // and would never report an entry that All() has and the table lacks.
    ASSERT_EQ(All().size(), std::size(kExpected))
        << "every row of src/model/InterfaceTextTable.h needs its exact default in kExpected";

    // Indexes All() by name so that each table row can find its entry in the second loop.
    std::map<std::string, const Entry*> byName;
    // Used only to catch two entries sharing a key; with a shared key, two accessors would return
    // one and the same translation.
    std::set<std::string> keys;
    for (const Entry& entry : All()) {
        // emplace leaves the map unchanged and returns false in .second when the name is already
        // present, so a duplicate is reported while the loop goes on.
        EXPECT_TRUE(byName.emplace(entry.name, &entry).second) << "twice: " << entry.name;
        EXPECT_TRUE(keys.insert(entry.key).second) << "twice: " << entry.key;
    }
    // The table's order need not match the order of All(), since each row is found by name.
    for (const ExpectedText& expected : kExpected) {
        // Adds the row's name to every failure message in this iteration, because the assertions
        // themselves show only the strings.
        SCOPED_TRACE(expected.name);
        // An empty language means the current one. With nothing loaded, the default comes back
        // exactly, including placeholders such as {name} or {count}, which stay unfilled.
        EXPECT_EQ(expected.accessor(""), expected.defaultText);
        auto entry = byName.find(expected.name);
        // ASSERT ends the whole test at the first row whose name All() lacks, because entry would
        // then be end() and must not be dereferenced below.
        ASSERT_NE(entry, byName.end());
        // For example, the row Print must have the key String_Constants.LclString_Print. Wrapping
        // both sides in std::string compares the text rather than the pointers.
        EXPECT_EQ(std::string(entry->second->key), std::string("String_Constants.LclString_") + expected.name);
        // Checks the stored default separately from the accessor result above, so a mismatch
        // between the two fails here.
        EXPECT_EQ(std::string(entry->second->defaultText), expected.defaultText);
    }
}

// Pins defaults whose exact bytes are easy to lose when the text is retyped.
TEST(StringConstants, DefaultsKeepTheirOddBytes)
{
    // 5 + 2 + 3 = 10 bytes, so exactly two spaces stand between the words; a single space would
    // give 9.
    EXPECT_EQ(LclString_EmptyRow().size(), std::string("Empty").size() + 2 + std::string("row").size());
    // The default ends in a space, and so does the progress label below; a trimmed copy fails
    // here.
    EXPECT_EQ(LclString_Downloading().back(), ' ');
    EXPECT_EQ(LclString_ProgressColon().back(), ' ');
    // This default separates its two lines with a carriage return alone.
    const std::string developer = LclString_DeveloperInfo();
    // find returns npos only when no line feed occurs anywhere in the text.
    EXPECT_EQ(developer.find('\n'), std::string::npos);
    // Taking up to find('\r') + 1 keeps the prefix through the carriage return, so both the first
    // line and the separator are checked.
    EXPECT_EQ(developer.substr(0, developer.find('\r') + 1), "Developer: Kalvon developers\r");
    // The 9 bytes right after the carriage return must start the second line.
    EXPECT_EQ(developer.substr(developer.find('\r') + 1, 9), "Contact: ");
    // "Warning:" (8 bytes), one line feed and "The " (4 bytes) make the 13 compared; this default
    // uses a line feed, unlike the developer text.
    EXPECT_EQ(LclString_NewerDocumentVersionWarning().substr(0, 13), "Warning:\nThe ");
    // Lower case first letter, while Multiplication below starts upper case; both are kept as the
    // table gives them.
    EXPECT_EQ(LclString_Addition(), "addition");
    EXPECT_EQ(LclString_Multiplication(), "Multiplication");
    // Offset 41 is the start of the word holding non-ASCII bytes: "Eine ", "neuere ", "Version ",
    // "dieser ", "Anwendung " and "ist " take 5 + 7 + 8 + 7 + 10 + 4 = 41 bytes.
    EXPECT_EQ(LclString_ANeverVersionIsAvailable().substr(41),
              "Verf\xC3\xBC"
              "gbar.");
}

// Proves that each accessor reads its own key rather than a neighbour's, and only for the language
// asked.
TEST_F(StringConstantsTranslations, EveryAccessorLooksUpItsOwnKeyInTheGivenLanguage)
{
    std::map<std::string, std::string> texts;
    // Values carry the entry name, so an accessor bound to the wrong key returns another row's
    // name, such as "xx:Save" from the Print accessor instead of "xx:Print".
    for (const Entry& entry : All()) texts[entry.key] = std::string("xx:") + entry.name;
    // Loads the map for language "xx" only.
    Localization::SetTranslations("xx", texts);

    for (const ExpectedText& expected : kExpected) {
        SCOPED_TRACE(expected.name);
        // For example, LclString_Print("xx") must give "xx:Print".
        EXPECT_EQ(expected.accessor("xx"), std::string("xx:") + expected.name);
        // Nothing is loaded for "yy", so each accessor falls back to its default even though "xx"
        // is loaded.
        EXPECT_EQ(expected.accessor("yy"), expected.defaultText);
    }
}

// Covers the fallback cases: a key absent from a loaded language, a language argument left out,
// and a cleared set of translations.
TEST_F(StringConstantsTranslations, MissingKeyYieldsDefaultAndEmptyLanguageMeansCurrent)
{
    // Loads only two keys for "de", one of them with an empty value.
    Localization::SetTranslations(
        "de", {{"String_Constants.LclString_EmptyRow", "Leerzeile"}, {"String_Constants.LclString_Untitled", ""}});

    EXPECT_EQ(LclString_EmptyRow("de"), "Leerzeile");
    // Grids has no "de" key, so its default comes back even though "de" is loaded.
    EXPECT_EQ(LclString_Grids("de"), "Grids");
    // A translation is handed on as it is, even an empty one.
    EXPECT_EQ(LclString_Untitled("de"), "");

    // Nothing is loaded for "en", so the call below without an argument returns the default.
    Localization::SetCurrentLanguage("en");
    EXPECT_EQ(LclString_EmptyRow(), "Empty  row");
    // Switching the current language changes what the same call without an argument returns.
    Localization::SetCurrentLanguage("de");
    EXPECT_EQ(LclString_EmptyRow(), "Leerzeile");

    // After clearing, even an explicit "de" finds nothing and yields the default.
    Localization::ClearTranslations();
    EXPECT_EQ(LclString_EmptyRow("de"), "Empty  row");
}
