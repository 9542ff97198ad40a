#pragma once

#include <QString>
#include <QTemporaryDir>

// A print server of the test's own: a CUPS scheduler (cupsd) whose
// configuration, spool, cache, state and logs all live in a temporary
// folder, listening on a socket there, with one raw queue whose backend (a
// script of the test's own) writes each job it receives to a folder. More
// queues can be added and removed while it runs. It never touches the
// machine's printers or its /etc/cups.
//
// CUPS_SERVER must point at the socket before Qt's print support first asks
// the print system, so the server is started at the top of the test's
// main(), before the application object:
//
//     int main(int argc, char** argv)
//     {
//         PrivatePrintServer server;             // starts, sets CUPS_SERVER
//         QApplication app(argc, argv);
//         ... if (!server.isRunning()) QSKIP(server.error()) ...
//         ... print to server.queueName() ...
//         const QString job = server.waitForJob(); // the file the queue received
//     }
//
// The scheduler is stopped when the object goes (also when the test fails);
// every wait is bounded. Starting needs root (the scheduler runs its
// backends as the `lp` user) and the cups package; without them isRunning()
// is false and error() says why.
class PrivatePrintServer {
public:
    explicit PrivatePrintServer(const QString& queueName = QStringLiteral("CheckQueue"));
    ~PrivatePrintServer();
    PrivatePrintServer(const PrivatePrintServer&) = delete;
    PrivatePrintServer& operator=(const PrivatePrintServer&) = delete;

    bool isRunning() const { return m_pid > 0; }
    QString error() const { return m_error; }
    QString queueName() const { return m_queue; }
    QString socketPath() const;

    // The file of the next job the queues receive (jobs are counted from
    // the start), or empty text when none arrives within `timeoutMs`.
    QString waitForJob(int timeoutMs = 30000);
    // The jobs received so far, oldest first.
    QStringList jobFiles() const;
    // The queue a job file came through.
    static QString queueOf(const QString& jobFile);

    // More queues like the first (each writes its jobs to the same folder,
    // saying which queue it came through), taken away again, and the
    // server's default queue; true when the server did it (lpadmin).
    bool addQueue(const QString& name);
    bool removeQueue(const QString& name);
    bool setDefaultQueue(const QString& name);
    // A queue that refuses new jobs (cupsreject) or takes them again
    // (cupsaccept); one stopped (cupsdisable) takes jobs and keeps them until
    // it is started again (cupsenable). True when the server did it.
    bool refuseJobs(const QString& name, bool refuse = true);
    bool stopQueue(const QString& name, bool stop = true);

    // What the queue was told with the job `jobFile`: the number of copies
    // and the job's options ("Collate=True media=Letter ..."), in that order.
    static QStringList jobArguments(const QString& jobFile);

    // The scheduler's error log (for a failing test's message).
    QString errorLog() const;

    void stop();

private:
    bool start();
    bool writeFile(const QString& path, const QByteArray& content, int mode);
    bool admin(const QStringList& arguments);
    bool command(const QString& program, const QStringList& arguments);

    QTemporaryDir m_dir;
    QString m_queue;
    QString m_error;
    qint64 m_pid = 0;
    int m_jobsTaken = 0;
};
