// SPDX-License-Identifier: GPL-3.0-or-later
// The main screen's lists refilled once the maintenance screen has amended the
// store, so an added place can be chosen at once and a deleted one is gone.
#include "fommain.h"

#include "kit/Controls.h"

#include <QComboBox>
#include <QSignalBlocker>

void fommain::refilllists()
{
    RoutePanel &from = m_panels[Departure];
    RoutePanel &to = m_panels[Destination];
    const QString destinationArea = to.cboareas->currentText();
    // The cache has just been rebuilt from the store, so it knows the areas.
    fillAreaLists(m_cache.areas()); // the criteria panel's area list too, through areasListed

    // The departure starts again at the first area and its first place.
    if (from.cboareas->count() > 0) {
        selectEntry(from.cboareas, 0);
        fillSorted(from.cbolocations, m_datlocations.namesInArea(from.cboareas->currentText()));
        if (from.cbolocations->count() > 0)
            selectEntry(from.cbolocations, 0);
    }
    // The destination keeps the area it showed, when that area is still there,
    // and offers every place of it afresh.
    const int area = findExact(to.cboareas, destinationArea);
    {
        const QSignalBlocker quiet(to.cboareas);
        to.cboareas->setCurrentIndex(area);
    }
    fillSorted(to.cbolocations,
               area >= 0 ? m_datlocations.namesInArea(destinationArea) : QStringList{});
    fillSorted(to.cborunways, {});
    clstodetails();
    Q_EMIT listsRefilled(); // the criteria panel starts again at its first runway type
}
