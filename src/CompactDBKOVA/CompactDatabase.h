#pragma once

// Compacting and repairing a database file in place.
//
// The database is copied, table by table, into a fresh working file under
// the same key (sqlcipher_export), which leaves out the free pages and
// rebuilds every table and index. The copy is checked, and only then takes
// the place of the original in one atomic rename. Whatever fails on the way,
// the file at the chosen path is left as it was.

#include <QString>

namespace CompactDBKOVA {

// Name of the working file that receives the compacted copy.
inline const QString kWorkingFileName = QStringLiteral("repairedDB.db");

// "repairedDB.db" in the folder from which the tool runs.
QString defaultWorkingFile();

// How long the compaction waits for another connection to let go of the
// database before it gives up.
constexpr int kLockWaitMs = 200;

// Compacts the database file `source` under `key`, using `workingFile` for
// the compacted copy (a name without extension gets ".db").
//
// Steps: a working file left from an earlier run is deleted; the database is
// opened with the key and locked exclusively for the whole compaction, so
// that a program that holds it open in a transaction, or writes to it,
// makes the compaction fail, as does another process that has the file open;
// partial copies that an earlier compaction killed while copying left
// beside the database are deleted (the leftovers of Platform::DurableFile,
// and ".<name>.compact-XXXXXX" of the tool's older copies); a database in write-ahead-log mode gets its log written into the
// file, and the log ("-wal") and its index ("-shm") go, so that no log of
// the old file is left beside the copy that replaces it; the database is
// exported into the working file; the copy is opened with the key, put in
// the journal mode of the programs' connections (write-ahead log) and
// checked (integrity check "ok", the same schema, the same number of rows in
// every table); it is written to disk and renamed over the source by
// Platform::DurableFile::commitFile (copied into a temporary file in the
// source's folder when the working file is on another file system). The
// replacement keeps the permissions of the original; a symbolic link is
// followed, so that the file it names is replaced and the link kept.
//
// Refuses a source that is the working file itself and an empty key (the
// copy would not be encrypted).
//
// Throws Platform::ComError on any failure. The database at `source` then
// holds what it held, and the working file is removed; a failure after the
// log was written into the file leaves the file in rollback-journal mode,
// which the next connection moves to the log again. The key never appears
// in a message.
void compactDatabase(const QString &source, const QString &workingFile, const QString &key);

}  // namespace CompactDBKOVA
