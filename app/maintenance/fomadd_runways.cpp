// SPDX-License-Identifier: GPL-3.0-or-later
// The maintenance screen's runway panel: the runways of the current airport
// one at a time, and the first runway of an airport that has none.
#include "fomadd.h"

#include "kit/Controls.h"
#include "kit/MessageBox.h"
#include "kit/Twips.h"
#include "MaskedField.h"
#include "RecordChecks.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

namespace {

// Sizes here are in twips. Rows inside the panel are PanelWidth - 120 = 3156 wide from a left edge
// of 60, which leaves 60 free on each side.
const double PanelWidth = 3276;
const double PanelHeight = 2892;

struct RunwayField
{
    const char *mask;
    const char *tip;
    const char *label;
};

// A row's place in this table is its field number: 0 runway, 1 length, 2 type, 3 heading, 4 ILS.
// showrunway and cmdUpdater_Click use those numbers directly, so moving a row here without
// changing them would save values in the wrong columns.
const RunwayField RunwayFields[fomadd::RunwayFieldCount] = {
    {">AAA", "Use the format (##*)", "Runway:"},
    {"######", "Use the format (######)", "RunwayLength:"},
    {"", "Use the format (**********)", "RunwayType:"},
    {"###", "Use the format (###)", "RunwayHeading:"},
    {"###.##", "Use the format (###.##)", "RunwayILS:"},
};

// toInt gives 0 for text it cannot read, so the flag is what tells a typed 0 from a bad entry. "
// 5200 " gives 5200; empty text, "12a" or a number too large for an int gives no value.
std::optional<int> wholeNumber(const QString &text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

} // namespace

// Builds the panel hidden and with its fields disabled. Whether m_picfieldsr is enabled then
// serves as the panel's editing state, which datrunways_Move and cmdUpdater_Click both consult.
void fomadd::buildRunwayPanel()
{
    // Centres the panel in a width of 4716: (4716 - 3276) / 2 puts its left edge at 720.
    m_picrunways = placePanel(this, QStringLiteral("picrunways"), (4716 - PanelWidth) / 2, 420,
                              PanelWidth, PanelHeight);
    m_picrunways->setFrameStyle(QFrame::Panel | QFrame::Raised);
    m_picrunways->setLineWidth(2);
    m_picrunways->setAutoFillBackground(true);
    QLabel *title =
        placeLabel(m_picrunways, QStringLiteral("lblrunwaystitle"),
                   QStringLiteral("Runways Information"), 60, 60, PanelWidth - 120, 260);
    title->setAlignment(Qt::AlignCenter);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);

    m_picfieldsr =
        placePanel(m_picrunways, QStringLiteral("picfieldsr"), 60, 360, PanelWidth - 120, 1500);
    for (int i = 0; i < RunwayFieldCount; ++i) {
        const RunwayField &f = RunwayFields[i];
        // Rows are 255 high and start 290 apart. The fifth starts at 30 + 4 * 290 = 1190 and ends
        // at 1445, within the panel's 1500.
        const double top = 30 + i * 290;
        QLabel *label =
            placeLabel(m_picfieldsr, QString(), QString::fromLatin1(f.label), 60, top, 1300, 255);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        auto *field = new MaskedField(m_picfieldsr);
        field->setObjectName(indexedName("mskfieldr", i));
        field->setProperty(DesignedProperty, true);
        field->setGeometry(twipsRect(1400, top, 1600, 255));
        field->setMask(QString::fromLatin1(f.mask));
        field->setToolTip(QString::fromLatin1(f.tip));
        m_mskfieldr[static_cast<size_t>(i)] = field;
    }
    // Never shown to the user: it carries the id of the airport that the displayed runway belongs
    // to, and cmdUpdater_Click reads the id back from it when saving.
    m_lblrunwayid =
        placeLabel(m_picfieldsr, QStringLiteral("lblrunwayid"), QString(), 0, 0, 300, 240);
    m_lblrunwayid->hide();

    // The record navigator: first, previous, next and last, around its caption.
    QFrame *navigator =
        placePanel(m_picrunways, QStringLiteral("datrunways"), 60, 1920, PanelWidth - 120, 330);
    navigator->setFrameStyle(QFrame::Box | QFrame::Plain);
    const QStyle::StandardPixmap icons[] = {
        QStyle::SP_MediaSkipBackward, QStyle::SP_MediaSeekBackward, QStyle::SP_MediaSeekForward,
        QStyle::SP_MediaSkipForward};
    const char *const names[] = {"datrunwaysfirst", "datrunwaysprevious", "datrunwaysnext",
                                 "datrunwayslast"};
    const double width = 330;
    for (int i = 0; i < 4; ++i) {
        // The first two buttons sit at the left, at 15 and 345. The other two are measured from
        // the right edge, at 2481 and 2811, so the last ends at 3141, 15 short of the navigator's
        // edge.
        const double left = i < 2 ? 15 + i * width : PanelWidth - 120 - 15 - (4 - i) * width;
        QPushButton *move = placeButton(navigator, QString::fromLatin1(names[i]), QString(),
                                        QString(), left, 15, width, 300);
        move->setIcon(style()->standardIcon(icons[i]));
        // The number is captured by value, so each button keeps its own. It indexes the targets in
        // datrunways_Move, whose order must match the icons and names above.
        connect(move, &QPushButton::clicked, this, [this, i] { datrunways_Move(i); });
    }
    m_datcaption = placeLabel(navigator, QStringLiteral("datrunwayscaption"), QString(),
                              15 + 2 * width, 15, PanelWidth - 150 - 4 * width - 30, 300);
    m_datcaption->setAlignment(Qt::AlignCenter);

    struct Button
    {
        const char *name;
        const char *caption;
        const char *tip;
        double left, width;
    };
    const Button buttons[] = {
        {"cmdUpdater", "&Update", "Update this runway", 60, 1000},
        {"cmdRefreshr", "&Refresh", "Reorganise this runway set", 1110, 1000},
        {"cmdrunways(1)", "Hide Runways", "Hide the runways for this airport", 2160, 1056},
    };
    for (const Button &b : buttons)
        placeButton(m_picrunways, QString::fromLatin1(b.name), QString::fromLatin1(b.caption),
                    QString::fromLatin1(b.tip), b.left, 2380, b.width, 360);
    // The buttons are found by the names in the table above, so they must be created before these
    // connections are made.
    connect(button(QStringLiteral("cmdUpdater")), &QPushButton::clicked, this,
            &fomadd::cmdUpdater_Click);
    connect(button(QStringLiteral("cmdRefreshr")), &QPushButton::clicked, this,
            &fomadd::cmdRefreshr_Click);
    connect(button(QStringLiteral("cmdrunways(1)")), &QPushButton::clicked, this,
            [this] { cmdrunways_Click(1); });
    m_picfieldsr->setEnabled(false);
    m_picrunways->hide();
}

// Index 0 opens the panel for the current airport and index 1 closes it. An airport without
// runways goes on to the entry of its first one.
void fomadd::cmdrunways_Click(int index)
{
    if (index == 1) {
        m_picmain->setEnabled(true);
        m_picrunways->hide();
        return;
    }
    if (index != 0)
        return;
    m_picmain->setEnabled(false);
    m_picrunways->show();
    m_picrunways->raise();
    runwaylookup();
    // A failed lookup also leaves the list empty. Without this check, an airport whose runways
    // could not be read would be treated as having none.
    if (m_runwayrow < 0 && !m_store.lastError().isEmpty())
        return;
    if (!m_runways.empty())
        return;
    messagebox(this,
               QStringLiteral("As this airport has no runways yet, you must enter at least one "
                              "runway for this airport before continuing."),
               boxstyle::Information | boxstyle::OkOnly, QStringLiteral("'Navoria' - Information"));
    // A store that cannot take the runway says so now; the panel stays open to browse.
    if (!startediting())
        return;
    // The fields are cleared before the id is set, because clsfieldsr empties the id label too.
    // Row -1 tells cmdUpdater_Click that there is no stored runway to start from.
    clsfieldsr();
    m_runwayrow = -1;
    m_lblrunwayid->setText(m_lblid->text());
    m_datcaption->setText(QStringLiteral("Record: 1"));
    // Refresh and Hide stay off until cmdUpdater_Click has saved the runway and turns them on
    // again.
    button(QStringLiteral("cmdRefreshr"))->setEnabled(false);
    button(QStringLiteral("cmdrunways(1)"))->setEnabled(false);
    m_picfieldsr->setEnabled(true);
    mskfieldr(0)->setFocus();
    m_addingrunway = true;
}

// Reruns the lookup of the current location's runways and shows the first.
void fomadd::runwaylookup()
{
    // Emptied before the read, so a failure leaves no runway selected instead of those of the
    // airport shown before.
    m_runways.clear();
    m_runwayrow = -1;
    clsfieldsr();
    const auto rows = m_store.runways(m_lblid->text().toInt());
    if (!rows) {
        dataerror(m_store.lastError());
        return;
    }
    m_runways = *rows;
    if (!m_runways.empty())
        showrunway(0);
    else
        m_datcaption->setText(QStringLiteral("Record: 0"));
}

// An index outside the list is ignored and the display stays as it is. The caption counts from 1,
// so index 2 shows "Record: 3".
void fomadd::showrunway(int index)
{
    if (index < 0 || index >= static_cast<int>(m_runways.size()))
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    clsfieldsr();
    m_runwayrow = index;
    const runwayrecord &r = m_runways[static_cast<size_t>(index)].row;
    mskfieldr(0)->setText(r.runway);
    mskfieldr(1)->setText(numberText(r.runwaylength));
    mskfieldr(2)->setText(r.runwaytype);
    mskfieldr(3)->setText(numberText(r.runwayheading));
    mskfieldr(4)->setText(r.runwayils);
    m_lblrunwayid->setText(QString::number(r.LocID));
    QApplication::restoreOverrideCursor();
    m_datcaption->setText(QStringLiteral("Record: %1").arg(index + 1));
}

// Does nothing while the fields are being edited, as showing another runway would overwrite what
// was typed.
void fomadd::datrunways_Move(int button)
{
    if (m_runways.empty() || m_picfieldsr->isEnabled())
        return;
    const int last = static_cast<int>(m_runways.size()) - 1;
    // Previous and next stop at the ends: with three runways, next from index 2 gives min(2, 3) =
    // 2.
    const int targets[] = {0, std::max(0, m_runwayrow - 1), std::min(last, m_runwayrow + 1), last};
    if (button >= 0 && button < 4)
        showrunway(targets[button]);
}

// Giving each field its own mask again is the only step that touches the fields, so the clearing
// rests on what setMask does to their text.
void fomadd::clsfieldsr()
{
    for (MaskedField *field : m_mskfieldr)
        field->setMask(field->mask());
    m_lblrunwayid->clear();
}

// Checks the fields, builds the record, saves it and only then changes the panel's state. When a
// value is refused or the store reports an error, the method returns early and the typed values
// remain for another try.
void fomadd::cmdUpdater_Click()
{
    // Fields 0 to 3 must hold something; field 4, the ILS, may stay empty.
    for (int i = 0; i < 4; ++i) {
        if (mskfieldr(i)->text().trimmed().isEmpty()) {
            messagebox(this,
                       QStringLiteral("This error has occurred because one or more of the top "
                                      "three fields are empty.\n\nPlease be sure to enter values "
                                      "in all three top fields before updating a record."),
                       boxstyle::Critical | boxstyle::OkOnly,
                       QStringLiteral("'Navoria' - Error Occurred"));
            return;
        }
    }
    if (!m_picfieldsr->isEnabled() && !startediting())
        return;
    StoredRunway runway;
    // Starting from the stored runway keeps the values this panel does not show, such as its
    // position, when the edited fields are written back.
    if (m_runwayrow >= 0) {
        runway = m_runways[static_cast<size_t>(m_runwayrow)];
    } else if (m_record) {
        // A runway entered here has no surveyed position: it takes the airport's,
        // so placing the aircraft on it or viewing it lands at the airport.
        MaintenanceStore::placeAt(runway.row, *m_record);
    }
    runway.row.LocID = m_lblrunwayid->text().toInt();
    runway.row.runway = mskfieldr(0)->text().toUpper();
    runway.row.runwaylength = wholeNumber(mskfieldr(1)->text());
    runway.row.runwaytype = mskfieldr(2)->text();
    runway.row.runwayheading = wholeNumber(mskfieldr(3)->text());
    runway.row.runwayils = mskfieldr(4)->text();
    // Must come before the ILS is converted below, because that result is dereferenced without a
    // check of its own.
    if (const auto fault = runwayFault(runway.row)) {
        reportinfo(*fault);
        return;
    }
    // Stored as the search for runways with an ILS compares it.
    runway.row.runwayils = *storedFrequency(runway.row.runwayils, IlsDecimals);
    switch (m_store.saveRunway(runway)) {
    case MaintenanceStore::SaveOutcome::Saved:
        break;
    case MaintenanceStore::SaveOutcome::Vanished:
        recordvanished();
        return;
    default:
        dataerror(m_store.lastError());
        return;
    }
    // Shows the ILS as it was stored: "110.3" typed in becomes "110.30".
    mskfieldr(4)->setText(runway.row.runwayils);
    button(QStringLiteral("cmdRefreshr"))->setEnabled(true);
    button(QStringLiteral("cmdrunways(1)"))->setEnabled(true);
    m_picfieldsr->setEnabled(false);
    m_maintchanged = true;
    m_changed.locids.insert(runway.row.LocID);
    // A new runway has no entry in m_runways, so the list is read again. An edited one replaces
    // its own entry, which keeps the navigator at the same record.
    if (m_addingrunway)
        runwaylookup();
    else if (m_runwayrow >= 0)
        m_runways[static_cast<size_t>(m_runwayrow)] = runway;
}

void fomadd::cmdRefreshr_Click()
{
    runwaylookup();
}
