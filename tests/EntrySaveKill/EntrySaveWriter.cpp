// The writer of the entry-save kill test (test_entrysavekill.cpp): saves
// entries through the entry dialog's store until it is killed, and
// acknowledges each save once it has returned Done.
//
//   EntrySaveWriter DATABASE      (the database password on standard input)
//
// Each round saves two new entries of the period 1/2024, each in a unit of
// work of its own (beginWork, openNew, save), under automatic numbering:
// a standard invoice in correction 0 with the next serial, then in
// correction 2 a replacement of it with the serial after, dated in
// February: row update, running number, supersede of the invoice and insert
// of the replacement's own-period row in one save. After each save its
// serial is written to standard output ("n\n", unbuffered). The serials go
// on from the running number in the database.

#include "CLibKOVAQEL/ClsKOVAQEL.h"
#include "Platform/ComError.h"
#include "Platform/DataAccess.h"
#include "Platform/Transaction.h"
#include "core/entry/EntryStore.h"
#include "core/lists/InvoiceNumber.h"
#include "ValidEntry.h"

#include <QString>

#include <cstdio>
#include <iostream>
#include <string>
#include <unistd.h>

namespace {

using namespace Core::entry;

const QString kTaxpayer = QStringLiteral("099999999999000");
const QString kPartner = QStringLiteral("021234567890000");

bool acknowledge(const QString &serial)
{
    const QByteArray line = serial.toLatin1() + '\n';
    for (qsizetype done = 0; done < line.size();) {
        const ssize_t w = ::write(STDOUT_FILENO, line.constData() + done, static_cast<size_t>(line.size() - done));
        if (w <= 0)
            return false;
        done += w;
    }
    return true;
}

// Saves a new entry of correction `corr`: a standard invoice, or with
// `replaced` a replacement of the invoice of that serial. Gives the serial
// saved; empty after a failure (told on standard error).
QString saveEntry(const Platform::ConnectionPtr &con, ClsKOVAQEL &lib, int corr, const QString &replaced)
{
    const std::unique_ptr<Platform::Transaction> work = beginWork(con);
    const Opened opened = openNew(con, lib, kTaxpayer, {1, 2024, corr});
    EntryValues v = TestSupport::validEntry({kTaxpayer, 1, 2024, corr, QStringLiteral("PT Uji Penyimpanan Faktur"),
                                             kPartner, Core::invoiceNumber::next(con, lib).valueOr(QString()),
                                             QDate(2024, 1, 15), QDate(2024, 2, 7)});
    v.rowId = opened.value.value_or(FakturRow()).rowId;
    if (!replaced.isEmpty()) {
        v = TestSupport::asReplacement(v, QStringLiteral("010000") + v.yearDigits + replaced);
        v.invoiceDate = QDate(2024, 2, 5);
    }
    const Platform::Result<Invoice> invoice = invoiceOf(v);
    const Saved saved =
        opened.value.has_value() && !v.serial.isEmpty() && invoice.ok() ? save(con, lib, *invoice, work.get()) : Saved{};
    if (saved.state != Saved::Done) {
        const QString notOpened = opened.value.has_value() ? QString() : opened.told.front().text;
        std::fprintf(stderr, "EntrySaveWriter: not saved: %s %s\n", notOpened.toLocal8Bit().constData(),
                     saved.failure.text.toLocal8Bit().constData());
        return QString();
    }
    return v.serial;
}

}  // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: EntrySaveWriter DATABASE (password on standard input)\n");
        return 2;
    }
    std::string key;
    std::getline(std::cin, key);
    try {
        Platform::ConnectionPtr con = Platform::Connection::create();
        con->OpenFile(QString::fromLocal8Bit(argv[1]), QString::fromStdString(key));
        ClsKOVAQEL lib;
        for (;;) {
            const QString invoice = saveEntry(con, lib, 0, QString());
            if (invoice.isEmpty() || !acknowledge(invoice))
                return 1;
            const QString replacement = saveEntry(con, lib, 2, invoice);
            if (replacement.isEmpty() || !acknowledge(replacement))
                return 1;
        }
    } catch (const Platform::ComError &e) {
        std::fprintf(stderr, "EntrySaveWriter: %s\n", e.description().toLocal8Bit().constData());
        return 1;
    }
}
