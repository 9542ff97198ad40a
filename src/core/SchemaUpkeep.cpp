#include "core/SchemaUpkeep.h"

#include "core/AppReferences.h"
#include "core/DatabaseSchema.h"
#include "core/ErrorTrap.h"
#include "platform/AppFolder.h"
#include "platform/Catalogue.h"
#include "platform/Database.h"
#include "platform/DbError.h"
#include "platform/DbTransaction.h"
#include "platform/RaisedError.h"
#include "platform/Recordset.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <array>
#include <vector>

namespace Module1 {

namespace {

const char* const ZipCodesFileName = "zipcodes.csv";

// The search captions of the client columns, in the order they are written.
struct SearchCaption {
    const char* column;
    const char* caption;
};
const SearchCaption ClientSearchCaptions[] = {
    {"CaseDetail", "Information"}, {"AddressLine1", "Street Line 1"}, {"AddressLine2", "Street Line 2"},
    {"AddressLine3", "Street Line 3"}, {"ZipCode", "ZipCode"},       {"Phone", "Phone"},
    {"ClientID", "ClientID"},
};

// Blanks (spaces only) removed at both ends, as layout names are compared.
QString trimBlanks(const QString& s)
{
    qsizetype from = 0;
    qsizetype to = s.size();
    while (from < to && s.at(from) == u' ')
        ++from;
    while (to > from && s.at(to - 1) == u' ')
        --to;
    return s.mid(from, to - from);
}


// Drops tblZipcodes when it is there and empty: what is left of an import
// that failed after the caller made the table.
void dropEmptyZipTable(Database& db)
{
    ErrorTrap::ignore([&] {
        if (!Catalogue(db).hasTable(QStringLiteral("tblZipcodes")))
            return;
        if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM tblZipcodes")).toLongLong() == 0)
            db.execute(QStringLiteral("DROP TABLE tblZipcodes"));
    });
}

QString decodeText(const QByteArray& bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8.decode(bytes);
    if (utf8.hasError())
        text = QString::fromLatin1(bytes);
    return text;
}

using ZipRow = std::array<QString, 3>;

// The length of the zip table's columns, and of the client's City, State
// and ZipCode the look-up fills.
constexpr int ZipFieldMaxLength = 50;

// The rows of the zip-code file; throws RaisedError 9 at the first line that
// has fewer than four fields.
std::vector<ZipRow> parseZipCodes(const QString& text, const QString& fileName)
{
    std::vector<ZipRow> rows;
    rows.reserve(size_t(text.count(u'\n')) + 1);
    qsizetype lineNo = 0;
    for (QStringView line : QStringView(text).split(u'\n')) {
        ++lineNo;
        if (line.endsWith(u'\r'))
            line.chop(1);
        if (line.trimmed().isEmpty())
            continue;
        const QList<QStringView> fields = line.split(u',');
        if (fields.size() < 4)
            throw RaisedError(9,
                              QStringLiteral("Subscript out of range: line %1 of %2 has fewer than four fields")
                                  .arg(lineNo)
                                  .arg(fileName),
                              QStringLiteral("Module1.ImportZipCodes"));
        ZipRow row;
        for (int i = 0; i < 3; ++i) {
            row[size_t(i)] = fields.at(i + 1).toString().remove(u'"');
            // What the zip look-up hands to the client's boxes must fit their
            // columns, as a typed text does.
            if (row[size_t(i)].size() > ZipFieldMaxLength)
                throw RaisedError(5,
                                  QStringLiteral("Invalid procedure call or argument: line %1 of %2 has a field "
                                                 "longer than %3 characters")
                                      .arg(lineNo)
                                      .arg(fileName)
                                      .arg(ZipFieldMaxLength),
                                  QStringLiteral("Module1.ImportZipCodes"));
        }
        rows.push_back(std::move(row));
    }
    // A file without a zip code would leave an empty table that is never
    // filled again: that is a failed import, tried again next time.
    if (rows.empty())
        throw RaisedError(62, QStringLiteral("Input past end of file: %1 has no zip codes").arg(fileName),
                          QStringLiteral("Module1.ImportZipCodes"));
    return rows;
}

} // namespace

const QList<TemplateSeedItem>& TemplateSeedItems()
{
    static const QList<TemplateSeedItem> items = {
        {11, "No", 6192, 180, 205, 1065},
        {12, "Date", 6120, 600, 205, 1195},
        {13, "Order of", 900, 1080, 205, 5085},
        {14, "Amount in Words", 240, 1380, 205, 6525},
        {15, "Amount", 6120, 1080, 205, 1065},
        {16, "Memo", 660, 1920, 800, 2805},
        {21, "No", 6192, 3220, 205, 1065},
        {22, "Date", 6120, 3640, 205, 1195},
        {23, "Order of", 900, 4120, 205, 5085},
        {24, "Amount in Words", 240, 4420, 205, 6525},
        {25, "Amount", 6120, 4120, 205, 1065},
        {26, "Memo", 660, 4990, 800, 2805},
        {31, "No3", 6192, 6350, 205, 1065},
        {32, "Date3", 6120, 6770, 205, 1195},
        {33, "Order of3", 900, 7250, 205, 5085},
        {34, "Amount in Words3", 240, 7550, 205, 6525},
        {35, "Amount3", 6120, 7250, 205, 1065},
        {36, "Memo3", 660, 8120, 800, 2805},
    };
    return items;
}

QStringList StandardTemplateNames()
{
    return {QStringLiteral("Check Top"), QStringLiteral("Check Middle"), QStringLiteral("Check Bottom")};
}

void UpgradeDatabase()
{
    ErrorTrap trap(QStringLiteral("Module1.UpgradeDatabase Error Line:"));
    Database* db = nullptr;
    if (!trap.step(10, [&] { db = &Db(); }))
        return;
    UpgradeDatabase(*db);
}

void UpgradeDatabase(Database& db)
{
    // The called procedures report their own failures; the trap catches
    // whatever escapes them, so one failing step never stops the next.
    ErrorTrap trap(QStringLiteral("Module1.UpgradeDatabase Error Line:"));
    trap.step(20, [&] { SeedSearchCaptions(db); });
    trap.step(30, [&] { checkMemoFieldindatabase(db); });
    trap.step(40, [&] {
        AlterFieldIndatabase(db, QStringLiteral("TemplateFields"), QStringLiteral("ItemText"), QStringLiteral("Memo"));
    });
    trap.step(50, [&] { CreateTemplateInDatabase(db); });
    trap.step(60, [&] { DatabaseSchema::createIndexes(db); });
}

bool SeedSearchCaptions(Database& db)
{
    const qint64 present =
        db.scalar(QStringLiteral("SELECT COUNT(*) FROM Search WHERE [Column] = 'ClientID'")).toLongLong();
    if (present != 0)
        return false;
    DbTransaction tx(db);
    for (const SearchCaption& c : ClientSearchCaptions)
        db.execute(QStringLiteral("INSERT INTO Search ([TableName], [Column], [DisplayColumn]) VALUES (?, ?, ?)"),
                   {QStringLiteral("Client"), QString::fromLatin1(c.column), QString::fromLatin1(c.caption)});
    tx.commit();
    return true;
}

void checkMemoFieldindatabase(Database& db)
{
    ErrorTrap trap(QStringLiteral("Module1.checkMemoFieldindatabase Error Line:"));
    // The test itself is never reported: when it fails, the ALTER runs and
    // its own failure is what gets reported.
    bool present = false;
    ErrorTrap::ignore([&] {
        present = Catalogue(db).hasColumn(QStringLiteral("Template"), QStringLiteral("MemoData"));
    });
    if (present)
        return;
    trap.step(20, [&] {
        try {
            Catalogue(db).addColumn(QStringLiteral("Template"), QStringLiteral("MemoData"),
                                    QString::fromLatin1(DatabaseSchema::MemoDataDeclaration));
        } catch (const DbError&) {
            // Added meanwhile by someone else: nothing to do.
            bool nowPresent = false;
            ErrorTrap::ignore([&] {
                nowPresent = Catalogue(db).hasColumn(QStringLiteral("Template"), QStringLiteral("MemoData"));
            });
            if (!nowPresent)
                throw;
        }
    });
}

void AlterFieldIndatabase(Database& db, const QString& table, const QString& column, const QString& newType)
{
    ErrorTrap trap(QStringLiteral("Module1.AlterFieldIndatabase Error Line:"));
    trap.step(10, [&] {
        Catalogue catalogue(db);
        if (!catalogue.isMemo(table, column))
            catalogue.changeColumnType(table, column, newType);
    });
}

void CreateTemplateInDatabase(Database& db)
{
    ErrorTrap trap(QStringLiteral("Module1.CreateTemplateInDatabase Line No: "));

    QStringList found; // the known names present, in capitals
    const QStringList standard = StandardTemplateNames();
    QStringList known;
    for (const QString& n : standard)
        known << n.toUpper();

    const bool read = trap.step(10, [&] {
        for (Recordset rs = db.query(QStringLiteral("SELECT [Name] FROM Template")); !rs.eof(); rs.next()) {
            const QString name = trimBlanks(rs.text(0)).toUpper();
            if (known.contains(name) && !found.contains(name))
                found << name;
        }
    });
    if (!read)
        return; // a Template table that cannot be read: nothing more to do

    // The standard layouts are seeded when missing. A layout that exists,
    // the older "Template1" and "Template 2" included, is never rebuilt: it
    // keeps the user's positions, default mark and memo option.
    int line = 40;
    for (const QString& name : standard) {
        if (!found.contains(name.toUpper()))
            trap.step(line, [&] { InsertStandardTemplate(db, name); });
        line += 10;
    }
}

qint64 InsertStandardTemplate(Database& db, const QString& name)
{
    DbTransaction tx(db);
    db.execute(QStringLiteral("INSERT INTO Template ([Name], [Default], MemoData) VALUES (?, 0, 0)"), {name});
    const qint64 id = db.lastInsertId();
    InsertTemplateDetail(db, id);
    tx.commit();
    return id;
}

void InsertTemplateDetail(Database& db, qint64 templateId)
{
    const QString sql = QStringLiteral("INSERT INTO TemplateFields (TemplateID, ItemID, ItemText, [Left], [Top], "
                                       "[Height], [Width]) VALUES (?, ?, ?, ?, ?, ?, ?)");
    for (const TemplateSeedItem& item : TemplateSeedItems())
        db.execute(sql, {templateId, item.itemId, QString::fromLatin1(item.itemText), item.left, item.top,
                         item.height, item.width});
}

bool EnsureDetailsTable()
{
    return EnsureDetailsTable(Db());
}

bool EnsureDetailsTable(Database& db)
{
    if (Catalogue(db).hasTable(QStringLiteral("tblDetails")))
        return false;
    db.execute(QString::fromLatin1(DatabaseSchema::CreateDetailsTable));
    return true;
}

bool TableExists(const QString& databasePath, const QString& tableName)
{
    const std::unique_ptr<Database> db = Database::open(databasePath);
    return Catalogue(*db).hasTable(tableName);
}

QString ZipCodesFilePath()
{
    const QString name = QString::fromLatin1(ZipCodesFileName);
    const QFileInfo here(QDir::current().filePath(name));
    if (here.isFile())
        return here.absoluteFilePath();
    const QFileInfo inAppFolder(AppFolder::file(name));
    if (inAppFolder.isFile())
        return inAppFolder.absoluteFilePath();
    return QString();
}

int ImportZipCodes()
{
    return ImportZipCodes(Db(), ZipCodesFilePath());
}

int ImportZipCodes(Database& db, const QString& csvPath)
{
    try {
        const QString fileName =
            csvPath.isEmpty() ? QString::fromLatin1(ZipCodesFileName) : QFileInfo(csvPath).fileName();
        QFile file(csvPath);
        if (csvPath.isEmpty() || !QFileInfo(csvPath).isFile() || !file.open(QIODevice::ReadOnly))
            throw RaisedError(53, QStringLiteral("File not found: ") + fileName,
                              QStringLiteral("Module1.ImportZipCodes"));
        const QByteArray bytes = file.readAll();
        if (file.error() != QFileDevice::NoError)
            throw RaisedError(75, QStringLiteral("Path/File access error: ") + fileName,
                              QStringLiteral("Module1.ImportZipCodes"));
        file.close();

        const std::vector<ZipRow> rows = parseZipCodes(decodeText(bytes), fileName);

        DbTransaction tx(db);
        if (!Catalogue(db).hasTable(QStringLiteral("tblZipcodes")))
            db.execute(QString::fromLatin1(DatabaseSchema::CreateZipcodesTable));
        const QString sql = QStringLiteral("INSERT INTO tblZipcodes ([zipcode], [city], [state]) VALUES (?, ?, ?)");
        for (const ZipRow& row : rows)
            db.execute(sql, {row[0], row[1], row[2]});
        tx.commit();
        return int(rows.size());
    } catch (...) {
        dropEmptyZipTable(db);
        throw;
    }
}

} // namespace Module1
