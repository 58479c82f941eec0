#include "CReportKOVAQEL/AttachmentLists.h"

#include "CLibKOVAQEL/ClsKOVAQEL.h"
#include "CLibKOVAQEL/FakturRules.h"
#include "CReportKOVAQEL/PrintFrame.h"
#include "CReportKOVAQEL/mdlCetak.h"
#include "Platform/DataAccess.h"
#include "Platform/Regional.h"

#include <functional>
#include <unordered_map>

namespace ReportServer {

namespace {

using Platform::report::Report;

// The list's state for the life of its report: the print it belongs to and
// its invoices, the current row being the next to print; the columns and the
// controls of a band, looked up by name once for all its bands (by the
// address of the name's literal).
struct ListState {
    InvoiceList which;
    CetakContextPtr ctx;
    Platform::RecordsetPtr rs;
    std::unordered_map<const char *, int> columns;
    std::unordered_map<const char *, Platform::report::Control *> controls;

    // The column's value in the current row; throws as Recordset::Fields
    // for a column the rows lack.
    QVariant field(const char *name)
    {
        auto it = columns.find(name);
        if (it == columns.end())
            it = columns.emplace(name, rs->fieldIndex(QLatin1String(name))).first;
        if (it->second < 0)
            return rs->Fields(QLatin1String(name)).value();  // throws
        return rs->Fields(it->second).value();
    }
    // The control of the list's layout; throws as Report::control for one
    // the layout lacks.
    Platform::report::Control &control(Report &r, const char *name)
    {
        auto it = controls.find(name);
        if (it == controls.end()) {
            Platform::report::Control &c = r.control(QLatin1String(name));  // throws
            it = controls.emplace(name, &c).first;
        }
        return *it->second;
    }
};

QString layoutOf(InvoiceList which)
{
    switch (which) {
    case InvoiceList::Lamp1A: return QStringLiteral("RptLIRNQELL1A");
    case InvoiceList::Lamp1B: return QStringLiteral("RptLIRNQELL1B");
    case InvoiceList::Lamp2: break;
    }
    return QStringLiteral("RptLIRNQELL2A");
}

bool isFreeNumberKind(int kind)
{
    using namespace FakturRules::Kind;
    return kind == CreditNote || kind == TreatedAsInvoice || kind == CancelTreated || kind == ReplaceTreated;
}

QString plain(const QVariant &v) { return Platform::isNull(v) ? QString() : v.toString(); }

QString dateText(const QVariant &v)
{
    if (Platform::isNull(v))
        return QString();
    if (v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime)
        return Platform::Regional::formatDate(v.toDate());
    return v.toString();  // a text that is no date prints as stored
}

// The invoices of the list: its attachment (and part) of the print's period,
// visible in the print's correction, no deletion markers, by invoice number.
Platform::RecordsetPtr query(const CetakContext &c, InvoiceList which)
{
    const FakturRules::SqlFilter s = FakturRules::attachmentInvoices(which, c.NPWP, {c.MsPjk, c.ThPjk, c.CorrSeq});
    return c.Lib->getRecordset(c.Con, s.sql, s.params);
}

// Each step on its own, as the print operations go: a failure is shown and
// the next step runs. A failed query has been reported by the library and
// leaves the list without rows.
void reportStart(Report &r, ListState &list)
{
    step([&] {
        r.pageSettings().paperSize = Platform::report::kPaperFolio;
        r.setPrinterPaperSize(Platform::report::kPaperFolio);
        if (list.which != InvoiceList::Lamp2)
            r.pageSettings().leftMargin = 400;
    });
    list.rs = query(*list.ctx, list.which);
    bool any = true;
    step([&] { any = list.rs->RecordCount() > 0; });
    if (any)
        step([&] { list.rs->MoveFirst(); });
}

// One band per invoice; a pass with no invoice left prints nothing. A value
// that cannot be read prints an empty cell and the row still prints; only a
// failing move ends the list.
void detailFormat(Report &r, ListState &list)
{
    Platform::Recordset *rs = list.rs.get();
    if (!rs || !rs->isOpen() || rs->EOF_()) {
        r.cancelSection();
        return;
    }
    auto field = [&list](const char *name) { return list.field(name); };
    auto cell = [&r, &list](const char *control, const std::function<QString()> &value) {
        QString text;
        try {
            text = value();
        } catch (const std::exception &) {
            // an empty cell
        }
        list.control(r, control).setText(text);
    };
    try {
        cell("No", [&] { return QString::number(rs->AbsolutePosition()) + QLatin1Char('.'); });
        cell("NAMA_PARTNER", [&] { return plain(field("Nama_Partner")); });
        cell("npwp", [&] {
            const QVariant v = field("NPWP_PARTNER");
            return Platform::isNull(v) ? QString() : npwpText(v.toString());
        });
        cell("noseri", [&] {
            return invoiceNumberText(field("JnsDokumen"), field("KodeJnsFaktur"), field("KodeCabang"),
                                     field("NoSeriFaktur"));
        });
        cell("tanggal", [&] { return dateText(field("TglFaktur")); });
        cell("nofpdiganti", [&] { return replacedNumberText(field("NoFPDiganti")); });
        cell("dpp", [&] { return Platform::Regional::amountText(field("JmlDPP")); });
        cell("ppn", [&] { return Platform::Regional::amountText(field("JmlPPN")); });
        cell("ppnbm", [&] { return Platform::Regional::amountText(field("JmlPPnBM")); });
        if (list.which != InvoiceList::Lamp2)
            cell("tgltagih", [&] { return plain(field("TglTagih")); });
        cell("tglsetorppn", [&] { return plain(field("TglSetorPPN")); });
        cell("tglsetorppnbm", [&] { return plain(field("TglSetorPPNBM")); });
        rs->MoveNext();
        r.layoutAgain();
    } catch (const std::exception &) {
        // the band shows what it holds, and the list ends here
    }
}

}  // namespace

QString invoiceNumberText(const QVariant &kind, const QVariant &code, const QVariant &branch,
                          const QVariant &serial)
{
    if (Platform::isNull(serial))
        return QString();
    const QString number = serial.toString();
    bool numeric = false;
    const int k = kind.toInt(&numeric);
    if (numeric && isFreeNumberKind(k))
        return number;
    const QString trimmed = number.trimmed();
    return plain(code) + QLatin1Char('.') + plain(branch) + QLatin1Char('-') +
           (trimmed.size() == 10 ? mdlCetak::FormatAt(trimmed, QStringLiteral("@@.@@@@@@@@")) : number);
}

QString replacedNumberText(const QVariant &number)
{
    if (Platform::isNull(number))
        return QString();
    const QString trimmed = number.toString().trimmed();
    return trimmed.size() == 16 ? mdlCetak::FormatAt(trimmed, QStringLiteral("@@@.@@@-@@.@@@@@@@@"))
                                : number.toString();
}

std::shared_ptr<Report> createInvoiceList(InvoiceList which, const CetakContextPtr &ctx)
{
    std::shared_ptr<Report> report = createReport(layoutOf(which));
    if (!report)
        return report;
    auto list = std::make_shared<ListState>(ListState{which, ctx, {}, {}, {}});
    Report *r = report.get();
    report->onReportStart = [r, list] { reportStart(*r, *list); };
    report->setFormatHandler(QStringLiteral("Detail"), [r, list] { detailFormat(*r, *list); });
    return report;
}

}  // namespace ReportServer
