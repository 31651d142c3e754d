#pragma once

// The file system through which SQLite reaches every file of the program:
// the system's own, but a rollback journal is only ever read as the journal
// of its own database. SQLite marks a journal of a transaction over several
// files with a record at its end naming a super-journal, which a rollback
// acts on: it takes the journal for committed when no file has that name,
// and else reads the named file whole and deletes it. The program never
// writes such a transaction, so a journal that carries the record was
// written by someone else, and may name any file of the user's: the record
// is never seen, and the journal is rolled back as any other.
namespace DocumentFileSystem {

// Makes it SQLite's default, over the default until then; once, whoever
// calls first. Every document connection is opened after it.
void Install();

}  // namespace DocumentFileSystem
