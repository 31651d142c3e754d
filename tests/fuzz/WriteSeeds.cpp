// Writes the seed documents into a folder, as starting inputs of open_bytes;
// with a size, only those no larger.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "DocumentChecks.h"
#include "SeedDocuments.h"

int main(int argc, char** argv)
{
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: %s FOLDER [MAX_BYTES]\n", argv[0]);
        return 2;
    }
    const std::size_t maxBytes = argc == 3 ? std::strtoull(argv[2], nullptr, 10) : SIZE_MAX;
    for (const auto& seed : SeedDocuments::All())
        if (seed.bytes.size() <= maxBytes)
            DocumentChecks::WriteBytes(std::string(argv[1]) + "/seed-" + seed.name + ".klvn", seed.bytes);
    return 0;
}
