// SPDX-License-Identifier: GPL-3.0-or-later
#include "SearchPanels.h"

#include "CriteriaPanel.h"
#include "mainscreen/fommain.h"
#include "NameSearchPanel.h"
#include "NearestPanel.h"

#include <QComboBox>
#include <QPushButton>

SearchPanels::SearchPanels(fommain &screen)
    : QObject(&screen)
    , m_nearest(new NearestPanel(screen))
    , m_criteria(new CriteriaPanel(screen, *m_nearest))
    , m_names(new NameSearchPanel(screen))
{
    if (auto *show = screen.findChild<QPushButton *>(QStringLiteral("cmdshownearest"))) {
        show->setEnabled(true);
        connect(show, &QPushButton::clicked, m_nearest, &NearestPanel::cmdshownearest_Click);
    }
    connect(&screen, &fommain::areasListed, m_criteria, &CriteriaPanel::fillwhereareas);
    // After the store was amended the criteria start again at the first runway type.
    connect(&screen, &fommain::listsRefilled, m_criteria, [this] {
        QComboBox *types = m_criteria->cborunwaytypes();
        if (types->count() > 0)
            types->setCurrentIndex(0);
    });
}
