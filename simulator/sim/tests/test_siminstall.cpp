// SPDX-License-Identifier: GPL-3.0-or-later
// The simulator's installation: the folder layout, fltsim98.cfg and the situation
// files, the registry entries, and the temporary situation an aircraft choice writes.

#include "AircraftTable.h"
#include "FileRegistry.h"
#include "MapLayout.h"
#include "MemoryRegistry.h"
#include "SimFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTest>

using platform::RootKey;

namespace {

// Installs the simulator into temporary folders and checks what it left on disk and in the
// registry, reading the files back directly as well as through Installation. Most tests call
// Installation::install in this process with a registry held in memory; the last one runs the real
// program against a registry file. readAll gives empty bytes for a file it cannot open, so a
// missing file shows up as a failed comparison.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The default set for these tests, which installs under the kind "standin"; a test that needs
// another kind changes the name in its copy.
InstallSources sources(const QString &dataFolder)
{
    return {QStringLiteral(SIM_PROGRAM), dataFolder, AircraftTable::titles(),
            QStringLiteral("Boeing 737-400"), QStringLiteral("standin")};
}

// The file the configuration's first SITUATION= line names, as Navoria finds it.
QString configuredSituation(const Installation &installation)
{
    const QList<QByteArray> lines = readAll(installation.configPath()).split('\n');
    for (const QByteArray &line : lines) {
        // "SITUATION=" is ten characters long, so the first ten are compared without regard to
        // case and the rest is the value.
        if (line.left(10).toLower() == "situation=") {
            // Splitting at the line feed leaves the carriage return on the line; trimming takes it
            // off, or it would end up inside the file name.
            QString relative = QString::fromLatin1(line.mid(10).trimmed());
            // The value is a path relative to the installation, with backslashes and no extension:
            // pilots\X becomes pilots/X.STN below the folder.
            relative.replace(QLatin1Char('\\'), QLatin1Char('/'));
            return installation.folder() + QLatin1Char('/') + relative + QStringLiteral(".STN");
        }
    }
    // Without such a line the path is empty, and the title read from it then fails the caller's
    // comparison.
    return {};
}

} // namespace

// The tests share no state: each makes its own temporary folder and registry, so they can run
// alone or in another order.
class TestSimInstall : public QObject
{
    Q_OBJECT

private slots:
    void laysOutTheFolderAndWritesTheRegistry()
    {
        QTemporaryDir dir;
        // The space in the name puts the registry entry and the configured situation's path to the
        // test with one in them.
        const QString folder = dir.filePath(QStringLiteral("Flight Sim"));
        platform::MemoryRegistry registry;
        QString error;
        QVERIFY2(Installation::install(folder, sources(dir.path()), registry, &error),
                 qPrintable(error));

        // Made from the folder alone, so what it answers below comes from the disk and not from
        // the installing call.
        const Installation installed(folder);
        QVERIFY(QFileInfo(installed.programPath()).isExecutable());
        QVERIFY(QDir(installed.modulesFolder()).isEmpty());
        QCOMPARE(registry.readString(RootKey::LocalMachine, Installation::registryKey(),
                                     Installation::registryValue()),
                 installed.programPath() + QStringLiteral(",1"));

        // The line break in front makes sure the setting begins a line and is not the tail of
        // another setting's name.
        QVERIFY(readAll(installed.configPath()).contains("\r\nSITUATION="));
        const QString situation = configuredSituation(installed);
        QCOMPARE(situation::titleIn(readAll(situation)), QStringLiteral("Boeing 737-400"));
        QCOMPARE(installed.startingAircraft(), QStringLiteral("Boeing 737-400"));

        const QStringList situations =
            QDir(installed.pilotsFolder()).entryList({QStringLiteral("*.STN")}, QDir::Files);
        // One situation file for every aircraft and no other: the count catches extra files, the
        // loop below missing or wrong ones.
        QCOMPARE(situations.size(), AircraftTable::titles().size());
        for (const QString &title : AircraftTable::titles()) {
            const QByteArray bytes = readAll(installed.pilotsFolder() + QLatin1Char('/') +
                                             Installation::situationName(title));
            // The title stands at byte 566 and ends with a zero byte, which is compared too:
            // "Learjet 45" takes the 11 bytes 566 to 576.
            QCOMPARE(bytes.mid(566, title.size() + 1), title.toLatin1() + '\0');
        }
    }

    // Two kinds are installed into separate folders with one registry. Each keeps an entry under
    // its own name, while the simulator's single entry moves to whichever was installed last.
    void kindsStayInstalledSideBySide()
    {
        QTemporaryDir dir;
        platform::MemoryRegistry registry;
        QString error;
        InstallSources bridge = sources(dir.path());
        bridge.name = QStringLiteral("flightgear");
        const Installation standin(dir.filePath(QStringLiteral("standin")));
        const Installation flightgear(dir.filePath(QStringLiteral("flightgear")));
        QVERIFY(Installation::install(standin.folder(), sources(dir.path()), registry, &error));
        QVERIFY(Installation::install(flightgear.folder(), bridge, registry, &error));
        const auto entry = [&registry](const QString &kind) {
            return registry.readString(RootKey::LocalMachine, Installation::kindsKey(), kind);
        };
        QCOMPARE(entry(QStringLiteral("standin")), standin.programPath() + QStringLiteral(",1"));
        QCOMPARE(entry(QStringLiteral("flightgear")),
                 flightgear.programPath() + QStringLiteral(",1"));
        // The simulator's own entry names the last one installed.
        QCOMPARE(registry.readString(RootKey::LocalMachine, Installation::registryKey(),
                                     Installation::registryValue()),
                 flightgear.programPath() + QStringLiteral(",1"));

        // Installing the first kind again must move the simulator's entry back and leave the other
        // kind's entry as it was.
        QVERIFY(Installation::install(standin.folder(), sources(dir.path()), registry, &error));
        QCOMPARE(entry(QStringLiteral("flightgear")),
                 flightgear.programPath() + QStringLiteral(",1"));
        QCOMPARE(registry.readString(RootKey::LocalMachine, Installation::registryKey(),
                                     Installation::registryValue()),
                 standin.programPath() + QStringLiteral(",1"));
    }

    // Installing again over the same folder must leave what the user put into Modules, but drop
    // the temporary situation, which would otherwise win over the freshly configured aircraft.
    void reinstallKeepsModulesAndDropsTheTemporarySituation()
    {
        QTemporaryDir dir;
        platform::MemoryRegistry registry;
        QString error;
        QVERIFY(Installation::install(dir.path(), sources(dir.path()), registry, &error));
        const Installation installed(dir.path());
        // An empty file is enough, since this test only asks whether it survives and never loads
        // it.
        QFile module(installed.modulesFolder() + QStringLiteral("/FS6IPC.dll"));
        QVERIFY(module.open(QIODevice::WriteOnly));
        module.close();
        QVERIFY(installed.writeTemporarySituation(QStringLiteral("Learjet 45"), &error));

        QVERIFY(Installation::install(dir.path(), sources(dir.path()), registry, &error));
        QVERIFY(module.exists());
        QVERIFY(!QFileInfo::exists(installed.temporarySituationPath()));
    }

    // What the stand-in says about the situation file it starts from.
    void situationFileProblems_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("problem");
        // Exactly 566 bytes, so whatever a row appends begins where the title is expected.
        const QByteArray head(566, 'x');
        QTest::newRow("good") << head + "Learjet 45" + '\0' << QStringLiteral("Learjet 45")
                              << QString();
        QTest::newRow("short") << QByteArray(100, 'x') << QString()
                               << QStringLiteral("is 100 bytes long, too short");
        QTest::newRow("empty") << QByteArray() << QString()
                               << QStringLiteral("is 0 bytes long, too short");
        // 567 bytes: long enough to reach the title, which ends at once.
        QTest::newRow("no title") << head + '\0' << QString()
                                  << QStringLiteral("has no aircraft title at byte 566");
        // 20 << 20 is 20 MiB of title with no zero byte to end it. The title must come back cut to
        // the limit, along with the complaint.
        QTest::newRow("endless title")
            << head + QByteArray(20 << 20, 'B') << QString(Installation::MaxTitleLength, u'B')
            << QStringLiteral("does not end within 457 bytes");
    }

    void situationFileProblems()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, title);
        QFETCH(QString, problem);
        QTemporaryDir dir;
        platform::MemoryRegistry registry;
        QString error;
        QVERIFY(Installation::install(dir.path(), sources(dir.path()), registry, &error));
        const Installation installed(dir.path());
        // Written by hand in place of the temporary situation, which is read in preference to the
        // configured one, so startingAircraft meets exactly these bytes.
        QFile situation(installed.temporarySituationPath());
        QVERIFY(situation.open(QIODevice::WriteOnly));
        situation.write(bytes);
        situation.close();
        QString found;
        QCOMPARE(installed.startingAircraft(&found), title);
        // A row without a problem demands silence; for the others the expected words need only
        // occur somewhere in the message.
        QVERIFY2(problem.isEmpty() ? found.isEmpty() : found.contains(problem), qPrintable(found));
        // A complaint also has to name the file it is about.
        QVERIFY(found.isEmpty() || found.contains(installed.temporarySituationPath()));
    }

    void choosingAnAircraftChangesItAndWritesTheTemporarySituation()
    {
        QTemporaryDir dir;
        platform::MemoryRegistry registry;
        QString error;
        QVERIFY(Installation::install(dir.path(), sources(dir.path()), registry, &error));
        SimLog log;
        SimSession session(Installation(dir.path()), log);
        session.prepare();
        QCOMPARE(session.simulation().aircraft().title, QStringLiteral("Boeing 737-400"));

        const AircraftType learjet = *AircraftTable::byTitle(QStringLiteral("Learjet 45"));
        QVERIFY(session.chooseAircraft(learjet.title));
        // The choice must reach the variables that modules read from the map, not just the
        // simulation's own record of the aircraft.
        QCOMPARE(session.simulation().variables().s32(MapLayout::AircraftWord),
                 learjet.aircraftWord);
        const Installation &installed = session.installation();
        QCOMPARE(situation::titleIn(readAll(installed.temporarySituationPath())), learjet.title);
        // The temporary situation wins over the configured one from now on.
        QCOMPARE(installed.startingAircraft(), learjet.title);
        // The space after the slash belongs to the file's name.
        QVERIFY(installed.temporarySituationPath().endsWith(
            QStringLiteral("pilots/ Program Generated Temporary Flight.STN")));

        // An unknown title is refused and leaves the aircraft chosen before in place.
        QVERIFY(!session.chooseAircraft(QStringLiteral("Spruce Goose")));
        QCOMPARE(session.simulation().aircraft().title, learjet.title);
    }

    void programInstallsThroughTheRegistryFile()
    {
        QTemporaryDir dir;
        const QString registryFile = dir.filePath(QStringLiteral("registry.ini"));
        const QString folder = dir.filePath(QStringLiteral("fs98"));
        QProcess program;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Set for the child process only, so the program writes its entries to this file in the
        // temporary folder and the test's own environment stays unchanged.
        environment.insert(QStringLiteral("NAVORIA_REGISTRY"), registryFile);
        program.setProcessEnvironment(environment);
        program.start(QStringLiteral(SIM_PROGRAM), {QStringLiteral("--install"), folder});
        // Also false when the program could not be started, so the exit code below is that of a
        // run that ended.
        QVERIFY(program.waitForFinished(30000));
        QCOMPARE(program.exitCode(), 0);

        // Read in this process from the file the child wrote, which shows that the entry outlasts
        // the program that made it.
        const QString entry = platform::FileRegistry(registryFile)
                                  .readString(RootKey::LocalMachine, Installation::registryKey(),
                                              Installation::registryValue());
        QCOMPARE(entry, QDir(folder).absolutePath() + QStringLiteral("/fltsim98.exe,1"));
        QVERIFY(QFileInfo(folder + QStringLiteral("/fltsim98.exe")).isExecutable());
        QVERIFY(QFileInfo(folder + QStringLiteral("/Modules")).isDir());
    }
};

QTEST_MAIN(TestSimInstall)
#include "test_siminstall.moc"
