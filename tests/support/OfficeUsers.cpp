/*
 * Makes one throwaway group and two users with the system's account tools, and runs test code
 * under their identities. The constructor builds the names from the process id and sets m_made
 * only once each command has succeeded. The id lookups ask the account database by name, and runAs
 * hands their results to a forked child that takes them on.
 */
#include "support/OfficeUsers.h"

#include <QProcess>

#include <grp.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

OfficeUsers::OfficeUsers(Groups groups)
{
    const QString tag = QString::number(::getpid());
    m_group = QStringLiteral("qvoff") + tag;
    m_names = {QStringLiteral("qva") + tag, QStringLiteral("qvb") + tag};
    if (QProcess::execute(QStringLiteral("groupadd"), {m_group}) != 0)
        return;
    for (const QString& name : m_names) {
        // With OfficeOnly, -N makes no private group and -g makes the office group the primary
        // one. Otherwise -U makes a group named after the user and -G adds the office group as a
        // further one.
        const QStringList how = groups == Groups::OfficeOnly
            ? QStringList{QStringLiteral("-N"), QStringLiteral("-g"), m_group}
            : QStringList{QStringLiteral("-U"), QStringLiteral("-G"), m_group};
        if (QProcess::execute(QStringLiteral("useradd"), QStringList{QStringLiteral("-M")} + how + QStringList{name})
            != 0)
            return;
    }
    m_made = true;
}

OfficeUsers::~OfficeUsers()
{
    // A user's own group goes with the user.
    for (const QString& name : m_names)
        QProcess::execute(QStringLiteral("userdel"), {name});
    // Comes after the users, since groupdel refuses a group that is still a user's primary one.
    QProcess::execute(QStringLiteral("groupdel"), {m_group});
}

uid_t OfficeUsers::uid(int user) const
{
    const struct passwd* entry = ::getpwnam(m_names.at(user).toLocal8Bit().constData());
    return entry ? entry->pw_uid : uid_t(-1);
}

gid_t OfficeUsers::ownGid(int user) const
{
    const struct passwd* entry = ::getpwnam(m_names.at(user).toLocal8Bit().constData());
    return entry ? entry->pw_gid : gid_t(-1);
}

gid_t OfficeUsers::gid() const
{
    const struct group* entry = ::getgrnam(m_group.toLocal8Bit().constData());
    return entry ? entry->gr_gid : gid_t(-1);
}

int OfficeUsers::runAs(int user, int (*work)(void*), void* context) const
{
    const uid_t who = uid(user);
    const gid_t own = ownGid(user);
    const gid_t office = gid();
    const pid_t child = ::fork();
    if (child == 0) {
        const gid_t groups[] = {office};
        // setuid comes last: it gives up root, which the two calls before it need. _exit keeps the
        // child from running the test's exit handlers.
        if (::setgroups(1, groups) != 0 || ::setgid(own) != 0 || ::setuid(who) != 0)
            ::_exit(100);
        ::_exit(work(context));
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}
