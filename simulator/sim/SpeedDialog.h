// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The untitled speed dialog of the Aircraft menu: shows the airspeed (control
// 4508) and takes a new one in knots (field 4510); OK (1) sets it.

#include <QDialog>

#include <functional>

class QLineEdit;

class SpeedDialog : public QDialog
{
    Q_OBJECT

public:
    enum ControlIds
    {
        CurrentSpeedId = 4508,
        NewSpeedId = 4510
    };

    // setSpeed is called with the knots entered when OK is pressed.
    SpeedDialog(double currentKnots, std::function<void(double)> setSpeed, QWidget *owner);

    void accept() override;

private:
    std::function<void(double)> m_setSpeed;
    QLineEdit *m_newSpeed;
};
