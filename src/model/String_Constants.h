#pragma once

#include <string>
#include <vector>

// Every interface text of the program, looked up by key with its built-in
// default. The language argument is a language code; empty means the
// current language.
namespace String_Constants {
std::string LclString_EnterTextHere(const std::string& language = "");
std::string LclString_EnterGroupTitleHere(const std::string& language = "");
std::string LclString_AboutMenuItem(const std::string& language = "");
std::string LclString_AboutWindowTitle(const std::string& language = "");
std::string LclString_DeveloperInfo(const std::string& language = "");
std::string LclString_ThankYou(const std::string& language = "");
std::string LclString_Print(const std::string& language = "");
std::string LclString_PageSetup(const std::string& language = "");
std::string LclString_Help(const std::string& language = "");
std::string LclString_AppHelp(const std::string& language = "");
std::string LclString_Open(const std::string& language = "");
std::string LclString_New(const std::string& language = "");
std::string LclString_Type(const std::string& language = "");
std::string LclString_CheckForUpdates(const std::string& language = "");
std::string LclString_Delete(const std::string& language = "");
std::string LclString_Duplicate(const std::string& language = "");
std::string LclString_FontSize(const std::string& language = "");
std::string LclString_Inspector(const std::string& language = "");
std::string LclString_MaxFactor(const std::string& language = "");
std::string LclString_MaxNumber(const std::string& language = "");
std::string LclString_MinFactor(const std::string& language = "");
std::string LclString_MinNumber(const std::string& language = "");
std::string LclString_Mode(const std::string& language = "");
std::string LclString_Operation(const std::string& language = "");
std::string LclString_RemoveOne(const std::string& language = "");
std::string LclString_RemoveTen(const std::string& language = "");
std::string LclString_RemoveZero(const std::string& language = "");
std::string LclString_TextColon(const std::string& language = "");
std::string LclString_ShowSolution(const std::string& language = "");
std::string LclString_Refresh(const std::string& language = "");
std::string LclString_Save(const std::string& language = "");
std::string LclString_Version(const std::string& language = "");
std::string LclString_ANeverVersionIsAvailable(const std::string& language = "");
std::string LclString_Cancel(const std::string& language = "");
std::string LclString_Close(const std::string& language = "");
std::string LclString_Downloading(const std::string& language = "");
std::string LclString_NoUpdatesAvailable(const std::string& language = "");
std::string LclString_ProgressColon(const std::string& language = "");
std::string LclString_SelectSaveLocation(const std::string& language = "");
std::string LclString_ThereWasAProblemConnecting(const std::string& language = "");
std::string LclString_Download(const std::string& language = "");
std::string LclString_Addition(const std::string& language = "");
std::string LclString_Multiplication(const std::string& language = "");
std::string LclString_ItemLibrary(const std::string& language = "");
std::string LclString_UpdateText(const std::string& language = "");
std::string LclString_Pyramids(const std::string& language = "");
std::string LclString_Grids(const std::string& language = "");
std::string LclString_MissingOperators(const std::string& language = "");
std::string LclString_HorizontalLine(const std::string& language = "");
std::string LclString_EmptyRow(const std::string& language = "");
std::string LclString_Group(const std::string& language = "");
std::string LclString_Text(const std::string& language = "");
std::string LclString_Small(const std::string& language = "");
std::string LclString_Large(const std::string& language = "");
std::string LclString_SaveAs(const std::string& language = "");
std::string LclString_DoYouWantToSave(const std::string& language = "");
std::string LclString_DoNotSave(const std::string& language = "");
std::string LclString_YourChangesWillBeLost(const std::string& language = "");
std::string LclString_Untitled(const std::string& language = "");
std::string LclString_UnableToSaveFile(const std::string& language = "");
std::string LclString_ItSeemTheFileIsAlreadOpen(const std::string& language = "");
// What kept a save from writing its file.
std::string LclString_FileIsReadOnly(const std::string& language = "");
std::string LclString_FolderIsReadOnly(const std::string& language = "");
std::string LclString_DiskIsReadOnly(const std::string& language = "");
std::string LclString_DiskIsFull(const std::string& language = "");
std::string LclString_DiskError(const std::string& language = "");
std::string LclString_FolderIsMissing(const std::string& language = "");
std::string LclString_FolderHasThatName(const std::string& language = "");
// Why an opening could not be done.
std::string LclString_DocumentHasTooManyItems(const std::string& language = "");
std::string LclString_DocumentValueTooLarge(const std::string& language = "");
// Why the palette did not take a text.
std::string LclString_TextTooLong(const std::string& language = "");
std::string LclString_PrintPPP(const std::string& language = "");
std::string LclString_Copy(const std::string& language = "");
std::string LclString_Cut(const std::string& language = "");
std::string LclString_Edit(const std::string& language = "");
std::string LclString_Paste(const std::string& language = "");
std::string LclString_SelectAll(const std::string& language = "");
std::string LclString_Undo(const std::string& language = "");
std::string LclString_File(const std::string& language = "");
std::string LclString_Houses(const std::string& language = "");
std::string LclString_2Numbers(const std::string& language = "");
std::string LclString_3Numbers(const std::string& language = "");
std::string LclString_Chains(const std::string& language = "");
std::string LclString_NewerDocumentVersionWarning(const std::string& language = "");
std::string LclString_NothingIsSelected(const std::string& language = "");
std::string LclString_WrittenAdditionsN(const std::string& language = "");
std::string LclString_WrittenSubtractionsN(const std::string& language = "");
std::string LclString_Triangles(const std::string& language = "");
std::string LclString_MaximumNumberOfItems(const std::string& language = "");
std::string LclString_2NumbersNoRegrouping(const std::string& language = "");
std::string LclString_3NumbersNoRegrouping(const std::string& language = "");
std::string LclString_of(const std::string& language = "");
std::string LclString_LayoutMode(const std::string& language = "");
std::string LclString_Compact(const std::string& language = "");
std::string LclString_Normal(const std::string& language = "");
std::string LclString_PageBreak(const std::string& language = "");
std::string LclString_View(const std::string& language = "");
std::string LclString_ShowInspector(const std::string& language = "");
std::string LclString_Circles(const std::string& language = "");
std::string LclString_AdditionsN(const std::string& language = "");
std::string LclString_SubtractionsN(const std::string& language = "");
std::string LclString_MultiplicationsN(const std::string& language = "");
std::string LclString_DivisionsN(const std::string& language = "");
std::string LclString_Font(const std::string& language = "");
std::string LclString_TextColor(const std::string& language = "");
std::string LclString_Left(const std::string& language = "");
std::string LclString_Right(const std::string& language = "");
std::string LclString_Center(const std::string& language = "");
std::string LclString_TextAlignment(const std::string& language = "");
std::string LclString_SolutionTextColor(const std::string& language = "");
std::string LclString_Item(const std::string& language = "");
std::string LclString_Style(const std::string& language = "");
std::string LclString_Document(const std::string& language = "");
std::string LclString_Bold(const std::string& language = "");
std::string LclString_Italic(const std::string& language = "");
std::string LclString_Underline(const std::string& language = "");
std::string LclString_Neighbours(const std::string& language = "");
std::string LclString_Window(const std::string& language = "");
std::string LclString_Minimize(const std::string& language = "");
std::string LclString_WrittenMultiplicationsN(const std::string& language = "");
std::string LclString_HideInspector(const std::string& language = "");
std::string LclString_2_x_1_Digits(const std::string& language = "");
std::string LclString_3_x_1_Digits(const std::string& language = "");
std::string LclString_4_x_1_Digits(const std::string& language = "");
std::string LclString_2_x_2_Digits(const std::string& language = "");
std::string LclString_3_x_2_Digits(const std::string& language = "");
std::string LclString_4_x_2_Digits(const std::string& language = "");
std::string LclString_2_x_3_Digits(const std::string& language = "");
std::string LclString_3_x_3_Digits(const std::string& language = "");
std::string LclString_4_x_3_Digits(const std::string& language = "");
std::string LclString_2_x_4_Digits(const std::string& language = "");
std::string LclString_3_x_4_Digits(const std::string& language = "");
std::string LclString_Operators(const std::string& language = "");
std::string LclString_AdditionAndSubtraction(const std::string& language = "");
std::string LclString_MultiplicationAndDivision(const std::string& language = "");
std::string LclString_Mixed(const std::string& language = "");
std::string LclString_InitialInstruction(const std::string& language = "");
std::string LclString_CompareNumbers(const std::string& language = "");
// Why the update download stopped.
std::string LclString_DownloadTooLarge(const std::string& language = "");
std::string LclString_DownloadFromOtherHost(const std::string& language = "");
// A later start that the running program did not answer.
std::string LclString_RunningProgramDoesNotRespond(const std::string& language = "");
std::string LclString_DocumentsWereNotOpened(const std::string& language = "");
std::string LclString_SomeDocumentsWereNotOpened(const std::string& language = "");
std::string LclString_WaitAndTryAgain(const std::string& language = "");
// When no browser could show the help page.
std::string LclString_HelpCannotBeShown(const std::string& language = "");

// Fixed texts of the program that are not looked up.
inline constexpr const char* SelectAColor = "Select a Color";  // prompt of the colour picker
inline constexpr const char* OK = "OK";                        // the refusal to overwrite a file open in another window

// Texts that read the same in every language.
inline constexpr const char* AppName = "Kalvon";
inline constexpr const char* QuitMenuItemText = "&Quit";
inline constexpr const char* AboutVersion = "Version 1.9.0 (1.9.0)";
inline constexpr const char* AboutCopyright = "Copyright \xC2\xA9 2026 Kalvon developers";
inline constexpr const char* DeveloperWebPage = "https://example.org/kalvon";
inline constexpr const char* WorksheetTypeComment = "Kalvon worksheet";
inline constexpr const char* DesktopEntryComment = "Compose printable arithmetic worksheets";

// One text of the table, for walking every key (tests, translation loading).
struct Entry {
    const char* name;         // the accessor's name without "LclString_"
    const char* key;          // "String_Constants.LclString_" and the name
    const char* defaultText;  // the built-in default, UTF-8
};

// Every text, in the order of the accessors above.
const std::vector<Entry>& All();
}  // namespace String_Constants
