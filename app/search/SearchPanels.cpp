// SPDX-License-Identifier: GPL-3.0-or-later
#include "SearchPanels.h"

#include "CriteriaPanel.h"
#include "NameSearchPanel.h"
#include "NearestPanel.h"

#include <QComboBox>
#include <QPushButton>

// Builds the three panels on the screen, wires the button that shows the nearest list, and passes
// changes of the screen's lists on to the criteria panel. The nearest panel has to be made first,
// as the criteria panel takes a reference to it.
SearchPanels::SearchPanels(const SearchView &view)
    : QObject(view.screen)
    , m_nearest(new NearestPanel(view))
    , m_criteria(new CriteriaPanel(view, *m_nearest))
    , m_names(new NameSearchPanel(view))
{
    if (auto *show = view.screen->findChild<QPushButton *>(QStringLiteral("cmdshownearest"))) {
        show->setEnabled(true);
        connect(show, &QPushButton::clicked, m_nearest, &NearestPanel::cmdshownearest_Click);
    }
}

void SearchPanels::areasListed(const QStringList &areas)
{
    m_criteria->fillwhereareas(areas);
}

// After the store was amended the criteria start again at the first runway type.
void SearchPanels::listsRefilled()
{
    QComboBox *types = m_criteria->cborunwaytypes();
    // An empty list has no first entry to select.
    if (types->count() > 0)
        types->setCurrentIndex(0);
}
