// SPDX-License-Identifier: GPL-3.0-or-later
// A program started to outlive Navoria holds none of Navoria's open files or
// sockets, even those opened without the close-on-start mark.

#include "Platform.h"

#include <QDir>
#include <QScopeGuard>
#include <QTest>

#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

class TestStartDetached : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void startedProgramInheritsNothingOpen()
    {
        int pair[2] = {-1, -1};
        QCOMPARE(::socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
        const int file = ::open("/dev/null", O_RDONLY);
        QVERIFY(file >= 0);

        qint64 pid = 0;
        QVERIFY(platform::startDetached(QStringLiteral("/bin/sh"),
                                        {QStringLiteral("-c"), QStringLiteral("exec sleep 30")},
                                        QDir::tempPath(), &pid));
        QVERIFY(pid > 0);
        // Killed however the test ends: the program holds the test's output open.
        const auto stop = qScopeGuard([pid] { ::kill(pid_t(pid), SIGTERM); });
        const QString fds = QStringLiteral("/proc/%1/fd").arg(pid);
        const auto open = [&fds] {
            return QDir(fds).entryList(QDir::Files | QDir::System, QDir::Name);
        };
        // Until it has started the program, the started process still holds the
        // starter's own pipes; on a loaded machine that can take seconds.
        QTRY_COMPARE_WITH_TIMEOUT(
            open(), (QStringList{QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2")}),
            20000);

        // Ours stay open and usable here.
        QVERIFY(::fcntl(pair[0], F_GETFD) >= 0);
        QCOMPARE(::write(pair[0], "x", 1), ssize_t(1));
        ::close(pair[0]);
        ::close(pair[1]);
        ::close(file);
    }
};

QTEST_GUILESS_MAIN(TestStartDetached)
#include "test_startdetached.moc"
