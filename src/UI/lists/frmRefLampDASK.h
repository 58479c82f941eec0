#pragma once

// The attachment texts reference: lists the numbered texts that the main
// sheet of a return offers as extra attachments, adds a text under the next
// free number and changes the wording of a text. Nothing is ever deleted.
//
// Three states, shown by the buttons: start ("&Tambah", "&Ubah"), adding
// ("&Simpan", "&Batal") and changing ("&Update", "&Batal"). Each command acts
// by the caption its button shows. A command that does not store its change
// keeps the window in the state it was in. The window runs no transaction of
// its own; the rules and statements are in core/lists/AttachmentTexts.h.

#include "UI/forms/Forms.h"
#include "UI/forms/LampListView.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <optional>

class frmRefLampDASK : public Forms::Form {
    Q_OBJECT
public:
    frmRefLampDASK();
    static frmRefLampDASK &instance() { return Forms::instance<frmRefLampDASK>(); }

    QPointer<QLabel> lblHeading;
    QPointer<QLabel> lblNo;
    QPointer<QLabel> lblKet;
    QPointer<QLineEdit> txtNo;
    QPointer<QLineEdit> txtKet;
    QPointer<LampListView> lvLamp;
    QPointer<QPushButton> cmdAdd;
    QPointer<QPushButton> cmdEdit;
    QPointer<QPushButton> cmdDelete;
    QPointer<QPushButton> cmdClose;

    void SetHelpContext();
    // Reads the texts ordered by number and shows them; a failed read leaves
    // the list as it was.
    void BukaData();
    // The number for a new text; nothing when it cannot be given (the read
    // failed, or every number up to 32767 is taken: said so).
    std::optional<qint16> AmbilKodeBaru();
    // Loads the text of a number for changing; nothing when there is none.
    void TampilReferensi(qint16 kode);

    void cmdAdd_Click();
    void cmdEdit_Click();
    void cmdDelete_Click();
    void cmdClose_Click();
    // Keep at most one item ticked.
    void lvLamp_ItemClick(QTreeWidgetItem *item);
    void lvLamp_ItemCheck(QTreeWidgetItem *item);

    // The text loaded for changing, as it was stored.
    QString oldText() const { return oldText_; }

    static constexpr long kHelpWindow = 1059;
    static constexpr long kHelpAdd = 1060;
    static constexpr long kHelpEdit = 1061;

protected:
    void build(Forms::FormWindow *me) override;
    void Form_Load() override;
    void Form_Unload(bool &cancel) override;
    QWidget *control(int index) const override;

private:
    // The number the number box shows; nothing when it is empty.
    std::optional<qint16> shownNumber() const;
    void disableText();
    void enableText();
    void showStart();
    void untickOthers(QTreeWidgetItem *item);

    QString oldText_;
    bool ticking_ = false;
};
