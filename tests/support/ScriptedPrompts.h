#pragma once

#include "platform/FileDialogRequest.h"
#include "platform/FileDialogResult.h"
#include "platform/FontChoice.h"
#include "platform/ModalRunner.h"
#include "platform/MsgBoxStyle.h"
#include "platform/PromptBackend.h"
#include "printing/PrintDialogBackend.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <optional>
#include <source_location>

class QDialog;

// The scripted answerer every GUI test uses. For its lifetime it answers
// every prompt of Prompts (message and input boxes, file and font dialogs,
// desktop opens, program starts, the end of the program), the print dialog
// of PrintDialog and every modal dialog shown through ModalRunner, from an
// ordered list of expectations:
//
//     ScriptedPrompts prompts;
//     prompts.expectMsgBox("Do you want to backup your database?", Vb::No)
//            .withStyle(Vb::YesNo | Vb::Question).withTitle("Trust Account");
//     prompts.expectSaveFile(FileDialogResult::chosen(dir.filePath("out.csv")));
//     prompts.expectDialog("frmClosingDate", [](QDialog& d) { ...; d.accept(); });
//     prompts.expectEndProgram(0);
//     QVERIFY_THROWS_EXCEPTION(ProgramEnded, window.close());
//     QCOMPARE(prompts.records().at(0).title, "Trust Account");
//
// Each prompt is checked against the next expectation and recorded (kind,
// text, style, title and the rest). A prompt that does not fit (none left,
// another kind, another text or style) fails the test at once and gets the
// safe answer: Cancel, else No, else Abort, else OK; an empty input; a
// cancelled file, font or print dialog; false for desktop and program
// starts; a rejected dialog. Ending the program always throws ProgramEnded, so
// nothing can hang and nothing can end the test process. Expectations
// still waiting when verifyDone() runs (the destructor calls it) fail too.
class ScriptedPrompts : public PromptBackend, public PrintDialogBackend {
public:
    enum class Kind { MsgBox, OpenFile, SaveFile, Font, Print, OpenWithDesktop, StartProgram, EndProgram, Dialog };
    static const char* kindName(Kind kind);

    using DialogHandler = std::function<void(QDialog&)>;

    // One prompt as the program showed it.
    struct Record {
        Kind kind = Kind::MsgBox;
        // Message box text, file/font dialog title, path or
        // address opened, program started, dialog class name.
        QString text;
        int style = 0;             // message box
        QString title;             // message box (never empty), dialog window title
        FileDialogRequest file;    // file dialogs
        std::optional<FontChoice> fontPreset;
        PrintDialogRequest print;  // print dialog
        QStringList args;          // program start
        int exitCode = 0;          // end of program
        QString objectName;        // dialog
        bool expected = false;     // matched an expectation
        QString describe() const;
    };

    // What a failed check reports; `file` and `line` point at the
    // expectation concerned (or at the ScriptedPrompts itself).
    struct Failure {
        QString message;
        const char* file = "";
        int line = 0;
    };
    using FailureHandler = std::function<void(const Failure&)>;

    class Expectation {
    public:
        // The text must equal the expected text (default), or contain it.
        Expectation& containing();
        // Sets or replaces the expected text (for file dialogs: their title).
        Expectation& withText(const QString& text);
        // Message box: the whole style (buttons + icon + default button).
        Expectation& withStyle(int style);
        // The title the box shows (an untitled box shows "Quorvale").
        Expectation& withTitle(const QString& title);

    private:
        friend class ScriptedPrompts;
        Kind kind = Kind::MsgBox;
        std::optional<QString> text;
        bool contains = false;
        std::optional<int> style;
        std::optional<QString> title;
        int msgAnswer = 0;
        FileDialogResult fileAnswer;
        std::optional<FontChoice> fontAnswer;
        PrintDialogResult printAnswer;
        bool boolAnswer = true;
        std::optional<int> exitCode;
        DialogHandler dialog;
        std::source_location where;
    };

    // Installs itself (prompts and modal dialogs) until destroyed. By
    // default a failure is QTest::qFail; a test of this class passes its own.
    explicit ScriptedPrompts(FailureHandler onFailure = {},
                             std::source_location where = std::source_location::current());
    ~ScriptedPrompts() override;
    ScriptedPrompts(const ScriptedPrompts&) = delete;
    ScriptedPrompts& operator=(const ScriptedPrompts&) = delete;

    // `answer` is a Vb::MsgBoxResult that must be one of the box's buttons.
    Expectation& expectMsgBox(const QString& text, int answer,
                              std::source_location where = std::source_location::current());
    Expectation& expectMsgBox(const QString& text, int style, int answer,
                              std::source_location where = std::source_location::current());
    Expectation& expectMsgBoxContaining(const QString& part, int answer,
                                        std::source_location where = std::source_location::current());
    Expectation& expectOpenFile(FileDialogResult answer,
                                std::source_location where = std::source_location::current());
    Expectation& expectSaveFile(FileDialogResult answer,
                                std::source_location where = std::source_location::current());
    // nullopt answers Cancel.
    Expectation& expectFont(std::optional<FontChoice> answer,
                            std::source_location where = std::source_location::current());
    // The print dialog; withText() checks its title. PrintDialogResult::cancel()
    // answers Cancel.
    Expectation& expectPrintDialog(PrintDialogResult answer,
                                   std::source_location where = std::source_location::current());
    Expectation& expectOpenWithDesktop(const QString& pathOrUrl, bool answer = true,
                                       std::source_location where = std::source_location::current());
    Expectation& expectStartProgram(const QString& program, bool answer = true,
                                    std::source_location where = std::source_location::current());
    // Any exit code when none is given.
    Expectation& expectEndProgram(std::optional<int> exitCode = std::nullopt,
                                  std::source_location where = std::source_location::current());
    // A modal dialog shown through ModalRunner whose class name or object
    // name is `name` (empty: any dialog). The handler gets the dialog shown
    // and must close it (accept(), reject(), a click on OK or Cancel);
    // a dialog left open fails and is rejected.
    Expectation& expectDialog(const QString& name, DialogHandler handler,
                              std::source_location where = std::source_location::current());

    // Ready-made dialog handlers.
    static DialogHandler accept();
    static DialogHandler reject();

    // Fails for every expectation still waiting and drops them; true when
    // none was waiting and nothing failed so far.
    bool verifyDone();

    const QList<Record>& records() const { return m_records; }
    // Texts of the message boxes shown, in order.
    QStringList msgBoxTexts() const;
    int pendingCount() const { return int(m_pending.size()); }
    int failureCount() const { return m_failureCount; }

    // PromptBackend
    int msgBox(const QString& text, int style, const QString& title) override;
    FileDialogResult openFile(const FileDialogRequest& request) override;
    FileDialogResult saveFile(const FileDialogRequest& request) override;
    std::optional<FontChoice> chooseFont(const std::optional<FontChoice>& preset,
                                         const QString& title) override;
    bool openWithDesktop(const QString& pathOrUrl) override;
    bool startProgram(const QString& program, const QStringList& args) override;
    void endProgramNow(int exitCode) override;

    // PrintDialogBackend
    PrintDialogResult askPrint(const PrintDialogRequest& request) override;

private:
    Expectation& add(Kind kind, std::source_location where);
    // Records the prompt and hands back the expectation it met, or nothing
    // (after failing) when it met none.
    std::optional<Expectation> take(Record record);
    void fail(const QString& message, const std::source_location& where);
    void showDialog(QDialog& dialog);
    std::optional<FileDialogResult> fileAnswer(Kind kind, const FileDialogRequest& request);

    FailureHandler m_onFailure;
    std::source_location m_where;
    std::deque<Expectation> m_pending;
    QList<Record> m_records;
    int m_failureCount = 0;
    PromptBackend* m_previousBackend = nullptr;
    PrintDialogBackend* m_previousPrintBackend = nullptr;
    ModalRunner::Handler m_previousDialogHandler;
};
