#pragma once

#include <QPrinter>
#include <QString>
#include <memory>
#include <string>

// The paper of one page setup: a printer with its page layout, the text
// that brings the choice back into a later setup, and the page geometry in
// whole points as the layout takes it over.
class PrinterSetup {
public:
    PrinterSetup();
    ~PrinterSetup();
    PrinterSetup(const PrinterSetup&) = delete;
    PrinterSetup& operator=(const PrinterSetup&) = delete;

    QPrinter& Printer() { return *printer_; }

    // An opaque text of paper, orientation and margins; a text that cannot
    // be read leaves the setup as it is.
    std::string SetupString() const;
    void SetSetupString(const std::string& text);
    void SetLandscape(bool landscape);

    // The paper in the chosen orientation.
    int PageWidth() const;
    int PageHeight() const;
    // The printable area.
    int Width() const;
    int Height() const;
    // Where the paper's left and top edges lie, measured from the printable
    // area's top-left corner: negative when the area lies inside the paper.
    int PageLeft() const;
    int PageTop() const;

    // Names the print job after the worksheet and offers outputFile when the
    // user prints to a file; the printer, paper and output format chosen so
    // far stay as they are.
    void NameJob(const QString& worksheetTitle, const QString& outputFile);
    // The PDF file named after the worksheet: beside its document with the
    // document's name, or titled in the user's documents folder (the home
    // folder when there is none) while it has no document.
    static QString DefaultOutputFile(const QString& documentPath, const QString& worksheetTitle);

private:
    std::unique_ptr<QPrinter> printer_;
};
