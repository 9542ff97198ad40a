/*
 * Opens the filter dialogs type by type and measures their visible controls and the band under the
 * toolbar. The data function names a dialog and a type for each row, and the test opens that
 * dialog, shows it and compares geometries. The clock is faked from init to cleanup, so it is
 * fixed before a dialog is built. Measuring starts only once the window is exposed, because the
 * choice of controls depends on visibility.
 */
#include "platform/Clock.h"
#include "platform/Twips.h"
#include "reports/frmFilter.h"
#include "reports/frmFilterAccRec.h"
#include "reports/frmFilterCheck.h"
#include "reports/frmFilterTrans.h"
#include "support/FilterDialogs.h"
#include "support/ReportFixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QTest>

#include <memory>
#include <optional>

// The report filter dialogs as the menu opens them, at their fixed size:
// every caption of a label or tick box is shown whole, inside its frame,
// and covers no other control, and the band under the toolbar is as wide as
// the frame.
class tst_FilterDialogCaptions : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void captionsShowWholeAndTheBandRunsAcross_data();
    void captionsShowWholeAndTheBandRunsAcross();

private:
    // Optional so that the fake can begin in init and end in cleanup, around each row, instead of
    // living as long as the test object.
    std::optional<Clock::ScopedFake> m_clock;
};

namespace {

// Takes visible widgets placed directly in a group box, leaving out group boxes themselves, which
// would overlap what they hold. Before the dialog is shown nothing is visible and the result is
// false throughout.
bool isControl(QWidget* w)
{
    return w->isVisible() && !qobject_cast<QGroupBox*>(w) && w->parentWidget() && qobject_cast<QGroupBox*>(w->parentWidget());
}

} // namespace

void tst_FilterDialogCaptions::init()
{
    m_clock.emplace(QDateTime(QDate(2024, 3, 15), QTime(9, 30)));
}

void tst_FilterDialogCaptions::cleanup()
{
    m_clock.reset();
}

void tst_FilterDialogCaptions::captionsShowWholeAndTheBandRunsAcross_data()
{
    QTest::addColumn<QString>("which");
    QTest::addColumn<int>("type");
    QTest::newRow("clients summary") << "frmFilter" << 0;
    QTest::newRow("credit list") << "frmFilterTrans" << 0;
    QTest::newRow("debit list") << "frmFilterTrans" << 1;
    for (int t = 0; t <= 3; ++t)
        QTest::newRow(qPrintable(QString("account reports %1").arg(t))) << "frmFilterAccRec" << t;
    for (int t = 0; t <= 2; ++t)
        QTest::newRow(qPrintable(QString("check list %1").arg(t))) << "frmFilterCheck" << t;
}

void tst_FilterDialogCaptions::captionsShowWholeAndTheBandRunsAcross()
{
    QFETCH(QString, which);
    QFETCH(int, type);
    // Declared before the dialog, so it is still there when the dialog is destroyed.
    ReportFixture fx;
    std::unique_ptr<QDialog> d = openFilterDialog(which, type);
    d->show();
    QVERIFY(QTest::qWaitForWindowExposed(d.get()));

    QList<QWidget*> controls;
    for (QWidget* w : d->findChildren<QWidget*>()) {
        if (isControl(w))
            controls << w;
    }
    QVERIFY(!controls.isEmpty());
    for (QWidget* w : controls) {
        QString caption;
        if (auto* label = qobject_cast<QLabel*>(w))
            caption = label->text();
        else if (auto* tick = qobject_cast<QCheckBox*>(w))
            caption = tick->text();
        else
            continue;
        const QString name = w->objectName() + " \"" + caption + "\"";
        // For a label or tick box the size hint covers the whole text, so a smaller width would
        // cut the caption.
        QVERIFY2(w->width() >= w->sizeHint().width(),
                 qPrintable(QString("%1 is %2 wide, its caption needs %3").arg(name).arg(w->width()).arg(w->sizeHint().width())));
        // geometry() is in the parent's coordinates, as is the parent's rect(), so the two compare
        // directly.
        QVERIFY2(w->parentWidget()->rect().contains(w->geometry()), qPrintable(name + " leaves its frame"));
        for (QWidget* other : controls) {
            // Positions under different parents have different origins, so only siblings are
            // compared. The other control may be of any kind, not just one with a caption.
            if (other != w && other->parentWidget() == w->parentWidget())
                QVERIFY2(!w->geometry().intersects(other->geometry()),
                         qPrintable(name + " covers " + other->objectName()));
        }
    }

    // The sunken band under the toolbar runs over the whole width of the
    // frame below it, also where a dialog was made wider for a long caption.
    auto* band = d->findChild<QFrame*>(QStringLiteral("Picture1"));
    QVERIFY(band);
    QGroupBox* frame = nullptr;
    for (QGroupBox* box : d->findChildren<QGroupBox*>()) {
        // Only a direct child shares the band's coordinates; a nested group box is placed relative
        // to its own parent. With several direct ones, the last found is used.
        if (box->parentWidget() == d.get())
            frame = box;
    }
    QVERIFY(frame);
    // 120 twips are a twelfth of an inch, 8 pixels at 96 dpi: the distance by which either end of
    // the band may miss the frame's edge.
    const int slack = Twips::toPixels(120);
    const QString where = QString("band %1..%2, frame %3..%4, dialog %5 wide")
                              .arg(band->x()).arg(band->geometry().right())
                              .arg(frame->x()).arg(frame->geometry().right()).arg(d->width());
    QVERIFY2(d->rect().contains(band->geometry()), qPrintable(where));
    QVERIFY2(qAbs(band->x() - frame->x()) <= slack, qPrintable(where));
    QVERIFY2(qAbs(band->geometry().right() - frame->geometry().right()) <= slack, qPrintable(where));
}

QTEST_MAIN(tst_FilterDialogCaptions)
#include "tst_FilterDialogCaptions.moc"
