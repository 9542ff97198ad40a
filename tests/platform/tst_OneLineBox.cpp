/*
 * Checks how single-line boxes treat text that is put into them in one piece: line breaks become
 * blanks, control characters are dropped, and a text too long for its column is refused with a
 * message. The widget tests fill a box, hand it or its window to OneLineBox through keep or
 * keepAll, then mostly send text in by one route and compare what the box holds. Refusals are
 * answered by a ScriptedPrompts, which must exist before the text arrives. The cases come from the
 * _data slots, so a new case is a new row.
 */
#include <QtTest>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDateEdit>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QSpinBox>
#include <QVBoxLayout>

#include "platform/MouseSelection.h"
#include "platform/MsgBoxStyle.h"
#include "platform/OneLineBox.h"
#include "platform/TypingLimit.h"
#include "support/ScriptedPrompts.h"
#include "support/TextArrival.h"

// A line box holds one line: breaks that arrive by paste, by setText or by
// insert become blanks before any signal of the box tells of the change,
// so a handler of textEdited or textChanged never sees a break.
class tst_OneLineBox : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void text_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("output");
        // True where a break was found, not wherever the text changes: dropped control characters
        // alone leave it false.
        QTest::addColumn<bool>("lineBreak");
        QTest::newRow("as it is") << "Smith & Jones"
                                  << "Smith & Jones" << false;
        QTest::newRow("LF") << "Smith\nJones"
                            << "Smith Jones" << true;
        // A run of breaks gives one blank, and a run at the end gives one too; nothing is trimmed.
        QTest::newRow("CR LF runs") << "Smith\r\n\r\nJones\r\n"
                                    << "Smith Jones " << true;
        QTest::newRow("CR, VT, FF") << "a\rb\vc\fd"
                                    << "a b c d" << true;
        QTest::newRow("Unicode separators") << "a\u2028b\u2029c\u0085d"
                                            << "a b c d" << true;
        QTest::newRow("keeps tabs") << "a\tb"
                                    << "a\tb" << false;
        // These characters take two QChars each in a QString; the pairs must come through whole on
        // both sides of the blank.
        QTest::newRow("beyond U+FFFF") << QStringLiteral("\U0001D518\r\n\U0001F600")
                                       << QStringLiteral("\U0001D518 \U0001F600") << true;
        // Of the escape sequence only the ESC character goes; the [0m after it is ordinary text
        // and stays. Dropped characters leave no blank behind.
        QTest::newRow("BEL, ESC, DEL left out") << "O\aBrien\x1b[0m\x7f"
                                                << "OBrien[0m" << false;
        // QStringLiteral keeps the embedded NUL; a plain char literal would end there when turned
        // into a QString.
        QTest::newRow("C1 controls and NUL left out") << QStringLiteral("Jos\u0000\u00e9\u009b M\u0080\u00fcller")
                                                      << QStringLiteral("Jos\u00e9 M\u00fcller") << false;
        QTest::newRow("right-to-left text keeps its marks")
            << QStringLiteral("\u200f\u05e9\u05dc\u05d5\u05dd\u0007")
            << QStringLiteral("\u200f\u05e9\u05dc\u05d5\u05dd") << false;
        // The ESC between CR and LF is dropped without splitting the run, so the result is one
        // blank and not two.
        QTest::newRow("control inside a break run") << "a\r\x1b\nb"
                                                    << "a b" << true;
    }
    void text()
    {
        QFETCH(QString, input);
        QFETCH(QString, output);
        QFETCH(bool, lineBreak);
        QCOMPARE(OneLineBox::text(input), output);
        QCOMPARE(OneLineBox::hasLineBreak(input), lineBreak);
    }

    void boxNeverSignalsABreak_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("paste") << "paste";
        QTest::newRow("setText") << "setText";
        QTest::newRow("insert") << "insert";
    }
    void boxNeverSignalsABreak()
    {
        QFETCH(QString, how);
        QWidget window;
        auto* box = new QLineEdit(&window);
        (new QVBoxLayout(&window))->addWidget(box);
        box->setText(QStringLiteral("Pay: "));
        OneLineBox::keepAll(&window);
        OneLineBox::keepAll(&window); // twice is once
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        // Collects what both signals carry, since setText raises textChanged but not textEdited.
        QStringList seen;
        connect(box, &QLineEdit::textChanged, this, [&](const QString& t) { seen << t; });
        connect(box, &QLineEdit::textEdited, this, [&](const QString& t) { seen << t; });
        const QString pasted = QStringLiteral("Acme Holdings LLC\r\nAttn: Accounts Payable\r\n100 Main Street");
        // Each CR LF pair becomes one blank, so the text gets two characters shorter on the way
        // in.
        const QString whole = QStringLiteral("Pay: Acme Holdings LLC Attn: Accounts Payable 100 Main Street");
        box->setFocus();
        // Cursor at the end with nothing selected, so paste and insert add to the prefix instead
        // of replacing it.
        box->end(false);
        if (how == QLatin1String("paste")) {
            QGuiApplication::clipboard()->setText(pasted);
            QTest::keySequence(box, QKeySequence::Paste);
        } else if (how == QLatin1String("setText")) {
            box->setText(QStringLiteral("Pay: ") + pasted);
        } else {
            box->insert(pasted);
        }
        QCoreApplication::processEvents();
        QCOMPARE(box->text(), whole);
        // The cursor has to follow the shortened text and stand at its end, where typing would go
        // on.
        QCOMPARE(box->cursorPosition(), int(whole.size()));
        // Without this the loop below would pass with no signal seen.
        QVERIFY(!seen.isEmpty());
        for (const QString& t : std::as_const(seen))
            QVERIFY2(!OneLineBox::hasLineBreak(t), qPrintable(t));
    }

    // The line box of a spin box or a date box has rules of its own: they
    // still refuse a key that does not fit, and take one that does.
    void boxesWithRulesKeepThem_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("spin box") << "spin" << "42" << "42";
        // The box starts at 01/02/2026 and only its month is typed over: 07 gives 07/02/2026.
        QTest::newRow("date box, its month") << "date" << "07" << "07/02/2026";
    }
    void boxesWithRulesKeepThem()
    {
        QFETCH(QString, kind);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* numbers = new QSpinBox(&window);
        auto* dates = new QDateEdit(QDate(2026, 1, 2), &window);
        numbers->setRange(0, 999);
        numbers->setValue(5);
        dates->setDisplayFormat(QStringLiteral("MM/dd/yyyy"));
        layout->addWidget(numbers);
        layout->addWidget(dates);
        OneLineBox::keepAll(&window);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QAbstractSpinBox* spin = kind == QLatin1String("spin") ? static_cast<QAbstractSpinBox*>(numbers) : dates;
        auto* box = spin->findChild<QLineEdit*>();
        QVERIFY(box);
        const QString before = box->text();

        // A letter, and a pasted break, are no part of a number or a date.
        spin->setFocus();
        // Selected so that typing replaces: 42 over the starting 5 gives 42, not 542. In the date
        // box the month alone is selected, so day and year stay.
        const auto select = [&] {
            if (spin == dates)
                dates->setSelectedSection(QDateTimeEdit::MonthSection);
            else
                spin->selectAll();
        };
        select();
        QTest::keyClicks(spin, QStringLiteral("x"));
        QCOMPARE(box->text(), before);
        select();
        // insert goes straight to the line box, past the key handling of the spin box around it.
        box->insert(QStringLiteral("1\n2"));
        QCOMPARE(box->text(), before);

        select();
        QTest::keyClicks(spin, typed);
        QCOMPARE(box->text(), shown);
        if (spin == numbers)
            QCOMPARE(numbers->value(), 42);
        else
            QCOMPARE(dates->date(), QDate(2026, 7, 2));
    }

    // A text put in whole that does not fit the box's column is refused
    // whole, saying so, however it arrives; one that fits is taken whole.
    // Nothing is ever cut.
    void pasteThatDoesNotFitIsRefused_data()
    {
        QTest::addColumn<QString>("how");  // keys, shift insert, menu, middle click, drop, input method
        QTest::addColumn<bool>("inCombo"); // the line box of an editable combo box (Attorney, Pay to)
        QTest::addColumn<int>("limit");    // the column's
        QTest::addColumn<QString>("held"); // filled whole, even when longer than the column
        QTest::addColumn<bool>("overAll"); // the paste replaces what the box holds
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("shown"); // afterwards; empty: refused
        const QString attorney = QString(300, u'A');
        QTest::newRow("longer than the column") << "keys" << false << 255 << "" << false << attorney << "";
        // 3 characters held and 7 pasted make exactly 10; the next row pastes 8, which makes 11
        // and is refused.
        QTest::newRow("fits to the last character") << "keys" << false << 10 << "abc" << false << "1234567"
                                                    << "abc1234567";
        QTest::newRow("a character past the room left") << "keys" << false << 10 << "abc" << false << "12345678"
                                                        << "";
        // The ten selected characters make way, so all ten pasted ones fit.
        QTest::newRow("over the selection") << "keys" << false << 10 << "abcdefghij" << true << "0123456789"
                                            << "0123456789";
        // 13 characters arrive but count as 10 once the four break characters are one blank: the
        // limit applies to the text as it will be shown.
        QTest::newRow("a run of breaks is one blank") << "keys" << false << 10 << "" << false << "12345\r\n\r\n6789"
                                                      << "12345 6789";
        QTest::newRow("Shift+Insert") << "shift insert" << false << 10 << "" << false << "12345678901"
                                      << "";
        QTest::newRow("an editable combo box (Attorney)") << "keys" << true << 255 << "" << false << attorney << "";
        QTest::newRow("an editable combo box, fits") << "keys" << true << 255 << "Lee" << true << "Ann Lee"
                                                     << "Ann Lee";
        QTest::newRow("the menu's Paste") << "menu" << false << 10 << "" << false << "12345678901"
                                          << "";
        QTest::newRow("the menu's Paste, fits") << "menu" << false << 10 << "ab" << false << "cd"
                                                << "abcd";
        QTest::newRow("an editable combo box's menu") << "menu" << true << 255 << "Lee" << true << attorney << "";
        QTest::newRow("an editable combo box's menu, fits") << "menu" << true << 255 << "Lee" << true << "Ann Lee"
                                                            << "Ann Lee";
        QTest::newRow("a middle click") << "middle click" << false << 255 << "" << false << attorney << "";
        QTest::newRow("a middle click, fits") << "middle click" << false << 10 << "ab" << false << "c\nd"
                                              << "abc d";
        QTest::newRow("a middle click into a combo box")
            << "middle click" << true << 255 << "Lee" << false << attorney << "";
        QTest::newRow("a drop") << "drop" << false << 10 << "abc" << false << "12345678"
                                << "";
        QTest::newRow("a drop, fits") << "drop" << false << 10 << "abc" << false << "1234567"
                                      << "abc1234567";
        QTest::newRow("a drop into a combo box") << "drop" << true << 255 << "" << false << attorney << "";
        QTest::newRow("an input method's commit") << "input method" << false << 10 << "abc" << false << "12345678"
                                                  << "";
        QTest::newRow("an input method's commit, fits") << "input method" << false << 10 << "abc" << false << "1234567"
                                                        << "abc1234567";
        // A stored value longer than the column is shown whole; what is
        // pasted over it must still fit the column.
        const QString stored = QString(300, u'S');
        // 290 is less than the 300 characters it replaces but more than the column's 255, so it is
        // refused: the limit counts, not the length held before.
        QTest::newRow("over a stored value longer than the column")
            << "keys" << true << 255 << stored << true << QString(290, u'P') << "";
        QTest::newRow("over a stored value, by the menu")
            << "menu" << true << 255 << stored << true << QString(290, u'P') << "";
        QTest::newRow("over a stored value, fits the column")
            << "keys" << true << 255 << stored << true << QString(255, u'P') << QString(255, u'P');
        // The box is already 45 over the limit, so there is no room for even one character.
        QTest::newRow("added to a stored value longer than the column")
            << "drop" << false << 255 << stored << false << "x"
            << "";
    }

    void pasteThatDoesNotFitIsRefused()
    {
        QFETCH(QString, how);
        QFETCH(bool, inCombo);
        QFETCH(int, limit);
        QFETCH(QString, held);
        QFETCH(bool, overAll);
        QFETCH(QString, pasted);
        QFETCH(QString, shown);

        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        QComboBox* combo = nullptr;
        QLineEdit* box = nullptr;
        if (inCombo) {
            combo = new QComboBox(&window);
            // lineEdit() returns null until the combo box is editable.
            combo->setEditable(true);
            layout->addWidget(combo);
            box = combo->lineEdit();
        } else {
            box = new QLineEdit(&window);
            layout->addWidget(box);
        }
        TypingLimit::set(box, limit);
        // fill puts the held text in whole although the limit is set already; the checks of the
        // 300-character rows rely on that.
        TypingLimit::fill(box, held);
        OneLineBox::keepAll(&window);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QWidget* focus = combo ? static_cast<QWidget*>(combo) : box;
        focus->setFocus();
        if (overAll)
            box->selectAll();
        else
            box->end(false);

        ScriptedPrompts prompts;
        if (shown.isEmpty()) {
            // Room left for the paste, as the message states it: 10 - 3 = 7 with three characters
            // held, 255 - 300 + 300 = 255 when a stored value is replaced, and 255 - 300 = -45,
            // raised to 0, when it is added to.
            const qsizetype room = qMax<qsizetype>(limit - held.size() + (overAll ? held.size() : 0), 0);
            // The length given is that after breaks are turned to blanks, so 12345678 into a limit
            // of 10 with 3 held is reported with 8, 10 and 7.
            prompts.expectMsgBox(OneLineBox::tooLongPasteText(OneLineBox::text(pasted).size(), limit, room),
                                 Vb::OKOnly | Vb::Exclamation, Vb::OK);
        }
        // The script must be complete by now: the refusal's box is raised while the text arrives.
        TextArrival::put(how, box, combo, pasted);
        // For a text that fits the script is empty, and a message box shown anyway would count as
        // a failure.
        QVERIFY(prompts.verifyDone());
        QCOMPARE(box->text(), shown.isEmpty() ? held : shown);
    }

    void boxFilledBeforeKeepIsMadeOneLine()
    {
        QLineEdit box;
        box.setText(QStringLiteral("a\nb"));
        // Text that is already in the box is converted by keep itself, with no window shown and no
        // further input.
        OneLineBox::keep(&box);
        QCOMPARE(box.text(), QStringLiteral("a b"));
    }
};

QTEST_MAIN(tst_OneLineBox)
#include "tst_OneLineBox.moc"
