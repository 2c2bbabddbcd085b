// SPDX-License-Identifier: GPL-3.0-or-later
#include "fomsimchoice.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

// Lets the user pick one simulator from a list whose rows stand in the same order as m_offered, so
// the current row is also the index of the answer. Fly or activating a row accepts the dialog,
// Quit rejects it, and chosen() then turns the row into an entry. Sorting or filtering the rows
// would break that match.
fomsimchoice::fomsimchoice(const QList<InstalledSimulator> &offered, QWidget *parent)
    : QDialog(parent)
    , m_offered(offered)
    , m_list(new QListWidget(this))
{
    setObjectName(QStringLiteral("fomsimchoice"));
    setWindowTitle(caption());
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(
        QStringLiteral("More than one simulator is installed. Which shall 'Navoria' fly?"), this));
    for (const InstalledSimulator &one : offered) {
        m_list->addItem(QStringLiteral("%1\n    %2")
                            .arg(simulatortitle(one.name), QDir::toNativeSeparators(one.folder)));
    }
    m_list->setCurrentRow(0);
    layout->addWidget(m_list);
    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("&Fly"), QDialogButtonBox::AcceptRole)->setDefault(true);
    buttons->addButton(QStringLiteral("&Quit"), QDialogButtonBox::RejectRole);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_list, &QListWidget::itemActivated, this, &QDialog::accept);
    m_list->setFocus();
}

InstalledSimulator fomsimchoice::chosen() const
{
    const int row = m_list->currentRow();
    // With no current row, as in an empty list, the row is -1 and a default-made
    // InstalledSimulator is returned.
    return row >= 0 && row < m_offered.size() ? m_offered.at(row) : InstalledSimulator();
}
