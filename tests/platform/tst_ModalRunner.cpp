/*
 * Runs real modal dialogs without a user and checks what the opener gets back. A test installs a
 * handler, either a ModalRunner::ScopedHandler or a ScriptedPrompts expectation, then opens a
 * dialog through ModalRunner::exec; the handler is given the open dialog and clicks, types or
 * closes it, and exec returns the dialog's result. The handler has to be in place before exec is
 * called, and it lasts as long as its scope. Message boxes raised by the dialog go through Prompts
 * and are answered by the script in force at that moment.
 */
#include <QtTest>

#include "platform/ModalRunner.h"
#include "platform/Prompts.h"
#include "support/ScriptedPrompts.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// A small dialog like the program's: a name box, OK and Cancel. OK asks for
// confirmation through Prompts before it accepts.
class NameDialog : public QDialog {
    Q_OBJECT
public:
    explicit NameDialog(QWidget* parent = nullptr) : QDialog(parent)
    {
        // The object name differs from the class name, so a test can tell which of the two an
        // expectation was matched by.
        setObjectName(QStringLiteral("frmTemplateName"));
        setWindowTitle(QStringLiteral("Template Name"));
        name = new QLineEdit(this);
        buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(name);
        layout->addWidget(buttons);
        connect(buttons, &QDialogButtonBox::accepted, this, &NameDialog::confirm);
        connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    }
    QPushButton* ok() const { return buttons->button(QDialogButtonBox::Ok); }
    QPushButton* cancel() const { return buttons->button(QDialogButtonBox::Cancel); }

    QLineEdit* name;

private:
    // An answer other than Yes leaves the dialog open, so a handler can click OK again.
    void confirm()
    {
        if (Prompts::msgBox(QStringLiteral("Save the template as '%1'?").arg(name->text()),
                            Vb::YesNo | Vb::Question) == Vb::Yes)
            accept();
    }
    QDialogButtonBox* buttons;
};

// The opener: shows the dialog modally and takes the name when accepted.
QString askName(int* result = nullptr)
{
    NameDialog dialog;
    const int r = ModalRunner::exec(dialog);
    if (result)
        *result = r;
    // A rejected dialog gives an empty string whatever was typed, so callers that must tell this
    // from an accepted empty name need the result pointer.
    return r == QDialog::Accepted ? dialog.name->text() : QString();
}

struct FailureLog {
    QStringList messages;
    ScriptedPrompts::FailureHandler handler()
    {
        // The lambda keeps a pointer to this log, so the log must be declared before the
        // ScriptedPrompts that uses it and outlive it.
        return [this](const ScriptedPrompts::Failure& f) { messages << f.message; };
    }
};

} // namespace

class tst_ModalRunner : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void handlerDrivesTheDialogWithClicks();
    void handlerThatLeavesTheDialogOpenGetsItRejected();
    void cancelButton();
    void scriptedDialogWithPromptInside();
    void dialogIsMatchedByClassOrObjectName();
    void unexpectedDialogFailsAndIsRejected();
    void dialogThatDeletesItselfOnClose();
    void scopedHandlerRestoresThePreviousOne();
};

void tst_ModalRunner::handlerDrivesTheDialogWithClicks()
{
    bool called = false;
    // A failing QVERIFY in here leaves the lambda and not the test function; the called flag shows
    // afterwards that the handler ran at all.
    ModalRunner::ScopedHandler handler([&called](QDialog& d) {
        called = true;
        QVERIFY(d.isVisible());
        auto& dialog = static_cast<NameDialog&>(d);
        QTest::keyClicks(dialog.name, QStringLiteral("O'Brien check"));
        // The click runs confirm before it returns, so the script that answers its question has to
        // be ready before the click and is not needed after it.
        ScriptedPrompts prompts;
        prompts.expectMsgBox(QStringLiteral("Save the template as 'O'Brien check'?"), Vb::Yes);
        QTest::mouseClick(dialog.ok(), Qt::LeftButton);
    });
    // Neither Accepted (1) nor Rejected (0), so a result that was never written shows.
    int result = -1;
    QCOMPARE(askName(&result), QStringLiteral("O'Brien check"));
    QVERIFY(called);
    QCOMPARE(result, int(QDialog::Accepted));
}

void tst_ModalRunner::handlerThatLeavesTheDialogOpenGetsItRejected()
{
    // The text is set but no button is clicked; exec still has to return, with Rejected, so
    // askName drops the text.
    ModalRunner::ScopedHandler handler([](QDialog& d) {
        static_cast<NameDialog&>(d).name->setText(QStringLiteral("typed, never confirmed"));
    });
    int result = -1;
    QCOMPARE(askName(&result), QString());
    QCOMPARE(result, int(QDialog::Rejected));
}

void tst_ModalRunner::cancelButton()
{
    ScriptedPrompts prompts;
    prompts.expectDialog(QStringLiteral("NameDialog"), [](QDialog& d) {
        QTest::mouseClick(static_cast<NameDialog&>(d).cancel(), Qt::LeftButton);
    });
    int result = -1;
    QCOMPARE(askName(&result), QString());
    QCOMPARE(result, int(QDialog::Rejected));
}

void tst_ModalRunner::scriptedDialogWithPromptInside()
{
    // Prompts raised while the dialog is open take their turn in the script.
    ScriptedPrompts prompts;
    prompts.expectMsgBox(QStringLiteral("Before"), Vb::OK);
    prompts.expectDialog(QStringLiteral("frmTemplateName"), [](QDialog& d) {
        auto& dialog = static_cast<NameDialog&>(d);
        dialog.name->setText(QStringLiteral("Standard"));
        QTest::mouseClick(dialog.ok(), Qt::LeftButton);   // answered No: stays open
        QVERIFY(dialog.isVisible());
        QTest::mouseClick(dialog.ok(), Qt::LeftButton);   // answered Yes: accepted
    });
    // Same question twice with different answers: expectations are used in order, so the first
    // click gets No and the second gets Yes.
    prompts.expectMsgBox(QStringLiteral("Save the template as 'Standard'?"), Vb::No);
    prompts.expectMsgBox(QStringLiteral("Save the template as 'Standard'?"), Vb::Yes);
    prompts.expectMsgBox(QStringLiteral("After"), Vb::OK);

    Prompts::msgBox(QStringLiteral("Before"));
    QCOMPARE(askName(), QStringLiteral("Standard"));
    Prompts::msgBox(QStringLiteral("After"));
    QVERIFY(prompts.verifyDone());

    // Record 0 is the Before box and record 1 the dialog, ahead of the two questions asked inside
    // it: a dialog is recorded when it opens, not when it closes.
    const auto& record = prompts.records().at(1);
    QCOMPARE(record.kind, ScriptedPrompts::Kind::Dialog);
    QCOMPARE(record.text, QStringLiteral("NameDialog"));
    QCOMPARE(record.objectName, QStringLiteral("frmTemplateName"));
    QCOMPARE(record.title, QStringLiteral("Template Name"));
}

void tst_ModalRunner::dialogIsMatchedByClassOrObjectName()
{
    FailureLog log;
    ScriptedPrompts prompts(log.handler());
    prompts.expectDialog(QStringLiteral("NameDialog"), ScriptedPrompts::reject());
    prompts.expectDialog(QStringLiteral("frmTemplateName"), ScriptedPrompts::reject());
    prompts.expectDialog(QString(), ScriptedPrompts::reject());
    // The fourth opening is still a NameDialog, so this one expectation fails and logs the single
    // message checked below.
    prompts.expectDialog(QStringLiteral("frmStates"), ScriptedPrompts::accept());
    for (int i = 0; i < 4; ++i)
        askName();
    QCOMPARE(log.messages.size(), 1);
    QVERIFY2(log.messages.at(0).contains(QStringLiteral("\"frmStates\"")), qPrintable(log.messages.at(0)));
}

void tst_ModalRunner::unexpectedDialogFailsAndIsRejected()
{
    FailureLog log;
    ScriptedPrompts prompts(log.handler());
    int result = -1;
    QCOMPARE(askName(&result), QString());
    QCOMPARE(result, int(QDialog::Rejected));
    QCOMPARE(log.messages.size(), 1);
    QVERIFY2(log.messages.at(0).contains(QStringLiteral("Unexpected modal dialog")), qPrintable(log.messages.at(0)));
    QVERIFY(log.messages.at(0).contains(QStringLiteral("frmTemplateName")));

    // A handler that leaves its dialog open fails too.
    prompts.expectDialog(QStringLiteral("NameDialog"), [](QDialog&) {});
    QCOMPARE(askName(&result), QString());
    QCOMPARE(result, int(QDialog::Rejected));
    QCOMPARE(log.messages.size(), 2);
    QVERIFY(log.messages.at(1).contains(QStringLiteral("left the dialog open")));
}

void tst_ModalRunner::dialogThatDeletesItselfOnClose()
{
    QPointer<QDialog> dialog = new QDialog;
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    ModalRunner::ScopedHandler handler([](QDialog& d) {
        // The result has to reach the caller of exec although the dialog is gone by then; 7 is
        // neither Accepted nor Rejected.
        d.done(7);
        delete &d;   // gone before the runner looks again
    });
    QCOMPARE(ModalRunner::exec(*dialog), 7);
    QVERIFY(dialog.isNull());
}

void tst_ModalRunner::scopedHandlerRestoresThePreviousOne()
{
    QVERIFY(!ModalRunner::hasHandler());
    int outer = 0;
    {
        // Counts its calls: the inner exec must go to b alone, so after both dialogs the count is
        // 1.
        ModalRunner::ScopedHandler a([&outer](QDialog& d) { ++outer; d.accept(); });
        {
            ModalRunner::ScopedHandler b([](QDialog& d) { d.reject(); });
            QDialog d;
            QCOMPARE(ModalRunner::exec(d), int(QDialog::Rejected));
        }
        QDialog d;
        QCOMPARE(ModalRunner::exec(d), int(QDialog::Accepted));
    }
    QCOMPARE(outer, 1);
    QVERIFY(!ModalRunner::hasHandler());
}

QTEST_MAIN(tst_ModalRunner)
#include "tst_ModalRunner.moc"
