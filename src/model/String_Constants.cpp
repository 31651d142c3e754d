#include "model/String_Constants.h"

#include "platform/Localization.h"

namespace String_Constants {

std::string LclString_EnterTextHere(const std::string& language)
{
    return Localization::Lookup("String_Constants.LclString_EnterTextHere", "Enter text here", language);
}

std::string LclString_EnterGroupTitleHere(const std::string& language)
{
    return Localization::Lookup("String_Constants.LclString_EnterGroupTitleHere", "Enter group title here", language);
}

std::string LclString_AboutMenuItem(const std::string& language)
{
    return Localization::Lookup("String_Constants.LclString_AboutMenuItem", "About Kalvon", language);
}

std::string LclString_AboutWindowTitle(const std::string& language)
{
    return Localization::Lookup("String_Constants.LclString_AboutWindowTitle", "About Kalvon", language);
}

std::string LclString_DeveloperInfo(const std::string& language)
{
    return Localization::Lookup("String_Constants.LclString_DeveloperInfo",
                                "Developer: Kalvon developers\rContact: https://example.org/kalvon", language);
}

std::string LclString_ThankYou(const std::string& language)
{
    return Localization::Lookup("String_Constants.LclString_ThankYou", "Thank you for choosing Kalvon.", language);
}

std::string LclString_Print(const std::string& language)
{
    return Localization::Lookup("String_Constants.LclString_Print", "Print", language);
}

std::string LclString_PageSetup(const std::string& language)
{
    return Localization::Lookup("String_Constants.LclString_PageSetup", "Page Setup...", language);
}

std::string LclString_Help(const std::string& language)
{
    return Localization::Lookup("String_Constants.LclString_Help", "Help", language);
}

std::string LclString_AppHelp(const std::string& language)
{
    return Localization::Lookup("String_Constants.LclString_AppHelp", "Kalvon Help", language);
}

std::string LclString_Open(const std::string& language)
{
    return Localization::Lookup("String_Constants.LclString_Open", "Open...", language);
}

std::string LclString_New(const std::string& language)
{
    return Localization::Lookup("String_Constants.LclString_New", "New", language);
}

std::string LclString_Type(const std::string& language)
{
    return Localization::Lookup("String_Constants.LclString_Type", "Type", language);
}

std::string LclString_CheckForUpdates(const std::string& language)
{
    return Localization::Lookup("String_Constants.LclString_CheckForUpdates", "Check for updates...", language);
}

std::string LclString_Delete(const std::string& language)
{
    return Localization::Lookup("String_Constants.LclString_Delete", "Delete", language);
}

std::string LclString_Duplicate(const std::string& language)
{
    return Localization::Lookup("String_Constants.LclString_Duplicate", "Duplicate", language);
}

std::string LclString_FontSize(const std::string& language)
{
    return Localization::Lookup("String_Constants.LclString_FontSize", "Font size", language);
}

std::string LclString_Inspector(const std::string& language)
{
    return Localization::Lookup("String_Constants.LclString_Inspector", "Inspector", language);
}

std::string LclString_MaxFactor(const std::string& language)
{
    return Localization::Lookup("String_Constants.LclString_MaxFactor", "Max. factor", language);
}

std::string LclString_MaxNumber(const std::string& language)
{
    return Localization::Lookup("String_Constants.LclString_MaxNumber", "Max. number", language);
}

std::string LclString_MinFactor(const std::string& language)
{
    return Localization::Lookup("String_Constants.LclString_MinFactor", "Min. factor", language);
}

std::string LclString_MinNumber(const std::string& language)
{
    return Localization::Lookup("String_Constants.LclString_MinNumber", "Min. number", language);
}

std::string LclString_Mode(const std::string& language)
{
    return Localization::Lookup("String_Constants.LclString_Mode", "Mode", language);
}

std::string LclString_Operation(const std::string& language)
{
    return Localization::Lookup("String_Constants.LclString_Operation", "Operation", language);
}

std::string LclString_RemoveOne(const std::string& language)
{
    return Localization::Lookup("String_Constants.LclString_RemoveOne", "Remove one (multiplication)", language);
}

std::string LclString_RemoveTen(const std::string& language)
{
    return Localization::Lookup("String_Constants.LclString_RemoveTen", "Remove ten (multiplication)", language);
}

std::string LclString_RemoveZero(const std::string& language)
{
    return Localization::Lookup("String_Constants.LclString_RemoveZero", "Remove zero", language);
}

std::string LclString_TextColon(const std::string& language)
{
    return Localization::Lookup("String_Constants.LclString_TextColon", "Text:", language);
}

std::string LclString_ShowSolution(const std::string& language)
{
    return Localization::Lookup("String_Constants.LclString_ShowSolution", "Show solution", language);
}

std::string LclString_Refresh(const std::string& language)
{
    return Localization::Lookup("String_Constants.LclString_Refresh", "Renew", language);
}

std::string LclString_Save(const std::string& language)
{
    return Localization::Lookup("String_Constants.LclString_Save", "Save", language);
}

std::string LclString_Version(const std::string& language)
{
    return Localization::Lookup("String_Constants.LclString_Version", "Version", language);
}

std::string LclString_ANeverVersionIsAvailable(const std::string& language)
{
    return Localization::Lookup("String_Constants.LclString_ANeverVersionIsAvailable",
                                "Eine neuere Version dieser Anwendung ist Verf\xC3\xBC"
                                "gbar.",
                                language);
}

std::string LclString_Cancel(const std::string& language)
{
    return Localization::Lookup("String_Constants.LclString_Cancel", "Cancel", language);
}

std::string LclString_Close(const std::string& language)
{
    return Localization::Lookup("String_Constants.LclString_Close", "Close", language);
}

std::string LclString_Downloading(const std::string& language)
{
    return Localization::Lookup("String_Constants.LclString_Downloading", "Downloading ", language);
}

std::string LclString_NoUpdatesAvailable(const std::string& language)
{
    return Localization::Lookup("String_Constants.LclString_NoUpdatesAvailable", "No updates available.", language);
}

std::string LclString_ProgressColon(const std::string& language)
{
    return Localization::Lookup("String_Constants.LclString_ProgressColon", "Progress: ", language);
}

std::string LclString_SelectSaveLocation(const std::string& language)
{
    return Localization::Lookup("String_Constants.LclString_SelectSaveLocation", "Select the Save Location", language);
}

std::string LclString_ThereWasAProblemConnecting(const std::string& language)
{
    return Localization::Lookup("String_Constants.LclString_ThereWasAProblemConnecting",
                                "There was a problem connecting to the update server.", language);
}

std::string LclString_Download(const std::string& language)
{
    return Localization::Lookup("String_Constants.LclString_Download", "Download", language);
}

std::string LclString_Addition(const std::string& language)
{
    return Localization::Lookup("String_Constants.LclString_Addition", "addition", language);
}

std::string LclString_Multiplication(const std::string& language)
{
    return Localization::Lookup("String_Constants.LclString_Multiplication", "Multiplication", language);
}

std::string LclString_ItemLibrary(const std::string& language)
{
    return Localization::Lookup("String_Constants.LclString_ItemLibrary", "Item Library", language);
}

std::string LclString_UpdateText(const std::string& language)
{
    return Localization::Lookup("String_Constants.LclString_UpdateText", "Update text", language);
}

std::string LclString_Pyramids(const std::string& language)
{
    return Localization::Lookup("String_Constants.LclString_Pyramids", "Pyramids", language);
}

std::string LclString_Grids(const std::string& language)
{
    return Localization::Lookup("String_Constants.LclString_Grids", "Grids", language);
}

std::string LclString_MissingOperators(const std::string& language)
{
    return Localization::Lookup("String_Constants.LclString_MissingOperators", "Missing operators", language);
}

std::string LclString_HorizontalLine(const std::string& language)
{
    return Localization::Lookup("String_Constants.LclString_HorizontalLine", "Horizontal line", language);
}

std::string LclString_EmptyRow(const std::string& language)
{
    return Localization::Lookup("String_Constants.LclString_EmptyRow", "Empty  row", language);
}

std::string LclString_Group(const std::string& language)
{
    return Localization::Lookup("String_Constants.LclString_Group", "Group", language);
}

std::string LclString_Text(const std::string& language)
{
    return Localization::Lookup("String_Constants.LclString_Text", "Text", language);
}

std::string LclString_Small(const std::string& language)
{
    return Localization::Lookup("String_Constants.LclString_Small", "small", language);
}

std::string LclString_Large(const std::string& language)
{
    return Localization::Lookup("String_Constants.LclString_Large", "large", language);
}

std::string LclString_SaveAs(const std::string& language)
{
    return Localization::Lookup("String_Constants.LclString_SaveAs", "Save As...", language);
}

std::string LclString_DoYouWantToSave(const std::string& language)
{
    return Localization::Lookup("String_Constants.LclString_DoYouWantToSave",
                                "Do you want to save changes to this document before closing?", language);
}

std::string LclString_DoNotSave(const std::string& language)
{
    return Localization::Lookup("String_Constants.LclString_DoNotSave", "Don't Save", language);
}

std::string LclString_YourChangesWillBeLost(const std::string& language)
{
    return Localization::Lookup("String_Constants.LclString_YourChangesWillBeLost",
                                "If you don't save, your changes will be lost.", language);
}

std::string LclString_Untitled(const std::string& language)
{
    return Localization::Lookup("String_Constants.LclString_Untitled", "Untitled", language);
}

std::string LclString_UnableToSaveFile(const std::string& language)
{
    return Localization::Lookup("String_Constants.LclString_UnableToSaveFile", "Error: Unable to save file.", language);
}

std::string LclString_ItSeemTheFileIsAlreadOpen(const std::string& language)
{
    return Localization::Lookup("String_Constants.LclString_ItSeemTheFileIsAlreadOpen",
                                "It seems the file you are trying to overwrite is already open in an other window.",
                                language);
}

std::string LclString_FileIsReadOnly(const std::string& language)
{
    return Localization::Lookup("String_Constants.LclString_FileIsReadOnly", "The file is read-only.", language);
}

std::string LclString_FolderIsReadOnly(const std::string& language)
{
    return Localization::Lookup("String_Constants.LclString_FolderIsReadOnly", "The folder is read-only.", language);
}

std::string LclString_DiskIsReadOnly(const std::string& language)
{
    return Localization::Lookup("String_Constants.LclString_DiskIsReadOnly", "The disk is read-only.", language);
}

std::string LclString_DiskIsFull(const std::string& language)
{
    return Localization::Lookup("String_Constants.LclString_DiskIsFull", "The disk is full.", language);
}

std::string LclString_DiskError(const std::string& language)
{
    return Localization::Lookup("String_Constants.LclString_DiskError", "The disk reported an error.", language);
}

std::string LclString_FolderIsMissing(const std::string& language)
{
    return Localization::Lookup("String_Constants.LclString_FolderIsMissing", "The folder no longer exists.", language);
}

std::string LclString_FolderHasThatName(const std::string& language)
{
    return Localization::Lookup("String_Constants.LclString_FolderHasThatName", "A folder has that name.", language);
}

std::string LclString_DocumentHasTooManyItems(const std::string& language)
{
    return Localization::Lookup("String_Constants.LclString_DocumentHasTooManyItems",
                                "The document cannot be opened: it holds more than 10,000 items.", language);
}

std::string LclString_DocumentValueTooLarge(const std::string& language)
{
    return Localization::Lookup("String_Constants.LclString_DocumentValueTooLarge",
                                "The document cannot be opened: it holds a value larger than 16 MB.", language);
}

std::string LclString_TextTooLong(const std::string& language)
{
    return Localization::Lookup("String_Constants.LclString_TextTooLong",
                                "The text is too long: a document holds texts of up to 16 MB. Please shorten it.",
                                language);
}

std::string LclString_PrintPPP(const std::string& language)
{
    return Localization::Lookup("String_Constants.LclString_PrintPPP", "Print...", language);
}

std::string LclString_Copy(const std::string& language)
{
    return Localization::Lookup("String_Constants.LclString_Copy", "Copy", language);
}

std::string LclString_Cut(const std::string& language)
{
    return Localization::Lookup("String_Constants.LclString_Cut", "Cut", language);
}

std::string LclString_Edit(const std::string& language)
{
    return Localization::Lookup("String_Constants.LclString_Edit", "Edit", language);
}

std::string LclString_Paste(const std::string& language)
{
    return Localization::Lookup("String_Constants.LclString_Paste", "Paste", language);
}

std::string LclString_SelectAll(const std::string& language)
{
    return Localization::Lookup("String_Constants.LclString_SelectAll", "Select All", language);
}

std::string LclString_Undo(const std::string& language)
{
    return Localization::Lookup("String_Constants.LclString_Undo", "Undo", language);
}

std::string LclString_File(const std::string& language)
{
    return Localization::Lookup("String_Constants.LclString_File", "File", language);
}

std::string LclString_Houses(const std::string& language)
{
    return Localization::Lookup("String_Constants.LclString_Houses", "Houses", language);
}

std::string LclString_2Numbers(const std::string& language)
{
    return Localization::Lookup("String_Constants.LclString_2Numbers", "2 numbers", language);
}

std::string LclString_3Numbers(const std::string& language)
{
    return Localization::Lookup("String_Constants.LclString_3Numbers", "3 numbers", language);
}

std::string LclString_Chains(const std::string& language)
{
    return Localization::Lookup("String_Constants.LclString_Chains", "Chains", language);
}

std::string LclString_NewerDocumentVersionWarning(const std::string& language)
{
    return Localization::Lookup("String_Constants.LclString_NewerDocumentVersionWarning",
                                "Warning:\nThe document you opened was created with a newer version of Kalvon. Editing "
                                "and saving the document with this version of Kalvon can cause data loss.",
                                language);
}

std::string LclString_NothingIsSelected(const std::string& language)
{
    return Localization::Lookup("String_Constants.LclString_NothingIsSelected", "Nothing is selected.", language);
}

std::string LclString_WrittenAdditionsN(const std::string& language)
{
    return Localization::Lookup("String_Constants.LclString_WrittenAdditionsN", "Written additions (N)", language);
}

std::string LclString_WrittenSubtractionsN(const std::string& language)
{
    return Localization::Lookup("String_Constants.LclString_WrittenSubtractionsN", "Written subtractions (N)",
                                language);
}

std::string LclString_Triangles(const std::string& language)
{
    return Localization::Lookup("String_Constants.LclString_Triangles", "Triangles", language);
}

std::string LclString_MaximumNumberOfItems(const std::string& language)
{
    return Localization::Lookup("String_Constants.LclString_MaximumNumberOfItems",
                                "You can not add more than 250 items to a worksheet.", language);
}

std::string LclString_2NumbersNoRegrouping(const std::string& language)
{
    return Localization::Lookup("String_Constants.LclString_2NumbersNoRegrouping", "2 numbers (no regrouping)",
                                language);
}

std::string LclString_3NumbersNoRegrouping(const std::string& language)
{
    return Localization::Lookup("String_Constants.LclString_3NumbersNoRegrouping", "3 numbers (no regrouping)",
                                language);
}

std::string LclString_of(const std::string& language)
{
    return Localization::Lookup("String_Constants.LclString_of", "of", language);
}

std::string LclString_LayoutMode(const std::string& language)
{
    return Localization::Lookup("String_Constants.LclString_LayoutMode", "Layout mode", language);
}

std::string LclString_Compact(const std::string& language)
{
    return Localization::Lookup("String_Constants.LclString_Compact", "compact", language);
}

std::string LclString_Normal(const std::string& language)
{
    return Localization::Lookup("String_Constants.LclString_Normal", "normal", language);
}

std::string LclString_PageBreak(const std::string& language)
{
    return Localization::Lookup("String_Constants.LclString_PageBreak", "Page break", language);
}

std::string LclString_View(const std::string& language)
{
    return Localization::Lookup("String_Constants.LclString_View", "View", language);
}

std::string LclString_ShowInspector(const std::string& language)
{
    return Localization::Lookup("String_Constants.LclString_ShowInspector", "Show inspector", language);
}

std::string LclString_Circles(const std::string& language)
{
    return Localization::Lookup("String_Constants.LclString_Circles", "Circles", language);
}

std::string LclString_AdditionsN(const std::string& language)
{
    return Localization::Lookup("String_Constants.LclString_AdditionsN", "Additions (N)", language);
}

std::string LclString_SubtractionsN(const std::string& language)
{
    return Localization::Lookup("String_Constants.LclString_SubtractionsN", "Subtractions (N)", language);
}

std::string LclString_MultiplicationsN(const std::string& language)
{
    return Localization::Lookup("String_Constants.LclString_MultiplicationsN", "Multiplications (N)", language);
}

std::string LclString_DivisionsN(const std::string& language)
{
    return Localization::Lookup("String_Constants.LclString_DivisionsN", "Divisions (N)", language);
}

std::string LclString_Font(const std::string& language)
{
    return Localization::Lookup("String_Constants.LclString_Font", "Font", language);
}

std::string LclString_TextColor(const std::string& language)
{
    return Localization::Lookup("String_Constants.LclString_TextColor", "Text color", language);
}

std::string LclString_Left(const std::string& language)
{
    return Localization::Lookup("String_Constants.LclString_Left", "left", language);
}

std::string LclString_Right(const std::string& language)
{
    return Localization::Lookup("String_Constants.LclString_Right", "right", language);
}

std::string LclString_Center(const std::string& language)
{
    return Localization::Lookup("String_Constants.LclString_Center", "center", language);
}

std::string LclString_TextAlignment(const std::string& language)
{
    return Localization::Lookup("String_Constants.LclString_TextAlignment", "Text alignment", language);
}

std::string LclString_SolutionTextColor(const std::string& language)
{
    return Localization::Lookup("String_Constants.LclString_SolutionTextColor", "Text color (Solution)", language);
}

std::string LclString_Item(const std::string& language)
{
    return Localization::Lookup("String_Constants.LclString_Item", "Item", language);
}

std::string LclString_Style(const std::string& language)
{
    return Localization::Lookup("String_Constants.LclString_Style", "Style", language);
}

std::string LclString_Document(const std::string& language)
{
    return Localization::Lookup("String_Constants.LclString_Document", "Document", language);
}

std::string LclString_Bold(const std::string& language)
{
    return Localization::Lookup("String_Constants.LclString_Bold", "Bold", language);
}

std::string LclString_Italic(const std::string& language)
{
    return Localization::Lookup("String_Constants.LclString_Italic", "Italic", language);
}

std::string LclString_Underline(const std::string& language)
{
    return Localization::Lookup("String_Constants.LclString_Underline", "Underline", language);
}

std::string LclString_Neighbours(const std::string& language)
{
    return Localization::Lookup("String_Constants.LclString_Neighbours", "Neighbours", language);
}

std::string LclString_Window(const std::string& language)
{
    return Localization::Lookup("String_Constants.LclString_Window", "Window", language);
}

std::string LclString_Minimize(const std::string& language)
{
    return Localization::Lookup("String_Constants.LclString_Minimize", "Minimize", language);
}

std::string LclString_WrittenMultiplicationsN(const std::string& language)
{
    return Localization::Lookup("String_Constants.LclString_WrittenMultiplicationsN", "Written multiplications (N)",
                                language);
}

std::string LclString_HideInspector(const std::string& language)
{
    return Localization::Lookup("String_Constants.LclString_HideInspector", "Hide inspector", language);
}

std::string LclString_2_x_1_Digits(const std::string& language)
{
    return Localization::Lookup("String_Constants.LclString_2_x_1_Digits", "2 x 1 Digits", language);
}

std::string LclString_3_x_1_Digits(const std::string& language)
{
    return Localization::Lookup("String_Constants.LclString_3_x_1_Digits", "3 x 1 Digits", language);
}

std::string LclString_4_x_1_Digits(const std::string& language)
{
    return Localization::Lookup("String_Constants.LclString_4_x_1_Digits", "4 x 1 Digits", language);
}

std::string LclString_2_x_2_Digits(const std::string& language)
{
    return Localization::Lookup("String_Constants.LclString_2_x_2_Digits", "2 x 2 Digits", language);
}

std::string LclString_3_x_2_Digits(const std::string& language)
{
    return Localization::Lookup("String_Constants.LclString_3_x_2_Digits", "3 x 2 Digits", language);
}

std::string LclString_4_x_2_Digits(const std::string& language)
{
    return Localization::Lookup("String_Constants.LclString_4_x_2_Digits", "4 x 2 Digits", language);
}

std::string LclString_2_x_3_Digits(const std::string& language)
{
    return Localization::Lookup("String_Constants.LclString_2_x_3_Digits", "2 x 3 Digits", language);
}

std::string LclString_3_x_3_Digits(const std::string& language)
{
    return Localization::Lookup("String_Constants.LclString_3_x_3_Digits", "3 x 3 Digits", language);
}

std::string LclString_4_x_3_Digits(const std::string& language)
{
    return Localization::Lookup("String_Constants.LclString_4_x_3_Digits", "4 x 3 Digits", language);
}

std::string LclString_2_x_4_Digits(const std::string& language)
{
    return Localization::Lookup("String_Constants.LclString_2_x_4_Digits", "2 x 4 Digits", language);
}

std::string LclString_3_x_4_Digits(const std::string& language)
{
    return Localization::Lookup("String_Constants.LclString_3_x_4_Digits", "3 x 4 Digits", language);
}

std::string LclString_Operators(const std::string& language)
{
    return Localization::Lookup("String_Constants.LclString_Operators", "Operators", language);
}

std::string LclString_AdditionAndSubtraction(const std::string& language)
{
    return Localization::Lookup("String_Constants.LclString_AdditionAndSubtraction", "addition/subtraction", language);
}

std::string LclString_MultiplicationAndDivision(const std::string& language)
{
    return Localization::Lookup("String_Constants.LclString_MultiplicationAndDivision", "multiplication/division",
                                language);
}

std::string LclString_Mixed(const std::string& language)
{
    return Localization::Lookup("String_Constants.LclString_Mixed", "mixed", language);
}

std::string LclString_InitialInstruction(const std::string& language)
{
    return Localization::Lookup("String_Constants.LclString_InitialInstruction",
                                "Doubleclick an item in the left pane to add it to the worksheet.", language);
}

std::string LclString_CompareNumbers(const std::string& language)
{
    return Localization::Lookup("String_Constants.LclString_CompareNumbers", "Compare numbers", language);
}

std::string LclString_DownloadTooLarge(const std::string& language)
{
    return Localization::Lookup("String_Constants.LclString_DownloadTooLarge",
                                "The update archive is larger than the allowed size, so it was not downloaded.",
                                language);
}

std::string LclString_DownloadFromOtherHost(const std::string& language)
{
    return Localization::Lookup("String_Constants.LclString_DownloadFromOtherHost",
                                "The update archive is not on the update server, so it was not downloaded.", language);
}

std::string LclString_RunningProgramDoesNotRespond(const std::string& language)
{
    return Localization::Lookup("String_Constants.LclString_RunningProgramDoesNotRespond",
                                "Kalvon is already running but does not respond.", language);
}

std::string LclString_DocumentsWereNotOpened(const std::string& language)
{
    return Localization::Lookup("String_Constants.LclString_DocumentsWereNotOpened",
                                "Kalvon is already running but does not respond, so the documents were not opened.",
                                language);
}

std::string LclString_SomeDocumentsWereNotOpened(const std::string& language)
{
    return Localization::Lookup(
        "String_Constants.LclString_SomeDocumentsWereNotOpened",
        "Kalvon is already running but stopped responding, so some of the documents were not opened.", language);
}

std::string LclString_WaitAndTryAgain(const std::string& language)
{
    return Localization::Lookup(
        "String_Constants.LclString_WaitAndTryAgain",
        "Wait a moment and try again. If Kalvon still does not respond, quit it and start it again.", language);
}

std::string LclString_HelpCannotBeShown(const std::string& language)
{
    return Localization::Lookup("String_Constants.LclString_HelpCannotBeShown",
                                "Kalvon Help cannot be shown: no web browser could open the help page.", language);
}

const std::vector<Entry>& All()
{
    static const std::vector<Entry> entries = {
        {"EnterTextHere", "String_Constants.LclString_EnterTextHere", "Enter text here"},
        {"EnterGroupTitleHere", "String_Constants.LclString_EnterGroupTitleHere", "Enter group title here"},
        {"AboutMenuItem", "String_Constants.LclString_AboutMenuItem", "About Kalvon"},
        {"AboutWindowTitle", "String_Constants.LclString_AboutWindowTitle", "About Kalvon"},
        {"DeveloperInfo", "String_Constants.LclString_DeveloperInfo",
         "Developer: Kalvon developers\rContact: https://example.org/kalvon"},
        {"ThankYou", "String_Constants.LclString_ThankYou", "Thank you for choosing Kalvon."},
        {"Print", "String_Constants.LclString_Print", "Print"},
        {"PageSetup", "String_Constants.LclString_PageSetup", "Page Setup..."},
        {"Help", "String_Constants.LclString_Help", "Help"},
        {"AppHelp", "String_Constants.LclString_AppHelp", "Kalvon Help"},
        {"Open", "String_Constants.LclString_Open", "Open..."},
        {"New", "String_Constants.LclString_New", "New"},
        {"Type", "String_Constants.LclString_Type", "Type"},
        {"CheckForUpdates", "String_Constants.LclString_CheckForUpdates", "Check for updates..."},
        {"Delete", "String_Constants.LclString_Delete", "Delete"},
        {"Duplicate", "String_Constants.LclString_Duplicate", "Duplicate"},
        {"FontSize", "String_Constants.LclString_FontSize", "Font size"},
        {"Inspector", "String_Constants.LclString_Inspector", "Inspector"},
        {"MaxFactor", "String_Constants.LclString_MaxFactor", "Max. factor"},
        {"MaxNumber", "String_Constants.LclString_MaxNumber", "Max. number"},
        {"MinFactor", "String_Constants.LclString_MinFactor", "Min. factor"},
        {"MinNumber", "String_Constants.LclString_MinNumber", "Min. number"},
        {"Mode", "String_Constants.LclString_Mode", "Mode"},
        {"Operation", "String_Constants.LclString_Operation", "Operation"},
        {"RemoveOne", "String_Constants.LclString_RemoveOne", "Remove one (multiplication)"},
        {"RemoveTen", "String_Constants.LclString_RemoveTen", "Remove ten (multiplication)"},
        {"RemoveZero", "String_Constants.LclString_RemoveZero", "Remove zero"},
        {"TextColon", "String_Constants.LclString_TextColon", "Text:"},
        {"ShowSolution", "String_Constants.LclString_ShowSolution", "Show solution"},
        {"Refresh", "String_Constants.LclString_Refresh", "Renew"},
        {"Save", "String_Constants.LclString_Save", "Save"},
        {"Version", "String_Constants.LclString_Version", "Version"},
        {"ANeverVersionIsAvailable", "String_Constants.LclString_ANeverVersionIsAvailable",
         "Eine neuere Version dieser Anwendung ist Verf\xC3\xBC"
         "gbar."},
        {"Cancel", "String_Constants.LclString_Cancel", "Cancel"},
        {"Close", "String_Constants.LclString_Close", "Close"},
        {"Downloading", "String_Constants.LclString_Downloading", "Downloading "},
        {"NoUpdatesAvailable", "String_Constants.LclString_NoUpdatesAvailable", "No updates available."},
        {"ProgressColon", "String_Constants.LclString_ProgressColon", "Progress: "},
        {"SelectSaveLocation", "String_Constants.LclString_SelectSaveLocation", "Select the Save Location"},
        {"ThereWasAProblemConnecting", "String_Constants.LclString_ThereWasAProblemConnecting",
         "There was a problem connecting to the update server."},
        {"Download", "String_Constants.LclString_Download", "Download"},
        {"Addition", "String_Constants.LclString_Addition", "addition"},
        {"Multiplication", "String_Constants.LclString_Multiplication", "Multiplication"},
        {"ItemLibrary", "String_Constants.LclString_ItemLibrary", "Item Library"},
        {"UpdateText", "String_Constants.LclString_UpdateText", "Update text"},
        {"Pyramids", "String_Constants.LclString_Pyramids", "Pyramids"},
        {"Grids", "String_Constants.LclString_Grids", "Grids"},
        {"MissingOperators", "String_Constants.LclString_MissingOperators", "Missing operators"},
        {"HorizontalLine", "String_Constants.LclString_HorizontalLine", "Horizontal line"},
        {"EmptyRow", "String_Constants.LclString_EmptyRow", "Empty  row"},
        {"Group", "String_Constants.LclString_Group", "Group"},
        {"Text", "String_Constants.LclString_Text", "Text"},
        {"Small", "String_Constants.LclString_Small", "small"},
        {"Large", "String_Constants.LclString_Large", "large"},
        {"SaveAs", "String_Constants.LclString_SaveAs", "Save As..."},
        {"DoYouWantToSave", "String_Constants.LclString_DoYouWantToSave",
         "Do you want to save changes to this document before closing?"},
        {"DoNotSave", "String_Constants.LclString_DoNotSave", "Don't Save"},
        {"YourChangesWillBeLost", "String_Constants.LclString_YourChangesWillBeLost",
         "If you don't save, your changes will be lost."},
        {"Untitled", "String_Constants.LclString_Untitled", "Untitled"},
        {"UnableToSaveFile", "String_Constants.LclString_UnableToSaveFile", "Error: Unable to save file."},
        {"ItSeemTheFileIsAlreadOpen", "String_Constants.LclString_ItSeemTheFileIsAlreadOpen",
         "It seems the file you are trying to overwrite is already open in an other window."},
        {"FileIsReadOnly", "String_Constants.LclString_FileIsReadOnly", "The file is read-only."},
        {"FolderIsReadOnly", "String_Constants.LclString_FolderIsReadOnly", "The folder is read-only."},
        {"DiskIsReadOnly", "String_Constants.LclString_DiskIsReadOnly", "The disk is read-only."},
        {"DiskIsFull", "String_Constants.LclString_DiskIsFull", "The disk is full."},
        {"DiskError", "String_Constants.LclString_DiskError", "The disk reported an error."},
        {"FolderIsMissing", "String_Constants.LclString_FolderIsMissing", "The folder no longer exists."},
        {"FolderHasThatName", "String_Constants.LclString_FolderHasThatName", "A folder has that name."},
        {"DocumentHasTooManyItems", "String_Constants.LclString_DocumentHasTooManyItems",
         "The document cannot be opened: it holds more than 10,000 items."},
        {"DocumentValueTooLarge", "String_Constants.LclString_DocumentValueTooLarge",
         "The document cannot be opened: it holds a value larger than 16 MB."},
        {"TextTooLong", "String_Constants.LclString_TextTooLong",
         "The text is too long: a document holds texts of up to 16 MB. Please shorten it."},
        {"PrintPPP", "String_Constants.LclString_PrintPPP", "Print..."},
        {"Copy", "String_Constants.LclString_Copy", "Copy"},
        {"Cut", "String_Constants.LclString_Cut", "Cut"},
        {"Edit", "String_Constants.LclString_Edit", "Edit"},
        {"Paste", "String_Constants.LclString_Paste", "Paste"},
        {"SelectAll", "String_Constants.LclString_SelectAll", "Select All"},
        {"Undo", "String_Constants.LclString_Undo", "Undo"},
        {"File", "String_Constants.LclString_File", "File"},
        {"Houses", "String_Constants.LclString_Houses", "Houses"},
        {"2Numbers", "String_Constants.LclString_2Numbers", "2 numbers"},
        {"3Numbers", "String_Constants.LclString_3Numbers", "3 numbers"},
        {"Chains", "String_Constants.LclString_Chains", "Chains"},
        {"NewerDocumentVersionWarning", "String_Constants.LclString_NewerDocumentVersionWarning",
         "Warning:\nThe document you opened was created with a newer version of Kalvon. Editing and saving the "
         "document with this version of Kalvon can cause data loss."},
        {"NothingIsSelected", "String_Constants.LclString_NothingIsSelected", "Nothing is selected."},
        {"WrittenAdditionsN", "String_Constants.LclString_WrittenAdditionsN", "Written additions (N)"},
        {"WrittenSubtractionsN", "String_Constants.LclString_WrittenSubtractionsN", "Written subtractions (N)"},
        {"Triangles", "String_Constants.LclString_Triangles", "Triangles"},
        {"MaximumNumberOfItems", "String_Constants.LclString_MaximumNumberOfItems",
         "You can not add more than 250 items to a worksheet."},
        {"2NumbersNoRegrouping", "String_Constants.LclString_2NumbersNoRegrouping", "2 numbers (no regrouping)"},
        {"3NumbersNoRegrouping", "String_Constants.LclString_3NumbersNoRegrouping", "3 numbers (no regrouping)"},
        {"of", "String_Constants.LclString_of", "of"},
        {"LayoutMode", "String_Constants.LclString_LayoutMode", "Layout mode"},
        {"Compact", "String_Constants.LclString_Compact", "compact"},
        {"Normal", "String_Constants.LclString_Normal", "normal"},
        {"PageBreak", "String_Constants.LclString_PageBreak", "Page break"},
        {"View", "String_Constants.LclString_View", "View"},
        {"ShowInspector", "String_Constants.LclString_ShowInspector", "Show inspector"},
        {"Circles", "String_Constants.LclString_Circles", "Circles"},
        {"AdditionsN", "String_Constants.LclString_AdditionsN", "Additions (N)"},
        {"SubtractionsN", "String_Constants.LclString_SubtractionsN", "Subtractions (N)"},
        {"MultiplicationsN", "String_Constants.LclString_MultiplicationsN", "Multiplications (N)"},
        {"DivisionsN", "String_Constants.LclString_DivisionsN", "Divisions (N)"},
        {"Font", "String_Constants.LclString_Font", "Font"},
        {"TextColor", "String_Constants.LclString_TextColor", "Text color"},
        {"Left", "String_Constants.LclString_Left", "left"},
        {"Right", "String_Constants.LclString_Right", "right"},
        {"Center", "String_Constants.LclString_Center", "center"},
        {"TextAlignment", "String_Constants.LclString_TextAlignment", "Text alignment"},
        {"SolutionTextColor", "String_Constants.LclString_SolutionTextColor", "Text color (Solution)"},
        {"Item", "String_Constants.LclString_Item", "Item"},
        {"Style", "String_Constants.LclString_Style", "Style"},
        {"Document", "String_Constants.LclString_Document", "Document"},
        {"Bold", "String_Constants.LclString_Bold", "Bold"},
        {"Italic", "String_Constants.LclString_Italic", "Italic"},
        {"Underline", "String_Constants.LclString_Underline", "Underline"},
        {"Neighbours", "String_Constants.LclString_Neighbours", "Neighbours"},
        {"Window", "String_Constants.LclString_Window", "Window"},
        {"Minimize", "String_Constants.LclString_Minimize", "Minimize"},
        {"WrittenMultiplicationsN", "String_Constants.LclString_WrittenMultiplicationsN",
         "Written multiplications (N)"},
        {"HideInspector", "String_Constants.LclString_HideInspector", "Hide inspector"},
        {"2_x_1_Digits", "String_Constants.LclString_2_x_1_Digits", "2 x 1 Digits"},
        {"3_x_1_Digits", "String_Constants.LclString_3_x_1_Digits", "3 x 1 Digits"},
        {"4_x_1_Digits", "String_Constants.LclString_4_x_1_Digits", "4 x 1 Digits"},
        {"2_x_2_Digits", "String_Constants.LclString_2_x_2_Digits", "2 x 2 Digits"},
        {"3_x_2_Digits", "String_Constants.LclString_3_x_2_Digits", "3 x 2 Digits"},
        {"4_x_2_Digits", "String_Constants.LclString_4_x_2_Digits", "4 x 2 Digits"},
        {"2_x_3_Digits", "String_Constants.LclString_2_x_3_Digits", "2 x 3 Digits"},
        {"3_x_3_Digits", "String_Constants.LclString_3_x_3_Digits", "3 x 3 Digits"},
        {"4_x_3_Digits", "String_Constants.LclString_4_x_3_Digits", "4 x 3 Digits"},
        {"2_x_4_Digits", "String_Constants.LclString_2_x_4_Digits", "2 x 4 Digits"},
        {"3_x_4_Digits", "String_Constants.LclString_3_x_4_Digits", "3 x 4 Digits"},
        {"Operators", "String_Constants.LclString_Operators", "Operators"},
        {"AdditionAndSubtraction", "String_Constants.LclString_AdditionAndSubtraction", "addition/subtraction"},
        {"MultiplicationAndDivision", "String_Constants.LclString_MultiplicationAndDivision",
         "multiplication/division"},
        {"Mixed", "String_Constants.LclString_Mixed", "mixed"},
        {"InitialInstruction", "String_Constants.LclString_InitialInstruction",
         "Doubleclick an item in the left pane to add it to the worksheet."},
        {"CompareNumbers", "String_Constants.LclString_CompareNumbers", "Compare numbers"},
        {"DownloadTooLarge", "String_Constants.LclString_DownloadTooLarge",
         "The update archive is larger than the allowed size, so it was not downloaded."},
        {"DownloadFromOtherHost", "String_Constants.LclString_DownloadFromOtherHost",
         "The update archive is not on the update server, so it was not downloaded."},
        {"RunningProgramDoesNotRespond", "String_Constants.LclString_RunningProgramDoesNotRespond",
         "Kalvon is already running but does not respond."},
        {"DocumentsWereNotOpened", "String_Constants.LclString_DocumentsWereNotOpened",
         "Kalvon is already running but does not respond, so the documents were not opened."},
        {"SomeDocumentsWereNotOpened", "String_Constants.LclString_SomeDocumentsWereNotOpened",
         "Kalvon is already running but stopped responding, so some of the documents were not opened."},
        {"WaitAndTryAgain", "String_Constants.LclString_WaitAndTryAgain",
         "Wait a moment and try again. If Kalvon still does not respond, quit it and start it again."},
        {"HelpCannotBeShown", "String_Constants.LclString_HelpCannotBeShown",
         "Kalvon Help cannot be shown: no web browser could open the help page."},
    };
    return entries;
}

}  // namespace String_Constants
