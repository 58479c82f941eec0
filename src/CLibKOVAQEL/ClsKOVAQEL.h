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
// no error reaches the caller. Each of them is a thin wrapper over a form
// that shows nothing and hands what it would show back to its caller.

#include "Platform/DataAccess.h"
#include "Platform/Messages.h"
#include "Platform/Outcome.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class ClsBuilder;

class ClsKOVAQEL {
public:
    ClsKOVAQEL();
    ~ClsKOVAQEL();
    ClsKOVAQEL(const ClsKOVAQEL &) = delete;
    ClsKOVAQEL &operator=(const ClsKOVAQEL &) = delete;

    // ------------------------------------------------ statements with outcomes
    //
    // The forms of the statement runner that show nothing and hand their
    // failure back to the caller; the box-showing operations below are thin
    // wrappers over them. The core's statement layer (core/Statements.h)
    // is built on these.

    // Opens the query on cCon as a static, updatable record set. A table
    // that does not exist fails with "Koneksi ke Database Gagal, ..." (error
    // icon, "CONNECTION ERRROR") in front of its cause; any other failure
    // with its description.
    Platform::Result<Platform::RecordsetPtr> openQuery(const Platform::ConnectionPtr &cCon, const QString &sQry,
                                                       const Platform::Params &params = {});
    // Runs the query on cCon forward only and hands each row to `row` as it
    // is read (Platform::Connection::forEachRow); a missing table fails as
    // in openQuery.
    Platform::Outcome readRows(const Platform::ConnectionPtr &cCon, const QString &sQry, const Platform::Params &params,
                               const Platform::Connection::RowReader &row);
    // The same read with the columns typed (Platform::Connection::forEachColumns).
    Platform::Outcome readColumns(const Platform::ConnectionPtr &cCon, const QString &sQry,
                                  const Platform::Params &params, const Platform::Connection::ColumnReader &row);
    // Runs an insert, update or delete on cCon and gives the number of rows
    // it changed. A refused change (generic failure) fails with "Data
    // tersebut tidak bisa diubah ..." (error icon, "Konfirmasi", number
    // E_FAIL) in front of its cause; any other failure with its description.
    Platform::Result<long long> execute(const Platform::ConnectionPtr &cCon, const QString &sQry,
                                        const Platform::Params &params = {});
    // pUpdate's work: the sheet's values written into DAT_FORM and stored;
    // on failure the header is left as the database holds it.
    Platform::Outcome storeForm(const Platform::RecordsetPtr &rsHdr, const Platform::RecordsetPtr &rsForm);
    // getDataForm's work: the sheet's field record, a null pointer when the
    // row's DAT_FORM holds no value; a failure to build it with its
    // description.
    Platform::Result<Platform::RecordsetPtr> dataForm(const Platform::ConnectionPtr &cCon, const QString &sKdSchm,
                                                      const Platform::RecordsetPtr &rsHdr);
    // pGetMaxCorr's work: the latest correction as pGetMaxCorr gives it; a
    // query that fails as openQuery fails.
    Platform::Result<short> maxCorr(const Platform::ConnectionPtr &cCon, const QString &sNPWP, short iMsPajak,
                                    short iThPajak, const QString &sJnsPajak, bool bPosting = false);

    // The operations that may tell several things give their value and
    // those messages in turn (Platform::Told); each box-showing form is
    // show() of it.

    // CopySPTForCorr's work: true when the copy is complete. What it tells
    // (only when the copy fails): a query's failure as getRecordset tells it,
    // then the failure that undid the copy.
    Platform::Told<bool> copyReturn(const Platform::ConnectionPtr &cCon, const QString &sNPWP, short iMsPajak,
                                    short iThPajak, short iPmbtln, const QString &sJnsPajak);
    // CopyFakturForCor's work: true when the versions are as asked; false,
    // with nothing to tell, when rsScr holds nothing to work on; a change
    // that failed (and was undone) fails with what the user is told of it
    // (a refused change with exeQuery's message, anything else with its
    // description in a plain box).
    Platform::Result<bool> copyVersions(const Platform::ConnectionPtr &cCon, const Platform::RecordsetPtr &rsScr,
                                        short iCorr, bool bDel = false);
    // ImporDataFaktur's work: true when the line is stored. It tells what
    // the counterparty's check and insert tell (the line is stored all the
    // same), then the failure that kept the line from being stored.
    Platform::Told<bool> importFaktur(const Platform::ConnectionPtr &cCon, const QString &sNPWP,
                                      const QStringList &stemp);
    // ImporDataPartner's work: true when the row is stored; a refused insert
    // or a short line is told.
    Platform::Told<bool> importPartner(const Platform::ConnectionPtr &cCon, const QStringList &stemp);
    // pCekFaktur's work: the reason, empty when the number may be stored.
    // When the test cannot be made it tells the query's failure as
    // getRecordset tells it and the error that stopped the test (a plain
    // box), and the reason is "Data tidak dapat diperiksa : " and that error.
    Platform::Told<QString> checkFaktur(const Platform::ConnectionPtr &cCon, const QString &sNPWP,
                                        const QString &sNoSeri, short iMsPajak, short iThPajak, short iPembetulan,
                                        QString &sKodeCabang, short iDokumen, const QString &sNPWPLT);
    // pCekPartner's work: true when no PARTNER_INFO row has the number;
    // false when one has, and when the look-up fails (telling the query's
    // failure as getRecordset tells it, then the error of reading it).
    Platform::Told<bool> checkPartner(const Platform::ConnectionPtr &cCon, const QString &sNPWP);

    // ------------------------------------------------ box-showing operations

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
    // (the sheet's DS_FORM_INDUK row) and stores it; a key that carries the
    // row's taxpayer number without its leading zeros is written with the
    // whole number (SheetKey). A failure shows its description in a plain
    // box; the row is then not stored.
    void pUpdate(const Platform::RecordsetPtr &rsHdr, Platform::RecordsetPtr rsForm);

    // The field record of the sheet whose schema key is sKdSchm ("KOVAQEL",
    // "KOVALamp1", "KOVALamp2"), filled from DAT_FORM of the rows of rsHdr.
    // A null pointer when building it failed (after a plain box with the
    // error's description) or when the row's DAT_FORM holds no value (without
    // a message).
    Platform::RecordsetPtr getDataForm(const Platform::ConnectionPtr &cCon, const QString &sKdSchm,
                                       const Platform::RecordsetPtr &rsHdr);

    // ------------------------------------------------------------ corrections

    // The latest correction of the period's return: the highest
    // KD_PEMBETULAN_KE of its main sheets ("01") of tax kind sJnsPajak. When
    // the period has no main sheet: -1 if bPosting, else 0. A failing query
    // gives 0 (after getRecordset's message); nothing else is shown.
    short pGetMaxCorr(const Platform::ConnectionPtr &cCon, const QString &sNPWP, short iMsPajak, short iThPajak,
                      const QString &sJnsPajak, bool bPosting = false);

    // The highest KdPmbtln of the period's invoice rows, of every kind and
    // mark; 0 when there are none or the query fails. sJnsPajak is not used.
    short pGetMaxCorrFaktur(const Platform::ConnectionPtr &cCon, const QString &sNPWP, short iMsPajak,
                            short iThPajak, const QString &sJnsPajak);

    // Copies the sheets (DS_FORM_INDUK) and attachment notes (Detail_Lampiran)
    // of correction iPmbtln into iPmbtln + 1: the correction renumbered in the
    // key columns and in the key fields of each DAT_FORM, TGL_REKAM today.
    // All or nothing: inside a savepoint when the caller holds a transaction
    // on cCon, else in a transaction of its own; the first statement that
    // fails undoes the copy and is reported (a refused change with the
    // message of exeQuery, anything else with its description in a plain
    // box). True when the copy is complete.
    bool CopySPTForCorr(const Platform::ConnectionPtr &cCon, const QString &sNPWP, short iMsPajak, short iThPajak,
                        short iPmbtln, const QString &sJnsPajak);

    // Gives one document its version in correction iCorr (bDel false), or
    // removes that version again (bDel true; a credit note gets a deletion
    // marker instead), keeping the version marks of the other versions
    // consistent: what every correction before iCorr lists stays as it was
    // (a version superseded before iCorr keeps its mark; removing the
    // version of a replacement that had named another document drops the
    // version that carried its former document into iCorr). Only rows of
    // the versions' taxpayer and counterparty change. rsScr holds the
    // document's versions, all columns of DAT_FAKTUR, newest first
    // (KdPmbtln descending); it is left on the last
    // record used. All or nothing as CopySPTForCorr. A document that already
    // has its version in iCorr is not copied again. True when the versions
    // are as asked; false when rsScr holds nothing to work on or the change
    // failed (and was undone).
    bool CopyFakturForCor(const Platform::ConnectionPtr &cCon, const Platform::RecordsetPtr &rsScr, short iCorr,
                          bool bDel = false);

    // ------------------------------------------------------------ import store

    // Stores one invoice line (19 fields e0..e18 of the interchange file) as
    // a new DAT_FAKTUR row of taxpayer sNPWP, marks the older active versions
    // of the same number, kind, period, taxpayer and counterparty superseded
    // in the line's correction, and adds an unknown counterparty. One
    // transaction of its own, or a savepoint inside the caller's open one;
    // a line that fails is stored not at all (a plain box with the error's
    // description, or exeQuery's message for a refused change). True when the
    // line is stored.
    bool ImporDataFaktur(const Platform::ConnectionPtr &cCon, const QString &sNPWP, const QStringList &stemp);

    // Stores one counterparty line (6 fields) as a PARTNER_INFO row, fields
    // in the column order e0, e1, e3, 1, e2, e5, e4, empty text; a shorter
    // line shows the error and stores nothing. True when the row is stored.
    bool ImporDataPartner(const Platform::ConnectionPtr &cCon, const QStringList &stemp);

    // The duplicate test of an invoice line: empty text when the number may
    // be stored for correction iPembetulan of the month, else the reason
    // "Data sudah pernah direkam pada masa : <month> <year> Pembetulan Ke-<n>".
    // A blank sKodeCabang becomes "000" (in the caller's variable too). When
    // the test cannot be made, its error is shown and the result is a reason
    // as well, so that the line is not stored unchecked.
    QString pCekFaktur(const Platform::ConnectionPtr &cCon, const QString &sNPWP, const QString &sNoSeri,
                       short iMsPajak, short iThPajak, short iPembetulan, QString &sKodeCabang, short iDokumen,
                       const QString &sNPWPLT);

    // True when no PARTNER_INFO row has the number; false when one has, and
    // when the look-up fails (after its message).
    bool pCekPartner(const Platform::ConnectionPtr &cCon, const QString &sNPWP);

private:
    // getRecordset without its box: the record set, or after a failure (its
    // head added to `told`) an unopened one, whose every use fails.
    Platform::RecordsetPtr openTelling(const Platform::ConnectionPtr &cCon, const QString &sQry,
                                       const Platform::Params &params, Platform::Messages &told);
    // exeQuery without its box: true when the change ran; of a failure only
    // a refused change is added to `told`.
    bool executeTelling(const Platform::ConnectionPtr &cCon, const QString &sQry, const Platform::Params &params,
                        Platform::Messages &told);

    // The one form-data builder of this object, made on first use.
    ClsBuilder &builder();

    // DAT_FORM of correction iCorr with its key fields renumbered to
    // iCorr + 1; only the key (taxpayer number, month, year, correction at the
    // start of the text) is touched.
    QString pIncCorrInDatForm(const QString &sDatForm, short iMsPajak, short iThPajak, short iCorr);

    // The three-character invoice code: the status code formatted "00" and
    // "1" when the document kind is the text "5", else "0".
    static QString pKodeJnsFaktur(const QString &sStatus, const QString &sJnsDokumen);

    std::unique_ptr<ClsBuilder> builder_;
};
