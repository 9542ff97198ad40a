/*
 * Reads, checks and writes rows of the States table, one row per cycle. Addnew or setEditMode sets
 * m_mode and m_key, and SaveData then uses them to choose between an INSERT and an UPDATE. The
 * owner takes part through signals during the save: it first permits it, then fills the row. Each
 * public step runs in an ErrorTrap, whose result decides whether the next one goes ahead.
 */
#include "clients/cState.h"

#include "core/AppReferences.h"
#include "core/ErrorTrap.h"
#include "core/MessageCatalogue.h"
#include "platform/Database.h"
#include "platform/DbTransaction.h"
#include "platform/MsgBoxStyle.h"
#include "platform/Prompts.h"

#include <optional>

namespace {

const QString NoCurrentRow = QStringLiteral(
    "Either BOF or EOF is True, or the current record has been deleted. Requested operation requires a current "
    "record.");
const QString FieldTooSmall = QStringLiteral(
    "The field is too small to accept the amount of data you attempted to add. Try inserting or pasting less data.");

// The stored row `ID`, or nothing.
std::optional<cState::Record> readRow(Database& db, qint64 ID)
{
    Recordset rs = db.query(QStringLiteral("SELECT ID, StateID, StateName FROM States WHERE ID = ?"), {ID});
    if (rs.eof())
        return std::nullopt;
    cState::Record row;
    row.ID = rs.integer(0);
    row.StateID = rs.text(1);
    row.StateName = rs.text(2);
    return row;
}

void checkSize(const QString& value, int size)
{
    // A text of exactly the column size passes: 50 characters fit StateID, 51 throw before a
    // transaction is begun.
    if (value.size() > size)
        throw DbError(DbError::IntegrityViolation, FieldTooSmall);
}

} // namespace

cState::cState(QObject* parent) : QObject(parent) {}

cState::~cState() = default;

void cState::Addnew()
{
    ErrorTrap trap(QStringLiteral("cState.Addnew Error Line:"));
    trap.step(10, [&] { emit BeforeAddNew(); });
    m_mode = ModeAdding;
    m_key = 0;
}

void cState::setEditMode(qint64 ID)
{
    ErrorTrap trap(QStringLiteral("cState.EditMode Error Line:"));
    std::optional<Record> row;
    if (!trap.step(10, [&] { row = readRow(Module1::Db(), ID); }) || !row)
        return;
    // Handlers run before m_mode and m_key change, so one that asks for Key() still sees the
    // former cycle.
    trap.step(20, [&] { emit RecordFound(*row); });
    m_mode = ModeEditing;
    m_key = ID;
}

bool cState::SaveData()
{
    ErrorTrap trap(QStringLiteral("cState.SaveData Error Line:"));
    bool SaveRecord = false;
    // SaveRecord starts false, so a save without a connected handler ends here.
    if (!trap.step(10, [&] { emit BeforeSaving(SaveRecord); }) || !SaveRecord)
        return false;

    Record row;
    const bool read = trap.step(20, [&] {
        // The stored row is read again at save time, so fields the owner leaves alone keep their
        // current values.
        if (m_mode == ModeEditing) {
            std::optional<Record> stored = readRow(Module1::Db(), m_key);
            if (!stored)
                throw DbError(DbError::NoCurrentRecord, NoCurrentRow);
            row = *stored;
        } else if (m_mode != ModeAdding) {
            // Neither Addnew nor a found row: there is nothing to save.
            throw DbError(DbError::NoCurrentRecord, NoCurrentRow);
        }
    });
    if (!read)
        return false;

    if (!trap.step(30, [&] { emit FillUpRecordset(row); }))
        return false;
    // The code and the name are stored as they are tested: without blanks
    // around them.
    row.StateID = row.StateID.trimmed();
    row.StateName = row.StateName.trimmed();

    return trap.step(40, [&] {
        checkSize(row.StateID, StateIDSize);
        checkSize(row.StateName, StateNameSize);
        Database& db = Module1::Db();
        DbTransaction tx(db);
        if (m_mode == ModeAdding) {
            db.execute(QStringLiteral("INSERT INTO States (StateID, StateName) VALUES (?, ?)"),
                       {row.StateID, row.StateName});
        } else if (db.execute(QStringLiteral("UPDATE States SET StateID = ?, StateName = ? WHERE ID = ?"),
                              {row.StateID, row.StateName, m_key})
                   != 1) {
            // No row was changed, so the row has gone since it was read above. Throwing skips the
            // commit and makes SaveData answer false.
            throw DbError(DbError::NoCurrentRecord, NoCurrentRow);
        }
        tx.commit();
    });
}

bool cState::StateExists(Database& db, const QString& value, Field field, qint64 exceptID)
{
    // The column name comes from the enum and not from the caller's text, so it can go into the
    // SQL by arg(); the value itself is bound.
    const QString column = field == Field::StateName ? QStringLiteral("StateName") : QStringLiteral("StateID");
    return db
        .scalar(QStringLiteral("SELECT 1 FROM States WHERE trim(%1) = ? COLLATE NOCASE AND ID <> ? LIMIT 1").arg(column),
                {value.trimmed(), exceptID})
        .isValid();
}

qint64 cState::count(Database& db)
{
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM States")).toLongLong();
}

bool cState::CheckStateExists(const QString& value, Field field, qint64 exceptID)
{
    ErrorTrap trap(QStringLiteral("cState.CheckStateExists Error Line:"));
    return trap.value(10, [&] { return StateExists(Module1::Db(), value, field, exceptID); }, false);
}

bool cState::DeleteRecord(qint64 ID)
{
    ErrorTrap trap = ErrorTrap::lineInParameters(QStringLiteral("cState.DeleteRecord"),
                                                 QStringLiteral("ID = ") + QString::number(ID)
                                                     + QStringLiteral("Erorr Line:"));
    std::optional<Record> row;
    // Clients refer to a state by its code, not its ID, so the code must be read before they can
    // be searched.
    if (!trap.step(10, [&] { row = readRow(Module1::Db(), ID); }) || !row)
        return false;

    // Archived clients count as much as active ones. A look-up that fails
    // counts as a client found: nothing is deleted then.
    bool used = true;
    trap.step(20, [&] {
        used = Module1::Db()
                   .scalar(QStringLiteral("SELECT 1 FROM Client WHERE trim(State) = ? COLLATE NOCASE LIMIT 1"),
                           {row->StateID.trimmed()})
                   .isValid();
    });
    if (used) {
        // This is a refusal, not an error: the user gets a message and nothing goes to the error
        // reporter.
        Prompts::msgBox(Module1::LoadRES(1001), Vb::OKOnly | Vb::Exclamation);
        return false;
    }

    return trap.step(30, [&] {
        Database& db = Module1::Db();
        DbTransaction tx(db);
        db.execute(QStringLiteral("DELETE FROM States WHERE ID = ?"), {ID});
        tx.commit();
    });
}

#include "moc_cState.cpp"
