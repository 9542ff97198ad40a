#pragma once

#include <QString>
#include <QStringList>

#include <sys/types.h>

// Users of one office group, made for a test (which must run as root) and
// removed after it. Either the office group is each user's own group, or
// each user has a private group of their own and is a member of the office
// group besides, as on most systems: a file a user makes then takes the
// user's private group unless its folder says otherwise (the setgid bit).
class OfficeUsers {
public:
    enum class Groups { OfficeOnly, OwnAndOffice };
    explicit OfficeUsers(Groups groups = Groups::OfficeOnly);
    ~OfficeUsers();
    OfficeUsers(const OfficeUsers&) = delete;
    OfficeUsers& operator=(const OfficeUsers&) = delete;

    bool made() const { return m_made; }
    QString name(int user) const { return m_names.at(user); }
    uid_t uid(int user) const;
    // The user's own group (the office group with OfficeOnly).
    gid_t ownGid(int user) const;
    gid_t gid() const; // the office group

    // Runs `work` in a child process as `user`, with the user's own group
    // and the office group; its exit code, or -1 when it did not end by
    // itself. The child keeps the umask of the test.
    int runAs(int user, int (*work)(void*), void* context) const;
    template <typename Work>
    int runAs(int user, Work work) const
    {
        return runAs(
            user, [](void* w) { return (*static_cast<Work*>(w))(); }, &work);
    }

private:
    QString m_group;
    QStringList m_names;
    bool m_made = false;
};
