#include <gtest/gtest.h>

#include "document/DocumentPageCache.h"

int main(int argc, char** argv)
{
    // Before anything starts SQLite, as the program's main does: tests make
    // documents with SQLite itself before they open them.
    DocumentPageCache::PutInPlace();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
