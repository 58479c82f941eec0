#include "UI/shell/frmLogo.h"

#include "UI/forms/FittedText.h"
#include "UI/forms/Pictures.h"

frmLogo::frmLogo() : Form(QStringLiteral("frmLogo"))
{
    design_.mdiChild = true;
    design_.border = Forms::Border::None;
    design_.controlBox = false;
    design_.enabled = false;  // it takes no input
    design_.width = FittedText::kLogoWidth;
    design_.height = 5160;
    design_.backColor = Qt::white;
}

void frmLogo::build(Forms::FormWindow *me)
{
    const QColor ink(0, 66, 254);

    Image1 = new Forms::PictureBox(me);
    Forms::place(Image1, 2115, 495, 4530, 2790);
    Image1->setPicture(Pictures::emblem(Pictures::logoEmblemSize()));

    auto label = [&](const FittedText::Line &line) {
        auto *l = new QLabel(line.text, me);
        l->setAlignment(Qt::AlignCenter);
        l->setAttribute(Qt::WA_TranslucentBackground);
        Forms::setForeColor(l, ink);
        Forms::place(l, 0, line.top, FittedText::kLogoWidth, line.height);
        // A line wider than the window is made smaller until it ends well
        // inside it: a window centred over the logo (CenterForm places it 100
        // twips left of the middle) then hides the line whole, leaving no
        // sliver of a letter beside it.
        const int room = l->width() - 2 * Platform::twipsToPixels(FittedText::kLogoTextInset);
        l->setFont(FittedText::fitted(line.text, line.font, room));
        return l;
    };
    const std::vector<FittedText::Line> &lines = FittedText::logoLines();
    lblTitle = label(lines[0]);
    lblVersion = label(lines[1]);
    lblRights = label(lines[2]);
}
