/*
 * Runs a private cupsd in a temporary folder, so that tests can print and look at what arrived.
 * The constructor calls start(), which writes the folder tree, a backend script and the
 * configuration, forks the scheduler and waits for its socket. A printed job reaches the backend,
 * which leaves it as a file in the jobs folder with its queue and arguments beside it; waitForJob
 * hands these files out one by one. Queue changes run the CUPS tools against the same socket.
 * m_pid is above 0 while there is a scheduler for stop() to end.
 */
#include "support/PrivatePrintServer.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QProcess>
#include <QThread>

#include <algorithm>
#include <csignal>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

const char* const SystemServerBin = "/usr/lib/cups";
const char* const Scheduler = "/usr/sbin/cupsd";

} // namespace

PrivatePrintServer::PrivatePrintServer(const QString& queueName) : m_queue(queueName)
{
    // stop() leaves m_error as it is, so the reason for a failed start can still be read. It does
    // nothing when no scheduler was forked.
    if (!start())
        stop();
}

PrivatePrintServer::~PrivatePrintServer()
{
    stop();
}

QString PrivatePrintServer::socketPath() const
{
    // The scheduler's Listen line, CUPS_SERVER and the probe in start() all use this path. A Unix
    // socket path has room for only about 100 bytes, so the temporary folder must not lie too
    // deep.
    return m_dir.filePath(QStringLiteral("cups.sock"));
}

bool PrivatePrintServer::writeFile(const QString& path, const QByteArray& content, int mode)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(content) != content.size()) {
        m_error = QStringLiteral("cannot write %1").arg(path);
        return false;
    }
    // The file is closed, and its content thereby written out, before the mode is set. chmod sets
    // the exact mode, whatever the umask is.
    file.close();
    ::chmod(QFile::encodeName(path).constData(), mode_t(mode));
    return true;
}

bool PrivatePrintServer::start()
{
    if (::geteuid() != 0) {
        m_error = QStringLiteral("the private print server needs root (its backend runs as the lp user)");
        return false;
    }
    if (!QFileInfo(QString::fromLatin1(Scheduler)).isExecutable()) {
        m_error = QStringLiteral("cupsd is not installed (package cups)");
        return false;
    }
    if (!m_dir.isValid()) {
        m_error = QStringLiteral("no temporary folder");
        return false;
    }
    const QString root = m_dir.path();
    // The scheduler, and the backend running as lp, must reach everything.
    ::chmod(QFile::encodeName(root).constData(), 0755);
    const QDir dir(root);
    // The folders belong to root, but the backend writes as lp, so jobs and tmp are opened to
    // everyone below. The leading 1 in 01777 is the sticky bit, which lets users remove only their
    // own files there.
    for (const char* sub : {"conf", "spool", "cache", "state", "logs", "bin", "bin/backend", "bin/filter",
                            "bin/daemon", "jobs", "tmp"})
        dir.mkpath(QString::fromLatin1(sub));
    ::chmod(QFile::encodeName(dir.filePath("jobs")).constData(), 0777);
    ::chmod(QFile::encodeName(dir.filePath("tmp")).constData(), 01777);

    // Its own ServerBin: the system's filters and helper daemons, and a
    // backend of our own.
    for (const char* sub : {"filter", "daemon"}) {
        // The system's backend folder is not linked, so bin/backend holds only the script written
        // below.
        const QDir system(QStringLiteral("%1/%2").arg(QLatin1String(SystemServerBin), QLatin1String(sub)));
        for (const QFileInfo& program : system.entryInfoList(QDir::Files | QDir::NoDotAndDotDot))
            QFile::link(program.absoluteFilePath(), dir.filePath(QStringLiteral("bin/%1/%2").arg(QLatin1String(sub), program.fileName())));
    }
    const QString jobs = dir.filePath(QStringLiteral("jobs"));
    // CUPS passes the job number as $1, the copies as $4, the options as $5 and, for some jobs, a
    // file as $6; without $6 the data comes on standard input. Job 7 becomes job-7.out, with
    // job-7.queue and job-7.args beside it. The data is written as .part and renamed last, so once
    // a .out file is seen, it and its neighbours are complete.
    const QByteArray backend = QStringLiteral(
        "#!/bin/sh\n"
        "# Without arguments a backend names the devices it offers.\n"
        "if [ $# -eq 0 ]; then echo 'direct testjob \"Unknown\" \"Test job folder\"'; exit 0; fi\n"
        "umask 022\n"
        "out='%1'/job-$1\n"
        "if [ $# -ge 6 ]; then cat \"$6\" > \"$out.part\"; else cat > \"$out.part\"; fi || exit 1\n"
        "printf '%s' \"$PRINTER\" > \"$out.queue\"\n"
        "printf '%s\\n%s\\n' \"$4\" \"$5\" > \"$out.args\"\n"
        "mv \"$out.part\" \"$out.out\"\n"
        "exit 0\n").arg(jobs).toUtf8();
    // The mode decides who runs the script: CUPS runs a backend as root when group and others have
    // no execute permission, and as lp with 0755.
    if (!writeFile(dir.filePath(QStringLiteral("bin/backend/testjob")), backend, 0755))
        return false;

    // Every folder and log named here lies under the temporary root, apart from the system's spool
    // and settings. The single arg(root) fills in each %1.
    const QByteArray files = QStringLiteral("ServerRoot %1/conf\n"
                                            "ServerBin %1/bin\n"
                                            "RequestRoot %1/spool\n"
                                            "CacheDir %1/cache\n"
                                            "StateDir %1/state\n"
                                            "TempDir %1/tmp\n"
                                            "ErrorLog %1/logs/error_log\n"
                                            "AccessLog %1/logs/access_log\n"
                                            "PageLog %1/logs/page_log\n"
                                            "User lp\n"
                                            "Group lp\n"
                                            "SystemGroup root\n")
                                 .arg(root)
                                 .toUtf8();
    // Listen names just the socket file, so the scheduler opens no network port.
    const QByteArray conf = QStringLiteral("Listen %1\n"
                                           "LogLevel info\n"
                                           "Browsing No\n"
                                           "WebInterface No\n"
                                           "DefaultAuthType None\n"
                                           "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n")
                                .arg(socketPath())
                                .toUtf8();
    // The scheme of DeviceURI picks the backend by file name: testjob:/ leads to
    // bin/backend/testjob.
    const QByteArray printers = QStringLiteral("<Printer %1>\n"
                                               "Info Private test queue\n"
                                               "DeviceURI testjob:/\n"
                                               "State Idle\n"
                                               "Accepting Yes\n"
                                               "Shared No\n"
                                               "</Printer>\n")
                                    .arg(m_queue)
                                    .toUtf8();
    if (!writeFile(dir.filePath(QStringLiteral("conf/cups-files.conf")), files, 0644)
        || !writeFile(dir.filePath(QStringLiteral("conf/cupsd.conf")), conf, 0644)
        || !writeFile(dir.filePath(QStringLiteral("conf/printers.conf")), printers, 0600))
        return false;

    // Started directly (not through QProcess) so that it has no event loop
    // to depend on and the destructor can always stop it.
    const QByteArray confPath = QFile::encodeName(dir.filePath(QStringLiteral("conf/cupsd.conf")));
    const QByteArray filesPath = QFile::encodeName(dir.filePath(QStringLiteral("conf/cups-files.conf")));
    const QByteArray logPath = QFile::encodeName(dir.filePath(QStringLiteral("logs/stdout")));
    const pid_t pid = ::fork();
    if (pid < 0) {
        m_error = QStringLiteral("fork failed");
        return false;
    }
    // The -f option keeps cupsd in the foreground, so the forked process id stays the scheduler's
    // own and waitpid and kill reach it. When execl fails, the child ends with 127, which the loop
    // below reports as an early end.
    if (pid == 0) {
        // The scheduler ends with the test process, even when that crashes.
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        // If the test process ended before prctl was called, no signal will come. Orphans pass to
        // process 1, which this check looks for.
        if (::getppid() == 1)
            ::_exit(1);
        // Standard output goes to a file, and standard error follows it through dup2. What cupsd
        // says before it opens its error log can thus be put into m_error.
        FILE* log = std::freopen(logPath.constData(), "w", stdout);
        (void)log;
        ::dup2(STDOUT_FILENO, STDERR_FILENO);
        ::execl(Scheduler, Scheduler, "-f", "-c", confPath.constData(), "-s", filesPath.constData(),
                static_cast<char*>(nullptr));
        ::_exit(127);
    }
    // From here on stop() has a process to end. The variable set next leads CUPS calls made in
    // this process, and in programs it starts, to the private socket.
    m_pid = pid;
    ::setenv("CUPS_SERVER", QFile::encodeName(socketPath()).constData(), 1);

    // Ready once its socket accepts a connection; bounded.
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 15000) {
        int status = 0;
        // With WNOHANG the call returns 0 while the scheduler runs, and its id once it has ended,
        // which also reaps it. m_pid then goes back to 0, because the system may give that id to
        // another process and stop() must not signal that one.
        if (::waitpid(pid_t(m_pid), &status, WNOHANG) == pid_t(m_pid)) {
            m_pid = 0;
            QFile out(dir.filePath(QStringLiteral("logs/stdout")));
            out.open(QIODevice::ReadOnly);
            m_error = QStringLiteral("cupsd ended at once: %1 %2").arg(QString::fromLocal8Bit(out.readAll()), errorLog());
            return false;
        }
        QLocalSocket probe;
        probe.connectToServer(socketPath());
        if (probe.waitForConnected(200)) {
            probe.disconnectFromServer();
            return true;
        }
        QThread::msleep(50);
    }
    // m_pid stays set here, so the constructor's call of stop() ends the scheduler that never
    // answered.
    m_error = QStringLiteral("cupsd did not open its socket within 15 s: %1").arg(errorLog());
    return false;
}

void PrivatePrintServer::stop()
{
    if (m_pid <= 0)
        return;
    const pid_t pid = pid_t(m_pid);
    // Cleared first, so that a second call, such as the destructor's after a failed start, returns
    // at once.
    m_pid = 0;
    ::kill(pid, SIGTERM);
    QElapsedTimer waited;
    waited.start();
    int status = 0;
    // The loop ends as soon as the scheduler has been reaped. After 5 s SIGKILL, which a process
    // cannot ignore, takes over, and the last waitpid blocks until it has worked.
    while (::waitpid(pid, &status, WNOHANG) == 0) {
        if (waited.elapsed() > 5000) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            break;
        }
        QThread::msleep(20);
    }
}

QStringList PrivatePrintServer::jobFiles() const
{
    QDir jobs(m_dir.filePath(QStringLiteral("jobs")));
    QFileInfoList found = jobs.entryInfoList({QStringLiteral("job-*.out")}, QDir::Files);
    // Sorted by job number, since by name job-10.out would come before job-9.out. For
    // "job-12.out", mid(4) leaves "12.out" and chopped(4) leaves "12".
    std::sort(found.begin(), found.end(), [](const QFileInfo& a, const QFileInfo& b) {
        return a.fileName().mid(4).chopped(4).toInt() < b.fileName().mid(4).chopped(4).toInt();
    });
    QStringList paths;
    for (const QFileInfo& info : found)
        paths.append(info.absoluteFilePath());
    return paths;
}

QString PrivatePrintServer::waitForJob(int timeoutMs)
{
    QElapsedTimer waited;
    waited.start();
    // The folder is looked at once before the time is checked, so a timeout of 0 still finds a job
    // that is already there.
    do {
        const QStringList jobs = jobFiles();
        // m_jobsTaken is both the number of files handed out and the index of the next one. With
        // job-1.out taken and job-2.out just arrived, it is 1 and picks job-2.out. This relies on
        // the files staying in the folder and on jobs ending in the order of their numbers.
        if (jobs.size() > m_jobsTaken)
            return jobs.at(m_jobsTaken++);
        QThread::msleep(50);
    } while (waited.elapsed() < timeoutMs);
    return QString();
}

namespace {

// What the backend wrote beside a job's file, in the file of the same name
// with `suffix` in place of ".out".
QByteArray besideJob(const QString& jobFile, const QString& suffix)
{
    QString name = jobFile;
    if (name.endsWith(QLatin1String(".out")))
        name.chop(4);
    // For "job-7.out" and ".args" this opens "job-7.args". A file that cannot be opened gives an
    // empty result, the same as an empty file.
    QFile file(name + suffix);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

QString PrivatePrintServer::queueOf(const QString& jobFile)
{
    return QString::fromUtf8(besideJob(jobFile, QStringLiteral(".queue")));
}

bool PrivatePrintServer::admin(const QStringList& arguments)
{
    return command(QStringLiteral("lpadmin"), arguments);
}

bool PrivatePrintServer::command(const QString& program, const QStringList& arguments)
{
    // Without a running scheduler this returns false and leaves m_error unchanged, so that the
    // reason for a failed start is kept.
    if (!isRunning())
        return false;
    QProcess run;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("CUPS_SERVER"), socketPath());
    run.setProcessEnvironment(env);
    run.setProcessChannelMode(QProcess::MergedChannels);
    run.start(program, arguments);
    // Also false when the program could not be started at all; kill() then has nothing to end.
    if (!run.waitForFinished(15000)) {
        run.kill();
        run.waitForFinished(2000);
        m_error = QStringLiteral("%1 %2 did not finish").arg(program, arguments.join(u' '));
        return false;
    }
    if (run.exitStatus() != QProcess::NormalExit || run.exitCode() != 0) {
        // The channels are merged, so this holds what the tool printed on either of them.
        m_error = QStringLiteral("%1 %2: %3").arg(program, arguments.join(u' '), QString::fromLocal8Bit(run.readAll()));
        return false;
    }
    return true;
}

bool PrivatePrintServer::refuseJobs(const QString& name, bool refuse)
{
    // A queue that refuses turns new jobs away, while one stopped by stopQueue still takes them
    // and holds them until it is enabled again.
    return command(refuse ? QStringLiteral("cupsreject") : QStringLiteral("cupsaccept"), {name});
}

bool PrivatePrintServer::stopQueue(const QString& name, bool stop)
{
    return command(stop ? QStringLiteral("cupsdisable") : QStringLiteral("cupsenable"), {name});
}

bool PrivatePrintServer::addQueue(const QString& name)
{
    // The place of -E matters: after -p it enables the queue and lets it accept jobs, before -p it
    // would ask for an encrypted connection.
    return admin({QStringLiteral("-p"), name, QStringLiteral("-E"), QStringLiteral("-v"), QStringLiteral("testjob:/")});
}

bool PrivatePrintServer::removeQueue(const QString& name)
{
    return admin({QStringLiteral("-x"), name});
}

bool PrivatePrintServer::setDefaultQueue(const QString& name)
{
    return admin({QStringLiteral("-d"), name});
}

QStringList PrivatePrintServer::jobArguments(const QString& jobFile)
{
    // The first entry is the number of copies and the second the options: "1\nmedia=A4\n" gives
    // "1" and "media=A4". Empty parts are skipped, so a job without options gives a single entry.
    return QString::fromLocal8Bit(besideJob(jobFile, QStringLiteral(".args"))).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

QString PrivatePrintServer::errorLog() const
{
    QFile log(m_dir.filePath(QStringLiteral("logs/error_log")));
    // An empty text also stands for a log that does not exist yet, as when cupsd ended before
    // opening it.
    if (!log.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromLocal8Bit(log.readAll());
}
