#pragma once

// The preview window of a composed report, from which the user prints (the
// print dialog also prints into a PDF file), and the hook by which tests
// and tools receive the documents instead of a window.

#include "Platform/report/ReportDocument.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class QPrintPreviewWidget;
class QLabel;

namespace Platform::report {

class PreviewWindow : public QWidget {
    Q_OBJECT
public:
    explicit PreviewWindow(std::shared_ptr<const Document> document, QWidget *parent = nullptr);
    ~PreviewWindow() override;
    const Document &document() const { return *document_; }
    QPrintPreviewWidget *previewWidget() const { return preview_; }

    // The print command: Qt's print dialog on a printer set up for the
    // document's page; true when pages were sent.
    bool printDocument();

private:
    void paintRequested(QPrinter *printer);
    void showPageNumber();

    std::shared_ptr<const Document> document_;
    std::unique_ptr<QPrinter> printer_;
    QPrintPreviewWidget *preview_;
    QLabel *pageLabel_;
};

// Shows a document: in a new preview window of its own (deleted when the
// user closes it; maximized when the document asks for it), or, while a
// hook is installed, hands it to the hook instead. Returns the window, or
// null when a hook took the document.
PreviewWindow *showDocument(std::shared_ptr<const Document> document);

using PreviewHook = std::function<void(std::shared_ptr<const Document>)>;
// Installs the hook; returns the one it replaces (empty: windows).
PreviewHook setPreviewHook(PreviewHook hook);

// Collects every document shown while it lives instead of opening windows.
class ScopedPreviewCapture {
public:
    ScopedPreviewCapture();
    ~ScopedPreviewCapture();
    ScopedPreviewCapture(const ScopedPreviewCapture &) = delete;
    ScopedPreviewCapture &operator=(const ScopedPreviewCapture &) = delete;
    const std::vector<std::shared_ptr<const Document>> &documents() const { return documents_; }

private:
    std::vector<std::shared_ptr<const Document>> documents_;
    PreviewHook previous_;
};

}  // namespace Platform::report
