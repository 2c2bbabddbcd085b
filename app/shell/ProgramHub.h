// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The heading strip as the program's hub: the one place that knows every screen.
// It loads the main screen with its search panels, takeoff and tower views, the
// maintenance screen and the where-am-I dialog, and hands each what it acts on.

#include "seams/SearchView.h"
#include "seams/StripView.h"
#include "store/LocationStore.h"
#include "strip/fomlonglatcall.h"

#include <QPointer>

#include <memory>

class SearchPanels;
class fomadd;
class fommain;
class fomwhere;
class picctview;

class ProgramHub : public fomlonglatcall
{
    Q_OBJECT

public:
    // The hub looks for other programs' windows (the simulator's) on the
    // system's desktop, or on windows when given.
    explicit ProgramHub(QWidget *parent = nullptr);
    explicit ProgramHub(std::unique_ptr<platform::DesktopWindows> windows,
                        QWidget *parent = nullptr);
    ~ProgramHub() override;

    // Fills the longitude table, opens the store in programFolder, loads the main
    // screen, builds the location cache, adds the tray icon and shows the main
    // screen; the strip itself stays hidden unless the desktop has no tray. A title screen given
    // here is repainted once the main screen is ready, then hidden and deleted later (so it must be
    // on the heap and may be the caller). Returns false with a sentence naming the store and the
    // reason when the store cannot be used; the title screen is then left alone.
    // The maintenance screen is loaded once the cache is built.
    bool load(const QString &programFolder, QString *error, QWidget *titleScreen = nullptr);

    fommain *mainScreen() const { return m_fommain.get(); }
    fomadd *maintenanceScreen() const { return m_fomadd.get(); }
    SearchPanels &search() const { return *m_search; }
    // The where-am-I dialog last shown, while it is open.
    fomwhere *whereDialog() const;

private:
    void attachTakeoff();
    void attachTowerView();
    void loadMaintenance(int highestLocId);
    StripView stripView();
    SearchView searchView(fommain &screen);
    StripTargets stripTargets();
    bool whereami(WhereKind kind);

    LocationStore m_datlocations;
    std::unique_ptr<fommain> m_fommain;
    std::unique_ptr<fomadd> m_fomadd;
    SearchPanels *m_search = nullptr;
    picctview *m_tower = nullptr;
    QPointer<fomwhere> m_fomwhere;
};
