#pragma once

#include <QString>
#include <exception>

// An error raised to the caller with a number, a description and the source
// that raised it, in the form the error reporter shows and logs. Classes
// whose failures are part of their interface throw it; callers that report
// failures catch it and pass the three parts on.
class RaisedError : public std::exception {
public:
    RaisedError(qint32 number, QString description, QString source = QString())
        : m_number(number), m_description(std::move(description)), m_source(std::move(source)),
          m_what(QStringLiteral("%1 - %2").arg(m_number).arg(m_description).toUtf8())
    {
    }

    qint32 number() const noexcept { return m_number; }
    const QString& description() const noexcept { return m_description; }
    const QString& source() const noexcept { return m_source; }
    const char* what() const noexcept override { return m_what.constData(); }

    // The object-error base that numbered errors of classes are offset from.
    static constexpr qint32 ObjectErrorBase = -2147221504;

private:
    qint32 m_number;
    QString m_description;
    QString m_source;
    QByteArray m_what;
};
