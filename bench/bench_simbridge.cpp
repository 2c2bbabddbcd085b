// SPDX-License-Identifier: GPL-3.0-or-later
// The link control's cost per call: one property read and a connect, first against
// the in-memory simulator (the control's own overhead), then through the comms
// library vanelink to the module served by a stand-in simulator.

#include "BenchTimer.h"
#include "FakeComms.h"
#include "ModuleTestHost.h"
#include "SimbridgeControl.h"
#include "VanelinkLibrary.h"

#include <QApplication>

#include <cstdio>

namespace {

// Builds a 64-bit fixed-point number, lowest byte first: the upper four bytes hold whole units and
// the lower four the fraction. For 47.5 degrees, 47.5 * 5000875 / 45 is about 5278701.39, so the
// upper half is 5278701.
QByteArray latitudeWord(double degrees)
{
    const qint64 units = qint64(degrees * 5000875.0 / 45.0 * 4294967296.0);
    QByteArray bytes(8, '\0');
    for (int i = 0; i < 8; ++i)
        bytes[i] = char((units >> (8 * i)) & 0xFF);
    return bytes;
}

// Works on whichever binding is installed, so the caller sets that up first. Returns 0, or 1 when
// the link is not up at the start or the end.
int measureControl(const char *stack)
{
    SimbridgeControl control;
    control.FS98Connect();
    if (!control.FS98Talking()) {
        std::fprintf(stderr, "%s the control did not connect (link status %d)\n", stack,
                     int(moddllcomms::link().LinkStatus));
        return 1;
    }
    const QByteArray latitudeName = QByteArray(stack) + " FS98PlaneLatitude get";
    const QByteArray iasName = QByteArray(stack) + " FS98PlaneIAS get";
    const QByteArray connectName = QByteArray(stack) + " FS98Connect";
    double sink = 0;
    bench::measure(latitudeName.constData(), 200, 100,
                   [&] { sink += control.FS98PlaneLatitude(); });
    bench::measure(iasName.constData(), 200, 100, [&] { sink += control.FS98PlaneIAS(); });
    // The control is already connected and is not disconnected between calls, so this times a
    // repeated connect.
    bench::measure(connectName.constData(), 100, 10, [&] { control.FS98Connect(); });
    // The served latitude is not zero, so a sum of exactly zero means the reads brought nothing
    // back.
    if (!control.FS98Talking() || sink == 0) {
        std::fprintf(stderr, "%s: the link dropped during the run\n", stack);
        return 1;
    }
    return 0;
}

int measureAgainstFake()
{
    FakeLink fake;
    // With no simulated delay, what remains is the control's own overhead.
    fake.comms->millisecondsPerCall = 0;
    fake.comms->setBytes(0x560, latitudeWord(47.5));
    return measureControl("fake:");
}

int measureThroughVanelink()
{
    const QString folder = QStringLiteral(NAVORIA_PROGRAM_FOLDER);
    ModuleTestHost host(folder);
    // servePrivately returns the problem as text; an empty string means the module is being
    // served.
    if (const QString problem = host.servePrivately("bench-simbridge"); !problem.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(problem));
        return 1;
    }
    host.setMapBytes(0x560, latitudeWord(47.5));
    moddllcomms::installBinding(std::make_shared<VanelinkLibrary>(folder));
    const int result = measureControl("vanelink:");
    // The control that was measured is already destroyed, so a temporary one disconnects while
    // host still exists.
    SimbridgeControl().FS98Disconnect();
    return result;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // A failure in one half does not skip the other; the exit status is the number of halves that
    // failed, 0 to 2.
    return measureAgainstFake() + measureThroughVanelink();
}
