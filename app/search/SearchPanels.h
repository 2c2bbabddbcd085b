// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main screen's search panels, built on the screen once it stands: the
// criteria panel, the nearest twenty-five and the name search, and the page's
// buttons that open them. They reach the screen only through its SearchView.
// The criteria follow the screen's area lists.

#include "seams/SearchView.h"

#include <QObject>
#include <QStringList>

class CriteriaPanel;
class NameSearchPanel;
class NearestPanel;

class SearchPanels : public QObject
{
    Q_OBJECT

public:
    explicit SearchPanels(const SearchView &view);

    // The screen's active areas as its area lists are filled, which the
    // criteria's area list takes first; and every list refilled after the
    // store was amended.
    void areasListed(const QStringList &areas);
    void listsRefilled();

    CriteriaPanel &criteria() const { return *m_criteria; }
    NearestPanel &nearest() const { return *m_nearest; }
    NameSearchPanel &names() const { return *m_names; }

private:
    NearestPanel *m_nearest;
    CriteriaPanel *m_criteria;
    NameSearchPanel *m_names;
};
