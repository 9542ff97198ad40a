#pragma once

#include <QObject>
#include <QString>

class Database;

// The record class of table States (ID, StateID, StateName): it owns every
// statement that touches States and runs the add, edit and save cycle of one
// row. The field values travel between the class and the window that owns
// it only through its signals, which are emitted synchronously (connect them
// directly); a reference argument is read back as soon as the handler
// returns.
//
//     cState st;
//     connect(&st, &cState::BeforeSaving, this, [this](bool& SaveRecord) { SaveRecord = checksPass(); });
//     connect(&st, &cState::FillUpRecordset, this, [this](cState::Record& MyRs) { MyRs.StateID = txtID->text(); ... });
//     st.Addnew();              // or st.setEditMode(id)
//     if (!st.SaveData()) ...   // stays open
//
// Mode: 0 none (new instance), 1 adding (after Addnew), 2 editing (after a
// setEditMode that found its row; Key() is then that row's ID). SaveData
// does not change the mode, so a second SaveData while adding adds a second
// row: owners save once.
//
// CheckStateExists and DeleteRecord need no cycle and emit nothing; they may
// be used on a fresh instance. Everything works on the shared connection;
// values are always bound, never written into the SQL text.
//
// Failures are reported through the error reporter with the sources
// "cState.Addnew Error Line:", "cState.EditMode Error Line:",
// "cState.SaveData Error Line:", "cState.CheckStateExists Error Line:" and
// "cState.DeleteRecord" (parameters "ID = <id>Erorr Line:<n>").
class cState : public QObject {
    Q_OBJECT
public:
    // The record source handed to the owner: the fields of one States row.
    struct Record {
        qint64 ID = 0; // 0 for a row being added (the database gives the id)
        QString StateID;
        QString StateName;
    };

    // What CheckStateExists compares.
    enum class Field { StateID, StateName };

    enum Mode { ModeNone = 0, ModeAdding = 1, ModeEditing = 2 };

    // Sizes of the two text columns.
    static constexpr int StateIDSize = 50;
    static constexpr int StateNameSize = 100;

    explicit cState(QObject* parent = nullptr);
    ~cState() override;

    int EditMode() const { return m_mode; }
    // The ID of the row being edited (mode 2); 0 otherwise.
    qint64 Key() const { return m_key; }

    // True when another States row than `exceptID` (0: any row) holds
    // `value` in `field`. Blanks around the value and around stored values
    // are not looked at, and letters compare without regard to case, so
    // "ny" finds "NY ". A failing look-up is reported and answers false.
    bool CheckStateExists(const QString& value, Field field = Field::StateID, qint64 exceptID = 0);
    // The same look-up on `db` for callers that report failures their own
    // way: a failing look-up throws (DbError).
    static bool StateExists(Database& db, const QString& value, Field field = Field::StateID, qint64 exceptID = 0);
    // How many States rows `db` holds; a failing count throws (DbError).
    static qint64 count(Database& db);

    // Deletes the States row `ID` unless a client, active or archived, has
    // its code as State: then message 1001 "Can't Delete this state because
    // there is a Client who belongs to this State" (exclamation) is shown and
    // nothing is deleted. A failing client look-up counts as a client found.
    // No row with that ID: nothing happens. True when the row was deleted.
    bool DeleteRecord(qint64 ID);

    // Saves the row of the cycle: emits BeforeSaving (SaveRecord starts
    // false); when the owner lets the save go on, emits FillUpRecordset with
    // the row (the stored values while editing, empty fields while adding)
    // and writes it in one transaction, the code and the name without blanks around them.
    // False when the owner refused, when nothing was being added or edited,
    // when the edited row no longer exists, when a value is longer than its
    // column, or when any step failed (the failure is reported, nothing is
    // written).
    bool SaveData();

    // Starts a new row: emits BeforeAddNew; the mode becomes 1.
    void Addnew();

    // Looks up the States row `ID`; when there is one, emits RecordFound with
    // it and the mode becomes 2 with that key. Otherwise nothing changes.
    void setEditMode(qint64 ID);

Q_SIGNALS:
    void BeforeAddNew();
    void FillUpRecordset(cState::Record& MyRs);
    void RecordFound(const cState::Record& MyRs);
    void BeforeSaving(bool& SaveRecord);

private:
    int m_mode = ModeNone;
    qint64 m_key = 0;
};
