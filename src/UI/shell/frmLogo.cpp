#include "UI/shell/frmLogo.h"

#include "UI/forms/Pictures.h"
#include "Platform/Twips.h"

#include <QFontMetrics>

namespace {

// How far inside the window's edges the logo's lines end at the most (twips).
constexpr double kTextInset = 300;

}  // namespace

frmLogo::frmLogo() : Form(QStringLiteral("frmLogo"))
{
    design_.mdiChild = true;
    design_.border = Forms::Border::None;
    design_.controlBox = false;
    design_.enabled = false;  // it takes no input
    design_.width = 8820;
    design_.height = 5160;
    design_.backColor = Qt::white;
}

void frmLogo::build(Forms::FormWindow *me)
{
    const QColor ink(0, 66, 254);

    Image1 = new Forms::PictureBox(me);
    Forms::place(Image1, 2115, 495, 4530, 2790);
    Image1->setPicture(Pictures::emblem(Pictures::logoEmblemSize()));

    auto label = [&](const QString &text, const QFont &font, double top, double height) {
        auto *l = new QLabel(text, me);
        l->setFont(font);
        l->setAlignment(Qt::AlignCenter);
        l->setAttribute(Qt::WA_TranslucentBackground);
        Forms::setForeColor(l, ink);
        Forms::place(l, 0, top, 8820, height);
        // A line wider than the window is made smaller until it ends well
        // inside it: a window centred over the logo (CenterForm places it 100
        // twips left of the middle) then hides the line whole, leaving no
        // sliver of a letter beside it.
        const int room = l->width() - 2 * Platform::twipsToPixels(kTextInset);
        QFont f = l->font();
        while (f.pointSizeF() > 6 && QFontMetrics(f).horizontalAdvance(text) > room) {
            f.setPointSizeF(f.pointSizeF() - 0.5);
            l->setFont(f);
        }
        return l;
    };
    lblTitle = label(QStringLiteral("Pajak Pertambahan Nilai KOVA QEL"), Forms::font(QStringLiteral("Tahoma"), 24, true),
                     3420, 600);
    lblVersion = label(QStringLiteral("Version 3.0"), Forms::font(QStringLiteral("Tahoma"), 9.75, true, true), 4080, 300);
    lblRights = label(QStringLiteral("Hak Cipta Dilindungi Undang-Undang"),
                      Forms::font(QStringLiteral("Tahoma"), 9.75, true), 4440, 300);
}
