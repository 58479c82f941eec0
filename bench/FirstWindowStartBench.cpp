// The program started as a process until its first window is painted,
// against a small Qt Widgets program (FirstWindowHello) showing and painting
// one window and against the cheapest way to show the same pixels
// (FirstWindowPicture), in the same run in alternating pairs, on the
// offscreen platform.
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
//   FirstWindowStart/2  the same program against FirstWindowPicture: a
//                       top-level label holding the program's own screenshot
//                       of its first window (taken before the timing with
//                       ZEMBRA_GRAB_WHEN_PAINTED), ending after its first
//                       paint: the same pixels without the work of making
//                       them.
//
// Each side is timed from the start of the process to its end (wall time)
// and charged the processor time of the ended process (user and system, from
// getrusage of the children); the database and its settings are made once
// before the timing. A side that does not end with "first window painted" on
// its standard output stops the benchmark. At the end the pair ratios
// project/baseline are printed, of wall and of processor time (a loaded
// machine stretches the wall time of a waiting process, not its processor
// time); goal for /0 and /2: within 1.3.

#include "BenchSupport.h"

#include "TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace BenchSupport;

// User and system seconds of the ended children of this process.
double childrenCpu()
{
    rusage u{};
    getrusage(RUSAGE_CHILDREN, &u);
    auto seconds = [](const timeval &t) { return double(t.tv_sec) + double(t.tv_usec) * 1e-6; };
    return seconds(u.ru_utime) + seconds(u.ru_stime);
}

// Runs `program` with `args` in `env` to its end; the wall seconds. The
// processor seconds of the process are kept under `cpuName` unless it is empty.
double run(const QString &program, const QStringList &args, const QProcessEnvironment &env,
           const std::string &cpuName = {})
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::SeparateChannels);
    const double cpu0 = childrenCpu();
    const Start t0;
    p.start(program, args);
    if (!p.waitForStarted(30000) || !p.waitForFinished(60000))
        throw std::runtime_error("the process did not run to its end: " + program.toStdString());
    const double seconds = since(t0.wall);
    if (!cpuName.empty())
        cpuTimes(cpuName).push_back(childrenCpu() - cpu0);
    const QByteArray out = p.readAllStandardOutput();
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0 || !out.contains("first window painted"))
        throw std::runtime_error("no first window painted by " + program.toStdString() + ": "
                                 + p.readAllStandardError().left(400).toStdString());
    return seconds;
}

std::string key(int variant) { return "FirstWindowStart/" + std::to_string(variant); }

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
        const int variant = int(state.range(0));
        QString baseline = bin + QStringLiteral("/FirstWindowHello");
        QStringList baselineArgs = variant == 1 ? QStringList{db.databasePath()} : QStringList{};
        QTemporaryDir pictureFolder;
        if (variant == 2) {
            // The program's own screenshot of its first window.
            if (!pictureFolder.isValid())
                throw std::runtime_error("no folder for the screenshot");
            const QString picture = pictureFolder.filePath(QStringLiteral("first-window.png"));
            QProcessEnvironment grabEnv = env;
            grabEnv.insert(QStringLiteral("ZEMBRA_GRAB_WHEN_PAINTED"), picture);
            run(program, {}, grabEnv);
            if (!QFile::exists(picture))
                throw std::runtime_error("the program wrote no screenshot of its first window");
            baseline = bin + QStringLiteral("/FirstWindowPicture");
            baselineArgs = QStringList{picture};
        }
        // One start of each untimed, so that both find the files in the cache.
        run(program, {}, env);
        run(baseline, baselineArgs, helloEnv);
        const std::string what = key(variant);
        alternate(
            state, what, [&] { return run(program, {}, env, what + "/project"); },
            [&] { return run(baseline, baselineArgs, helloEnv, what + "/baseline"); });
    } catch (const std::exception &e) {
        state.SkipWithError(e.what());
    }
}

}  // namespace

int main(int argc, char **argv)
{
    return runMain(
        argc, argv, [](const char *) { return Option::NotOurs; },
        [] {
            benchmark::RegisterBenchmark("FirstWindowStart", &FirstWindowStart)->Arg(0)->Arg(1)->Arg(2)->Apply(paired);
        },
        [] {
            const std::string labels[] = {
                "program started to first window painted/Qt hello world",
                "program started to first window painted/Qt hello world opening the database",
                "program started to first window painted/label showing its screenshot",
            };
            const char *notes[] = {"(goal: within 1.3)", "", "(goal: within 1.3)"};
            for (int v = 0; v < 3; ++v) {
                printPairs(key(v), notes[v], labels[v] + ", wall");
                printCpuPairs(key(v), notes[v], labels[v] + ", processor");
            }
        });
}
