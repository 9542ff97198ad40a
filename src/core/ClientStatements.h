#pragma once

#include <QDate>
#include <QString>

#include <optional>

class Database;

// The statements that write a client (its Client row) as the program's
// windows write it: the Client Master's add and edit, archiving and
// activating, and the cleared marker. A restore tries every one of them on
// the file before it takes it (RestoreTrial).
class ClientStatements {
public:
    // One client as the window saves it, each text as it is stored (an empty
    // address line or City is one blank, the case details' lines end in CR LF).
    struct Fields {
        QDate dateOpened;
        std::optional<QDate> dateClosed; // a closing date picked: the client is closed (not active)
        QString fileNo;
        QString attorney;
        QString name; // FName; MName and LName are stored empty
        QString caseDetail;
        QString addressLine1;
        QString addressLine2;
        QString addressLine3;
        QString city;
        QString state;
        QString zipCode;
        QString phone;
    };

    // A new client, active and not cleared (" "; the caller marks it from
    // its rows); gives the new row's ClientID.
    static qint64 insertClient(Database& db, const Fields& client);
    // An edit of client `clientId`; gives the number of rows changed.
    static int updateClient(Database& db, qint64 clientId, const Fields& client);
    // Archives a client (active false: Active = 0, and DateClosed written
    // when one is given, else left as stored) or activates it again (Active
    // = 1, DateClosed emptied); gives the number of rows changed.
    static int setActive(Database& db, qint64 clientId, bool active, const QDate& dateClosed = QDate());
    // The cleared marker made from the client's own entries: "*" while one
    // has the Status "NC" exactly (case and blanks count), else one blank.
    static int markClearedFromEntries(Database& db, qint64 clientId);
    // The cleared marker given ("*" or " "); a row that already holds it is
    // not rewritten (gives 0 for it).
    static int writeClearedMarker(Database& db, qint64 clientId, const QString& marker);
};
