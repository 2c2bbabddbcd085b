// SPDX-License-Identifier: GPL-3.0-or-later
#include "SimbridgeControl.h"

#include "LinkConversions.h"
#include "moddllcomms.h"
#include "SimulatorOffsets.h"

#include <QLabel>

using moddllcomms::link;
using simbridge::LinkFault;

namespace {

constexpr int TwipsPerPixel = 15;
constexpr int TopSpeedIntervalMilliseconds = 4000;
constexpr double FreshTopSpeed = 2000.0;

int pixels(int twips)
{
    return qRound(double(twips) / TwipsPerPixel);
}

} // namespace

SimbridgeControl::SimbridgeControl(QWidget *parent)
    : QWidget(parent)
{
    buildFace();
    m_timtopspeed.setObjectName(QStringLiteral("timtopspeed"));
    m_timtopspeed.setInterval(TopSpeedIntervalMilliseconds);
    connect(&m_timtopspeed, &QTimer::timeout, this, &SimbridgeControl::timtopspeed_Timer);
}

SimbridgeControl::~SimbridgeControl() = default;

void SimbridgeControl::buildFace()
{
    setObjectName(QStringLiteral("SimbridgeControl"));
    // The face never changes size on the host form.
    setFixedSize(pixels(1128), pixels(444));
    QPalette grey = palette();
    grey.setColor(QPalette::Window, QColor(0x80, 0x80, 0x80));
    setPalette(grey);
    setAutoFillBackground(true);

    m_label1 = new QLabel(QStringLiteral("Simbridge"), this);
    m_label1->setObjectName(QStringLiteral("Label1"));
    m_label1->setGeometry(pixels(48), pixels(96), pixels(1020), pixels(228));
    m_label1->setAlignment(Qt::AlignCenter);
    m_label1->setFrameStyle(QFrame::Box | QFrame::Plain);
    m_label1->setLineWidth(1);
    QFont arial(QStringLiteral("Arial"));
    arial.setPointSizeF(7.8);
    m_label1->setFont(arial);
}

void SimbridgeControl::beginAccess()
{
    m_lastError = simbridge::NoError;
    m_lastErrorText.clear();
}

void SimbridgeControl::raiseError(int code, const QString &description)
{
    m_lastError = code;
    m_lastErrorText = description;
    Q_EMIT errorRaised(code, description);
}

void SimbridgeControl::notifyChanged(const char *name)
{
    Q_EMIT propertyChanged(QString::fromLatin1(name));
}

bool SimbridgeControl::refused(const char *name, Access access, int designModeCode, int runModeCode)
{
    beginAccess();
    const int code = m_designMode ? designModeCode : runModeCode;
    if (code == simbridge::NoError)
        return false;
    raiseError(code, QStringLiteral("%1 %2 is not possible %3")
                         .arg(access == Access::Get ? QStringLiteral("Reading")
                                                    : QStringLiteral("Setting"),
                              QString::fromLatin1(name),
                              m_designMode ? QStringLiteral("while the form is edited")
                                           : QStringLiteral("while the program runs")));
    return true;
}

bool SimbridgeControl::connected()
{
    return link().LinkConnected;
}

void SimbridgeControl::FS98Connect()
{
    beginAccess();
    link().LinkProblem.clear();
    try {
        connectLink();
    } catch (const LinkFault &fault) {
        // A missing library or a simulator that stopped answering both mean: not
        // connected, which the host reads from FS98Talking.
        leaveUnconnected();
        link().LinkStatus = 0;
        link().LinkProblem = withLibraryProblem(fault.text);
    }
}

// Every get reads the simulator only while its side works: a link left connected
// without it would say it talks while each get gave 0 (as after a simulator that
// hung and came back), so the link goes down with it.
void SimbridgeControl::leaveUnconnected()
{
    link().LinkConnected = false;
    m_timtopspeed.stop();
}

QString SimbridgeControl::linkProblem() const
{
    return link().LinkProblem;
}

QString SimbridgeControl::withLibraryProblem(const QString &what)
{
    const QString why = link().library().problem();
    return why.isEmpty() ? what : what + QStringLiteral(": ") + why;
}

void SimbridgeControl::connectLink()
{
    moddllcomms::LinkState &state = link();
    state.LinkStatus = 0;
    state.SimulatorSilent = false;
    state.LinkStatus = moddllcomms::fsworking();
    if (state.LinkStatus != moddllcomms::SimulatorWorking) {
        leaveUnconnected();
        state.LinkProblem = withLibraryProblem(QStringLiteral("The link does not answer"));
        return;
    }
    moddllcomms::startLink();
    state.LinkConnected = true;
    // A simulator that does not answer gives latitude 0 after the time limit; an
    // aircraft exactly on the equator is taken the same way.
    if (moddllcomms::ReadPlaneLatitude() == 0) {
        leaveUnconnected();
        state.LinkStatus = 0;
        state.LinkProblem =
            QStringLiteral("The aircraft's latitude reads 0, which is taken for a simulator "
                           "that does not answer");
        return;
    }
    state.LastAircraftWord = 0;
    m_timtopspeed.start();
}

void SimbridgeControl::FS98Disconnect()
{
    beginAccess();
    moddllcomms::LinkState &state = link();
    try {
        state.LinkStatus = moddllcomms::fsworking();
        // A simulator side that is not working has nothing to close.
        if (state.LinkStatus == moddllcomms::SimulatorWorking)
            moddllcomms::stopLink();
    } catch (const LinkFault &fault) {
        raiseFault(fault);
        // A library that would not close its side in time still leaves ours
        // closed, so that quitting never hangs on it.
        if (fault.code != simbridge::SimulatorNotAnswering)
            return;
    }
    leaveUnconnected();
}

float SimbridgeControl::FS98GetDistance(double DestLatitude, double DestLongitude)
{
    beginAccess();
    if (!connected())
        return 0;
    try {
        const double latitude = moddllcomms::ReadPlaneLatitude();
        const double longitude = moddllcomms::ReadPlaneLongitude();
        return linkconv::greatCircleMiles(latitude, longitude, DestLatitude, DestLongitude)
            .value_or(0.0f);
    } catch (const LinkFault &fault) {
        raiseFault(fault);
        return 0;
    }
}

void SimbridgeControl::timtopspeed_Timer()
{
    moddllcomms::LinkState &state = link();
    const double airspeed = FS98PlaneIAS();
    const bool slewing = FS98Slew();
    beginAccess();
    const double learned = m_stored.planeMaxSpeed.toDouble();
    qint64 overspeed = 0;
    qint64 aircraftWord = 0;
    try {
        overspeed = moddllcomms::readWordOnce(offsets::Overspeed, 1, moddllcomms::Sign::Unsigned);
    } catch (const LinkFault &) {
        // A failed single read counts as 0 for this tick.
    }
    if (airspeed < learned && !slewing && overspeed == 1) {
        state.TopSpeedCounter += 1;
        m_stored.planeMaxSpeed = airspeed - state.TopSpeedCounter;
    } else if (airspeed > learned && !slewing && overspeed != 1) {
        m_stored.planeMaxSpeed = airspeed;
        state.TopSpeedCounter = 0;
    } else if (airspeed <= learned && !slewing && overspeed != 1) {
        state.TopSpeedCounter = 0;
    }
    try {
        aircraftWord = moddllcomms::readWordOnce(offsets::AircraftWord, 4);
    } catch (const LinkFault &) {
        // As above: 0 for this tick.
    }
    // Another aircraft has been loaded: learn its top speed afresh.
    if (double(aircraftWord) != state.LastAircraftWord) {
        m_stored.planeMaxSpeed = FreshTopSpeed;
        state.LastAircraftWord = double(aircraftWord);
    }
}
