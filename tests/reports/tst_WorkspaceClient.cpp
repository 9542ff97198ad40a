/*
 * Tests put a fake workspace behind Module1's window access and check what WorkspaceClient reads
 * from it. The access is a pair of functions, one that finds the open workspace and one that
 * closes it, and both work on file-level variables. Each test points g_open at a FakeWorkspace on
 * its own stack, and init clears the pointer before the next test, so it is never followed after
 * its object is gone.
 */
#include <QtTest>

#include "reports/WorkspaceClient.h"
#include "services/WorkspaceWindow.h"

#include <optional>

namespace {

// A workspace as the reports see it.
struct FakeWorkspace : WorkspaceWindowApi {
    bool loaded = true;
    qint64 clientId = 0;
    int viewIndex = -1;

    bool isLoaded() const override { return loaded; }
    qint64 currentClientID() const override { return clientId; }
    int clientViewIndex() const override { return viewIndex; }
};

FakeWorkspace* g_open = nullptr;
int g_closed = 0;

WorkspaceWindowApi* openFake()
{
    return g_open;
}

void closeFake()
{
    // Clearing g_open makes openFake report no workspace from now on, as after a real close, and
    // the counter shows that the call arrived.
    ++g_closed;
    g_open = nullptr;
}

} // namespace

// The reports read the client workspace through its seam: the client on
// its current row while it is loaded, the view list's choice as a client
// type, and nothing without a workspace.
class tst_WorkspaceClient : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        g_open = nullptr;
        g_closed = 0;
        // The optional lets the scoped access start in init and end in cleanup, so each test gets
        // a new one.
        m_access.emplace(Module1::WorkspaceWindowAccess{&openFake, &closeFake});
    }
    void cleanup() { m_access.reset(); }

    void withoutAWorkspaceThereIsNoClient()
    {
        FakeWorkspace workspace;
        g_open = &workspace;
        {
            // An access without functions hides the fake although g_open still points to it. The
            // inner braces end it, so that the line after them can check that the outer access
            // returns.
            const Module1::ScopedWorkspaceWindowAccess none({});
            QCOMPARE(Module1::WorkspaceWindow(), nullptr);
            QCOMPARE(WorkspaceClient::currentClientId(), qint64(0));
            QCOMPARE(WorkspaceClient::clientType(), QStringLiteral("All"));
            Module1::CloseWorkspaceWindow(); // nothing to close
            QCOMPARE(g_closed, 0);
        }
        QCOMPARE(Module1::WorkspaceWindow(), &workspace); // the access before is back

        g_open = nullptr;
        QCOMPARE(WorkspaceClient::currentClientId(), qint64(0));
        QCOMPARE(WorkspaceClient::clientType(), QStringLiteral("All"));
    }

    void readsTheOpenWorkspace_data()
    {
        QTest::addColumn<bool>("loaded");
        QTest::addColumn<int>("viewIndex");
        QTest::addColumn<qint64>("clientId");
        QTest::addColumn<QString>("clientType");
        QTest::newRow("active") << true << 0 << qint64(42) << "Active";
        QTest::newRow("archived") << true << 1 << qint64(42) << "Archived";
        QTest::newRow("all") << true << 2 << qint64(42) << "All";
        QTest::newRow("no choice") << true << -1 << qint64(42) << "All";
        // An unloaded workspace gives client 0, but the view's choice still counts: index 1 stays
        // Archived.
        QTest::newRow("unloaded: no client") << false << 1 << qint64(0) << "Archived";
    }

    void readsTheOpenWorkspace()
    {
        QFETCH(bool, loaded);
        QFETCH(int, viewIndex);
        QFETCH(qint64, clientId);
        QFETCH(QString, clientType);
        FakeWorkspace workspace;
        workspace.loaded = loaded;
        // The fake holds 42 in every row, so the 0 expected when unloaded can come only from the
        // loaded flag.
        workspace.clientId = 42;
        workspace.viewIndex = viewIndex;
        g_open = &workspace;
        QCOMPARE(WorkspaceClient::currentClientId(), clientId);
        QCOMPARE(WorkspaceClient::clientType(), clientType);
    }

    void closingGoesToTheWorkspace()
    {
        FakeWorkspace workspace;
        g_open = &workspace;
        QCOMPARE(Module1::WorkspaceWindow(), &workspace);
        Module1::CloseWorkspaceWindow();
        QCOMPARE(g_closed, 1);
        QCOMPARE(Module1::WorkspaceWindow(), nullptr);
        QCOMPARE(WorkspaceClient::currentClientId(), qint64(0));
    }

private:
    std::optional<Module1::ScopedWorkspaceWindowAccess> m_access;
};

QTEST_MAIN(tst_WorkspaceClient)
#include "tst_WorkspaceClient.moc"
