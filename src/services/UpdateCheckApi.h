#pragma once

#include "services/ServiceFactory.h"

#include <QObject>
#include <QString>

// The update check: the download of the version file and its reader. The
// main window holds one (created on first use or when it loads, released when
// it unloads) and its CheckForUpdates() passes straight to it after the
// workspace's "Update" button was confirmed.
//
// CheckForUpdates() deletes the old local version file (VERSIONFILEPATH),
// starts fetching VERSIONFILEURL to it and returns at once; it reports no
// failure. The outcome comes later as FileDownloadStatus, on which the
// object itself announces what the version file offers: one "Download
// Notification" window per new item, or the information message
// "No updates were found!" when the fetch failed. When no download could be
// started, no event comes and the check ends without a word.
class UpdateCheckApi : public QObject {
    Q_OBJECT
public:
    virtual void CheckForUpdates() = 0;

Q_SIGNALS:
    // One per download started, fetched or not: Status is true when the file
    // now lies at the local path FileSavedAs.
    void FileDownloadStatus(bool Status, const QString& FileSavedAs);

protected:
    explicit UpdateCheckApi(QObject* parent = nullptr) : QObject(parent) {}
};

QUORVALE_SERVICE_WINDOW(UpdateCheck)
