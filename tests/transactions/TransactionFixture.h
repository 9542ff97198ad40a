#pragma once

// The world the transaction windows' tests run in: a temporary application
// folder with a fixed clock (2024-03-15), the error log, the settings at
// their defaults and a fresh starting database with the memo table, opened
// as the shared connection.

#include "core/AppReferences.h"
#include "core/CheckData.h"
#include "core/DatabaseSchema.h"
#include "core/FormHelpers.h"
#include "core/Settings.h"
#include "core/SharedConnection.h"
#include "core/cLogger.h"
#include "platform/Currency.h"
#include "platform/Database.h"
#include "platform/Recordset.h"
#include "services/ServiceWindows.h"
#include "support/TestApp.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QProcessEnvironment>
#include <QTest>
#include <QWidget>
#include <memory>

class TransactionFixture {
public:
    TransactionFixture()
    {
        app = std::make_unique<TestApp>();
        Module1::Options = Settings();
        Module1::CheckData = CheckData();
        Module1::ErrorLogger = std::make_unique<cLogger>();
        const QString path = app->file(QStringLiteral("Quorvale.mdb"));
        DatabaseSchema::createStartingDatabase(path);
        Module1::DbConnection = std::make_unique<SharedConnection>();
        Module1::DbConnection->open(path);
        db().execute(QString::fromLatin1(DatabaseSchema::CreateDetailsTable));
    }

    ~TransactionFixture()
    {
        ServiceWindows::resetAllFactories();
        Module1::DbConnection.reset();
        Module1::ErrorLogger.reset();
        Module1::Options = Settings();
        app.reset();
    }

    Database& db() { return Module1::Db(); }

    qint64 addClient(const QString& name, const QString& fileNo)
    {
        db().execute(QStringLiteral("INSERT INTO Client (FName, FileNo, Active, DateOpened, Cleared) "
                                    "VALUES (?, ?, 1, ?, ' ')"),
                     {name, fileNo, QDate(2024, 1, 2)});
        return db().lastInsertId();
    }

    // The client the check and deposit dialogs are opened for.
    static QString patName() { return QStringLiteral("O'Brien, Pat"); }
    static QString patFileNo() { return QStringLiteral("F-100"); }
    qint64 addPat() { return addClient(patName(), patFileNo()); }

    // Opens a new entry of that client in a check or deposit dialog.
    template <class Dialog>
    static void openNew(Dialog& dlg, qint64 client)
    {
        dlg.AddNew(long(client), patName(), patFileNo());
    }

    // The same, then shows the dialog as the active window (see showActive).
    template <class Dialog>
    static bool openNewShown(Dialog& dlg, qint64 client)
    {
        openNew(dlg, client);
        return showActive(dlg);
    }

    // Types an entry into a check dialog's boxes, without leaving any of them.
    template <class CheckDialog>
    static void fillCheck(CheckDialog& dlg, const QString& chkNo, const QString& amount, const QString& payTo,
                          const QString& details)
    {
        dlg.txtCheckNo()->setText(chkNo);
        dlg.txtAmount()->setText(amount);
        dlg.cmbPayTo()->setEditText(payTo);
        dlg.cmbDetails()->setEditText(details);
    }

    // Dates typed into a dialog's date box, in each date format the
    // settings offer: the format, the keys typed and the date stored (an
    // invalid date: the typed text is refused and nothing is stored).
    static void typedDateRows()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QDate>("stored");
        const QDate december(2026, 12, 5);
        const QDate january(2026, 1, 5);
        for (const char* format : {"MM/dd/yy", "MM/dd/yyyy"}) {
            for (const char* typed : {"12/05/26", "12/5/2026"})
                QTest::addRow("%s %s", format, typed) << format << typed << december;
            for (const char* typed : {"1/5/26", "01/05/2026"})
                QTest::addRow("%s %s", format, typed) << format << typed << january;
        }
        for (const char* format : {"dd/MM/yy", "dd/MM/yyyy"}) {
            for (const char* typed : {"05/12/26", "5/12/2026"})
                QTest::addRow("%s %s", format, typed) << format << typed << december;
            for (const char* typed : {"5/1/26", "05/01/2026"})
                QTest::addRow("%s %s", format, typed) << format << typed << january;
        }
        QTest::newRow("29 February of 2027 refused") << "MM/dd/yy"
                                                     << "02/29/27" << QDate();
        QTest::newRow("30 February refused") << "dd/MM/yyyy" << "30/02/2026" << QDate();
    }

    // Clicks into a date box's text and types, as a user does.
    static void typeIntoDateBox(QWidget* picker, const QString& typed)
    {
        auto* edit = picker->findChild<QLineEdit*>();
        QTest::mouseClick(edit, Qt::LeftButton, Qt::NoModifier, QPoint(edit->width() / 2, edit->height() / 2));
        QTest::keyClicks(picker, typed);
    }

    // The amount box turned red: its text was refused.
    static bool isRed(const QLineEdit& box)
    {
        return box.palette().color(QPalette::Text) == Module1::OleColorToQColor(Module1::ColorRed);
    }

    qint64 addDeposit(qint64 clientId, const QString& amount, const QString& status = QStringLiteral("NC"),
                      const QString& details = QStringLiteral("Retainer"))
    {
        db().execute(QStringLiteral("INSERT INTO Trans (ClientID, TransDate, FileNo, CName, Details, Deposit, Status) "
                                    "VALUES (?, ?, 'F-1', 'Client', ?, ?, ?)"),
                     {clientId, QDate(2024, 2, 1), details, QVariant::fromValue(*Currency::parse(amount)), status});
        return db().lastInsertId();
    }

    qint64 addCheck(qint64 clientId, const QString& amount, const QString& status = QStringLiteral("NC"),
                    const QString& chkNo = QStringLiteral("1001"), const QString& payTo = QStringLiteral("Court Clerk"),
                    const QString& details = QStringLiteral("Filing fee"))
    {
        db().execute(QStringLiteral("INSERT INTO Trans (ClientID, TransDate, ChkNo, FileNo, CName, PayTo, Details, "
                                    "Debit, Status) VALUES (?, ?, ?, 'F-1', 'Client', ?, ?, ?, ?)"),
                     {clientId, QDate(2024, 2, 5), chkNo, payTo, details, QVariant::fromValue(*Currency::parse(amount)),
                      status});
        return db().lastInsertId();
    }

    // Saves made after another program changed the book under an open
    // window: whether the window edits a stored entry, what the other
    // program deleted ("client and items", "client", "entry") and whether
    // the window then says the client (else the entry) no longer exists.
    static void deletedUnderTheWindowRows()
    {
        QTest::addColumn<bool>("edit");
        QTest::addColumn<QString>("deleted");
        QTest::addColumn<bool>("clientGone");
        QTest::newRow("new entry, client and items deleted") << false << "client and items" << true;
        QTest::newRow("new entry, client deleted") << false << "client" << true;
        QTest::newRow("edit, client and items deleted") << true << "client and items" << false;
        QTest::newRow("edit, client deleted") << true << "client" << true;
        QTest::newRow("edit, entry deleted") << true << "entry" << false;
    }

    // What the window says then.
    static QString goneMessage(bool clientGone)
    {
        return clientGone ? QStringLiteral("This client no longer exists: it was deleted after the list was shown. "
                                           "The list is read again.")
                          : QStringLiteral("This entry no longer exists: it was deleted after the list was shown. "
                                           "The list is read again.");
    }

    // Deletes them through a connection of its own, as another program does.
    void deleteAsAnotherProgram(const QString& what, qint64 clientId, qint64 transId)
    {
        std::unique_ptr<Database> other = Database::open(app->file(QStringLiteral("Quorvale.mdb")));
        if (what != QLatin1String("entry"))
            other->execute(QStringLiteral("DELETE FROM Client WHERE ClientID = ?"), {clientId});
        if (what == QLatin1String("client and items"))
            other->execute(QStringLiteral("DELETE FROM Trans WHERE ClientID = ?"), {clientId});
        if (what == QLatin1String("entry"))
            other->execute(QStringLiteral("DELETE FROM Trans WHERE TransID = ?"), {transId});
    }

    // Every stored Trans row, as one text.
    QString storedEntries()
    {
        return db()
            .scalar(QStringLiteral("SELECT group_concat(r, ';') FROM (SELECT TransID || ':' || ClientID || ':' || "
                                   "ifnull(Deposit, '') || ':' || ifnull(Debit, '') || ':' || ifnull(Details, '') "
                                   "AS r FROM Trans ORDER BY TransID)"))
            .toString();
    }

    void addPhrase(const QString& phrase)
    {
        db().execute(QStringLiteral("INSERT INTO tblDetails ([memo]) VALUES (?)"), {phrase});
    }

    qint64 count(const QString& sql, const QVariantList& params = {})
    {
        return db().scalar(sql, params).toLongLong();
    }

    QString logText() const
    {
        QFile log(Module1::ErrorLogger->filePath());
        return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
    }

    // Shows the window and makes it the active one, so focus moves as a
    // user's would.
    static bool showActive(QWidget& w)
    {
        w.show();
        QApplication::setActiveWindow(&w);
        return QTest::qWaitForWindowActive(&w);
    }

    // Saves a picture of the window into $QUORVALE_GRAB_DIR when that is set
    // (for looking at the windows by eye); nothing otherwise.
    static void grab(QWidget& w, const QString& name)
    {
        const QString dir = QProcessEnvironment::systemEnvironment().value(QStringLiteral("QUORVALE_GRAB_DIR"));
        if (dir.isEmpty())
            return;
        QDir().mkpath(dir);
        w.grab().save(QDir(dir).filePath(name + QStringLiteral(".png")));
    }

    std::unique_ptr<TestApp> app;
};
