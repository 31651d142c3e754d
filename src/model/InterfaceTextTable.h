// The table of the program's interface texts, one row each: the text's name
// and its built-in English default (UTF-8, exact to the character). Its
// accessor is String_Constants::LclString_ and the name, and translations
// look it up by the key "String_Constants.LclString_" and the name.
//
// A new text is one row here and nothing else. The rows are read by
// String_Constants.h and String_Constants.cpp, which define
// KALVON_INTERFACE_TEXT(name, defaultText) before including this file, so it
// has no include guard and is included nowhere else.

KALVON_INTERFACE_TEXT(EnterTextHere, "Enter text here")
KALVON_INTERFACE_TEXT(EnterGroupTitleHere, "Enter group title here")
KALVON_INTERFACE_TEXT(AboutMenuItem, "About Kalvon")
KALVON_INTERFACE_TEXT(AboutWindowTitle, "About Kalvon")
KALVON_INTERFACE_TEXT(DeveloperInfo, "Developer: Kalvon developers\rContact: https://example.org/kalvon")
KALVON_INTERFACE_TEXT(ThankYou, "Thank you for choosing Kalvon.")
KALVON_INTERFACE_TEXT(Print, "Print")
KALVON_INTERFACE_TEXT(PageSetup, "Page Setup...")
KALVON_INTERFACE_TEXT(Help, "Help")
KALVON_INTERFACE_TEXT(AppHelp, "Kalvon Help")
KALVON_INTERFACE_TEXT(Open, "Open...")
KALVON_INTERFACE_TEXT(New, "New")
KALVON_INTERFACE_TEXT(Type, "Type")
KALVON_INTERFACE_TEXT(CheckForUpdates, "Check for updates...")
KALVON_INTERFACE_TEXT(Delete, "Delete")
KALVON_INTERFACE_TEXT(Duplicate, "Duplicate")
KALVON_INTERFACE_TEXT(FontSize, "Font size")
KALVON_INTERFACE_TEXT(Inspector, "Inspector")
KALVON_INTERFACE_TEXT(MaxFactor, "Max. factor")
KALVON_INTERFACE_TEXT(MaxNumber, "Max. number")
KALVON_INTERFACE_TEXT(MinFactor, "Min. factor")
KALVON_INTERFACE_TEXT(MinNumber, "Min. number")
KALVON_INTERFACE_TEXT(Mode, "Mode")
KALVON_INTERFACE_TEXT(Operation, "Operation")
KALVON_INTERFACE_TEXT(RemoveOne, "Remove one (multiplication)")
KALVON_INTERFACE_TEXT(RemoveTen, "Remove ten (multiplication)")
KALVON_INTERFACE_TEXT(RemoveZero, "Remove zero")
KALVON_INTERFACE_TEXT(TextColon, "Text:")
KALVON_INTERFACE_TEXT(ShowSolution, "Show solution")
KALVON_INTERFACE_TEXT(Refresh, "Renew")
KALVON_INTERFACE_TEXT(Save, "Save")
KALVON_INTERFACE_TEXT(Version, "Version")
KALVON_INTERFACE_TEXT(ANeverVersionIsAvailable,
                      "Eine neuere Version dieser Anwendung ist Verf\xC3\xBC"
                      "gbar.")
KALVON_INTERFACE_TEXT(Cancel, "Cancel")
KALVON_INTERFACE_TEXT(Close, "Close")
KALVON_INTERFACE_TEXT(Downloading, "Downloading ")
KALVON_INTERFACE_TEXT(NoUpdatesAvailable, "No updates available.")
KALVON_INTERFACE_TEXT(ProgressColon, "Progress: ")
KALVON_INTERFACE_TEXT(SelectSaveLocation, "Select the Save Location")
KALVON_INTERFACE_TEXT(ThereWasAProblemConnecting, "There was a problem connecting to the update server.")
KALVON_INTERFACE_TEXT(Download, "Download")
KALVON_INTERFACE_TEXT(Addition, "addition")
KALVON_INTERFACE_TEXT(Multiplication, "Multiplication")
KALVON_INTERFACE_TEXT(ItemLibrary, "Item Library")
KALVON_INTERFACE_TEXT(UpdateText, "Update text")
KALVON_INTERFACE_TEXT(Pyramids, "Pyramids")
KALVON_INTERFACE_TEXT(Grids, "Grids")
KALVON_INTERFACE_TEXT(MissingOperators, "Missing operators")
KALVON_INTERFACE_TEXT(HorizontalLine, "Horizontal line")
KALVON_INTERFACE_TEXT(EmptyRow, "Empty  row")
KALVON_INTERFACE_TEXT(Group, "Group")
KALVON_INTERFACE_TEXT(Text, "Text")
KALVON_INTERFACE_TEXT(Small, "small")
KALVON_INTERFACE_TEXT(Large, "large")
KALVON_INTERFACE_TEXT(SaveAs, "Save As...")
KALVON_INTERFACE_TEXT(DoYouWantToSave, "Do you want to save changes to this document before closing?")
KALVON_INTERFACE_TEXT(DoNotSave, "Don't Save")
KALVON_INTERFACE_TEXT(YourChangesWillBeLost, "If you don't save, your changes will be lost.")
KALVON_INTERFACE_TEXT(Untitled, "Untitled")
KALVON_INTERFACE_TEXT(UnableToSaveFile, "Error: Unable to save file.")
KALVON_INTERFACE_TEXT(ItSeemTheFileIsAlreadOpen,
                      "It seems the file you are trying to overwrite is already open in an other window.")
// What kept a save from writing its file.
KALVON_INTERFACE_TEXT(FileIsReadOnly, "The file is read-only.")
KALVON_INTERFACE_TEXT(FolderIsReadOnly, "The folder is read-only.")
KALVON_INTERFACE_TEXT(DiskIsReadOnly, "The disk is read-only.")
KALVON_INTERFACE_TEXT(DiskIsFull, "The disk is full.")
KALVON_INTERFACE_TEXT(DiskError, "The disk reported an error.")
KALVON_INTERFACE_TEXT(FolderIsMissing, "The folder no longer exists.")
KALVON_INTERFACE_TEXT(FolderHasThatName, "A folder has that name.")
KALVON_INTERFACE_TEXT(FileTooLargeForSystem, "The file would be larger than the system allows.")
KALVON_INTERFACE_TEXT(FileOfAnotherUser, "The file belongs to another user.")
KALVON_INTERFACE_TEXT(FileIsProtected, "The file is protected against changes.")
KALVON_INTERFACE_TEXT(FolderIsProtected, "The folder is protected against changes.")
KALVON_INTERFACE_TEXT(FileOfAnotherUserOrProtected, "The file belongs to another user or is protected.")
KALVON_INTERFACE_TEXT(FilesCannotBeLocked, "Files in this folder cannot be locked.")
KALVON_INTERFACE_TEXT(FileBeingWrittenRemoved,
                      "Another program removed the file being written. The document is unchanged.")
KALVON_INTERFACE_TEXT(DocumentHoldsAtMostItems, "A document holds at most 10,000 items.")
KALVON_INTERFACE_TEXT(DocumentHoldsAtMostText, "A document holds at most 512 MB of text.")
// A save that completed with a loss.
KALVON_INTERFACE_TEXT(PermissionsNotKept, "The document was saved, but its permissions could not be kept.")
// Why an opening could not be done.
KALVON_INTERFACE_TEXT(DocumentHasTooManyItems, "The document holds more than 10,000 items.")
KALVON_INTERFACE_TEXT(DocumentValueTooLarge, "The document holds a value larger than 16 MB.")
KALVON_INTERFACE_TEXT(DocumentHasTooMuchText, "The document's texts come to more than 512 MB.")
KALVON_INTERFACE_TEXT(DocumentHasTooManyObjects,
                      "The document holds more than 20,000 tables, indexes, triggers and views.")
KALVON_INTERFACE_TEXT(DocumentSchemaTooLong,
                      "The definitions of the document's tables, indexes, triggers and views are longer than 64 KB "
                      "each or 1 MB in all.")
// Why no document can be opened or saved: SQLite did not take the
// program's access to files, which bounds what a document makes it read.
KALVON_INTERFACE_TEXT(FileSystemMissing,
                      "The program could not set up its access to files, so no document can be opened or saved.")
// Why no document can be opened or saved: SQLite started before the program
// could give it the cache that counts what a document makes it read.
KALVON_INTERFACE_TEXT(PageCacheMissing,
                      "The program could not set up its cache of pages, so no document can be opened or saved.")
// Why a document whose last changes SQLite completes in a copy could not
// be opened.
KALVON_INTERFACE_TEXT(DocumentSideFileTooLarge,
                      "The journal or log beside the document, which holds its last changes, is far larger than the "
                      "document.")
// Why a document with what is no file beside it could not be opened: the
// file's name, then why (FolderHasThatName, NotAFileHasThatName,
// LinkHasThatName).
KALVON_INTERFACE_TEXT(DocumentSideFileInTheWay, "\"{name}\" beside the document is in the way.")
KALVON_INTERFACE_TEXT(NoRoomToCompleteDocument,
                      "The document's last changes are completed in a copy, and the temporary folder has no room for "
                      "it.")
// What kept a save from removing a file beside the document: the file's
// name, then why.
KALVON_INTERFACE_TEXT(SideFileInTheWay, "\"{name}\" beside the document cannot be removed.")
KALVON_INTERFACE_TEXT(NotAFileHasThatName, "A named pipe, a device or a socket has that name.")
KALVON_INTERFACE_TEXT(LinkHasThatName, "A symbolic link has that name.")
KALVON_INTERFACE_TEXT(SideFileHoldsChanges,
                      "\"{name}\" beside the document holds changes that could not be taken into it. Another program "
                      "may be using the document.")
KALVON_INTERFACE_TEXT(SideFileUnreadable,
                      "\"{name}\" beside the document is a log that SQLite cannot read, which keeps it from opening "
                      "the document.")
// Why the palette did not take a text.
KALVON_INTERFACE_TEXT(TextTooLong, "The text is too long for a document. Please shorten it.")
KALVON_INTERFACE_TEXT(PrintPPP, "Print...")
KALVON_INTERFACE_TEXT(Copy, "Copy")
KALVON_INTERFACE_TEXT(Cut, "Cut")
KALVON_INTERFACE_TEXT(Edit, "Edit")
KALVON_INTERFACE_TEXT(Paste, "Paste")
KALVON_INTERFACE_TEXT(SelectAll, "Select All")
KALVON_INTERFACE_TEXT(Undo, "Undo")
KALVON_INTERFACE_TEXT(File, "File")
KALVON_INTERFACE_TEXT(Houses, "Houses")
KALVON_INTERFACE_TEXT(2Numbers, "2 numbers")
KALVON_INTERFACE_TEXT(3Numbers, "3 numbers")
KALVON_INTERFACE_TEXT(Chains, "Chains")
KALVON_INTERFACE_TEXT(NewerDocumentVersionWarning,
                      "Warning:\nThe document you opened was created with a newer version of Kalvon. Editing "
                      "and saving the document with this version of Kalvon can cause data loss.")
KALVON_INTERFACE_TEXT(NothingIsSelected, "Nothing is selected.")
KALVON_INTERFACE_TEXT(WrittenAdditionsN, "Written additions (N)")
KALVON_INTERFACE_TEXT(WrittenSubtractionsN, "Written subtractions (N)")
KALVON_INTERFACE_TEXT(Triangles, "Triangles")
KALVON_INTERFACE_TEXT(MaximumNumberOfItems, "You can not add more than 250 items to a worksheet.")
KALVON_INTERFACE_TEXT(2NumbersNoRegrouping, "2 numbers (no regrouping)")
KALVON_INTERFACE_TEXT(3NumbersNoRegrouping, "3 numbers (no regrouping)")
KALVON_INTERFACE_TEXT(of, "of")
KALVON_INTERFACE_TEXT(LayoutMode, "Layout mode")
KALVON_INTERFACE_TEXT(Compact, "compact")
KALVON_INTERFACE_TEXT(Normal, "normal")
KALVON_INTERFACE_TEXT(PageBreak, "Page break")
KALVON_INTERFACE_TEXT(View, "View")
KALVON_INTERFACE_TEXT(ShowInspector, "Show inspector")
KALVON_INTERFACE_TEXT(Circles, "Circles")
KALVON_INTERFACE_TEXT(AdditionsN, "Additions (N)")
KALVON_INTERFACE_TEXT(SubtractionsN, "Subtractions (N)")
KALVON_INTERFACE_TEXT(MultiplicationsN, "Multiplications (N)")
KALVON_INTERFACE_TEXT(DivisionsN, "Divisions (N)")
KALVON_INTERFACE_TEXT(Font, "Font")
KALVON_INTERFACE_TEXT(TextColor, "Text color")
KALVON_INTERFACE_TEXT(Left, "left")
KALVON_INTERFACE_TEXT(Right, "right")
KALVON_INTERFACE_TEXT(Center, "center")
KALVON_INTERFACE_TEXT(TextAlignment, "Text alignment")
KALVON_INTERFACE_TEXT(SolutionTextColor, "Text color (Solution)")
KALVON_INTERFACE_TEXT(Item, "Item")
KALVON_INTERFACE_TEXT(Style, "Style")
KALVON_INTERFACE_TEXT(Document, "Document")
KALVON_INTERFACE_TEXT(Bold, "Bold")
KALVON_INTERFACE_TEXT(Italic, "Italic")
KALVON_INTERFACE_TEXT(Underline, "Underline")
KALVON_INTERFACE_TEXT(Neighbours, "Neighbours")
KALVON_INTERFACE_TEXT(Window, "Window")
KALVON_INTERFACE_TEXT(Minimize, "Minimize")
KALVON_INTERFACE_TEXT(WrittenMultiplicationsN, "Written multiplications (N)")
KALVON_INTERFACE_TEXT(HideInspector, "Hide inspector")
KALVON_INTERFACE_TEXT(2_x_1_Digits, "2 x 1 Digits")
KALVON_INTERFACE_TEXT(3_x_1_Digits, "3 x 1 Digits")
KALVON_INTERFACE_TEXT(4_x_1_Digits, "4 x 1 Digits")
KALVON_INTERFACE_TEXT(2_x_2_Digits, "2 x 2 Digits")
KALVON_INTERFACE_TEXT(3_x_2_Digits, "3 x 2 Digits")
KALVON_INTERFACE_TEXT(4_x_2_Digits, "4 x 2 Digits")
KALVON_INTERFACE_TEXT(2_x_3_Digits, "2 x 3 Digits")
KALVON_INTERFACE_TEXT(3_x_3_Digits, "3 x 3 Digits")
KALVON_INTERFACE_TEXT(4_x_3_Digits, "4 x 3 Digits")
KALVON_INTERFACE_TEXT(2_x_4_Digits, "2 x 4 Digits")
KALVON_INTERFACE_TEXT(3_x_4_Digits, "3 x 4 Digits")
KALVON_INTERFACE_TEXT(Operators, "Operators")
KALVON_INTERFACE_TEXT(AdditionAndSubtraction, "addition/subtraction")
KALVON_INTERFACE_TEXT(MultiplicationAndDivision, "multiplication/division")
KALVON_INTERFACE_TEXT(Mixed, "mixed")
KALVON_INTERFACE_TEXT(InitialInstruction, "Doubleclick an item in the left pane to add it to the worksheet.")
KALVON_INTERFACE_TEXT(CompareNumbers, "Compare numbers")
// Why the update download stopped.
KALVON_INTERFACE_TEXT(DownloadTooLarge, "The update archive is larger than the allowed size, so it was not downloaded.")
KALVON_INTERFACE_TEXT(DownloadFromOtherHost,
                      "The update archive is not on the update server, so it was not downloaded.")
// A later start that the running program did not answer.
KALVON_INTERFACE_TEXT(RunningProgramDoesNotRespond, "Kalvon is already running but does not respond.")
KALVON_INTERFACE_TEXT(DocumentsWereNotOpened,
                      "Kalvon is already running but does not respond, so the documents were not opened.")
KALVON_INTERFACE_TEXT(SomeDocumentsWereNotOpened,
                      "Kalvon is already running but stopped responding, so some of the documents were not opened.")
KALVON_INTERFACE_TEXT(DocumentsMayNotHaveOpened,
                      "Kalvon is already running but stopped responding, so the documents may not have opened.")
KALVON_INTERFACE_TEXT(WaitAndTryAgain,
                      "Wait a moment and try again. If Kalvon still does not respond, quit it and start it again.")
// Documents named at a start that could not be opened, each with its file
// and why.
KALVON_INTERFACE_TEXT(DocumentCannotBeOpened, "This document could not be opened:")
KALVON_INTERFACE_TEXT(DocumentsCannotBeOpened, "These documents could not be opened:")
KALVON_INTERFACE_TEXT(FileDoesNotExist, "The file does not exist.")
KALVON_INTERFACE_TEXT(FileIsAFolder, "It is a folder, not a document.")
KALVON_INTERFACE_TEXT(FileIsNotARegularFile, "It is a named pipe, a device or a socket, not a document.")
KALVON_INTERFACE_TEXT(FileMayNotBeRead, "You do not have permission to read it.")
KALVON_INTERFACE_TEXT(FileIsNotAWorksheet, "It is not a worksheet document.")
KALVON_INTERFACE_TEXT(DocumentCannotBeRead, "The document, or the journal or log beside it, cannot be read.")
// When no browser could show the help page.
KALVON_INTERFACE_TEXT(HelpCannotBeShown, "Kalvon Help cannot be shown: no web browser could open the help page.")
// The right-click menu of a misspelled word in the palette's text area.
KALVON_INTERFACE_TEXT(AddToDictionary, "Add to Dictionary")
KALVON_INTERFACE_TEXT(Ignore, "Ignore")
// A save that met a damaged document, and one that completed without some
// of the parts that this version does not use (a later version's, or another
// program's): {count} is how many, {names} the names of the first few, in
// quotes, separated by commas and followed by an ellipsis where there are
// more.
KALVON_INTERFACE_TEXT(DocumentIsDamaged, "The document is damaged.")
KALVON_INTERFACE_TEXT(PartsLeftOut,
                      "The document was saved, but {count} of its parts, which this version of Kalvon does not use, "
                      "could not be kept: {names}.")
// A save that found another file in its document's place, or the document
// emptied.
KALVON_INTERFACE_TEXT(FileIsNoLongerAWorksheet, "The file is no longer a worksheet document.")
// An opening or a save whose reading of the document took more memory than
// one of its size takes.
KALVON_INTERFACE_TEXT(DocumentNeedsTooMuchMemory,
                      "The document needs more memory than a document of its size: it may be damaged.")
// A save that found its document's file changed by another program, or
// another file in its place, since the window opened or last saved it:
// {name} is the file's name.
KALVON_INTERFACE_TEXT(ChangedByAnotherProgram,
                      "\"{name}\" was changed by another program since it was opened or last saved here.")
KALVON_INTERFACE_TEXT(ReplacingLosesTheOtherChanges,
                      "Replacing it with this worksheet loses the other program's changes. Cancel keeps them, and "
                      "this worksheet stays unsaved.")
KALVON_INTERFACE_TEXT(Replace, "Replace")
// An opening or a save that waited its one wait (DocumentWait) for another
// program holding the document, and gave up.
KALVON_INTERFACE_TEXT(DocumentHeldByAnotherProgram,
                      "Another program is using the document. Try again when it has finished.")
// Why a file named at a start or chosen in File > Open could not be opened:
// the symbolic link by that name leads back to itself, or to no file.
KALVON_INTERFACE_TEXT(LinkLeadsBackToItself, "It is a symbolic link that leads back to itself.")
KALVON_INTERFACE_TEXT(LinkLeadsNowhere, "It is a symbolic link that leads nowhere.")
// Why a file could not be opened or saved: a folder on its way may not be
// entered (searched), whether it may be written or not.
KALVON_INTERFACE_TEXT(FolderMayNotBeEntered, "You do not have permission to open its folder.")
// Why a save could not write its file: a file stands where its folder, or
// one on the way to it, was.
KALVON_INTERFACE_TEXT(FileInPlaceOfFolder, "A file has taken the place of its folder.")
