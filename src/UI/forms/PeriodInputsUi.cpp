/*
 * Builds the controls that frmPosting, frmSPTNonTrans and frmEksporFile share, placing each one in
 * twips through Forms::place. make, progress and label are free builders.
 * CountForm::buildCountForm combines them, keeps the controls in its QPointer fields, and ties
 * changes of the three period inputs to recount. A subclass implements recount and reports back
 * through showOffer. The correction box's key and change rules live in free functions, so other
 * windows can apply the same rules to their own box. period reads the three inputs back.
 */
#include "UI/forms/PeriodInputsUi.h"

#include "UI/forms/DialogDesign.h"

#include <QRegularExpressionValidator>

namespace PeriodInputsUi {

namespace {

// A label sits 30 twips below `top` and is 255 twips high, so it is centred on a 315-high input at
// that top: 30 + 255 + 30 = 315.
QLabel *label(QWidget *parent, const QFont &font, const QString &caption, double left, double top, double width)
{
    auto *l = new QLabel(caption, parent);
    l->setFont(font);
    Forms::place(l, left, top + 30, width, 255);
    return l;
}

}  // namespace

Inputs make(QWidget *parent, const QFont &font, double left, double colonLeft, const std::array<double, 3> &tops)
{
    const std::array<QString, 3> captions = {QStringLiteral("Masa Pajak"), QStringLiteral("Tahun Pajak"),
                                             QStringLiteral("Pembetulan Ke")};
    for (std::size_t i = 0; i < tops.size(); ++i) {
        // Each caption ends 30 twips before its colon: with left 120 and colonLeft 1800, the
        // caption is 1650 wide.
        label(parent, font, captions[i], left, tops[i], colonLeft - left - 30);
        label(parent, font, QStringLiteral(":"), colonLeft, tops[i], 120);
    }

    const double inputLeft = colonLeft + 180;
    // The correction box starts at "0", the same text correctionChanged puts back when the box is
    // emptied.
    Inputs in{new QComboBox(parent), new QDateEdit(parent), new QLineEdit(QStringLiteral("0"), parent)};
    in.month->setObjectName(QStringLiteral("cboMsPjk"));
    in.month->setFont(font);
    in.month->setEditable(false);
    Forms::place(in.month, inputLeft, tops[0], 1800, 315);

    in.year->setObjectName(QStringLiteral("dtThPjk"));
    in.year->setFont(font);
    in.year->setDisplayFormat(QStringLiteral(" yyyy"));
    in.year->setDateRange(QDate(1601, 1, 1), QDate(9999, 12, 31));
    Forms::place(in.year, inputLeft, tops[1], 1035, 315);

    in.corr->setObjectName(QStringLiteral("txtCorrSeq"));
    in.corr->setFont(font);
    in.corr->setAlignment(Qt::AlignCenter);
    in.corr->setMaxLength(2);
    // The validator is parented to the box, so it is deleted along with the box.
    in.corr->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), in.corr));
    Forms::place(in.corr, inputLeft, tops[2], 495, 315);
    return in;
}

void correctionKeyPress(QLineEdit *corr, int &keyAscii)
{
    // Enter keeps its code and leaves the text unselected.
    if (keyAscii == 13)
        return;  // moves on
    if (keyAscii != 8 && (keyAscii < '0' || keyAscii > '9'))
        keyAscii = 0;
    // The key typed replaces the whole text.
    corr->selectAll();
}

void correctionChanged(const Forms::Form &form, QLineEdit *corr, const std::function<void()> &check)
{
    if (!form.isLoaded())
        return;
    if (corr->text().isEmpty()) {
        // setText raises textChanged again and comes back here with "0", so check runs once, on
        // that second pass.
        corr->setText(QStringLiteral("0"));  // its own change checks
        return;
    }
    check();
    // check may unload the form, so the text is selected only while the form is still loaded.
    if (form.isLoaded())
        corr->selectAll();
}

Progress progress(QWidget *parent, double left, double top, double width, const QString &barName)
{
    Progress p{new QLabel(QStringLiteral("Progress :"), parent), new QProgressBar(parent)};
    p.caption->setFont(Forms::font(QStringLiteral("Tahoma"), 8.25, true, true));
    Forms::place(p.caption, left, top, 1500, 255);
    p.bar->setObjectName(barName);
    p.bar->setRange(0, 100);
    p.bar->setValue(0);
    p.bar->setTextVisible(false);
    // The bar's top is 270 twips below the caption's, and the caption is 255 high, so a 15-twip
    // gap lies between them.
    Forms::place(p.bar, left, top + 270, width, 255);
    return p;
}

QProgressBar *CountForm::buildCountForm(Forms::FormWindow *me, const Design &design)
{
    const QFont plain = Forms::dialog::plainFont();

    lblHeading = Forms::headingBand(me, design.heading, design.width + 240);
    lblHeading->setFont(Forms::font(QStringLiteral("Verdana"), 9, true));

    fraInput = new QFrame(me);
    fraInput->setFrameShape(QFrame::Box);
    fraInput->setFrameShadow(QFrame::Sunken);
    Forms::place(fraInput, 120, 600, design.width, 1860);
    // Inside the frame, the input rows are 330 twips apart: 150, 480 and 810.
    const Inputs inputs = make(fraInput, plain, 120, design.colonLeft, {150, 480, 810});
    cboMsPjk = inputs.month;
    dtThPjk = inputs.year;
    txtCorrSeq = inputs.corr;
    // The count rows carry their ":" in the value's caption.
    const auto count = [&](const QString &caption, const QString &name, double top) {
        label(fraInput, plain, caption, 120, top, design.colonLeft - 150);
        // The value label starts out showing the bare tag; showOffer later replaces it with the
        // tag plus the count.
        QLabel *value = label(fraInput, plain, Core::postingDialogs::kCountTag, design.colonLeft, top, 120);
        value->setObjectName(name);
        return value;
    };
    // The count rows keep the 330-twip spacing: 1140 and 1470 continue the rows at 150, 480 and
    // 810.
    lblPK = count(design.countCaptions[0], QStringLiteral("lblPK"), 1140);
    lblPM = count(design.countCaptions[1], QStringLiteral("lblPM"), 1470);

    // The bar spans 2820 to 3075 twips, which leaves room above the line at 3150.
    const Progress bar = progress(me, 120, 2550, design.width, design.barName);
    lblProgress = bar.caption;

    fraLine = new QFrame(me);
    fraLine->setFrameShape(QFrame::HLine);
    fraLine->setFrameShadow(QFrame::Sunken);
    Forms::place(fraLine, 120, 3150, design.width, 30);

    // At the right end, under the line.
    const auto button = [&](const QString &caption, const QString &name, double fromRight) {
        // The frame spans 120 to 120 + width. cmdClose runs from width − 1080 to width + 120, so
        // it ends at the frame's right edge. cmdEkspor ends at width − 1110, 30 twips to its left.
        return Forms::dialog::button(me, caption, name, design.width - fromRight, 3240, 1200);
    };
    cmdEkspor = button(design.actionCaption, QStringLiteral("cmdEkspor"), 2310);
    cmdClose = button(QStringLiteral("&Keluar"), QStringLiteral("cmdClose"), 1080);

    Forms::dialog::tabOrder({cboMsPjk, dtThPjk, txtCorrSeq, cmdEkspor, cmdClose});

    box(txtCorrSeq, Forms::RuledBox);
    onKeyPress(txtCorrSeq, [this](int &key) { txtCorrSeq_KeyPress(key); });
    connect(txtCorrSeq, &QLineEdit::textChanged, this, [this] { txtCorrSeq_Change(); });
    // Month and year recount straight away; the correction box recounts only through
    // txtCorrSeq_Change.
    connect(cboMsPjk, &QComboBox::currentIndexChanged, this, [this] { recount(); });
    connect(dtThPjk, &QDateEdit::dateChanged, this, [this] { recount(); });
    onClick(cmdClose, [this] { cmdClose_Click(); });
    setCancelButton(cmdClose);
    return bar.bar;
}

Platform::Period CountForm::period() const
{
    // Combo index 0 gives month 1; the correction text is turned into a number by correctionOf.
    return {cboMsPjk->currentIndex() + 1, dtThPjk->date().year(),
            Core::postingDialogs::correctionOf(txtCorrSeq->text())};
}

void CountForm::showOffer(const Core::postingDialogs::Counts &shown, bool offered)
{
    namespace dialogs = Core::postingDialogs;
    lblPK->setText(dialogs::countCaption(dialogs::kCountTag, shown.attachment1));
    // adjustSize lets a longer count widen the label beyond the 120 twips it was placed with.
    lblPK->adjustSize();
    lblPM->setText(dialogs::countCaption(dialogs::kCountTag, shown.attachment2));
    lblPM->adjustSize();
    cmdEkspor->setEnabled(offered);
}

void CountForm::cmdClose_Click() { Unload(); }

void CountForm::txtCorrSeq_KeyPress(int &keyAscii) { correctionKeyPress(txtCorrSeq, keyAscii); }

// recount is the check that correctionChanged runs.
void CountForm::txtCorrSeq_Change() { correctionChanged(*this, txtCorrSeq, [this] { recount(); }); }

}  // namespace PeriodInputsUi
