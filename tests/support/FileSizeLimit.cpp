/*
 * Lowers the process's file size limit on construction and puts it back on destruction.
 */
#include "support/FileSizeLimit.h"

#include <csignal>

FileSizeLimit::FileSizeLimit(rlim_t bytes)
{
    if (::getrlimit(RLIMIT_FSIZE, &m_previous) != 0)
        return;
    // The signal is ignored before the limit drops, so no write can meet the new limit while
    // SIGXFSZ still ends the process.
    m_previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit lowered = m_previous;
    // Only the soft limit changes; the hard limit stays, so raising the soft one again needs no
    // privilege.
    lowered.rlim_cur = bytes;
    m_active = ::setrlimit(RLIMIT_FSIZE, &lowered) == 0;
}

FileSizeLimit::~FileSizeLimit()
{
    if (m_active)
        ::setrlimit(RLIMIT_FSIZE, &m_previous);
    if (m_previousHandler != SIG_ERR)
        std::signal(SIGXFSZ, m_previousHandler);
}
