#pragma once

// The package window: the user chooses month, year and correction of a
// return and the folder that receives its package file, and writes the
// package for the tax office (mdlLIRNQEL::BuatPaketSPT). The create command
// is enabled only while that return has a sheet in the database; every
// change of the three inputs checks again. The window stays open after a
// package is written. The rules are in core/interchange/Package.h.

#include "core/interchange/Package.h"
#include "UI/forms/Forms.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeView>

class QFileSystemModel;

// The folder list: the folders of the file system as a tree, the chosen one
// its path. Choosing a folder (click, keys, or code) changes the path. Each
// folder is read when first shown; the list does not follow later changes on
// disk, so that nothing moves under the pointer while the user works.
class FolderList : public QTreeView {
    Q_OBJECT
public:
    explicit FolderList(QWidget *parent = nullptr);
    QString path() const { return path_; }
    // Chooses an existing folder and shows it in the tree (its folders above
    // opened, it in view); false (the path unchanged) otherwise.
    bool setPath(const QString &folder);

signals:
    void pathChanged(const QString &path);

protected:
    // The user's own press, wheel or key ends bringing a folder set by code
    // into view (as does a scroll bar action).
    void mousePressEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QFileSystemModel *model_;
    QString path_;
    bool bringingIntoView_ = false;  // the folder of setPath is kept in view while the way there is read
};

class frmCreateFile : public Forms::Form {
    Q_OBJECT
public:
    frmCreateFile();
    static frmCreateFile &instance() { return Forms::instance<frmCreateFile>(); }

    QPointer<QLabel> lblHeading;
    QPointer<QFrame> fraInput;
    QPointer<QComboBox> cboMsPjk;
    QPointer<QDateEdit> DTMasaPajak;
    QPointer<QLineEdit> txtCorrSeq;
    QPointer<QLabel> lblLokasiFile;
    QPointer<QComboBox> Drive1;  // the roots of the mounted file systems
    QPointer<FolderList> Dir1;
    QPointer<QLabel> LblLokasi;
    QPointer<QFrame> fraLine;
    QPointer<QPushButton> cmdEkspor;
    QPointer<QPushButton> cmdClose;

    // The period the three inputs show.
    Platform::Period period() const;

    void SetHelpContext();
    void IsiMasaPajak();
    void CekSPT();
    void cmdEkspor_Click();
    void cmdClose_Click();
    void txtCorrSeq_KeyPress(int &keyAscii);
    void txtCorrSeq_Change();
    void Drive1_Change();
    void Dir1_Change();

protected:
    void build(Forms::FormWindow *me) override;
    bool mayOpen() override;
    void Form_Load() override;
};
