// SPDX-License-Identifier: GPL-3.0-or-later
#include "NameSearchPanel.h"

#include "kit/Controls.h"
#include "kit/MessageBox.h"
#include "kit/Twips.h"
#include "SearchControls.h"
#include "SearchLookups.h"
#include "store/LocationStore.h"
#include "store/WildcardPattern.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>

namespace {

// The kind buttons' pictures: a ring to click, a ring with a dot for the chosen kind.
QIcon kindPicture(bool chosen)
{
    // A ring from 3 to 29 with a pen 3 wide reaches 1.5 further on each side, so it stays inside
    // the 32-pixel picture. The dot runs from 10 to 22, so both are centred on 16.
    QPixmap picture(32, 32);
    picture.fill(Qt::transparent);
    QPainter paint(&picture);
    paint.setRenderHint(QPainter::Antialiasing);
    paint.setPen(QPen(QColor(0x20, 0x20, 0x20), 3));
    paint.setBrush(Qt::white);
    paint.drawEllipse(QRectF(3, 3, 26, 26));
    if (chosen) {
        // With the pen left on, an outline would make the dot larger than its 12 pixels.
        paint.setPen(Qt::NoPen);
        paint.setBrush(QColor(0x00, 0x60, 0x00));
        paint.drawEllipse(QRectF(10, 10, 12, 12));
    }
    return QIcon(picture);
}

} // namespace

// The screen becomes the Qt parent and so deletes this object with itself. The base class is
// initialised before m_view, so view.screen is read before view is moved from.
NameSearchPanel::NameSearchPanel(SearchView view)
    : QObject(view.screen)
    , m_view(std::move(view))
{
    build();
    // Button 0 belongs to the main screen, not to this panel, so it is looked up by object name
    // and must exist before this constructor runs. If it is not found, slot 0 stays null and the
    // panel opens only through a direct call of cmdfindexact_Click(0).
    m_cmdfindexact[0] = m_view.screen->findChild<QPushButton *>(QStringLiteral("cmdfindexact(0)"));
    if (m_cmdfindexact[0]) {
        m_cmdfindexact[0]->setEnabled(true);
        connect(m_cmdfindexact[0], &QPushButton::clicked, this, [this] { cmdfindexact_Click(0); });
    }
}

// Builds every control once and leaves the panel hidden; opening and closing only show and hide
// it, so typed text and results outlast a close.
void NameSearchPanel::build()
{
    QFrame *panel =
        placePanel(m_view.screen, QStringLiteral("picfindlocation"), 150, 264, 6396, 4812);
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panel->setAutoFillBackground(true);
    m_picfindlocation = panel;
    placeHeading(panel, QStringLiteral("SSPanel12"), QStringLiteral("Find a location"), 60, 60,
                 6276, 330);
    placeHeading(panel, QStringLiteral("SSPanel11"), QStringLiteral("Sub area"), 120, 480, 2940,
                 280);
    placeHeading(panel, QStringLiteral("SSPanel13"), QStringLiteral("Location name"), 3180, 480,
                 3090, 280);
    // Box 0 holds the sub area and box 1 the location name, each under its heading. Enter in
    // either box takes the same path as the "Search" button, index 1.
    for (int i = 0; i < 2; ++i) {
        auto *box = new QLineEdit(panel);
        box->setObjectName(indexedName("txtexactlocation", i));
        box->setProperty(DesignedProperty, true);
        box->setGeometry(twipsRect(i == 0 ? 120 : 3180, 800, i == 0 ? 2940 : 3090, 330));
        connect(box, &QLineEdit::returnPressed, this, [this] { cmdfindexact_Click(1); });
        m_txtexactlocation[static_cast<size_t>(i)] = box;
    }

    struct Button
    {
        int index;
        const char *caption;
        const char *tip;
        double left, top, width, height;
    };
    // The index is both the slot in m_cmdfindexact and the number cmdfindexact_Click() switches
    // on, so the two must change together. The order of the entries here doesn't matter.
    const Button buttons[] = {
        {4, "Clear the sub area", "", 120, 1170, 2940, 330},
        {5, "Clear the location name", "", 3180, 1170, 3090, 330},
        {1, "Search", "Search database for any matches to the above", 120, 2100, 2940, 360},
        {6, "Search help", "Press and hold for help on searching", 3180, 2100, 3090, 360},
    };
    for (const Button &b : buttons) {
        QPushButton *button =
            placeButton(panel, indexedName("cmdfindexact", b.index), QString::fromLatin1(b.caption),
                        QString::fromLatin1(b.tip), b.left, b.top, b.width, b.height);
        m_cmdfindexact[static_cast<size_t>(b.index)] = button;
    }
    buildKindSwitch(panel);

    placeHeading(panel, indexedName("SSPanel14", 0), QStringLiteral("Search results"), 120, 2580,
                 6150, 280);
    placeHeading(panel, indexedName("SSPanel14", 1), QStringLiteral("Area"), 120, 2940, 1200, 330);
    m_lblareafound = placeValueLabel(panel, QStringLiteral("lblareafound"), 1380, 2940, 4890, 330);
    m_lblareafound->setToolTip(
        QStringLiteral("This displays the area of the selected location below"));
    placeHeading(panel, indexedName("SSPanel14", 2), QStringLiteral("Location"), 120, 3330, 1200,
                 330);
    m_cbofound = placeList(panel, QStringLiteral("cbofound"),
                           QStringLiteral("Lists all locations that matched the last search"), 1380,
                           3330, 4890, 330);
    connect(m_cbofound, &QComboBox::activated, this, [this] { cbofound_Click(); });

    QGroupBox *options = placeGroup(panel, QStringLiteral("SSFrame1"),
                                    QStringLiteral("Search Result Options"), 120, 3750, 6150, 960);
    struct Picture
    {
        int index;
        const char *tip;
        QStyle::StandardPixmap icon;
        double left;
    };
    const Picture pictures[] = {
        {2, "Make this location the current departure place", QStyle::SP_ArrowUp, 240},
        {3, "Make this location the current destination place", QStyle::SP_ArrowDown, 960},
        {7, "Remove this dialog box", QStyle::SP_DialogCloseButton, 5310},
    };
    // These buttons are children of the group box, so their left and top count from its corner and
    // not from the panel's.
    for (const Picture &p : pictures) {
        QPushButton *button = placeButton(options, indexedName("cmdfindexact", p.index), QString(),
                                          QString::fromLatin1(p.tip), p.left, 300, 600, 540);
        button->setIcon(m_view.screen->style()->standardIcon(p.icon));
        button->setIconSize(QSize(twips(360), twips(360)));
        m_cmdfindexact[static_cast<size_t>(p.index)] = button;
    }
    // This runs after both tables, because slots 1, 4, 5 and 6 come from the first and 2, 3 and 7
    // from the second. Slot 0 is left to the constructor, which finds and connects it later.
    for (int index = 1; index <= 7; ++index) {
        if (QPushButton *button = m_cmdfindexact[static_cast<size_t>(index)])
            connect(button, &QPushButton::clicked, this,
                    [this, index] { cmdfindexact_Click(index); });
    }
    // "Search help" works while held, which clicked() can't report, so its press and release are
    // caught by eventFilter(). Its click also reaches cmdfindexact_Click(), where 6 falls to the
    // default case and does nothing.
    m_cmdfindexact[6]->installEventFilter(this);

    // Over the results while "Search help" is held down.
    m_frmwildcards = placeGroup(panel, QStringLiteral("frmwildcards"),
                                QStringLiteral("Searching wildcards"), 1200, 2520, 4000, 1200);
    // The frame lies over the result controls, which would show through it without a filled
    // background.
    m_frmwildcards->setAutoFillBackground(true);
    const char *const lines[] = {"* = Any combination of characters", "? = Any single character",
                                 "# = Any single digit"};
    // The lines start at 300, 570 and 840; the last ends at 1100, inside the frame's height of
    // 1200.
    for (int i = 0; i < 3; ++i)
        placeLabel(m_frmwildcards, indexedName("lblwildcard", i), QString::fromLatin1(lines[i]),
                   240, 300 + 270 * i, 3600, 260);
    m_frmwildcards->hide();
    panel->hide();
}

void NameSearchPanel::buildKindSwitch(QWidget *panel)
{
    // Two pairs in the same places: 0 and 1 beside "Search for airports", 2 and 3
    // beside "Search for non-airports"; 1 and 3 show the chosen kind.
    const double top = 1590;
    // Indexed by button: 0 and 1 share the left place, 2 and 3 the right one, so only one of each
    // pair may be shown at a time.
    const double lefts[] = {120, 120, 3180, 3180};
    for (int i = 0; i < 4; ++i) {
        const bool chosen = i == 1 || i == 3;
        QPushButton *button = placeButton(panel, indexedName("cmdsearchtype", i), QString(),
                                          QString(), lefts[i], top, 420, 420);
        button->setIcon(kindPicture(chosen));
        button->setIconSize(QSize(twips(300), twips(300)));
        button->setFlat(true);
        m_cmdsearchtype[static_cast<size_t>(i)] = button;
        connect(button, &QPushButton::clicked, this, [this, i] { cmdsearchtype_Click(i); });
    }
    placeLabel(panel, QStringLiteral("lblsearchairports"), QStringLiteral("Search for airports"),
               600, top + 90, 2400, 260);
    placeLabel(panel, QStringLiteral("lblsearchother"), QStringLiteral("Search for non-airports"),
               3660, top + 90, 2600, 260);
    // Leaves 1 and 2 in view, so the panel starts with airports chosen. No field records the kind:
    // which buttons are hidden is the only record, and searchingAirports() reads it.
    m_cmdsearchtype[0]->hide();
    m_cmdsearchtype[3]->hide();
}

// Watches the help button's mouse events and passes them on, so the button still draws itself
// pressed. Qt sends the release to the widget that took the press, so the help closes even if the
// pointer has moved off the button.
bool NameSearchPanel::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_cmdfindexact[6]) {
        if (event->type() == QEvent::MouseButtonPress)
            cmdfindexact_MouseDown(6, static_cast<QMouseEvent *>(event)->button());
        else if (event->type() == QEvent::MouseButtonRelease)
            cmdfindexact_MouseUp(6, static_cast<QMouseEvent *>(event)->button());
    }
    return QObject::eventFilter(watched, event);
}

void NameSearchPanel::cmdfindexact_MouseDown(int index, Qt::MouseButton button)
{
    if (index == 6 && button == Qt::LeftButton) {
        m_frmwildcards->raise();
        m_frmwildcards->show();
    }
}

void NameSearchPanel::cmdfindexact_MouseUp(int index, Qt::MouseButton button)
{
    if (index == 6 && button == Qt::LeftButton)
        m_frmwildcards->hide();
}

// Only the empty rings, 0 and 2, change anything; 1 and 3 stand for the kind already chosen. Each
// branch sets all four buttons, which keeps exactly one of each pair in view.
void NameSearchPanel::cmdsearchtype_Click(int index)
{
    if (index == 2) {
        m_cmdsearchtype[0]->show();
        m_cmdsearchtype[3]->show();
        m_cmdsearchtype[1]->hide();
        m_cmdsearchtype[2]->hide();
    } else if (index == 0) {
        m_cmdsearchtype[1]->show();
        m_cmdsearchtype[2]->show();
        m_cmdsearchtype[0]->hide();
        m_cmdsearchtype[3]->hide();
    }
}

// Asks whether button 1 itself is hidden. isVisible() would not do, as it is false for every child
// while the panel is closed.
bool NameSearchPanel::searchingAirports() const
{
    return !m_cmdsearchtype[1]->isHidden();
}

// For example, "Ke*" and "Man?ton" give "?Ke*] Man?ton", which fits "[Kent] Manston". The leading
// "?" takes the place of the opening bracket, since a "[" in a pattern would start a character
// set. Two empty boxes give "?] ", which is not a match for everything.
QString NameSearchPanel::searchPattern() const
{
    return QStringLiteral("?") + m_txtexactlocation[0]->text() + QStringLiteral("] ") +
           m_txtexactlocation[1]->text();
}

void NameSearchPanel::cmdfindexact_Click(int index)
{
    switch (index) {
    case 0:
        // The main page is disabled while the panel is open. Each path that hides the panel must
        // enable it again: case 7, makeDeparture() and makeDestination().
        m_view.picmain->setEnabled(false);
        m_picfindlocation->raise();
        m_picfindlocation->show();
        m_txtexactlocation[0]->setFocus();
        break;
    case 1:
        search();
        break;
    case 2:
        makeDeparture();
        break;
    case 3:
        makeDestination();
        break;
    case 4:
    case 5: {
        QLineEdit *box = m_txtexactlocation[index == 4 ? 0 : 1];
        box->clear();
        box->setFocus();
        break;
    }
    case 7:
        m_view.picmain->setEnabled(true);
        m_picfindlocation->hide();
        break;
    default:
        break;
    }
}

// The answer goes into the shared lastanswer, the same field makeDestination() reads after
// makedest(), which is why that method sets it afresh first.
void NameSearchPanel::inform(const QString &text, const QString &title)
{
    m_view.state->lastanswer =
        messagebox(m_view.screen, text, boxstyle::OkOnly | boxstyle::Information, title);
}

// Clears the old results before anything can fail, so after a bad pattern or no match the list is
// empty and the departure and destination buttons do nothing.
void NameSearchPanel::search()
{
    WaitScope wait(m_view.screen);
    m_cbofound->clear();
    m_lblareafound->clear();
    const QString pattern = searchPattern();
    // Each box is checked on its own too, or the "]" the pattern adds would
    // close a "[" left open in the sub area.
    std::optional<QStringList> names;
    if (WildcardPattern::compile(m_txtexactlocation[0]->text()) &&
        WildcardPattern::compile(m_txtexactlocation[1]->text()) &&
        WildcardPattern::compile(pattern)) {
        names = namesByPattern(m_view.datfind->database(), pattern, searchingAirports(), nullptr);
    }
    // No value means the pattern was refused, while an empty list means it was good but matched
    // nothing; the two get different messages. In both cases the wait is closed before the message
    // box opens.
    if (!names) {
        wait.close();
        inform(QStringLiteral("You have entered an invalid character in one of the input boxes.  "
                              "Please change the search ensuring only to use the (* and ?) "
                              "characters as wildcards."),
               QStringLiteral("'Navoria' - Invalid search string"));
        return;
    }
    if (names->isEmpty()) {
        wait.close();
        inform(QStringLiteral("Please add more information to the search."),
               QStringLiteral("'Navoria' - No match found"));
        return;
    }
    fillSorted(m_cbofound, *names);
    m_cbofound->setCurrentIndex(0);
    // Setting the index from code doesn't emit activated(), so the area label has to be filled by
    // a direct call.
    cbofound_Click();
}

void NameSearchPanel::cbofound_Click()
{
    const QString name = m_cbofound->currentText();
    if (name.isEmpty()) {
        m_lblareafound->clear();
        return;
    }
    if (const auto area = areaByName(m_view.datfind->database(), name))
        m_lblareafound->setText(*area);
}

// Selects the found place in the departure's own lists, the area first. The location is looked up
// only after that, in the list as the area's selection left it. A negative result from findExact()
// leaves that list's selection alone.
void NameSearchPanel::makeDeparture()
{
    const QString name = m_cbofound->currentText();
    if (name.isEmpty())
        return;
    WaitScope wait(m_view.screen);
    const RouteLists &from = m_view.departure;
    from.optdatalocation->setChecked(true);
    const QString area = areaByName(m_view.datfind->database(), name).value_or(QString());
    if (const int at = findExact(from.cboareas, area); at >= 0)
        m_view.selectEntry(from.cboareas, at);
    if (const int at = findExact(from.cbolocations, name); at >= 0)
        m_view.selectEntry(from.cbolocations, at);
    m_view.picmain->setEnabled(true);
    m_picfindlocation->hide();
}

// Unlike the departure, the destination is set through makedest(), which is handed a question to
// ask about a place outside the criteria.
void NameSearchPanel::makeDestination()
{
    const QString name = m_cbofound->currentText();
    if (name.isEmpty())
        return;
    WaitScope wait(m_view.screen);
    m_view.destination.optdatalocation->setChecked(true);
    m_view.state->priordestarea = areaByName(m_view.datfind->database(), name).value_or(QString());
    m_view.state->priordestname = name;
    // Set beforehand so that an answer left by an earlier message box can't be taken for this one.
    // Only a Cancel recorded during makedest() keeps the panel open.
    m_view.state->lastanswer = boxanswer::Yes;
    m_view.makedest(m_view.state->priordestarea, m_view.state->priordestname,
                    OutsideCriteriaQuestion);
    if (m_view.state->lastanswer != boxanswer::Cancel) {
        m_view.picmain->setEnabled(true);
        m_picfindlocation->hide();
    }
}
