#pragma once

#include "maintenance/DataMigration.h"

#include <QDialog>
#include <memory>

class Database;
class MigrationLog;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;

// "Data Migration Tool": copies every table of one database file (the
// source) into the same-named tables of another (the destination), with
// DataMigration, showing its progress in labels, two progress bars and a
// numbered status list, and writing the daily logs of MigrationLog into the
// application folder. Nothing in the program opens it.
//
// Start Data Migration asks first (No preselected), then refuses, leaving
// both files untouched: a path that does not end ".mdb" (any case; a bad
// source also opens the source's file dialog), a file that does not exist
// (the destination is tested first), and the same file named twice.
// While a copy runs the paths and the start and browse buttons are locked;
// Cancel stops it between tables, and closing the window asks first and then
// stops the same way before it closes. The copy lands whole or not at all: the
// closing box of the run says that every table was copied, or that nothing
// was (cancelled, or the table that could not be copied named) and the
// destination keeps every row it had; the tables of the list are then left
// unticked.
class frmDataMigrationTool : public QDialog, private DataMigration::Observer {
    Q_OBJECT
public:
    static QString caption() { return QStringLiteral("Data Migration Tool"); }
    static QString confirmText();
    static QString invalidDatabaseText() { return QStringLiteral("You have not selected valid MS Access Database. Can not continue."); }
    static QString sameFileText() { return QStringLiteral("The source and the destination are the same database file. Can not continue."); }
    static QString completedText() { return QStringLiteral("Data Migration Process is completed."); }
    static constexpr qint64 StatusListLimit = 32000;

    explicit frmDataMigrationTool(QWidget* parent = nullptr);
    ~frmDataMigrationTool() override;

    // Handlers, as a click runs them.
    void cmdBrowse_Click();
    void cmdDestinationBrows_Click();
    void cmdStartMigration_Click();
    void cmdCancel_Click();

    // Display procedures.
    void ResetDisplay();
    void AddStatusLine(const QString& Text, bool ReplaceLast);
    void SetStatusLabel(const QString& Text, QLabel* Label);
    void ShowTableProgress(qint64 Done, qint64 Total);
    void ShowRecordProgress(qint64 Done, qint64 Total);
    void LogError(qint64 ErrNo, const QString& ErrDesc, const QString& ProcName, const QString& Params,
                  const QString& Header, bool ShowMsg);

    bool isMigrating() const { return m_running; }
    qint64 StatusCount() const { return m_statusCount; }
    DataMigration::Result lastResult() const { return m_lastResult; }

    QLineEdit* txtMDBName() const { return m_txtMDBName; }
    QLineEdit* txtDestinationDatbasepath() const { return m_txtDestination; }
    QPushButton* cmdBrowse() const { return m_cmdBrowse; }
    QPushButton* cmdDestinationBrows() const { return m_cmdDestinationBrows; }
    QPushButton* cmdStartMigration() const { return m_cmdStart; }
    QPushButton* cmdCancel() const { return m_cmdCancel; }
    QGroupBox* FraTableList() const { return m_fraTableList; }
    QListWidget* lstTables() const { return m_lstTables; }
    QListWidget* lstStatus() const { return m_lstStatus; }
    QLabel* LblGenStatus() const { return m_lblGen; }
    QLabel* LblTableStatus() const { return m_lblTable; }
    QLabel* LblRecStatus() const { return m_lblRec; }
    QLabel* LblTablePerc() const { return m_lblTablePerc; }
    QLabel* LblRecPerc() const { return m_lblRecPerc; }
    QProgressBar* prgTables() const { return m_prgTables; }
    QProgressBar* prgRecords() const { return m_prgRecords; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    // DataMigration::Observer
    void generalLabel(const QString& text) override;
    void tableLabel(const QString& text) override;
    void recordLabel(const QString& text) override;
    void statusLine(const QString& text, bool replaceLast) override;
    void tableProgress(qint64 done, qint64 total) override;
    void recordProgress(qint64 done, qint64 total) override;
    void tableDone(int position) override;
    void keepResponsive() override;
    bool cancelRequested() override { return m_cancel; }

    void browse(QLineEdit* box);
    bool checkPaths();
    void setRunning(bool running);
    void closeConnections();
    static void setCaption(QLabel* label, const QString& text);

    std::unique_ptr<MigrationLog> m_log;
    std::unique_ptr<Database> m_sourceConnection;
    std::unique_ptr<Database> m_destinationConnection;
    qint64 m_statusCount = 0;
    bool m_running = false;
    bool m_cancel = false;
    bool m_closeWhenDone = false;
    DataMigration::Result m_lastResult;

    QLineEdit* m_txtMDBName = nullptr;
    QLineEdit* m_txtDestination = nullptr;
    QPushButton* m_cmdBrowse = nullptr;
    QPushButton* m_cmdDestinationBrows = nullptr;
    QPushButton* m_cmdStart = nullptr;
    QPushButton* m_cmdCancel = nullptr;
    QGroupBox* m_fraTableList = nullptr;
    QListWidget* m_lstTables = nullptr;
    QListWidget* m_lstStatus = nullptr;
    QLabel* m_lblGen = nullptr;
    QLabel* m_lblTable = nullptr;
    QLabel* m_lblRec = nullptr;
    QLabel* m_lblTablePerc = nullptr;
    QLabel* m_lblRecPerc = nullptr;
    QProgressBar* m_prgTables = nullptr;
    QProgressBar* m_prgRecords = nullptr;
};
