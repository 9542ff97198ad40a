/*
 * Looks a client up by ID with a fresh query and turns a missing row into an exception, which
 * carries a short text in what() and a full sentence for the windows.
 */
#include "core/RowGone.h"

#include "platform/Database.h"
#include "platform/Recordset.h"

const char* RowGone::what() const noexcept
{
    return m_kind == Client ? "the client no longer exists" : "the entry no longer exists";
}

QString RowGone::message(Kind kind)
{
    if (kind == Client)
        return QStringLiteral("This client no longer exists: it was deleted after the list was shown. The list is "
                              "read again.");
    return QStringLiteral("This entry no longer exists: it was deleted after the list was shown. The list is read "
                          "again.");
}

// A row found means eof() is false; nothing is cached, so a later deletion shows at the next call.
bool RowGone::clientExists(Database& db, qint64 clientId)
{
    return !db.query(QStringLiteral("SELECT ClientID FROM Client WHERE ClientID = ?"), {clientId}).eof();
}

void RowGone::requireClient(Database& db, qint64 clientId)
{
    if (!clientExists(db, clientId))
        throw RowGone(Client);
}
