/*
 * Answers the program's prompts from a script that the test sets up beforehand. The expect methods
 * queue Expectations in m_pending; each prompt that comes becomes a Record and goes to take(),
 * which logs it and compares it with the front of the queue. A match gives the scripted answer;
 * otherwise a failure is reported and the prompt falls back to a cancel, a false or
 * Vb::safeAnswer(). The end of the program is thrown as ProgramEnded either way. The object is the
 * prompt backend for as long as it lives, and its destructor reports expectations that were never
 * met.
 */
#include "support/ScriptedPrompts.h"

#include "platform/ProgramEnded.h"
#include "platform/Prompts.h"
#include "printing/PrintDialog.h"

#include <QDialog>
#include <QPointer>
#include <QTest>

namespace {

QString quoted(const QString& text)
{
    QString shown = text;
    // The pair must be replaced first: the other way round its "\n" would already be changed and
    // "\r\n" would not be found. As escapes, line breaks stay visible in a failure message and the
    // two kinds can be told apart.
    shown.replace(QLatin1String("\r\n"), QLatin1String("\\r\\n"));
    shown.replace(QLatin1Char('\n'), QLatin1String("\\n"));
    return QLatin1Char('"') + shown + QLatin1Char('"');
}

// Spells out a message box style for failure messages: 292 = 4 + 32 + 256 becomes "292
// (YesNo+Question+DefaultButton2)".
QString styleText(int style)
{
    static const char* const buttonNames[] = {"OKOnly", "OKCancel", "AbortRetryIgnore",
                                              "YesNoCancel", "YesNo", "RetryCancel"};
    QStringList parts;
    const int buttons = Vb::buttonSet(style);
    // A button set above 5 has no name in the table; it is shown as a number and the array is not
    // read past its end.
    parts << (buttons < 6 ? QString::fromLatin1(buttonNames[buttons]) : QString::number(buttons));
    switch (Vb::icon(style)) {
    case Vb::Critical: parts << QStringLiteral("Critical"); break;
    case Vb::Question: parts << QStringLiteral("Question"); break;
    case Vb::Exclamation: parts << QStringLiteral("Exclamation"); break;
    case Vb::Information: parts << QStringLiteral("Information"); break;
    case 0: break;
    default: parts << QString::number(Vb::icon(style));
    }
    // The first button is the default when these bits are 0, and then nothing is added; 256 shifts
    // down to 1 and is shown as button 2.
    if (const int def = (style & Vb::DefaultButtonMask) >> 8)
        parts << QStringLiteral("DefaultButton%1").arg(def + 1);
    return QStringLiteral("%1 (%2)").arg(style).arg(parts.join(QLatin1Char('+')));
}

QString answerNames(const QList<int>& answers)
{
    QStringList names;
    for (int a : answers)
        names << QString::fromLatin1(Vb::resultName(a));
    return names.join(QLatin1Char('/'));
}

QString fileName(const char* path)
{
    const QString p = QString::fromUtf8(path);
    // Without a slash lastIndexOf() gives -1, so the text is taken from 0 and stays whole.
    return p.mid(p.lastIndexOf(QLatin1Char('/')) + 1);
}

QString at(const std::source_location& where)
{
    return QStringLiteral("%1:%2").arg(fileName(where.file_name())).arg(where.line());
}

bool textMatches(const QString& expected, bool contains, const QString& actual)
{
    // With `contains` set, an empty expected text matches everything.
    return contains ? actual.contains(expected) : actual == expected;
}

} // namespace

// ---------------------------------------------------------------------------

const char* ScriptedPrompts::kindName(Kind kind)
{
    // There is no default case, so a compiler that checks enum switches can point here when a Kind
    // is added.
    switch (kind) {
    case Kind::MsgBox: return "message box";
    case Kind::OpenFile: return "open file dialog";
    case Kind::SaveFile: return "save file dialog";
    case Kind::Font: return "font dialog";
    case Kind::Print: return "print dialog";
    case Kind::OpenWithDesktop: return "desktop open";
    case Kind::StartProgram: return "program start";
    case Kind::EndProgram: return "end of the program";
    case Kind::Dialog: return "modal dialog";
    }
    return "prompt";
}

QString ScriptedPrompts::Record::describe() const
{
    QString s = QString::fromLatin1(kindName(kind));
    switch (kind) {
    case Kind::MsgBox:
        // One arg() call with all the texts fills the markers in a single pass, so a "%2" inside
        // the box's own text is left as it is.
        s += QStringLiteral(" %1, style %2, title %3").arg(quoted(text), styleText(style), quoted(title));
        break;
    case Kind::OpenFile:
    case Kind::SaveFile:
        s += QStringLiteral(" title %1, folder %2, filter %3, file %4")
                 .arg(quoted(file.title), quoted(file.initDir), quoted(file.filter), quoted(file.fileName));
        break;
    case Kind::Font:
        s += QStringLiteral(" title %1").arg(quoted(title));
        break;
    case Kind::Print:
        s += QStringLiteral(" title %1, printer %2, copies %3")
                 .arg(quoted(print.title), quoted(print.printerName))
                 .arg(print.copies);
        break;
    case Kind::OpenWithDesktop:
        s += QLatin1Char(' ') + quoted(text);
        break;
    case Kind::StartProgram:
        s += QStringLiteral(" %1 %2").arg(quoted(text), args.join(QLatin1Char(' ')));
        break;
    case Kind::EndProgram:
        s += QStringLiteral(" with code %1").arg(exitCode);
        break;
    case Kind::Dialog:
        s += QLatin1Char(' ') + text;
        if (!objectName.isEmpty())
            s += QStringLiteral(" (object %1)").arg(quoted(objectName));
        if (!title.isEmpty())
            s += QStringLiteral(" titled %1").arg(quoted(title));
        break;
    }
    return s;
}

// Like the with... setters below, this changes the entry already in the queue and returns it for
// chaining. It loosens only the text; style and title are still compared exactly.
ScriptedPrompts::Expectation& ScriptedPrompts::Expectation::containing()
{
    contains = true;
    return *this;
}

ScriptedPrompts::Expectation& ScriptedPrompts::Expectation::withText(const QString& t)
{
    text = t;
    return *this;
}

ScriptedPrompts::Expectation& ScriptedPrompts::Expectation::withStyle(int s)
{
    // Until this is set, take() accepts any style; the title works the same way.
    style = s;
    return *this;
}

ScriptedPrompts::Expectation& ScriptedPrompts::Expectation::withTitle(const QString& t)
{
    title = t;
    return *this;
}

// ---------------------------------------------------------------------------

ScriptedPrompts::ScriptedPrompts(FailureHandler onFailure, std::source_location where)
    : m_onFailure(std::move(onFailure)), m_where(where)
{
    // Without a handler of its own, the test gets a Qt Test failure at the place passed to fail(),
    // not at a line in here.
    if (!m_onFailure) {
        m_onFailure = [](const Failure& f) {
            QTest::qFail(f.message.toUtf8().constData(), f.file, f.line);
        };
    }
    // The earlier backends and dialog handler are kept for the destructor to put back. Scripts can
    // therefore be nested, as long as the inner one goes first. The lambda holds `this`, so it
    // must not stay installed after the object is gone.
    m_previousBackend = Prompts::setBackend(this);
    m_previousPrintBackend = PrintDialog::setBackend(this);
    m_previousDialogHandler = ModalRunner::setHandler([this](QDialog& dialog) { showDialog(dialog); });
}

ScriptedPrompts::~ScriptedPrompts()
{
    // A test that does not call verifyDone() itself still fails on a prompt that never came. If it
    // did call it, the queue is empty by now and nothing is reported twice.
    verifyDone();
    ModalRunner::setHandler(std::move(m_previousDialogHandler));
    PrintDialog::setBackend(m_previousPrintBackend);
    Prompts::setBackend(m_previousBackend);
}

void ScriptedPrompts::fail(const QString& message, const std::source_location& where)
{
    // Counted here and not in the handler, so verifyDone() returns false even when a test's
    // handler merely collects the failures.
    ++m_failureCount;
    m_onFailure(Failure{message, where.file_name(), int(where.line())});
}

ScriptedPrompts::Expectation& ScriptedPrompts::add(Kind kind, std::source_location where)
{
    // The reference points into the queue: refine the expectation before its prompt comes, because
    // take() removes the entry.
    Expectation& e = m_pending.emplace_back();
    e.kind = kind;
    e.where = where;
    return e;
}

std::optional<ScriptedPrompts::Expectation> ScriptedPrompts::take(Record record)
{
    // The record is stored before any check, so unexpected prompts are in the log too. The index
    // finds it again at the end, when a full match marks it as expected.
    const qsizetype index = m_records.size();
    m_records << record;

    if (m_pending.empty()) {
        // With no expectation to point at, the failure is placed where the script object was made.
        fail(QStringLiteral("Unexpected %1 (the script has nothing left): %2")
                 .arg(QString::fromLatin1(kindName(record.kind)), record.describe()),
             m_where);
        return std::nullopt;
    }

    const Expectation& next = m_pending.front();
    if (next.kind != record.kind) {
        // Left waiting: the prompt it expects may still come.
        fail(QStringLiteral("Unexpected %1: %2; the script expects a %3 next (%4)")
                 .arg(QString::fromLatin1(kindName(record.kind)), record.describe(),
                      QString::fromLatin1(kindName(next.kind)), at(next.where)),
             next.where);
        return std::nullopt;
    }

    // Copied because pop_front() destroys the entry `next` refers to. A prompt of the right kind
    // uses up its expectation even when the details differ, so one wrong text gives one failure
    // and the following prompt is compared with the following entry.
    Expectation e = next;
    m_pending.pop_front();

    // All differences are collected so that one failure names them together. Details the test left
    // unset are not compared.
    QStringList mismatches;
    // A dialog is named by its class or by its object name.
    if (e.text && !textMatches(*e.text, e.contains, record.text)
        && !(e.kind == Kind::Dialog && textMatches(*e.text, e.contains, record.objectName)))
        mismatches << QStringLiteral("text %1 %2").arg(e.contains ? QStringLiteral("containing") : QStringLiteral("equal to"), quoted(*e.text));
    if (e.style && *e.style != record.style)
        mismatches << QStringLiteral("style %1").arg(styleText(*e.style));
    if (e.title && *e.title != record.title)
        mismatches << QStringLiteral("title %1").arg(quoted(*e.title));
    if (e.kind == Kind::EndProgram && e.exitCode && *e.exitCode != record.exitCode)
        mismatches << QStringLiteral("exit code %1").arg(*e.exitCode);
    // The scripted answer must be a button the box really has: answering Cancel to a YesNo box
    // fails here instead of handing the program a result no user could give.
    if (e.kind == Kind::MsgBox && !Vb::buttonsOf(record.style).contains(e.msgAnswer))
        mismatches << QStringLiteral("a box offering the scripted answer %1 (this one offers %2)")
                          .arg(QString::fromLatin1(Vb::resultName(e.msgAnswer)),
                               answerNames(Vb::buttonsOf(record.style)));

    if (!mismatches.isEmpty()) {
        fail(QStringLiteral("Unexpected %1: %2; the script (%3) expects %4")
                 .arg(QString::fromLatin1(kindName(record.kind)), record.describe(), at(e.where),
                      mismatches.join(QStringLiteral(", "))),
             e.where);
        return std::nullopt;
    }
    m_records[index].expected = true;
    return e;
}

bool ScriptedPrompts::verifyDone()
{
    // Taken before the loop, which empties the queue. Earlier failures count as well, so the
    // result can be false with nothing left over.
    const bool clean = m_pending.empty() && m_failureCount == 0;
    while (!m_pending.empty()) {
        const Expectation e = m_pending.front();
        // Removing each entry as it is reported keeps a second call, such as the destructor's,
        // from reporting it again.
        m_pending.pop_front();
        QString what = QString::fromLatin1(kindName(e.kind));
        if (e.text)
            what += QLatin1Char(' ') + (e.contains ? QStringLiteral("containing ") : QString()) + quoted(*e.text);
        fail(QStringLiteral("Expected %1 was never shown (%2)").arg(what, at(e.where)), e.where);
    }
    return clean;
}

QStringList ScriptedPrompts::msgBoxTexts() const
{
    QStringList texts;
    // Boxes the script did not expect are listed as well, in the order they came.
    for (const Record& r : m_records)
        if (r.kind == Kind::MsgBox)
            texts << r.text;
    return texts;
}

// --- expectations ----------------------------------------------------------

ScriptedPrompts::Expectation& ScriptedPrompts::expectMsgBox(const QString& text, int answer,
                                                            std::source_location where)
{
    Expectation& e = add(Kind::MsgBox, where);
    e.text = text;
    e.msgAnswer = answer;
    return e;
}

ScriptedPrompts::Expectation& ScriptedPrompts::expectMsgBox(const QString& text, int style, int answer,
                                                            std::source_location where)
{
    // Of the two numbers the first is the style and the second the answer; the overload without a
    // style leaves it unchecked.
    return expectMsgBox(text, answer, where).withStyle(style);
}

ScriptedPrompts::Expectation& ScriptedPrompts::expectMsgBoxContaining(const QString& part, int answer,
                                                                      std::source_location where)
{
    return expectMsgBox(part, answer, where).containing();
}

ScriptedPrompts::Expectation& ScriptedPrompts::expectOpenFile(FileDialogResult answer, std::source_location where)
{
    Expectation& e = add(Kind::OpenFile, where);
    e.fileAnswer = std::move(answer);
    return e;
}

ScriptedPrompts::Expectation& ScriptedPrompts::expectSaveFile(FileDialogResult answer, std::source_location where)
{
    Expectation& e = add(Kind::SaveFile, where);
    e.fileAnswer = std::move(answer);
    return e;
}

ScriptedPrompts::Expectation& ScriptedPrompts::expectFont(std::optional<FontChoice> answer,
                                                          std::source_location where)
{
    Expectation& e = add(Kind::Font, where);
    e.fontAnswer = std::move(answer);
    return e;
}

ScriptedPrompts::Expectation& ScriptedPrompts::expectPrintDialog(PrintDialogResult answer,
                                                                 std::source_location where)
{
    Expectation& e = add(Kind::Print, where);
    e.printAnswer = std::move(answer);
    return e;
}

ScriptedPrompts::Expectation& ScriptedPrompts::expectOpenWithDesktop(const QString& pathOrUrl, bool answer,
                                                                     std::source_location where)
{
    Expectation& e = add(Kind::OpenWithDesktop, where);
    e.text = pathOrUrl;
    e.boolAnswer = answer;
    return e;
}

ScriptedPrompts::Expectation& ScriptedPrompts::expectStartProgram(const QString& program, bool answer,
                                                                  std::source_location where)
{
    Expectation& e = add(Kind::StartProgram, where);
    // Only the program is compared. Its arguments go into the record, where the test can look at
    // them.
    e.text = program;
    e.boolAnswer = answer;
    return e;
}

ScriptedPrompts::Expectation& ScriptedPrompts::expectEndProgram(std::optional<int> exitCode,
                                                                std::source_location where)
{
    Expectation& e = add(Kind::EndProgram, where);
    // Without a value, any exit code matches.
    e.exitCode = exitCode;
    return e;
}

ScriptedPrompts::Expectation& ScriptedPrompts::expectDialog(const QString& name, DialogHandler handler,
                                                            std::source_location where)
{
    Expectation& e = add(Kind::Dialog, where);
    // An empty name leaves the text unset, so whichever dialog comes next matches.
    if (!name.isEmpty())
        e.text = name;
    e.dialog = std::move(handler);
    return e;
}

ScriptedPrompts::DialogHandler ScriptedPrompts::accept()
{
    return [](QDialog& d) { d.accept(); };
}

ScriptedPrompts::DialogHandler ScriptedPrompts::reject()
{
    return [](QDialog& d) { d.reject(); };
}

// --- answering -------------------------------------------------------------

int ScriptedPrompts::msgBox(const QString& text, int style, const QString& title)
{
    Record r;
    r.kind = Kind::MsgBox;
    r.text = text;
    r.style = style;
    r.title = title;
    const auto e = take(r);
    // After a mismatch the program still needs a result to go on with, so one is worked out from
    // the box's style.
    return e ? e->msgAnswer : Vb::safeAnswer(style);
}

std::optional<FileDialogResult> ScriptedPrompts::fileAnswer(Kind kind, const FileDialogRequest& request)
{
    Record r;
    r.kind = kind;
    // The title is stored as the text too, so withText() and containing() can check it; the font
    // and print dialogs do the same.
    r.text = request.title;
    r.title = request.title;
    r.file = request;
    const auto e = take(r);
    // No match is passed on as an empty value, which openFile() and saveFile() turn into a cancel.
    if (!e)
        return std::nullopt;
    return e->fileAnswer;
}

FileDialogResult ScriptedPrompts::openFile(const FileDialogRequest& request)
{
    return fileAnswer(Kind::OpenFile, request).value_or(FileDialogResult::cancel());
}

FileDialogResult ScriptedPrompts::saveFile(const FileDialogRequest& request)
{
    return fileAnswer(Kind::SaveFile, request).value_or(FileDialogResult::cancel());
}

std::optional<FontChoice> ScriptedPrompts::chooseFont(const std::optional<FontChoice>& preset,
                                                      const QString& title)
{
    Record r;
    r.kind = Kind::Font;
    r.text = title;
    r.title = title;
    r.fontPreset = preset;
    const auto e = take(r);
    // A mismatch and a scripted empty answer look the same to the caller: no font was chosen.
    return e ? e->fontAnswer : std::nullopt;
}

PrintDialogResult ScriptedPrompts::askPrint(const PrintDialogRequest& request)
{
    Record r;
    r.kind = Kind::Print;
    r.text = request.title;
    r.title = request.title;
    r.print = request;
    const auto e = take(r);
    return e ? e->printAnswer : PrintDialogResult::cancel();
}

bool ScriptedPrompts::openWithDesktop(const QString& pathOrUrl)
{
    Record r;
    r.kind = Kind::OpenWithDesktop;
    r.text = pathOrUrl;
    const auto e = take(r);
    return e ? e->boolAnswer : false;
}

bool ScriptedPrompts::startProgram(const QString& program, const QStringList& args)
{
    Record r;
    r.kind = Kind::StartProgram;
    r.text = program;
    r.args = args;
    const auto e = take(r);
    return e ? e->boolAnswer : false;
}

void ScriptedPrompts::endProgramNow(int exitCode)
{
    Record r;
    r.kind = Kind::EndProgram;
    r.exitCode = exitCode;
    // The result is not needed, since the program ends whether the script expected it or not. The
    // exception unwinds to whoever catches ProgramEnded, so the test process itself goes on.
    take(r);
    throw ProgramEnded(exitCode);
}

void ScriptedPrompts::showDialog(QDialog& dialog)
{
    Record r;
    r.kind = Kind::Dialog;
    // This is the nearest class with Q_OBJECT, so a dialog class without the macro appears under
    // its base class's name.
    r.text = QString::fromLatin1(dialog.metaObject()->className());
    r.objectName = dialog.objectName();
    r.title = dialog.windowTitle();

    // The expectation is off the queue before its handler runs, so a message box raised by the
    // handler is matched with the next entry, while `e` stays valid as a copy.
    const auto e = take(r);
    if (!e) {
        // No handler will close this dialog, so it is closed here as if cancelled.
        dialog.reject();
        return;
    }
    // The handler may delete the dialog; the guard then turns null and the check below does not
    // touch a destroyed object.
    QPointer<QDialog> guard(&dialog);
    if (e->dialog)
        e->dialog(dialog);
    // A handler that neither accepts nor rejects would leave the dialog waiting for a user. That
    // counts as a failure although the dialog itself matched, and the dialog is closed.
    if (guard && dialog.isVisible()) {
        fail(QStringLiteral("The handler of %1 (%2) left the dialog open; it was rejected")
                 .arg(r.describe(), at(e->where)),
             e->where);
        dialog.reject();
    }
}
