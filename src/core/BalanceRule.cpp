/*
 * Measures what a save takes out of a client against the stored balance, and lets it pass, refuses
 * it or asks the user. CheckBalanceStatus does this for a check without opening a transaction.
 * SaveMeasured loops: it measures, tests the totals, reads the balance and writes under one lock,
 * or lets go of the lock, asks and starts over. Both end in AskOverBalance when the money falls
 * short. A failed read makes CheckBalanceStatus return false, while SaveMeasured lets the
 * exception through.
 */
#include "core/BalanceRule.h"

#include "core/AppReferences.h"
#include "core/ErrorTrap.h"
#include "core/MessageCatalogue.h"
#include "core/Settings.h"
#include "core/TransSums.h"
#include "platform/Database.h"
#include "platform/DbTransaction.h"
#include "platform/Prompts.h"

#include <optional>

namespace BalanceRule {

namespace {

const QString CrLf = QStringLiteral("\r\n");

QString balanceLine(const Currency& balance)
{
    return Module1::LoadRES(108) + u' ' + Module1::Options.Currency + balance.format(u"0.00");
}

} // namespace

Currency ClientBalance(Database& db, qint64 ClientID)
{
    return TransSums::ofClient(db, ClientID).balance();
}

QString RefusalText(const Currency& Balance, Entry entry)
{
    const QString refused = entry == Entry::Deposit
        ? QStringLiteral("Can't save a Deposit that takes more than the Balance for this Client")
        : Module1::LoadRES(110);
    return balanceLine(Balance) + CrLf + refused;
}

QString WarningText(const Currency& Balance, Entry entry)
{
    const QString question = entry == Entry::Deposit
        ? QStringLiteral("Balance for this Client is not enough for this Deposit, Do you want to Continue?")
        : Module1::LoadRES(109);
    return Module1::LoadRES(107) + CrLf + CrLf + balanceLine(Balance) + CrLf + question;
}

bool CheckBalanceStatus(qint64 ClientID, const Currency& Amount, const Currency& StoredAmount)
{
    ErrorTrap trap(QStringLiteral("fCheck.CheckBalanceStatus line No:"));
    Database* db = nullptr;
    if (!trap.step(10, [&] { db = &Module1::Db(); }))
        return false;
    return CheckBalanceStatus(*db, ClientID, Amount, StoredAmount);
}

bool CheckBalanceStatus(Database& db, qint64 ClientID, const Currency& Amount, const Currency& StoredAmount)
{
    ErrorTrap trap(QStringLiteral("fCheck.CheckBalanceStatus line No:"));
    Currency balance;
    if (!trap.step(20, [&] { balance = ClientBalance(db, ClientID); }))
        return false;
    // What the check may use: the balance, plus what the edited check
    // already takes out of it.
    Currency available;
    // The stored balance already has the old check taken off, so that amount is given back first:
    // with a balance of 20 and a stored check of 100, a new amount up to 120 passes silently.
    if (!trap.step(30, [&] { available = balance + StoredAmount; }))
        return false;
    if (available >= Amount)
        return true;
    // An edit that does not raise the check leaves the client no worse off
    // than now: an unchanged check never trips the rule.
    if (!StoredAmount.isZero() && Amount <= StoredAmount)
        return true;

    // The box is given the stored balance, not the available sum: in the example above it names
    // 20, not 120.
    return AskOverBalance(balance);
}

bool AskOverBalance(const Currency& Balance, Entry entry)
{
    if (Module1::Options.BalanceExceed != 0) {
        Prompts::msgBox(RefusalText(Balance, entry), Vb::OKOnly | Vb::Critical);
        return false;
    }
    const int answer = Prompts::msgBox(WarningText(Balance, entry), Vb::YesNo | Vb::Question | Vb::DefaultButton1);
    // Any answer other than Yes counts as a refusal.
    return answer == Vb::Yes;
}

bool FitsTotals(Database& db, qint64 ClientID, const Currency& deposits, const Currency& debits)
{
    // A missing sum counts as zero. The balance needs its own range test, because deposits near
    // the maximum less negative debits can overflow although both sums fit.
    const auto fits = [&](const TransSums::Sums& sums) {
        const std::optional<Currency> raisedDeposits =
            Currency::checkedAdd(sums.deposits.value_or(Currency()), deposits);
        const std::optional<Currency> raisedDebits = Currency::checkedAdd(sums.debits.value_or(Currency()), debits);
        return raisedDeposits && raisedDebits && Currency::checkedSub(*raisedDeposits, *raisedDebits).has_value();
    };
    // The book is summed only when the client's own totals fit.
    return fits(TransSums::ofClient(db, ClientID)) && fits(TransSums::ofBook(db));
}

QString TotalsRefusalText(Entry entry)
{
    return QStringLiteral("This %1 would take a balance or a total past the range of an amount, %2 to %3: "
                          "it was not saved.")
        .arg(entry == Entry::Deposit ? QStringLiteral("Deposit") : QStringLiteral("Check"),
             Currency::min().format(u"#,##0.0000"), Currency::max().format(u"#,##0.0000"));
}

bool SaveMeasured(Database& db, const std::function<Lowering(Database&)>& measure,
                  const std::function<void(Database&)>& write)
{
    std::optional<Currency> accepted; // the balance the user said Yes to
    for (;;) {
        Currency balance;
        Entry entry = Entry::Check;
        {
            DbTransaction tx(db); // the write lock, taken before the balance is read
            const Lowering lowering = measure(db);
            entry = lowering.entry;
            // A lowering of 30 goes in as -30 on the deposits for a deposit, or as +30 on the
            // debits for a check.
            const bool fits = entry == Entry::Deposit ? FitsTotals(db, lowering.clientId, -lowering.amount, Currency())
                                                      : FitsTotals(db, lowering.clientId, Currency(), lowering.amount);
            if (!fits) {
                // Rolled back by hand because tx is still in scope while the box below is open.
                tx.rollback();
                Prompts::msgBox(TotalsRefusalText(entry), Vb::OKOnly | Vb::Critical);
                return false;
            }
            // A save that takes nothing out skips the balance read, so it goes through even for an
            // overdrawn client.
            bool covered = lowering.amount <= Currency();
            if (!covered) {
                balance = ClientBalance(db, lowering.clientId);
                // After a Yes at a balance of 50, a save of 80 passes while the balance is still
                // 50 or more; at 49 the user is asked again.
                covered = balance >= lowering.amount || (accepted && balance >= *accepted);
            }
            if (covered) {
                write(db);
                tx.commit();
                return true;
            }
        } // rolled back: nothing is held while the box is shown
        if (!AskOverBalance(balance, entry))
            return false;
        // Reached only after a Yes. The next pass measures everything afresh, since the data may
        // have changed while the box was open.
        accepted = balance;
    }
}

} // namespace BalanceRule
