#pragma once

// What the main sheet's load and save share: the look-up of the return's
// main sheet and the keys of its notes.

#include "Platform/DataAccessFwd.h"
#include "core/returns/MainSheet.h"

#include <QString>

namespace Core::mainSheet::support {

// The return's main sheet in DS_FORM_INDUK, with its values (sheetParams).
extern const QString kSheetQuery;
Platform::Params sheetParams(const Return &r);
// The schema key of the sheet's FormRecord.
extern const QString kSchemaKey;
// The four key columns of the return's Detail_Lampiran rows, in their order.
Platform::Params returnParams(const Return &r);

}  // namespace Core::mainSheet::support
