#pragma once

// Making a new database file: the tables of the schema script, the rows of
// the seed script and the one login account, encrypted with the database
// password of the installation.

#include <QString>

namespace DatabaseSetup {

// Creates the database file `path`, encrypted under `key`, with the login
// account `userName` whose password is kept in its stored (hashed) form.
//
// Never touches an existing file: an existing path is refused, and the new
// file is built under a temporary name in the same folder and moved into
// place only when complete, without replacing anything that appeared there
// meanwhile. The parent folder is created when missing.
//
// Throws Platform::ComError (E_FAIL_) on any failure; no partial file is left
// behind, and neither the key nor the password appear in the message.
void createDatabase(const QString &path, const QString &key, const QString &userName,
                    const QString &password);

}  // namespace DatabaseSetup
