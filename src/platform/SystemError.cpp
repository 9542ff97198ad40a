/*
 * Decodes the C library's message from the locale's encoding.
 */
#include "platform/SystemError.h"

#include <cstring>

QString SystemError::text(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}
