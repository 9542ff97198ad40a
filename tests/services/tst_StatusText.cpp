#include <QtTest>

#include "platform/PanelStatusBar.h"
#include "services/StatusText.h"

#include <QLabel>
#include <memory>

// The status text other windows write reaches panel 1 of the status bar
// the main window handed in, and nowhere once that bar is gone.
class tst_StatusText : public QObject {
    Q_OBJECT

private slots:
    void textGoesToPanelOneOfTheBarHandedIn()
    {
        Module1::ShowStatusText(QStringLiteral("Nobody listens")); // no bar yet: nothing happens
        PanelStatusBar bar;
        bar.show();
        QVERIFY(QTest::qWaitForWindowExposed(&bar));
        const QString before2 = bar.panelText(2);
        const Module1::ScopedStatusBar handedIn(&bar);
        Module1::ShowStatusText(QStringLiteral("Printing Check..."));
        QCOMPARE(bar.panelText(1), QStringLiteral("Printing Check..."));
        QCOMPARE(bar.panelText(2), before2);
        Module1::ShowStatusText(QString());
        QCOMPARE(bar.panelText(1), QString());
    }

    void aBarThatIsGoneTakesNothing()
    {
        auto bar = std::make_unique<PanelStatusBar>();
        const Module1::ScopedStatusBar handedIn(bar.get());
        bar.reset();
        Module1::ShowStatusText(QStringLiteral("Ready")); // must not reach the deleted bar

        PanelStatusBar next;
        const Module1::ScopedStatusBar nextHandedIn(&next);
        Module1::ShowStatusText(QStringLiteral("Ready"));
        QCOMPARE(next.panelText(1), QStringLiteral("Ready"));
    }

    // A bar handed in for a while gives way to the bar before it again, and
    // to none when the bar before it is gone.
    void theBarBeforeComesBack()
    {
        auto first = std::make_unique<PanelStatusBar>();
        const QString firstBefore = first->panelText(1);
        {
            const Module1::ScopedStatusBar firstHandedIn(first.get());
            {
                PanelStatusBar second;
                const Module1::ScopedStatusBar secondHandedIn(&second);
                Module1::ShowStatusText(QStringLiteral("Printing Check..."));
                QCOMPARE(second.panelText(1), QStringLiteral("Printing Check..."));
                QCOMPARE(first->panelText(1), firstBefore);
            }
            Module1::ShowStatusText(QStringLiteral("Checking for updates..."));
            QCOMPARE(first->panelText(1), QStringLiteral("Checking for updates..."));
            {
                PanelStatusBar third;
                const Module1::ScopedStatusBar thirdHandedIn(&third);
                first.reset();
            }
            Module1::ShowStatusText(QStringLiteral("Ready")); // must not reach the deleted first bar
        }
    }
};

QTEST_MAIN(tst_StatusText)
#include "tst_StatusText.moc"
