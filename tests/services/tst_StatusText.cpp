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
    void cleanup() { Module1::SetStatusBar(nullptr); }

    void textGoesToPanelOneOfTheBarHandedIn()
    {
        Module1::ShowStatusText(QStringLiteral("Nobody listens")); // no bar yet: nothing happens
        PanelStatusBar bar;
        bar.show();
        QVERIFY(QTest::qWaitForWindowExposed(&bar));
        const QString before2 = bar.panelText(2);
        Module1::SetStatusBar(&bar);
        Module1::ShowStatusText(QStringLiteral("Printing Check..."));
        QCOMPARE(bar.panelText(1), QStringLiteral("Printing Check..."));
        QCOMPARE(bar.panelText(2), before2);
        Module1::ShowStatusText(QString());
        QCOMPARE(bar.panelText(1), QString());
    }

    void aBarThatIsGoneTakesNothing()
    {
        auto bar = std::make_unique<PanelStatusBar>();
        Module1::SetStatusBar(bar.get());
        bar.reset();
        Module1::ShowStatusText(QStringLiteral("Ready")); // must not reach the deleted bar

        PanelStatusBar next;
        Module1::SetStatusBar(&next);
        Module1::ShowStatusText(QStringLiteral("Ready"));
        QCOMPARE(next.panelText(1), QStringLiteral("Ready"));
    }
};

QTEST_MAIN(tst_StatusText)
#include "tst_StatusText.moc"
