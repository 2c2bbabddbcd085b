// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The simulator's main window, "Microsoft Flight Simulator 98": its menus (the
// speed dialog at positions 2, 2, 1; the Airport/Facility Directory), the moving
// map and the read-out.

#include <QMainWindow>
#include <QPointer>
#include <QTimer>

class DirectoryDialog;
class FlightReadout;
class MovingMap;
class QAction;
class QMenu;
class SimSession;
class SpeedDialog;

class SimMainWindow : public QMainWindow
{
    Q_OBJECT

public:
    // The command identifiers of the menu items, as other programs send them.
    enum CommandIds
    {
        ResetFlightId = 4001,
        ExitId = 4002,
        DirectoryId = 4101,
        FirstAircraftId = 4201,
        AutopilotId = 4301,
        PauseId = 4401,
        SpeedId = 4402,
        SlewId = 4403,
        ZoomInId = 4501,
        ZoomOutId = 4502,
    };
    static constexpr int RefreshIntervalMs = 250;
    static constexpr int ReadoutWidth = 340;

    explicit SimMainWindow(SimSession &session, QWidget *parent = nullptr);

    // Brings the map, the read-out and the menus' check marks up to date.
    void refresh();
    const FlightReadout &readout() const { return *m_readout; }

protected:
    void changeEvent(QEvent *event) override;

private:
    QAction *addCommand(QMenu *menu, const QString &text, int id);
    void buildFlightsMenu();
    void buildWorldMenu();
    void buildAircraftMenu();
    void buildViewsMenu();
    void openSpeedDialog();
    void openDirectory();
    void markAircraft(const QString &title);

    SimSession &m_session;
    MovingMap *m_map;
    FlightReadout *m_readout;
    QTimer m_refreshTimer;
    QMenu *m_aircraftMenu = nullptr;
    QAction *m_autopilot = nullptr;
    QAction *m_pause = nullptr;
    QAction *m_slew = nullptr;
    // At most one of each dialog is open; a second request brings it forward.
    QPointer<SpeedDialog> m_speedDialog;
    QPointer<DirectoryDialog> m_directory;
};
