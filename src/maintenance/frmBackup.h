#pragma once

#include "services/BackupApi.h"

#include <QString>

class cBackup;
class QToolButton;

// The backup and restore window ("Backup & Restore Data"): three picture
// buttons, Backup Data, Restore Data and Close. The main window opens it
// only while the shared connection is closed.
//
// Backup Data asks for a name in the save dialog (starting in the database
// file's folder when that file exists, else in the last backup folder, else
// in the application folder) and hands it to cBackup with the database path.
// Restore Data first warns (No preselected), then asks for a .bak file
// (starting in the last backup folder) and hands it to cBackup. Each confirmed
// dialog sets LastBackupPath in memory to the chosen file's folder; it
// reaches Preference.ini with the next settings save. When cBackup asks for
// another name, the window answers with a save dialog in the folder of the
// last chosen file.
//
// Opening re-reads the settings from Preference.ini. Failures are reported
// with the sources "fBackup.<handler> line No:<n>".
class frmBackup : public BackupApi {
    Q_OBJECT
public:
    explicit frmBackup(QWidget* parent = nullptr);
    ~frmBackup() override;

    void cmdBackup_Click();
    void cmdRestore_Click();
    void cmdClose_Click();

    QToolButton* cmdBackup() const { return m_cmdBackup; }
    QToolButton* cmdRestore() const { return m_cmdRestore; }
    QToolButton* cmdClose() const { return m_cmdClose; }
    QString selectedPath() const { return SelectedPath; }

    // The restore warning, its three lines joined by CR LF.
    static QString restoreWarningText();

private:
    void Form_Load();
    void cBackup_GetNewFileName(QString& FileName);
    // A new worker wired to this window, for one call.
    cBackup* newWorker();

    QString SelectedPath;
    cBackup* m_cBackup = nullptr;
    QToolButton* m_cmdBackup = nullptr;
    QToolButton* m_cmdRestore = nullptr;
    QToolButton* m_cmdClose = nullptr;
};
