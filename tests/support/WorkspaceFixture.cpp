/*
 * Builds the module-wide state one workspace window needs, opens that window on a test's database,
 * and takes both down again. setUpWorkspace() must run first, because openWorkspace() takes the
 * database path it stored and expects the logger and folder to exist. The remaining methods act on
 * the open window or read the same shared connection.
 */
#include "support/WorkspaceFixture.h"

#include "core/AppReferences.h"
#include "core/Connection.h"
#include "core/Settings.h"
#include "core/SharedConnection.h"
#include "core/cLogger.h"
#include "platform/Database.h"
#include "platform/FlexGrid.h"
#include "support/GridProbe.h"

#include <QComboBox>
#include <QtTest>

void WorkspaceFixture::setUpWorkspace()
{
    m_app = std::make_unique<TestApp>();
    Module1::Options = Settings();
    m_dbPath = m_app->file(QStringLiteral("Quorvale.mdb"));
    // A settings file naming the database, so no older store is consulted.
    m_app->writeFile(QStringLiteral("Preference.ini"),
                     QStringLiteral("[Preference]\r\nDatabasePath=%1\r\nDateFormat=MM/dd/yyyy\r\nCurrency=$\r\n")
                         .arg(m_dbPath)
                         .toUtf8());
    Module1::ErrorLogger = std::make_unique<cLogger>();
}

void WorkspaceFixture::tearDownWorkspace()
{
    // The checks let this run after a test that stopped before openWorkspace(). The window goes
    // before the connection and logger it works with, and the folder goes last.
    if (m_w)
        m_w->Form_Unload();
    m_w.reset();
    if (Module1::DbConnection)
        Module1::DbConnection->close();
    Module1::DbConnection.reset();
    Module1::DatabaseFound = false;
    Module1::ErrorLogger.reset();
    m_app.reset();
}

void WorkspaceFixture::openWorkspace()
{
    Module1::Options.DatabasePath = m_dbPath;
    Module1::DatabaseFound = true;
    Module1::SetConnection();
    QVERIFY(Module1::DbConnection && Module1::DbConnection->isOpen());
    m_w = std::make_unique<frmParent>();
    m_w->resize(1000, 700);
    m_w->Form_Load();
    m_w->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_w.get()));
    m_w->LoadData(true); // as the main window does after showing it
}

Database& WorkspaceFixture::db()
{
    return Module1::Db();
}

void WorkspaceFixture::chooseView(int index)
{
    m_w->cmbClient->setCurrentIndex(index);
}

int WorkspaceFixture::rowOfClient(qint64 clientId)
{
    // indexOf gives -1 for an ID that is not listed, so adding 1 turns that into 0 and index 0
    // into row 1.
    return int(GridProbe::columnTexts(*m_w->dbMaster, 1).indexOf(QString::number(clientId))) + 1;
}

int WorkspaceFixture::rowOfTrans(qint64 transId)
{
    return int(GridProbe::columnTexts(*m_w->dbTran, 1).indexOf(QString::number(transId))) + 1;
}

QString WorkspaceFixture::cleared(qint64 clientId)
{
    return db().scalar(QStringLiteral("SELECT Cleared FROM Client WHERE ClientID = ?"), {clientId}).toString();
}
