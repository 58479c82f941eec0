#pragma once

// A file written whole or not at all, readable by its owner alone.
//
// The content goes into a temporary file beside the target, named
// ".<target name>.tmp-XXXXXX" (six letters or digits), created with mode
// 0600 whatever the umask and locked while it is written. commit() syncs it,
// renames it over the target (a link is followed: the file it names is
// replaced) and syncs the folder, so that after a crash or a kill the target
// holds either its old or its new content, never a part. A failed or
// cancelled write removes its temporary file; one left by a killed writer is
// removed by the next write of the same target. Only files that are ours are
// ever removed: regular files of exactly that name pattern with no second
// name, owned by this user and not locked by a writer that is still running.
//
// A file that another writer made whole (a database the engine wrote) is put
// into place by commitFile() the same way: synced and renamed over the
// target, or, from another file system, copied into the temporary file.
//
// The target ends with mode 0600 too, whatever mode an older file had;
// Mode::KeepTarget keeps the mode of the file it replaces instead.

#include "Platform/Outcome.h"

#include <QByteArray>
#include <QString>

namespace Platform {

class DurableFile {
public:
    // The mode the target ends with.
    enum class Mode {
        OwnerOnly,   // 0600
        KeepTarget,  // that of the file replaced, and its owner where this
                     // user may give it away; 0600 when there was none
    };

    explicit DurableFile(const QString &path, Mode mode = Mode::OwnerOnly);
    ~DurableFile();  // an uncommitted write is cancelled
    DurableFile(const DurableFile &) = delete;
    DurableFile &operator=(const DurableFile &) = delete;

    // Removes the leftovers of earlier writes of the target and creates the
    // temporary file. False when it cannot be made (errorString() says why).
    bool open();
    // Appends bytes; false (and the write cancelled) when they cannot all be
    // written.
    bool write(const QByteArray &bytes);
    // Syncs and renames the temporary file into place; false (and the write
    // cancelled, the target as it was) when a step fails.
    bool commit();
    // Removes the temporary file; the target stays as it was.
    void cancel();

    // Puts the finished file `finished` in place of the target, instead of
    // open + write + commit: it gets the target's mode, is synced and
    // renamed over the target, and the folder is synced. When it lies on
    // another file system it is copied into a temporary file, which is
    // committed, and then removed. False when a step fails: the target as
    // it was and `finished` where it was, unless only the folder's sync
    // after the rename failed.
    bool commitFile(const QString &finished);

    // The reason of the last failure: the system's description.
    QString errorString() const { return error_; }
    // The file that is written: the target, a link resolved.
    QString targetPath() const { return target_; }
    // The temporary file while a write is open; empty otherwise.
    QString temporaryPath() const { return temporary_; }

    // open + write + commit: success, or a failure whose text is the reason
    // (errorString()); the target is then as it was.
    static Outcome replace(const QString &path, const QByteArray &bytes);

    // Whether `fileName` (a name in the target's folder) is the name of a
    // temporary file of a write of the target named `targetName`.
    static bool isTemporaryOf(const QString &targetName, const QString &fileName);

    // Removes the leftover temporary files of the target; gives how many.
    // `formerMarker`, when given, stands for ".tmp-" in the names of an
    // older writer of the target, whose leftovers then go too.
    static int removeLeftovers(const QString &path, const QString &formerMarker = QString());

private:
    bool fail(int error);
    int takeMode(int fd) const;
    bool copyIn(int from);

    QString target_;
    QString temporary_;
    QString error_;
    Mode mode_;
    int fd_ = -1;
};

}  // namespace Platform
