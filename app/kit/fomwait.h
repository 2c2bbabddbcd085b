// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The small topmost wait dialog shown while a request is being processed; it
// closes before the request reports anything.

#include <QDialog>

class QLabel;

class fomwait : public QDialog
{
    Q_OBJECT

public:
    explicit fomwait(QWidget *parent = nullptr);

    QLabel *lblwait() const { return m_lblwait; }

    // Shows the dialog and paints it at once, as the work that follows keeps the
    // event loop busy.
    void showWaiting();

private:
    QLabel *m_lblwait;
};
