#include "core/DatabaseSchema.h"

#include "platform/Database.h"
#include "platform/DbTransaction.h"
#include "platform/ReplacementFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <unistd.h>

namespace DatabaseSchema {

const char* const CreateClientDetail1View =
    "CREATE VIEW clientdetail1 AS SELECT "
    "ClientID AS clientid, FName AS fname, FileNo AS fileno, "
    "coalesce(AddressLine1, '') || '  ' || coalesce(AddressLine2, '') || '  ' || coalesce(AddressLine3, '') AS address, "
    "AddressLine1 AS addressline1, AddressLine2 AS addressline2, AddressLine3 AS addressline3, "
    "City AS city, State AS state, ZipCode AS zipcode, Phone AS phone, Attorney AS attorney, "
    "DateOpened AS dateopened, DateClosed AS dateclosed, Active AS active "
    "FROM Client";

QString text(int size)
{
    return QStringLiteral("TEXT(%1) COLLATE NOCASE").arg(size);
}

QStringList requiredTables()
{
    return {QStringLiteral("Client"), QStringLiteral("Trans"), QStringLiteral("Users"), QStringLiteral("States")};
}

QStringList startingTables()
{
    return {QStringLiteral("Client"),   QStringLiteral("Trans"),          QStringLiteral("Users"),
            QStringLiteral("States"),   QStringLiteral("Template"),       QStringLiteral("TemplateFields"),
            QStringLiteral("Search")};
}

QStringList transColumns()
{
    return {QStringLiteral("TransID"), QStringLiteral("ClientID"), QStringLiteral("TransDate"),
            QStringLiteral("ChkNo"),   QStringLiteral("FileNo"),   QStringLiteral("CName"),
            QStringLiteral("PayTo"),   QStringLiteral("Details"),  QStringLiteral("Debit"),
            QStringLiteral("Deposit"), QStringLiteral("Status")};
}

const QList<QPair<QString, QString>>& states()
{
    static const QList<QPair<QString, QString>> list = {
        {QStringLiteral("AL"), QStringLiteral("Alabama")},
        {QStringLiteral("AK"), QStringLiteral("Alaska")},
        {QStringLiteral("AZ"), QStringLiteral("Arizona")},
        {QStringLiteral("AR"), QStringLiteral("Arkansas")},
        {QStringLiteral("CA"), QStringLiteral("California")},
        {QStringLiteral("CO"), QStringLiteral("Colorado")},
        {QStringLiteral("CT"), QStringLiteral("Connecticut")},
        {QStringLiteral("DE"), QStringLiteral("Delaware")},
        {QStringLiteral("FL"), QStringLiteral("Florida")},
        {QStringLiteral("GA"), QStringLiteral("Georgia")},
        {QStringLiteral("HI"), QStringLiteral("Hawaii")},
        {QStringLiteral("ID"), QStringLiteral("Idaho")},
        {QStringLiteral("IL"), QStringLiteral("Illinois")},
        {QStringLiteral("IN"), QStringLiteral("Indiana")},
        {QStringLiteral("IA"), QStringLiteral("Iowa")},
        {QStringLiteral("KS"), QStringLiteral("Kansas")},
        {QStringLiteral("KY"), QStringLiteral("Kentucky")},
        {QStringLiteral("LA"), QStringLiteral("Louisiana")},
        {QStringLiteral("ME"), QStringLiteral("Maine")},
        {QStringLiteral("MD"), QStringLiteral("Maryland")},
        {QStringLiteral("MA"), QStringLiteral("Massachusetts")},
        {QStringLiteral("MI"), QStringLiteral("Michigan")},
        {QStringLiteral("MN"), QStringLiteral("Minnesota")},
        {QStringLiteral("MS"), QStringLiteral("Mississippi")},
        {QStringLiteral("MO"), QStringLiteral("Missouri")},
        {QStringLiteral("MT"), QStringLiteral("Montana")},
        {QStringLiteral("NE"), QStringLiteral("Nebraska")},
        {QStringLiteral("NV"), QStringLiteral("Nevada")},
        {QStringLiteral("NH"), QStringLiteral("New Hampshire")},
        {QStringLiteral("NJ"), QStringLiteral("New Jersey")},
        {QStringLiteral("NM"), QStringLiteral("New Mexico")},
        {QStringLiteral("NY"), QStringLiteral("New York")},
        {QStringLiteral("NC"), QStringLiteral("North Carolina")},
        {QStringLiteral("ND"), QStringLiteral("North Dakota")},
        {QStringLiteral("OH"), QStringLiteral("Ohio")},
        {QStringLiteral("OK"), QStringLiteral("Oklahoma")},
        {QStringLiteral("OR"), QStringLiteral("Oregon")},
        {QStringLiteral("PA"), QStringLiteral("Pennsylvania")},
        {QStringLiteral("RI"), QStringLiteral("Rhode Island")},
        {QStringLiteral("SC"), QStringLiteral("South Carolina")},
        {QStringLiteral("SD"), QStringLiteral("South Dakota")},
        {QStringLiteral("TN"), QStringLiteral("Tennessee")},
        {QStringLiteral("TX"), QStringLiteral("Texas")},
        {QStringLiteral("UT"), QStringLiteral("Utah")},
        {QStringLiteral("VT"), QStringLiteral("Vermont")},
        {QStringLiteral("VA"), QStringLiteral("Virginia")},
        {QStringLiteral("WA"), QStringLiteral("Washington")},
        {QStringLiteral("WV"), QStringLiteral("West Virginia")},
        {QStringLiteral("WI"), QStringLiteral("Wisconsin")},
        {QStringLiteral("WY"), QStringLiteral("Wyoming")},
        {QStringLiteral("DC"), QStringLiteral("District of Columbia")},
        {QStringLiteral("AS"), QStringLiteral("American Samoa")},
        {QStringLiteral("GU"), QStringLiteral("Guam")},
        {QStringLiteral("MP"), QStringLiteral("Northern Mariana Islands")},
        {QStringLiteral("PR"), QStringLiteral("Puerto Rico")},
        {QStringLiteral("VI"), QStringLiteral("U.S. Virgin Islands")},
        {QStringLiteral("FM"), QStringLiteral("Federated States of Micronesia")},
        {QStringLiteral("MH"), QStringLiteral("Marshall Islands")},
        {QStringLiteral("PW"), QStringLiteral("Palau")},
        {QStringLiteral("AA"), QStringLiteral("Armed Forces Americas")},
        {QStringLiteral("AE"), QStringLiteral("Armed Forces Europe")},
        {QStringLiteral("AP"), QStringLiteral("Armed Forces Pacific")},
    };
    return list;
}

const QList<QPair<QString, QString>>& transSearchCaptions()
{
    static const QList<QPair<QString, QString>> list = {
        {QStringLiteral("TransDate"), QStringLiteral("Date")},
        {QStringLiteral("ChkNo"), QStringLiteral("Check No")},
        {QStringLiteral("FileNo"), QStringLiteral("File No")},
        {QStringLiteral("CName"), QStringLiteral("Client Name")},
        {QStringLiteral("PayTo"), QStringLiteral("Pay To")},
        {QStringLiteral("Details"), QStringLiteral("Details")},
        {QStringLiteral("Status"), QStringLiteral("Status")},
    };
    return list;
}

void createTables(Database& db)
{
    const QString autoNumber = QString::fromLatin1(AutoNumber);
    const QString memo = QString::fromLatin1(Memo);
    const QString money = QString::fromLatin1(CurrencyType);
    const QString yesNo = QString::fromLatin1(YesNo);
    const QString date = QString::fromLatin1(DateTime);

    const QStringList statements = {
        QStringLiteral("CREATE TABLE Client ("
                       "ClientID %1, FileNo %2, FName %3, MName %4, LName %4, Attorney %3, "
                       "CaseDetail %5, AddressLine1 %3, AddressLine2 %3, AddressLine3 %3, City %4, "
                       "State %4, ZipCode %4, Phone %4, DateOpened %6, DateClosed %6, Active %7, "
                       "Cleared %8, Other %3)")
            .arg(autoNumber, text(50), text(255), text(50), memo, date, yesNo, text(10)),
        // The order of these columns is relied on: the transaction grid reads
        // them by position.
        QStringLiteral("CREATE TABLE Trans ("
                       "TransID %1, ClientID INTEGER, TransDate %2, ChkNo %3, FileNo %3, CName %4, "
                       "PayTo %4, Details %4, Debit %5, Deposit %5, Status %6)")
            .arg(autoNumber, date, text(50), text(255), money, text(10)),
        QStringLiteral("CREATE TABLE Users (UserID %1, UserName %2)").arg(autoNumber, text(50)),
        QStringLiteral("CREATE TABLE States (ID %1, StateID %2, StateName %3)").arg(autoNumber, text(50), text(100)),
        QStringLiteral("CREATE TABLE Template (ID %1, Name %2, \"Default\" %3, MemoData INTEGER DEFAULT 0)")
            .arg(autoNumber, text(255), yesNo),
        QStringLiteral("CREATE TABLE TemplateFields (TemplateID INTEGER, ItemID INTEGER, ItemText %1, "
                       "\"Left\" REAL, \"Top\" REAL, \"Height\" REAL, \"Width\" REAL)")
            .arg(memo),
        QStringLiteral("CREATE TABLE Search (TableName %1, \"Column\" %1, DisplayColumn %2)").arg(text(50), text(100)),
        QString::fromLatin1(CreateClientDetail1View),
    };
    DbTransaction tx(db);
    for (const QString& sql : statements)
        db.execute(sql);
    createIndexes(db);
    tx.commit();
}

QString notPlainDate(const QString& column)
{
    return QStringLiteral("%1 IS NOT NULL AND NOT (length(%1) = 10 AND %1 GLOB "
                          "'[0-9][0-9][0-9][0-9]-[01][0-9]-[0-3][0-9]')")
        .arg(column);
}

void createIndexes(Database& db)
{
    // The client index carries the columns of the balance sums, so a
    // client's balances (and every client's at once) are read from the index
    // alone instead of from rows spread over the whole table.
    const QStringList statements = {
        QStringLiteral("CREATE INDEX IF NOT EXISTS idx_Trans_ClientID ON Trans (ClientID, Status, Deposit, Debit)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS idx_Trans_Status ON Trans (Status)"),
        // The reports: items of a date range (with their clients), clients
        // by name.
        QStringLiteral("CREATE INDEX IF NOT EXISTS idx_Trans_TransDate ON Trans (TransDate, ClientID)"),
        // The dates that are not plain yyyy-mm-dd (mostly none): a date sort
        // asks for them before it orders by the stored text.
        QStringLiteral("CREATE INDEX IF NOT EXISTS idx_Trans_TransDate_NotPlain ON Trans (TransDate) WHERE %1")
            .arg(notPlainDate(QStringLiteral("TransDate"))),
        // Items in date and entry order (the index ends in the row id, which
        // is the entry order), so the long lists come without a sort.
        QStringLiteral("CREATE INDEX IF NOT EXISTS idx_Trans_DateOrder ON Trans (TransDate)"),
        // Items by client name, date and entry order, as the reports by
        // name list them, with the columns they print: a report of every
        // item by name shows its first page at once and reads the rest in
        // index order, without a sort of the whole table and without
        // fetching each row from wherever it lies in the table (that read
        // the whole report three times slower than the sort). About 70
        // bytes an item.
        QStringLiteral("CREATE INDEX IF NOT EXISTS idx_Trans_CName ON Trans "
                       "(CName, TransDate, TransID, ClientID, ChkNo, PayTo, Status, Debit, Deposit)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS idx_Client_FileNo ON Client (FileNo)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS idx_Client_FName ON Client (FName)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS idx_TemplateFields_TemplateID ON TemplateFields (TemplateID)"),
    };
    DbTransaction tx(db);
    for (const QString& sql : statements)
        db.execute(sql);
    tx.commit();
}

void seedStartingRows(Database& db)
{
    DbTransaction tx(db);
    for (const auto& s : states())
        db.execute(QStringLiteral("INSERT INTO States (StateID, StateName) VALUES (?, ?)"), {s.first, s.second});
    for (const auto& c : transSearchCaptions())
        db.execute(QStringLiteral("INSERT INTO Search (TableName, \"Column\", DisplayColumn) VALUES (?, ?, ?)"),
                   {QStringLiteral("Trans"), c.first, c.second});
    tx.commit();
}

namespace {

// Moves `from` to `to` only when nothing is at `to`: a link fails when the
// name is taken, so two writers cannot overwrite each other.
bool moveIntoPlaceIfFree(const QString& from, const QString& to)
{
    const QByteArray src = QFile::encodeName(from);
    const QByteArray dst = QFile::encodeName(to);
    if (::link(src.constData(), dst.constData()) == 0) {
        ::unlink(src.constData());
        return true;
    }
    if (errno == EEXIST)
        return false;
    // A file system without hard links: rename refuses an existing target.
    if (QFileInfo::exists(to))
        return false;
    return QFile::rename(from, to);
}

} // namespace

static bool writeStartingDatabase(const QString& path)
{
    if (QFileInfo::exists(path))
        return false;
    // Through a symbolic link to a book not made yet, the book is made
    // where the link leads (the link stays); its temporary name fits the
    // folder, with room for SQLite's "-journal".
    const QString target = ReplacementFile::finalTarget(path);
    const QString temp = ReplacementFile::temporaryName(
        target, QStringLiteral("."), QStringLiteral(".%1.new").arg(QCoreApplication::applicationPid()), 8);
    QFile::remove(temp);
    try {
        {
            std::unique_ptr<Database> db = Database::create(temp);
            createTables(*db);
            seedStartingRows(*db);
        }
        if (!moveIntoPlaceIfFree(temp, target)) {
            const int failure = errno;
            QFile::remove(temp);
            if (QFileInfo::exists(target))
                return false;
            throw DbError(DbError::AccessDenied,
                          QStringLiteral("The database '%1' could not be written: %2.")
                              .arg(path, ReplacementFile::reason(failure, target)));
        }
    } catch (...) {
        QFile::remove(temp);
        QFile::remove(temp + QStringLiteral("-journal"));
        throw;
    }
    return true;
}

void createStartingDatabase(const QString& path)
{
    if (!writeStartingDatabase(path)) {
        DbError e(DbError::FileExists, QStringLiteral("The file '%1' already exists.").arg(path));
        e.setContext(path);
        throw e;
    }
}

bool writeStartingDatabaseIfMissing(const QString& path)
{
    return writeStartingDatabase(path);
}

} // namespace DatabaseSchema
