#include <QtTest>

#include "pages/ReportRow.h"

// Rows filled alike share their field names; every row still reads as its
// own fields only, whatever the rows before it held.
class tst_ReportRow : public QObject {
    Q_OBJECT

    static QStringList pairs(const ReportRow& row)
    {
        QStringList out;
        for (auto it = row.constBegin(); it != row.constEnd(); ++it)
            out << it.key() + u'=' + it.value();
        return out;
    }

private Q_SLOTS:
    void rowsFilledAlikeReadAsTheirOwn()
    {
        const QString a = QStringLiteral("Name"), b = QStringLiteral("Date"), c = QStringLiteral("Amount");
        ReportRow first;
        first.insert(a, QStringLiteral("O'Brien"));
        first.insert(b, QStringLiteral("03/01/24"));
        first.insert(c, QStringLiteral("$5.00"));
        ReportRow second;
        second.insert(a, QStringLiteral("Zimmer"));
        second.insert(b, QStringLiteral("03/02/24"));
        second.insert(c, QStringLiteral("$7.00"));
        QCOMPARE(pairs(first), (QStringList{"Name=O'Brien", "Date=03/01/24", "Amount=$5.00"}));
        QCOMPARE(pairs(second), (QStringList{"Name=Zimmer", "Date=03/02/24", "Amount=$7.00"}));

        // Fewer fields than the row before: only those it was given.
        ReportRow shorter;
        shorter.insert(a, QStringLiteral("Adams"));
        QCOMPARE(shorter.size(), 1);
        QCOMPARE(shorter.keys(), QStringList{a});
        QVERIFY(!shorter.contains(b));
        QCOMPARE(shorter.value(c, QStringLiteral("<none>")), QStringLiteral("<none>"));

        // Other fields midway: names of its own; the earlier rows keep theirs.
        ReportRow other;
        other.insert(a, QStringLiteral("Baker"));
        other.insert(QStringLiteral("Status"), QStringLiteral("Cleared"));
        other.insert(c, QStringLiteral("$1.00"));
        QCOMPARE(pairs(other), (QStringList{"Name=Baker", "Status=Cleared", "Amount=$1.00"}));
        QCOMPARE(pairs(first), (QStringList{"Name=O'Brien", "Date=03/01/24", "Amount=$5.00"}));
        QCOMPARE(second.value(b), QStringLiteral("03/02/24"));

        // And the rows after it follow whichever they match.
        ReportRow next;
        next.insert(a, QStringLiteral("Cole"));
        next.insert(b, QStringLiteral("03/03/24"));
        QCOMPARE(pairs(next), (QStringList{"Name=Cole", "Date=03/03/24"}));
    }

    void fieldsAreFoundByTheirText()
    {
        ReportRow row{{QStringLiteral("Name"), QStringLiteral("Ames")}, {QStringLiteral("Amount"), QStringLiteral("$2.00")}};
        const QString made = QString::fromLatin1("Na") + QString::fromLatin1("me");
        QCOMPARE(row.value(made), QStringLiteral("Ames"));
        row.insert(made, QStringLiteral("Ames, Jo")); // replaces, adds nothing
        QCOMPARE(row.size(), 2);
        QCOMPARE(row.value(QStringLiteral("Name")), QStringLiteral("Ames, Jo"));
        row[QStringLiteral("Status")] = QStringLiteral("Cleared");
        QCOMPARE(row.size(), 3);
        QVERIFY(row.constFind(QStringLiteral("name")) == row.constEnd()); // spelling counts

        ReportRow same{{QStringLiteral("Status"), QStringLiteral("Cleared")},
                       {QStringLiteral("Amount"), QStringLiteral("$2.00")},
                       {QStringLiteral("Name"), QStringLiteral("Ames, Jo")}};
        QVERIFY(row == same); // the same fields in another order
        same.insert(QStringLiteral("Amount"), QStringLiteral("$3.00"));
        QVERIFY(row != same);
    }

    // Texts handed over as the database's UTF-8 read back as the same
    // strings; bytes that are not UTF-8 never run into the next field.
    void textsFromUtf8ReadBackWhole()
    {
        ReportRow row;
        row.insertUtf8(QStringLiteral("Name"), QByteArrayView("Zo\xc3\xab M\xc3\xbcller"));
        row.insertUtf8(QStringLiteral("Bad"), QByteArrayView("a\xff\xfe" "b"));
        row.insert(QStringLiteral("Amount"), QStringLiteral("$5.00"));
        QCOMPARE(row.value(QStringLiteral("Name")), QString::fromUtf8("Zo\xc3\xab M\xc3\xbcller"));
        QCOMPARE(row.value(QStringLiteral("Bad")), QString::fromUtf8(QByteArrayView("a\xff\xfe" "b")));
        QCOMPARE(row.value(QStringLiteral("Amount")), QStringLiteral("$5.00"));
        QCOMPARE(row.size(), 3);
        row.insertUtf8(QStringLiteral("Name"), QByteArrayView("Ames"));
        QCOMPARE(pairs(row).join(u';'), QString::fromUtf8(QByteArrayView("Name=Ames;Bad=a\xff\xfe" "b;Amount=$5.00")));
    }
};

QTEST_GUILESS_MAIN(tst_ReportRow)
#include "tst_ReportRow.moc"
