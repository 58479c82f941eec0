#include "UI/shell/frmODBCLogon.h"

#include "CLibKOVAQEL/ClsKOVAQEL.h"
#include "Platform/ComError.h"
#include "Platform/MessageService.h"
#include "UI/forms/ControlTable.h"
#include "UI/forms/Pictures.h"
#include "Platform/RegistryStore.h"
#include "Platform/ResumeNext.h"
#include "core/shell/Taxpayer.h"
#include "UI/shell/frmLogin.h"
#include "UI/shell/frmMain.h"
#include "UI/mdlLIRNQEL.h"

#include <QDir>
#include <QHeaderView>

#include <algorithm>

namespace mb = Platform::mb;
using namespace mdlLIRNQEL;

namespace {

constexpr long kHelp = 1012;

using namespace Forms;  // the control table's row, kinds and styles

// The white band with the picture and the heading, the list's caption and
// the list, whose headers keep the tree view's own behaviour (they take no
// clicks). These tables are made without a font of their own: every control
// has the window's.
const ControlRow kTop[] = {
    {"", -1, Kind::Label, 0, 0, 4620, 615, 0, "", Plain},
    {"imgTop", -1, Kind::Picture, 120, 75, 465, 465, 0, "", Plain},
    {"lblHeading", -1, Kind::Label, 720, 150, 3700, 315, 0, "CONNECT TO DATABASE", Plain},
    {"lblDSN", -1, Kind::Label, 120, 750, 4200, 255, 0, "Data Source Name (DSN) :", Plain},
    {"lvDSNList", -1, Kind::List, 120, 1020, 4260, 3120, 0, "", PlainHeader, kHelp},
};

const ControlRow kCommands[] = {
    {"cmdOK", -1, Kind::Button, 1785, 4245, 1215, 375, 0, "&OK", Plain, kHelp},
    {"cmdCancel", -1, Kind::Button, 3165, 4245, 1215, 375, 0, "Ba&tal", Plain, kHelp},
};

// Below the visible area, out of the focus's way: the data sources, the
// drivers and the connection's values.
const ControlRow kHidden[] = {
    {"cboDSNList", -1, Kind::Combo, 1200, 5600, 3000, 315, 0, "", Plain},
    {"cboDrivers", -1, Kind::Combo, 1200, 6000, 3000, 315, 0, "", Plain},
    {"", -1, Kind::Label, 120, 6400, 1000, 255, 0, "Server :", Plain},
    {"txtServer", -1, Kind::Box, 1200, 6400, 3000, 315, 0, "", Plain},
    {"", -1, Kind::Label, 120, 6800, 1000, 255, 0, "User ID :", Plain},
    {"txtUID", -1, Kind::Box, 1200, 6800, 3000, 315, 0, "", Plain},
    {"", -1, Kind::Label, 120, 7200, 1000, 255, 0, "Password :", Plain},
    {"txtPWD", -1, Kind::Box, 1200, 7200, 3000, 315, 0, "", Plain},
    {"", -1, Kind::Label, 120, 7600, 1000, 255, 0, "Database :", Plain},
    {"txtDatabase", -1, Kind::Box, 1200, 7600, 3000, 315, 0, "", Plain},
    {"", -1, Kind::Label, 120, 8000, 1000, 255, 0, "Jumlah :", Plain},
    {"txtJmlData", -1, Kind::Box, 1200, 8000, 3000, 315, 0, "", Plain},
};

}  // namespace

frmODBCLogon::frmODBCLogon() : Form(QStringLiteral("frmODBCLogon"))
{
    design_.mdiChild = true;
    design_.border = Forms::Border::FixedSingle;
    design_.caption = QString();
    design_.width = 4620;
    design_.height = 5205;
    setDesignFont(Forms::font(QStringLiteral("Verdana"), 8.25));
}

void frmODBCLogon::build(Forms::FormWindow *me)
{
    const std::vector<QWidget *> top = Forms::makeControls(kTop, me);
    FORMS_BIND(me, imgTop);
    FORMS_BIND(me, lblHeading);
    FORMS_BIND(me, lblDSN);
    FORMS_BIND(me, lvDSNList);
    Forms::setBackColor(top.front(), Qt::white);  // the band
    imgTop->setPicture(Pictures::database(Pictures::kDatabaseSide));
    lblHeading->setFont(Forms::font(QStringLiteral("Verdana"), 9.75, true));
    Forms::setForeColor(lblHeading, QColor(53, 73, 142));
    lvDSNList->setColumnCount(2);
    lvDSNList->setHeaderLabels({QStringLiteral("No."), QStringLiteral("Nama DSN")});
    lvDSNList->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvDSNList->header()->setStretchLastSection(true);
    lvDSNList->setColumnWidth(0, 45);

    Forms::makeControls(kCommands, me);
    FORMS_BIND(me, cmdOK);
    FORMS_BIND(me, cmdCancel);
    setDefaultButton(cmdOK);
    setCancelButton(cmdCancel);

    for (QWidget *w : Forms::makeControls(kHidden, me))
        w->setFocusPolicy(Qt::NoFocus);
    FORMS_BIND(me, cboDSNList);
    FORMS_BIND(me, cboDrivers);
    FORMS_BIND(me, txtServer);
    FORMS_BIND(me, txtUID);
    FORMS_BIND(me, txtPWD);
    FORMS_BIND(me, txtDatabase);
    FORMS_BIND(me, txtJmlData);
    txtPWD->setEchoMode(QLineEdit::Password);

    onClick(cmdOK, [this] { cmdOK_Click(); });
    onClick(cmdCancel, [this] { cmdCancel_Click(); });
    onDblClick(lvDSNList, [this] { lvDSNList_DblClick(); });
    connect(cboDSNList, &QComboBox::currentIndexChanged, this, [this](int) { cboDSNList_Click(); });
}

void frmODBCLogon::Form_Load()
{
    SetHelpContext();
    CenterForm(*this);
    GetDSNsAndDrivers();
}

void frmODBCLogon::SetHelpContext()
{
    HelpContextID = kHelp;
    Forms::setHelpContexts(kTop, me());
    Forms::setHelpContexts(kCommands, me());
}

void frmODBCLogon::GetDSNsAndDrivers()
{
    using Platform::Hive;
    using Platform::RegistryStore;
    Platform::resumeNext([this] { cboDSNList->addItem(QStringLiteral("(None)")); });
    Platform::resumeNext([this] { lvDSNList->clear(); });

    // The data sources in the store's order, system ones before user ones.
    QStringList names;
    const bool listed = Platform::resumeNext([&] { names = Platform::odbc::dataSourceNames(); });
    int number = 0;
    for (const QString &name : listed ? names : QStringList()) {
        if (name.trimmed().isEmpty())
            continue;
        QString driver;
        Platform::resumeNext([&] {
            QVariant v = RegistryStore::value(Hive::LocalMachine, Platform::odbc::kDataSourcesKey, name);
            if (!v.isValid())
                v = RegistryStore::value(Hive::CurrentUser, Platform::odbc::kDataSourcesKey, name);
            driver = v.toString();
        });
        ++number;
        auto *item = new QTreeWidgetItem(lvDSNList, {QString::number(number), name});
        if (name == kOwnDsn) {
            item->setForeground(1, QColor(0, 0, 255));
            QFont bold = item->font(1);
            bold.setBold(true);
            item->setFont(1, bold);
        }
        cboDrivers->addItem(driver);
    }

    // Each driver once, in sorted order.
    if (cboDSNList->count() >= 1 && cboDrivers->count() >= 2) {
        QStringList drivers;
        for (int i = 0; i < cboDrivers->count(); ++i)
            drivers << cboDrivers->itemText(i);
        std::stable_sort(drivers.begin(), drivers.end(),
                         [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
        drivers.erase(std::unique(drivers.begin(), drivers.end()), drivers.end());
        cboDrivers->clear();
        cboDrivers->addItems(drivers);
    }
    cboDSNList->setCurrentIndex(0);
    cboDSNList_Click();

    // The list starts with its first row selected, as the list control does
    // when it is filled.
    if (QTreeWidgetItem *first = lvDSNList->topLevelItem(0)) {
        lvDSNList->setCurrentItem(first);
        first->setSelected(true);
    }
}

void frmODBCLogon::cboDSNList_Click()
{
    Platform::resumeNext([this] {
        const bool none = cboDSNList->currentText() == QLatin1String("(None)");
        txtServer->setEnabled(none);
        cboDrivers->setEnabled(none);
    });
}

void frmODBCLogon::lvDSNList_DblClick() { cmdOK_Click(); }

void frmODBCLogon::cmdCancel_Click() { Unload(); }

QString frmODBCLogon::connectFailedText()
{
    using Failure = Platform::Connection::OpenFailure;
    const Failure why = gCon ? gCon->lastOpenFailure() : Failure::None;
    if (why == Failure::DamagedFile)
        return kConnectFailed + QStringLiteral("\n\n") + kDamagedFile;
    if (why == Failure::WrongKey)
        return kConnectFailed + QStringLiteral("\n\n") + kWrongKey;
    if (why == Failure::NotAccessible)
        return kConnectFailed + QStringLiteral("\n\n") + kNotAccessible + QLatin1Char('\n')
               + QDir::toNativeSeparators(gCon->lastOpenFailurePlace()) + QStringLiteral(": ")
               + gCon->lastOpenFailureReason();
    return kConnectFailed;
}

void frmODBCLogon::cmdOK_Click()
{
    if (!lvDSNList)
        return;
    const int rows = lvDSNList->topLevelItemCount();
    for (int i = 0; i < rows && isLoaded(); ++i) {
        QTreeWidgetItem *row = lvDSNList->topLevelItem(i);
        if (!row || !row->isSelected())
            continue;
        const QString dsn = row->text(1);
        const bool refused = dsn == QLatin1String("dbvorlppn") || dsn == QLatin1String("dbvorl");

        // A failing step is reported as a failed connection when the engine
        // calls it a generic failure or the name is a refused one; any other
        // failure passes without a message, and the next step runs.
        const Platform::StepErrorHandler report = [refused](const std::exception &e) {
            const auto *com = dynamic_cast<const Platform::ComError *>(&e);
            if ((com && com->number() == Platform::hr::E_FAIL_) || refused)
                Platform::MsgBox(kConnectFailed, mb::Critical, QStringLiteral("ODBC ERRROR"));
        };

        const bool opened = OpenConnection(dsn);
        // The earlier connection is gone: the strip waits for a login to the
        // database connected now, whatever state it was in.
        Platform::resumeNext([] { frmMain::instance().ShowConnected(); });
        if (!opened) {
            Platform::MsgBox(connectFailedText(), mb::Critical, QStringLiteral("ODBC ERRROR"));
            continue;  // stays in the dialog
        }
        const Platform::Result<Platform::RecordsetPtr> profile = Core::openProfile(gCon, *gLib);
        profile.show();
        if (refused) {
            Platform::MsgBox(kConnectFailed, mb::Critical, QStringLiteral("ODBC ERRROR"));
            return;
        }
        // Value by value: one that cannot be read leaves its member as it was.
        const Core::Taxpayer taxpayer = Core::readTaxpayer(profile.valueOr(nullptr), report);
        if (taxpayer.npwp)
            gNPWP = *taxpayer.npwp;
        if (taxpayer.namaWP)
            gNamaWP = *taxpayer.namaWP;
        if (taxpayer.optNomor)
            gOptNomor = *taxpayer.optNomor;
        if (taxpayer.optKps)
            gOptKPS = *taxpayer.optKps;
        Platform::resumeNext([] { frmLogin::instance().Show(); }, report);
        Platform::resumeNext([this] { Unload(); }, report);
        return;
    }
}
