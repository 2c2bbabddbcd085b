// SPDX-License-Identifier: GPL-3.0-or-later
// Loading the Modules folder: a module of the right version is started with the
// simulation's map; anything else is reported on the log and ignored.

#include "ModuleLoader.h"
#include "SimFixture.h"

#include <QFile>
#include <QLibrary>
#include <QTest>

namespace {

// Fills a Modules folder with a good module, one of the wrong version and a text file, starts a
// session on it and checks what was started, what was logged and that ending the session stops the
// module. copyInto places the files under names of the test's choosing; a failed copy marks the
// test as failed but returns only from this helper, so the caller goes on.
void copyInto(const QString &from, const QString &folder, const QString &name)
{
    QVERIFY(QFile::copy(from, folder + QLatin1Char('/') + name));
}

} // namespace

class TestSimModules : public QObject
{
    Q_OBJECT

private slots:
    void onlyModulesAreStarted()
    {
        SimFixture sim;
        sim.start();
        const QString modules = sim.session->installation().modulesFolder();
        QVERIFY(QDir().mkpath(modules));
        copyInto(QStringLiteral(FAKE_MODULE), modules, QStringLiteral("FS6IPC.dll"));
        copyInto(QStringLiteral(WRONG_VERSION_MODULE), modules, QStringLiteral("old.dll"));
        QFile text(modules + QStringLiteral("/readme.txt"));
        QVERIFY(text.open(QIODevice::WriteOnly));
        text.write("not a module\n");
        text.close();

        sim.session->startModules(sim.dir.filePath(QStringLiteral("link")));

        // The whole list is compared, so either of the other two files being started would fail
        // here.
        QCOMPARE(sim.session->startedModules(), QStringList{QStringLiteral("FS6IPC.dll")});
        // The fake module's mark: it was started with the simulation's own map.
        QCOMPARE(sim.session->simulation().map()[0xF000], 0xA5);
        const QString log = sim.log.messages().join(QLatin1Char('\n'));
        QVERIFY2(log.contains(QStringLiteral("ignored old.dll")), qPrintable(log));
        QVERIFY2(log.contains(QStringLiteral("ignored readme.txt")), qPrintable(log));

        // Opening the file the session has already loaded gives the same library, so the counter
        // read is the one the session's stop raises. It also keeps the library loaded, so stops
        // can still be called once the session is gone.
        QLibrary started(modules + QStringLiteral("/FS6IPC.dll"));
        const auto stops = reinterpret_cast<int (*)()>(started.resolve("fakemodule_stops"));
        QVERIFY(stops);
        QCOMPARE(stops(), 0);
        // Ending the session is what stops its modules: the count goes from 0 to 1, so the stop
        // came once.
        sim.session.reset();
        QCOMPARE(stops(), 1);
    }

    void withoutModulesTheLogSaysNoLinkAnswers()
    {
        SimFixture sim;
        sim.start();
        sim.session->startModules(sim.dir.filePath(QStringLiteral("link")));
        QVERIFY(sim.session->startedModules().isEmpty());
        // The warning has to be the last message, after anything else the start reported.
        QVERIFY(sim.log.messages().constLast().contains(QStringLiteral("no link will answer")));
    }
};

QTEST_MAIN(TestSimModules)
#include "test_simmodules.moc"
