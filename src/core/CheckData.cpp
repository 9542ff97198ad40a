/*
 * Fills the shared CheckData record for one check and builds texts from a client's or
 * transaction's row. StoreCheckData copies the fields, has cMoney spell the amount, and reports
 * whether that worked. GetClientData reads both rows, then lays out the text that What selects.
 * The work runs in numbered ErrorTrap steps, so the numbers must stay distinct within a method to
 * tell where it failed.
 */
#include "core/CheckData.h"

#include "core/AppReferences.h"
#include "core/ErrorTrap.h"
#include "core/cMoney.h"
#include "platform/Database.h"
#include "platform/DateText.h"
#include "platform/Recordset.h"

#include <memory>

namespace Module1 {

::CheckData CheckData;

namespace {

const QString CrLf = QStringLiteral("\r\n");

QString storeParameters(const QString& chkNo, const QDate& chkDate, const QString& orderOf, const Currency& amount,
                        const QString& memo)
{
    return QStringLiteral("ChkNo=") + chkNo + QStringLiteral(", ChkDate=") + DateText::shortDate(chkDate)
         + QStringLiteral(", OrderOf=") + orderOf + QStringLiteral(", Amount=") + amount.toString()
         + QStringLiteral(", Memo=") + memo + QStringLiteral(" Error Line: ");
}

bool isBlank(const QString& s)
{
    return s.trimmed().isEmpty();
}

} // namespace

bool StoreCheckData(const QString& ChkNo, const QDate& ChkDate, const QString& OrderOf, const Currency& Amount,
                    const QString& Memo)
{
    ErrorTrap trap = ErrorTrap::lineInParameters(QStringLiteral("fTemplate.StoreCheckData"),
                                                 storeParameters(ChkNo, ChkDate, OrderOf, Amount, Memo));
    trap.step(10, [&] { CheckData.ChkNo = ChkNo; });
    trap.step(20, [&] { CheckData.ChkDate = ChkDate; });
    trap.step(30, [&] { CheckData.OrderOf = OrderOf; });
    trap.step(40, [&] { CheckData.Amount = Amount; });

    // Starts false, so an exception while the amount is being spelled out leaves the result false.
    bool valid = false;
    std::unique_ptr<cMoney> money;
    QString words;
    trap.step(50, [&] { money = std::make_unique<cMoney>(); });
    trap.step(60, [&] {
        words = money->MonetaryToWords(Amount);
        // Compared before the cents are appended, since the longer text would no longer equal
        // InvalidText.
        valid = words != QLatin1String(cMoney::InvalidText);
    });
    // StrCents takes no amount, so it is asked of the same object that has just spelled it. When
    // it gives 50, the text ends in " And 50/100".
    trap.step(70, [&] { words = words + QStringLiteral(" And ") + money->StrCents() + QStringLiteral("/100"); });
    trap.step(80, [&] { CheckData.AmountInWords = words; });
    money.reset();
    trap.step(90, [&] { CheckData.Memo = Memo; });
    // The single steps' results are not looked at above; failed() brings them together here.
    return valid && !trap.failed();
}

QString GetClientData(qint64 ClientID, qint64 TransID, int What)
{
    ErrorTrap trap(QStringLiteral("Module1.GetClientData Error Line:"));
    Database* db = nullptr;
    if (!trap.step(10, [&] { db = &Db(); }))
        return QString();
    return GetClientData(*db, ClientID, TransID, What);
}

QString GetClientData(Database& db, qint64 ClientID, qint64 TransID, int What)
{
    ErrorTrap trap(QStringLiteral("Module1.GetClientData Error Line:"));
    Recordset client;
    Recordset trans;
    trap.step(20, [&] { client = db.query(QStringLiteral("SELECT * FROM Client WHERE ClientID = ?"), {ClientID}); });
    trap.step(30, [&] { trans = db.query(QStringLiteral("SELECT * FROM Trans WHERE TransID = ?"), {TransID}); });
    // Without a client row the text is empty in every mode, even MemoCheckDetails, which prints
    // only from the transaction.
    if (client.eof())
        return QString();

    QString text;
    switch (What) {
    case MemoNameAddress: {
        trap.step(40, [&] { text += client.text("FName") + CrLf; });
        // The three address fields report as steps 50, 60 and 70, which is why the city continues
        // at 80.
        int line = 50;
        for (const char* field : {"AddressLine1", "AddressLine2", "AddressLine3"}) {
            trap.step(line, [&] {
                const QString value = client.text(QLatin1String(field));
                // A blank address line is left out together with its line break, so the text has
                // no gaps.
                if (!isBlank(value))
                    text += value + CrLf;
            });
            line += 10;
        }
        // City, state and zip share the last line, which gets no line break. City Reno, a blank
        // state and zip 89501 give "Reno 89501"; without a zip the blank after the city stays.
        trap.step(80, [&] {
            const QString city = client.text("City");
            if (!isBlank(city))
                text += city + u' ';
        });
        trap.step(90, [&] {
            const QString state = client.text("State");
            if (!isBlank(state))
                text += state + u' ';
        });
        trap.step(100, [&] {
            const QString zip = client.text("ZipCode");
            if (!isBlank(zip))
                text += zip;
        });
        break;
    }
    case MemoNameFileNo:
        trap.step(110, [&] { text += client.text("FName") + CrLf; });
        trap.step(120, [&] { text += QStringLiteral("File #: ") + client.text("FileNo"); });
        break;
    case MemoCheckDetails:
        // Unlike the other two modes, this text ends with a line break.
        trap.step(130, [&] { text += trans.text("Details") + CrLf; });
        break;
    default:
        break; // blank memo, or a mode that has no text
    }
    return text;
}

} // namespace Module1
