#pragma once

#include <QProcess>
#include <QString>

// Another running copy of the program, as a process of its own: this test
// executable started again, which runs the whole program in the given
// application folder (on the database its Preference.ini names) and runs
// until its input closes. A test with such a copy has a main() of its own:
//
//     int main(int argc, char* argv[])
//     {
//         QApplication app(argc, argv);
//         QApplication::setQuitOnLastWindowClosed(false);
//         if (OtherRunningCopy::isThisProcess())
//             return OtherRunningCopy::run();
//         ...QTest::qExec...
//     }
//
//     OtherRunningCopy::writePreferences(folder, database);
//     OtherRunningCopy first(folder);
//     QVERIFY(first.start());      // it runs, its main window shown, its database open
//     ...
//     QVERIFY(first.stop());       // it ended, exit code 0
class OtherRunningCopy {
public:
    explicit OtherRunningCopy(const QString& folder);
    ~OtherRunningCopy();
    OtherRunningCopy(const OtherRunningCopy&) = delete;
    OtherRunningCopy& operator=(const OtherRunningCopy&) = delete;

    // Starts the copy and waits until it says it runs; false when it does not.
    bool start();
    // Closes its input and waits until it has ended; true when it ended well.
    bool stop();
    bool isRunning() const { return m_process.state() == QProcess::Running; }
    qint64 processId() const { return m_process.processId(); }
    // What it said on its output, for a failure message.
    QByteArray said() const { return m_said; }

    // A Preference.ini in `folder` naming `databasePath`.
    static bool writePreferences(const QString& folder, const QString& databasePath);

    // In main(): whether this process is such a copy, and its run.
    static bool isThisProcess();
    static int run();

private:
    QString m_folder;
    QProcess m_process;
    QByteArray m_said;
};
