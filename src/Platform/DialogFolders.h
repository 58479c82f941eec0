#pragma once

// Where the file dialogs of the programs open.
//
// A file dialog opens in the folder its window shows (the folder of a file
// name in a box, or a folder named by a label). When the window shows none,
// it opens in the folder of the file last chosen in a file dialog of the
// program, and before any choice beside the database.

#include <QString>

namespace Platform {

// The folder in which a file dialog opens. `shown` is the file or folder its
// window shows (may be empty); `databaseFile` the database in use (empty:
// the file the program's data source names, else defaultDatabasePath()).
// Only existing folders are given; the last resort is the program's folder.
QString dialogFolder(const QString &shown, const QString &databaseFile = QString());

// Notes the file (or folder) chosen in a file dialog; its folder is where
// the next dialog whose window shows none opens. An empty choice (Cancel)
// changes nothing.
void noteDialogChoice(const QString &chosen);
// Forgets the noted folder (a new session of the program, tests).
void forgetDialogChoice();

}  // namespace Platform
