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
// setFake({}) gives a computer with no printer at all. While a fake list is
// set, PageOutput refuses to print to a printer unless its output is sent
// to a PDF file, so a test never reaches a real printer.
class Printers {
public:
    // The installed printers' names in the system's order; empty when none.
    static QStringList names();
    // The default printer's name; empty when there is none.
    static QString defaultName();
    static bool isInstalled(const QString& name);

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
    };
};
