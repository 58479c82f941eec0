#pragma once

// The main program's module: the SessionContext, which lives for the life of
// the program, and the helpers that windows of every part of the program use.

#include "Platform/DataAccess.h"
#include "Platform/Period.h"
#include "core/Rules.h"

#include <QString>
#include <QtGlobal>

#include <memory>

class ClsKOVAQEL;

namespace Forms {
class Form;
}

namespace mdlLIRNQEL {

// The shared data-and-rules object. Any use that finds it empty first makes
// a new ClsKOVAQEL; release() lets it go (the next use makes another).
class LibObject {
public:
    ClsKOVAQEL *operator->() { return &get(); }
    ClsKOVAQEL &operator*() { return get(); }
    ClsKOVAQEL &get();
    void release() { obj_.reset(); }
    bool isNothing() const { return !obj_; }

private:
    std::shared_ptr<ClsKOVAQEL> obj_;
};

// Program-wide state. At start the objects are absent, the texts empty, the
// numbers 0 and the flag false; nothing saves it.
struct SessionContext {
    // The one connection to the database through the chosen data source,
    // client-side cursor. Replaced by OpenConnection; never closed
    // explicitly (releasing the last reference closes it).
    Platform::ConnectionPtr gCon;
    LibObject gLib;
    // The taxpayer part: set at the choice of a data source and when the
    // profile is saved; kept when a later choice finds no profile.
    QString gNPWP;     // 15 digits without punctuation
    QString gNamaWP;
    qint16 gOptNomor = 0;  // invoice numbering: 0 automatic, 1 manual
    qint16 gOptKPS = 0;    // taxpayer kind: 0 Non KPS, 1 KPS
    // The open-return part: set by the return confirmation only.
    qint16 gMsPjk = 0;
    qint16 gThPjk = 0;
    qint16 gCorrSeq = 0;
    bool gSPTEditable = false;
};

SessionContext &session();

// The members by their own names, as the windows use them.
inline Platform::ConnectionPtr &gCon = session().gCon;
inline LibObject &gLib = session().gLib;
inline QString &gNPWP = session().gNPWP;
inline QString &gNamaWP = session().gNamaWP;
inline qint16 &gOptNomor = session().gOptNomor;
inline qint16 &gOptKPS = session().gOptKPS;
inline qint16 &gMsPjk = session().gMsPjk;
inline qint16 &gThPjk = session().gThPjk;
inline qint16 &gCorrSeq = session().gCorrSeq;
inline bool &gSPTEditable = session().gSPTEditable;

// Back to the state at start (the connection and the library object are let
// go). For the end of the program and for tests.
void resetSession();

// The windows that store invoices, counterparties or returns open only for a
// taxpayer on file: with no profile row the session's taxpayer number is
// empty, and then this tells the user to fill in the profile first and gives
// false.
bool TaxpayerOnFile();
inline const QString kNoTaxpayerText =
    QStringLiteral("Profile Wajib Pajak belum diisi.\r\nSilakan isi Profile Wajib Pajak terlebih dahulu "
                   "(menu Utility - Informasi Profile).");
inline const QString kNoTaxpayerTitle = QStringLiteral("KONFIRMASI");

// The build stamp of the program, which the main window's first status
// panel shows; the package header takes its last eight characters
// (BuatPaketSPT).
inline const QString kBuildPanel = QStringLiteral("Update : 08032007");

// The help files beside the program.
QString HtmlHelpFile();  // "Help Zembra PPN KOVA.html", opened by ShowHtmlHelp
QString HelpFile();      // "Online Help Zembra PPN KOVA QEL.html", ShowHelpContext and F1

// Places a child window of the main window at
//   left = (width of the main window - width of frm) / 2 - 100,
//   top  = (height of the main window - height of frm) / 2 - 700
// (twips, outer sizes, no rounding of the halves; the left first), but never
// higher than the bottom of the menu strip, whose band at the top of the
// main window's area child windows do not cover. Catches nothing: a failure
// reaches the caller.
void CenterForm(Forms::Form &frm);

// The folder in which a file dialog of the program opens: the folder of
// `shown` (the file or folder its window shows) when that exists, else the
// folder of the last file chosen in a file dialog, else beside the database
// of the session's connection (Platform::dialogFolder).
QString DialogFolder(const QString &shown = QString());

// Opens the HTML help file at the topic of lContext, owned by frm's window.
// A failure shows its description in a plain message box.
void ShowHtmlHelp(Forms::Form &frm, qint32 lContext);

// Opens the program's help file: command 1 shows the topic of lContext, any
// other command the contents. A failure shows its description in a plain
// message box.
void ShowHelpContext(qint16 iCommand, qint32 lContext);

// Lets F1 in every form open the program's help file at the topic of the
// focused control (ShowHelpContext with command 1).
void InstallFormsHelp();

// True when sDate, "dd/MM/yyyy", splits at "/" into a second part that reads
// as a number not above 12 and the whole text is a date.
bool IsValidDate(const QString &sDate);

// Opens a new connection on the data source sDSN with a client-side cursor
// and the installation's database password, and stores it in gCon (the old
// one is let go). False, with gCon holding the unopened connection, on any
// failure; shows nothing.
bool OpenConnection(const QString &sDSN);

// True when sNPWP is 15 digits whose first nine begin with "24" and hold 0 to
// 1520 in digits 5 to 8, or are "000000000", or are the first eight followed
// by their check digit. Shows nothing; false after any failure.
bool IsValidNPWP(const QString &sNPWP);

// The text laid into a format of "@" places, as the platform's formatting
// does: the places are filled from the right, missing characters show as
// blanks, extra ones stand in front.
QString FormatAt(const QString &text, const QString &format);
// A taxpayer number as "@@.@@@.@@@.@-@@@.@@@".
QString FormatNPWP(const QString &npwp);
inline const QString kNPWPFormat = Core::kNPWPFormat;

// The next automatic invoice serial: NoFktr of the first SETTING_FAKTUR row
// plus one, with leading zeros to eight digits; the empty text when it cannot
// be read or is no number. Never writes the serial back.
QString GetNoFaktur();

// The posting engine (Core::posting::post) for the signed-in taxpayer's
// return of the period, on gCon and gLib. It drives the progress bar named
// "pbStatus" of frmCaller's window (maximum 100, minimum 0, then the values
// of the run); iTransaksi 1 when invoices are posted, 0 for a return without
// transactions. True when the run is complete; after a failure (shown, and
// the whole run undone) false.
bool PostingSPT(const Platform::Period &period, Forms::Form &frmCaller, qint16 iTransaksi);

}  // namespace mdlLIRNQEL
