// SPDX-License-Identifier: GPL-3.0-or-later
#include "SpeedDialog.h"

#include "DesktopWindows.h"
#include "WindowIds.h"

#include <QDialogButtonBox>
#include <QDoubleValidator>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

// Builds a dialog that shows the present speed and offers a field for a new one, with identifiers
// on its controls by which a program on the window socket can find and fill them. OK leads to
// accept, which hands the number to the callback given here and closes the dialog; Cancel closes
// it without calling back.
SpeedDialog::SpeedDialog(double currentKnots, std::function<void(double)> setSpeed, QWidget *owner)
    : QDialog(owner)
    , m_setSpeed(std::move(setSpeed))
    , m_newSpeed(new QLineEdit(this))
{
    WindowIds::setWindowClass(this, platform::dialogClass());
    setWindowTitle(QString());
    setAttribute(Qt::WA_DeleteOnClose);

    auto *current = new QLabel(QString::number(qRound(currentKnots)), this);
    WindowIds::setControlId(current, CurrentSpeedId);
    WindowIds::setControlId(m_newSpeed, NewSpeedId);
    m_newSpeed->setValidator(new QDoubleValidator(0, 2000, 1, m_newSpeed));
    // The field starts from the label's rounded text: at 119.6 knots both show 120, and OK pressed
    // straight away sets 120.
    m_newSpeed->setText(current->text());
    m_newSpeed->selectAll();

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    WindowIds::setControlId(buttons->button(QDialogButtonBox::Ok), platform::OkButtonId);
    WindowIds::setControlId(buttons->button(QDialogButtonBox::Cancel), platform::CancelButtonId);
    connect(buttons, &QDialogButtonBox::accepted, this, &SpeedDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &SpeedDialog::reject);

    auto *form = new QFormLayout(this);
    form->addRow(tr("Airspeed now (knots):"), current);
    form->addRow(tr("New airspeed (knots):"), m_newSpeed);
    form->addRow(buttons);
}

void SpeedDialog::accept()
{
    // The field may have been filled from outside, past its validator.
    bool isNumber = false;
    // Text that is no number, an empty field included, leaves the speed as it was, yet the dialog
    // still closes.
    const double knots = m_newSpeed->text().trimmed().toDouble(&isNumber);
    if (isNumber)
        m_setSpeed(knots);
    QDialog::accept();
}
