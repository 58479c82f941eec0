// PackageReader: opens a tax-office package and writes its plain text to
// standard output, so that a support person can check what a package holds.
//
//   PackageReader PACKAGE-FILE
//
// The password is derived from the file's name, as the package writer
// derives it; a file renamed since it was written therefore cannot be read.
// What the envelope gives is checked before anything is written: a text
// that is no well-formed package, or one whose taxpayer number, period or
// correction differs from what the file name gives, is refused (the
// envelope has no check value of its own, so a damaged one can decrypt to
// garbage). The plain text goes to standard output as UTF-8 with the
// package's CR LF line ends; failures go to standard error with exit
// status 1.

#include "Platform/crypto/EncryptedData.h"
#include "core/interchange/Package.h"
#include "core/interchange/PackageCheck.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <cstdio>
#include <exception>

namespace {

int fail(const QString &text)
{
    std::fprintf(stderr, "PackageReader: %s\n", text.toUtf8().constData());
    return 1;
}

}  // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 2)
        return fail(QStringLiteral("usage: PackageReader PACKAGE-FILE"));

    QFile file(args.at(1));
    if (!file.open(QIODevice::ReadOnly))
        return fail(file.fileName() + QStringLiteral(": ") + file.errorString());
    const QByteArray base64 = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return fail(file.fileName() + QStringLiteral(": ") + file.errorString());

    // The writer derives the password from the full name it writes to; only
    // the name's last characters take part, so the folder does not matter.
    const QString name = QFileInfo(file.fileName()).fileName();
    const std::optional<Platform::ReturnKey> named = Core::package::namedReturn(name);
    if (!named)
        return fail(file.fileName() + QStringLiteral(": the name is not the name of a package"));
    const QString password = Core::package::password(name);
    if (password.isEmpty())
        return fail(file.fileName() + QStringLiteral(": the password of the name cannot be derived"));
    try {
        const QString plain = Platform::crypto::decrypt(base64, password);
        const QString fault = Core::package::plainTextFault(plain, *named);
        if (!fault.isEmpty())
            return fail(file.fileName() + QStringLiteral(": not a well-formed package of the return its name names (")
                        + fault + QStringLiteral("); the package is damaged or was renamed"));
        const QByteArray text = plain.toUtf8();
        if (std::fwrite(text.constData(), 1, static_cast<size_t>(text.size()), stdout) != static_cast<size_t>(text.size())
            || std::fflush(stdout) != 0)
            return fail(QStringLiteral("standard output cannot be written"));
    } catch (const std::exception &e) {
        return fail(file.fileName() + QStringLiteral(": ") + QString::fromUtf8(e.what()));
    }
    return 0;
}
