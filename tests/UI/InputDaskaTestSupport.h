#pragma once

// What the tests of the invoice entry dialog share: a signed-in program on
// a fresh database with a fixed clock (20 March 2007), a known counterparty,
// invoice rows on file, the dialog shown through its entry point and driven
// while it is open, and the rows read back on a connection of the test's own
// (so that only committed rows count).

#include "UITestSupport.h"

#include "CLibKOVAQEL/ClsKOVAQEL.h"
#include "UI/entry/frmInputDASKA.h"

#include <QTimer>

namespace InputDaskaTest {

using UITest::pump;
namespace mb = Platform::mb;

inline const QString kOwn = QStringLiteral("123456782012000");
inline const QString kPartner = QStringLiteral("240012341034000");
inline const QString kPartnerShown = QStringLiteral("24.001.234.1-034.000");
inline const QString kUnknown = QStringLiteral("240015001000000");  // valid, not on file

// An invoice row on file, by default a standard invoice of March 2007.
struct Row {
    QString branch = QStringLiteral("000");
    QString serial = QStringLiteral("0700000009");
    int kind = 1;
    QString code = QStringLiteral("010");
    QString replaced;  // NoFPDiganti, empty for Null
    int month = 3, year = 2007, corr = 0;
    QDate date = QDate(2007, 3, 10);
    long long dpp = 1000000, ppn = 100000;
    int flagSN = 0;
    QString partner = kPartner;

    // The key the invoice list hands over.
    QString key() const
    {
        const bool numbered = kind == 1 || kind == 4 || kind == 41 || kind == 5 || kind == 51;
        return (numbered ? branch + serial : serial) + QLatin1Char(';') + QString::number(kind) + QLatin1Char(';')
               + partner;
    }
};

class Fixture : public UITest::ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        ASSERT_TRUE(logIn());
        Platform::Regional::setClock(QDateTime(QDate(2007, 3, 20), QTime(9, 0)));
        mdlLIRNQEL::gNPWP = kOwn;
        mdlLIRNQEL::gOptNomor = 0;
        mdlLIRNQEL::gOptKPS = 0;
        con->Execute(QStringLiteral("INSERT INTO PARTNER_INFO (NPWP_PARTNER, NAMA_WP_PARTNER) VALUES (?, ?)"),
                     {kPartner, QStringLiteral("PT Mitra")});
    }

    static Core::entry::HandOver newEntry(int corr = 0, const QDate &month = QDate(2007, 3, 1))
    {
        return Core::entry::HandOver{month, corr, Core::entry::kNewEntryKey};
    }
    static Core::entry::HandOver edit(const Row &r, int corr)
    {
        return Core::entry::HandOver{QDate(r.year, r.month, 1), corr, r.key()};
    }

    // Shows the dialog through its entry point, runs `body` while it is
    // open, then closes it with "&Keluar" unless the body has closed it.
    void enter(const Core::entry::HandOver &h, const std::function<void(frmInputDASKA &)> &body)
    {
        whenModal<frmInputDASKA>(frmInputDASKA::instance(), body, [this](frmInputDASKA &d) { click(d.cmdClose); },
                                 [&] { frmInputDASKA::Enter(h); });
    }
    // Runs `body` on a dialog that opens while `trigger` runs (a nested
    // modal dialog), closing it through its close box unless the body has;
    // a dialog that does not open is a failure.
    template <class Dialog>
    void whileOpen(Dialog &dialog, const std::function<void(Dialog &)> &body, const std::function<void()> &trigger)
    {
        const bool opened = whenModal<Dialog>(
            dialog, body,
            [](Dialog &d) {
                d.frame()->close();
                pump();
            },
            trigger);
        EXPECT_TRUE(opened) << dialog.name().toStdString() << " did not open";
        if (QWidget *w = frmInputDASKA::instance().frame())
            UITest::activate(w);
    }
    // Runs `body` on `dialog` once its modal loop runs, the dialog opened
    // while `open` runs, then `close` unless the body has closed it. Gives
    // whether the dialog opened. The step waits for the loop by events, not
    // by time: it is posted again at each pass of an event loop until the
    // dialog is modal (a dialog that opens only after some events, such as a
    // check run by a focus change, still finds it), and it goes with `open`'s
    // end, so that none is left to act on a later window.
    template <class Dialog>
    static bool whenModal(Dialog &dialog, const std::function<void(Dialog &)> &body,
                          const std::function<void(Dialog &)> &close, const std::function<void()> &open)
    {
        bool ran = false;
        QObject scope;
        std::function<void()> step = [&] {
            if (!dialog.isModal()) {
                QTimer::singleShot(0, &scope, step);
                return;
            }
            ran = true;
            UITest::activate(dialog.frame());
            body(dialog);
            if (dialog.isLoaded())
                close(dialog);
        };
        QTimer::singleShot(0, &scope, step);
        open();
        return ran;
    }

    // Enters a control and types, as the user does.
    static void type(frmInputDASKA &d, QWidget *w, const QString &text)
    {
        d.SetFocus(w);
        QTest::keyClicks(w, text);
        pump(1);
    }
    static void typeBox(frmInputDASKA &d, int box, const QString &text)
    {
        type(d, d.txtInput[static_cast<std::size_t>(box)], text);
    }
    // Leaves the focused control for another one (its check runs). Focus
    // events, and so the check, reach only the active window: the dialog is
    // made active first.
    static void leaveTo(frmInputDASKA &d, QWidget *w)
    {
        if (d.frame() && !d.frame()->isActiveWindow())
            UITest::activate(d.frame());
        d.SetFocus(w);
        pump(1);
    }
    static QString box(frmInputDASKA &d, int i) { return d.txtInput[static_cast<std::size_t>(i)]->text(); }

    // The parts of an invoice that every kind shares: attachment 2, invoice
    // code 01, the counterparty on file.
    void typeHeader(frmInputDASKA &d, const QString &kind)
    {
        typeBox(d, Core::entry::BoxAttachment, QStringLiteral("2"));
        typeBox(d, Core::entry::BoxInvoiceCode, QStringLiteral("1"));
        typeBox(d, Core::entry::BoxKind, kind);
        type(d, d.MENPWP, kPartner);
        leaveTo(d, d.dtTglFktr);
    }

    // A DPP typed, the focus gone on to the PPnBM box.
    static void typeDpp(frmInputDASKA &d, const QString &dpp)
    {
        typeBox(d, Core::entry::BoxDPP, dpp);
        leaveTo(d, d.txtInput[Core::entry::BoxPPnBM]);
    }

    void add(const Row &r)
    {
        TestSupport::InvoiceRow()
            .NPWP(kOwn).NPWP_PARTNER(r.partner).Nama_Partner(QStringLiteral("PT Mitra")).KodeCabang(r.branch)
            .NoSeriFaktur(r.serial).TglFaktur(r.date)
            .NoFPDiganti(r.replaced.isEmpty() ? QVariant() : QVariant(r.replaced))
            .JnsLamp(2).JnsTransaksi(0).KodeJnsFaktur(r.code).JnsDokumen(r.kind).period(r.month, r.year, r.corr)
            .TglSetorPPN(QStringLiteral("15/04/2007")).JmlDPP(r.dpp).JmlPPN(r.ppn).JmlPPnBM(0).FlagSN(r.flagSN)
            .insert(con);
    }

    // Rows on the test's own connection: committed ones only.
    Platform::RecordsetPtr committed(const QString &where, const Platform::Params &params = {})
    {
        auto rs = Platform::Recordset::create();
        rs->Open(QStringLiteral("SELECT * FROM DAT_FAKTUR WHERE ") + where + QStringLiteral(" ORDER BY rowid"), con,
                 params);
        return rs;
    }
    long committedCount(const QString &where, const Platform::Params &params = {})
    {
        return committed(where, params)->RecordCount();
    }
    // Rows as the dialog's connection sees them, its open work included.
    long visibleCount(const QString &where, const Platform::Params &params = {})
    {
        auto rs = Platform::Recordset::create();
        rs->Open(QStringLiteral("SELECT * FROM DAT_FAKTUR WHERE ") + where, mdlLIRNQEL::gCon, params);
        return rs->RecordCount();
    }
    QString counter()
    {
        auto rs = Platform::Recordset::create();
        rs->Open(QStringLiteral("SELECT NoFktr FROM SETTING_FAKTUR"), con);
        return rs->Fields(0).toString();
    }
};

}  // namespace InputDaskaTest
