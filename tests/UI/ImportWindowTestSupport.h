#pragma once

// What the tests of the two import windows share: the window shown after
// signing in, its open dialog answered by the test (which notes the title and
// the filters it was given), a file of given bytes chosen through it, and a
// list's column read back.

#include "UITestSupport.h"

#include <QFile>
#include <QFileDialog>
#include <QTreeWidget>

#include <functional>
#include <optional>

namespace ImportWindowTest {

template <class Window>
class ImportTest : public UITest::ShellTest {
protected:
    // The chosen files' names in the test's folder, "%1" their running number.
    explicit ImportTest(QString fileName) : fileName_(std::move(fileName)) {}

    // Signed in and the window shown; its open dialog gives `answer`.
    Window &open()
    {
        EXPECT_TRUE(logIn());
        mdlLIRNQEL::gNPWP = UITest::kTaxpayer;
        Window &f = Window::instance();
        f.runOpenDialog = [this](QFileDialog &d) -> std::optional<QString> {
            dialogTitle = d.windowTitle();
            dialogFilters = d.nameFilters();
            return answer;
        };
        f.Show();
        UITest::pump();
        return f;
    }
    // Chooses a file of these bytes.
    void choose(Window &f, const QByteArray &bytes)
    {
        const QString path = db->path(fileName_.arg(++files_));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();
        answer = path;
        click(f.cmdSearch);
    }
    // Chooses a file of these bytes and clicks `during` while the file is
    // read: the click is made once the open dialog has closed and waits until
    // the read lets events through.
    void chooseAndClickWhileRead(Window &f, const QByteArray &bytes, QWidget *during)
    {
        const auto answered = f.runOpenDialog;
        f.runOpenDialog = [answered, target = QPointer<QWidget>(during)](QFileDialog &d) {
            const std::optional<QString> chosen = answered(d);
            if (target)
                UITest::queueClick(target);
            return chosen;
        };
        choose(f, bytes);
        f.runOpenDialog = answered;
    }
    static QStringList column(const QTreeWidget *list, int c)
    {
        QStringList out;
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            out << list->topLevelItem(i)->text(c);
        return out;
    }
    // Clicks `button` with the program's own message boxes in place of the
    // scripted ones; for each box shown, what the clerk read while it was
    // up: "<the box's text> | <column `validColumn` of lvValid> | <the line
    // numbers in lvInvalid>", each list's texts joined by ",", then " | "
    // and what `more` reads, if given.
    QStringList clickWithRealBoxes(Window &f, QAbstractButton *button, int validColumn,
                                   const std::function<QString()> &more = {})
    {
        UITest::RealMessageBoxes boxes;
        QStringList seen;
        boxes.whileShown([&] {
            QStringList parts{boxes.texts().back(), column(f.lvValid, validColumn).join(QLatin1Char(',')),
                              column(f.lvInvalid, 1).join(QLatin1Char(','))};
            if (more)
                parts << more();
            seen << parts.join(QStringLiteral(" | "));
        });
        click(button);
        return seen;
    }

    // The open dialog's answer: a name, an empty name, or nothing (Cancel).
    std::optional<QString> answer;
    QString dialogTitle;
    QStringList dialogFilters;

private:
    QString fileName_;
    int files_ = 0;
};

}  // namespace ImportWindowTest
