// SPDX-License-Identifier: GPL-3.0-or-later
#include "DirectoryDialog.h"

#include "DesktopWindows.h"
#include "GeoMath.h"
#include "Scenery.h"
#include "WindowIds.h"

#include <QDialogButtonBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

// Lists airports by distance from a position fixed when the dialog opens, and hands the chosen
// one's id to a callback. The constructor builds the widgets, connects them and calls fill once;
// after that each change of the filter text rebuilds the list. Go To and activating a row both end
// in goToChosen. The scenery is kept by reference and must outlive the dialog, which deletes
// itself on closing and so has to be created with `new`.
DirectoryDialog::DirectoryDialog(const Scenery &scenery, double latitude, double longitude,
                                 std::function<void(int)> goTo, QWidget *owner)
    : QDialog(owner)
    , m_scenery(scenery)
    , m_latitude(latitude)
    , m_longitude(longitude)
    , m_goTo(std::move(goTo))
    , m_filter(new QLineEdit(this))
    , m_list(new QListWidget(this))
{
    WindowIds::setWindowClass(this, platform::dialogClass());
    setWindowTitle(QStringLiteral("Airport/Facility Directory"));
    setAttribute(Qt::WA_DeleteOnClose);
    resize(420, 460);

    m_filter->setPlaceholderText(tr("Airport name contains..."));
    m_filter->setClearButtonEnabled(true);
    auto *buttons = new QDialogButtonBox(this);
    QPushButton *goToButton = buttons->addButton(tr("&Go To"), QDialogButtonBox::AcceptRole);
    QPushButton *closeButton = buttons->addButton(QDialogButtonBox::Close);
    WindowIds::setControlId(goToButton, platform::OkButtonId);
    WindowIds::setControlId(closeButton, platform::CancelButtonId);
    connect(buttons, &QDialogButtonBox::accepted, this, &DirectoryDialog::goToChosen);
    connect(buttons, &QDialogButtonBox::rejected, this, &DirectoryDialog::reject);
    connect(m_list, &QListWidget::itemActivated, this, &DirectoryDialog::goToChosen);
    connect(m_filter, &QLineEdit::textChanged, this, &DirectoryDialog::fill);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_filter);
    layout->addWidget(m_list);
    layout->addWidget(buttons);
    fill();
}

void DirectoryDialog::fill()
{
    struct Entry
    {
        double distance;
        const SceneryAirport *airport;
    };
    // Trimmed, so a filter of spaces alone lists every airport.
    const QString filter = m_filter->text().trimmed();
    std::vector<Entry> entries;
    for (const SceneryAirport &airport : m_scenery.airports()) {
        if (filter.isEmpty() || airport.name.contains(filter, Qt::CaseInsensitive)) {
            entries.push_back(
                {GeoMath::distanceNm(m_latitude, m_longitude, airport.latitude, airport.longitude),
                 &airport});
        }
    }
    // Keeps the sort's middle iterator within the vector. With 1000 matches only the nearest 200
    // are put in order; with 30, all 30 are.
    const auto listed = std::min<size_t>(entries.size(), MaxListed);
    std::partial_sort(entries.begin(), entries.begin() + qsizetype(listed), entries.end(),
                      [](const Entry &a, const Entry &b) { return a.distance < b.distance; });

    m_list->clear();
    for (size_t i = 0; i < listed; ++i) {
        const Entry &entry = entries[i];
        // Giving the list as parent appends the row and hands over ownership, so rows keep the
        // sorted order and clear() deletes them.
        auto *item = new QListWidgetItem(
            tr("%1  (%2 nm)").arg(entry.airport->name).arg(qRound(entry.distance)), m_list);
        // The id travels with the row, so goToChosen needs no lookup by name or row number.
        item->setData(Qt::UserRole, entry.airport->locid);
    }
    // Selects the nearest match so that Go To works at once.
    if (m_list->count() > 0)
        m_list->setCurrentRow(0);
}

void DirectoryDialog::goToChosen()
{
    // There is no current item when the filter matches nothing; the dialog then closes without
    // calling back.
    if (const QListWidgetItem *item = m_list->currentItem())
        m_goTo(item->data(Qt::UserRole).toInt());
    accept();
}
