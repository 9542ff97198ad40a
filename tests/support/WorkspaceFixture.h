#pragma once

#include <QString>
#include <QtGlobal>
#include <memory>

#include "support/TestApp.h"
#include "workspace/frmParent.h"

class Database;

// The workspace over a database in a test's own application folder, for the
// workspace's test classes to derive from: setUpWorkspace() in init() (the
// folder, a Preference.ini naming Quorvale.mdb there, the error logger),
// openWorkspace() once the database is written, tearDownWorkspace() in
// cleanup().
class WorkspaceFixture {
protected:
    std::unique_ptr<TestApp> m_app;
    std::unique_ptr<frmParent> m_w;
    QString m_dbPath;

    void setUpWorkspace();
    void tearDownWorkspace();
    // Connects to m_dbPath as the program does and shows the loaded workspace.
    void openWorkspace();

    Database& db();
    void chooseView(int index);
    // The grid row of a client or transaction by its ID (0: not listed).
    int rowOfClient(qint64 clientId);
    int rowOfTrans(qint64 transId);
    // The client's Cleared marker as stored.
    QString cleared(qint64 clientId);
};
