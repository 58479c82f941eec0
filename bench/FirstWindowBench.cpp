// The program's first window painted against a Qt hello world painted, in
// the same run in alternating pairs, on the offscreen platform with the
// program's fonts and a fresh encrypted database registered as the
// program's data source by the project's own fixture.
//
//   FirstWindowBench [Google Benchmark flags]
//
//   FirstWindow  project: frmMenuDASK::Start (the checks, the strip, the
//                logo and the main window shown maximised) and the main
//                window painted whole (QWidget::grab), then shut down
//                untimed.
//                baseline: a QLabel "Hello, world" shown and painted whole
//                (QWidget::grab), then deleted untimed.
//
// Only the work above is timed (manual timing). With ZEMBRA_GRAB_DIR set,
// the project's painted window is also written there as first-window.png. Events queued by the start
// (its first activation) are run untimed after each project iteration. At
// the end the pair ratios project/baseline are printed.

#include "BenchSupport.h"

#include "Platform/DialogTexts.h"
#include "Platform/Fonts.h"
#include "Platform/MessageService.h"
#include "TestSupport.h"
#include "UI/forms/Forms.h"
#include "UI/shell/frmMenuDASK.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QMainWindow>
#include <QPixmap>

#include <benchmark/benchmark.h>

#include <memory>
#include <stdexcept>

namespace {

using namespace BenchSupport;

void pumpEvents()
{
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
}

void FirstWindow(benchmark::State &state)
{
    try {
        TestSupport::FreshDatabase db;
        Platform::ScopedScriptedMessages msgs;
        const auto project = [&] {
            frmMenuDASK::shutdown();
            Forms::resetEnded();
            pumpEvents();
            const Start t0;
            frmMenuDASK &main = frmMenuDASK::instance();
            main.Start();
            if (!main.window() || !main.window()->isVisible())
                throw std::runtime_error("the main window was not shown");
            const QPixmap painted = main.window()->grab();
            const double seconds = since(t0.wall);
            if (painted.isNull())
                throw std::runtime_error("the main window was not painted");
            if (const QByteArray out = qgetenv("ZEMBRA_GRAB_DIR"); !out.isEmpty())
                painted.save(QDir(QString::fromLocal8Bit(out)).filePath(QStringLiteral("first-window.png")));
            pumpEvents();
            frmMenuDASK::shutdown();
            Forms::resetEnded();
            pumpEvents();
            return seconds;
        };
        const auto baseline = [&] {
            const Start t0;
            auto label = std::make_unique<QLabel>(QStringLiteral("Hello, world"));
            label->show();
            const QPixmap painted = label->grab();
            const double seconds = since(t0.wall);
            if (painted.isNull())
                throw std::runtime_error("the label was not painted");
            label.reset();
            pumpEvents();
            return seconds;
        };
        alternate(state, "FirstWindow", project, baseline);
    } catch (const std::exception &e) {
        state.SkipWithError(e.what());
    }
}

}  // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Platform::installFonts();
    Platform::installDialogTexts();  // as the program sets up its windows
    return runMain(
        argc, argv, [](const char *) { return Option::NotOurs; },
        [] { benchmark::RegisterBenchmark("FirstWindow", &FirstWindow)->Apply(paired); },
        [] { printPairs("FirstWindow", "", "first window painted/Qt hello world painted"); });
}
