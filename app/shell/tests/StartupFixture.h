// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A start-up world for tests: a program folder and a simulator installation in a
// temporary folder, the registry entry naming it, a desktop on which the
// simulator's window may be, a simulator link that may answer, a process start
// that starts nothing, and a clock that only moves when the checks wait.

#include "FakeComms.h"
#include "FakeDesktop.h"
#include "MemoryRegistry.h"
#include "shell/StartupChecks.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

struct StartupFixture
{
    static QByteArray shippedBytes() { return QByteArrayLiteral("module as shipped"); }
    static QByteArray oldBytes() { return QByteArrayLiteral("module found in place"); }

    StartupFixture()
    {
        programfolder = dir.path() + QStringLiteral("/program/");
        simfolder = dir.path() + QStringLiteral("/fs98/");
        QDir().mkpath(programfolder + QStringLiteral("Coms Dll"));
        QDir().mkpath(simfolder + QStringLiteral("Modules"));
        writeFile(shippedModulePath(programfolder), shippedBytes());
        registry.writeString(
            platform::RootKey::LocalMachine, QStringLiteral("Software\\CLASSES\\flight simulator"),
            QStringLiteral("defaulticon"), simfolder + QStringLiteral("fltsim98.exe,1"));
        link.comms->fsworkingAnswer = 0;
        // An aircraft away from the equator, so that a connect takes the link as answering.
        link.comms->setFixedPoint(0x560, 5000875 / 45 * 10, 0);
    }

    static void writeFile(const QString &path, const QByteArray &bytes)
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    static QByteArray readFile(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QString installed() const { return installedModulePath(simfolder); }
    void installOldModule(const QDateTime &dated)
    {
        writeFile(installed(), oldBytes());
        QFile file(installed());
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(dated, QFileDevice::FileModificationTime));
    }
    void simulatorRunning() { desktop.addWindow(QStringLiteral("FS98MAIN"), SimulatorTitle); }
    void linkAnswers() { link.comms->fsworkingAnswer = moddllcomms::SimulatorWorking; }

    StartupServices services()
    {
        StartupServices s;
        s.registry = &registry;
        s.windows = &desktop;
        s.startProgram = [this](const QString &program, const QString &folder) {
            started << program + QLatin1Char('@') + folder;
            if (answersAfterWaits >= 0)
                waitsUntilAnswer = answersAfterWaits;
            return startSucceeds;
        };
        s.clockMs = [this] { return now; };
        s.wait = [this](int ms) {
            now += ms;
            waits << ms;
            if (waitsUntilAnswer > 0 && --waitsUntilAnswer == 0)
                linkAnswers();
        };
        s.letEventsRun = [] {};
        return s;
    }

    static inline const QString SimulatorTitle = QStringLiteral("Microsoft Flight Simulator 98");

    QTemporaryDir dir;
    QString programfolder;
    QString simfolder;
    platform::MemoryRegistry registry;
    platform::FakeDesktop desktop;
    FakeLink link;
    // -1: a started simulator never answers; otherwise it answers after that many waits.
    int answersAfterWaits = -1;
    int waitsUntilAnswer = -1;
    bool startSucceeds = true;
    QStringList started;
    QList<int> waits;
    qint64 now = 0;
};
