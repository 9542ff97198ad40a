#pragma once

#include <QtGlobal>

// The id of a process that has run and ended (a child started and waited
// for here): a process id that names no running process, for tests of what
// a program does with files that such a process left.
qint64 endedProcessId();
