/*
 * Keeps the worksheet file type in one static object that _Initialize fills in; the accessor fills
 * it first while its name is still empty.
 */
#include "document/AppFileTypes.h"

#include "document/DocumentFormat.h"

namespace AppFileTypes {

namespace {

FileType& Worksheet()
{
    static FileType type;
    return type;
}

}  // namespace

void _Initialize()
{
    FileType& type = Worksheet();
    type.Name = DocumentFormat::FileTypeName;
    type.Extensions = DocumentFormat::FileExtension;
    type.MacType = "KLVN";
    type.MacCreator = "????";
}

const FileType& KalvonFileKLVN()
{
    // Usable before start-up too, as in tests.
    if (Worksheet().Name.empty()) _Initialize();
    return Worksheet();
}

}  // namespace AppFileTypes
