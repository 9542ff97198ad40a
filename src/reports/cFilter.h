#pragma once

#include "platform/Currency.h"
#include "services/ReportFilterApi.h"

#include <QDate>
#include <QPointer>
#include <QString>

class QWidget;

// The report filter: the criteria of the clients summary and the client
// ledger, and the dispatch to their builders. A new filter holds report
// type 0, every flag false, every text empty and every date and amount
// unset; a value written stays until written again. Writes only store.
//
// The clients summary dialog holds one for its life (it writes the flags as
// their boxes change and the values on each Report press); the account
// reports dialog holds one for its type and, for the ledger, its criteria;
// the client workspace keeps one for its Print command.
class cFilter : public ReportFilterApi {
    Q_OBJECT
public:
    explicit cFilter(QObject* parent = nullptr);

    // The three type properties write the same report type: 0 the clients
    // summary, 1 the client ledger; other values name no report of this
    // class.
    void setClientReportType(long ClientReportType) override { m_reportType = ClientReportType; }
    void setChecksReportType(long ChecksReportType) { m_reportType = ChecksReportType; }
    void setAccndLedgerReportType(long AccndLedgerReportType) { m_reportType = AccndLedgerReportType; }
    long reportType() const { return m_reportType; }

    // Which criteria of the clients summary apply.
    void setStatusFilter(bool on) { m_statusFilter = on; }
    void setCityFilter(bool on) { m_cityFilter = on; }
    void setAmountFilter(bool on) { m_amountFilter = on; }
    void setDateOpenedFilter(bool on) { m_dateOpenedFilter = on; }
    void setClientNameFilter(bool on) { m_clientNameFilter = on; }
    void setFileNoFilter(bool FileNoFilter) override { m_fileNoFilter = FileNoFilter; }
    bool statusFilter() const { return m_statusFilter; }
    bool cityFilter() const { return m_cityFilter; }
    bool amountFilter() const { return m_amountFilter; }
    bool dateOpenedFilter() const { return m_dateOpenedFilter; }
    bool clientNameFilter() const { return m_clientNameFilter; }
    bool fileNoFilter() const { return m_fileNoFilter; }

    // The criteria's values.
    void setFileNoString(const QString& FileNoString) override { m_fileNo = FileNoString; }
    void setClientNameString(const QString& text) { m_clientName = text; }
    void setDateOpenedFirst(const QDate& date) { m_dateOpenedFirst = date; }
    void setDateOpenedSecond(const QDate& date) { m_dateOpenedSecond = date; }
    void setLeftAmount(Currency amount) { m_leftAmount = amount; }
    void setRightAmount(Currency amount) { m_rightAmount = amount; }
    void setCityString(const QString& text) { m_city = text; }
    // "Active", "Archived" or "All" (any letter case).
    void setStatusString(const QString& text) { m_status = text; }
    // "All", "Active" or anything else (archived only), for the ledger.
    void setClientType(const QString& ClientType) override { m_clientType = ClientType; }
    void setPrintDate(const QDate& PrintDate) override { m_printDate = PrintDate; }
    QString fileNoString() const { return m_fileNo; }
    QString clientNameString() const { return m_clientName; }
    QDate dateOpenedFirst() const { return m_dateOpenedFirst; }
    QDate dateOpenedSecond() const { return m_dateOpenedSecond; }
    Currency leftAmount() const { return m_leftAmount; }
    Currency rightAmount() const { return m_rightAmount; }
    QString cityString() const { return m_city; }
    QString statusString() const { return m_status; }
    QString clientType() const { return m_clientType; }
    QDate printDate() const { return m_printDate; }

    // The window the report window opens above (a dialog holding the
    // filter); none for the workspace's Print command.
    void setOwner(QWidget* owner) { m_owner = owner; }

    // Type 0: the clients summary under the ticked criteria; type 1: the
    // ledger of the client on the current row of the workspace's client
    // list. Shown in the modal report window (PrintIt false), returning when
    // it is closed, or printed after the print dialog (PrintIt true). Any
    // other type does nothing. Failures are reported, never thrown.
    void ShowReport(bool PrintIt) override;

private:
    long m_reportType = 0;
    bool m_statusFilter = false;
    bool m_cityFilter = false;
    bool m_amountFilter = false;
    bool m_dateOpenedFilter = false;
    bool m_clientNameFilter = false;
    bool m_fileNoFilter = false;
    QString m_fileNo;
    QString m_clientName;
    QDate m_dateOpenedFirst;
    QDate m_dateOpenedSecond;
    Currency m_leftAmount;
    Currency m_rightAmount;
    QString m_city;
    QString m_status;
    QString m_clientType;
    QDate m_printDate;
    QPointer<QWidget> m_owner;
};
