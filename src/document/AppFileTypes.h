#pragma once

#include "document/FileType.h"

// The file types of the program: one, the worksheet document.
namespace AppFileTypes {

// Sets up the worksheet document's type; run once at start.
void _Initialize();

// The worksheet document's type, the same object on every call.
const FileType& KalvonFileKLVN();

}  // namespace AppFileTypes
