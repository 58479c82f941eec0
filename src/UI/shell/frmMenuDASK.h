#pragma once

// The main window: the start-up object of the program and the frame of every
// other window (an MDI area), with the status bar sbStatusProses of nine
// panels. It runs the start-up checks (short-date format, the program's data
// source), places the menu strip and the logo window, and at its first
// activation opens the data-source dialog.

#include <QLabel>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QStatusBar>

#include <vector>

class QMainWindow;
class QMdiArea;
class QTimer;

// The status bar: panel 1 the build date, 2 and 3 the taxpayer's name and
// number, 4 the date, 5 the time, 6 to 9 the states of Caps Lock, Num Lock,
// Insert and Scroll Lock (shown greyed while off). It keeps panels 4 to 9 up
// to date itself.
class StatusPanels : public QStatusBar {
    Q_OBJECT
public:
    explicit StatusPanels(QWidget *parent = nullptr);
    ~StatusPanels() override;
    QLabel *panel(int index) const;  // 1 to 9
    static constexpr int kPanels = 9;
    void refresh();
    bool keyState(int panel) const;  // 6 to 9

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::vector<QLabel *> panels_;
    QTimer *clock_ = nullptr;
    bool caps_ = false, num_ = false, insert_ = false, scroll_ = false;
};

class frmMenuDASK : public QObject {
    Q_OBJECT
public:
    static frmMenuDASK &instance();
    // Destroys every window of the program without running closing steps
    // and forgets the SessionContext (end of the program, tests).
    static void shutdown();

    // The start: initialisation (layout), loading (the checks) and, unless
    // the program has ended meanwhile, the window shown maximised.
    void Start();

    bool isLoaded() const { return loaded_; }
    QMainWindow *window() const;
    QMdiArea *mdiArea() const;
    StatusPanels *sbStatusProses() const { return status_; }
    QString panelText(int index) const;
    void setPanelText(int index, const QString &text);
    // The taxpayer panels: the name, and the number as "@@.@@@.@@@.@-@@@.@@@".
    void ShowTaxpayer(const QString &name, const QString &npwp);
    // Empties both taxpayer panels.
    void ClearTaxpayer();

    // The part of the screen that other windows may cover without hiding
    // the menu strip: the MDI area below it (global coordinates; empty while
    // the main window is not shown). The help window opens there.
    QRect FreeArea() const;

    // Outer size in twips.
    double Width() const;
    double Height() const;

    bool firstActivation() const { return firstActivation_; }
    // The process that OpenRegionalSettings started last (0: none).
    qint64 regionalSettingsProcess() const { return regionalPid_; }

    // Handlers.
    void MDIForm_Initialize();
    void MDIForm_Load();
    void MDIForm_Activate();
    void MDIForm_Resize();
    void MDIForm_Click();
    bool MDIForm_QueryUnload();

    // Procedures.
    void CheckDateFormat();
    void OpenRegionalSettings();
    void CheckDSN();
    void Layout();

    static inline const QString kCaption = QStringLiteral("SPT Pajak Pertambahan Nilai KOVA QEL");
    static inline const QString kDateFormatMessage = QStringLiteral(
        "Format Tanggal Pada System Komputer Tidak Sesuai, Silahkan Ubah Dahulu Ke Regional Indonesia Atau Format "
        "'dd/MM/yyyy' ");

private:
    frmMenuDASK() = default;
    void makeWindow();

    QPointer<QMainWindow> window_;
    QPointer<QMdiArea> area_;
    QPointer<StatusPanels> status_;
    bool loaded_ = false;
    bool firstActivation_ = false;
    qint64 regionalPid_ = 0;
};
