/*
 * Checks the ledger's tips window against a text file: how its bytes are decoded, what the box
 * shows, how the window closes and what is said when the file is missing. The window reads the
 * file while it is constructed, so each test first makes the fixture, writes the file or queues
 * the message boxes it expects, and then creates the window. The decoding test needs no window, as
 * it calls the static decoder directly.
 */
#include <QtTest>

#include <QFrame>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>

#include "TransactionFixture.h"
#include "platform/MsgBoxStyle.h"
#include "support/ScriptedPrompts.h"
#include "transactions/frmLedgerTips.h"

namespace {

const char* const TipsFile = "MasterLedgerTips.txt";

} // namespace

class tst_frmLedgerTips : public QObject {
    Q_OBJECT

private slots:
    void decodesUtf8ElseLatin1_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("ascii") << QByteArray("Tick the box.") << QStringLiteral("Tick the box.");
        // Two bytes C3 A9 become the one character U+00E9, and three bytes E2 82 AC become U+20AC.
        QTest::newRow("utf-8") << QByteArray("Caf\xc3\xa9 \xe2\x82\xac") << QStringLiteral("Caf\u00e9 \u20ac");
        // The leading EF BB BF is the UTF-8 byte order mark and must not reach the text.
        QTest::newRow("utf-8 with mark") << QByteArray("\xef\xbb\xbfO'Brien") << QStringLiteral("O'Brien");
        // E9 opens a three-byte UTF-8 sequence but a space follows, so the bytes are not valid
        // UTF-8 and each is taken as one Latin-1 character.
        QTest::newRow("latin-1") << QByteArray("Caf\xe9 \xa3 5") << QStringLiteral("Caf\u00e9 \u00a3 5");
        QTest::newRow("empty") << QByteArray() << QString();
    }
    void decodesUtf8ElseLatin1()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QCOMPARE(frmLedgerTips::decodeTips(bytes), text);
    }

    // The whole file, line by line, read-only; the scroll bar reaches the
    // lines below the box.
    void showsTheWholeFileReadOnly()
    {
        TransactionFixture fx;
        ScriptedPrompts prompts;
        QByteArray content;
        // Only the first line holds characters outside ASCII; one correct decode of it is enough
        // to show that the file was read as UTF-8.
        for (int i = 1; i <= 60; ++i)
            content += "Tip number " + QByteArray::number(i) + (i == 1 ? " \xe2\x80\x93 caf\xc3\xa9" : "") + "\r\n";
        content += "Last line without a break";
        QVERIFY(fx.app->writeFile(QString::fromLatin1(TipsFile), content));

        frmLedgerTips tips;
        QCOMPARE(tips.windowTitle(), QStringLiteral("Tips for Master Ledger Screen"));
        QCOMPARE(tips.cmdClose->text(), QStringLiteral("&Close"));
        const QStringList lines = tips.txtData->toPlainText().split(u'\n');
        // Sixty lines end in a break and the last has none, which gives 61 pieces; a break lost or
        // doubled would change the count.
        QCOMPARE(lines.size(), 61);
        QCOMPARE(lines.first(), QStringLiteral("Tip number 1 \u2013 caf\u00e9"));
        QCOMPARE(lines.last(), QStringLiteral("Last line without a break"));
        QVERIFY(tips.txtData->isReadOnly());

        QVERIFY(TransactionFixture::showActive(tips));
        tips.txtData->setFocus();
        // Typed letters and a Backspace must both leave the text alone, so the lock is tried with
        // real keys as well as read from the flag.
        QTest::keyClicks(tips.txtData, QStringLiteral("xyz"));
        QTest::keyClick(tips.txtData, Qt::Key_Backspace);
        QCOMPARE(tips.txtData->toPlainText().split(u'\n'), lines);
        QScrollBar* bar = tips.txtData->verticalScrollBar();
        QVERIFY(bar->isVisible());
        // The maximum is 0 when the text fits the box, so a positive one proves there are lines to
        // scroll to.
        QVERIFY(bar->maximum() > 0);
        TransactionFixture::grab(tips, QStringLiteral("frmLedgerTips"));
        QCOMPARE(prompts.records().size(), 0);
    }

    void closesByEscAndByButton_data()
    {
        QTest::addColumn<QString>("way");
        QTest::addColumn<int>("modifiers");
        QTest::newRow("Esc") << "Esc" << int(Qt::NoModifier);
        QTest::newRow("Shift+Esc") << "Esc" << int(Qt::ShiftModifier);
        QTest::newRow("Ctrl+Esc") << "Esc" << int(Qt::ControlModifier);
        // The modifiers count only for the Esc rows; the other two ways ignore the 0.
        QTest::newRow("Close") << "Close" << 0;
        QTest::newRow("close box") << "close box" << 0;
    }
    void closesByEscAndByButton()
    {
        QFETCH(QString, way);
        QFETCH(int, modifiers);
        TransactionFixture fx;
        ScriptedPrompts prompts;
        QVERIFY(fx.app->writeFile(QString::fromLatin1(TipsFile), "Tip"));
        frmLedgerTips tips;
        QVERIFY(TransactionFixture::showActive(tips));
        if (way == QLatin1String("Esc"))
            QTest::keyClick(tips.txtData, Qt::Key_Escape, Qt::KeyboardModifiers(modifiers));
        else if (way == QLatin1String("Close"))
            QTest::mouseClick(tips.cmdClose, Qt::LeftButton);
        else
            tips.close();
        QVERIFY(!tips.isVisible());
    }

    // A file gone after the ledger looked for it: the failure is reported
    // and the window still opens, empty and locked.
    void missingFileIsReportedAndTheWindowOpensEmpty()
    {
        TransactionFixture fx;
        ScriptedPrompts prompts;
        // Both boxes come up inside the constructor, so they are queued before the window exists.
        prompts.expectMsgBoxContaining(QStringLiteral("<fTips_Form_Load Line Number:10>"), Vb::OK)
            .withStyle(Vb::OKOnly | Vb::Critical);
        prompts.expectMsgBoxContaining(QStringLiteral("<fTips_Form_Load Line Number:20>"), Vb::OK);
        frmLedgerTips tips;
        QVERIFY(prompts.verifyDone());
        QCOMPARE(tips.txtData->toPlainText(), QString());
        QVERIFY(tips.txtData->isReadOnly());
        QVERIFY(TransactionFixture::showActive(tips));
    }

    // The file the program ships beside the executable.
    void shippedTipsAreReadable()
    {
        QFile shipped(QStringLiteral(QUORVALE_SOURCE_DIR "/resources/shipped/MasterLedgerTips.txt"));
        QVERIFY(shipped.open(QIODevice::ReadOnly));
        const QByteArray bytes = shipped.readAll();
        // Decoded strictly here because decodeTips falls back to Latin-1 without a word, and the
        // ASCII phrases below would be found even then.
        QStringDecoder utf8(QStringDecoder::Utf8);
        // Naming QString makes the decoding run now; with auto it would wait, and hasError would
        // be asked too early.
        const QString text = utf8.decode(bytes);
        QVERIFY(!utf8.hasError());
        QVERIFY(text.contains(QStringLiteral("Cleared Balance")));
        QVERIFY(text.contains(QStringLiteral("Status")));

        TransactionFixture fx;
        ScriptedPrompts prompts;
        QVERIFY(fx.app->writeFile(QString::fromLatin1(TipsFile), bytes));
        frmLedgerTips tips;
        // The box gives its lines back with a bare line feed, so the file's CR LF pairs are
        // reduced first, on a copy because text is const.
        QCOMPARE(tips.txtData->toPlainText(), QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    }
};

QTEST_MAIN(tst_frmLedgerTips)
#include "tst_frmLedgerTips.moc"
