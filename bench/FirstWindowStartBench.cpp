// The program started as a process until its first window is painted,
// against a small Qt Widgets program (FirstWindowHello) showing and painting
// one window, in the same run in alternating pairs, on the offscreen
// platform.
//
//   FirstWindowStartBench [Google Benchmark flags]
//
//   FirstWindowStart/0  project: the program (ZembraPPNKOVAQEL beside this
//                       benchmark) started with ZEMBRA_EXIT_WHEN_PAINTED, on
//                       a fresh database registered as its data source by
//                       the project's own fixture, until it ends after
//                       painting its main window.
//                       baseline: FirstWindowHello without a file (a Qt hello
//                       world), until it ends after painting its window.
//                       The program opens no database before its first
//                       window (the login does), so this is the same work.
//   FirstWindowStart/1  the same against FirstWindowHello opening the same
//                       file with its key first (the key derivation), for
//                       the program's later start work.
//
// Each side is timed from the start of the process to its end (wall time);
// the database and its settings are made once before the timing. A side that
// does not end with "first window painted" on its standard output stops the
// benchmark. At the end the pair ratios project/baseline are printed (goal
// for /0: within 1.3).

#include "BenchSupport.h"

#include "TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>

#include <benchmark/benchmark.h>

#include <stdexcept>
#include <string>

namespace {

using namespace BenchSupport;

// Runs `program` with `args` in `env` to its end; the wall seconds.
double run(const QString &program, const QStringList &args, const QProcessEnvironment &env)
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::SeparateChannels);
    const Start t0;
    p.start(program, args);
    if (!p.waitForStarted(30000) || !p.waitForFinished(60000))
        throw std::runtime_error("the process did not run to its end: " + program.toStdString());
    const double seconds = since(t0.wall);
    const QByteArray out = p.readAllStandardOutput();
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0 || !out.contains("first window painted"))
        throw std::runtime_error("no first window painted by " + program.toStdString() + ": "
                                 + p.readAllStandardError().left(400).toStdString());
    return seconds;
}

std::string key(bool withDatabase) { return withDatabase ? "FirstWindowStart/1" : "FirstWindowStart/0"; }

void FirstWindowStart(benchmark::State &state)
{
    try {
        TestSupport::FreshDatabase db;
        // The program reads its data sources from the settings folder.
        const QString registry = QDir(db.settingsFolder()).filePath(QStringLiteral("registry.ini"));
        QFile::remove(registry);
        if (!QFile::copy(db.registryFile(), registry))
            throw std::runtime_error("cannot put the data source into the settings folder");
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("ZEMBRA_CONFIG_DIR"), db.settingsFolder());
        env.insert(QStringLiteral("ZEMBRA_EXIT_WHEN_PAINTED"), QStringLiteral("1"));
        QProcessEnvironment helloEnv = env;
        helloEnv.insert(QStringLiteral("ZEMBRA_HELLO_KEY"), db.key());
        const QString bin = QCoreApplication::applicationDirPath();
        const QString program = bin + QStringLiteral("/ZembraPPNKOVAQEL");
        const QString hello = bin + QStringLiteral("/FirstWindowHello");
        const bool withDatabase = state.range(0) == 1;
        const QStringList helloArgs = withDatabase ? QStringList{db.databasePath()} : QStringList{};
        // One start of each untimed, so that both find the files in the cache.
        run(program, {}, env);
        run(hello, helloArgs, helloEnv);
        alternate(
            state, key(withDatabase), [&] { return run(program, {}, env); },
            [&] { return run(hello, helloArgs, helloEnv); });
    } catch (const std::exception &e) {
        state.SkipWithError(e.what());
    }
}

}  // namespace

int main(int argc, char **argv)
{
    return runMain(
        argc, argv, [](const char *) { return Option::NotOurs; },
        [] { benchmark::RegisterBenchmark("FirstWindowStart", &FirstWindowStart)->Arg(0)->Arg(1)->Apply(paired); },
        [] {
            printPairs(key(false), "(goal: within 1.3)", "program started to first window painted/Qt hello world");
            printPairs(key(true), "", "program started to first window painted/Qt hello world opening the database");
        });
}
