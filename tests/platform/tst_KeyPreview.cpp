/*
 * Sends key presses to a dialog watched by a KeyPreview and counts what the registered keys set
 * off. Form builds the dialog, registers two Alt keys and two plain keys, and keeps a counter for
 * each. A test makes its own Form, calls show() to get the focus into the text box, sends keys
 * there and compares the counters. The text box also shows whether a handled key still got through
 * as typed text.
 */
#include "platform/KeyPreview.h"
#include "support/TestWindow.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtTest>

namespace {

// The window is declared first because the other members are built with its address; it owns them
// as children and deletes them. The lambdas hold a pointer to this Form, so it must stay where it
// was built.
struct Form {
    QDialog window;
    QLineEdit* box = new QLineEdit(&window);
    QLabel* label = new QLabel(QStringLiteral("&Save here"), &window);
    QAction* save = new QAction(QStringLiteral("&Save"), &window);
    QPushButton* close = new QPushButton(QStringLiteral("Cl&ose"), &window);
    KeyPreview* keys = new KeyPreview(&window);
    int f2 = 0;
    int esc = 0;
    int saves = 0;
    int closes = 0;

    Form()
    {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(label);
        layout->addWidget(box);
        layout->addWidget(close);
        // With a buddy, the "&S" of the label claims Alt+S as a Qt shortcut too. The tests thus
        // show that the registered action gets the key in spite of a rival.
        label->setBuddy(box);
        window.addAction(save);
        QObject::connect(save, &QAction::triggered, [this] { ++saves; });
        QObject::connect(close, &QPushButton::clicked, [this] { ++closes; });
        keys->addAltKey(Qt::Key_S, save);
        keys->addAltKey(Qt::Key_O, close);
        keys->addKey(Qt::Key_F2, [this] { ++f2; });
        keys->addKey(Qt::Key_Escape, [this] { ++esc; });
    }

    // False when the window does not become active or the box does not get the focus. Tests must
    // stop then, as their counts would prove nothing.
    bool show()
    {
        if (!TestWindow::showActive(window))
            return false;
        box->setFocus();
        return box->hasFocus();
    }
};

} // namespace

class tst_KeyPreview : public QObject {
    Q_OBJECT
private slots:
    void altKeyPressesEnabledAction();
    void altKeyFollowsTheButtonState();
    void onlyExactlyAlt_data();
    void onlyExactlyAlt();
    void escapeIsConsumedAndDoesNotRejectTheDialog();
    void plainKeysWantNoModifier();
    void keysOfOtherWindowsAreNotSeen();
};

void tst_KeyPreview::altKeyPressesEnabledAction()
{
    Form f;
    QVERIFY(f.show());
    QTest::keyClick(f.box, Qt::Key_S, Qt::AltModifier);
    QCOMPARE(f.saves, 1);
    QCOMPARE(f.box->text(), QString());
    QTest::keyClick(f.box, Qt::Key_O, Qt::AltModifier);
    QCOMPARE(f.closes, 1);
}

// A disabled target is not pressed, and its letter does not end up in the box either.
void tst_KeyPreview::altKeyFollowsTheButtonState()
{
    Form f;
    QVERIFY(f.show());
    f.save->setEnabled(false);
    f.close->setEnabled(false);
    QTest::keyClick(f.box, Qt::Key_S, Qt::AltModifier);
    QTest::keyClick(f.box, Qt::Key_O, Qt::AltModifier);
    QCOMPARE(f.saves, 0);
    QCOMPARE(f.closes, 0);
    QCOMPARE(f.box->text(), QString());
    f.close->setEnabled(true);
    // The button is enabled again but hidden, so this shows that visibility counts by itself.
    f.close->setVisible(false);
    QTest::keyClick(f.box, Qt::Key_O, Qt::AltModifier);
    QCOMPARE(f.closes, 0);
}

void tst_KeyPreview::onlyExactlyAlt_data()
{
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("saves");
    QTest::newRow("alt") << int(Qt::AltModifier) << 1;
    // Alt has to be the sole modifier. Ctrl+Alt and Alt+Shift contain it and still must give 0
    // saves.
    QTest::newRow("ctrl+alt") << int(Qt::AltModifier | Qt::ControlModifier) << 0;
    QTest::newRow("alt+shift") << int(Qt::AltModifier | Qt::ShiftModifier) << 0;
    QTest::newRow("none") << int(Qt::NoModifier) << 0;
}

void tst_KeyPreview::onlyExactlyAlt()
{
    QFETCH(int, modifiers);
    QFETCH(int, saves);
    Form f;
    QVERIFY(f.show());
    QTest::keyClick(f.box, Qt::Key_S, Qt::KeyboardModifiers(modifiers));
    QCOMPARE(f.saves, saves);
}

// QDialog closes itself on Escape by default. The handler must run once and the key must stop
// there, or rejected would fire and the window would vanish.
void tst_KeyPreview::escapeIsConsumedAndDoesNotRejectTheDialog()
{
    Form f;
    QVERIFY(f.show());
    QSignalSpy rejected(&f.window, &QDialog::rejected);
    QTest::keyClick(f.box, Qt::Key_Escape);
    QCOMPARE(f.esc, 1);
    QCOMPARE(rejected.count(), 0);
    QVERIFY(f.window.isVisible());
}

void tst_KeyPreview::plainKeysWantNoModifier()
{
    Form f;
    QVERIFY(f.show());
    QTest::keyClick(f.box, Qt::Key_F2);
    QCOMPARE(f.f2, 1);
    QTest::keyClick(f.box, Qt::Key_F2, Qt::ShiftModifier);
    QCOMPARE(f.f2, 1);
    // Calls the handler directly, without a key event: true means a registered key ran, false that
    // the key is unknown, as F3 is here.
    QVERIFY(f.keys->handleKey(Qt::Key_F2, Qt::NoModifier));
    QCOMPARE(f.f2, 2);
    QVERIFY(!f.keys->handleKey(Qt::Key_F3, Qt::NoModifier));
}

// Form's window stays open in the background while the same keys go to a second window; neither
// counter may move.
void tst_KeyPreview::keysOfOtherWindowsAreNotSeen()
{
    Form f;
    QVERIFY(f.show());
    QWidget other;
    auto* box = new QLineEdit(&other);
    other.show();
    QApplication::setActiveWindow(&other);
    QVERIFY(QTest::qWaitForWindowActive(&other));
    box->setFocus();
    QTest::keyClick(box, Qt::Key_F2);
    QTest::keyClick(box, Qt::Key_S, Qt::AltModifier);
    QCOMPARE(f.f2, 0);
    QCOMPARE(f.saves, 0);
}

QTEST_MAIN(tst_KeyPreview)
#include "tst_KeyPreview.moc"
