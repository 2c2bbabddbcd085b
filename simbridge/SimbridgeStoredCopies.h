// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The link control's own copy of every property: what a get returns while the
// link is down, and what the host form saves and loads.

#include <QString>
#include <QVariant>

struct StoredCopies
{
    double planeLatitude{0};
    double planeLongitude{0};
    qint32 planeAltitude{0};
    double ctLongitude{0};
    double ctLatitude{0};
    qint32 ctAltitude{0};
    double planeHeading{0};
    qint16 throttle{0};
    qint32 planeBank{0};
    qint32 planePitch{0};
    qint16 planeTrim{0};
    qint16 leftBrake{0};
    qint16 rightBrake{0};
    bool parkingBrake{false};
    qint16 gearPosition{0};
    qint16 aileronPosition{0};
    qint16 elevatorPosition{0};
    qint16 rudderPosition{0};
    qint16 flapsPosition{0};
    double planeIAS{0};
    double planeSpeed{0};
    double planevertspeed{0};
    bool instuLightson{false};
    bool strobeon{false};
    QVariant planeMaxSpeed{};
    bool landme{false};
    qint32 ignoreCrashes{0};
    bool newPlane{false};
    bool talking{false};
    bool crashed{false};
    bool pause{false};
    bool slew{false};
    qint16 groundAltitude{0};
    bool onTheGround{false};
    QString clock{QStringLiteral("0")};
    qint32 magDec{0};
    bool apMaster{false};
    float apHeading{0};
    bool apHeadingHold{false};
    double apAltitude{0};
    bool apAltitudeHold{false};
    float apVerticalSpeed{0};
};
