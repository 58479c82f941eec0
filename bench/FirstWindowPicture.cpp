// The picture baseline of FirstWindowStartBench: the cheapest way to show the
// pixels of the program's first window, a top-level label holding the
// program's own screenshot of that window.
//
//   FirstWindowPicture <PNG file>
//
// Loads the file into a QPixmap, shows it in a top-level QLabel of its size
// and ends once the label has been painted for the first time, after writing
// "first window painted" on its standard output (exit code 0); a file that
// does not load ends the program with exit code 1.

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QPixmap>
#include <QString>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

namespace {

class Picture : public QLabel {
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
        return QLabel::event(e);
    }

private:
    bool painted_ = false;
};

}  // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc < 2)
        return 1;
    const QPixmap picture(QString::fromLocal8Bit(argv[1]));
    if (picture.isNull())
        return 1;
    Picture label;
    label.setPixmap(picture);
    label.resize(picture.size());
    label.show();
    return app.exec();
}
