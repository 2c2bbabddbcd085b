// SPDX-License-Identifier: GPL-3.0-or-later
// The maintenance screen's location list: the fields bound to the current
// record, record moves, and adding, editing, saving, deleting and refreshing.
#include "fomadd.h"

#include "kit/Controls.h"
#include "kit/MessageBox.h"
#include "MaskedField.h"
#include "RecordChecks.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>

#include <algorithm>

namespace {

const QColor EditColour(0xF0, 0x40, 0x63);
const QColor LightGreen(0x80, 0xFF, 0x80);
const int RequiredFields = 10; // mskfield(0) to mskfield(9), the yellow ones

std::optional<int> wholeNumber(const QString &text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

} // namespace

// A name is "[Sub Area] Location Name": it opens with "[" and holds "] " after
// that first character ("[] Heathfield" passes).
bool hassubarea(const QString &name)
{
    return name.startsWith(QLatin1Char('[')) && name.indexOf(QStringLiteral("] "), 1) >= 1;
}

void fomadd::openlist(bool activeOnly)
{
    m_listActiveOnly = activeOnly;
    const auto ids = m_store.locationIds(activeOnly);
    if (!ids)
        dataerror(m_store.lastError());
    m_ids = ids.value_or(QList<int>{});
    const QSignalBlocker quiet(m_scrlocation);
    m_scrlocation->setRange(1, std::max(1, recordCount()));
}

void fomadd::scrlocation_Change(int value)
{
    showrecord(value);
}

// Makes record number (from 1) current; the bar follows without a second move.
void fomadd::showrecord(int number)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    clsfields();
    m_record.reset();
    m_current = -1;
    if (number >= 1 && number <= recordCount()) {
        m_current = number - 1;
        m_record = m_store.location(m_ids.at(m_current));
        if (!m_record && !m_store.lastError().isEmpty())
            dataerror(m_store.lastError());
    }
    if (m_scrlocation->value() != number) {
        const QSignalBlocker quiet(m_scrlocation);
        m_scrlocation->setValue(number);
    }
    if (m_record)
        fillfields(*m_record);
    chkairport_Change();
    QApplication::restoreOverrideCursor();
    m_lbllocpos->setText(
        QStringLiteral("Location number: %1 out of: %2").arg(m_current + 1).arg(recordCount()));
}

void fomadd::clsfields()
{
    for (MaskedField *field : m_mskfield) {
        if (field)
            field->setMask(field->mask());
    }
    m_lblid->clear();
}

void fomadd::fillfields(const locationrecord &row)
{
    const auto setCoordinate = [this](int first, const MinuteCoordinate &c) {
        mskfield(first)->setText(c.letter);
        mskfield(first + 1)->setText(QString::number(c.degrees));
        mskfield(first + 2)->setText(QString::number(c.minutes));
        mskfield(first + 3)->setText(QString::number(c.hundredths));
    };
    mskfield(0)->setText(row.area);
    mskfield(1)->setText(row.Name);
    setCoordinate(2, row.latitude);
    setCoordinate(6, row.longitude);
    mskfield(13)->setText(row.controltower);
    mskfield(15)->setText(numberText(row.elevation));
    m_chkairport->setChecked(row.isairport);
    m_chkfuel->setChecked(row.hasfuel);
    m_chkactive->setChecked(row.active);
    m_lblid->setText(QString::number(row.locid));
}

locationrecord fomadd::readfields() const
{
    locationrecord row = m_addinglocation || !m_record ? locationrecord{} : *m_record;
    const auto coordinate = [this](int first) {
        return MinuteCoordinate::fromTexts(mskfield(first)->text().trimmed(),
                                           mskfield(first + 1)->text(), mskfield(first + 2)->text(),
                                           mskfield(first + 3)->text());
    };
    row.locid = m_lblid->text().toInt();
    row.area = mskfield(0)->text();
    row.Name = mskfield(1)->text();
    row.latitude = coordinate(2);
    row.longitude = coordinate(6);
    row.controltower = mskfield(13)->text();
    row.elevation = wholeNumber(mskfield(15)->text());
    row.isairport = m_chkairport->isChecked();
    row.hasfuel = m_chkfuel->isChecked();
    row.active = m_chkactive->isChecked();
    return row;
}

// Only non-airports can be edited here; an airport offers its runways instead.
void fomadd::chkairport_Change()
{
    const bool airport = m_chkairport->isChecked();
    button(QStringLiteral("cmdrunways(0)"))->setEnabled(airport && !m_picfields->isEnabled());
    m_chkfuel->setVisible(airport);
    m_lblfuel->setVisible(airport);
    mskfield(13)->setVisible(airport);
    m_fieldlabel[13]->setVisible(airport);
    button(QStringLiteral("cmdloctype(1)"))->setVisible(!airport);
}

void fomadd::fillcurrareas()
{
    // A failure here leaves the list as it was: it only offers choices.
    if (const auto areas = m_store.activeAreas())
        fillSorted(m_cbocurrareas, *areas);
    m_cbocurrareas->clearEditText();
}

void fomadd::cbocurrareas_Click(int index)
{
    if (index < 0)
        return;
    mskfield(0)->setText(m_cbocurrareas->itemText(index));
    m_cbocurrareas->clearEditText();
    mskfield(1)->setFocus();
}

// Browsing: the fields are shown only and every button works. Adding or
// editing: the fields are live and only Update (or Hide Me) leaves.
void fomadd::setbrowsing(bool browsing)
{
    m_picfields->setEnabled(!browsing);
    for (const char *name : {"cmdAdd", "cmdDelete", "cmdRefresh", "cmdback"})
        button(QString::fromLatin1(name))->setEnabled(browsing);
    m_scrlocation->setEnabled(browsing);
    QPushButton *edit = button(QStringLiteral("cmdloctype(1)"));
    QPalette colours = edit->palette();
    colours.setColor(QPalette::Button, browsing ? EditColour : LightGreen);
    edit->setPalette(colours);
    if (!browsing)
        button(QStringLiteral("cmdrunways(0)"))->setEnabled(false);
}

// Editing starts only on a store that can take the result, so the user is not
// left with typed fields that cannot be saved.
bool fomadd::startediting()
{
    QString reason;
    if (m_store.checkWritable(&reason))
        return true;
    messagebox(this, reason, boxstyle::Critical | boxstyle::OkOnly,
               QStringLiteral("'Navoria' - Error Occurred"));
    return false;
}

void fomadd::cmdAdd_Click()
{
    if (!startediting())
        return;
    clsfields();
    m_record.reset();
    ++m_highestlocid;
    m_lblid->setText(QString::number(m_highestlocid));
    m_chkairport->setChecked(false);
    m_chkfuel->setChecked(false);
    m_chkactive->setChecked(true);
    setbrowsing(false);
    m_addinglocation = true;
    chkairport_Change();
}

void fomadd::cmdloctype_Click()
{
    if (!m_picfields->isEnabled() && !startediting())
        return;
    setbrowsing(false);
}

void fomadd::cmdUpdate_Click()
{
    for (int i = 0; i < RequiredFields; ++i) {
        if (mskfield(i)->text().trimmed().isEmpty()) {
            reportinfo(QStringLiteral("This error has occurred because one or more of the yellow "
                                      "fields are empty.\n\nPlease be sure to enter values in all "
                                      "yellow fields before updating a record."));
            return;
        }
    }
    if (!hassubarea(mskfield(1)->text())) {
        reportinfo(QStringLiteral(
            "The (Name) part of this location is not in the correct format.  Please make sure it "
            "has a 'Sub Area' section to it and a 'Location' section to it as illistrated "
            "below.\n\n[Sub Area] Location Name"));
        return;
    }
    locationrecord row = readfields();
    if (const auto fault = locationFault(row)) {
        reportinfo(*fault);
        return;
    }
    row.controltower = *storedFrequency(row.controltower, TowerDecimals);
    // Update while browsing rewrites the shown record: a store that cannot take
    // it is named now rather than failing in the write.
    if (!m_picfields->isEnabled() && !startediting())
        return;
    switch (m_store.saveLocation(row, m_addinglocation)) {
    case MaintenanceStore::SaveOutcome::AirportWithoutRunways:
        reportinfo(QStringLiteral("You have ticked the box indicating that this new location is an "
                                  "airport.\n\nDue to this, you must add at least one runway to "
                                  "this location before updating."));
        return;
    case MaintenanceStore::SaveOutcome::NameTaken:
        reportinfo(QStringLiteral("Another location is already called \"%1\" in the area \"%2\"."
                                  "\n\nPlease give this location a name of its own.")
                       .arg(row.Name, row.area));
        return;
    case MaintenanceStore::SaveOutcome::Vanished:
        recordvanished();
        return;
    case MaintenanceStore::SaveOutcome::Failed:
        // The screen stays as it is, so the user can correct and try again.
        dataerror(m_store.lastError());
        return;
    case MaintenanceStore::SaveOutcome::Saved:
        break;
    }
    setbrowsing(true);
    m_maintchanged = true;
    m_changed.locids.insert(row.locid);
    if (m_addinglocation) {
        // Another copy of the program may have added places meanwhile: the
        // store handed out the id.
        m_highestlocid = std::max(m_highestlocid, row.locid);
        m_addinglocation = false;
        openlist(true);
        fillcurrareas();
        showrecord(1);
        return;
    }
    showrecord(m_current + 1);
}

// The record being edited was deleted behind the screen's back (by another
// program on the same file): say so, and browse the list as it now stands.
void fomadd::recordvanished()
{
    reportinfo(QStringLiteral("This location is no longer in the database: it has been deleted "
                              "since it was shown, by another program working on the same file."
                              "\n\nYour changes to it have not been saved."));
    m_addingrunway = false;
    m_picfieldsr->setEnabled(false);
    button(QStringLiteral("cmdRefreshr"))->setEnabled(true);
    button(QStringLiteral("cmdrunways(1)"))->setEnabled(true);
    cmdrunways_Click(1);
    setbrowsing(true);
    m_maintchanged = true;
    const int position = m_current;
    openlist(m_listActiveOnly);
    showrecord(std::clamp(position + 1, 1, std::max(1, recordCount())));
}

void fomadd::cmdDelete_Click()
{
    // A store that cannot be changed says so before the user is asked to confirm.
    if (m_current < 0 || !startediting())
        return;
    // The delete cannot be undone: No is the answer Enter gives.
    const int answer = messagebox(
        this,
        QStringLiteral(
            "Are you sure you want to delete this location from the database completely!!"),
        boxstyle::Question | boxstyle::YesNo | boxstyle::SecondDefault,
        QStringLiteral("'Navoria' - Confirmation"));
    if (answer != boxanswer::Yes)
        return;
    if (recordCount() <= 1) {
        messagebox(this, QStringLiteral("Can't delete last record in the database!!"),
                   boxstyle::Critical | boxstyle::OkOnly,
                   QStringLiteral("'Navoria' - Error Occurred"));
        return;
    }
    const int position = m_current;
    const int locid = m_ids.at(position);
    if (!m_store.deleteLocation(locid)) {
        dataerror(m_store.lastError());
        return;
    }
    m_maintchanged = true;
    m_changed.locids.insert(locid);
    clsfieldsr();
    openlist(false);
    showrecord(position < recordCount() ? position + 1 : 1);
}

void fomadd::cmdRefresh_Click()
{
    openlist(m_listActiveOnly);
    showrecord(1);
}
