#pragma once

// Where the database driver lives: the folder of the SQLCipher library that
// the program has loaded.

#include <QString>

namespace mdlGetSysDir {

// The folder of the loaded database library (the system's library folder).
QString GetSysDir();
// The database library's file: GetSysDir() followed by its file name.
QString DriverPath();

}  // namespace mdlGetSysDir
