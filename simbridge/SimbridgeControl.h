// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// SimbridgeControl, the simulator link control: the simulator's variables as typed
// properties in the program's units, connecting and disconnecting, and the learned top speed.

#include "PropertyBag.h"
#include "simbridge_global.h"
#include "SimbridgeErrors.h"
#include "SimbridgeStoredCopies.h"

#include <QTimer>
#include <QWidget>

class QLabel;

// Use:
//   auto *link = new SimbridgeControl(form);   // fixed grey face, 1128 x 444 twips
//   link->FS98Connect();                       // loads vanelink on first need
//   if (link->FS98Talking()) { double lat = link->FS98PlaneLatitude(); ... }
//
// While the link is down every property is a plain stored value. While it is up, a
// get reads the simulator and a set stores the value and writes it. Each completed
// set emits propertyChanged(name); a set outside the property's range is ignored
// silently (nothing stored, written or notified).
//
// Errors never throw. A refused or failed access "raises" an error: the member
// returns (a get gives 0, false or an empty value), lastError() holds the code and
// lastErrorText() its description until the next public member call clears them,
// and errorRaised(code, description) is emitted. The codes are simbridge::ErrorCode:
//   382, 393, 394  the access is refused in this mode (design or run, setDesignMode);
//                  a refused set stores and notifies nothing
//   5    FS98Throttle with an engine other than 1 to 4 (refused, nothing stored)
//   6    overflow: the value does not fit the simulator's word; nothing is written
//        (the stored copy has already taken the value, and no notification is sent)
//   48, 453  vanelink or one of the routines an access needs is missing
//        (FS98Connect absorbs these and leaves the link unconnected)
//   1000 the simulator reported no success within 6 seconds: a get gives 0, a set
//        is abandoned part-way without notification. Until an access gets through
//        again (or the next FS98Connect), later accesses try once and fail at once.
//
// Every instance shares one link (moddllcomms.h): connecting or disconnecting
// through one serves all. moddllcomms::installBinding puts a test double in place.
class SIMBRIDGE_EXPORT SimbridgeControl : public QWidget
{
    Q_OBJECT
    // What the control's type information says of its two link members, for hosts
    // and form editors that list a control's members with their descriptions.
    Q_CLASSINFO("FS98Connect", "Establishes communication with the comms library vanelink")
    Q_CLASSINFO("FS98Disconnect", "Breaks communication with the comms library vanelink")
    Q_PROPERTY(double FS98PlaneLatitude READ FS98PlaneLatitude WRITE setFS98PlaneLatitude)
    Q_PROPERTY(double FS98PlaneLongitude READ FS98PlaneLongitude WRITE setFS98PlaneLongitude)
    Q_PROPERTY(qint32 FS98PlaneAltitude READ FS98PlaneAltitude WRITE setFS98PlaneAltitude)
    Q_PROPERTY(double FS98CTLongitude READ FS98CTLongitude WRITE setFS98CTLongitude)
    Q_PROPERTY(double FS98CTLatitude READ FS98CTLatitude WRITE setFS98CTLatitude)
    Q_PROPERTY(qint32 FS98CTAltitude READ FS98CTAltitude WRITE setFS98CTAltitude)
    Q_PROPERTY(double FS98PlaneHeading READ FS98PlaneHeading WRITE setFS98PlaneHeading)
    Q_PROPERTY(qint16 FS98Throttle READ throttleStoredCopy WRITE setThrottleStoredCopy)
    Q_PROPERTY(qint32 FS98PlaneBank READ FS98PlaneBank WRITE setFS98PlaneBank)
    Q_PROPERTY(qint32 FS98PlanePitch READ FS98PlanePitch WRITE setFS98PlanePitch)
    Q_PROPERTY(qint16 FS98PlaneTrim READ FS98PlaneTrim WRITE setFS98PlaneTrim)
    Q_PROPERTY(qint16 FS98LeftBrake READ FS98LeftBrake WRITE setFS98LeftBrake)
    Q_PROPERTY(qint16 FS98RightBrake READ FS98RightBrake WRITE setFS98RightBrake)
    Q_PROPERTY(bool FS98ParkingBrake READ FS98ParkingBrake WRITE setFS98ParkingBrake)
    Q_PROPERTY(qint16 FS98GearPosition READ FS98GearPosition WRITE setFS98GearPosition)
    Q_PROPERTY(qint16 FS98AileronPosition READ FS98AileronPosition WRITE setFS98AileronPosition)
    Q_PROPERTY(qint16 FS98ElevatorPosition READ FS98ElevatorPosition WRITE setFS98ElevatorPosition)
    Q_PROPERTY(qint16 FS98RudderPosition READ FS98RudderPosition WRITE setFS98RudderPosition)
    Q_PROPERTY(qint16 FS98FlapsPosition READ FS98FlapsPosition WRITE setFS98FlapsPosition)
    Q_PROPERTY(double FS98PlaneIAS READ FS98PlaneIAS WRITE setFS98PlaneIAS)
    Q_PROPERTY(double FS98PlaneSpeed READ FS98PlaneSpeed WRITE setFS98PlaneSpeed)
    Q_PROPERTY(double FS98Planevertspeed READ FS98Planevertspeed WRITE setFS98Planevertspeed)
    Q_PROPERTY(bool FS98InstuLightson READ FS98InstuLightson WRITE setFS98InstuLightson)
    Q_PROPERTY(bool FS98Strobeon READ FS98Strobeon WRITE setFS98Strobeon)
    Q_PROPERTY(QVariant FS98PlaneMaxSpeed READ FS98PlaneMaxSpeed WRITE setFS98PlaneMaxSpeed)
    Q_PROPERTY(bool FS98Landme READ FS98Landme WRITE setFS98Landme)
    Q_PROPERTY(qint32 FS98IgnoreCrashes READ FS98IgnoreCrashes WRITE setFS98IgnoreCrashes)
    Q_PROPERTY(bool FS98NewPlane READ FS98NewPlane WRITE setFS98NewPlane)
    Q_PROPERTY(bool FS98Talking READ FS98Talking WRITE setFS98Talking)
    Q_PROPERTY(bool FS98Crashed READ FS98Crashed WRITE setFS98Crashed)
    Q_PROPERTY(bool FS98Pause READ FS98Pause WRITE setFS98Pause)
    Q_PROPERTY(bool FS98Slew READ FS98Slew WRITE setFS98Slew)
    Q_PROPERTY(qint16 FS98GroundAltitude READ FS98GroundAltitude WRITE setFS98GroundAltitude)
    Q_PROPERTY(bool FS98OnTheGround READ FS98OnTheGround WRITE setFS98OnTheGround)
    Q_PROPERTY(QString FS98Clock READ FS98Clock WRITE setFS98Clock)
    Q_PROPERTY(qint32 FS98MagDec READ FS98MagDec WRITE setFS98MagDec)
    Q_PROPERTY(bool FS98APMaster READ FS98APMaster WRITE setFS98APMaster)
    Q_PROPERTY(float FS98APHeading READ FS98APHeading WRITE setFS98APHeading)
    Q_PROPERTY(bool FS98APHeadingHold READ FS98APHeadingHold WRITE setFS98APHeadingHold)
    Q_PROPERTY(double FS98APAltitude READ FS98APAltitude WRITE setFS98APAltitude)
    Q_PROPERTY(bool FS98APAltitudeHold READ FS98APAltitudeHold WRITE setFS98APAltitudeHold)
    Q_PROPERTY(float FS98APVerticalSpeed READ FS98APVerticalSpeed WRITE setFS98APVerticalSpeed)

public:
    explicit SimbridgeControl(QWidget *parent = nullptr);
    ~SimbridgeControl() override;

    // The host tells the control whether its form is being edited (design mode)
    // or running; the refusals depend on it. A new control is running.
    void setDesignMode(bool designMode) { m_designMode = designMode; }
    bool designMode() const { return m_designMode; }

    int lastError() const { return m_lastError; }
    QString lastErrorText() const { return m_lastErrorText; }

    // FS98Throttle as a plain property is the one stored copy shared by all four
    // engines (what the form saves); the simulator is reached through the engine forms.
    double FS98PlaneLatitude();
    void setFS98PlaneLatitude(double value);
    double FS98PlaneLongitude();
    void setFS98PlaneLongitude(double value);
    qint32 FS98PlaneAltitude();
    void setFS98PlaneAltitude(qint32 value);
    double FS98CTLongitude();
    void setFS98CTLongitude(double value);
    double FS98CTLatitude();
    void setFS98CTLatitude(double value);
    qint32 FS98CTAltitude();
    void setFS98CTAltitude(qint32 value);
    double FS98PlaneHeading();
    void setFS98PlaneHeading(double value);
    Q_INVOKABLE qint16 FS98Throttle(const QVariant &Enginenum);
    Q_INVOKABLE void setFS98Throttle(const QVariant &Enginenum, qint16 value);
    qint16 throttleStoredCopy();
    void setThrottleStoredCopy(qint16 value);
    qint32 FS98PlaneBank();
    void setFS98PlaneBank(qint32 value);
    qint32 FS98PlanePitch();
    void setFS98PlanePitch(qint32 value);
    qint16 FS98PlaneTrim();
    void setFS98PlaneTrim(qint16 value);
    qint16 FS98LeftBrake();
    void setFS98LeftBrake(qint16 value);
    qint16 FS98RightBrake();
    void setFS98RightBrake(qint16 value);
    bool FS98ParkingBrake();
    void setFS98ParkingBrake(bool value);
    qint16 FS98GearPosition();
    void setFS98GearPosition(qint16 value);
    qint16 FS98AileronPosition();
    void setFS98AileronPosition(qint16 value);
    qint16 FS98ElevatorPosition();
    void setFS98ElevatorPosition(qint16 value);
    qint16 FS98RudderPosition();
    void setFS98RudderPosition(qint16 value);
    qint16 FS98FlapsPosition();
    void setFS98FlapsPosition(qint16 value);
    double FS98PlaneIAS();
    void setFS98PlaneIAS(double value);
    double FS98PlaneSpeed();
    void setFS98PlaneSpeed(double value);
    double FS98Planevertspeed();
    void setFS98Planevertspeed(double value);
    bool FS98InstuLightson();
    void setFS98InstuLightson(bool value);
    bool FS98Strobeon();
    void setFS98Strobeon(bool value);
    QVariant FS98PlaneMaxSpeed();
    void setFS98PlaneMaxSpeed(const QVariant &value);
    bool FS98Landme();
    void setFS98Landme(bool value);
    qint32 FS98IgnoreCrashes();
    void setFS98IgnoreCrashes(qint32 value);
    bool FS98NewPlane();
    void setFS98NewPlane(bool value);
    bool FS98Talking();
    void setFS98Talking(bool value);
    bool FS98Crashed();
    void setFS98Crashed(bool value);
    bool FS98Pause();
    void setFS98Pause(bool value);
    bool FS98Slew();
    void setFS98Slew(bool value);
    qint16 FS98GroundAltitude();
    void setFS98GroundAltitude(qint16 value);
    bool FS98OnTheGround();
    void setFS98OnTheGround(bool value);
    QString FS98Clock();
    void setFS98Clock(const QString &value);
    qint32 FS98MagDec();
    void setFS98MagDec(qint32 value);
    bool FS98APMaster();
    void setFS98APMaster(bool value);
    float FS98APHeading();
    void setFS98APHeading(float value);
    bool FS98APHeadingHold();
    void setFS98APHeadingHold(bool value);
    double FS98APAltitude();
    void setFS98APAltitude(double value);
    bool FS98APAltitudeHold();
    void setFS98APAltitudeHold(bool value);
    float FS98APVerticalSpeed();
    void setFS98APVerticalSpeed(float value);

    Q_INVOKABLE void FS98StopPlane();
    Q_INVOKABLE void FS98Connect();
    // Why the last FS98Connect left the link unconnected, for the host's message;
    // empty after one that connected.
    QString linkProblem() const;
    Q_INVOKABLE void FS98Disconnect();
    Q_INVOKABLE float FS98GetDistance(double DestLatitude, double DestLongitude);

    // Saving and loading with the host form, by property name, default 0.
    void writeProperties(PropertyBag &bag) const;
    void readProperties(const PropertyBag &bag);
    // The persisted names in the order they are saved.
    static QStringList persistedNames();

    const QTimer &timtopspeed() const { return m_timtopspeed; }

public Q_SLOTS:
    // One step of the learned top speed; the timer calls it every 4 seconds while
    // this instance is connected.
    void timtopspeed_Timer();

Q_SIGNALS:
    void propertyChanged(const QString &name);
    void errorRaised(int code, const QString &description);

private:
    void buildFace();
    void beginAccess();
    // what, followed by the comms library's own reason when it gives one.
    static QString withLibraryProblem(const QString &what);
    void raiseError(int code, const QString &description);
    void raiseFault(const simbridge::LinkFault &fault) { raiseError(fault.code, fault.text); }
    void notifyChanged(const char *name);
    // Raises the mode's code and answers true when the access is refused here;
    // a code of 0 allows the access in that mode.
    enum class Access
    {
        Get,
        Set
    };
    bool refused(const char *name, Access access, int designModeCode, int runModeCode);
    static bool connected();

    template <typename T, typename Read> T readThrough(const T &stored, Read read);
    template <typename T, typename Write>
    void storeAndWrite(const char *name, T &stored, const T &value, bool accepted, Write write);

    qint16 readLever(qint32 offset, qint16 stored, int fullScale);
    void writeLever(const char *name, qint32 offset, qint16 &stored, qint16 value, int fullScale);
    qint16 readControlSurface(qint32 offset, qint16 stored);
    void writeControlSurface(const char *name, qint32 offset, qint16 &stored, qint16 value,
                             qint16 limit);
    bool readFlag(qint32 offset, int width, bool stored);
    void writeFlag(const char *name, qint32 offset, int width, bool &stored, bool value);
    std::optional<qint32> throttleOffset(const QVariant &engine);
    void connectLink();
    void leaveUnconnected();
    void stopPlanePass(qint32 selection);

    StoredCopies m_stored;
    QTimer m_timtopspeed;
    QLabel *m_label1 = nullptr;
    bool m_designMode = false;
    int m_lastError = simbridge::NoError;
    QString m_lastErrorText;
};

template <typename T, typename Read> T SimbridgeControl::readThrough(const T &stored, Read read)
{
    beginAccess();
    if (!connected())
        return stored;
    try {
        return read();
    } catch (const simbridge::LinkFault &fault) {
        raiseFault(fault);
        return T{};
    }
}

// The value becomes the stored copy, then is written while connected; a write
// may leave a raw word in the stored copy instead.
template <typename T, typename Write>
void SimbridgeControl::storeAndWrite(const char *name, T &stored, const T &value, bool accepted,
                                     Write write)
{
    beginAccess();
    if (!accepted)
        return;
    stored = value;
    if (connected()) {
        try {
            write();
        } catch (const simbridge::LinkFault &fault) {
            raiseFault(fault);
            return;
        }
    }
    notifyChanged(name);
}
