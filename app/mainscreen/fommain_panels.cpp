// SPDX-License-Identifier: GPL-3.0-or-later
// The departure and destination panels: choosing a place, runway and mode,
// manual entry, and handing a found place to the destination.
#include "fommain.h"

#include "kit/Controls.h"
#include "kit/MessageBox.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalBlocker>

namespace {

// Keeps the two panels' lists, labels and elevations in step with the store. A choice flows
// downwards: an area fills the place list, a place fills the panel through fillPanel, and
// listRunways then selects the first runway, whose handler adds that runway's details. Both ends
// share these routines through the RouteEnd argument; the destination is also filtered by criteria
// and repeated on the strip. updatedetails reads the labels back, so it has to run after they are
// filled.
const QString DepartureHeader = QStringLiteral("DEPARTURE");

} // namespace

// The list handlers need a chosen entry, so the index is checked first: a combo box also signals
// -1 when it loses its selection.
void fommain::connectPanel(RouteEnd end)
{
    const RoutePanel &p = m_panels[end];
    connect(p.cboareas, &QComboBox::currentIndexChanged, this, [this, end](int index) {
        if (index >= 0)
            cboareas_Click(end);
    });
    connect(p.cbolocations, &QComboBox::currentIndexChanged, this, [this, end](int index) {
        if (index >= 0)
            cbolocations_Click(end);
    });
    connect(p.cborunways, &QComboBox::currentIndexChanged, this, [this, end](int index) {
        if (index >= 0)
            cborunways_Click(end);
    });
    connect(p.ribposition, &QPushButton::toggled, this, [this, end] { ribposition_Click(end); });
    connect(p.cmdnorthsouth, &QPushButton::clicked, this,
            [this, end] { cmdnorthsouth_Click(end); });
    connect(p.cmdwesteast, &QPushButton::clicked, this, [this, end] { cmdwesteast_Click(end); });
    // Switching modes toggles both radio buttons, one off and one on; the check lets just the
    // newly chosen mode's handler run.
    connect(p.optmanlocation, &QRadioButton::toggled, this, [this, end](bool on) {
        if (on)
            optmanlocation_Click(end);
    });
    connect(p.optdatalocation, &QRadioButton::toggled, this, [this, end](bool on) {
        if (on)
            optdatalocation_Click(end);
    });
    for (const RoutePanel::ManualField &pair : p.manualFields()) {
        // The lambda takes a copy of the pointer, because pair refers to a list element that is
        // gone once the loop ends.
        QLabel *field = pair.field;
        connect(pair.bar, &QScrollBar::valueChanged, this,
                [field](int value) { field->setText(QString::number(value)); });
    }
}

// A combo box signals a change of index, not a repeated choice. Asking for entry 0 while entry 0
// is already current would therefore do nothing, so in that case the handler is called directly.
// The direct call has no check for a negative index.
void fommain::selectEntry(QComboBox *list, int index)
{
    if (list->currentIndex() != index) {
        list->setCurrentIndex(index); // runs the handler through currentIndexChanged
        return;
    }
    // The list is recognised by its address; one that belongs to neither panel runs no handler.
    for (const RouteEnd end : {Departure, Destination}) {
        const RoutePanel &p = m_panels[end];
        if (list == p.cboareas)
            cboareas_Click(end);
        else if (list == p.cbolocations)
            cbolocations_Click(end);
        else if (list == p.cborunways)
            cborunways_Click(end);
    }
}

// Compares before writing, so a refill with the same hemisphere keeps the course and distance,
// while a change from north to south blanks both.
void fommain::setLetter(QLabel *label, const QString &letter)
{
    if (label->text() == letter)
        return;
    label->setText(letter);
    // The shown course no longer fits the position.
    m_lblcourse->clear();
    m_lbldist->clear();
}

// Ignores the destination, whose caption stays as built, so callers may pass either end.
void fommain::setHeader(RouteEnd end, const QString &text)
{
    if (end == Departure)
        m_panels[end].header->setText(text);
}

// Empties the labels back to north, west and zeros. The lists, the caption and routelocid are left
// as they are, so a caller that changes the place has to deal with those itself.
void fommain::clearPanel(RouteEnd end)
{
    const RoutePanel &p = m_panels[end];
    setLetter(p.lblnorthsouth, hemisphere::North);
    setLetter(p.lblwesteast, hemisphere::West);
    for (QLabel *degrees : {p.lblnorthsouthd, p.lblwesteastd})
        degrees->setText(QStringLiteral("000"));
    for (QLabel *part : {p.lblnorthsouthm, p.lblnorthsouths, p.lblwesteastm, p.lblwesteasts})
        part->setText(QStringLiteral("00"));
    for (QLabel *detail : {p.lblairportvor, p.lblrunwaytype, p.lblrunwaylength, p.lblrunwayhead,
                           p.lblrunwayils, p.lblcontrol, p.lblrunwayelev, p.lblfuel})
        detail->clear();
    p.lblposition->setText(noPositionText());
    p.ribposition->hide();
    // No value means the elevation is unknown, which stays distinct from a place at 0 feet.
    m_fieldelevation[end].reset();
}

// Numbers are written without padding: 5 minutes appear as "5", whereas a cleared panel shows
// "00".
void fommain::showCoordinate(QLabel *letter, QLabel *degrees, QLabel *minutes, QLabel *hundredths,
                             const MinuteCoordinate &value)
{
    setLetter(letter, value.letter);
    degrees->setText(QString::number(value.degrees));
    minutes->setText(QString::number(value.minutes));
    hundredths->setText(QString::number(value.hundredths));
}

// The elevation is kept twice, as label text and as a number in m_fieldelevation, so that a later
// change to the label does not lose the place's own figure.
void fommain::showPosition(RouteEnd end, const MinuteCoordinate &latitude,
                           const MinuteCoordinate &longitude, const std::optional<int> &elevation)
{
    const RoutePanel &p = m_panels[end];
    showCoordinate(p.lblnorthsouth, p.lblnorthsouthd, p.lblnorthsouthm, p.lblnorthsouths, latitude);
    showCoordinate(p.lblwesteast, p.lblwesteastd, p.lblwesteastm, p.lblwesteasts, longitude);
    p.lblrunwayelev->setText(numberText(elevation));
    m_fieldelevation[end] = elevation;
}

// Clears first, so nothing of the former place survives where the new row has less to show. The
// airport's position goes in before the runways are listed; if ribposition is checked, selecting
// the first runway then replaces it with that runway's position and caption.
void fommain::fillPanel(RouteEnd end, const locationrecord &row)
{
    const RoutePanel &p = m_panels[end];
    clearPanel(end);
    p.lblposition->setText(QStringLiteral("Airport's latitude/longitude"));
    p.ribposition->show();
    showPosition(end, row.latitude, row.longitude, row.elevation);
    // A place that is no airport stops here, with its position shown and the airport frame hidden.
    if (!row.isairport) {
        p.frmairport->hide();
        p.ribposition->hide();
        p.lblposition->setText(QStringLiteral("Non-airport's latitude/longitude"));
        return;
    }
    p.frmairport->show();
    p.lblairportvor->setText(row.airportvorndb);
    p.lblcontrol->setText(row.controltower);
    p.lblfuel->setText(row.hasfuel ? QStringLiteral("Yep") : QStringLiteral("Nop"));
    // Set before listRunways, because cborunways_Click falls back on this id when the panel's
    // lists do not name a place in the store.
    routelocid[end] = row.locid;
    listRunways(end, row.locid);
}

// Fills the runway list and chooses its first entry, which runs cborunways_Click for the details.
// With no runways the labels stay as fillPanel cleared them.
void fommain::listRunways(RouteEnd end, int locid)
{
    const RoutePanel &p = m_panels[end];
    // The limit applies to the destination alone; the departure is offered every runway the store
    // returns for the place.
    const bool limited = end == Destination && runwaylimit;
    const QStringList runways =
        m_datlocations.runwaysOfLocation(locid, limited ? runwaycriteria : SqlCondition{});
    fillSorted(p.cborunways, runways);
    if (end == Destination && m_strip.display)
        m_strip.display->listRunways(runways);
    if (p.cborunways->count() == 0)
        return;
    // Goes through selectEntry so the handler runs even if filling the list has already left it at
    // entry 0.
    selectEntry(p.cborunways, 0);
    if (end == Destination && m_strip.display)
        m_strip.display->chooseRunway(0);
}

// Refills the places of the chosen area and clears the panel, as no place is chosen yet. The
// departure's places are read with an empty condition, the destination's with destcriteria.
void fommain::cboareas_Click(RouteEnd end)
{
    const RoutePanel &p = m_panels[end];
    fillSorted(p.cborunways, {});
    const QString area = p.cboareas->currentText();
    if (end == Departure) {
        fillSorted(p.cbolocations, m_datlocations.flyableNamesInArea(area, {}));
        clsfromdetails();
        setHeader(Departure, DepartureHeader);
        return;
    }
    fillSorted(p.cbolocations, m_datlocations.flyableNamesInArea(area, destcriteria));
    clstodetails();
    if (m_strip.display)
        m_strip.display->listRunways({});
    updatedetails();
    // An area with nothing that meets the criteria leaves the destination list.
    if (!area.isEmpty() && p.cbolocations->count() == 0 && !nearestpending) {
        // Removing the current entry makes the combo box move to a neighbour and signal it.
        // Unblocked, that would run this handler for an area nobody chose, and might remove that
        // one as well.
        const QSignalBlocker quiet(p.cboareas);
        p.cboareas->removeItem(p.cboareas->currentIndex());
        p.cboareas->setCurrentIndex(-1);
    }
}

void fommain::cbolocations_Click(RouteEnd end)
{
    const RoutePanel &p = m_panels[end];
    // Emptied before the lookup, so a place that is not found leaves no runways of the former one
    // behind.
    fillSorted(p.cborunways, {});
    if (m_strip.display)
        m_strip.display->listRunways({});
    const auto row = m_datlocations.locationByAreaAndName(p.cboareas->currentText(),
                                                          p.cbolocations->currentText());
    // The lists only offer what the store holds; a row gone since (the store
    // edited elsewhere) leaves the panel cleared rather than half filled.
    if (!row) {
        clearPanel(end);
        return;
    }
    fillPanel(end, *row);
    if (end == Departure)
        setHeader(Departure, DepartureHeader);
    else
        updatedetails();
}

// Shows the chosen runway's details, and its position too if ribposition is checked; otherwise the
// airport's position stays.
void fommain::cborunways_Click(RouteEnd end)
{
    const RoutePanel &p = m_panels[end];
    // The id is looked up again by name; when the names match nothing, the one already in
    // routelocid is used.
    if (const auto id = m_datlocations.locationIdByAreaAndName(p.cboareas->currentText(),
                                                               p.cbolocations->currentText()))
        routelocid[end] = *id;
    const auto runway =
        m_datlocations.runwayByLocationAndDesignator(routelocid[end], p.cborunways->currentText());
    for (QLabel *detail : {p.lblrunwaytype, p.lblrunwaylength, p.lblrunwayhead, p.lblrunwayils})
        detail->clear();
    if (runway) {
        if (p.ribposition->isChecked()) {
            p.lblposition->setText(QStringLiteral("latitude/longitude of Runway ") +
                                   runway->runway);
            showPosition(end, runway->latitude, runway->longitude, runway->elevation);
        }
        p.lblrunwaytype->setText(runway->runwaytype);
        p.lblrunwaylength->setText(numberText(runway->runwaylength));
        p.lblrunwayhead->setText(numberText(runway->runwayheading));
        p.lblrunwayils->setText(runway->runwayils);
    }
    // Runs for both ends, but updatedetails reads the destination panel, so a departure runway
    // sends the strip the destination's own texts again.
    updatedetails();
}

// Runs on both changes of the button: checked shows the position of the runway in the list,
// unchecked goes back to the airport's own, read from the store by id.
void fommain::ribposition_Click(RouteEnd end)
{
    const RoutePanel &p = m_panels[end];
    if (const auto id = m_datlocations.locationIdByAreaAndName(p.cboareas->currentText(),
                                                               p.cbolocations->currentText()))
        routelocid[end] = *id;
    if (p.ribposition->isChecked()) {
        p.lblposition->setText(QStringLiteral("latitude/longitude of Runway ") +
                               p.cborunways->currentText());
        if (const auto runway = m_datlocations.runwayByLocationAndDesignator(
                routelocid[end], p.cborunways->currentText()))
            showPosition(end, runway->latitude, runway->longitude, runway->elevation);
        return;
    }
    p.lblposition->setText(QStringLiteral("Airport's latitude/longitude"));
    if (const auto row = m_datlocations.locationById(routelocid[end]))
        showPosition(end, row->latitude, row->longitude, row->elevation);
}

// Just records the choice; listRunways reads it the next time the destination is filled.
void fommain::ribrunwaylimit_Click()
{
    runwaylimit = m_ribrunwaylimit->isChecked();
}

// The new letter differs from the shown one, so setLetter also blanks the course and distance.
void fommain::cmdnorthsouth_Click(RouteEnd end)
{
    QLabel *letter = m_panels[end].lblnorthsouth;
    setLetter(letter, letter->text() == hemisphere::North ? hemisphere::South : hemisphere::North);
}

void fommain::cmdwesteast_Click(RouteEnd end)
{
    QLabel *letter = m_panels[end].lblwesteast;
    setLetter(letter, letter->text() == hemisphere::West ? hemisphere::East : hemisphere::West);
}

// Moves the bars to match the fields without letting them write back. Unblocked, a bar going from
// 45 to 0 for a field showing "000" would rewrite the field as "0", and a value beyond the bar's
// range would come back clamped. Text that is no number counts as 0.
void fommain::setBarsFromFields(RouteEnd end)
{
    for (const RoutePanel::ManualField &pair : m_panels[end].manualFields()) {
        const QSignalBlocker quiet(pair.bar);
        pair.bar->setValue(pair.field->text().toInt());
    }
}

void fommain::optmanlocation_Click(RouteEnd end)
{
    const RoutePanel &p = m_panels[end];
    p.frmairport->hide();
    p.piclocation->hide();
    p.piclonglat->setEnabled(true);
    // Manual entry starts from the position already shown, so moving one bar changes that part and
    // leaves the rest.
    setBarsFromFields(end);
    p.lblposition->setText(QStringLiteral("Manual latitude/longitude"));
    p.ribposition->hide();
    if (end == Departure) {
        setHeader(Departure, QStringLiteral("DEPARTURE - (EN ROUTE)"));
        return;
    }
    // The search stays disabled until optdatalocation_Click enables it again.
    m_cmdfind->setEnabled(false);
    if (m_strip.display)
        m_strip.display->showManualDestination(
            QStringLiteral("Destination is currently in manual mode"));
}

void fommain::optdatalocation_Click(RouteEnd end)
{
    const RoutePanel &p = m_panels[end];
    // Shown before the refill, since fillPanel hides the frame again for a place that is no
    // airport.
    p.frmairport->show();
    p.piclocation->show();
    p.piclonglat->setEnabled(false);
    // With a place still chosen, the store's values replace whatever was entered by hand. With
    // none, the manual figures stay in the fields until a place is picked.
    if (!p.cbolocations->currentText().isEmpty()) {
        if (const auto row = m_datlocations.locationByAreaAndName(p.cboareas->currentText(),
                                                                  p.cbolocations->currentText())) {
            fillPanel(end, *row);
            if (end == Departure)
                setHeader(Departure, DepartureHeader);
            else
                updatedetails();
            // Comes after the refill, which may have ended on a runway's position, so the bars
            // match what the fields finally show.
            setBarsFromFields(end);
        }
    }
    if (end == Destination)
        m_cmdfind->setEnabled(true);
}

// Chooses a found place as the destination. One that meets destcriteria is selected straight away;
// otherwise the user is asked, and any answer but Yes leaves the panel alone. The answer is kept
// in lastanswer, so No and Cancel can still be told apart afterwards.
void fommain::makedest(const QString &area, const QString &name, const QString &question)
{
    if (area.isEmpty() || name.isEmpty())
        return;
    const RoutePanel &p = m_panels[Destination];
    if (m_datlocations.flyableLocationCheck(area, name, destcriteria)) {
        // Data mode comes first, because its handler refills the panel from the place still in the
        // lists and would otherwise run over the new choice.
        p.optdatalocation->setChecked(true);
        // Selecting the area refills the place list, so the name can be looked up only afterwards.
        if (const int at = findExact(p.cboareas, area); at >= 0)
            selectEntry(p.cboareas, at);
        if (const int at = findExact(p.cbolocations, name); at >= 0)
            selectEntry(p.cbolocations, at);
    } else if ((lastanswer = messagebox(this, question, boxstyle::YesNoCancel | boxstyle::Question,
                                        QStringLiteral("'Navoria' - Outside current criteria"))) ==
               boxanswer::Yes) {
        p.optdatalocation->setChecked(true);
        // Set before the area is selected: cboareas_Click would otherwise drop an area that has no
        // place within the criteria.
        nearestpending = true;
        // Places left out by the criteria are added so they can be chosen.
        if (findExact(p.cboareas, area) < 0)
            addSorted(p.cboareas, area);
        selectEntry(p.cboareas, findExact(p.cboareas, area));
        // Checked after the area is selected, as that refill would wipe out a name added earlier.
        if (findExact(p.cbolocations, name) < 0)
            addSorted(p.cbolocations, name);
        selectEntry(p.cbolocations, findExact(p.cbolocations, name));
    }
    // Cleared whatever the answer was, so later area choices drop empty areas again.
    nearestpending = false;
}

// The steps depend on each other: the area's selection fills the list the name is sought in. A
// false result may therefore leave data mode on and the new area selected, with no place chosen.
bool fommain::makedeparture(const QString &area, const QString &name)
{
    const RoutePanel &p = m_panels[Departure];
    p.optdatalocation->setChecked(true);
    const int areaAt = findExact(p.cboareas, area);
    if (areaAt < 0)
        return false;
    selectEntry(p.cboareas, areaAt);
    const int nameAt = findExact(p.cbolocations, name);
    if (nameAt < 0)
        return false;
    selectEntry(p.cbolocations, nameAt);
    return true;
}

// Builds the strip's texts from the destination panel's labels, not from the store, so the strip
// repeats what the screen shows. An elevation label of 118 becomes "118 Feet above sea level".
void fommain::updatedetails()
{
    if (!m_strip.display)
        return;
    const RoutePanel &p = m_panels[Destination];
    DestinationTexts shown;
    shown.area = p.cboareas->currentText();
    shown.name = p.cbolocations->currentText();
    shown.height = p.lblrunwayelev->text() + QStringLiteral(" Feet above sea level");
    // This is -1 when no runway is chosen.
    shown.runway = p.cborunways->currentIndex();
    shown.runwayheading = p.lblrunwayhead->text();
    shown.runwayils = p.lblrunwayils->text();
    shown.runwaytype = p.lblrunwaytype->text();
    shown.controltower = p.lblcontrol->text();
    m_strip.display->showDestination(shown);
}
