/*
 * Copies a file block by block into a new one, giving back the first failure as a result and not
 * as an exception.
 */
#include "platform/ByteCopy.h"

#include "platform/ReplacementFile.h"

#include <QByteArray>
#include <QFile>

ByteCopy ByteCopy::copy(const QString& from, const QString& to)
{
    ByteCopy result;
    const auto fail = [&result](Failed failed, const QString& why) {
        result.failed = failed;
        result.why = why;
        return result;
    };
    QFile source(from);
    QFile target(to);
    if (!source.open(QIODevice::ReadOnly))
        return fail(Failed::Read, source.errorString());
    // NewOnly makes the open fail when the file exists, so nothing is overwritten.
    if (!target.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered))
        return fail(Failed::Create, target.errorString());
    QByteArray block;
    while (!(block = source.read(1 << 20)).isEmpty()) {
        QString why;
        if (!ReplacementFile::writeAll(target.handle(), block.constData(), block.size(), to, &why, &result.number))
            return fail(Failed::Write, why);
    }
    // read() gives an empty block both at the end and on an error; only this check tells them
    // apart.
    if (source.error() != QFileDevice::NoError)
        return fail(Failed::Read, source.errorString());
    return result;
}
