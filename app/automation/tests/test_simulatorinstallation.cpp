// SPDX-License-Identifier: GPL-3.0-or-later
// The simulator's installation as Navoria reads it: the folder from the registry
// entry, and the aircraft from the configuration and situation files.

#include "automation/SimulatorInstallation.h"
#include "MemoryRegistry.h"
#include "situation/SituationFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using platform::MemoryRegistry;
using platform::RootKey;

namespace {

// How the registry entry is laid out for a case.
enum class Entry
{
    Missing, // no key
    NoValue, // the key without the value
    NonText, // the value is not text
    Text     // the value holds the text given
};

// A situation file's bytes: the title at its offset, then the rest.
QByteArray situationBytes(const QByteArray &title, const QByteArray &after = QByteArray(64, '\0'))
{
    // The default tail of 64 zero bytes ends the title, so an empty title puts a NUL right at
    // TitleOffset. The filler is 'x' rather than zero, so a reader that starts too early picks up
    // visible wrong text instead of an empty title.
    return QByteArray(situation::TitleOffset, 'x') + title + after;
}

// A temporary installation folder and the registry entry that names it.
struct Installed
{
    // Deletes the folder and its files when the Installed object goes out of scope, so no test
    // sees files written by another.
    QTemporaryDir dir;
    MemoryRegistry registry;
    ProgramFlags flags;

    // The entry has the form of an icon reference, the program path followed by ",1". No program
    // file is created in the folder, so the tests rely on the folder being worked out from the
    // text alone.
    Installed()
    {
        registry.writeString(RootKey::LocalMachine, SimulatorInstallation::registryKey(),
                             SimulatorInstallation::registryValue(),
                             folder() + QStringLiteral("FLTSIM98.EXE,1"));
    }

    // QTemporaryDir::path() has no separator at its end. The slash added here makes the registry
    // text a valid path and lets relative names be appended directly.
    QString folder() const { return dir.path() + QLatin1Char('/'); }

    // Creates the parent folders first, because QFile does not create them and "pilots/mytrip.STN"
    // needs one. An existing file is replaced, which the tests use to change a configuration
    // halfway. The QFile closes as the helper returns, so the bytes are on disk before the next
    // read. A failing QVERIFY leaves just this helper: the test is marked as failed but its body
    // runs on.
    void write(const QString &relative, const QByteArray &bytes) const
    {
        const QString path = folder() + relative;
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }

    void writeTemporary(const QByteArray &title) const
    {
        // The space after the slash belongs to the file name. The test that removes this file
        // again has to spell it the same way.
        write(QStringLiteral("pilots/ Program Generated Temporary Flight.STN"),
              situationBytes(title));
    }

    // Builds a new SimulatorInstallation for each call over the same registry and flags. What one
    // call learns can therefore reach the next through the flags, and the caching tests check
    // exactly that.
    QString aircraft()
    {
        SimulatorInstallation installation(registry, flags);
        return installation.currentaircraft();
    }
};

// The value has a backslash and no extension, while the tests create "pilots/mytrip.STN". Finding
// the aircraft thus needs the separator translated and the extension added.
const QByteArray ConfigTrip = "[Main]\r\nSITUATION=pilots\\mytrip\r\n";

} // namespace

// The test functions build their own registry and flags, so they can run alone or in any order.
// Those with a _data partner run once for each row.
class TestSimulatorInstallation : public QObject
{
    Q_OBJECT

private slots:
    // The two failures must stay distinct: a missing key reads as an empty string, while a key
    // whose value is absent or not text reads as "--Not String--".
    void readsTheRegistryValue_data()
    {
        // The enum travels through the table as an int and is cast back with Entry(entry), so it
        // needs no meta-type of its own.
        QTest::addColumn<int>("entry");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("no key") << int(Entry::Missing) << QString() << QString();
        QTest::newRow("no value") << int(Entry::NoValue) << QString()
                                  << QStringLiteral("--Not String--");
        QTest::newRow("not text") << int(Entry::NonText) << QString()
                                  << QStringLiteral("--Not String--");
        // The text comes back unaltered, with its backslashes and the ",1". Taking the folder out
        // of it is the work of simulatorfolder.
        QTest::newRow("text") << int(Entry::Text) << QStringLiteral("D:\\FS98\\fltsim98.exe,1")
                              << QStringLiteral("D:\\FS98\\fltsim98.exe,1");
    }

    void readsTheRegistryValue()
    {
        QFETCH(int, entry);
        QFETCH(QString, text);
        QFETCH(QString, expected);
        MemoryRegistry registry;
        layOut(registry, Entry(entry), text);
        ProgramFlags flags;
        const SimulatorInstallation installation(registry, flags);

        QCOMPARE(installation.readregistrystring(RootKey::LocalMachine,
                                                 SimulatorInstallation::registryKey(),
                                                 SimulatorInstallation::registryValue()),
                 expected);
    }

    // The folder is the text in front of "fltsim98.exe", found without regard to case. In
    // "C:\FLTSIM98\FLTSIM98.EXE,1" the name without its extension already occurs at index 3,
    // inside the folder. The full program name starts at index 12, which leaves the 12 characters
    // "C:\FLTSIM98\".
    void findsTheFolder_data()
    {
        QTest::addColumn<int>("entry");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("folder");
        const int text = int(Entry::Text);
        // The folder keeps its spelling: on a file system that tells cases apart
        // a lower-cased folder would not exist.
        QTest::newRow("upper-case program, icon index")
            << text << QStringLiteral("C:\\FLTSIM98\\FLTSIM98.EXE,1")
            << QStringLiteral("C:\\FLTSIM98\\");
        QTest::newRow("folder keeps its case")
            << text << QStringLiteral("/home/pilot/Flight Sims/FS98/FltSim98.exe,1")
            << QStringLiteral("/home/pilot/Flight Sims/FS98/");
        // The program name is found at index 0, so the folder in front of it is empty. This counts
        // as found, unlike the rows below, although all of them return an empty folder.
        QTest::newRow("bare program name") << text << QStringLiteral("fltsim98.exe") << QString();
        QTest::newRow("another program")
            << text << QStringLiteral("C:\\FS2000\\fs2000.exe,1") << QString();
        QTest::newRow("empty text") << text << QStringLiteral("") << QString();
        QTest::newRow("not text") << int(Entry::NonText) << QString() << QString();
        QTest::newRow("no value") << int(Entry::NoValue) << QString() << QString();
        QTest::newRow("no key") << int(Entry::Missing) << QString() << QString();
    }

    void findsTheFolder()
    {
        QFETCH(int, entry);
        QFETCH(QString, text);
        QFETCH(QString, folder);
        MemoryRegistry registry;
        layOut(registry, Entry(entry), text);
        ProgramFlags flags;
        // A value set beforehand tells "stored an empty folder" apart from "left the flag alone".
        // The return value is empty in both cases.
        const QString before = QStringLiteral("/earlier/");
        flags.simfolder = before;
        SimulatorInstallation installation(registry, flags);

        QCOMPARE(installation.simulatorfolder(), folder);
        // A bare program name finds the empty folder, which is stored as found.
        const bool found = Entry(entry) == Entry::Text &&
                           text.contains(QStringLiteral("fltsim98.exe"), Qt::CaseInsensitive);
        QCOMPARE(flags.simfolder, found ? folder : before);
    }

    // The rows fix the rules of the line search: the key is matched in any case at the very start
    // of a line, the first match wins, and the value runs to the line end or the end of the data,
    // without the CR and LF.
    void situationInTheConfiguration_data()
    {
        QTest::addColumn<QByteArray>("config");
        QTest::addColumn<QString>("situation");
        QTest::newRow("upper-case key") << ConfigTrip << QStringLiteral("pilots\\mytrip");
        QTest::newRow("any case, no line end")
            << QByteArray("Situation=pilots/Night Flight") << QStringLiteral("pilots/Night Flight");
        QTest::newRow("first of two")
            << QByteArray("situation=one\r\nSITUATION=two\r\n") << QStringLiteral("one");
        QTest::newRow("only the first = splits")
            << QByteArray("SITUATION=a=b\r\n") << QStringLiteral("a=b");
        // Neither line counts: the first has a space before the key, and the second has the key in
        // the middle of a longer word.
        QTest::newRow("key must start the line")
            << QByteArray(" SITUATION=indented\r\nLASTSITUATION=x\r\n") << QString();
        QTest::newRow("no situation line") << QByteArray("[Main]\r\nTITLE=FS98\r\n") << QString();
        QTest::newRow("empty") << QByteArray() << QString();
    }

    void situationInTheConfiguration()
    {
        QFETCH(QByteArray, config);
        QFETCH(QString, situation);
        QCOMPARE(SimulatorInstallation::situationIn(config), situation);
    }

    // Each case lays out fltsim98.cfg (unless null) and one situation file.
    void currentAircraftFromTheFiles_data()
    {
        // The cached column is what flags.cachedaircraft must hold after the call. It differs from
        // the returned aircraft in one row, the one without a configuration file.
        QTest::addColumn<QByteArray>("config");
        QTest::addColumn<QString>("situationFile");
        QTest::addColumn<QByteArray>("situation");
        QTest::addColumn<QString>("aircraft");
        QTest::addColumn<QString>("cached");
        const QString trip = QStringLiteral("pilots/mytrip.STN");
        const QString fallback = SimulatorInstallation::defaultAircraft();
        QTest::newRow("configured situation")
            << ConfigTrip << trip << situationBytes("Extra 300S") << QStringLiteral("Extra 300S")
            << QStringLiteral("Extra 300S");
        // Neither the folder, the name nor the extension has to match in case. On a file system
        // that tells cases apart, this takes a search through the folder entries rather than a
        // plain open.
        QTest::newRow("names matched without regard to case")
            << QByteArray("situation=PILOTS\\MyTrip\r\n") << QStringLiteral("pilots/mytrip.stn")
            << situationBytes("Extra 300S") << QStringLiteral("Extra 300S")
            << QStringLiteral("Extra 300S");
        QTest::newRow("situation file missing")
            << ConfigTrip << QStringLiteral("pilots/other.STN") << situationBytes("Extra 300S")
            << fallback << fallback;
        // The name of the trip stands on a line of its own without the key, so the default
        // aircraft is returned although the situation file exists.
        QTest::newRow("no situation line") << QByteArray("[Main]\r\nmytrip\r\n") << trip
                                           << situationBytes("Extra 300S") << fallback << fallback;
        QTest::newRow("empty configuration")
            << QByteArray("") << trip << situationBytes("Extra 300S") << fallback << fallback;
        // Nothing was learnt, so nothing is kept: the next call reads again.
        QTest::newRow("no configuration")
            << QByteArray() << trip << situationBytes("Extra 300S") << fallback << QString();
        // A situation file that is found but gives no title yields an empty aircraft. The default
        // is for the cases where no situation file could be determined or found.
        QTest::newRow("NUL at the offset")
            << ConfigTrip << trip << situationBytes("") << QString() << QString();
        QTest::newRow("short situation file")
            << ConfigTrip << trip << QByteArray(200, 'x') << QString() << QString();
    }

    void currentAircraftFromTheFiles()
    {
        QFETCH(QByteArray, config);
        QFETCH(QString, situationFile);
        QFETCH(QByteArray, situation);
        QFETCH(QString, aircraft);
        QFETCH(QString, cached);
        Installed sim;
        // A null config leaves the file out, while an empty one that is not null creates a file of
        // zero bytes. Both return the default aircraft, but it is cached just when the file
        // exists.
        if (!config.isNull())
            sim.write(QStringLiteral("fltsim98.cfg"), config);
        sim.write(situationFile, situation);

        QCOMPARE(sim.aircraft(), aircraft);
        QCOMPARE(sim.flags.cachedaircraft, cached);
        // Asking for the aircraft also looks up the folder and stores it in the flags as the
        // registry spells it.
        QCOMPARE(sim.flags.simfolder, sim.folder());
    }

    void configurationIsReadOnce()
    {
        Installed sim;
        sim.write(QStringLiteral("fltsim98.cfg"), ConfigTrip);
        sim.write(QStringLiteral("pilots/mytrip.STN"), situationBytes("Extra 300S"));
        sim.write(QStringLiteral("pilots/other.STN"), situationBytes("Boeing 737-400"));
        QCOMPARE(sim.aircraft(), QStringLiteral("Extra 300S"));

        // The new configuration names a situation file that exists and holds another title. A
        // second read would therefore return "Boeing 737-400" and fail the comparison below.
        sim.write(QStringLiteral("fltsim98.cfg"), "SITUATION=pilots/other\r\n");
        QCOMPARE(sim.aircraft(), QStringLiteral("Extra 300S"));
    }

    // The temporary situation is looked for before the cached aircraft is used, and its title
    // replaces the cached one. Checking the cache first would hide a change of aircraft during a
    // flight.
    void temporarySituationWinsOnEveryCall()
    {
        Installed sim;
        sim.write(QStringLiteral("fltsim98.cfg"), ConfigTrip);
        sim.write(QStringLiteral("pilots/mytrip.STN"), situationBytes("Extra 300S"));
        QCOMPARE(sim.aircraft(), QStringLiteral("Extra 300S"));

        sim.writeTemporary("Learjet 45");
        QCOMPARE(sim.aircraft(), QStringLiteral("Learjet 45"));
        sim.writeTemporary("Bell 206B JetRanger");
        QCOMPARE(sim.aircraft(), QStringLiteral("Bell 206B JetRanger"));
        QCOMPARE(sim.flags.cachedaircraft, QStringLiteral("Bell 206B JetRanger"));

        // Without it, the last title found stands.
        QVERIFY(QFile::remove(sim.folder() +
                              QStringLiteral("pilots/ Program Generated Temporary Flight.STN")));
        // The answer comes from the cache. Reading the configuration again would bring back "Extra
        // 300S".
        QCOMPARE(sim.aircraft(), QStringLiteral("Bell 206B JetRanger"));
    }

    void temporarySituationWithoutConfiguration()
    {
        Installed sim;
        sim.writeTemporary("Learjet 45");
        QCOMPARE(sim.aircraft(), QStringLiteral("Learjet 45"));
    }

    // The default returned by the first call must not be cached, or the files written afterwards
    // would never be looked at.
    void noConfigurationIsTriedAgain()
    {
        Installed sim;
        QCOMPARE(sim.aircraft(), SimulatorInstallation::defaultAircraft());
        sim.write(QStringLiteral("fltsim98.cfg"), ConfigTrip);
        sim.write(QStringLiteral("pilots/mytrip.STN"), situationBytes("Extra 300S"));
        QCOMPARE(sim.aircraft(), QStringLiteral("Extra 300S"));
    }

    void folderWithoutSeparatorGetsOne()
    {
        Installed sim;
        sim.write(QStringLiteral("fltsim98.cfg"), ConfigTrip);
        sim.write(QStringLiteral("pilots/mytrip.STN"), situationBytes("Extra 300S"));
        // Joining names to this folder as it stands would give paths such as
        // "/tmp/abcfltsim98.cfg". The separator has to be added first, and the flag keeps the
        // completed folder.
        sim.flags.simfolder = sim.dir.path();

        QCOMPARE(sim.aircraft(), QStringLiteral("Extra 300S"));
        QCOMPARE(sim.flags.simfolder, QDir::toNativeSeparators(sim.folder()));
    }

    // Without a folder the result is empty, not the default aircraft. The default needs an
    // installation that was found, with or without a configuration in it.
    void noInstallationGivesNoAircraft()
    {
        MemoryRegistry registry;
        ProgramFlags flags;
        SimulatorInstallation installation(registry, flags);
        QCOMPARE(installation.currentaircraft(), QString());
        QVERIFY(flags.simfolder.isEmpty());
        QVERIFY(flags.cachedaircraft.isEmpty());
    }

private:
    // Entry::Missing matches no branch, so the registry stays empty. The text is used for
    // Entry::Text alone.
    static void layOut(MemoryRegistry &registry, Entry entry, const QString &text)
    {
        const QString key = SimulatorInstallation::registryKey();
        const QString value = SimulatorInstallation::registryValue();
        if (entry == Entry::NoValue)
            registry.addKey(RootKey::LocalMachine, key);
        else if (entry == Entry::NonText)
            registry.setNonText(RootKey::LocalMachine, key, value);
        else if (entry == Entry::Text)
            registry.writeString(RootKey::LocalMachine, key, value, text);
    }
};

QTEST_MAIN(TestSimulatorInstallation)
#include "test_simulatorinstallation.moc"
