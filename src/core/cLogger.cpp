#include "core/cLogger.h"

#include "platform/AppFolder.h"
#include "platform/Clock.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>

QString cLogger::folderNameFor(const QString& applicationTitle)
{
    QString title = applicationTitle;
    title.remove(QStringLiteral("prj"), Qt::CaseSensitive);
    return title + QStringLiteral("_ErrorLog");
}

QString cLogger::fileNameFor(const QDate& date)
{
    return QStringLiteral("%1-%2-%3.txt")
        .arg(date.day(), 2, 10, QLatin1Char('0'))
        .arg(date.month(), 2, 10, QLatin1Char('0'))
        .arg(date.year(), 4, 10, QLatin1Char('0'));
}

cLogger::cLogger(const QString& applicationTitle)
    : m_folderName(folderNameFor(applicationTitle)), m_appFolder(AppFolder::path())
{
    const QString folder = folderPath();
    QDir().mkpath(folder);
    m_filePath = QDir(folder).filePath(fileNameFor(Clock::today()));
    if (QFileInfo(m_filePath).isFile())
        openForAppend();
}

cLogger::~cLogger()
{
    if (m_stream)
        m_stream->close();
}

QString cLogger::folderPath() const
{
    return QDir(m_appFolder).filePath(m_folderName);
}

bool cLogger::openForAppend()
{
    // Append mode creates a missing file and never cuts an existing one, so
    // a file that another run of the same day made in the meantime keeps its
    // lines.
    auto file = std::make_unique<QFile>(m_filePath);
    if (!file->open(QIODevice::WriteOnly | QIODevice::Append))
        return false;
    m_stream = std::move(file);
    m_opened = true;
    return true;
}

void cLogger::LogString(const QString& LogStr)
{
    if (!m_opened) {
        QDir().mkpath(folderPath());
        if (!openForAppend())
            return;
    }
    QByteArray line = LogStr.toUtf8();
    line += "\r\n";
    if (m_stream->write(line) != line.size() || !m_stream->flush()) {
        // Drop the stream; the next line tries to open the file again.
        m_stream->close();
        m_stream.reset();
        m_opened = false;
    }
}
