#pragma once

// The compact tool's one window: the database file is chosen by hand or
// through the browse dialog, "&Compact DB" compacts it in place, and the
// progress bar runs up on the timer until the success message.

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QFileDialog;
class QFrame;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTimer;

namespace CompactDBKOVA {

class FrmMain : public QWidget {
    Q_OBJECT

public:
    // workingFile: where the compacted copy is made; empty for
    // "repairedDB.db" in the tool's folder.
    explicit FrmMain(QWidget *parent = nullptr, const QString &workingFile = QString());
    ~FrmMain() override;

    static inline const QString kCaption = QStringLiteral("Compact Database PPN KOVA");
    static inline const QString kBrowseTitle = QStringLiteral(" Compact and Repair Database");
    static inline const QString kBrowseFilter = QStringLiteral("Database PPN KOVA (*.db)");
    static inline const QString kDefaultSuffix = QStringLiteral("db");
    static inline const QString kSuccessText = QStringLiteral(" DataBase successfully Compacted");
    static inline const QString kFailureText =
        QStringLiteral("User dapat menggunakan Aplikasi ini, jika sedang tidak \nmenjalankan Aplikasi Zembra PPN KOVA");
    static inline const QString kFailureTitle = QStringLiteral("Confirmation");
    static constexpr int kTimerIntervalMs = 500;

    QString workingFile() const { return workingFile_; }

    // Shows the browse dialog, set up, and gives the chosen file, or nothing
    // after Cancel. The program shows the dialog modally; tests answer in
    // its place.
    using BrowseRunner = std::function<std::optional<QString>(QFileDialog &)>;
    void setBrowseRunner(BrowseRunner runner);

    // Controls, by their names.
    QGroupBox *Frame2 = nullptr;
    QLabel *Label2 = nullptr;
    QGroupBox *Frame1 = nullptr;
    QPlainTextEdit *txtFilePath = nullptr;
    QPushButton *cmdBrowse = nullptr;
    QLabel *Label1 = nullptr;
    QProgressBar *ProgressBar = nullptr;
    QFrame *Frame3 = nullptr;
    QPushButton *cmdCompactRepair = nullptr;
    QPushButton *cmdExit = nullptr;
    QTimer *Timer1 = nullptr;

public slots:
    void cmdBrowse_Click();
    void cmdCompactRepair_Click();
    void cmdExit_Click();
    void Timer1_Timer();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildControls();
    void Form_Load();
    void txtFilePath_Change();
    void showFailure();

    QString workingFile_;
    BrowseRunner browseRunner_;
    // What the browse dialog keeps from one opening to the next.
    QString lastChosenFile_;
    bool defaultSuffixSet_ = false;
};

}  // namespace CompactDBKOVA
