#pragma once

#include <QList>
#include <QString>

#include <optional>

class CheckLayout;
class Database;

// Check layouts as stored: one Template row (Name, Default, MemoData) and
// fifteen TemplateFields rows (ItemID 12-16, 22-26, 32-36) per layout.
// Names and captions go in as parameters, stored exactly as given. Every
// change here is one transaction: it lands whole or throws DbError and
// leaves the tables as they were.
class TemplateStore {
public:
    // The built-in layout's name, never stored.
    static QString DefaultTemplateName();
    // The built-in name in any letter case, blanks around it ignored.
    static bool isReserved(const QString& name);

    struct Entry {
        qint64 id = 0;
        QString name;
        bool isDefault = false;
        int memoData = 0; // a Null memo option counts as 0
        bool memoDataNull = false;
    };
    // Every layout, in the order the table holds them.
    static QList<Entry> list(Database& db);
    // Layout `id`; nothing when there is no such row.
    static std::optional<Entry> entry(Database& db, qint64 id);

    // The layout other than `exceptId` whose name equals `name` without
    // regard to case or to blanks around it.
    static std::optional<qint64> findName(Database& db, const QString& name, qint64 exceptId = 0);

    // A new layout with the positions and captions of `layout`'s fifteen
    // labels; gives its ID.
    static qint64 insertLayout(Database& db, const QString& name, const CheckLayout& layout);
    // Renames layout `id` and writes its fifteen rows (rows it lacks are
    // added). False when no Template row has that ID (nothing written).
    static bool updateLayout(Database& db, qint64 id, const QString& name, const CheckLayout& layout);
    // The layout and its TemplateFields rows.
    static void deleteLayout(Database& db, qint64 id);
    // Layout `id` becomes the only default; nothing: no layout is.
    static void setDefault(Database& db, std::optional<qint64> id);
    static void setMemoData(Database& db, qint64 id, int memoData);
    // The memo option of layout `id`; nothing when there is no such row, 0
    // for a Null.
    static std::optional<int> memoData(Database& db, qint64 id);

    // What one label is stored as: its caption trimmed, one blank when empty.
    static QString storedCaption(const QString& caption);

    // One stored label: a TemplateFields row. A Null ItemID reads as 0.
    // nullColumn names the first of the other columns that is Null ("" when
    // none is); such a row keeps 0 and an empty caption for all of them.
    struct Field {
        int itemId = 0;
        QString caption;
        float left = 0;
        float top = 0;
        float height = 0;
        float width = 0;
        QString nullColumn;
    };
    // The rows of copy `copy` (1 to 3) of layout `id`, in ItemID order.
    static QList<Field> copyFields(Database& db, qint64 id, int copy);

private:
    static void writeFields(Database& db, qint64 id, const CheckLayout& layout);
};
