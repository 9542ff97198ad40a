#pragma once

#include "platform/RaisedError.h"

#include <QString>
#include <exception>
#include <type_traits>
#include <utility>

// How a procedure traps its own failures.
//
// A failure never travels to the caller: a procedure runs its statements as
// numbered steps (10, 20, 30, ...); a step that throws is reported once
// through Module1::ReportError with the number and description of the
// failure and a source text naming the procedure and the failing step, and
// the next step runs. A procedure that must not go on after a failure leaves
// by testing the result of step().
//
//     void frmClient::SaveData()
//     {
//         ErrorTrap trap("fClient.SaveData line No:", "ClientID=" + QString::number(id));
//         trap.step(10, [&] { validate(); });
//         if (!trap.step(20, [&] { writeClientRow(); }))
//             return;                                 // this procedure leaves
//         if (trap.test(30, [&] { return rs.eof(); })) // a failed test counts as met
//             addFirstDeposit();
//         const QString name = trap.value(40, [&] { return rs.text("FName"); }, QString());
//         ...
//     }
//
// A failure of step 20 above shows and logs
//     Error : -2147217873 - NOT NULL constraint failed: Client.FName Module - <fClient.SaveData line No:20>Parameters - ClientID=12
//
// Numbers and descriptions of the reported failure:
//   DbError (data layer)      its number() and description()
//   RaisedError               its number() and description() (throw
//                             ErrorTrap::vbError(13) for a type mismatch etc.)
//   std::bad_alloc            7  "Out of memory"
//   std::out_of_range         9  "Subscript out of range"
//   any other std::exception  5  its what() (GenericError)
//   anything else             5  "Invalid procedure call or argument"
// ProgramEnded (the test backend's end of the program) is never caught.
//
// Procedures of Module1 that put the line into the parameter text instead of
// the source use ErrorTrap::lineInParameters("Module1.SetConnection", "Error Line:").
// A procedure whose failures are ignored without a report uses
// ErrorTrap::ignore([&] { ... }).
class ErrorTrap {
public:
    // The number for failures that carry none of their own.
    static constexpr qint32 GenericError = 5;

    // The line number of a failing step is appended to `source`
    // ("fClient.SaveData line No:" + 120); `parameters` are passed as given.
    explicit ErrorTrap(QString source, QString parameters = QString());
    // The line number is appended to `parametersPrefix` instead
    // ("Error Line:" + 40, or "ClientID=5 Error Line: " + 40); `source` is
    // passed as given.
    static ErrorTrap lineInParameters(QString source, QString parametersPrefix);

    ErrorTrap(const ErrorTrap&) = delete;
    ErrorTrap& operator=(const ErrorTrap&) = delete;
    ErrorTrap(ErrorTrap&&) = default;

    // Runs `statements` as step `line`. True when it ran through; false when
    // it threw, after the failure was reported.
    template <class F>
    bool step(int line, F&& statements)
    {
        try {
            std::forward<F>(statements)();
            return true;
        } catch (...) {
            reportCurrent(line);
            return false;
        }
    }

    // Runs a condition as step `line`. A condition that throws is reported
    // and counts as met (true), as the program has always done: the
    // statements it guards run next.
    template <class F>
    bool test(int line, F&& condition)
    {
        try {
            return static_cast<bool>(std::forward<F>(condition)());
        } catch (...) {
            reportCurrent(line);
            return true;
        }
    }

    // Runs `expression` as step `line` and gives its value, or `fallback`
    // after a reported failure.
    template <class F, class T>
    T value(int line, F&& expression, T fallback)
    {
        try {
            return static_cast<T>(std::forward<F>(expression)());
        } catch (...) {
            reportCurrent(line);
            return fallback;
        }
    }

    // Reports a failure found without an exception, as step `line`.
    void report(int line, qint32 number, const QString& description);

    // Runs `statements`; any failure (but ProgramEnded) is swallowed
    // without a report. True when it ran through.
    template <class F>
    static bool ignore(F&& statements)
    {
        try {
            std::forward<F>(statements)();
            return true;
        } catch (...) {
            rethrowProgramEnded(std::current_exception());
            return false;
        }
    }

    bool failed() const { return m_failures > 0; }
    int failureCount() const { return m_failures; }
    int lastFailedLine() const { return m_lastLine; }
    qint32 lastErrorNumber() const { return m_lastNumber; }
    QString lastErrorDescription() const { return m_lastDescription; }

    // The parameter text may change while the procedure runs (an id becomes
    // known).
    void setParameters(const QString& parameters) { m_parameters = parameters; }
    QString parameters() const { return m_parameters; }
    QString source() const { return m_source; }

    // The number and description a failure is reported with (see above).
    static std::pair<qint32, QString> describe(std::exception_ptr failure);

    // A RaisedError with one of the classic runtime numbers and its usual
    // description: 5, 6 "Overflow", 7, 9, 11 "Division by zero",
    // 13 "Type mismatch", 52 "Bad file name or number", 53 "File not found",
    // 75 "Path/File access error", 91 "Object variable or With block variable
    // not set", 94 "Invalid use of Null", 482 "Printer error".
    static RaisedError vbError(qint32 number);
    static QString vbDescription(qint32 number);

private:
    ErrorTrap(QString source, QString parameters, bool lineInParams);
    // Reports the exception being handled as step `line` (rethrows ProgramEnded).
    void reportCurrent(int line);
    // A report; a damaged database file is said in plain words, once for
    // a turn of the event loop, and the report goes to the log alone.
    void report(int line, qint32 number, const QString& description, bool damagedDatabase);
    static void rethrowProgramEnded(std::exception_ptr failure);

    QString m_source;
    QString m_parameters;
    bool m_lineInParameters = false;
    int m_failures = 0;
    int m_lastLine = 0;
    qint32 m_lastNumber = 0;
    QString m_lastDescription;
};
