#pragma once

#include <QByteArray>
#include <exception>

// Thrown in place of ending the process when a test has taken over the
// prompts: the code that ends the program at once leaves by this exception,
// and the test catches it to see that the program ended and with what code.
class ProgramEnded : public std::exception {
public:
    explicit ProgramEnded(int exitCode)
        : m_exitCode(exitCode), m_what("program ended with code " + QByteArray::number(exitCode)) {}

    int exitCode() const noexcept { return m_exitCode; }
    const char* what() const noexcept override { return m_what.constData(); }

private:
    int m_exitCode;
    QByteArray m_what;
};
