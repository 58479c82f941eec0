/*
 * Wraps recordset and connection calls so that thrown errors come back as Result or Outcome
 * values. The calls are layered: openQuery and execute return the failure itself, openTelling and
 * executeTelling add it to a Messages list, and getRecordset and exeQuery show that list at once
 * through Platform::showInTurn. storeForm and dataForm both use one ClsBuilder, made on first use
 * by builder() and kept for the object's lifetime. storeForm turns the form's current record into
 * text and writes it to the header's DAT_FORM column. dataForm builds a form from a schema code
 * and a header.
 */
#include "CLibKOVAQEL/ClsKOVAQEL.h"

#include "FormShaper/ClsBuilder.h"
#include "Platform/ComError.h"
#include "CLibKOVAQEL/LibSupport.h"
#include "CLibKOVAQEL/SheetKey.h"
#include "Platform/MessageService.h"

using Platform::ComError;
using Platform::RecordsetPtr;
namespace hr = Platform::hr;
namespace mb = Platform::mb;

namespace {

using LibSupport::kConnectionFailed;
using LibSupport::kConnectionTitle;
using LibSupport::kSource;
using LibSupport::requireConnection;
using LibSupport::showPlain;

// Throws ObjectNotSet for a null pointer, so that storeForm fails before it dereferences either
// recordset.
void requireObject(const RecordsetPtr &rs)
{
    if (!rs)
        LibSupport::raise(LibSupport::err::ObjectNotSet);
}

// The failure of a query: a table that does not exist behind the
// connection message, any other failure as its description.
Platform::Outcome queryFailure(const std::exception &e)
{
    Platform::Outcome failed = Platform::Outcome::of(e);
    // Only a ComError carries an engine number; any other exception keeps the plain description
    // given by Outcome::of.
    const auto *com = dynamic_cast<const ComError *>(&e);
    if (com && com->number() == hr::DB_E_NOTABLE)
        failed.because(Platform::Failure(kConnectionFailed, mb::Critical, kConnectionTitle, -1, com->number(), kSource));
    return failed;
}

}  // namespace

ClsKOVAQEL::ClsKOVAQEL() = default;

ClsKOVAQEL::~ClsKOVAQEL() = default;

// Created lazily and reused, so storeForm and dataForm on the same object share one builder.
ClsBuilder &ClsKOVAQEL::builder()
{
    if (!builder_)
        builder_ = std::make_unique<ClsBuilder>();
    return *builder_;
}

Platform::Result<RecordsetPtr> ClsKOVAQEL::openQuery(const Platform::ConnectionPtr &cCon, const QString &sQry,
                                                    const Platform::Params &params)
{
    // Any exception from creating or opening the recordset goes through queryFailure; a recordset
    // is returned only after Open succeeded.
    try {
        RecordsetPtr rs = Platform::Recordset::create();
        rs->Open(sQry, cCon, params);
        return rs;
    } catch (const std::exception &e) {
        return queryFailure(e);
    }
}

Platform::Outcome ClsKOVAQEL::readRows(const Platform::ConnectionPtr &cCon, const QString &sQry,
                                       const Platform::Params &params, const Platform::Connection::RowReader &row)
{
    try {
        // A missing connection throws here, so it reaches the handler below like any query error.
        requireConnection(cCon);
        cCon->forEachRow(sQry, params, row);
        return {};
    } catch (const std::exception &e) {
        return queryFailure(e);
    }
}

Platform::Outcome ClsKOVAQEL::readColumns(const Platform::ConnectionPtr &cCon, const QString &sQry,
                                          const Platform::Params &params,
                                          const Platform::Connection::ColumnReader &row)
{
    try {
        requireConnection(cCon);
        cCon->forEachColumns(sQry, params, row);
        return {};
    } catch (const std::exception &e) {
        return queryFailure(e);
    }
}

// Returns the count that Execute reports. Failures go through LibSupport::failureOf rather than
// queryFailure, so a missing table does not get the connection message here.
Platform::Result<long long> ClsKOVAQEL::execute(const Platform::ConnectionPtr &cCon, const QString &sQry,
                                                const Platform::Params &params)
{
    try {
        requireConnection(cCon);
        return cCon->Execute(sQry, params);
    } catch (const std::exception &e) {
        return LibSupport::failureOf(e);
    }
}

Platform::Outcome ClsKOVAQEL::storeForm(const RecordsetPtr &rsHdr, const RecordsetPtr &rsForm)
{
    try {
        requireObject(rsHdr);
        // The text is written into the header's first record.
        rsHdr->MoveFirst();
        // A field record that cannot be read would give the empty text and
        // wipe the stored values: refuse it instead.
        requireObject(rsForm);
        // Throws the same error text that a recordset gives without a current record, so the
        // caller cannot tell the two cases apart.
        if (rsForm->BOF() || rsForm->EOF_())
            throw ComError(hr::ADO_BOF_EOF,
                           QStringLiteral("Either BOF or EOF is True, or the current record has been deleted. "
                                          "Requested operation requires a current record."),
                           kSource);
        // A sheet stored with the short form of the taxpayer number in its
        // key is written back with the whole number of its row.
        QString owner;
        try {
            owner = rsHdr->Fields(QStringLiteral("NPWP")).toString();
        } catch (const std::exception &) {
            // A header without the column: the key stays as the record holds it.
        }
        // Both the conversion and the key rewrite happen before any field is set, so a throw here
        // leaves the header unchanged.
        const QString text = SheetKey::withFullNumber(builder().pConvertToString(rsForm), owner);
        rsHdr->Fields(QStringLiteral("DAT_FORM")).setValue(text);
        // Only this call writes the change to the database; until then it sits in the header
        // recordset.
        rsHdr->UpdateBatch();
        return Platform::Outcome::success();
    } catch (const std::exception &e) {
        // The row is not stored: leave the header as the database holds it.
        try {
            // Cancelling is tried only on a header that exists and is open, and its own errors are
            // swallowed, so the returned outcome always describes the first failure.
            if (rsHdr && rsHdr->isOpen())
                rsHdr->CancelUpdate();
        } catch (const std::exception &) {
        }
        return Platform::Outcome::of(e);
    }
}

RecordsetPtr ClsKOVAQEL::openTelling(const Platform::ConnectionPtr &cCon, const QString &sQry,
                                     const Platform::Params &params, Platform::Messages &told)
{
    Platform::Result<RecordsetPtr> rs = openQuery(cCon, sQry, params);
    if (rs.ok())
        return std::move(rs).value();
    // The failure is not shown here but added to `told`, for the caller to show or drop.
    told.add(rs.failure());
    // A fresh object that stays unopened: every use of it fails in the caller.
    return Platform::Recordset::create();
}

bool ClsKOVAQEL::executeTelling(const Platform::ConnectionPtr &cCon, const QString &sQry,
                                const Platform::Params &params, Platform::Messages &told)
{
    // The boolean reports success whether or not the failure was added to `told`.
    const Platform::Result<long long> n = execute(cCon, sQry, params);
    // Only a refused change is told; other failures are dropped.
    if (!n.ok() && n.failure().number == hr::E_FAIL_)
        told.add(n.failure());
    return n.ok();
}

RecordsetPtr ClsKOVAQEL::getRecordset(const Platform::ConnectionPtr &cCon, const QString &sQry,
                                      const Platform::Params &params)
{
    // A failed open shows its message here and still returns a non-null recordset, which is never
    // opened.
    Platform::Messages told;
    RecordsetPtr rs = openTelling(cCon, sQry, params, told);
    Platform::showInTurn(told);
    return rs;
}

bool ClsKOVAQEL::exeQuery(const Platform::ConnectionPtr &cCon, const QString &sQry, const Platform::Params &params)
{
    Platform::Messages told;
    const bool ran = executeTelling(cCon, sQry, params, told);
    Platform::showInTurn(told);
    return ran;
}

void ClsKOVAQEL::pUpdate(const RecordsetPtr &rsHdr, RecordsetPtr rsForm)
{
    // The caller gets no result; storeForm's outcome is shown through its own show().
    storeForm(rsHdr, rsForm).show();
}

Platform::Result<RecordsetPtr> ClsKOVAQEL::dataForm(const Platform::ConnectionPtr &cCon, const QString &sKdSchm,
                                                    const RecordsetPtr &rsHdr)
{
    try {
        // Exceptions from the builder become a failed Result instead of propagating.
        return builder().pBuildSPT(cCon, sKdSchm, rsHdr);
    } catch (const std::exception &e) {
        return Platform::Outcome::of(e);
    }
}

RecordsetPtr ClsKOVAQEL::getDataForm(const Platform::ConnectionPtr &cCon, const QString &sKdSchm,
                                     const RecordsetPtr &rsHdr)
{
    Platform::Result<RecordsetPtr> form = dataForm(cCon, sKdSchm, rsHdr);
    if (form.ok())
        return std::move(form).value();
    // Unlike getRecordset, a failure here returns null after its text has been shown.
    showPlain(form.failure().text);
    return nullptr;
}
