// SPDX-License-Identifier: GPL-3.0-or-later
#include "CriteriaPanel.h"

#include "glidepane/Glidepane.h"
#include "kit/Controls.h"
#include "kit/MessageBox.h"
#include "kit/Twips.h"
#include "NearestPanel.h"
#include "SearchControls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>

namespace {

// Puts up the panel of search criteria over the main screen and turns its ticks into the places
// the destination lists offer. The destination's Find button opens it: a left click waits for
// Accept, a right click searches at once with the ticks as they stand. A search reads the controls
// into a CriteriaChoice, stores the composed conditions and the prior destination in the state
// shared with the main screen, refills the lists, and then either puts the prior destination back
// or hands candidates to the nearest panel. While the panel is open, picmain is disabled.
const QColor PanelGrey(0x80, 0x80, 0x80);
const QColor StripCyan(0x00, 0xFF, 0xFF);

} // namespace

// The parent is read from view before view is moved into m_view, because a base class is
// initialised ahead of the members. build() needs m_view.screen, so it runs in the body.
CriteriaPanel::CriteriaPanel(SearchView view, NearestPanel &nearest)
    : QObject(view.screen)
    , m_view(std::move(view))
    , m_nearest(nearest)
{
    build();
    // A push button emits clicked for the left button and the keyboard but not for the right
    // button, so right clicks have to be caught in eventFilter.
    m_view.cmdfind->installEventFilter(this);
    connect(m_view.cmdfind, &QPushButton::clicked, this,
            [this] { cmdfind_MouseUp(Qt::LeftButton); });
}

void CriteriaPanel::build()
{
    QFrame *panel = placePanel(m_view.screen, QStringLiteral("piccriteria"), 1014, 504, 4668, 4332);
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    setBackColour(panel, PanelGrey);
    m_piccriteria = panel;
    placeHeading(panel, QStringLiteral("sspcopymove"),
                 QStringLiteral("Select destination locations criteria"), 60, 60, 4548, 330);

    const char *const kinds[] = {"Airports", "Non-Airports", "Both"};
    for (int i = 0; i < 3; ++i) {
        // The lefts come to 150, 1650 and 3150, and a width of 1440 leaves a gap of 60 between
        // neighbours.
        m_optselect[static_cast<size_t>(i)] =
            placeOption(panel, indexedName("optselect", i), QString::fromLatin1(kinds[i]),
                        150 + 1500 * i, 480, 1440, 300);
        // A change of choice toggles two buttons, one off and one on; acting only on the one going
        // on runs optselect_Click once.
        connect(m_optselect[static_cast<size_t>(i)], &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                optselect_Click();
        });
    }

    placeHeading(panel, indexedName("SSPanel3", 1), QStringLiteral("Additional criteria"), 60, 870,
                 4548, 300);
    // The index is the box's identity, not its order on the panel: chkwhere_Click and choice()
    // pick boxes by the same numbers, so renumbering one here means changing both.
    const auto check = [this](QWidget *parent, int index, const char *caption, double left,
                              double top, double width) {
        QCheckBox *box = placeCheck(parent, indexedName("chkwhere", index),
                                    QString::fromLatin1(caption), left, top, width, 300);
        m_chkwhere[static_cast<size_t>(index)] = box;
        connect(box, &QCheckBox::toggled, this, [this, index] { chkwhere_Click(index); });
        return box;
    };
    check(panel, 4, "Nearest to current location", 150, 1260, 4000);
    m_picwheregrp = placePanel(panel, indexedName("picwheregrp", 1), 150, 1600, 4400, 360);
    check(m_picwheregrp, 7, "Location is in:-", 0, 30, 1600);
    m_cboairportarea =
        placeList(m_picwheregrp, QStringLiteral("cboairportarea"), QString(), 1650, 0, 2700, 330);
    m_cboairportarea->hide();
    m_picwheregrp->hide();

    m_picwhere =
        placeGroup(panel, indexedName("picwhere", 0),
                   QStringLiteral(" Additional criteria for airports"), 60, 2040, 4548, 1380);
    check(m_picwhere, 1, "Has at least one ILS", 120, 330, 2100);
    check(m_picwhere, 2, "Has a control tower", 120, 690, 2100);
    check(m_picwhere, 0, "Has refueling capabilities", 2300, 330, 2200);
    check(m_picwhere, 6, "Runway type is", 2300, 690, 2200);
    m_cborunwaytypes =
        placeList(m_picwhere, QStringLiteral("cborunwaytypes"), QString(), 2300, 1000, 2100, 330);
    fillSorted(m_cborunwaytypes,
               {QStringLiteral("Asphalt"), QStringLiteral("Concrete"), QStringLiteral("Dirt"),
                QStringLiteral("Grass"), QStringLiteral("Mud")});
    // Starts with an entry chosen, so that ticking "Runway type is" has a type to go with it at
    // once.
    m_cborunwaytypes->setCurrentIndex(0);
    m_cborunwaytypes->hide();
    // This fires optselect_Click, which uses m_picwhere, so it must come after that group is
    // built.
    m_optselect[0]->setChecked(true);

    m_picprgareas = buildStrip(panel, "picprgareas", QStringLiteral("Processing requested data"));
    m_prgareas = new QProgressBar(m_picprgareas);
    m_prgareas->setObjectName(QStringLiteral("prgareas"));
    m_prgareas->setProperty(DesignedProperty, true);
    m_prgareas->setGeometry(twipsRect(2300, 45, 2160, 240));
    m_prgareas->setTextVisible(false);
    m_prgareas->setValue(0);
    m_picprglocs =
        buildStrip(panel, "picprglocs", QStringLiteral("Searching for the nearest twenty-five"));

    m_cmdcriteriaok =
        placeButton(panel, QStringLiteral("cmdcriteriaok"), QStringLiteral("&Accept Criteria"),
                    QString(), 300, 3860, 1900, 360);
    m_cmdcriteriacancel =
        placeButton(panel, QStringLiteral("cmdcriteriacancel"), QStringLiteral("&Cancel Criteria"),
                    QString(), 2468, 3860, 1900, 360);
    connect(m_cmdcriteriaok, &QPushButton::clicked, this, &CriteriaPanel::docriteria);
    connect(m_cmdcriteriacancel, &QPushButton::clicked, this,
            &CriteriaPanel::cmdcriteriacancel_Click);
    panel->hide();
}

// Both strips take the same place on the panel, so one has to be hidden before the other is shown;
// refillAreas hides its own before docriteria shows the second.
QWidget *CriteriaPanel::buildStrip(QWidget *parent, const char *name, const QString &text)
{
    QFrame *strip = placePanel(parent, QString::fromLatin1(name), 60, 3470, 4548, 330);
    strip->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setBackColour(strip, StripCyan);
    strip->setCursor(Qt::WaitCursor);
    placeLabel(strip, QString::fromLatin1(name) + QStringLiteral("text"), text, 90, 45, 2200, 240);
    strip->hide();
    return strip;
}

void CriteriaPanel::fillwhereareas(const QStringList &areas)
{
    // With no areas the list has no current entry, and choice() then reads an empty area text.
    fillSorted(m_cboairportarea, areas);
    if (m_cboairportarea->count() > 0)
        m_cboairportarea->setCurrentIndex(0);
}

bool CriteriaPanel::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_view.cmdfind && event->type() == QEvent::MouseButtonRelease) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        // A filter sees the event before the button does, so the button's own checks are repeated
        // here: a disabled button does nothing, and a release after dragging off it does not count
        // as a click.
        if (mouse->button() == Qt::RightButton && m_view.cmdfind->isEnabled() &&
            m_view.cmdfind->rect().contains(mouse->position().toPoint())) {
            cmdfind_MouseUp(Qt::RightButton);
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

void CriteriaPanel::cmdfind_MouseUp(Qt::MouseButton button)
{
    if (button != Qt::LeftButton && button != Qt::RightButton)
        return;
    m_view.picmain->setEnabled(false);
    m_piccriteria->raise();
    m_piccriteria->show();
    if (button == Qt::RightButton) {
        // show() only schedules painting, and docriteria starts before the event loop runs again,
        // so the panel is painted here and now.
        m_piccriteria->repaint();
        docriteria();
    }
}

void CriteriaPanel::cmdcriteriacancel_Click()
{
    // The controls are only hidden and keep their ticks, so a later right click on Find searches
    // with them.
    m_piccriteria->hide();
    m_view.picmain->setEnabled(true);
}

void CriteriaPanel::optselect_Click()
{
    // The airport group shows for "Airports" alone. Hiding it leaves its boxes ticked, so they
    // count again when the user returns to that kind.
    m_picwhere->setVisible(m_optselect[0]->isChecked());
}

void CriteriaPanel::chkwhere_Click(int index)
{
    // Boxes 4, 7 and 6 each reveal a further control; the others need nothing here, as choice()
    // reads them when the search runs.
    const bool ticked = m_chkwhere[static_cast<size_t>(index)]->isChecked();
    if (index == 4)
        m_picwheregrp->setVisible(ticked);
    else if (index == 7)
        m_cboairportarea->setVisible(ticked);
    else if (index == 6)
        m_cborunwaytypes->setVisible(ticked);
}

CriteriaChoice CriteriaPanel::choice() const
{
    // The hidden test below asks for the group's own state. isVisible() would also be false
    // whenever the panel around it is hidden, and would drop the airport ticks then.
    CriteriaChoice c;
    c.kind = m_optselect[0]->isChecked()   ? CriteriaChoice::Airports
             : m_optselect[1]->isChecked() ? CriteriaChoice::NonAirports
                                           : CriteriaChoice::Both;
    // Ticks in a hidden group count for nothing.
    if (!m_picwhere->isHidden()) {
        c.fuel = m_chkwhere[0]->isChecked();
        c.ils = m_chkwhere[1]->isChecked();
        c.tower = m_chkwhere[2]->isChecked();
        c.runwayType = m_chkwhere[6]->isChecked();
        c.runwayTypeText = m_cborunwaytypes->currentText();
    }
    c.nearest = m_chkwhere[4]->isChecked();
    c.inArea = m_chkwhere[7]->isChecked();
    c.areaText = m_cboairportarea->currentText();
    return c;
}

int CriteriaPanel::inform(const QString &text, const QString &title)
{
    m_view.state->lastanswer =
        messagebox(m_view.screen, text, boxstyle::OkOnly | boxstyle::Information, title);
    return m_view.state->lastanswer;
}

void CriteriaPanel::refillAreas(const QStringList &areas)
{
    const RouteLists &to = m_view.destination;
    // All three lists are emptied together, since the places and runways belong to an area that
    // may no longer be offered.
    fillSorted(to.cboareas, {});
    fillSorted(to.cbolocations, {});
    fillSorted(to.cborunways, {});
    m_prgareas->setValue(0);
    // The caller has already turned away an empty list; a maximum of 0 would make the bar a busy
    // indicator. With 5 areas it steps from 1 to 5.
    m_prgareas->setMaximum(static_cast<int>(areas.size()));
    m_picprgareas->show();
    m_picprgareas->repaint();
    QStringList added;
    added.reserve(areas.size());
    for (const QString &area : areas) {
        added.append(area);
        m_prgareas->setValue(m_prgareas->value() + 1);
    }
    fillSorted(to.cboareas, added);
    m_view.clstodetails();
    m_picprgareas->hide();
    m_prgareas->setValue(0);
}

void CriteriaPanel::docriteria()
{
    WaitScope wait(m_view.screen);
    const CriteriaChoice chosen = choice();
    const CriteriaConditions conditions = composeCriteria(chosen);
    m_view.state->destcriteria = conditions.dest;
    m_view.state->runwaycriteria = conditions.runway;
    const RouteLists &to = m_view.destination;
    // Must be read before refillAreas empties these lists, or there would be no prior destination
    // to put back.
    m_view.state->priordestarea = to.cboareas->currentText();
    m_view.state->priordestname = to.cbolocations->currentText();

    const LocationCache &cache = *m_view.cache;
    const QStringList areas = criteriaAreas(cache, chosen);
    if (areas.isEmpty()) {
        // The wait ends before the message box, which needs the user's answer. The panel stays
        // open and the lists keep their entries, so other criteria can be tried.
        wait.close();
        inform(QStringLiteral("There are no locations that meet the specified criteria.  Please "
                              "specify a new criteria search or click (Cancel Criteria)."),
               QStringLiteral("'Navoria' - Location not found"));
        return;
    }
    refillAreas(areas);

    if (!chosen.nearest) {
        wait.close();
        // The lists were just rebuilt, so the prior destination is chosen afresh; makedest asks
        // the question if it no longer meets the criteria. The wait is closed first for that
        // reason.
        m_view.makedest(m_view.state->priordestarea, m_view.state->priordestname,
                        priorDestinationQuestion());
        m_piccriteria->hide();
        m_view.picmain->setEnabled(true);
        return;
    }

    m_view.state->nearestpending = true;
    m_picprglocs->show();
    // Painted at once, because the search for candidates follows without a return to the event
    // loop.
    m_picprglocs->repaint();
    const std::vector<int> candidates = criteriaCandidates(cache, chosen);
    // Unlike the earlier refusal, this one comes after the lists were refilled, so they already
    // hold the matching areas. The panel stays open for another try.
    if (candidates.empty()) {
        m_picprglocs->hide();
        wait.close();
        inform(QStringLiteral("There are no locations that meet the specified criteria within "
                              "the specified area.  Please specify a new criteria search, a "
                              "different area or click (Cancel Criteria)."),
               QStringLiteral("'Navoria' - Nearest not found"));
        return;
    }
    m_nearest.sfrmnearest()->setValue(0);
    m_picprglocs->hide();
    m_nearest.findnearest(candidates);
    wait.close();
    // Unlike the plain search, this path does not enable picmain here: the destination is still to
    // be decided from the nearest list.
    m_piccriteria->hide();
}
