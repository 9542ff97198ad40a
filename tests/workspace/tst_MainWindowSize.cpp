// The main window with the client workspace at the sizes a user gives it:
// nothing overlaps and nothing is cut off.

#include <QtTest>

#include "core/AppReferences.h"
#include "core/DatabaseSchema.h"
#include "platform/Currency.h"
#include "platform/Database.h"
#include "platform/FlexGrid.h"
#include "platform/PanelStatusBar.h"
#include "platform/ScreenFit.h"
#include "platform/Twips.h"
#include "support/ProgramRun.h"
#include "support/ScriptedPrompts.h"
#include "support/TestApp.h"
#include "workspace/AppWindows.h"
#include "workspace/Startup.h"
#include "workspace/frmParent.h"
#include "workspace/mdiMain.h"

#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QProcessEnvironment>
#include <QToolBar>

namespace {

void makeDatabase(const QString& path)
{
    DatabaseSchema::createStartingDatabase(path);
    auto db = Database::open(path);
    db->execute(QStringLiteral("INSERT INTO Client (FileNo, FName, Active, Cleared, State, Attorney, DateOpened) "
                               "VALUES ('F-1001', 'Alderman-Whitfield, Jonathan', 1, '*', '1', 'Smith', "
                               "'2024-01-02')"));
    const qint64 client = db->lastInsertId();
    for (int i = 0; i < 12; ++i)
        db->execute(QStringLiteral("INSERT INTO Trans (ClientID, TransDate, ChkNo, FileNo, CName, PayTo, Details, "
                                   "Debit, Deposit, Status) VALUES (?, ?, ?, 'F-1001', 'Alderman', "
                                   "'Court Clerk of the County', 'Filing fee', ?, ?, 'NC')"),
                    {client, QDate(2024, 12, 28).addDays(i), QString::number(1000 + i),
                     QVariant::fromValue(*Currency::parse(i % 2 ? u"1234.56" : u"0")),
                     QVariant::fromValue(*Currency::parse(i % 2 ? u"0" : u"98765.43"))});
}

// Saves a picture of the window into $QUORVALE_GRAB_DIR when that is set.
void grab(QWidget& w, const QString& name)
{
    const QString dir = QProcessEnvironment::systemEnvironment().value(QStringLiteral("QUORVALE_GRAB_DIR"));
    if (dir.isEmpty())
        return;
    QDir().mkpath(dir);
    w.grab().save(QDir(dir).filePath(name + QStringLiteral(".png")));
}

// The rectangle of `w` in `top`'s coordinates.
QRect rectIn(const QWidget* w, const QWidget* top)
{
    return QRect(w->mapTo(top, QPoint(0, 0)), w->size());
}

// The widest text of a column of a grid, in the grid's font.
int widestText(const FlexGrid& grid, int col)
{
    const QFontMetrics fm(grid.font());
    int widest = 0;
    for (int r = 0; r < grid.rows(); ++r)
        widest = std::max(widest, fm.horizontalAdvance(grid.textMatrix(r, col)));
    return widest;
}

} // namespace

class tst_MainWindowSize : public QObject {
    Q_OBJECT

public:
    static void initMain() { qputenv("QT_NO_GLIB", "1"); }

private Q_SLOTS:
    void initTestCase() { ProgramRun::useSettingsFolder(m_storeDir.path()); }
    void init()
    {
        m_app = std::make_unique<TestApp>();
        m_run = std::make_unique<ProgramRun>();
    }
    void cleanup()
    {
        m_run.reset();
        m_app.reset();
    }

    void workspaceFitsAtEachSize_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("640x480") << QSize(640, 480);
        QTest::newRow("1280x1024") << QSize(1280, 1024);
    }

    void workspaceFitsAtEachSize()
    {
        QFETCH(QSize, size);
        mdiMain& mdi = start();
        mdi.showNormal();
        mdi.resize(size);
        QVERIFY(QTest::qWaitForWindowExposed(&mdi));
        QCoreApplication::processEvents();
        frmParent& w = *Module1::ParentForm;
        QCOMPARE(mdi.size(), size);
        grab(mdi, QStringLiteral("mdiMain-%1x%2").arg(size.width()).arg(size.height()));

        // The two frames, one above the other, inside the workspace.
        const QRect top = rectIn(w.framTop, &w);
        const QRect detail = rectIn(w.framDetail, &w);
        QVERIFY(w.rect().contains(top));
        QVERIFY(w.rect().contains(detail));
        QVERIFY(top.bottom() < detail.top());

        // Inside "Detailed Entries": the toolbar, the list, then the balance
        // with its caption, none over another, all inside the frame.
        const QRect frame = w.framDetail->rect();
        const QRect list = rectIn(w.dbTran, w.framDetail);
        const QRect balance = rectIn(w.txtBalance, w.framDetail);
        const QRect caption = rectIn(w.lblBalance, w.framDetail);
        const QRect tools = rectIn(w.tlbTrans, w.framDetail);
        for (const QRect& r : {list, balance, caption, tools})
            QVERIFY2(frame.contains(r), qPrintable(QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height())));
        QVERIFY(tools.bottom() < list.top());
        QVERIFY(list.bottom() < balance.top());
        QVERIFY(!caption.intersects(balance));
        QVERIFY(list.height() >= 3 * Twips::toPixels(w.dbTran->rowHeight(0)));
        const QFontMetrics fm(w.lblBalance->font());
        QVERIFY(w.lblBalance->width() >= fm.horizontalAdvance(w.lblBalance->text()));

        // The view list shows its longest entry whole.
        const QRect views = rectIn(w.cmbClient, w.framTop);
        QVERIFY(w.framTop->rect().contains(views));
        QVERIFY(w.cmbClient->width() >= w.cmbClient->sizeHint().width());
        QVERIFY(!views.intersects(rectIn(w.tblClient, w.framTop)));
        QVERIFY(w.dbMaster->height() >= 3 * Twips::toPixels(w.dbMaster->rowHeight(0)));

        // The date columns are as wide as their dates.
        const int tranDate = 3;
        QCOMPARE(w.dbTran->textMatrix(1, tranDate), QStringLiteral("12/28/24"));
        // (The date cells hold a tick box before the date.)
        QVERIFY(Twips::toPixels(w.dbTran->colWidth(tranDate)) >= widestText(*w.dbTran, tranDate) + 16);
    }

    // The main window cannot be made smaller than its workspace needs.
    void mainWindowHasAMinimumSize()
    {
        mdiMain& mdi = start();
        mdi.showNormal();
        mdi.resize(300, 200);
        QVERIFY(QTest::qWaitForWindowExposed(&mdi));
        QCoreApplication::processEvents();
        QVERIFY(mdi.width() >= 640);
        QVERIFY(mdi.height() >= 480);
        QVERIFY(mdi.minimumWidth() >= 640);
        QVERIFY(mdi.minimumHeight() >= 480);
        grab(mdi, QStringLiteral("mdiMain-smallest"));
    }

    // On a screen of 640 x 480 the main window fits, title bar included,
    // and its status bar (Ready, the date, the time) is on the screen.
    void mainWindowFitsASmallScreen()
    {
        const QRect screen(0, 0, 640, 480);
        ScreenFit::ScopedFake small(screen);
        mdiMain& mdi = start();
        QVERIFY(QTest::qWaitForWindowExposed(&mdi));
        QCoreApplication::processEvents();
        grab(mdi, QStringLiteral("mdiMain-on-640x480"));
        const QSize outer = mdi.size() + ScreenFit::frameAllowance(&mdi);
        QVERIFY2(outer.width() <= screen.width() && outer.height() <= screen.height(),
                 qPrintable(QStringLiteral("%1 x %2").arg(outer.width()).arg(outer.height())));
        QVERIFY(screen.contains(QRect(mdi.pos(), outer)));
        auto* bar = mdi.findChild<PanelStatusBar*>(QStringLiteral("StatusBar1"));
        QVERIFY(bar && bar->isVisible());
        QVERIFY(mdi.rect().contains(rectIn(bar, &mdi)));
        for (int i = 1; i <= PanelStatusBar::PanelCount; ++i) {
            QLabel* panel = bar->panel(i);
            QVERIFY(panel && panel->isVisible());
            QVERIFY(mdi.rect().contains(rectIn(panel, &mdi)));
        }
        QCOMPARE(bar->panelText(2), PanelStatusBar::dateText());
    }

private:
    std::unique_ptr<TestApp> m_app;
    QTemporaryDir m_storeDir;
    std::unique_ptr<ProgramRun> m_run;

    QString dbPath() const { return m_app->file(QStringLiteral("Quorvale.mdb")); }

    mdiMain& start()
    {
        makeDatabase(dbPath());
        ScriptedPrompts prompts;
        Module1::Main();
        Q_ASSERT(Module1::MainWindow);
        return *Module1::MainWindow;
    }
};

QTEST_MAIN(tst_MainWindowSize)
#include "tst_MainWindowSize.moc"
