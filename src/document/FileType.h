#pragma once

#include <string>

// A kind of document file as the program declares it: what dialogs offer
// and how the file is known to the system.
struct FileType {
    // "kalvonfile/klvn"
    std::string Name;
    // With its point: ".klvn".
    std::string Extensions;
    // The classic four-letter type and creator codes.
    std::string MacType;
    std::string MacCreator;

    // The filter a file dialog shows for the type: "kalvonfile/klvn (*.klvn)".
    std::string Filter() const { return Name + " (*" + Extensions + ")"; }
};
