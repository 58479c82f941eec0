// The attachment texts reference: the window as designed, the list by
// number, at most one ticked item, adding and changing a text with their
// checks, and commands that store nothing keeping their state.

#include "AttachmentTextRows.h"
#include "UITestSupport.h"

#include "core/lists/AttachmentTexts.h"
#include "UI/forms/ListView.h"
#include "UI/lists/frmRefLampDASK.h"
#include "UI/shell/frmMain.h"

#include <QHeaderView>
#include <QSignalBlocker>

#include <algorithm>
#include <optional>

using namespace mdlLIRNQEL;
using UITest::pump;
namespace mb = Platform::mb;
namespace texts = Core::attachmentTexts;

namespace {

// Exact text expected when the database refuses a write; the refusal test below makes INSERT and
// UPDATE fail with triggers and compares the whole message to this.
const QString kRefused = QStringLiteral("Data tersebut tidak bisa diubah karena telah dipakai oleh data SPT anda !");

// Each test seeds rows through the fixture's insert, then opens the form with open(); count() and
// stored(n) read the table back to check what a command wrote.
class RefLampTest : public TestSupport::AttachmentTextRows<UITest::ShellTest> {
protected:
    // Used as an index into the rows table of expectState, so the order of these names must match
    // the order of that table's rows.
    enum State { Start, Adding, Changing, AfterAdd, AfterChange };

    // Non-fatal checks, so a failed login or menu choice is reported while the form instance is
    // still returned; pump() lets queued events settle before the caller inspects the window.
    frmRefLampDASK &open()
    {
        EXPECT_TRUE(logIn());
        EXPECT_TRUE(choose(openMenu(frmMain::instance().imgUtility), {"Referensi", "Lampiran KOVA QEL"}));
        frmRefLampDASK &f = frmRefLampDASK::instance();
        EXPECT_TRUE(f.isLoaded());
        pump();
        return f;
    }
    // The list as "kode|keterangan", top to bottom.
    QStringList listed(frmRefLampDASK &f)
    {
        QStringList out;
        for (int i = 0; i < f.lvLamp->topLevelItemCount(); ++i) {
            const QTreeWidgetItem *item = f.lvLamp->topLevelItem(i);
            out << item->text(0) + QLatin1Char('|') + item->text(1);
            EXPECT_EQ(Forms::rowKey(item), item->text(0));
        }
        return out;
    }
    // Returns the number column of the rows Forms::tickedRows yields, so an empty list means
    // nothing is ticked.
    QStringList ticked(frmRefLampDASK &f)
    {
        QStringList out;
        for (QTreeWidgetItem *item : Forms::tickedRows(f.lvLamp))
            out << item->text(0);
        return out;
    }
    // Clicks the centre of the row, which lands on the text and not the check box; this is what
    // separates a text click from clickBox in the tick rules.
    void clickText(frmRefLampDASK &f, int row)
    {
        QTreeWidgetItem *item = f.lvLamp->topLevelItem(row);
        ASSERT_TRUE(item);
        QTest::mouseClick(f.lvLamp->viewport(), Qt::LeftButton, Qt::NoModifier,
                          f.lvLamp->visualItemRect(item).center());
        pump();
    }
    // An invalid box rect means no box can be hit, so the helper stops there instead of clicking
    // somewhere else in the list.
    void clickBox(frmRefLampDASK &f, int row)
    {
        QTreeWidgetItem *item = f.lvLamp->topLevelItem(row);
        ASSERT_TRUE(item);
        const QRect box = f.lvLamp->checkBoxRect(item);
        ASSERT_TRUE(box.isValid());
        QTest::mouseClick(f.lvLamp->viewport(), Qt::LeftButton, Qt::NoModifier, box.center());
        pump();
    }
    // Compares the captions and enabled flags of the add, edit and delete buttons and the list
    // with one table row; the number box must stay disabled in every state.
    void expectState(frmRefLampDASK &f, State s)
    {
        struct Row {
            const char *add;
            bool addOn;
            const char *edit;
            bool editOn, deleteOn, listOn;
        };
        // Reading one row: in Adding, the add button reads "&Simpan" and is on, edit is off, the
        // cancel button is on and the list is locked.
        static const Row rows[] = {
            {"&Tambah", true, "&Ubah", true, false, true},     // start
            {"&Simpan", true, "&Ubah", false, true, false},    // adding
            {"&Tambah", false, "&Update", true, true, true},   // changing
            {"&Tambah", true, "&Ubah", false, true, true},     // after a stored add
            {"&Tambah", true, "&Ubah", true, false, true},     // after a stored change
        };
        // s must be one of the five State values, since it indexes the five-row table directly.
        const Row &r = rows[s];
        EXPECT_EQ(f.cmdAdd->text(), QString::fromLatin1(r.add));
        EXPECT_EQ(f.cmdAdd->isEnabled(), r.addOn);
        EXPECT_EQ(f.cmdEdit->text(), QString::fromLatin1(r.edit));
        EXPECT_EQ(f.cmdEdit->isEnabled(), r.editOn);
        EXPECT_EQ(f.cmdDelete->isEnabled(), r.deleteOn);
        EXPECT_EQ(f.lvLamp->isEnabled(), r.listOn);
        EXPECT_FALSE(f.txtNo->isEnabled());
    }
};

TEST_F(RefLampTest, TheWindowAsDesignedListsTheTextsByNumber)
{
    // Inserted out of order, and 10 sorts before 9 as text, so the expected list 0, 9, 10 shows
    // that rows are ordered by number.
    insert(10, QStringLiteral("Sepuluh"));
    insert(9, QStringLiteral("Sembilan"));
    insert(0, QStringLiteral("Nol"));
    frmRefLampDASK &f = open();
    EXPECT_TRUE(f.isMdiChild());
    EXPECT_EQ(f.Caption(), QStringLiteral(" REFERENSI LAMPIRAN KOVA QEL"));
    EXPECT_EQ(f.lblHeading->text(), QStringLiteral("REFERENSI LAMPIRAN KOVA QEL"));
    EXPECT_TRUE(f.lblHeading->font().bold());
    EXPECT_EQ(f.lblNo->text(), QStringLiteral("Nomor"));
    EXPECT_EQ(f.lblKet->text(), QStringLiteral("Keterangan"));
    EXPECT_EQ(f.cmdDelete->text(), QStringLiteral("&Batal"));
    EXPECT_EQ(f.cmdClose->text(), QStringLiteral("&Keluar"));
    EXPECT_EQ(f.Width(), 7530);
    EXPECT_EQ(f.Height(), 5850);
    // Control positions come from layout and are converted from pixels, so they are compared with
    // a 15-twip tolerance; the window size is compared exactly.
    EXPECT_NEAR(Forms::widthOf(f.lvLamp), 7200, 15);
    EXPECT_NEAR(Forms::topOf(f.cmdAdd), 4950, 15);

    // Help context numbers.
    EXPECT_EQ(f.HelpContextID, 1059);
    // These controls share the form's help context; the add and edit buttons carry their own
    // values, checked next.
    for (QWidget *w : {static_cast<QWidget *>(f.txtNo), static_cast<QWidget *>(f.txtKet),
                       static_cast<QWidget *>(f.lvLamp), static_cast<QWidget *>(f.cmdClose),
                       static_cast<QWidget *>(f.cmdDelete)})
        EXPECT_EQ(Forms::helpContextOf(w), 1059) << w->objectName().toStdString();
    EXPECT_EQ(Forms::helpContextOf(f.cmdAdd), 1060);
    EXPECT_EQ(Forms::helpContextOf(f.cmdEdit), 1061);

    // The boxes and the list.
    EXPECT_EQ(f.txtNo->alignment() & Qt::AlignHCenter, Qt::AlignHCenter);
    EXPECT_EQ(background(f.txtNo), Forms::kReadOnlyColour);
    EXPECT_FALSE(f.txtKet->isEnabled());
    EXPECT_TRUE(f.txtKet->text().isEmpty());
    EXPECT_EQ(f.txtKet->maxLength(), 250);
    ASSERT_EQ(f.lvLamp->columnCount(), 2);
    EXPECT_EQ(f.lvLamp->headerItem()->text(0), QStringLiteral("No."));
    EXPECT_EQ(f.lvLamp->headerItem()->text(1), QStringLiteral("KETERANGAN"));
    EXPECT_EQ(f.lvLamp->columnWidth(0), Platform::twipsToPixels(600));
    EXPECT_EQ(f.lvLamp->columnWidth(1), Platform::twipsToPixels(6300));
    EXPECT_EQ(listed(f), (QStringList{"0|Nol", "9|Sembilan", "10|Sepuluh"}));
    EXPECT_TRUE(ticked(f).isEmpty());
    for (int i = 0; i < f.lvLamp->topLevelItemCount(); ++i)
        EXPECT_TRUE(f.lvLamp->topLevelItem(i)->flags() & Qt::ItemIsUserCheckable);
    expectState(f, Start);

    // Tab order as the controls stand in the window (the list's own parts
    // passed over).
    const std::vector<QWidget *> order = {f.txtNo,   f.txtKet,    f.lvLamp,  f.cmdAdd,
                                          f.cmdEdit, f.cmdDelete, f.cmdClose};
    // Walks the focus chain from w and returns the first widget that is in order, skipping the
    // list's inner widgets; it stops with null if the chain comes back to w.
    const auto nextControl = [&](QWidget *w) {
        for (QWidget *n = w->nextInFocusChain(); n && n != w; n = n->nextInFocusChain()) {
            if (std::find(order.begin(), order.end(), n) != order.end())
                return n;
        }
        return static_cast<QWidget *>(nullptr);
    };
    // Each consecutive pair is checked, and i is printed so a failure names the broken link.
    for (std::size_t i = 1; i < order.size(); ++i)
        EXPECT_EQ(nextControl(order[i - 1]), order[i]) << i;

    // A text added under number 11 comes after 10; "&Keluar" closes.
    click(f.cmdAdd);
    // With 0, 9 and 10 stored the number offered is 11, the greatest plus one, not the row count
    // of 3.
    EXPECT_EQ(f.txtNo->text(), QStringLiteral("11"));
    // The library object has to be released once the next number has been read.
    EXPECT_TRUE(gLib.isNothing());  // let go after the number was read
    f.txtKet->setText(QStringLiteral("Sebelas"));
    click(f.cmdAdd);
    EXPECT_EQ(listed(f).last(), QStringLiteral("11|Sebelas"));
    click(f.cmdClose);
    EXPECT_FALSE(f.isLoaded());
}

TEST_F(RefLampTest, AtMostOneItemStaysTicked)
{
    for (int i = 0; i < 3; ++i)
        insert(i, QStringLiteral("Teks %1").arg(i));
    frmRefLampDASK &f = open();

    // onBox picks a box click or a text click on row; ticked and selected are the results expected
    // after that click.
    struct Step {
        const char *what;
        bool onBox;
        int row;
        QStringList ticked;
        int selected;
    };
    const std::vector<Step> steps = {
        {"a click ticks the item", false, 1, {"1"}, 1},
        {"a click on another moves the tick", false, 2, {"2"}, 2},
        {"a click on the ticked item unticks it", false, 2, {}, 2},
        {"ticking the box of another item selects it", true, 0, {"0"}, 0},
        {"ticking the box of a second item moves the tick", true, 1, {"1"}, 1},
        {"a click on the ticked box unticks it", true, 1, {}, 1},
        {"ticking the box of the selected item is taken back", true, 1, {}, 1},
        {"a click on the selected item ticks it", false, 1, {"1"}, 1},
    };
    // The steps depend on one another; e.g. the seventh clicks the box of row 1 while it is
    // selected and unticked, and the tick is undone.
    for (const Step &s : steps) {
        SCOPED_TRACE(s.what);
        if (s.onBox)
            clickBox(f, s.row);
        else
            clickText(f, s.row);
        EXPECT_EQ(ticked(f), s.ticked);
        // Every kind of click must leave exactly one row selected.
        ASSERT_EQ(f.lvLamp->selectedItems().size(), 1);
        EXPECT_EQ(f.lvLamp->selectedItems().front(), f.lvLamp->topLevelItem(s.selected));
    }

    // A tick moved away from a selection left elsewhere by the keyboard.
    clickText(f, 0);
    ASSERT_EQ(ticked(f), QStringList{"0"});
    // setCurrentItem moves the selection to row 1 while row 0 keeps the tick; the box click on row
    // 2 must still clear row 0.
    f.lvLamp->setCurrentItem(f.lvLamp->topLevelItem(1));
    clickBox(f, 2);
    EXPECT_EQ(ticked(f), QStringList{"2"});

    // With several ticked (set by code), "&Ubah" loads the first in list order.
    {
        // Blocking the list's signals keeps the one-tick rule from running, so two rows stay
        // ticked for the check that follows.
        const QSignalBlocker quiet(f.lvLamp);
        f.lvLamp->topLevelItem(1)->setCheckState(0, Qt::Checked);
    }
    ASSERT_EQ(ticked(f), (QStringList{"1", "2"}));
    // With 1 and 2 ticked, the edit command takes row 1, the first in list order.
    click(f.cmdEdit);
    EXPECT_EQ(f.txtNo->text(), QStringLiteral("1"));
    EXPECT_EQ(f.txtKet->text(), QStringLiteral("Teks 1"));
    EXPECT_TRUE(scripted().messages().empty());
}

TEST_F(RefLampTest, AddingATextUnderTheNextNumber)
{
    frmRefLampDASK &f = open();
    EXPECT_TRUE(f.lvLamp->topLevelItemCount() == 0);

    // The first text of an empty table gets 0.
    click(f.cmdAdd);
    expectState(f, Adding);
    EXPECT_EQ(f.txtNo->text(), QStringLiteral("0"));
    EXPECT_TRUE(f.txtKet->isEnabled());
    EXPECT_TRUE(f.txtKet->hasFocus());
    EXPECT_NE(background(f.txtKet), Forms::kReadOnlyColour);

    struct Refused {
        QString text;
        QString message;
        int style;
        QString title;
    };
    // Inserted while adding is under way; the lower-case "sudah ada" below is refused as a
    // duplicate, so the comparison ignores case.
    insert(5, QStringLiteral("Sudah Ada"));
    // An empty text gives an information box and a duplicate gives a critical one; neither changes
    // the state, moves the focus or stores a row, so count stays 1.
    for (const Refused &r : {Refused{"", texts::kEmptyText, mb::Information, "INFORMASI"},
                             Refused{"sudah ada", texts::kDuplicate, mb::Critical, "Konfirmasi"}}) {
        SCOPED_TRACE(r.message.toStdString());
        scripted().clear();
        f.txtKet->setText(r.text);
        // The focus is moved away first, so the hasFocus check shows that the form puts it back
        // into the text box.
        f.cmdDelete->setFocus();
        click(f.cmdAdd);
        expectOnly(r.message, r.style, r.title);
        EXPECT_TRUE(f.txtKet->hasFocus());
        expectState(f, Adding);
        EXPECT_EQ(count(), 1);
    }
    // Empties the table again, so the entry still held under number 0 can be stored at 0.
    con->Execute(QStringLiteral("DELETE FROM REF_LAMPKOVAQEL"));

    // The apostrophe cannot be typed; Enter is no move on here.
    scripted().clear();
    f.txtKet->clear();
    // The apostrophes are dropped as they are typed, and Return leaves the focus in the box
    // instead of moving on.
    QTest::keyClicks(f.txtKet, QStringLiteral("Surat 'Setoran'"));
    QTest::keyClick(f.txtKet, Qt::Key_Return);
    pump();
    EXPECT_EQ(f.txtKet->text(), QStringLiteral("Surat Setoran"));
    EXPECT_TRUE(f.txtKet->hasFocus());
    click(f.cmdAdd);
    expectOnly(texts::kSaved, mb::Information, QStringLiteral("INFORMASI"));
    EXPECT_EQ(stored(0), QStringLiteral("Surat Setoran"));
    expectState(f, AfterAdd);
    EXPECT_TRUE(f.txtNo->text().isEmpty());
    EXPECT_TRUE(f.txtKet->text().isEmpty());
    EXPECT_FALSE(f.txtKet->isEnabled());
    EXPECT_EQ(background(f.txtKet), Forms::kReadOnlyColour);
    EXPECT_EQ(listed(f), QStringList{"0|Surat Setoran"});

    // The next one gets 1; a text of 250 characters is taken whole.
    scripted().clear();
    click(f.cmdAdd);
    EXPECT_EQ(f.txtNo->text(), QStringLiteral("1"));
    // 250 characters is the box's maxLength, so the extra "yz" is cut off as it is typed and the
    // full 250 are stored.
    const QString longest(250, QLatin1Char('x'));
    QTest::keyClicks(f.txtKet, longest + QStringLiteral("yz"));
    EXPECT_EQ(f.txtKet->text(), longest);
    click(f.cmdAdd);
    expectOnly(texts::kSaved, mb::Information, QStringLiteral("INFORMASI"));
    EXPECT_EQ(stored(1), longest);

    // "&Batal" leads back to the start.
    click(f.cmdAdd);
    f.txtKet->setText(QStringLiteral("tidak jadi"));
    click(f.cmdDelete);
    expectState(f, Start);
    EXPECT_TRUE(f.txtNo->text().isEmpty());
    EXPECT_TRUE(f.txtKet->text().isEmpty());
    EXPECT_FALSE(f.txtKet->isEnabled());
    EXPECT_EQ(count(), 2);
}

TEST_F(RefLampTest, ChangingTheTextOfTheTickedItem)
{
    insert(0, QStringLiteral("Faktur Pajak"));
    insert(1, QStringLiteral("Nota Retur"));
    frmRefLampDASK &f = open();

    // Nothing ticked: the changing state with nothing loaded.
    click(f.cmdEdit);
    expectState(f, Changing);
    EXPECT_FALSE(f.txtKet->isEnabled());
    EXPECT_TRUE(f.txtNo->text().isEmpty());
    click(f.cmdEdit);
    expectOnly(texts::kEmptyText, mb::Information, QStringLiteral("INFORMASI"));
    expectState(f, Changing);
    click(f.cmdDelete);
    expectState(f, Start);

    // The ticked item is loaded.
    scripted().clear();
    clickText(f, 0);
    click(f.cmdEdit);
    expectState(f, Changing);
    EXPECT_EQ(f.txtNo->text(), QStringLiteral("0"));
    EXPECT_EQ(f.txtKet->text(), QStringLiteral("Faktur Pajak"));
    // oldText keeps the loaded text, which a save compares with so that an unchanged text writes
    // nothing.
    EXPECT_EQ(f.oldText(), QStringLiteral("Faktur Pajak"));
    EXPECT_TRUE(f.txtKet->isEnabled());
    EXPECT_TRUE(f.txtKet->hasFocus());
    EXPECT_EQ(f.txtKet->selectedText(), QStringLiteral("Faktur Pajak"));

    // Another row's text is refused; its own text writes nothing and is
    // still reported.
    f.txtKet->setText(QStringLiteral("Nota Retur"));
    click(f.cmdEdit);
    expectOnly(texts::kDuplicate, mb::Critical, QStringLiteral("Konfirmasi"));
    EXPECT_TRUE(f.txtKet->hasFocus());
    expectState(f, Changing);

    scripted().clear();
    f.txtKet->setText(QStringLiteral("Faktur Pajak"));
    // The trigger aborts any UPDATE, so getting the success message here proves that an unchanged
    // text sends no statement.
    con->Execute(QStringLiteral(
        "CREATE TRIGGER watch BEFORE UPDATE ON REF_LAMPKOVAQEL BEGIN SELECT RAISE(ABORT, 'tidak diharapkan'); END"));
    click(f.cmdEdit);
    expectOnly(texts::kChanged, mb::Information, QStringLiteral("INFORMASI"));
    expectState(f, AfterChange);
    con->Execute(QStringLiteral("DROP TRIGGER watch"));

    // A new text is stored.
    scripted().clear();
    clickText(f, 0);
    click(f.cmdEdit);
    f.txtKet->setText(QStringLiteral("Faktur Pajak Standar"));
    click(f.cmdEdit);
    expectOnly(texts::kChanged, mb::Information, QStringLiteral("INFORMASI"));
    EXPECT_EQ(stored(0), QStringLiteral("Faktur Pajak Standar"));
    EXPECT_EQ(stored(1), QStringLiteral("Nota Retur"));
    expectState(f, AfterChange);
    EXPECT_TRUE(f.txtNo->text().isEmpty());
    EXPECT_TRUE(f.txtKet->text().isEmpty());
    // After a stored change the text box stays enabled, unlike after a stored add.
    EXPECT_TRUE(f.txtKet->isEnabled());
    EXPECT_EQ(listed(f), (QStringList{"0|Faktur Pajak Standar", "1|Nota Retur"}));
}

TEST_F(RefLampTest, ARefusedStatementKeepsTheStateWithoutSuccess)
{
    insert(0, QStringLiteral("Faktur Pajak"));
    frmRefLampDASK &f = open();
    // Creates one trigger per event, so every insert and every update on the table is aborted.
    for (const char *event : {"INSERT", "UPDATE"})
        con->Execute(QStringLiteral("CREATE TRIGGER refuse_%1 BEFORE %1 ON REF_LAMPKOVAQEL BEGIN "
                                    "SELECT RAISE(ABORT, 'ditolak'); END")
                         .arg(QLatin1String(event)));

    click(f.cmdAdd);
    f.txtKet->setText(QStringLiteral("Baru"));
    click(f.cmdAdd);
    expectOnly(kRefused, mb::Critical, QStringLiteral("Konfirmasi"));
    expectState(f, Adding);
    // The offered number 1 (greatest 0 plus 1) and the typed text are both kept after the refusal.
    EXPECT_EQ(f.txtNo->text(), QStringLiteral("1"));
    EXPECT_EQ(f.txtKet->text(), QStringLiteral("Baru"));
    EXPECT_EQ(count(), 1);
    // Back to Start before the edit half of the test, so the add state does not carry over.
    click(f.cmdDelete);

    scripted().clear();
    clickText(f, 0);
    click(f.cmdEdit);
    f.txtKet->setText(QStringLiteral("Diubah"));
    click(f.cmdEdit);
    expectOnly(kRefused, mb::Critical, QStringLiteral("Konfirmasi"));
    expectState(f, Changing);
    EXPECT_EQ(f.txtNo->text(), QStringLiteral("0"));
    EXPECT_EQ(f.txtKet->text(), QStringLiteral("Diubah"));
    // The refused update leaves the stored text as it was.
    EXPECT_EQ(stored(0), QStringLiteral("Faktur Pajak"));
}

TEST_F(RefLampTest, NoNumberToGiveKeepsTheStartState)
{
    frmRefLampDASK &f = open();
    struct Case {
        const char *what;
        QString setUp;  // a statement run on the test's connection
        QString message;
        QString title;
        QString setBack;
    };
    // Renaming the table makes the greatest-number query fail with a connection error; a row at
    // 32767 leads to the numbers-used-up message instead.
    const std::vector<Case> cases = {
        {"the greatest number cannot be read", "ALTER TABLE REF_LAMPKOVAQEL RENAME TO REF_LAMP_LAIN",
         "Koneksi ke Database Gagal, Silahkan Cek Kembali Koneksi / Database Yang Anda Gunakan !", "CONNECTION ERRROR",
         "ALTER TABLE REF_LAMP_LAIN RENAME TO REF_LAMPKOVAQEL"},
        {"every number is taken", "INSERT INTO REF_LAMPKOVAQEL (kode, keterangan) VALUES (32767, 'Terakhir')",
         texts::kNumbersUsedUp, "INFORMASI", "DELETE FROM REF_LAMPKOVAQEL"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        scripted().clear();
        con->Execute(c.setUp);
        click(f.cmdAdd);
        // Exactly one message is expected; on failure all scripted messages are printed.
        ASSERT_EQ(scripted().messages().size(), 1u) << UITest::messageSummary(scripted()).toStdString();
        EXPECT_EQ(scripted().messages()[0].text, c.message);
        EXPECT_EQ(scripted().messages()[0].title, c.title);
        expectState(f, Start);
        EXPECT_TRUE(f.txtNo->text().isEmpty());
        EXPECT_FALSE(f.txtKet->isEnabled());
        // Undoes setUp, so the next case and the final check start from the intact, empty table.
        con->Execute(c.setBack);
    }
    // With the table back and empty, the number is 0 again.
    scripted().clear();
    // Once both cases are undone the add command works again and offers 0 with no message.
    click(f.cmdAdd);
    EXPECT_EQ(f.txtNo->text(), QStringLiteral("0"));
    expectState(f, Adding);
    EXPECT_TRUE(scripted().messages().empty());
}

}  // namespace
