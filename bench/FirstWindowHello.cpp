// The baselines of FirstWindowStartBench: the least a Qt Widgets program does
// to show one window painted (a Qt hello world), and to open the program's
// encrypted database with its key before, written as directly as it goes.
//
//   FirstWindowHello [<database file>]     (its key in ZEMBRA_HELLO_KEY)
//
// With a file, opens it with sqlite3_open_v2 and sqlite3_key and reads its
// schema (which derives the key); a file that does not open ends the program
// with exit code 1. Then shows a maximised main window with one label and
// ends once the window has been painted for the first time, after writing
// "first window painted" on its standard output (exit code 0).

#include <sqlcipher/sqlite3.h>

#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QLabel>
#include <QMainWindow>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

namespace {

class Window : public QMainWindow {
protected:
    bool event(QEvent *e) override
    {
        if (e->type() == QEvent::Paint && !painted_) {
            painted_ = true;
            QTimer::singleShot(0, [] {
                std::fputs("first window painted\n", stdout);
                std::fflush(nullptr);
                std::_Exit(0);
            });
        }
        return QMainWindow::event(e);
    }

private:
    bool painted_ = false;
};

}  // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    sqlite3 *db = nullptr;
    if (argc > 1) {
        const QByteArray key = qgetenv("ZEMBRA_HELLO_KEY");
        if (sqlite3_open_v2(QFile::encodeName(QString::fromLocal8Bit(argv[1])).constData(), &db,
                            SQLITE_OPEN_READWRITE, nullptr)
                != SQLITE_OK
            || sqlite3_key(db, key.constData(), key.size()) != SQLITE_OK
            || sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr) != SQLITE_OK)
            return 1;
    }
    Window w;
    w.setWindowTitle(QStringLiteral("Hello"));
    w.setCentralWidget(new QLabel(QStringLiteral("Hello, world")));
    w.showMaximized();
    const int rc = app.exec();
    sqlite3_close(db);
    return rc;
}
