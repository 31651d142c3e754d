// Runs a fuzz target's entry point on committed inputs, as an ordinary test:
// every argument is an input file or a folder of them (read in name order,
// names starting with a dot left out). A broken rule aborts with the input's
// name.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "DocumentChecks.h"
#include "document/DocumentPageCache.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace fs = std::filesystem;

int main(int argc, char** argv)
{
    // Before anything starts SQLite, as the program's main does.
    DocumentPageCache::PutInPlace();
    std::vector<fs::path> inputs;
    for (int i = 1; i < argc; ++i) {
        const fs::path given = argv[i];
        if (fs::is_directory(given)) {
            std::vector<fs::path> found;
            for (const auto& entry : fs::directory_iterator(given))
                if (entry.is_regular_file() && entry.path().filename().string().front() != '.')
                    found.push_back(entry.path());
            std::sort(found.begin(), found.end());
            inputs.insert(inputs.end(), found.begin(), found.end());
        } else if (fs::is_regular_file(given)) {
            inputs.push_back(given);
        } else {
            std::fprintf(stderr, "No input file or folder: %s\n", given.c_str());
            return 2;
        }
    }
    for (const auto& input : inputs) {
        DocumentChecks::SetCurrentInput(input.string());
        const std::string bytes = DocumentChecks::ReadBytes(input.string());
        LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    }
    std::printf("%zu inputs replayed, none broke a rule\n", inputs.size());
    return 0;
}
