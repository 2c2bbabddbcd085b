// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The "Airport/Facility Directory" dialog of the World menu: the airports of the
// scenery, nearest first or found by name; Go To puts the aircraft on the chosen one.

#include <QDialog>

#include <functional>

class QLineEdit;
class QListWidget;
class Scenery;

class DirectoryDialog : public QDialog
{
    Q_OBJECT

public:
    static constexpr int MaxListed = 200;

    // goTo is called with the chosen airport's location id.
    DirectoryDialog(const Scenery &scenery, double latitude, double longitude,
                    std::function<void(int)> goTo, QWidget *owner);

private:
    void fill();
    void goToChosen();

    const Scenery &m_scenery;
    double m_latitude;
    double m_longitude;
    std::function<void(int)> m_goTo;
    QLineEdit *m_filter;
    QListWidget *m_list;
};
