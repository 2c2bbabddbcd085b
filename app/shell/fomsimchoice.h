// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The small dialog that asks which of the installed simulators to fly, before
// anything else is shown. The first one offered is chosen when it opens, so
// Enter flies it.

#include "SimulatorChoice.h"

#include <QDialog>

class QListWidget;

class fomsimchoice : public QDialog
{
    Q_OBJECT

public:
    explicit fomsimchoice(const QList<InstalledSimulator> &offered, QWidget *parent = nullptr);

    static QString caption() { return QStringLiteral("'Navoria' - Choose the Simulator"); }

    QListWidget *lstsimulators() const { return m_list; }
    // The one chosen; meaningful after the dialog was accepted.
    InstalledSimulator chosen() const;

private:
    QList<InstalledSimulator> m_offered;
    QListWidget *m_list;
};
