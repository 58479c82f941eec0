#include "Platform/report/ReportPreview.h"

#include <QAction>
#include <QLabel>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QToolBar>
#include <QVBoxLayout>

namespace Platform::report {

namespace {
PreviewHook &hook()
{
    static PreviewHook h;
    return h;
}
}  // namespace

PreviewWindow::PreviewWindow(std::shared_ptr<const Document> document, QWidget *parent)
    : QWidget(parent, Qt::Window), document_(std::move(document)),
      printer_(std::make_unique<QPrinter>(QPrinter::HighResolution))
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(document_->title());
    document_->setUpPrinter(*printer_);

    preview_ = new QPrintPreviewWidget(printer_.get(), this);
    preview_->setObjectName(QStringLiteral("preview"));
    connect(preview_, &QPrintPreviewWidget::paintRequested, this, &PreviewWindow::paintRequested);
    connect(preview_, &QPrintPreviewWidget::previewChanged, this, &PreviewWindow::showPageNumber);

    auto *bar = new QToolBar(this);
    QAction *print = bar->addAction(tr("Print..."), this, &PreviewWindow::printDocument);
    print->setObjectName(QStringLiteral("actPrint"));
    print->setShortcut(QKeySequence::Print);
    bar->addSeparator();
    bar->addAction(tr("First page"), preview_, [this] { preview_->setCurrentPage(1); });
    bar->addAction(tr("Previous page"), preview_, [this] { preview_->setCurrentPage(preview_->currentPage() - 1); });
    bar->addAction(tr("Next page"), preview_, [this] { preview_->setCurrentPage(preview_->currentPage() + 1); });
    bar->addAction(tr("Last page"), preview_, [this] { preview_->setCurrentPage(preview_->pageCount()); });
    pageLabel_ = new QLabel(bar);
    bar->addWidget(pageLabel_);
    bar->addSeparator();
    bar->addAction(tr("Zoom in"), preview_, &QPrintPreviewWidget::zoomIn);
    bar->addAction(tr("Zoom out"), preview_, [this] { preview_->zoomOut(); });
    bar->addAction(tr("Whole page"), preview_, &QPrintPreviewWidget::fitInView);
    bar->addAction(tr("Page width"), preview_, &QPrintPreviewWidget::fitToWidth);
    bar->addSeparator();
    bar->addAction(tr("Close"), this, &QWidget::close);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addWidget(preview_);
    resize(900, 1000);
}

PreviewWindow::~PreviewWindow() = default;

void PreviewWindow::paintRequested(QPrinter *printer) { document_->print(*printer, 1, document_->pageCount()); }

void PreviewWindow::showPageNumber()
{
    pageLabel_->setText(tr(" Page %1 of %2 ").arg(preview_->currentPage()).arg(preview_->pageCount()));
}

bool PreviewWindow::printDocument()
{
    QPrinter printer(QPrinter::HighResolution);
    document_->setUpPrinter(printer);
    printer.setFromTo(1, document_->pageCount());
    QPrintDialog dialog(&printer, this);
    dialog.setMinMax(1, document_->pageCount());
    if (dialog.exec() != QDialog::Accepted)
        return false;
    return document_->print(printer);
}

PreviewWindow *showDocument(std::shared_ptr<const Document> document)
{
    if (hook()) {
        hook()(std::move(document));
        return nullptr;
    }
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

ScopedPreviewCapture::ScopedPreviewCapture()
    : previous_(setPreviewHook([this](std::shared_ptr<const Document> d) { documents_.push_back(std::move(d)); }))
{
}

ScopedPreviewCapture::~ScopedPreviewCapture() { setPreviewHook(std::move(previous_)); }

}  // namespace Platform::report
