/*
 * Runs an update check as a chain that starts with a background download and continues when the
 * downloader signals its outcome. A good file passes from the status handler to CheckVersion,
 * which picks one section, and on to ParseItems, which shows its items. The downloader and the
 * parser are kept between checks, and m_checking marks the time from a started fetch to its
 * outcome. Most steps run inside ErrorTrap, so each can fail separately.
 */
#include "maintenance/UpdateCheck.h"

#include "core/ErrorReporter.h"
#include "core/ErrorTrap.h"
#include "core/Settings.h"
#include "maintenance/VersionFileCheck.h"
#include "maintenance/VersionNumber.h"
#include "maintenance/cParser.h"
#include "maintenance/frmNewUpdate.h"
#include "platform/Downloader.h"
#include "platform/ModalRunner.h"
#include "platform/MsgBoxStyle.h"
#include "platform/Prompts.h"
#include "services/StatusText.h"

#include <QFile>

QString UpdateCheck::failedText(const QString& why)
{
    return QStringLiteral("The check for updates failed.\n") + why;
}

QString UpdateCheck::setupNotice()
{
    return QStringLiteral("There is a new Version available for Download\rYou can download it from the following Link\r\r");
}

QString UpdateCheck::updateFileNotice()
{
    return QStringLiteral(
        "There is a new verion for a file available for download.\rYou can download it from the following Link.\r\r");
}

UpdateCheck::UpdateCheck(QObject* parent) : UpdateCheckApi(parent)
{
    setObjectName(QStringLiteral("UpdateCheck"));
}

// The status bar outlives this object, so the checking text is cleared if a fetch is still under
// way.
UpdateCheck::~UpdateCheck()
{
    if (m_checking)
        Module1::ShowStatusText(QString());
}

void UpdateCheck::CheckForUpdates()
{
    // Both the flag and the downloader must say busy; a flag left set beside an idle downloader
    // does not block a new check.
    if (m_checking && m_internetFile && m_internetFile->isBusy()) {
        // The check asked for earlier still runs; it ends by its deadline.
        ErrorTrap::ignore([] { Prompts::msgBox(alreadyRunningText(), Vb::OKOnly | Vb::Information); });
        return;
    }
    ErrorTrap::ignore([&] {
        // The downloader is made and connected once and then reused; connecting on every check
        // would run the handler several times per fetch. As its parent, this object deletes it.
        if (!m_internetFile) {
            m_internetFile = new Downloader(this);
            connect(m_internetFile, &Downloader::fileDownloadStatus, this,
                    &UpdateCheck::cInternetFile_FileDownloadStatus);
        }
    });
    const QString path = Module1::Options.VERSIONFILEPATH;
    ErrorTrap::ignore([&] {
        if (QFile::exists(path)) {
            // On Windows a read-only file cannot be deleted, so the owner's write permission is
            // added first. Removing the old file keeps an earlier result from being taken for the
            // new one.
            QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::WriteOwner);
            QFile::remove(path);
        }
    });
    ErrorTrap::ignore([&] {
        if (m_internetFile) {
            // The limits are set before each download, so a changed timeout applies from the next
            // check; zero or less means DeadlineMs.
            m_internetFile->setTimeoutMs(m_timeoutMs > 0 ? m_timeoutMs : DeadlineMs);
            m_internetFile->setMaxBytes(VersionFileCheck::MaxBytes);
        }
        // The flag and the status text are set only when the download reports that it started, so
        // a refused start leaves no checking text behind.
        if (m_internetFile && m_internetFile->download(Module1::Options.VERSIONFILEURL, path)) {
            m_checking = true;
            Module1::ShowStatusText(checkingText());
        }
    });
}

void UpdateCheck::cInternetFile_FileDownloadStatus(bool Status, const QString& FileSavedAs, const QString& reason)
{
    // The state is reset and the signal sent before any message box opens, so listeners do not
    // wait for the user and a new check can be started meanwhile.
    m_checking = false;
    Module1::ShowStatusText(QString());
    Q_EMIT FileDownloadStatus(Status, FileSavedAs);

    ErrorTrap trap(QStringLiteral("fMDi.cInternetFile_FileDownloadStatus Line Number:"));
    if (!Status) {
        const QString why = reason.isEmpty() ? QStringLiteral("The version file could not be fetched.")
                                             : QStringLiteral("The version file could not be fetched: ") + reason;
        trap.step(10, [&] { Prompts::msgBox(failedText(why), Vb::OKOnly | Vb::Exclamation); });
        return;
    }
    const QString problem = trap.value(20, [&] { return VersionFileCheck::problem(Module1::Options.VERSIONFILEPATH); },
                                       QString());
    if (!problem.isEmpty()) {
        trap.step(30, [&] { Prompts::msgBox(failedText(problem), Vb::OKOnly | Vb::Exclamation); });
        return;
    }
    trap.step(40, [&] { CheckVersion(); });
}

void UpdateCheck::CheckVersion()
{
    ErrorTrap trap(QStringLiteral("fMdi.CheckVersion Line number :"));
    trap.step(10, [&] {
        if (!m_parser)
            m_parser = std::make_unique<cParser>();
    });
    QString found;
    QStringList names;
    trap.step(30, [&] {
        // ParseItems reads its section through this same parser and sets no file name itself, so
        // this assignment must come first.
        m_parser->FileName = Module1::Options.VERSIONFILEPATH;
        names = m_parser->GetSectionNames();
    });
    const std::optional<VersionNumber> running = VersionNumber::running(Module1::Options.CURRENTVERSION);
    if (!running) {
        trap.report(40, 13, ErrorTrap::vbDescription(13));
        return;
    }
    bool conversionReported = false;
    for (const QString& name : std::as_const(names)) {
        // Section names without a dot are passed over silently; those with a dot that give no
        // number are reported, once per check.
        if (!name.contains(QLatin1Char('.')))
            continue;
        const std::optional<VersionNumber> number = VersionNumber::ofSection(name);
        if (!number) {
            // One report per check, however many such sections the file has.
            if (!conversionReported)
                trap.report(50, 13, ErrorTrap::vbDescription(13));
            conversionReported = true;
            continue;
        }
        // The search stops at the first greater number, not the greatest: when running 2.0, a file
        // listing 2.1 before 3.0 announces 2.1.
        if (*number > *running) {
            found = name;
            break;
        }
    }
    if (found.trimmed().isEmpty()) {
        trap.step(60, [&] { Prompts::msgBox(noUpdatesText(), Vb::OKOnly | Vb::Information); });
        return;
    }
    trap.step(70, [&] { ParseItems(found); });
}

void UpdateCheck::ParseItems(const QString& section)
{
    ErrorTrap trap(QStringLiteral("fMdi.ParseItems Line Number: "));
    // Emptied before the parser is used, so a failed read leaves no items of an earlier section.
    m_colVerInfo.clear();
    QStringList lines;
    if (!trap.step(10, [&] {
            if (!m_parser)
                m_parser = std::make_unique<cParser>();
            lines = m_parser->GetSection(section);
        }))
        return;
    // value(0) gives an empty string for an empty list, so a section without lines passes this
    // test and simply shows nothing.
    if (lines.value(0) == QLatin1String("@")) {
        Module1::ReportError(10001,
                             QStringLiteral("@ sign was found, it means no Sections were found in VerTest.TXT file, "
                                            "while Parsing the Items : UpdateNotification Feature"),
                             QStringLiteral("fMdi.ParseItems"), QString());
        return;
    }
    for (const QString& line : std::as_const(lines)) {
        cVerInfo item;
        qint32 attrib = 0;
        // GetTag returns the item's kind and fills the path through its last argument; attrib is
        // needed for the call but not kept.
        item.tag = m_parser->GetTag(line, attrib, item.PathString);
        m_colVerInfo.append(item);
    }
    int shown = 0;
    for (const cVerInfo& item : std::as_const(m_colVerInfo)) {
        // Items with other tags stay in m_colVerInfo but are not shown and do not use up the
        // limit: with 3 of them among 14 items, 11 qualify and 10 are announced.
        if (item.tag != 1 && item.tag != 2)
            continue;
        if (shown == MaxAnnounced)
            break;
        // Counted before the window is tried, so a notice that fails still uses one of the places,
        // and the loop goes on to the next item.
        ++shown;
        trap.step(20, [&] { showNotice(item.tag == 1 ? setupNotice() : updateFileNotice(), item.PathString); });
    }
}

void UpdateCheck::showNotice(const QString& notice, const QString& link)
{
    // The window lives on the stack, so each notice has its own, destroyed before the next is
    // made.
    frmNewUpdate window;
    window.setMessage(notice);
    window.setLink(link);
    ModalRunner::exec(window);
}

#include "moc_UpdateCheck.cpp"
