// The client window's record side: preparing a new entry, loading a client,
// the browse set and its display, and the save.

#include "clients/frmClientMaster.h"

#include "core/AmountText.h"
#include "core/AppReferences.h"
#include "core/BalanceRule.h"
#include "core/ClientStatements.h"
#include "core/DataHelpers.h"
#include "core/ErrorTrap.h"
#include "core/FormHelpers.h"
#include "core/RowGone.h"
#include "core/Settings.h"
#include "core/TransStatements.h"
#include "platform/Clock.h"
#include "platform/Database.h"
#include "platform/DatePicker.h"
#include "platform/DateText.h"
#include "platform/DbError.h"
#include "platform/DbTransaction.h"
#include "platform/ProgramEnded.h"
#include "platform/Prompts.h"
#include "platform/Recordset.h"
#include "platform/TypingLimit.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTimer>
#include <QToolBar>

namespace {

// The Information box keeps its lines apart with CR LF in the database, as
// the program has always stored them.
QString toStoredLines(QString text)
{
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    return text;
}

QString fromStoredLines(QString text)
{
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return text;
}

// An address line or City: the text as typed, or one blank when it is empty
// or blanks only.
QString blankWhenEmpty(const QString& text)
{
    return text.trimmed().isEmpty() ? QStringLiteral(" ") : text;
}

} // namespace

// ---------------------------------------------------------------------------
// New entry and loading
// ---------------------------------------------------------------------------

void frmClientMaster::AddNEw()
{
    ErrorTrap trap(QStringLiteral("fClient.AddNEw line No:"));
    trap.step(10, [&] {
        for (auto it = m_txtInPut.constBegin(); it != m_txtInPut.constEnd(); ++it) {
            QWidget* box = it.value();
            if (auto* line = qobject_cast<QLineEdit*>(box)) {
                setInputText(it.key(), QString());
                line->setReadOnly(false);
            } else if (auto* plain = qobject_cast<QPlainTextEdit*>(box)) {
                plain->clear();
                plain->setReadOnly(false);
            }
        }
        m_txtDate->clear();
        m_cboInPut->setEditText(QString());
        lockAttorney(false);
    });
    trap.step(20, [&] {
        m_dtOpened->setValue(Clock::today());
        m_dtClosed->setValue(Clock::today());
        m_storedDateClosed = QDate();
    });
    trap.step(30, [&] { LoadAttorneys(); });
    trap.step(40, [&] {
        m_txtDateShown = false;
        m_lblDateClosed->setVisible(false);
        m_dtClosed->setVisible(false);
        updateTxtDateVisibility();
    });
    trap.step(50, [&] {
        bool ok = false;
        const qint64 id = Module1::Options.DefaultState.trimmed().toLongLong(&ok);
        if (!ok)
            throw ErrorTrap::vbError(13);
        setInputText(8, Module1::GetDefaultState(id, 0));
    });
    trap.step(60, [&] { setInputText(9, QString()); });
    trap.step(70, [&] {
        m_lblDeposit->setVisible(true);
        txtInPut(11)->setVisible(true);
        setInputText(11, QStringLiteral("0.00"));
    });
    trap.step(80, [&] {
        SetToolbars(false);
        m_tblNavigate->setEnabled(false);
    });
    trap.step(90, [&] { m_editMode = AddMode; });
    trap.step(100, [&] { lockEntry(false); });
    // A new client is an active one.
    trap.step(110, [&] { UpdateInActiveStatus(true); });
}

void frmClientMaster::EditRecord(long ClientID)
{
    ErrorTrap trap(QStringLiteral("fClient.EditRecord line No:"));
    trap.step(10, [&] { LoadAttorneys(); });
    trap.step(20, [&] {
        m_savedPosition.reset();
        if (m_rsClient.hasCurrentRow())
            m_savedPosition = m_rsClient.absolutePosition();
    });
    trap.step(30, [&] { m_currentClientID = ClientID; });

    QVariantHash row;
    bool found = false;
    if (!trap.step(40, [&] {
            Recordset rs = Module1::Db().query(QStringLiteral("SELECT * FROM Client WHERE ClientID = ?"),
                                               {qlonglong(ClientID)});
            if (!rs.eof()) {
                for (int i = 0; i < rs.fieldCount(); ++i)
                    row.insert(rs.fieldName(i).toLower(), rs.value(i));
                found = true;
            }
        }))
        found = false;
    trap.step(50, [&] {
        m_txtDateShown = true;
        updateTxtDateVisibility();
    });
    if (!found)
        return;

    trap.step(70, [&] {
        const QDate opened = DateText::fromIso(row.value(QStringLiteral("dateopened")).toString());
        m_dtOpened->setValue(opened.isValid() ? opened : Clock::today());
        const QVariant closed = row.value(QStringLiteral("dateclosed"));
        m_storedDateClosed = closed.isNull() ? QDate() : DateText::fromIso(closed.toString());
        m_dtClosed->setValue(m_storedDateClosed.isValid() ? m_storedDateClosed : Clock::today());
        showClosingDate(m_storedDateClosed);
    });
    trap.step(80, [&] {
        m_lblDeposit->setVisible(false);
        txtInPut(11)->setVisible(false);
    });
    trap.step(90, [&] {
        fillBoxes([&row](const QString& column) {
            const QVariant v = row.value(column.toLower());
            return v.isNull() ? QString() : v.toString();
        });
    });
    trap.step(100, [&] {
        SetToolbars(false);
        m_tblNavigate->setEnabled(false);
        m_editMode = EditingMode;
    });
    trap.step(110, [&] { setPositionCaption(); });
    trap.step(120, [&] { lockEntry(false); });
    trap.step(130, [&] {
        const QVariant active = row.value(QStringLiteral("active"));
        UpdateInActiveStatus(!active.isNull() && active.toLongLong() != 0);
    });
}

// Fills the boxes from a client row: `text` gives a column's text by its
// name, "" for Null.
void frmClientMaster::fillBoxes(const std::function<QString(const QString& column)>& text)
{
    setInputText(0, text(QStringLiteral("FileNo")));
    TypingLimit::fill(m_cboInPut->lineEdit(), text(QStringLiteral("Attorney")));
    setInputText(2, text(QStringLiteral("FName")));
    setInputText(3, fromStoredLines(text(QStringLiteral("CaseDetail"))));
    setInputText(4, text(QStringLiteral("AddressLine1")));
    setInputText(5, text(QStringLiteral("AddressLine2")));
    setInputText(6, text(QStringLiteral("AddressLine3")));
    setInputText(7, text(QStringLiteral("City")));
    setInputText(8, text(QStringLiteral("State")));
    setInputText(9, text(QStringLiteral("ZipCode")));
    setInputText(10, text(QStringLiteral("Phone")));
}

void frmClientMaster::setPositionCaption()
{
    m_lblPosition->setText(QStringLiteral("Record : %1 of %2")
                               .arg(m_rsClient.absolutePosition())
                               .arg(m_rsClient.recordCount()));
}

// ---------------------------------------------------------------------------
// Browse set
// ---------------------------------------------------------------------------

void frmClientMaster::SetClientRecordset(const QString& SqlString, long ClientID)
{
    ErrorTrap trap(QStringLiteral("fClient.SetClientRecordset line No:"), QStringLiteral("SqlString=") + SqlString);
    trap.step(20, [&] { m_sqlString = SqlString; });
    trap.step(30, [&] { m_rsClient.close(); });
    // The filter is the workspace's own WHERE text (with any ORDER BY), never
    // text a user typed.
    if (!trap.step(40, [&] { m_rsClient.open(Module1::Db(), QStringLiteral("Select * from Client ") + SqlString); }))
        return;
    if (ClientID != 0) {
        trap.step(50, [&] { m_currentClientID = ClientID; });
        trap.step(60, [&] { m_rsClient.findClient(ClientID); });
    }
}

void frmClientMaster::tblNavigate_ButtonClick(const QString& key)
{
    ErrorTrap trap(QStringLiteral("fClient.tblNavigate_ButtonClick line No:"), QStringLiteral("Button=") + key);
    if (!m_rsClient.isOpen() || m_rsClient.isEmpty())
        return;
    const QString move = key.toUpper();
    trap.step(20, [&] {
        if (move == QLatin1String("FIRST")) {
            m_rsClient.moveFirst();
        } else if (move == QLatin1String("LAST")) {
            m_rsClient.moveLast();
        } else if (move == QLatin1String("PREVIOUS")) {
            if (!m_rsClient.bof())
                m_rsClient.movePrevious();
            if (m_rsClient.bof())
                m_rsClient.moveFirst();
        } else if (move == QLatin1String("NEXT")) {
            if (!m_rsClient.eof())
                m_rsClient.moveNext();
            if (m_rsClient.eof())
                m_rsClient.moveLast();
        }
    });
    trap.step(30, [&] { m_currentClientID = long(m_rsClient.integer(QStringLiteral("ClientID"))); });
    trap.step(40, [&] { UpdateControls(); });
    if (m_rsClient.hasCurrentRow())
        trap.step(50, [&] { UpdateInActiveStatus(m_rsClient.boolean(QStringLiteral("Active"))); });
}

void frmClientMaster::UpdateControls()
{
    ErrorTrap trap(QStringLiteral("fClient.UpdateControls line No:"));
    if (!m_rsClient.isOpen() || m_rsClient.isEmpty())
        return;
    trap.step(20, [&] {
        const QDate opened = m_rsClient.date(QStringLiteral("DateOpened"));
        // A client without an opening date shows today's date.
        m_dtOpened->setValue(opened.isValid() ? opened : Clock::today());
    });
    trap.step(30, [&] {
        const QDate closed = m_rsClient.date(QStringLiteral("DateClosed"));
        m_storedDateClosed = closed;
        if (closed.isValid()) {
            m_dtClosed->setValue(closed);
            showClosingDate(closed);
        } else {
            m_txtDate->clear();
        }
    });
    trap.step(40, [&] {
        fillBoxes([this](const QString& column) { return m_rsClient.text(column); });
    });
    trap.step(50, [&] { setPositionCaption(); });
}

void frmClientMaster::UpdateInActiveStatus(bool IsActive)
{
    ErrorTrap trap(QStringLiteral("fClient.UpdateInActiveStatus line No:"),
                   QStringLiteral("IsActive=") + (IsActive ? QStringLiteral("True") : QStringLiteral("False")));
    auto setColor = [this](quint32 color) {
        m_activeColor = color;
        QPalette pal = m_lblActive->palette();
        pal.setColor(QPalette::WindowText, Module1::OleColorToQColor(color));
        m_lblActive->setPalette(pal);
    };
    if (!IsActive) {
        trap.step(10, [&] { m_lblActive->setText(QStringLiteral("Archived Client")); });
        trap.step(20, [&] { m_lblActive->setVisible(true); });
        trap.step(30, [&] { setColor(Module1::ColorRed); });
        trap.step(40, [&] { m_tmrBlinker->start(); });
    } else {
        trap.step(50, [&] { m_lblActive->setVisible(false); });
        trap.step(60, [&] { m_tmrBlinker->stop(); });
        trap.step(70, [&] { setColor(Module1::ColorBlack); });
    }
}

void frmClientMaster::tmrBlinker_Timer()
{
    ErrorTrap::ignore([&] {
        m_activeColor = m_activeColor != 0 ? Module1::ColorBlack : Module1::ColorRed;
        QPalette pal = m_lblActive->palette();
        pal.setColor(QPalette::WindowText, Module1::OleColorToQColor(m_activeColor));
        m_lblActive->setPalette(pal);
    });
}

// ---------------------------------------------------------------------------
// Save
// ---------------------------------------------------------------------------

std::optional<Currency> frmClientMaster::depositAmount() const
{
    // Read as the deposit and check dialogs read their amounts: in full,
    // rounded to whole cents.
    return AmountText::read(inputText(11));
}

bool frmClientMaster::SaveData()
{
    if (!ValidateControl())
        return false;

    ErrorTrap trap(QStringLiteral("fClient.SaveData line No:"));
    const bool adding = m_editMode == AddMode;
    qint64 clientID = adding ? 0 : m_currentClientID;
    const QString fileNo = inputText(0);
    const QString name = inputText(2);
    const std::optional<Currency> deposit = adding ? depositAmount() : std::nullopt;
    // A negative first deposit (a correction) takes money out of a client
    // that has none yet: the balance rule measures it as a check of that
    // amount against a balance of 0, and its boxes speak of the deposit.
    if (deposit && *deposit < Currency() && !BalanceRule::AskOverBalance(Currency(), BalanceRule::Entry::Deposit)) {
        txtInPut(11)->setFocus(Qt::OtherFocusReason);
        return false;
    }

    // Everything the save writes lands together or not at all; a failure
    // rolls it all back (before it is reported) and leaves the window in its
    // mode with the entry as it was.
    // A first deposit that would take the book's totals past the range of an
    // amount is refused before anything is stored (the client has no sums yet
    // but the deposit).
    int line = 20;
    bool fits = true;
    try {
        Database& db = Module1::Db();
        DbTransaction tx(db);
        if (adding && deposit) {
            line = 25;
            fits = BalanceRule::FitsTotals(db, clientID, *deposit, Currency());
        }
        if (fits) {
            line = 30;
            writeClient(db, adding, clientID);
            if (adding && deposit && !deposit->isZero()) {
                line = 50;
                WriteDeposit(db, clientID, name, fileNo, *deposit);
            }
            line = 60;
            TransStatements::copyClientNames(db, clientID, fileNo, name);
            // The marker from the client's own rows: "*" while one is not cleared.
            line = 62;
            ClientStatements::markClearedFromEntries(db, clientID);
            line = 65;
            tx.commit();
        }
    } catch (const ProgramEnded&) {
        throw;
    } catch (const RowGone& gone) {
        // Rolled back: nothing is stored for a client that is gone.
        Prompts::msgBox(gone.message(), Vb::OKOnly | Vb::Exclamation);
        clientIsGone(long(clientID));
        return false;
    } catch (...) {
        const auto [number, description] = ErrorTrap::describe(std::current_exception());
        trap.report(line, number, description);
        return false;
    }
    if (!fits) {
        Prompts::msgBox(BalanceRule::TotalsRefusalText(BalanceRule::Entry::Deposit), Vb::OKOnly | Vb::Critical);
        txtInPut(11)->setFocus(Qt::OtherFocusReason);
        return false;
    }

    m_currentClientID = long(clientID);
    // The browse set sees the saved client; a set that cannot be read again
    // is reported, the save itself stands.
    trap.step(70, [&] {
        m_rsClient.requery(Module1::Db());
        if (adding && !m_rsClient.findClient(clientID))
            m_rsClient.moveLast();
    });
    m_editMode = ViewMode;
    return true;
}

void frmClientMaster::writeClient(Database& db, bool adding, qint64& clientID)
{
    ClientStatements::Fields client;
    client.dateOpened = m_dtOpened->value();
    if (m_closingDatePicked)
        client.dateClosed = m_dtClosed->value();
    client.fileNo = inputText(0);
    client.attorney = m_cboInPut->currentText();
    client.name = inputText(2);
    client.caseDetail = toStoredLines(inputText(3));
    client.addressLine1 = blankWhenEmpty(inputText(4));
    client.addressLine2 = blankWhenEmpty(inputText(5));
    client.addressLine3 = blankWhenEmpty(inputText(6));
    client.city = blankWhenEmpty(inputText(7));
    client.state = inputText(8).trimmed();
    client.zipCode = inputText(9);
    client.phone = inputText(10);

    if (adding) {
        // Cleared is made right after, from the client's rows.
        clientID = ClientStatements::insertClient(db, client);
        return;
    }
    // No row changed: the client was deleted beside the program.
    if (ClientStatements::updateClient(db, clientID, client) == 0)
        throw RowGone(RowGone::Client);
}

void frmClientMaster::WriteDeposit(Database& db, qint64 ClientID, const QString& CName, const QString& FileNo,
                                   Currency Amount)
{
    TransStatements::Fields entry;
    entry.clientId = ClientID;
    entry.date = Clock::today();
    entry.fileNo = FileNo;
    entry.clientName = CName;
    entry.details = QStringLiteral("Deposit");
    entry.amount = Amount;
    TransStatements::insertDeposit(db, entry);
}
