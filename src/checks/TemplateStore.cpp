/*
 * Reads and writes check layouts in two tables, Template for the layout itself and TemplateFields
 * for its labels. Nothing is kept between calls: the caller passes the database each time. Entries
 * are read through one column list and one converter, so a Null is treated alike whether one
 * layout or the whole list is asked for. Saving goes through writeFields, which opens no
 * transaction of its own and relies on its caller's.
 */
#include "checks/TemplateStore.h"

#include "checks/CheckLayout.h"
#include "platform/Database.h"
#include "platform/DbTransaction.h"

QString TemplateStore::DefaultTemplateName()
{
    return QStringLiteral("Default Template");
}

// Only blanks at the ends are dropped: "  default TEMPLATE " is reserved, but the name with two
// blanks between its words is not.
bool TemplateStore::isReserved(const QString& name)
{
    return name.trimmed().compare(DefaultTemplateName(), Qt::CaseInsensitive) == 0;
}

namespace {

// entryOf counts on this column order: ID is 0, Name 1, Default 2, MemoData 3. The text ends
// before any clause so that list and entry can each add their own.
const QString EntryColumns = QStringLiteral("SELECT ID, [Name], [Default], MemoData FROM Template");

TemplateStore::Entry entryOf(const Recordset& rs)
{
    TemplateStore::Entry e;
    e.id = rs.integer(0);
    e.name = rs.isNull(1) ? QString() : rs.text(1);
    // Any number but 0 marks a default, so -1 counts like 1, and a Null counts as not default.
    e.isDefault = !rs.isNull(2) && rs.integer(2) != 0;
    e.memoDataNull = rs.isNull(3);
    e.memoData = e.memoDataNull ? 0 : int(rs.integer(3));
    return e;
}

} // namespace

QList<TemplateStore::Entry> TemplateStore::list(Database& db)
{
    QList<Entry> entries;
    for (Recordset rs = db.query(EntryColumns + QStringLiteral(" ORDER BY ID")); !rs.eof(); rs.next())
        entries.append(entryOf(rs));
    return entries;
}

std::optional<TemplateStore::Entry> TemplateStore::entry(Database& db, qint64 id)
{
    Recordset rs = db.query(EntryColumns + QStringLiteral(" WHERE ID = ?"), {id});
    if (rs.eof())
        return std::nullopt;
    return entryOf(rs);
}

// Goes through the rows other than `exceptId` and stops at the first match. The built-in name is
// not stored, so a clash with it is for isReserved to find.
std::optional<qint64> TemplateStore::findName(Database& db, const QString& name, qint64 exceptId)
{
    // Compared here rather than in SQL: the letter case of every alphabet.
    const QString wanted = name.trimmed().toUpper();
    for (Recordset rs = db.query(QStringLiteral("SELECT ID, [Name] FROM Template WHERE ID <> ?"), {exceptId});
         !rs.eof(); rs.next()) {
        if (!rs.isNull(1) && rs.text(1).trimmed().toUpper() == wanted)
            return rs.integer(0);
    }
    return std::nullopt;
}

// A caption of blanks only is therefore read back by copyFields as one blank, not as an empty
// text.
QString TemplateStore::storedCaption(const QString& caption)
{
    const QString trimmed = caption.trimmed();
    return trimmed.isEmpty() ? QStringLiteral(" ") : trimmed;
}

void TemplateStore::writeFields(Database& db, qint64 id, const CheckLayout& layout)
{
    for (int copy = 1; copy <= CheckLayout::Copies; ++copy) {
        for (int element = 1; element <= CheckLayout::ItemLabels; ++element) {
            const CheckLabel& l = layout.label(copy, element);
            const int itemId = CheckLayout::ItemID(copy, element);
            // The update and the insert take their parameters in this same order, Height before
            // Width and the two IDs last, so one list serves both.
            const QVariantList values{storedCaption(l.Caption), double(l.Left), double(l.Top), double(l.Height),
                                      double(l.Width), id, itemId};
            const int changed = db.execute(QStringLiteral("UPDATE TemplateFields SET ItemText = ?, [Left] = ?, "
                                                          "[Top] = ?, [Height] = ?, [Width] = ? "
                                                          "WHERE TemplateID = ? AND ItemID = ?"),
                                           values);
            // No row changed means the layout lacks this label, so its row is added.
            if (changed == 0)
                db.execute(QStringLiteral("INSERT INTO TemplateFields (ItemText, [Left], [Top], [Height], [Width], "
                                          "TemplateID, ItemID) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                           values);
        }
    }
}

qint64 TemplateStore::insertLayout(Database& db, const QString& name, const CheckLayout& layout)
{
    DbTransaction tx(db);
    db.execute(QStringLiteral("INSERT INTO Template ([Name]) VALUES (?)"), {name});
    // Read before writeFields runs, because the inserts made there would replace the last ID.
    const qint64 id = db.lastInsertId();
    writeFields(db, id, layout);
    tx.commit();
    return id;
}

bool TemplateStore::updateLayout(Database& db, qint64 id, const QString& name, const CheckLayout& layout)
{
    DbTransaction tx(db);
    if (db.execute(QStringLiteral("UPDATE Template SET [Name] = ? WHERE ID = ?"), {name, id}) == 0)
        return false;
    writeFields(db, id, layout);
    tx.commit();
    return true;
}

void TemplateStore::deleteLayout(Database& db, qint64 id)
{
    DbTransaction tx(db);
    // The label rows go first, so none points at a layout already gone.
    db.execute(QStringLiteral("DELETE FROM TemplateFields WHERE TemplateID = ?"), {id});
    db.execute(QStringLiteral("DELETE FROM Template WHERE ID = ?"), {id});
    tx.commit();
}

void TemplateStore::setDefault(Database& db, std::optional<qint64> id)
{
    DbTransaction tx(db);
    // Null is asked for separately because a comparison with Null is never true in SQL. Since the
    // old mark is cleared first, an `id` without a row leaves no default at all.
    db.execute(QStringLiteral("UPDATE Template SET [Default] = 0 WHERE [Default] <> 0 OR [Default] IS NULL"));
    if (id)
        db.execute(QStringLiteral("UPDATE Template SET [Default] = 1 WHERE ID = ?"), {*id});
    tx.commit();
}

void TemplateStore::setMemoData(Database& db, qint64 id, int memoData)
{
    db.execute(QStringLiteral("UPDATE Template SET MemoData = ? WHERE ID = ?"), {memoData, id});
}

std::optional<int> TemplateStore::memoData(Database& db, qint64 id)
{
    const std::optional<Entry> stored = entry(db, id);
    if (!stored)
        return std::nullopt;
    return stored->memoData;
}

QList<TemplateStore::Field> TemplateStore::copyFields(Database& db, qint64 id, int copy)
{
    QList<Field> fields;
    for (Recordset rs =
             db.query(QStringLiteral("SELECT ItemID, ItemText, [Left], [Top], [Height], [Width] "
                                     "FROM TemplateFields WHERE TemplateID = ? AND ItemID BETWEEN ? AND ? "
                                     "ORDER BY ItemID"),
                      {id, CheckLayout::ItemID(copy, 1), CheckLayout::ItemID(copy, CheckLayout::ItemLabels)});
         !rs.eof(); rs.next()) {
        Field f;
        f.itemId = rs.isNull(0) ? 0 : int(rs.integer(0));
        // Stops at the first Null: with Top and Width both Null, column 3 ends the loop and
        // nullColumn names Top.
        for (int column = 1; column <= 5 && f.nullColumn.isEmpty(); ++column) {
            if (rs.isNull(column))
                f.nullColumn = rs.fieldName(column);
        }
        if (f.nullColumn.isEmpty()) {
            f.caption = rs.text(1);
            f.left = float(rs.real(2));
            f.top = float(rs.real(3));
            f.height = float(rs.real(4));
            f.width = float(rs.real(5));
        }
        fields.append(f);
    }
    return fields;
}
