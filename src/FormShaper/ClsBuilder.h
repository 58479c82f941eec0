#pragma once

// The values of one return sheet, stored as one text (DAT_FORM of
// DS_FORM_INDUK: the values in field order joined by ";"), as a record of
// named fields and back. Which fields a sheet has, in which order and of which
// types, is declared by the sheet's schema text in refschForm; the builder
// itself knows nothing of the sheets.
//
// Values are read and written under the fixed regional rules: "," decimal,
// "." grouping, dates "dd/MM/yyyy"; an empty value is Null.

#include "Platform/DataAccess.h"

#include <QString>
#include <QVariant>

class ClsBuilder {
public:
    ClsBuilder() = default;

    // The object's debug number: a 32-bit integer, 0 for its whole life.
    QVariant ClassDebugID() const;

    // The field record of sheet `sNmFrm` (NmForm of refschForm, "KOVAQEL",
    // "KOVALamp1" or "KOVALamp2"): a record set with no database behind it,
    // whose fields are those the sheet's schema declares.
    //
    // rsSrcFld holds the sheet's DS_FORM_INDUK row or rows, positioned on the
    // first; a null pointer stands for the Null value and gives the field set
    // without records. Otherwise one record is added per header row from the
    // current one to the last, filled from its DAT_FORM, and the result is
    // positioned on the last of them (the header ends past its last row). A
    // header with no current record gives the field set without records; a
    // header row whose DAT_FORM holds no value gives a null pointer.
    //
    // Errors (no schema row, a schema it cannot read, a failing select) are
    // thrown to the caller as Platform::ComError.
    Platform::RecordsetPtr pBuildSPT(const Platform::ConnectionPtr &adoCn, const QString &sNmFrm,
                                     Platform::RecordsetPtr rsSrcFld);

    // The stored text of the current record of rsSrc: each field's value in
    // its plain text form (numbers without grouping and with "," decimal,
    // dates "dd/MM/yyyy", Null as nothing), joined by ";" with no ";" after
    // the last. The empty text when that fails (no record set, no current
    // record); nothing is shown.
    QString pConvertToString(const Platform::RecordsetPtr &rsSrc);

private:
    qint32 mlClassDebugID_ = 0;
};
