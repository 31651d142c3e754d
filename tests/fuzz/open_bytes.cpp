// Fuzz target: any bytes, opened as a worksheet document.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>

#include "DocumentChecks.h"

// Writes the input, empty or not, unchanged into a fresh scratch file and runs the program's open,
// layout and save on it; any std::exception that escapes is reported.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    DocumentChecks::InputTimer timer;
    try {
        DocumentChecks::ScratchFolder folder;
        const std::string path = folder.File("Worksheet.klvn");
        // Building the string from pointer and size keeps zero bytes that a C string would end at.
        DocumentChecks::WriteBytes(path, std::string(reinterpret_cast<const char*>(data), size));
        DocumentChecks::OpenLayOutAndSave(path);
    } catch (const std::exception& e) {
        DocumentChecks::Fail("an exception escaped", e.what());
    }
    return 0;
}
