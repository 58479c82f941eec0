// The writer of the package kill test (test_packagekill.cpp): writes the
// package of the return 3/2007, correction 0, of kTaxpayer to the target
// again and again until it is killed, with the build stamps "00000001" and
// "00000002" in turn, and acknowledges each package once it is written
// ("n\n" on standard output, unbuffered).
//
//   PackageKillWriter DATABASE TARGET     (the database password on standard input)

#include "CLibKOVAQEL/ClsKOVAQEL.h"
#include "Platform/DataAccess.h"
#include "Platform/MessageService.h"
#include "core/interchange/Package.h"

#include <QString>

#include <iostream>
#include <string>
#include <unistd.h>

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::cerr << "usage: PackageKillWriter DATABASE TARGET\n";
        return 2;
    }
    std::string key;
    std::getline(std::cin, key);
    const Platform::ScopedScriptedMessages messages;
    const Platform::ConnectionPtr con = Platform::Connection::create();
    con->OpenFile(QString::fromLocal8Bit(argv[1]), QString::fromStdString(key));
    ClsKOVAQEL lib;
    const QString target = QString::fromLocal8Bit(argv[2]);
    for (long n = 1;; ++n) {
        const QString stamp = n % 2 ? QStringLiteral("00000001") : QStringLiteral("00000002");
        if (!Core::package::write(con, lib, QStringLiteral("012345678901234"), {3, 2007, 0}, target, stamp).ok()) {
            std::cerr << "not written\n";
            return 1;
        }
        const std::string line = std::to_string(n) + "\n";
        if (::write(STDOUT_FILENO, line.data(), line.size()) != static_cast<ssize_t>(line.size()))
            return 1;
    }
}
