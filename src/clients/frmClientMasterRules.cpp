// The client window's rules: the save-time rules, the checks made when the
// focus leaves a box, and the zip-code table with its look-up.

#include "clients/frmClientMaster.h"

#include "clients/cState.h"
#include "core/AmountText.h"
#include "core/AppReferences.h"
#include "core/DataHelpers.h"
#include "core/ErrorTrap.h"
#include "core/FormHelpers.h"
#include "core/MessageCatalogue.h"
#include "core/SchemaUpkeep.h"
#include "core/Settings.h"
#include "platform/Catalogue.h"
#include "platform/DatePicker.h"
#include "platform/Prompts.h"
#include "platform/VbNumeric.h"
#include "services/StatusText.h"

#include <QComboBox>
#include <QLineEdit>

namespace {

bool startsWithDigit(const QString& text)
{
    const QString t = text.trimmed();
    return !t.isEmpty() && t.at(0) >= QLatin1Char('0') && t.at(0) <= QLatin1Char('9');
}

QString stateMissingText(const QString& state)
{
    return Module1::LoadRES(604) + QStringLiteral(" '") + state + QStringLiteral("' ") + Module1::LoadRES(605);
}

constexpr int Refusal = Vb::OKOnly | Vb::Exclamation;
constexpr int Notice = Vb::OKOnly | Vb::Information;

} // namespace

// ---------------------------------------------------------------------------
// Save-time rules
// ---------------------------------------------------------------------------

void frmClientMaster::refuse(QWidget* box, bool paintRed)
{
    if (paintRed)
        Module1::SetTextForeColor(box, Module1::ColorRed);
    box->setFocus(Qt::OtherFocusReason);
}

bool frmClientMaster::ValidateControl()
{
    ErrorTrap trap(QStringLiteral("fClient.ValidateControl line No:"));
    const bool adding = m_editMode == AddMode;
    const bool editing = m_editMode == EditingMode;

    // Each rule's test; a test that fails counts as a refusal by its rule.
    auto refused = [&](int line, auto&& test, auto&& steps) {
        if (!trap.test(line, test))
            return false;
        trap.step(line + 1, steps);
        return true;
    };

    if (refused(10, [&] { return inputText(2).trimmed().isEmpty(); }, [&] {
            Prompts::msgBox(Module1::LoadRES(607), Refusal);
            refuse(txtInPut(2), true);
        }))
        return false;
    if (refused(20, [&] { return startsWithDigit(inputText(2)); }, [&] {
            Prompts::msgBox(QStringLiteral("Please enter a valid name for the Client, Client Name can not start "
                                           "with a Number!"),
                            Refusal);
            refuse(txtInPut(2), true);
        }))
        return false;
    if (refused(30, [&] { return startsWithDigit(m_cboInPut->currentText()); }, [&] {
            Prompts::msgBox(QStringLiteral("Please enter a valid name for the Attorney, Attorney Name can not start "
                                           "with a Number!"),
                            Refusal);
            setAttorneyColor(Module1::ColorRed);
            m_cboInPut->setFocus(Qt::OtherFocusReason);
        }))
        return false;
    if (refused(40, [&] { return inputText(8).trimmed().isEmpty(); }, [&] {
            Prompts::msgBox(Module1::LoadRES(609), Refusal);
            refuse(txtInPut(8), true);
        }))
        return false;
    if (refused(50, [&] { return inputText(9).trimmed().isEmpty(); }, [&] {
            Prompts::msgBox(Module1::LoadRES(610), Refusal);
            refuse(txtInPut(9), true);
        }))
        return false;
    // While editing, the closing-date box holds the stored closing date, the
    // one picked now, or today's date for a client without one.
    if (refused(60, [&] { return editing && m_dtClosed->value() < m_dtOpened->value(); },
                [&] {
                    Prompts::msgBox(Module1::LoadRES(611), Refusal);
                    m_dtClosed->setFocus(Qt::OtherFocusReason);
                }))
        return false;
    if (refused(70, [&] { return !CheckStateExists(inputText(8)); }, [&] {
            Prompts::msgBox(stateMissingText(inputText(8)), Notice);
            txtInPut(8)->setFocus(Qt::OtherFocusReason);
        }))
        return false;
    if (!adding)
        return true;

    if (refused(80, [&] { return inputText(11).trimmed().isEmpty(); }, [&] {
            Prompts::msgBox(QStringLiteral("Please enter the deposit amount."), Refusal);
            refuse(txtInPut(11), true);
        }))
        return false;
    // The amount must be one: nothing is written for a deposit that is not.
    if (refused(85, [&] { return !depositAmount().has_value(); }, [&] {
            Prompts::msgBox(Module1::LoadRES(603), Notice);
            refuse(txtInPut(11), true);
            Module1::SelectAllText(txtInPut(11));
        }))
        return false;
    if (trap.test(90, [&] { return depositAmount().value_or(Currency()).isZero(); })) {
        const int answer = trap.value(
            91,
            [&] { return Prompts::msgBox(Module1::LoadRES(612), Vb::YesNo | Vb::Question | Vb::DefaultButton2); },
            int(Vb::No));
        // Yes: the client is saved without a deposit.
        if (answer != Vb::Yes)
            return false;
    }
    return true;
}

bool frmClientMaster::CheckStateExists(const QString& StateID)
{
    ErrorTrap trap(QStringLiteral("fClient.CheckStateExists line No:"),
                   QStringLiteral("Criteria= StateID = '") + StateID + QStringLiteral("'"));
    // The same look-up as the States window's: blanks and letter case do not
    // count.
    return trap.value(10, [&] { return cState::StateExists(Module1::Db(), StateID); }, false);
}

// ---------------------------------------------------------------------------
// Leaving a box
// ---------------------------------------------------------------------------

bool frmClientMaster::txtInPut_Validate(int index)
{
    ErrorTrap trap(QStringLiteral("fClient.txtInput_Validate line No:"), QStringLiteral("Index=%1").arg(index));
    switch (index) {
    case 9:
        return trap.value(10, [&] { return zipRule(); }, true);
    case 11:
        return trap.value(20, [&] { return depositRule(); }, true);
    case 8:
        trap.step(30, [&] { stateRule(); });
        return true;
    default:
        return true;
    }
}

bool frmClientMaster::zipRule()
{
    const QString zip = inputText(9);
    if (zip.isEmpty() || Module1::Options.AlphanumericZipCode || VbNumeric::IsNumeric(zip))
        return true;
    Module1::SetTextForeColor(txtInPut(9), Module1::ColorRed);
    Prompts::msgBox(Module1::LoadRES(603), Notice);
    Module1::SelectAllText(txtInPut(9));
    return false;
}

bool frmClientMaster::depositRule()
{
    // Blanks are no amount yet (the save asks for one); anything else must
    // read as an amount of money.
    const QString text = inputText(11);
    if (text.trimmed().isEmpty())
        return true;
    if (const std::optional<Currency> amount = depositAmount()) {
        // Shown rounded to cents, as it will be saved.
        setInputText(11, AmountText::shown(*amount, txtLine(11)->maxLength(), text));
        return true;
    }
    Module1::SetTextForeColor(txtInPut(11), Module1::ColorRed);
    Prompts::msgBox(Module1::LoadRES(603), Notice);
    Module1::SelectAllText(txtInPut(11));
    return false;
}

void frmClientMaster::stateRule()
{
    const QString state = inputText(8);
    if (state.isEmpty() || CheckStateExists(state))
        return;
    Prompts::msgBox(stateMissingText(state), Notice);
    Module1::SetTextForeColor(txtInPut(8), Module1::ColorRed);
    // The focus moves on: the save refuses the code later.
}

void frmClientMaster::txtInPut_LostFocus(int index)
{
    if (index == 9)
        lookUpZip();
}

// ---------------------------------------------------------------------------
// Zip codes
// ---------------------------------------------------------------------------

void frmClientMaster::lookUpZip()
{
    const QString zip = inputText(9).trimmed();
    if (zip.isEmpty())
        return;
    const QString found = Module1::LookupValue(QStringLiteral("coalesce(city, '') || '|' || coalesce(state, '')"),
                                               QStringLiteral("tblZipcodes"),
                                               QStringLiteral("WHERE zipcode = ? ORDER BY ID"), {zip});
    if (found.isEmpty())
        return;
    const QStringList parts = found.split(QLatin1Char('|'));
    setInputText(7, parts.value(0));
    setInputText(8, parts.value(1));
}

void frmClientMaster::checkZipCodeTable()
{
    ErrorTrap trap(QStringLiteral("fClient.Form_Load line No:"));
    bool exists = true;
    // When the table cannot be looked for, nothing is imported: an import
    // over a table that is there would add its rows again.
    if (!trap.step(40, [&] { exists = Catalogue(Module1::Db()).hasTable(QStringLiteral("tblZipcodes")); }))
        return;
    if (exists)
        return;
    trap.step(60,
              [&] { Module1::ShowStatusText(QStringLiteral("Please Wait,While Importing Data of the ZipCodes...")); });
    trap.step(90, [&] { Module1::ImportZipCodes(); });
    trap.step(100, [&] { Module1::ShowStatusText(QStringLiteral("Ready...")); });
}
