// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main screen's name search: a sub area and a location name, each with
// wildcards, for airports or for other places; a found place made the departure
// or the destination.

#include "seams/SearchView.h"

#include <QObject>
#include <QString>

#include <array>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

class NameSearchPanel : public QObject
{
    Q_OBJECT

public:
    explicit NameSearchPanel(SearchView view);

    // The family of buttons: 0 opens the panel (on the main screen's page),
    // 1 searches, 2 and 3 make the result the departure or the destination,
    // 4 and 5 clear a box, 7 closes the panel.
    void cmdfindexact_Click(int index);
    void cmdfindexact_MouseDown(int index, Qt::MouseButton button);
    void cmdfindexact_MouseUp(int index, Qt::MouseButton button);
    void cmdsearchtype_Click(int index);
    void cbofound_Click();

    // The search pattern for the two boxes: "?" + sub area + "] " + location name.
    QString searchPattern() const;
    // True while airports are chosen.
    bool searchingAirports() const;

    QWidget *picfindlocation() const { return m_picfindlocation; }
    QLineEdit *txtexactlocation(int index) const
    {
        return m_txtexactlocation.at(static_cast<size_t>(index));
    }
    QPushButton *cmdfindexact(int index) const
    {
        return m_cmdfindexact.at(static_cast<size_t>(index));
    }
    QPushButton *cmdsearchtype(int index) const
    {
        return m_cmdsearchtype.at(static_cast<size_t>(index));
    }
    QGroupBox *frmwildcards() const { return m_frmwildcards; }
    QComboBox *cbofound() const { return m_cbofound; }
    QLabel *lblareafound() const { return m_lblareafound; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void build();
    void buildKindSwitch(QWidget *panel);
    void search();
    void makeDeparture();
    void makeDestination();
    void inform(const QString &text, const QString &title);

    SearchView m_view;
    QWidget *m_picfindlocation = nullptr;
    std::array<QLineEdit *, 2> m_txtexactlocation{};
    std::array<QPushButton *, 8> m_cmdfindexact{};
    std::array<QPushButton *, 4> m_cmdsearchtype{};
    QGroupBox *m_frmwildcards = nullptr;
    QComboBox *m_cbofound = nullptr;
    QLabel *m_lblareafound = nullptr;
};
