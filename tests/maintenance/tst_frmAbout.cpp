/*
 * Builds the About window on known settings and checks its labels, its size, what a click on the
 * site label does and which key closes it. QtTest calls init before each test function or data row
 * and cleanup after it; init puts fixed values into the global Module1::Options and cleanup puts
 * the saved ones back. ScriptedPrompts stands in for the desktop and for modal dialogs: a test
 * first states what it expects, then acts, then asks verifyDone whether the script was used up.
 */
#include "core/Settings.h"
#include "maintenance/MaintenanceWindows.h"
#include "maintenance/frmAbout.h"
#include "platform/Twips.h"
#include "services/ServiceWindows.h"

#include "support/ScriptedPrompts.h"
#include "support/TestApp.h"

#include <QLabel>
#include <QAbstractButton>
#include <QtTest>

class tst_frmAbout : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void labels();
    void siteClickOpensTheAddressThroughTheDesktop();
    void siteClickWithNothingToOpenItSaysNothing();
    void escClosesOtherKeysDoNot_data();
    void escClosesOtherKeysDoNot();
    void registeredAsTheAboutBox();

private:
    std::unique_ptr<TestApp> m_app;
    Settings m_saved;
};

void tst_frmAbout::init()
{
    m_app = std::make_unique<TestApp>();
    // Copied before the four fields below are overwritten; a copy taken later would make cleanup
    // restore the test's own values.
    m_saved = Module1::Options;
    Module1::Options.CURRENTVERSION = QStringLiteral("6.1.3");
    Module1::Options.UpdateDate = QStringLiteral("January 20, 2023");
    Module1::Options.WebSite = QStringLiteral("www.quorvale.example");
    Module1::Options.SupportEmail = QStringLiteral("support@quorvale.example");
}

void tst_frmAbout::cleanup()
{
    Module1::Options = m_saved;
    // registeredAsTheAboutBox fills global factories, which would otherwise stay registered for
    // the tests after it.
    ServiceWindows::resetAllFactories();
    m_app.reset();
}

void tst_frmAbout::labels()
{
    frmAbout about;
    QCOMPARE(about.objectName(), QStringLiteral("frmAbout"));
    QCOMPARE(about.windowTitle(), QStringLiteral("About Quorvale"));
    QCOMPARE(about.lblPublishing()->text(), QStringLiteral("tst_frmAbout Inc."));
    QCOMPARE(about.lblVersion()->text(), QStringLiteral("Version: 6.1.3"));
    QCOMPARE(about.lblDate()->text(), QStringLiteral("Update Date: January 20, 2023"));
    QCOMPARE(about.lblSupport()->text(), QStringLiteral("Support: "));
    QCOMPARE(about.lblSite()->text(), QStringLiteral("www.quorvale.example"));
    QVERIFY(about.lblSite()->font().bold());
    QVERIFY(about.lblSite()->font().underline());
    QCOMPARE(about.lblSite()->cursor().shape(), Qt::PointingHandCursor);
    QCOMPARE(about.lblSupportEmail()->text(), QStringLiteral("Support Email: support@quorvale.example"));
    QVERIFY(!about.imgMain()->pixmap().isNull());
    QCOMPARE(about.size(), QSize(Twips::toPixels(5670), Twips::toPixels(5295)));
    QVERIFY(about.findChildren<QAbstractButton*>().isEmpty());

    // The settings' own values: the version and the release date of the build.
    Module1::Options = m_saved;
    Module1::LoadOptions();
    // A fresh window, so that its labels are filled from the settings just loaded and not from
    // those set by init.
    frmAbout loaded;
    QCOMPARE(loaded.lblVersion()->text(), QStringLiteral("Version: ") + QStringLiteral(QUORVALE_VERSION));
    QCOMPARE(loaded.lblDate()->text(), QStringLiteral("Update Date: January 20, 2023"));

    // Shown before the widths are measured, because a layout settles its widgets' sizes when the
    // window is shown.
    about.show();
    // Every text fits its label.
    for (QLabel* l : {about.lblPublishing(), about.lblVersion(), about.lblDate(), about.lblSupport(),
                      about.lblSite(), about.lblSupportEmail()})
        QVERIFY2(l->fontMetrics().horizontalAdvance(l->text()) <= l->width(), qPrintable(l->objectName()));
    about.grab().save(m_app->file(QStringLiteral("frmAbout.png")));
    // The folder must exist already, as QPixmap::save creates none; the result of the save is
    // ignored, so a failed one does not fail the test.
    if (qEnvironmentVariableIsSet("QUORVALE_SHOTS"))
        about.grab().save(qEnvironmentVariable("QUORVALE_SHOTS") + QStringLiteral("/frmAbout.png"));
}

void tst_frmAbout::siteClickOpensTheAddressThroughTheDesktop()
{
    frmAbout about;
    about.show();
    ScriptedPrompts prompts;
    prompts.expectOpenWithDesktop(QStringLiteral("www.quorvale.example"));
    QTest::mouseClick(about.lblSite(), Qt::LeftButton);
    QVERIFY(prompts.verifyDone());
    QVERIFY(about.isVisible());
}

void tst_frmAbout::siteClickWithNothingToOpenItSaysNothing()
{
    frmAbout about;
    about.show();
    ScriptedPrompts prompts;
    // With false the scripted desktop reports that nothing opened the address; the record count
    // below would be 2 if the window answered with a message box.
    prompts.expectOpenWithDesktop(QStringLiteral("www.quorvale.example"), false);
    about.lblSite_Click();
    QVERIFY(prompts.verifyDone());
    QCOMPARE(prompts.records().size(), 1);   // no message after it
    QVERIFY(about.isVisible());
}

void tst_frmAbout::escClosesOtherKeysDoNot_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("closes");
    QTest::newRow("Esc") << int(Qt::Key_Escape) << true;
    QTest::newRow("Enter") << int(Qt::Key_Return) << false;
    QTest::newRow("Space") << int(Qt::Key_Space) << false;
    QTest::newRow("letter") << int(Qt::Key_A) << false;
}

void tst_frmAbout::escClosesOtherKeysDoNot()
{
    QFETCH(int, key);
    QFETCH(bool, closes);
    frmAbout about;
    about.show();
    QVERIFY(QTest::qWaitForWindowExposed(&about));
    // The key goes to a label, not to the dialog: a key event the label ignores is passed on to
    // its parent, so the dialog still gets it.
    QTest::keyClick(about.lblSite(), Qt::Key(key));   // wherever the focus is
    QCOMPARE(about.isVisible(), !closes);
    if (closes)
        QCOMPARE(about.result(), int(QDialog::Rejected));
}

void tst_frmAbout::registeredAsTheAboutBox()
{
    registerMaintenanceWindows();
    std::unique_ptr<AboutApi> made = ServiceWindows::createAbout();
    QVERIFY(dynamic_cast<frmAbout*>(made.get()));
    ScriptedPrompts prompts;
    // The function runs while exec holds the dialog open, so Esc has to be sent from in here. A
    // failing QVERIFY leaves only the lambda, but the failure is still recorded.
    prompts.expectDialog(QStringLiteral("frmAbout"), [](QDialog& d) {
        QTest::keyClick(&d, Qt::Key_Escape);
        QVERIFY(!d.isVisible());
    });
    ModalRunner::exec(*made);
    QVERIFY(prompts.verifyDone());
}

QTEST_MAIN(tst_frmAbout)
#include "tst_frmAbout.moc"
