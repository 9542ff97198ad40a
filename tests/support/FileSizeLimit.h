#pragma once

#include <sys/resource.h>

// A full disk without root: for the object's lifetime no file of this
// process can grow beyond `bytes` (a write past it fails with EFBIG instead
// of killing the process with SIGXFSZ). The limit and the signal's handling
// are put back when the object goes, so other cases are not affected.
//
//     { FileSizeLimit full(16); QVERIFY(!save()); }   // the disk is "full"
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

    bool isActive() const { return m_active; }

private:
    struct rlimit m_previous {};
    void (*m_previousHandler)(int) = nullptr;
    bool m_active = false;
};
