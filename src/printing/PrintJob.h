#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// A document handed to the print system (CUPS) as a file, and what became
// of it: the print system either takes it as a job, whose number it gives,
// or says why it does not (a printer that does not accept jobs, one that is
// gone, a print system that cannot be reached). A job taken by a printer
// that is stopped waits in its queue until the printer is started: it is
// held.
//
//     const PrintJob::Outcome job = PrintJob::submit("Front Desk", file, "Check", {{"media", "Letter"}});
//     if (!job.taken()) ... job.error says why nothing will print ...
//     else if (job.held) ... it prints when the printer is started ...
//
// The print system is the one the environment names (CUPS_SERVER, the
// client.conf of the user or of the machine), as for the printer list, and
// is reached through PrintSystem: one that does not answer within its bound
// takes no job, and says so.
class PrintJob {
public:
    struct Option {
        QByteArray name;
        QByteArray value;
    };

    struct Outcome {
        int id = 0;        // the print system's number for the job; 0: not taken
        QString error;     // why the job was not taken
        bool held = false; // taken, but the printer is stopped
        bool taken() const { return id > 0; }
    };

    // Sends the file `path` to `printer` (a printer's name as the printer
    // list gives it, "name/instance" for an instance) as a job titled
    // `title`, with the job options `options`.
    static Outcome submit(const QString& printer, const QString& path, const QString& title,
                          const QList<Option>& options);
};
