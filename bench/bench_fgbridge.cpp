// SPDX-License-Identifier: GPL-3.0-or-later
// The FlightGear bridge against a fake FlightGear sending its output at 20 Hz:
// a one-word read through the comms library and the bridge's module (what every
// read of the link control costs), and how old the mirror is when it is read
// (the interval between packets and the age seen at random moments).

#include "BenchTimer.h"
#include "BridgeSession.h"
#include "FakeFlightGear.h"
#include "LinkEndpoint.h"
#include "SimLog.h"
#include "vanelink.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <thread>
#include <vector>

namespace {

void report(const char *name, std::vector<double> values, const char *unit)
{
    if (values.empty())
        return;
    std::sort(values.begin(), values.end());
    const auto at = [&](double q) { return values[size_t(q * double(values.size() - 1))]; };
    std::printf("%-40s median %8.1f %s   p90 %8.1f %s   max %8.1f %s   (%zu)\n", name, at(0.5),
                unit, at(0.9), unit, values.back(), unit, values.size());
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    qputenv(simlink::EndpointVariable,
            QByteArray("bench-fgbridge-") + QByteArray::number(QCoreApplication::applicationPid()));
    const simlink::Endpoint endpoint = simlink::resolveEndpoint(true);
    QTemporaryDir dir;
    if (!endpoint.ok() || !QDir(dir.path()).mkpath(QStringLiteral("Modules")) ||
        !QFile::copy(QStringLiteral(FS6IPC_MODULE),
                     dir.filePath(QStringLiteral("Modules/FS6IPC.dll")))) {
        std::fprintf(stderr, "cannot prepare an installation\n");
        return 1;
    }

    FakeFlightGear flightGear;
    flightGear.listen();
    SimLog log;
    fg::BridgeSession session(Installation(dir.path()), log, QStringLiteral("c172p"));
    QString error;
    if (!session.start(0, flightGear.propsPort(), &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    session.setLinkEndpoint(QString::fromStdString(endpoint.path));
    flightGear.startFeeding(session.feed().port());

    std::vector<double> intervals;
    QElapsedTimer sincePacket;
    QObject::connect(&session.feed(), &fg::FgFeed::packetTaken, &app, [&] {
        if (sincePacket.isValid())
            intervals.push_back(double(sincePacket.nsecsElapsed()) / 1e6);
        sincePacket.start();
    });
    std::vector<double> ages;
    QTimer sampler;
    QObject::connect(&sampler, &QTimer::timeout, &app, [&] {
        if (session.mirror().ageMs() >= 0)
            ages.push_back(double(session.mirror().ageMs()));
    });
    sampler.start(7);

    std::atomic<int> failures = 0;
    std::thread client([&] {
        while (fsworking() != 2)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        qint32 value = 0;
        const auto readOneWord = [&] { failures += readDWORD(0x560, &value) != 1; };
        readOneWord();
        bench::measure("link readDWORD through the bridge", 200, 50, readOneWord);
        // Let the mirror's age be sampled a while longer at the feed's pace.
        std::this_thread::sleep_for(std::chrono::seconds(3));
        stopit();
        QMetaObject::invokeMethod(&app, &QCoreApplication::quit, Qt::QueuedConnection);
    });
    QCoreApplication::exec();
    client.join();
    report("packet interval (20 Hz feed)", intervals, "ms");
    report("mirror age when read", ages, "ms");
    if (failures > 0) {
        std::fprintf(stderr, "%d reads failed\n", failures.load());
        return 1;
    }
    return 0;
}
