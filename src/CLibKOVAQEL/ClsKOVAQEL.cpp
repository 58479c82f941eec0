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

using LibSupport::kChangeRefused;
using LibSupport::kChangeRefusedTitle;
using LibSupport::kConnectionFailed;
using LibSupport::kConnectionTitle;
using LibSupport::kSource;
using LibSupport::requireConnection;
using LibSupport::showPlain;

void requireObject(const RecordsetPtr &rs)
{
    if (!rs)
        LibSupport::raise(LibSupport::err::ObjectNotSet);
}

}  // namespace

ClsKOVAQEL::ClsKOVAQEL() = default;

ClsKOVAQEL::~ClsKOVAQEL() = default;

ClsBuilder &ClsKOVAQEL::builder()
{
    if (!builder_)
        builder_ = std::make_unique<ClsBuilder>();
    return *builder_;
}

RecordsetPtr ClsKOVAQEL::getRecordset(const Platform::ConnectionPtr &cCon, const QString &sQry,
                                      const Platform::Params &params)
{
    try {
        RecordsetPtr rs = Platform::Recordset::create();
        rs->Open(sQry, cCon, params);
        return rs;
    } catch (const ComError &e) {
        if (e.number() == hr::DB_E_NOTABLE)
            Platform::MsgBox(kConnectionFailed, mb::Critical, kConnectionTitle);
        else
            showPlain(e.description());
    } catch (const std::exception &e) {
        showPlain(Platform::errorDescription(e));
    }
    // A fresh object that stays unopened: every use of it fails in the caller.
    return Platform::Recordset::create();
}

bool ClsKOVAQEL::exeQuery(const Platform::ConnectionPtr &cCon, const QString &sQry, const Platform::Params &params)
{
    try {
        requireConnection(cCon);
        cCon->Execute(sQry, params);
        return true;
    } catch (const ComError &e) {
        if (e.number() == hr::E_FAIL_)
            Platform::MsgBox(kChangeRefused, mb::Critical, kChangeRefusedTitle);
    } catch (const std::exception &) {
        // Dropped without a message.
    }
    return false;
}

void ClsKOVAQEL::pUpdate(const RecordsetPtr &rsHdr, RecordsetPtr rsForm)
{
    try {
        requireObject(rsHdr);
        rsHdr->MoveFirst();
        // A field record that cannot be read would give the empty text and
        // wipe the stored values: refuse it instead.
        requireObject(rsForm);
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
        const QString text = SheetKey::withFullNumber(builder().pConvertToString(rsForm), owner);
        rsHdr->Fields(QStringLiteral("DAT_FORM")).setValue(text);
        rsHdr->UpdateBatch();
    } catch (const std::exception &e) {
        // The row is not stored: leave the header as the database holds it.
        try {
            if (rsHdr && rsHdr->isOpen())
                rsHdr->CancelUpdate();
        } catch (const std::exception &) {
        }
        showPlain(Platform::errorDescription(e));
    }
}

RecordsetPtr ClsKOVAQEL::getDataForm(const Platform::ConnectionPtr &cCon, const QString &sKdSchm,
                                     const RecordsetPtr &rsHdr)
{
    try {
        return builder().pBuildSPT(cCon, sKdSchm, rsHdr);
    } catch (const std::exception &e) {
        showPlain(Platform::errorDescription(e));
    }
    return nullptr;
}
