#pragma once

// The values of one return sheet, stored as one text (DAT_FORM of
// DS_FORM_INDUK: the values in field order joined by ";"), as a record of
// named fields and back. Which fields a sheet has, in which order and of which
// types, is declared by the sheet's schema text in refschForm; the builder
// itself knows nothing of the sheets.
//
// Values are read and written under the fixed regional rules: "," decimal,
// "." grouping, dates "dd/MM/yyyy"; an empty value is Null.

#include "FormShaper/ShapeSchema.h"
#include "Platform/DataAccess.h"

#include <QString>
#include <QVariant>

#include <cstdint>
#include <vector>

class ClsBuilder {
public:
    // The number of the error that refuses a value the stored text cannot
    // hold (see pConvertToString).
    static constexpr uint32_t kValueNotStorable = 0x80040E07;
    // Schema texts whose fields the builder keeps once read.
    static constexpr size_t kSchemaCacheSize = 8;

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
    // The schema text is read from refschForm on every call; the fields it
    // declares are parsed once per text and kept for the kSchemaCacheSize
    // texts used last, so a changed schema row takes effect at once.
    //
    // Errors (no schema row, a schema it cannot read, a failing select) are
    // thrown to the caller as Platform::ComError.
    Platform::RecordsetPtr pBuildSPT(const Platform::ConnectionPtr &adoCn, const QString &sNmFrm,
                                     Platform::RecordsetPtr rsSrcFld);

    // The stored text of the current record of rsSrc: each field's value in
    // its plain text form, joined by ";" with no ";" after the last, so that
    // pBuildSPT gives the same values back: numbers in plain digits, never
    // in exponent form, without grouping, with "," decimal and as many digits
    // as the value needs to come back the same; dates "dd/MM/yyyy"; Null as
    // nothing. The empty text when the record cannot be read (no record set,
    // no current record); nothing is shown.
    //
    // A value that this text cannot hold is refused with a Platform::ComError
    // numbered kValueNotStorable that names the field, and no text is given:
    // a text holding ";", a number that is not finite, a date with a time of
    // day or outside the years 1 to 9999.
    QString pConvertToString(const Platform::RecordsetPtr &rsSrc);

private:
    // The fields of a schema text, read once and kept for the texts most
    // recently used.
    const std::vector<FormShaper::ShapeField> &schemaFields(const QString &schema);

    struct ParsedSchema {
        QString text;
        std::vector<FormShaper::ShapeField> fields;
    };
    qint32 classDebugId_ = 0;
    std::vector<ParsedSchema> schemas_;  // the most recently used first
};
