// The copy of a journal or log beside a cut-off document, in which SQLite
// completes it: the bytes SQLite reads of the original, and no more.

#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "document/DocumentFiles.h"
#include "document/DocumentTestFiles.h"
#include "support/CraftedFiles.h"

namespace {

// A journal's length is its header's sector and whole records of a page
// and eight bytes, no multiple of the blocks the copying writes: its last
// block is written as far as the journal goes, not a block's length, which
// would put bytes read before behind it.
TEST(SideFileCopyTest, AJournalsCopyEndsWhereTheJournalDoes)
{
    const TempFolder folder;
    const std::string file = MakeLargeDocument(folder.File("cut.klvn"));
    KillWriterInsideTransaction(file);
    const std::string journal = ReadBytes(DocumentFiles::JournalOf(file));
    ASSERT_NE(journal.size() % 4096, 0u);
    ASSERT_GT(journal.size(), std::size_t{65536});

    const DocumentFiles::RecoveryCopy copy(file);
    ASSERT_FALSE(copy.Path().empty());
    const std::string copied = ReadBytes(DocumentFiles::JournalOf(copy.Path()));
    ASSERT_FALSE(copied.empty());
    ASSERT_LE(copied.size(), journal.size());
    EXPECT_TRUE(journal.compare(0, copied.size(), copied) == 0);
}

}  // namespace
