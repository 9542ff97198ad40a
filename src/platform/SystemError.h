#pragma once

#include <QString>

// The system's words for an error number (errno), as the system says them
// in the user's language: what every reason the program gives for a failed
// file, lock or connection ends with.
namespace SystemError {

QString text(int error);

} // namespace SystemError
