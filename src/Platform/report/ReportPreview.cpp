/*
 * Opens a composed document in a preview window with a toolbar, or hands it to an installed hook
 * instead. The preview widget draws through its own high-resolution printer, which is set up for
 * the document, and repaints the whole document when it asks; each preview change refreshes the
 * page label. Printing uses a fresh printer: first the installed dialog runner or Qt's dialog,
 * then printChosen, which refuses a paper the document does not fit and otherwise restores the
 * document's sheet before printing. The hook and the runner are function-local statics swapped by
 * their setters, which return the previous one so it can be put back, as ScopedPreviewCapture
 * does.
 */
#include "Platform/report/ReportPreview.h"

#include "Platform/MessageService.h"

#include <QAction>
#include <QLabel>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>

namespace Platform::report {

namespace {
// Created on first use; while the hook is empty, showDocument opens windows.
PreviewHook &hook()
{
    static PreviewHook h;
    return h;
}

PrintDialogRunner &printDialog()
{
    static PrintDialogRunner r;
    return r;
}

// Folio has no matching Qt name, so it is named here for the message; every other size uses Qt's
// name.
QString paperName(const QPageSize &size)
{
    if (size.isEquivalentTo(folioPageSize()))
        return QStringLiteral("Folio 8,5 x 13 inci");
    return size.name();
}
}  // namespace

PreviewWindow::PreviewWindow(std::shared_ptr<const Document> document, QWidget *parent)
    : QWidget(parent, Qt::Window), document_(std::move(document)),
      printer_(std::make_unique<QPrinter>(QPrinter::HighResolution))
{
    // The window deletes itself when closed, so whoever calls showDocument does not own it.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(document_->title());
    // The preview's printer gets the document's sheet and orientation before the preview widget is
    // built on it.
    document_->setUpPrinter(*printer_);

    // The widget only holds a pointer to the printer, so printer_ must live as long as the window,
    // which it does as a member.
    preview_ = new QPrintPreviewWidget(printer_.get(), this);
    preview_->setObjectName(QStringLiteral("preview"));
    connect(preview_, &QPrintPreviewWidget::paintRequested, this, &PreviewWindow::paintRequested);
    connect(preview_, &QPrintPreviewWidget::previewChanged, this, &PreviewWindow::showPageNumber);

    auto *bar = new QToolBar(this);
    bar->setObjectName(QStringLiteral("toolbar"));
    // Adds a toolbar action with a tooltip and an object name, and forwards the slot arguments (a
    // receiver with a member or a functor) to QToolBar::addAction.
    auto add = [bar](const QString &text, const QString &tip, const char *name, auto &&...slot) {
        QAction *action = bar->addAction(text, slot...);
        action->setToolTip(tip);
        action->setObjectName(QLatin1String(name));
        return action;
    };
    add(QStringLiteral("Cetak..."), QStringLiteral("Cetak ke printer atau ke file PDF"), "actPrint", this,
        &PreviewWindow::printDocument)
        ->setShortcut(QKeySequence::Print);
    bar->addSeparator();
    add(QStringLiteral("Pertama"), QStringLiteral("Halaman pertama"), "actFirst", preview_,
        [this] { preview_->setCurrentPage(1); });
    add(QStringLiteral("Sebelumnya"), QStringLiteral("Halaman sebelumnya"), "actPrevious", preview_,
        [this] { preview_->setCurrentPage(preview_->currentPage() - 1); });
    add(QStringLiteral("Berikutnya"), QStringLiteral("Halaman berikutnya"), "actNext", preview_,
        [this] { preview_->setCurrentPage(preview_->currentPage() + 1); });
    add(QStringLiteral("Terakhir"), QStringLiteral("Halaman terakhir"), "actLast", preview_,
        [this] { preview_->setCurrentPage(preview_->pageCount()); });
    pageLabel_ = new QLabel(bar);
    pageLabel_->setObjectName(QStringLiteral("lblPage"));
    bar->addWidget(pageLabel_);
    bar->addSeparator();
    add(QStringLiteral("Perbesar"), QStringLiteral("Perbesar tampilan"), "actZoomIn", preview_,
        &QPrintPreviewWidget::zoomIn);
    add(QStringLiteral("Perkecil"), QStringLiteral("Perkecil tampilan"), "actZoomOut", preview_,
        [this] { preview_->zoomOut(); });
    add(QStringLiteral("Satu halaman"), QStringLiteral("Tampilkan satu halaman utuh"), "actWholePage", preview_,
        &QPrintPreviewWidget::fitInView);
    add(QStringLiteral("Lebar halaman"), QStringLiteral("Tampilkan halaman selebar jendela"), "actPageWidth",
        preview_, &QPrintPreviewWidget::fitToWidth);
    bar->addSeparator();
    add(QStringLiteral("Tutup"), QStringLiteral("Tutup jendela pratinjau"), "actClose", this, &QWidget::close);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addWidget(preview_);
    resize(900, 1000);
}

PreviewWindow::~PreviewWindow() = default;

// Every repaint of the preview prints the whole document, from page 1 to its page count, onto the
// preview's printer.
void PreviewWindow::paintRequested(QPrinter *printer) { document_->print(*printer, 1, document_->pageCount()); }

void PreviewWindow::showPageNumber()
{
    pageLabel_->setText(QStringLiteral(" Halaman %1 dari %2 ").arg(preview_->currentPage()).arg(preview_->pageCount()));
}

bool PreviewWindow::printDocument()
{
    // This printer is separate from the preview's, so choices made in the dialog do not change
    // what the preview shows.
    QPrinter printer(QPrinter::HighResolution);
    document_->setUpPrinter(printer);
    // The whole document is preselected; runPrintDialog takes its upper bound from toPage.
    printer.setFromTo(1, document_->pageCount());
    const PrintDialogRunner &run = printDialog();
    // An installed runner replaces Qt's dialog; when the user declines, false is returned and
    // nothing is printed.
    if (!(run ? run(printer, this) : runPrintDialog(printer, this)))
        return false;
    return printChosen(*document_, printer);
}

bool runPrintDialog(QPrinter &printer, QWidget *parent)
{
    QPrintDialog dialog(&printer, parent);
    // The upper bound is at least 1, so a document with no pages still gives the dialog a valid
    // range.
    dialog.setMinMax(1, std::max(1, printer.toPage()));
    return dialog.exec() == QDialog::Accepted;
}

PrintDialogRunner setPrintDialogRunner(PrintDialogRunner runner)
{
    // The current runner is moved out before the new one is installed, so the caller gets back the
    // one it replaces.
    PrintDialogRunner previous = std::move(printDialog());
    printDialog() = std::move(runner);
    return previous;
}

bool printChosen(const Document &document, QPrinter &printer)
{
    // On a paper the document does not fit, the message names both papers and nothing is printed.
    if (!document.paperHolds(printer)) {
        Platform::MsgBox(QStringLiteral("Kertas yang dipilih (%1) lebih kecil dari kertas formulir ini (%2): "
                                        "formulir akan terpotong, maka tidak dicetak. Pilih kertas %2 lalu "
                                        "cetak lagi.")
                             .arg(paperName(printer.pageLayout().pageSize()),
                                  paperName(document.pageLayout().pageSize())),
                         Platform::mb::Exclamation);
        return false;
    }
    // The form's own sheet and orientation again, the dialog's other choices kept.
    document.setUpPrinter(printer);
    return document.print(printer);
}

PreviewWindow *showDocument(std::shared_ptr<const Document> document)
{
    // While a hook is installed, the document goes to it, no window is made, and the caller
    // receives null.
    if (hook()) {
        hook()(std::move(document));
        return nullptr;
    }
    // With no parent this is a top-level window; it is freed when the user closes it.
    auto *window = new PreviewWindow(document);
    if (document->maximized())
        window->showMaximized();
    else
        window->show();
    return window;
}

PreviewHook setPreviewHook(PreviewHook h)
{
    PreviewHook previous = std::move(hook());
    hook() = std::move(h);
    return previous;
}

// Installs a hook that appends each shown document to documents_, and keeps the hook it replaced.
ScopedPreviewCapture::ScopedPreviewCapture()
    : previous_(setPreviewHook([this](std::shared_ptr<const Document> d) { documents_.push_back(std::move(d)); }))
{
}

// Puts the replaced hook back, so nested captures unwind correctly when they are destroyed in
// reverse order.
ScopedPreviewCapture::~ScopedPreviewCapture() { setPreviewHook(std::move(previous_)); }

}  // namespace Platform::report
