#pragma once

// The invoice lists of the two attachments (layouts RptLIRNQELL1A,
// RptLIRNQELL1B and RptLIRNQELL2A), run as sub-reports of their attachment
// form: each reads the invoices of the print's return when the engine starts
// it and prints one band per invoice, numbered from 1, in the text order of
// the invoice numbers. A cell whose value is not set prints empty and the list
// goes on, so every invoice is printed exactly once.

#include "CLibKOVAQEL/FakturRules.h"
#include "CReportKOVAQEL/clsReportSPT.h"
#include "Platform/report/Report.h"

#include <QString>
#include <QVariant>

#include <memory>

namespace ReportServer {

// Attachment 1 part A (transaction kind 1), part B (kind 2), attachment 2.
using InvoiceList = FakturRules::AttachmentList;

// A new list of the print's return; null after a message when its layout
// cannot be made.
std::shared_ptr<Platform::report::Report> createInvoiceList(InvoiceList which, const CetakContextPtr &ctx);

// The printed invoice number: for the free-number kinds 2, 3, 42 and 52 the
// stored number alone; for every other kind code "." branch "-" serial, the
// serial as "@@.@@@@@@@@" when it is ten characters without its surrounding
// blanks. A number that is not set gives the empty text; a code or branch
// that is not set stands empty in its place.
QString invoiceNumberText(const QVariant &kind, const QVariant &code, const QVariant &branch,
                          const QVariant &serial);

// The printed number of the replaced invoice: "@@@.@@@-@@.@@@@@@@@" when it
// is sixteen characters without its surrounding blanks, else as stored; the
// empty text when it is not set.
QString replacedNumberText(const QVariant &number);

}  // namespace ReportServer
