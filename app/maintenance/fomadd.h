// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The maintenance screen: pages through the locations of the store, adds a
// place at the aircraft's position, corrects a non-airport, deletes a place with
// its runways, and shows or enters an airport's runways in its runway panel.

#include "kit/DesignLayout.h"
#include "kit/ProgramFlags.h"
#include "MaintenanceStore.h"
#include "store/LocationCache.h"

#include <QFrame>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QPushButton;
class QScrollBar;
class Hintlatch;
class MaskedField;
class ProgressDisplay;
class SimbridgeControl;

// What the screen acts on beyond itself, so that tests can give stand-ins. The
// main screen is reached only through these: its link, the window Go Back
// returns to, and its routines that take in an amended store.
struct MaintenanceTargets
{
    ProgramFlags *flags = nullptr;
    SimbridgeControl *link = nullptr;   // the main screen's
    QWidget *mainScreen = nullptr;      // shown again at Go Back
    std::function<bool()> flightsim;    // refreshes simavailable
    std::function<bool()> pauseChecked; // the strip's "Toggle pause automatic updating"
    // Brings the main screen's cache of active locations up to date with the
    // store after the changes.
    std::function<bool(const ChangedPlaces &changed, ProgressDisplay &progress, QString *error)>
        loaddata;
    // The stamp of the store the main screen's cache was loaded from
    // (LocationCache::loadedStamp), so that a write by another program before
    // this screen opened is not missed.
    std::function<std::optional<QByteArray>()> loadedStamp;
    // Refills the main screen's lists from the rebuilt cache and the store.
    std::function<void()> refilllists;
};

class fomadd : public QWidget
{
    Q_OBJECT

public:
    static constexpr int LocationFieldCount = 16; // mskfield(0) to mskfield(15)
    static constexpr int RunwayFieldCount = 5;    // mskfieldr(0) to mskfieldr(4)
    // The controls that the rescaling records, in the window's order.
    static constexpr int ScaledControls = 81;

    explicit fomadd(MaintenanceTargets targets, QWidget *parent = nullptr);

    // Opens the store in the program folder and shows its first location;
    // highestLocId is the in-memory Highestlocid read at start-up. Returns false
    // with the reason when the store cannot be opened.
    bool load(int highestLocId, QString *error);
    // Reports a failure of the store in the screen's error box.
    void dataerror(const QString &text);

    int Highestlocid() const { return m_highestlocid; }
    bool maintchanged() const { return m_maintchanged; }
    bool addinglocation() const { return m_addinglocation; }
    bool addingrunway() const { return m_addingrunway; }
    MaintenanceStore &store() { return m_store; }
    int recordCount() const { return static_cast<int>(m_ids.size()); }
    const DesignLayout &designlayout() const { return m_designlayout; }

    // Handlers.
    void scrlocation_Change(int value);
    void cmdAdd_Click();
    void cmdloctype_Click();
    void cbocurrareas_Click(int index);
    void cmdposition_Click();
    void cmdUpdate_Click();
    void cmdDelete_Click();
    void cmdRefresh_Click();
    void cmdClose_Click();
    void cmdback_Click();
    void cmdtips_Click(int index);
    void cmdrunways_Click(int index);
    void cmdUpdater_Click();
    void cmdRefreshr_Click();
    // The runway navigator: first, previous, next, last.
    void datrunways_Move(int button);

    // Splits signed degrees into the latitude or longitude fields, cut, not rounded.
    void putlat(double latitude);
    void putlon(double longitude);

    // Controls, for the strip, the tests and the screenshots.
    MaskedField *mskfield(int index) const { return m_mskfield.at(static_cast<size_t>(index)); }
    MaskedField *mskfieldr(int index) const { return m_mskfieldr.at(static_cast<size_t>(index)); }
    QCheckBox *chkFields(int index) const;
    QLabel *lblid() const { return m_lblid; }
    QLabel *lbllocpos() const { return m_lbllocpos; }
    QLabel *lblrunwayid() const { return m_lblrunwayid; }
    QLabel *datrunwaysCaption() const { return m_datcaption; }
    QScrollBar *scrlocation() const { return m_scrlocation; }
    QComboBox *cbocurrareas() const { return m_cbocurrareas; }
    QWidget *picfields() const { return m_picfields; }
    QWidget *Picture1() const { return m_Picture1; }
    QWidget *picmain() const { return m_picmain; }
    QWidget *picrunways() const { return m_picrunways; }
    QWidget *picfieldsr() const { return m_picfieldsr; }
    QPushButton *button(const QString &name) const;
    Hintlatch *tpsadd() const { return m_tpsadd; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildFields();
    void buildButtons();
    void buildRunwayPanel();
    QLabel *fieldLabel(QWidget *parent, const QString &text, double left, double top, double width);

    // Binding to the store.
    void openlist(bool activeOnly);
    void showrecord(int number);
    void clsfields();
    void fillfields(const locationrecord &row);
    locationrecord readfields() const;
    void chkairport_Change();
    void fillcurrareas();
    bool startediting();
    void setbrowsing(bool browsing);
    void recordvanished();
    void reportinfo(const QString &text);

    // Runways.
    void runwaylookup();
    void showrunway(int index);
    void clsfieldsr();

    MaintenanceTargets m_targets;
    MaintenanceStore m_store;
    DesignLayout m_designlayout;
    int m_highestlocid = 0;
    bool m_maintchanged = false;
    ChangedPlaces m_changed; // what the saves and deletions since the cache was built touched
    bool m_addinglocation = false;
    bool m_addingrunway = false;
    bool m_listActiveOnly = false;
    QList<int> m_ids; // the location list: ids by area, then name
    int m_current = -1;
    std::optional<locationrecord> m_record; // the current record as read
    std::vector<StoredRunway> m_runways;
    int m_runwayrow = -1;

    QWidget *m_picresize = nullptr;
    QWidget *m_picmain = nullptr;
    QWidget *m_picfields = nullptr;
    QWidget *m_Picture1 = nullptr;
    std::array<MaskedField *, LocationFieldCount> m_mskfield{};
    std::array<QLabel *, LocationFieldCount> m_fieldlabel{};
    QCheckBox *m_chkairport = nullptr; // chkFields(2)
    QCheckBox *m_chkfuel = nullptr;    // chkFields(17)
    QCheckBox *m_chkactive = nullptr;  // chkFields(1)
    QLabel *m_lblfuel = nullptr;
    QLabel *m_lblid = nullptr;
    QComboBox *m_cbocurrareas = nullptr;
    QScrollBar *m_scrlocation = nullptr;
    QLabel *m_lbllocpos = nullptr;
    std::array<QPushButton *, 2> m_cmdtips{};
    Hintlatch *m_tpsadd = nullptr;

    QFrame *m_picrunways = nullptr;
    QWidget *m_picfieldsr = nullptr;
    std::array<MaskedField *, RunwayFieldCount> m_mskfieldr{};
    QLabel *m_lblrunwayid = nullptr;
    QLabel *m_datcaption = nullptr;
};

// True when a place's name has the form "[Sub Area] Location Name".
bool hassubarea(const QString &name);
