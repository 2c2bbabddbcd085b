// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The bridge's main window, published under the simulator's title so that the
// window driver finds it: the menu bar keeps the speed command at positions 2, 2, 1
// (its dialog sets FlightGear's airspeed), and the window reads out whether
// FlightGear is there, how fresh the mirror is and where the aircraft is.

#include <QMainWindow>
#include <QPointer>
#include <QTimer>

class QAction;
class QLabel;
class SpeedDialog;

namespace fg {

class BridgeSession;

class BridgeWindow : public QMainWindow
{
    Q_OBJECT

public:
    // The command identifiers of the menu items, as the simulator's are numbered.
    enum CommandIds
    {
        ExitId = 4002,
        PauseId = 4401,
        SpeedId = 4402,
    };
    static constexpr int RefreshIntervalMs = 250;

    explicit BridgeWindow(BridgeSession &session, QWidget *parent = nullptr);

    void refresh();
    // The read-out's text, as the window shows it.
    QString readout() const;

private:
    void openSpeedDialog();

    BridgeSession &m_session;
    QLabel *m_readout;
    QAction *m_aircraft;
    QAction *m_pause;
    QTimer m_refreshTimer;
    QPointer<SpeedDialog> m_speedDialog;
};

} // namespace fg
