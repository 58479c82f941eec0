#pragma once

// The data-source dialog: lists the data sources of the registry store,
// opens the connection on the one chosen, fills the taxpayer part of the
// SessionContext from PROFILE and opens the login dialog.

#include "UI/forms/Forms.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

class frmODBCLogon : public Forms::Form {
    Q_OBJECT
public:
    frmODBCLogon();
    static frmODBCLogon &instance() { return Forms::instance<frmODBCLogon>(); }

    QPointer<Forms::PictureBox> imgTop;
    QPointer<QLabel> lblHeading;
    QPointer<QLabel> lblDSN;
    QPointer<QTreeWidget> lvDSNList;
    QPointer<QPushButton> cmdOK;
    QPointer<QPushButton> cmdCancel;
    // Below the visible area; nothing reads them.
    QPointer<QComboBox> cboDSNList;
    QPointer<QComboBox> cboDrivers;
    QPointer<QLineEdit> txtServer;
    QPointer<QLineEdit> txtUID;
    QPointer<QLineEdit> txtPWD;
    QPointer<QLineEdit> txtDatabase;
    QPointer<QLineEdit> txtJmlData;

    void GetDSNsAndDrivers();
    void SetHelpContext();
    void cmdOK_Click();
    void cmdCancel_Click();
    void lvDSNList_DblClick();
    void cboDSNList_Click();

    static inline const QString kConnectFailed =
        QStringLiteral("Koneksi ke Database Gagal, Silahkan Cek DSN Yang Dipilih!");
    static inline const QString kOwnDsn = QStringLiteral("DBKOVAQEL");
    // The second line of kConnectFailed where the database file tells why it
    // did not open. A first page that does not decrypt is a wrong password
    // or damage to that page: the encryption cannot tell them apart.
    static inline const QString kDamagedFile =
        QStringLiteral("File database rusak atau bukan file database aplikasi ini.");
    static inline const QString kWrongKey =
        QStringLiteral("Password database pada pengaturan instalasi tidak cocok dengan file database, "
                       "atau halaman pertama file database rusak.");
    // Followed by a line naming the file or folder and the system's reason.
    static inline const QString kNotAccessible =
        QStringLiteral("File database tidak dapat dibuka atau ditulis.");
    // kConnectFailed, with the line above when the last open of gCon can
    // tell why.
    static QString connectFailedText();

protected:
    void build(Forms::FormWindow *me) override;
    void Form_Load() override;
};
