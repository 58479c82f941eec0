#pragma once

// The report server's class: prints the three sheets of a return (the main
// sheet with its list of attachment notes, attachment 1, attachment 2) into
// the report engine's preview, from which the user prints. Each operation
// reads the taxpayer's profile and the sheet's stored values on the caller's
// connection, fills its layout, composes the pages and shows them; it
// returns once the pages are made (the preview stays open). A step that
// fails shows its description in a plain message box and the next step runs.

#include "Platform/DataAccessFwd.h"

#include <QString>
#include <QtGlobal>

#include <memory>

class ClsKOVAQEL;

// The print state of one print operation: made by the operation and handed
// to the reports it creates and to their sub-reports, so that a print
// started while another's preview is open never changes what the other
// prints.
struct CetakContext {
    std::shared_ptr<ClsKOVAQEL> Lib;  // the library object of the clsReportSPT that prints
    qint16 MsPjk = 0;
    qint16 ThPjk = 0;
    qint16 CorrSeq = 0;
    QString NPWP;    // as the caller passed it
    QString NamaWP;  // the profile's NAMA_WP_PROFILE; empty when it could not be read
    Platform::ConnectionPtr Con;
};
using CetakContextPtr = std::shared_ptr<const CetakContext>;

class clsReportSPT {
public:
    clsReportSPT();
    ~clsReportSPT();
    clsReportSPT(const clsReportSPT &) = delete;
    clsReportSPT &operator=(const clsReportSPT &) = delete;

    // The main sheet (RptZAVQEL) and, when the return has more than one
    // attachment note, the list of notes (RptDASKLamp) in a preview of its own.
    void printRIXEQEL(const Platform::ConnectionPtr &cCon, const QString &sNPWP, qint16 iMsPjk, qint16 iThPjk,
                      qint16 iCorrSeq);
    // Attachment 1 (RptLIRNQELL1 with its lists of parts A and B).
    void printRIXEQELLamp1(const Platform::ConnectionPtr &cCon, const QString &sNPWP, qint16 iMsPjk, qint16 iThPjk,
                           qint16 iCorrSeq);
    // Attachment 2 (RptLIRNQELL2 with its invoice list).
    void printRIXEQELLamp2(const Platform::ConnectionPtr &cCon, const QString &sNPWP, qint16 iMsPjk, qint16 iThPjk,
                           qint16 iCorrSeq);

    // This object's data library, made with it and used by its prints.
    const std::shared_ptr<ClsKOVAQEL> &lib() const { return lib_; }

private:
    std::shared_ptr<ClsKOVAQEL> lib_;
};
