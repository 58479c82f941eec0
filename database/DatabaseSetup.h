#pragma once

// Making a new database file: the tables of the schema script, the rows of
// the seed script and the one login account, encrypted with the database
// password of the installation.

#include "Platform/DataAccessFwd.h"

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

// Brings a database file made by an earlier build up to the indexes of this
// build's schema script: an index of the script that the file lacks, or
// holds with another definition, is (re)made, all of them in one
// transaction on `con`. A file that has them all is not written to, so that
// every open may call it. The rows are never touched. Throws the engine's
// refusal (the file then keeps the indexes it had).
void upgradeIndexes(const Platform::ConnectionPtr &con);

}  // namespace DatabaseSetup
