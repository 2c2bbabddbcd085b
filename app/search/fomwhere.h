// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where am I: a small borderless topmost dialog naming the known place nearest
// to the aircraft, from which that place can be made the destination. The
// simulator stays paused while it shows; either button lets it run again.

#include "NearestPlaces.h"
#include "seams/SearchView.h"

#include <QDialog>

#include <array>
#include <functional>

class QLabel;
class QPushButton;
class SimbridgeControl;

class fomwhere : public QDialog
{
    Q_OBJECT

public:
    // The aircraft's position is read through link, which also pauses and
    // resumes the simulator; flightsim refreshes the simulator's window state
    // before the simulator is resumed.
    fomwhere(SearchView view, SimbridgeControl *link, std::function<void()> flightsim,
             QWidget *parent = nullptr);

    // The scans of the three kinds: airports, other places, either. Each reads the
    // aircraft's position and shows the dialog with the nearest place. Returns
    // false, showing nothing, when the store holds no place of the kind.
    bool whereamia() { return whereami(WhereKind::Airports); }
    bool whereamin() { return whereami(WhereKind::NonAirports); }
    bool whereamib() { return whereami(WhereKind::Either); }
    bool whereami(WhereKind kind);

    void cmdwhereami_Click(int index);

    QLabel *lblwheredist() const { return m_lblwheredist; }
    QLabel *lblwherelocation() const { return m_lblwherelocation; }
    QPushButton *cmdwhereami(int index) const
    {
        return m_cmdwhereami.at(static_cast<size_t>(index));
    }
    // The place reported, for the destination button.
    QString reportedArea() const { return m_reportedArea; }
    QString reportedName() const { return m_reportedName; }

private:
    void resume();

    SearchView m_view;
    SimbridgeControl *m_link;
    std::function<void()> m_flightsim;
    QLabel *m_lblwheredist;
    QLabel *m_lblwherelocation;
    std::array<QPushButton *, 2> m_cmdwhereami{};
    QString m_reportedArea;
    QString m_reportedName;
};
