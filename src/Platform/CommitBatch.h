#pragma once

// A run of many small transactions on one connection (an import that stores
// each line in its own transaction), committed without a sync of the log per
// commit, and made durable as a whole at its end.
//
// While a batch is open on a connection in write-ahead-log mode, the
// connection commits under synchronous NORMAL: a commit appends its pages to
// the log and returns without waiting for the disk. finish() puts the
// connection back to FULL and then syncs and copies the whole log into the
// database file (a full checkpoint), so that every commit of the run is on
// the disk. In any other journal mode the batch changes nothing: NORMAL with
// a rollback journal can damage the file on a power loss, and there every
// commit stays synced on its own.
//
// What "acknowledged" means inside a batch: a commit that has returned
// inside it survives the program being killed at once (its pages are in the
// log file), and survives a crash of the operating system or a power loss
// once finish() has returned. A caller therefore reports its run done (to
// the user, to another program) only after finish().
//
// Destroyed without finish(), the batch finishes itself and swallows any
// failure (the commits then keep their safety against a killed program, and
// the connection may stay at NORMAL until a later finish or its next open).

#include "Platform/DataAccessFwd.h"

namespace Platform {

class CommitBatch {
public:
    // Begins the run. Throws ComError when it cannot: a null or closed
    // connection, or one that holds a transaction (XACT_E_XTIONEXISTS: the
    // batch is for runs of transactions of their own).
    explicit CommitBatch(const ConnectionPtr &con);
    ~CommitBatch();
    CommitBatch(const CommitBatch &) = delete;
    CommitBatch &operator=(const CommitBatch &) = delete;

    // Ends the run with all of its commits on the disk. The checkpoint waits,
    // as any statement, up to the connection's busy timeout for readers of
    // an older state of the database; when one still holds it, the part of
    // the log it needs cannot be copied yet, and the log itself is synced
    // instead (the commits are then on the disk in the log, and a later
    // checkpoint copies them). Throws ComError when the commits could not be
    // written to disk, or when the connection is closed or inside a
    // transaction; the run then stays open and can be finished again.
    void finish();

private:
    ConnectionPtr con_;
    bool lowered_ = false;  // synchronous set to NORMAL for the run
    bool finished_ = false;
};

}  // namespace Platform
