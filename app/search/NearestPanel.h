// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main screen's list of the nearest twenty-five places that meet the
// criteria: 25 rows of three buttons in a scrolling frame, the place a row names
// made the destination by a click or from the keyboard, and the destination from before the search
// put back when the list is closed without a choice.

#include "NearestPlaces.h"
#include "seams/SearchView.h"

#include <QObject>
#include <QString>

#include <array>
#include <vector>

class Glidepane;
class QPushButton;
class QWidget;

class NearestPanel : public QObject
{
    Q_OBJECT

public:
    explicit NearestPanel(SearchView view);

    // Fills the list with the 25 of candidateids nearest to the departure as the
    // main screen shows it, and shows it.
    void findnearest(const std::vector<int> &candidateids);
    // A click on any button of row k (1 to 25).
    void nearestclicked(int k);
    void cmdhidenearest_Click();
    void cmdshownearest_Click();
    // The places the list names while it shows (nothing while it is hidden).
    std::vector<int> shownlocids() const;

    QWidget *picnearest() const { return m_picnearest; }
    Glidepane *sfrmnearest() const { return m_sfrmnearest; }
    QPushButton *sspneararea(int k) const { return m_rows.at(static_cast<size_t>(k - 1)).area; }
    QPushButton *cmdnearest(int k) const { return m_rows.at(static_cast<size_t>(k - 1)).name; }
    QPushButton *sspnearval(int k) const { return m_rows.at(static_cast<size_t>(k - 1)).miles; }
    QPushButton *cmdhidenearest() const { return m_cmdhidenearest; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Row
    {
        QPushButton *area = nullptr;
        QPushButton *name = nullptr;
        QPushButton *miles = nullptr;
    };

    void build();
    void clearRows();
    // Shows the list with the keyboard on its first row.
    void showList();
    // Puts the keyboard on row k; false when k names no place.
    bool focusRow(int k);

    SearchView m_view;
    QWidget *m_picnearest = nullptr;
    Glidepane *m_sfrmnearest = nullptr;
    QPushButton *m_cmdhidenearest = nullptr;
    std::array<Row, NearestCount> m_rows{};
    std::vector<int> m_shownlocids;
};

// The question asked when the destination from before a criteria search fails the new criteria.
QString priorDestinationQuestion();
