#pragma once

// What the tests of the two count windows share (the posting dialog and the
// export window, each a PeriodInputsUi::CountForm): the main sheet of a
// return on file, a digit typed into the correction box as a user types it,
// the two counts as shown, and the periods chosen in turn with the counts and
// the offer each shows.

#include "SheetRow.h"
#include "UITestSupport.h"

#include "UI/forms/PeriodInputsUi.h"

#include <initializer_list>
#include <string>

namespace CountFormTest {

// The signed-in taxpayer of both windows' tests.
inline const QString kNpwp = QStringLiteral("012345678901234");

class Fixture : public UITest::ShellTest {
protected:
    // The main sheet of the taxpayer's return of a month of 2024.
    void mainSheet(int month, int corr)
    {
        TestSupport::SheetRow().NPWP(kNpwp).period(month, 2024, corr).insert(con);
    }
    // A key typed into the correction box, as a user types it.
    static void type(PeriodInputsUi::CountForm &f, Qt::Key key)
    {
        f.SetFocus(f.txtCorrSeq);
        UITest::pump();
        QTest::keyClick(f.txtCorrSeq, key);
        UITest::pump();
    }
    // The two counts as shown: "<attachment 1> / <attachment 2>".
    static std::string shown(const PeriodInputsUi::CountForm &f)
    {
        return (f.lblPK->text() + QStringLiteral(" / ") + f.lblPM->text()).toStdString();
    }

    // A month of 2024 chosen and a correction typed: the counts shown and
    // whether the window's action is offered.
    struct Offer {
        int month;
        Qt::Key corr;
        const char *counts;
        bool enabled;
    };
    static void expectOffers(PeriodInputsUi::CountForm &f, std::initializer_list<Offer> offers)
    {
        for (const Offer &o : offers) {
            SCOPED_TRACE(o.counts);
            f.cboMsPjk->setCurrentIndex(o.month - 1);
            type(f, o.corr);
            EXPECT_EQ(shown(f), o.counts);
            EXPECT_EQ(f.cmdEkspor->isEnabled(), o.enabled);
        }
    }
    // From March 2024 with correction `corr`, which is offered, to 2023: the
    // year recounts, nothing is counted or offered and nothing is said.
    void expectTheYearRecounts(PeriodInputsUi::CountForm &f, Qt::Key corr)
    {
        f.cboMsPjk->setCurrentIndex(2);
        type(f, corr);
        ASSERT_TRUE(f.cmdEkspor->isEnabled());
        f.dtThPjk->setDate(QDate(2023, 1, 1));
        UITest::pump();
        EXPECT_EQ(shown(f), ":   0 / :   0");
        EXPECT_FALSE(f.cmdEkspor->isEnabled());
        EXPECT_TRUE(scripted().messages().empty());
    }
};

}  // namespace CountFormTest
