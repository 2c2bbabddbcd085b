// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The small topmost dialog with a progress bar shown around long work, such as
// building the location cache.

#include "store/LocationCache.h"

#include <QDialog>

class QLabel;
class QProgressBar;

class fomprogress : public QDialog, public ProgressDisplay
{
    Q_OBJECT

public:
    explicit fomprogress(QWidget *parent = nullptr);

    QLabel *lblprogress() const { return m_lblprogress; }
    QProgressBar *prgbar() const { return m_prgbar; }

    void setProgressRange(int maximum) override;
    void setProgressValue(int value) override;
    void showProgress() override;

private:
    QLabel *m_lblprogress;
    QProgressBar *m_prgbar;
};

// Keeps a dialog above every other window and centres it on its screen.
void placeTopmostCentred(QWidget *dialog);
