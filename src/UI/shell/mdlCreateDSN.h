#pragma once

// Makes the program's data source "DBKOVAQEL" in the registry store.

namespace mdlCreateDSN {

// Writes the data source's key, its "Engines\Jet" key and its listing under
// "ODBC Data Sources", then shows the welcome message; when the store
// refuses a key or a value, shows "Unable to create DSN" and ends the program.
void CreateDSN();

}  // namespace mdlCreateDSN
