// CreateDatabaseKOVA: makes a new, empty database file for the program,
// encrypted with the installation's database password, with one login
// account.

#include "Platform/ComError.h"
#include "DatabaseSetup.h"
#include "Platform/Installation.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <exception>
#include <iostream>
#include <string>
#include <sys/stat.h>

namespace {

// Converts to the local 8-bit encoding and flushes at once, so the message is written before main
// returns its exit code.
void printErr(const QString &text)
{
    std::fputs(text.toLocal8Bit().constData(), stderr);
    std::fputs("\n", stderr);
    std::fflush(stderr);
}

void printOut(const QString &text)
{
    std::fputs(text.toLocal8Bit().constData(), stdout);
    std::fputs("\n", stdout);
    std::fflush(stdout);
}

// Uses lstat, so a symbolic link at the path counts as taken even when its target is missing.
bool pathExists(const QString &path)
{
    struct stat st;
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0;
}

// One line from standard input, without its line end; false at end of input.
bool readPasswordLine(QString &password)
{
    std::string line;
    if (!std::getline(std::cin, line))
        return false;
    // A line that ends in CR LF would otherwise keep the CR as the password's last character.
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    password = QString::fromLocal8Bit(line.data(), static_cast<qsizetype>(line.size()));
    return true;
}

}  // namespace

int main(int argc, char **argv)
{
    // The application object must exist before the parser processes its arguments.
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("CreateDatabaseKOVA"));
    const QString name = QCoreApplication::applicationName();

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Creates a new database file with its tables, reference rows and one login account, encrypted with "
        "the installation's database password (a random one is made and stored when none is set).\n"
        "Without --user and --password the account \"admin\" gets a random password, shown once."));
    parser.addHelpOption();
    const QCommandLineOption databaseOption(
        QStringLiteral("database"),
        QStringLiteral("The new database file (default: %1). An existing file is never replaced.")
            .arg(Platform::defaultDatabasePath()),
        QStringLiteral("path"), Platform::defaultDatabasePath());
    const QCommandLineOption userOption(QStringLiteral("user"), QStringLiteral("User name of the login account."),
                                        QStringLiteral("name"));
    const QCommandLineOption passwordOption(
        QStringLiteral("password"),
        QStringLiteral("Password of the login account; \"-\" reads it as one line from standard input."),
        QStringLiteral("password"));
    parser.addOption(databaseOption);
    parser.addOption(userOption);
    parser.addOption(passwordOption);
    // With --help or an unknown option, QCommandLineParser prints a message and ends the program
    // here.
    parser.process(app);

    if (!parser.positionalArguments().isEmpty()) {
        printErr(QStringLiteral("%1: unexpected argument \"%2\"; see --help.")
                     .arg(name, parser.positionalArguments().constFirst()));
        return 1;
    }
    const bool hasUser = parser.isSet(userOption);
    const bool hasPassword = parser.isSet(passwordOption);
    // With only one of the two given, the account could not be made, so the tool stops before
    // doing anything.
    if (hasUser != hasPassword) {
        printErr(QStringLiteral("%1: give both --user and --password, or neither.").arg(name));
        return 1;
    }

    // With neither option, the account is "admin" and its password is generated after the database
    // key has been obtained.
    QString userName = QStringLiteral("admin");
    QString password;
    bool generated = false;
    if (hasUser) {
        userName = parser.value(userOption);
        password = parser.value(passwordOption);
        // The value "-" always means standard input, so the password "-" itself cannot be given on
        // the command line. Only end of input fails here; an empty line yields an empty password,
        // which is refused below.
        if (password == QLatin1String("-") && !readPasswordLine(password)) {
            printErr(QStringLiteral("%1: no password on standard input.").arg(name));
            return 1;
        }
        if (userName.isEmpty() || password.isEmpty()) {
            printErr(QStringLiteral("%1: the user name and the password must not be empty.").arg(name));
            return 1;
        }
    }

    // Made absolute once, so the check, the messages and createDatabase all use the same full
    // path.
    const QString path = QFileInfo(parser.value(databaseOption)).absoluteFilePath();
    // Refusing here means the installation password is not touched when the file exists;
    // createDatabase repeats the check and never replaces a file at the moving step either.
    if (pathExists(path)) {
        printErr(QStringLiteral("%1: the database file %2 exists already; it was left as it is.").arg(name, path));
        return 1;
    }

    try {
        // If obtaining the key throws, no account password has been generated yet and nothing is
        // printed.
        const QString key = Platform::Installation::ensureDatabasePassword();
        if (!hasUser) {
            password = Platform::randomSecret(9);
            generated = true;
        }
        DatabaseSetup::createDatabase(path, key, userName, password);
    } catch (const Platform::ComError &e) {
        printErr(QStringLiteral("%1: %2").arg(name, e.description()));
        return 1;
    } catch (const std::exception &e) {
        printErr(QStringLiteral("%1: %2").arg(name, Platform::errorDescription(e)));
        return 1;
    }

    printOut(QStringLiteral("Database file created: %1").arg(path));
    // The generated password is printed only after the file has been created; a password given by
    // the user is never printed.
    if (generated) {
        printOut(QStringLiteral("Login account created: user \"%1\", password \"%2\"").arg(userName, password));
        printOut(QStringLiteral("Change this password after the first login."));
    }
    return 0;
}
