#pragma once

#include "maintenance/cVerInfo.h"
#include "services/UpdateCheckApi.h"

#include <QList>
#include <memory>

class Downloader;
class cParser;

// The update check behind the workspace's "Update" button:
//
//   CheckForUpdates             old local version file (VERSIONFILEPATH)
//                               deleted, VERSIONFILEURL fetched to it in the
//                               background; the status bar says "Checking
//                               for updates..." until the outcome is known
//   cInternetFile_FileDownloadStatus
//                               once per fetch: a failed fetch says so, a
//                               file that is no version file says why
//   CheckVersion                the first [VERSION n] section, in file order,
//                               whose number is greater than the running
//                               version (VersionNumber); none: "No updates
//                               were found!"
//   ParseItems                  one "Download Notification" window
//                               (frmNewUpdate) per SETUP or UPDATEFILE item,
//                               one after the other, at most MaxAnnounced
//
// The program stays responsive while the file is fetched; a second request
// while one runs starts nothing and says that a check is already running. A version file is a few hundred bytes: a reply
// larger than VersionFileCheck::MaxBytes fails as soon as that is known and
// is never written beyond it, and a check ends by its deadline (DeadlineMs)
// whatever the server does; either way with a message. Failures of CheckForUpdates' own steps are
// skipped without a word, as is the whole check when no fetch could start.
class UpdateCheck : public UpdateCheckApi {
    Q_OBJECT
public:
    // A version section announces at most this many items.
    static constexpr int MaxAnnounced = 10;
    static QString checkingText() { return QStringLiteral("Checking for updates..."); }
    static QString noUpdatesText() { return QStringLiteral("No updates were found!"); }
    static QString alreadyRunningText()
    {
        return QStringLiteral("A check for updates is already running. Its outcome is shown when it ends.");
    }
    // "The check for updates failed." and what went wrong.
    static QString failedText(const QString& why);
    static QString setupNotice();
    static QString updateFileNotice();

    explicit UpdateCheck(QObject* parent = nullptr);
    ~UpdateCheck() override;

    void CheckForUpdates() override;
    bool isChecking() const { return m_checking; }
    // A check whose version file has not come whole this long after it
    // started fails with a message, however slowly bytes still come
    // (DeadlineMs unless set); a new check can start then.
    static constexpr int DeadlineMs = 30000;
    void setTimeoutMs(int ms) { m_timeoutMs = ms; }

    // The members the main window used to hold: made on first use.
    cParser* Parser() const { return m_parser.get(); }
    Downloader* cInternetFile() const { return m_internetFile; }

    // Steps of one check (public for tests).
    void cInternetFile_FileDownloadStatus(bool Status, const QString& FileSavedAs, const QString& reason);
    void CheckVersion();
    void ParseItems(const QString& section);

    // The items of the last section read.
    const QList<cVerInfo>& colVerInfo() const { return m_colVerInfo; }

private:
    void showNotice(const QString& notice, const QString& link);

    std::unique_ptr<cParser> m_parser;
    Downloader* m_internetFile = nullptr;
    QList<cVerInfo> m_colVerInfo;
    bool m_checking = false;
    int m_timeoutMs = 0;
};
