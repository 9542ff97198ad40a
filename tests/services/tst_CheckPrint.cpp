#include <QtTest>

#include "services/CheckPrint.h"
#include "support/FakePrintEngine.h"

#include <QPointer>
#include <memory>

// A test's check print engine is the run's for as long as its guard lives;
// then the engine before it is back, and the test's engine is gone with its
// guard.
class tst_CheckPrint : public QObject {
    Q_OBJECT

private slots:
    void theEngineBeforeComesBack()
    {
        QCOMPARE(Module1::CheckPrintEngine(), nullptr);
        auto first = std::make_unique<FakePrintEngine>();
        const QPointer<PrintEngineApi> firstEngine = first.get();
        {
            const Module1::ScopedCheckPrint firstSet(std::move(first));
            QCOMPARE(Module1::CheckPrintEngine(), firstEngine.data());
            auto second = std::make_unique<FakePrintEngine>();
            const QPointer<PrintEngineApi> secondEngine = second.get();
            {
                const Module1::ScopedCheckPrint secondSet(std::move(second));
                QCOMPARE(Module1::CheckPrintEngine(), secondEngine.data());
                QVERIFY(firstEngine);
            }
            QVERIFY(secondEngine.isNull());
            QCOMPARE(Module1::CheckPrintEngine(), firstEngine.data());

            // An engine released meanwhile (the shutdown's DestroyObjects)
            // still gives way to the one before it.
            {
                const Module1::ScopedCheckPrint thirdSet(std::make_unique<FakePrintEngine>());
                Module1::ReleaseCheckPrint();
                QCOMPARE(Module1::CheckPrintEngine(), nullptr);
            }
            QCOMPARE(Module1::CheckPrintEngine(), firstEngine.data());
        }
        QVERIFY(firstEngine.isNull());
        QCOMPARE(Module1::CheckPrintEngine(), nullptr);
    }
};

QTEST_MAIN(tst_CheckPrint)
#include "tst_CheckPrint.moc"
