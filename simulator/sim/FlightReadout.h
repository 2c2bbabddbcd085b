// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The simulator window's read-out beside the map: position, altitude, heading,
// speeds, autopilot modes, flaps, gear, throttles and the simulator's states.

#include "FlightStatus.h"

#include <QWidget>

#include <map>

class QGridLayout;
class QLabel;

class FlightReadout : public QWidget
{
    Q_OBJECT

public:
    explicit FlightReadout(QWidget *parent = nullptr);

    // engines: how many of the throttles the aircraft has.
    void showStatus(const FlightStatus &status, int engines);
    // The value shown on a line, by its name (for tests and tools).
    QString value(const QString &name) const;

private:
    void addSection(const QString &title);
    void addLine(const QString &name);
    void set(const QString &name, const QString &text);

    QGridLayout *m_grid;
    std::map<QString, QLabel *> m_values;
};
