// SPDX-License-Identifier: GPL-3.0-or-later
// A program started to outlive Navoria holds none of Navoria's open files or
// sockets, even those opened without the close-on-start mark.

#include "Platform.h"

#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTemporaryDir>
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

        // The started shell lists its own open files while it waits for ls, so the
        // list is taken at one settled moment: the /proc listing of a program that
        // is still starting changes as its loader opens and closes libraries. The
        // subshell keeps the redirection out of the shell being listed, and the
        // list is moved into place whole, so once it is there it is complete.
        const QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString listed = folder.filePath(QStringLiteral("open"));
        qint64 pid = 0;
        QVERIFY(platform::startDetached(
            QStringLiteral("/bin/sh"),
            {QStringLiteral("-c"),
             QStringLiteral(
                 "(ls /proc/$$/fd) >\"$1.part\" && mv \"$1.part\" \"$1\" && exec sleep 30"),
             QStringLiteral("sh"), listed},
            folder.path(), &pid));
        QVERIFY(pid > 0);
        // Killed however the test ends: the program holds the test's output open.
        const auto stop = qScopeGuard([pid] { ::kill(pid_t(pid), SIGTERM); });
        // On a loaded machine starting can take seconds.
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(listed), 20000);
        QFile list(listed);
        QVERIFY(list.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromLatin1(list.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts),
                 (QStringList{QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2")}));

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
