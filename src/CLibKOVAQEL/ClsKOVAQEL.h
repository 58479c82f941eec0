#pragma once

// The data and rules library's class. Every database access of the program
// and of the report server goes through one of its objects, on the open
// connection the caller passes; the class never opens a connection itself.
//
// Statements carry their values as parameters: "?" markers in the text,
// bound in order from `params` (text as text, numbers as numbers, dates as
// dates). A value is never spliced into a statement.
//
// Operations catch their own errors: they show what the user must see
// through the message service and return an empty, closed or false result;
// no error reaches the caller.

#include "DataAccess.h"

#include <QString>

#include <memory>

class ClsBuilder;

class ClsKOVAQEL {
public:
    ClsKOVAQEL();
    ~ClsKOVAQEL();
    ClsKOVAQEL(const ClsKOVAQEL &) = delete;
    ClsKOVAQEL &operator=(const ClsKOVAQEL &) = delete;

    // Opens the query on cCon as a static, updatable record set and returns
    // it. Always returns a record set: after a failure an unopened one, whose
    // every use fails in the caller. A table that does not exist shows
    // "Koneksi ke Database Gagal, ..." (error icon, "CONNECTION ERRROR"); any
    // other failure shows its description in a plain box.
    Platform::RecordsetPtr getRecordset(const Platform::ConnectionPtr &cCon, const QString &sQry,
                                        const Platform::Params &params = {});

    // Runs an insert, update or delete on cCon; true when it ran (also when
    // it changed no row), false when it failed. A refused change (generic
    // failure) shows "Data tersebut tidak bisa diubah ..." (error icon,
    // "Konfirmasi"); other failures show nothing.
    bool exeQuery(const Platform::ConnectionPtr &cCon, const QString &sQry, const Platform::Params &params = {});

    // Writes the values of the current record of rsForm (the sheet's field
    // record from getDataForm) into DAT_FORM of the first record of rsHdr
    // (the sheet's DS_FORM_INDUK row) and stores it. A failure shows its
    // description in a plain box; the row is then not stored.
    void pUpdate(const Platform::RecordsetPtr &rsHdr, Platform::RecordsetPtr rsForm);

    // The field record of the sheet whose schema key is sKdSchm ("KOVAQEL",
    // "KOVALamp1", "KOVALamp2"), filled from DAT_FORM of the rows of rsHdr.
    // A null pointer when building it failed (after a plain box with the
    // error's description) or when the row's DAT_FORM holds no value (without
    // a message).
    Platform::RecordsetPtr getDataForm(const Platform::ConnectionPtr &cCon, const QString &sKdSchm,
                                       const Platform::RecordsetPtr &rsHdr);

private:
    // The one form-data builder of this object, made on first use.
    ClsBuilder &builder();

    std::unique_ptr<ClsBuilder> mBuilder_;
};
