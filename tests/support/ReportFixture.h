#pragma once

#include "reports/ReportSettings.h"
#include "support/StartingDatabase.h"

#include <QStringList>

struct ReportBuild;

// The small trust account every report test runs on, in a starting database
// opened as the shared connection:
//
//   id client            file   city          opened      state     stored mark
//   1  Adams, Carol      F-100  Springfield   2024-01-10  active    " " (stale)
//   2  O'Brien, Sean     F-200  Boston        2024-01-20  active    " " (stale)
//   3  de la Cruz, Ana   f-300  springfield   2024-02-01  active    "*"
//   4  Zimmer, Ed        F-400  Boston        2023-06-01  archived  "*" (stale)
//   5  Baker, Nora       F-500  Salem         2024-02-15  active    no items
//
//   item client date        check payee                debit    deposit  status
//   1    1      2024-02-01  -     -                    0        1000.00  C
//   2    1      2024-02-05  101   Bank of Springfield  250.00   0        C
//   3    2      2024-02-03  -     -                    0        500.00   NC
//   4    2      2024-02-10  201   O'Malley Realty      75.25    0        c
//   5    2      2024-02-12  202   Court Clerk          20.00    0        NC
//   6    2      2024-02-12  202   Court Clerk          20.00    0        NC  (same as 5)
//   7    3      2024-01-15  -     -                    0        2000.00  C
//   8    3      2024-02-20  301   Title Co             2500.00  0        NC
//   9    4      2024-02-08  -     -                    0        300.00   C
//   10   4      2024-02-09  401   Zimmer Refund        300.00   0        C
//   11   2      2024-02-02  203   Bank of Boston       100.00   0        C   (entered late, back-dated)
//   12   1      2024-03-01  1001  Acme Supplies        1234.50  0        NC
//
// Balances: Adams -484.50 (cleared 750.00), O'Brien 284.75 (cleared
// -175.25), de la Cruz -500.00 (cleared 2000.00), Zimmer 0 (cleared 0).
class ReportFixture {
public:
    ReportFixture();

    Database& db() { return base.db(); }
    // "$", dates "M/d/yyyy", the firm "O'Brien & Partners", "Quorvale",
    // "www.quorvale.example".
    static ReportSettings settings(const QString& currency = QStringLiteral("$"));

    // A report's rows as texts: the values of `fields` joined by "|".
    static QStringList rows(const ReportBuild& build, const QStringList& fields);
    // A report's captions as "Section.Control=text", in the order set.
    static QStringList captions(const ReportBuild& build);
    // The schema of the database, every object's type, name and SQL text.
    QString schemaText();

    StartingDatabase base;
};
