#pragma once

// The About window: names the program and its version and starts the
// system-information program. A child window of the main window without a
// close box: "&OK" closes it.
//
// The system-information program is found in the registry store under the
// local machine: the value "PATH" of "SOFTWARE\Microsoft\Shared Tools\MSINFO"
// names the program itself; failing that, the value "MSINFO" of
// "SOFTWARE\Microsoft\Shared Tools Location" names the folder that holds
// "MSINFO32.EXE". The program is started detached, without a shell.

#include "UI/forms/Forms.h"
#include "Platform/RegistryStore.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>

class frmAbout : public Forms::Form {
    Q_OBJECT
public:
    frmAbout();
    static frmAbout &instance() { return Forms::instance<frmAbout>(); }

    QPointer<QLabel> Label4;
    QPointer<Forms::PictureBox> Image1;
    QPointer<QFrame> Frame1;
    QPointer<QLabel> Label1_0;  // "Version 3.0"
    QPointer<QLabel> Label1_1;  // the program's name
    QPointer<QLabel> lblDisclaimer;
    QPointer<QLabel> Label3;
    QPointer<QLabel> Label2;
    QPointer<QPushButton> cmdOK;
    QPointer<QPushButton> cmdSystem;
    QPointer<QStatusBar> StatusBar1;

    void cmdOK_Click();
    void cmdSystem_Click();
    // Starts the system-information program, or says that it is missing.
    void StartSysInfo();

    // The text of a string value of the registry store: true and the text
    // (cut at its first zero character) when it can be read, otherwise false
    // and an empty text. A value of another kind reads as an empty text; a
    // text that does not fit the 1024-byte buffer cannot be read.
    static bool GetKeyValue(Platform::Hive root, const QString &keyPath, const QString &valueName, QString &result);

    // The process started last by "&System Info.." (0: none).
    qint64 sysInfoProcess() const { return sysInfoPid_; }
    QString sysInfoProgram() const { return sysInfoProgram_; }

    static inline const QString kSysInfoKey = QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools\\MSINFO");
    static inline const QString kSysInfoValue = QStringLiteral("PATH");
    static inline const QString kSysInfoLocationKey = QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools Location");
    static inline const QString kSysInfoLocationValue = QStringLiteral("MSINFO");
    static inline const QString kSysInfoFile = QStringLiteral("MSINFO32.EXE");
    static inline const QString kUnavailable = QStringLiteral("System Information Is Unavailable At This Time");

protected:
    void build(Forms::FormWindow *me) override;
    void Form_Load() override;
    void Form_Resize() override;

private:
    // Starts a program detached; throws when it cannot be started.
    void startProgram(const QString &program);

    qint64 sysInfoPid_ = 0;
    QString sysInfoProgram_;
};
