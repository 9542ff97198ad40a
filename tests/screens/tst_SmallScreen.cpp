// Every window of the program opened the way the program opens it, on a
// small screen (640 x 480) and a large one (1280 x 1024): it fits the screen,
// title bar included, and every control in it can be reached, scrolled to
// where the window has to scroll.

#include <QtTest>

#include "checks/frmCheckEditor.h"
#include "checks/frmTemplate.h"
#include "clients/ClientWindows.h"
#include "clients/frmClientMaster.h"
#include "clients/frmCloseDate.h"
#include "clients/frmSearch.h"
#include "clients/frmStates.h"
#include "core/AppReferences.h"
#include "core/DatabaseSchema.h"
#include "core/Settings.h"
#include "maintenance/frmAbout.h"
#include "maintenance/frmBackup.h"
#include "maintenance/frmDataMigrationTool.h"
#include "maintenance/frmNewUpdate.h"
#include "maintenance/frmPreferences.h"
#include "platform/Currency.h"
#include "platform/Database.h"
#include "platform/ModalRunner.h"
#include "platform/MsgBoxStyle.h"
#include "platform/ScreenFit.h"
#include "printing/Printers.h"
#include "reports/frmFilter.h"
#include "reports/frmFilterAccRec.h"
#include "reports/frmFilterCheck.h"
#include "reports/frmFilterTrans.h"
#include "services/ServiceWindows.h"
#include "support/ScriptedPrompts.h"
#include "support/StartingDatabase.h"
#include "support/TestWindow.h"
#include "transactions/addMemo.h"
#include "transactions/frmCheck.h"
#include "transactions/frmDeposit.h"
#include "transactions/frmLedgerSheet.h"
#include "transactions/frmLedgerTips.h"

#include <QAbstractScrollArea>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QScrollArea>
#include <QScrollBar>

#include <functional>
#include <memory>

namespace {

// The starting database with a few clients and items, a Preference.ini
// naming it, two printers.
struct Fixture : StartingDatabase {
    qint64 client = 0;
    Printers::ScopedFake printers{{QStringLiteral("Front Desk"), QStringLiteral("Back Office")}};

    Fixture()
    {
        // The file and the options in memory name the same database, so it does not matter which
        // of the two a window reads.
        QFile ini(app.file(QStringLiteral("Preference.ini")));
        if (ini.open(QIODevice::WriteOnly))
            ini.write("[Preference]\r\nDatabasePath=" + dbPath.toUtf8() + "\r\n");
        Module1::Options.DatabasePath = dbPath;
        registerClientWindows();
        // Both tables are created here first, as the insert into tblDetails below would otherwise
        // fail.
        db().execute(QString::fromLatin1(DatabaseSchema::CreateDetailsTable));
        db().execute(QString::fromLatin1(DatabaseSchema::CreateZipcodesTable));
        db().execute(QStringLiteral("INSERT INTO tblDetails ([memo]) VALUES ('Filing fee'), ('Retainer')"));
        app.writeFile(QStringLiteral("MasterLedgerTips.txt"),
                      "Tick the items the bank statement shows, then mark them cleared.\r\n");
        db().execute(QStringLiteral("INSERT INTO Client (FileNo, FName, Active, Cleared, State, ZipCode, Attorney, "
                                    "DateOpened) VALUES ('F-1001', 'Alderman-Whitfield, Jonathan', 1, '*', 'MA', "
                                    "'02134', 'Smith', '2024-01-02')"));
        // Read before the Trans inserts below, which would replace the last inserted id. The
        // transactions and the windows both use it.
        client = db().lastInsertId();
        // Thirty transactions, one a day from 1 to 30 December 2024, with check numbers 1000 to
        // 1029. Even rows are deposits of 98765.43 and odd rows are debits of 1234.56, which gives
        // the grids wide amounts and many rows to lay out.
        for (int i = 0; i < 30; ++i)
            db().execute(QStringLiteral("INSERT INTO Trans (ClientID, TransDate, ChkNo, FileNo, CName, PayTo, "
                                        "Details, Debit, Deposit, Status) VALUES (?, ?, ?, 'F-1001', "
                                        "'Alderman-Whitfield, Jonathan', 'Court Clerk of the County', 'Filing fee', "
                                        "?, ?, 'NC')"),
                         {client, QDate(2024, 12, 1).addDays(i), QString::number(1000 + i),
                          QVariant::fromValue(*Currency::parse(i % 2 ? u"1234.56" : u"0")),
                          QVariant::fromValue(*Currency::parse(i % 2 ? u"0" : u"98765.43"))});
    }
    // The window factories outlive the fixture, so what registerClientWindows set up is cleared
    // before the next row builds its own.
    ~Fixture() { ServiceWindows::resetAllFactories(); }
};

// A window prepared as its opener prepares it.
std::unique_ptr<QDialog> makeWindow(const QString& name, Fixture& fx)
{
    const long client = long(fx.client);
    if (name == QLatin1String("frmPreferences"))
        return std::make_unique<frmPreferences>();
    if (name == QLatin1String("frmClientMaster")) {
        // The client list is set before the record is opened for editing. Being in edit mode is
        // also why this window asks about saving when it is closed.
        auto w = std::make_unique<frmClientMaster>();
        w->SetClientRecordset(QStringLiteral(" Where Active = True"), client);
        w->EditRecord(client);
        return w;
    }
    if (name == QLatin1String("frmLedgerSheet"))
        return std::make_unique<frmLedgerSheet>();
    // Both names build the same form. The ending picks search mode 0 for clients or 1 for
    // transactions, and showing all puts rows in its grid before the window is measured.
    if (name == QLatin1String("frmSearch clients") || name == QLatin1String("frmSearch transactions")) {
        auto w = std::make_unique<frmSearch>();
        w->SetupSearchBy(name.endsWith(QLatin1String("clients")) ? 0 : 1);
        w->PressShowAll();
        return w;
    }
    if (name == QLatin1String("frmCheckEditor")) {
        auto w = std::make_unique<frmCheckEditor>();
        w->AddNew();
        return w;
    }
    if (name == QLatin1String("frmStates")) {
        auto w = std::make_unique<frmStates>();
        w->Addnew();
        return w;
    }
    if (name == QLatin1String("frmCloseDate")) {
        auto w = std::make_unique<frmCloseDate>();
        w->setClientID(client);
        return w;
    }
    if (name == QLatin1String("frmDeposit")) {
        auto w = std::make_unique<frmDeposit>();
        w->AddNew(client, QStringLiteral("Alderman-Whitfield, Jonathan"), QStringLiteral("F-1001"));
        return w;
    }
    if (name == QLatin1String("frmCheck")) {
        auto w = std::make_unique<frmCheck>();
        w->AddNew(client, QStringLiteral("Alderman-Whitfield, Jonathan"), QStringLiteral("F-1001"));
        return w;
    }
    if (name == QLatin1String("addMemo"))
        return std::make_unique<addMemo>();
    if (name == QLatin1String("frmLedgerTips"))
        return std::make_unique<frmLedgerTips>();
    if (name == QLatin1String("frmTemplate")) {
        auto w = std::make_unique<frmTemplate>();
        w->setClientID(client);
        return w;
    }
    if (name == QLatin1String("frmBackup"))
        return std::make_unique<frmBackup>();
    if (name == QLatin1String("frmAbout"))
        return std::make_unique<frmAbout>();
    if (name == QLatin1String("frmNewUpdate"))
        return std::make_unique<frmNewUpdate>();
    if (name == QLatin1String("frmDataMigrationTool"))
        return std::make_unique<frmDataMigrationTool>();
    if (name == QLatin1String("frmFilter"))
        return std::make_unique<frmFilter>();
    if (name == QLatin1String("frmFilterAccRec"))
        return std::make_unique<frmFilterAccRec>();
    if (name == QLatin1String("frmFilterCheck"))
        return std::make_unique<frmFilterCheck>();
    if (name == QLatin1String("frmFilterTrans"))
        return std::make_unique<frmFilterTrans>();
    // An unknown name gives null, which the test reports as a failure, so a window added to the
    // data table needs a branch here too.
    return nullptr;
}

// The rectangle of `w` in `top`'s coordinates.
QRect rectIn(const QWidget* w, const QWidget* top)
{
    // mapTo needs `top` to be an ancestor of `w`. The size is not clipped, so the result can reach
    // beyond `top`, which is what the callers look for.
    return QRect(w->mapTo(top, QPoint(0, 0)), w->size());
}

// A control that a view of its own scrolls (a grid's cells, the check
// picture under its scroll bar) is reached through that view.
bool scrolledByItsOwnView(const QWidget* control, const QWidget* root)
{
    // Climbs from the control towards the root and stops there, so the scroll area of the window
    // itself does not count as the control's own view.
    for (const QWidget* w = control; w && w != root; w = w->parentWidget()) {
        const QWidget* parent = w->parentWidget();
        if (!parent)
            return false;
        // A widget larger than its parent can only be shown in part at a time: a picture 800 wide
        // in a frame 600 wide, for example, is taken as scrolled inside that frame.
        if (w->width() > parent->width() || w->height() > parent->height())
            return true;
        // Scrolled contents are children of the viewport, and the viewport is a child of the
        // scroll area, so the view is looked for two levels up. Comparing with viewport() leaves
        // out the area's other children, such as its scroll bars.
        const auto* view = qobject_cast<const QAbstractScrollArea*>(parent->parentWidget());
        if (view && view->viewport() == parent)
            return true;
    }
    return false;
}

// The named controls of `window` that cannot be reached: cut off by their
// frame or by the window, or out of view even when scrolled to.
QStringList outOfReach(QWidget& window)
{
    QStringList problems;
    QScrollArea* area = ScreenFit::scrollArea(&window);
    // In a window that scrolls, the controls sit in the area's inner widget, which may be larger
    // than the window. Otherwise the window itself is the root.
    QWidget* root = area ? area->widget() : &window;
    if (area && rectIn(area, &window) != window.rect())
        problems << QStringLiteral("the scroll area does not fill the window");
    const QList<QWidget*> controls = root->findChildren<QWidget*>();
    for (QWidget* c : controls) {
        const QString name = c->objectName();
        // Skips unnamed widgets, Qt's internal ones, separate windows and controls hidden on
        // purpose. isVisibleTo asks about hiding up to the root only, so a control that is merely
        // scrolled away is still checked.
        if (name.isEmpty() || name.startsWith(QLatin1String("qt_")) || c->isWindow() || !c->isVisibleTo(root)
            || scrolledByItsOwnView(c, root))
            continue;
        // Tests the control against every ancestor up to and including the root, since any of them
        // can clip it. A control at x 90 and 30 wide, in a frame 100 wide, is cut by that frame.
        // The first cut ends the climb, so one control is not reported once for each level.
        for (QWidget* p = c->parentWidget(); p; p = p->parentWidget()) {
            if (!p->rect().contains(rectIn(c, p))) {
                problems << QStringLiteral("%1 cut by %2").arg(name, p->objectName());
                break;
            }
            if (p == root)
                break;
        }
        if (!area)
            continue;
        // Scrolled to, it is in view (as much of it as the view can show).
        area->ensureWidgetVisible(c, 0, 0);
        // Measured after the scrolling above, because that moves the contents and with them the
        // control's place in the window.
        const QRect view = rectIn(area->viewport(), &window);
        const QRect seen = rectIn(c, &window);
        const QRect shown = view & seen;
        // A control larger than the view can never be seen whole, so the smaller of the two sizes
        // is asked for: one 700 wide in a view 620 wide must show 620.
        if (shown.width() < std::min(seen.width(), view.width())
            || shown.height() < std::min(seen.height(), view.height()))
            problems << QStringLiteral("%1 cannot be scrolled into view").arg(name);
    }
    if (area) {
        // Scrolling to each control has moved the contents, so the window is put back to its top
        // left corner for the caller.
        area->horizontalScrollBar()->setValue(0);
        area->verticalScrollBar()->setValue(0);
    }
    return problems;
}

} // namespace

class tst_SmallScreen : public QObject {
    Q_OBJECT
private slots:
    // Runs after every row, since the fixture writes its database path into the global options.
    void cleanup() { Module1::Options = Settings(); }

    void everyWindowFitsItsScreen_data();
    void everyWindowFitsItsScreen();
};

void tst_SmallScreen::everyWindowFitsItsScreen_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<QStringList>("named"); // controls that must be there and reachable
    // A window with an empty list still goes through the size and reach checks. The names add
    // controls that must exist and be visible, which the reach check alone would not notice, as it
    // skips hidden ones and cannot miss absent ones.
    const QList<std::pair<const char*, QStringList>> windows = {
        {"frmPreferences", {"cmbFormats", "cboCurrency", "opnAllow", "opnDontAllow", "txtBusinessName"}},
        {"frmClientMaster", {"tblNavigate", "lblPosition", "dtClosed", "txtInPut0", "cmdSave"}},
        {"frmLedgerSheet", {"msFlxLedger", "Label1", "txtTolalDeposit", "Label2", "txtActualBalance"}},
        {"frmSearch clients", {"Label1", "cboSerchBy", "txtData", "cmdFind", "cmdShowAll", "dbSearch"}},
        {"frmSearch transactions", {"Label1", "cboSerchBy", "txtData", "cmdFind", "cmdShowAll", "dbSearch"}},
        {"frmCheckEditor", {"cmdPrint", "cmdSave", "cmdClose", "cmdSet", "lstTemplates", "lstItems"}},
        {"frmStates", {"txtID", "txtName", "cmdSave", "cmdCancel"}},
        {"frmCloseDate", {}},
        {"frmDeposit", {}},
        {"frmCheck", {}},
        {"addMemo", {}},
        {"frmLedgerTips", {}},
        {"frmTemplate", {}},
        {"frmBackup", {}},
        {"frmAbout", {}},
        {"frmNewUpdate", {}},
        {"frmDataMigrationTool", {}},
        {"frmFilter", {}},
        {"frmFilterAccRec", {}},
        {"frmFilterCheck", {}},
        {"frmFilterTrans", {}},
    };
    // Each of the 21 windows gets a row for both sizes, 42 in all, named like "frmStates at
    // 640x480".
    for (const QSize& screen : {QSize(640, 480), QSize(1280, 1024)}) {
        for (const auto& [window, named] : windows) {
            const QString row =
                QStringLiteral("%1 at %2x%3").arg(QLatin1String(window)).arg(screen.width()).arg(screen.height());
            QTest::newRow(qPrintable(row)) << QString::fromLatin1(window) << screen << named;
        }
    }
}

void tst_SmallScreen::everyWindowFitsItsScreen()
{
    QFETCH(QString, window);
    QFETCH(QSize, screen);
    QFETCH(QStringList, named);
    Fixture fx;
    ScriptedPrompts prompts;
    // The fake screen is set before the window is made, so that a window which measures the screen
    // while it is built gets this size too. The fixture comes earlier still, because the windows
    // need its database.
    ScreenFit::ScopedFake onScreen(QRect(QPoint(0, 0), screen));
    std::unique_ptr<QDialog> w = makeWindow(window, fx);
    QVERIFY(w);
    // The answer has to be lined up before the window runs, because the question comes during the
    // reject() at the end of the handler.
    if (window == QLatin1String("frmClientMaster")) // closed while editing
        prompts.expectMsgBox(QStringLiteral("Do you want to save changes you made in this dialog?"), Vb::No);

    bool looked = false;
    // Runs while ModalRunner::exec has the dialog open. A QVERIFY that fails in here leaves only
    // the lambda, not the test function.
    ModalRunner::ScopedHandler look([&](QDialog& d) {
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        QTest::qWait(20); // whatever the window does once it is shown
        looked = true;
        // A widget's size() leaves out its frame, so the allowance for borders and title bar is
        // added before comparing with the screen.
        const QSize outer = d.size() + ScreenFit::frameAllowance(&d);
        QVERIFY2(outer.width() <= screen.width() && outer.height() <= screen.height(),
                 qPrintable(QStringLiteral("%1 x %2").arg(outer.width()).arg(outer.height())));
        for (const QString& name : std::as_const(named)) {
            QWidget* c = d.findChild<QWidget*>(name);
            // The pointer is tested first, so a missing control fails with its name instead of
            // being dereferenced.
            QVERIFY2(c && c->isVisible(), qPrintable(name));
        }
        // replace() edits in place, so it works on a copy of the name. The spaces become dashes,
        // as in "frmSearch-clients-640x480".
        const QString picture = QStringLiteral("%1-%2x%3")
                                    .arg(QString(window).replace(QLatin1Char(' '), QLatin1Char('-')))
                                    .arg(screen.width())
                                    .arg(screen.height());
        TestWindow::grab(d, picture);
        // Comes after the first picture, because this check scrolls the window about.
        const QStringList problems = outOfReach(d);
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QStringLiteral("; "))));
        if (QScrollArea* area = ScreenFit::scrollArea(&d)) {
            // Only a window larger than the screen scrolls.
            QVERIFY(screen.width() < 1280);
            // Moves to the far corner for a second picture, which shows the part that the first
            // one could not.
            area->horizontalScrollBar()->setValue(area->horizontalScrollBar()->maximum());
            area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
            TestWindow::grab(d, picture + QStringLiteral("-scrolled"));
        }
        // Ends the modal run, so that exec returns and the test can go on.
        d.reject();
    });
    ModalRunner::exec(*w);
    // Without this, a window that was never shown would pass, as all the checks are in the
    // handler.
    QVERIFY(looked);
    // Destroys the window while the handler and the fake screen are still in place. Left to the
    // end of the function, the handler would go first, as it was declared later.
    w.reset();
}

QTEST_MAIN(tst_SmallScreen)
#include "tst_SmallScreen.moc"
