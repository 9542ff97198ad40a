#pragma once

#include <QString>
#include <QStringList>

// The printers installed on this computer, as the system lists them.
// Everything that offers a printer choice or needs the default printer asks
// here instead of the print system, so a test can set the list:
//
//     Printers::ScopedFake printers({"Front Desk", "Back Office"}, "Back Office");
//     ... the window under test fills its printer list ...
//
// (the list the system had, or the fake before it, is back when `printers`
// ends).
// setFake({}) gives a computer with no printer at all, and
//
//     Printers::ScopedUnreachable down(QStringLiteral("Connection refused"));
//
// one whose print system cannot be reached. While a fake list is set,
// PageOutput refuses to print to a printer unless its output is sent to a
// PDF file, so a test never reaches a real printer.
//
// The print system is asked through PrintSystem: one that takes the
// connection and does not answer is given up on within a few seconds, while
// the windows keep painting, and gives no printer, with the reason.
class Printers {
public:
    // What the print system lists, asked once.
    struct Listing {
        QStringList names;   // the installed printers in the system's order; empty when none
        QString defaultName; // empty when there is none
        QString unreachable; // not empty: the print system cannot be reached, for this reason
    };
    // The printers, the default and whether the print system answered, from
    // one question to it: a caller that needs more than one of them asks
    // here, and waits for a print system that does not answer only once.
    static Listing list();

    // The installed printers' names in the system's order; empty when none.
    static QStringList names();
    // The default printer's name; empty when there is none.
    static QString defaultName();
    static bool isInstalled(const QString& name);
    // Whether the print system (the one CUPS_SERVER, cupsSetServer() or the
    // client.conf of the user or of the machine names) answers. One that
    // cannot be reached or does not answer lists no printer however many
    // are installed, so a printer missing from the list is not said to be
    // "not installed" before this is asked. `why` gets the reason when it
    // cannot be reached ("Connection refused", "127.0.0.1:631 did not answer
    // within 5 seconds").
    static bool reachable(QString* why = nullptr);
    // What the user is told when it cannot be reached, for `why`.
    static QString unreachableText(const QString& why);

    // Replaces the system's list. An empty `defaultName` makes the first
    // name the default (none when the list is empty); a default that is not
    // in the list is taken as given.
    static void setFake(const QStringList& names, const QString& defaultName = {});
    static void clearFake();
    static bool isFake();

    // Sets a fake list for its lifetime and puts back what was there before.
    class ScopedFake {
    public:
        explicit ScopedFake(const QStringList& names, const QString& defaultName = {});
        ~ScopedFake();
        ScopedFake(const ScopedFake&) = delete;
        ScopedFake& operator=(const ScopedFake&) = delete;

    private:
        bool m_wasFake;
        QStringList m_names;
        QString m_defaultName;
        QString m_unreachable;
    };

    // A print system that cannot be reached, for `reason`, for its
    // lifetime: no printers, and reachable() false.
    class ScopedUnreachable {
    public:
        explicit ScopedUnreachable(const QString& reason);
        ScopedUnreachable(const ScopedUnreachable&) = delete;
        ScopedUnreachable& operator=(const ScopedUnreachable&) = delete;

    private:
        ScopedFake m_none;
    };
};
