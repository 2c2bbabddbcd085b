// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main screen's search panels, built on the screen once it stands: the
// criteria panel, the nearest twenty-five and the name search, and the page's
// buttons that open them. The criteria follow the screen's area lists.

#include <QObject>

class CriteriaPanel;
class NameSearchPanel;
class NearestPanel;
class fommain;

class SearchPanels : public QObject
{
    Q_OBJECT

public:
    explicit SearchPanels(fommain &screen);

    CriteriaPanel &criteria() const { return *m_criteria; }
    NearestPanel &nearest() const { return *m_nearest; }
    NameSearchPanel &names() const { return *m_names; }

private:
    NearestPanel *m_nearest;
    CriteriaPanel *m_criteria;
    NameSearchPanel *m_names;
};
