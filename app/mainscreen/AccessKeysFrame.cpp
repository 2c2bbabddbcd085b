// SPDX-License-Identifier: GPL-3.0-or-later
#include "AccessKeysFrame.h"

#include "kit/Controls.h"
#include "kit/ProgramFlags.h"
#include "kit/Twips.h"
#include "seams/HotKeySwitch.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>

namespace {

// The frame's place on the second page, the column right of the course-following
// frames, and its parts, in twips.
const double FrameLeft = 3980;
const double FrameTop = 90;
const double FrameWidth = 2656;
const double FrameHeight = 4190;
const double Inset = 60;
const double SwitchTop = 290;
const double ChoiceTop = 690;
// Two rows and a margin of 20 make the choice panel 640 high, so it ends at 1330, just above the
// lists at 1370.
const double ChoiceRow = 310;
const double ListTop = 1370;
// Thirteen lines take 2730 twips and end at 4100, inside the frame's height of 4190. A further
// line would not fit without moving something.
const double LineHeight = 210;

const char *const AccessTip =
    "When using any of these features, please ensure Flight Sim's menu is visible";

// What each line of the lists shows. The "Shift+key" lines for F11 and F12 name
// what those keys do: F11 toggles the extended details, F12 the extended screens.
const std::array<const char *, AccessKeysFrame::ListLines> LetterLines = {
    "Shift & ALT & U = Update position",
    "Shift & ALT & R = Recalculate heading",
    "Shift & ALT & H = Update heading in Flight Sim",
    "Shift & ALT & P = Toggle pause auto updating",
    "Shift & ALT & C = Control Tower from current",
    "Shift & ALT & D = Control Tower from destination",
    "Shift & ALT & A = Where am I (Airports)",
    "Shift & ALT & N = Where am I (Non-Airports)",
    "Shift & ALT & E = Where am I (Either)",
    "Shift & ALT & S = Toggle on-screen details",
    "Shift & ALT & T = Toggle extended screens",
    "Shift & ALT & B = Toggle extended details",
    "Shift & ALT & O = Show current main screen",
};
// Names the same actions as the letter lines and in the same order, except for the eleventh and
// twelfth: extended details come first here, extended screens first there. A line number therefore
// does not stand for one action in both lists.
const std::array<const char *, AccessKeysFrame::ListLines> FunctionLines = {
    "Shift & F1    = Update position",
    "Shift & F2    = Recalculate heading",
    "Shift & F3    = Update heading in Flight Sim",
    "Shift & F4    = Toggle pause auto updating",
    "Shift & F5    = Control Tower from current",
    "Shift & F6    = Control Tower from destination",
    "Shift & F7    = Where am I (Airports)",
    "Shift & F8    = Where am I (Non-Airports)",
    "Shift & F9    = Where am I (Either)",
    "Shift & F10  = Toggle on-screen details",
    "Shift & F11  = Toggle extended details",
    "Shift & F12  = Toggle extended screens",
    "Shift & ESC = Show current main screen",
};

} // namespace

// A button that draws one fixed face for its whole life. A change of state is shown by raising
// another button stacked at the same place, not by changing this one.
AccessFaceButton::AccessFaceButton(Face face, QWidget *parent)
    : QAbstractButton(parent)
    , m_face(face)
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
}

void AccessFaceButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // The faces are rounded, so the corners are filled first; otherwise the button stacked
    // underneath would show through them.
    painter.fillRect(rect(), palette().color(QPalette::Window));
    drawFace(painter, QRectF(rect()), m_face, isEnabled());
}

// Draws a face into any area of any painter, and save() and restore() leave the painter's pen,
// brush and font as they were.
void AccessFaceButton::drawFace(QPainter &painter, const QRectF &area, Face face, bool enabled)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor edge(64, 64, 64);
    const QColor on = enabled ? QColor(0, 150, 60) : QColor(150, 180, 160);
    const QColor off = enabled ? QColor(160, 160, 160) : QColor(200, 200, 200);
    if (face == Face::SwitchOff || face == Face::SwitchOn) {
        // A sliding switch: the knob at the left when off, at the right when on,
        // the word beside it on the track.
        const bool isOn = face == Face::SwitchOn;
        // At the design size of 48 by 22 pixels the track is 46 by 20, its ends have a radius of
        // 10 and the knob is 16 wide. The knob starts at x 29 when on and at 3 when off. The pixel
        // taken off each side leaves room for the outline.
        const QRectF track = area.adjusted(1, 1, -1, -1);
        const qreal radius = track.height() / 2;
        painter.setPen(QPen(edge, 1));
        painter.setBrush(isOn ? on : off);
        painter.drawRoundedRect(track, radius, radius);
        const qreal knobSize = track.height() - 4;
        const QRectF knob(isOn ? track.right() - knobSize - 2 : track.left() + 2, track.top() + 2,
                          knobSize, knobSize);
        painter.setBrush(Qt::white);
        painter.drawEllipse(knob);
        QFont font = painter.font();
        font.setBold(true);
        // The lower limit keeps the word drawable when the screen is scaled very small, as a pixel
        // size must be above zero.
        font.setPixelSize(std::max(6, static_cast<int>(track.height() * 0.5)));
        painter.setFont(font);
        painter.setPen(Qt::white);
        // The word is centred in the part of the track the knob leaves free: left of it when on,
        // right of it when off.
        const QRectF word =
            isOn ? QRectF(track.left(), track.top(), track.width() - knobSize - 2, track.height())
                 : QRectF(knob.right(), track.top(), track.right() - knob.right(), track.height());
        painter.drawText(word, Qt::AlignCenter,
                         isOn ? QStringLiteral("ON") : QStringLiteral("OFF"));
    } else {
        // A round choice: empty when not chosen, with a dot when chosen.
        const qreal size = std::min(area.width(), area.height()) - 2;
        const QRectF ring(area.center().x() - size / 2, area.center().y() - size / 2, size, size);
        painter.setPen(QPen(edge, 1.2));
        painter.setBrush(Qt::white);
        painter.drawEllipse(ring);
        // The dot is inset by a quarter of the ring on each side, so a ring of 16 pixels gets a
        // dot of 8.
        if (face == Face::Chosen) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(on);
            painter.drawEllipse(
                ring.adjusted(size * 0.25, size * 0.25, -size * 0.25, -size * 0.25));
        }
    }
    painter.restore();
}

// List 0 is the letter set and any other number the function-key set. A line outside the list
// makes at() throw.
QString AccessKeysFrame::keyListLine(int list, int line)
{
    const auto &lines = list == 0 ? LetterLines : FunctionLines;
    return QString::fromLatin1(lines.at(static_cast<size_t>(line)));
}

// Builds all the parts first and arranges them afterwards, because raising needs every face to
// exist. keys may be null, which is treated like keys that are unavailable. The keys themselves
// are not switched here, only shown as on or off.
AccessKeysFrame::AccessKeysFrame(ProgramFlags &flags, HotKeySwitch *keys, QWidget *page)
    : QGroupBox(QStringLiteral("Short-cut Keys Access"), page)
    , m_flags(flags)
    , m_keys(keys)
{
    placeControl(this, indexedName("SSFrame3", 1), FrameLeft, FrameTop, FrameWidth, FrameHeight);
    buildSwitch();
    buildSetChoice();
    buildList(0);
    buildList(1);
    // Shares its top edge with the set choice and overlaps the lists, so it stays hidden unless
    // those are hidden, as happens below when the keys cannot work.
    m_lblaccessnote = placeLabel(this, QStringLiteral("lblaccessnote"), QString(), Inset, ChoiceTop,
                                 FrameWidth - 2 * Inset, 2400);
    m_lblaccessnote->setWordWrap(true);
    m_lblaccessnote->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_lblaccessnote->hide();

    // At start the keys are on with the "Shift+key" set and its list in front.
    m_cmdaccess[1]->raise();
    m_cmdaccess[2]->raise();
    m_cmdaccess[5]->raise();
    showList(m_flags.functionkeyset ? 1 : 0);

    if (!m_keys || !m_keys->available()) {
        const QString reason = m_keys ? m_keys->unavailableReason() : QString();
        // The off face covers the on face and is disabled, so the switch reads OFF and a click on
        // it does nothing.
        m_cmdaccess[0]->raise();
        m_cmdaccess[0]->setEnabled(false);
        m_cmdaccess[0]->setToolTip(reason);
        m_picaccess->hide();
        for (QWidget *list : m_pickeylist)
            list->hide();
        m_lblaccessnote->setText(
            QStringLiteral("The access keys cannot work on this desktop. %1").arg(reason));
        m_lblaccessnote->show();
    }
}

void AccessKeysFrame::buildSwitch()
{
    for (int i = 0; i < 2; ++i) {
        auto *button = placeControl(new AccessFaceButton(i == 0 ? AccessFaceButton::Face::SwitchOff
                                                                : AccessFaceButton::Face::SwitchOn,
                                                         this),
                                    indexedName("cmdaccess", i), Inset + 30, SwitchTop, 720, 330);
        m_cmdaccess[static_cast<size_t>(i)] = button;
        // The index is captured by value, so each button reports its own number after the loop has
        // ended.
        connect(button, &QAbstractButton::clicked, this, [this, i] { cmdaccess_Click(i); });
    }
    placeLabel(this, QString(), QStringLiteral("Use access keys"), Inset + 840, SwitchTop + 45,
               FrameWidth - 2 * Inset - 840, 240);
}

void AccessKeysFrame::buildSetChoice()
{
    m_picaccess = placePanel(this, QStringLiteral("picaccess"), Inset, ChoiceTop,
                             FrameWidth - 2 * Inset, 2 * ChoiceRow + 20);
    m_picaccess->setToolTip(QString::fromLatin1(AccessTip));
    // One row per set: its two faces stacked at one place, its label beside them.
    struct Choice
    {
        // The index of the set's unchosen face; its chosen face is always the next number. The
        // "Shift+key" row thus uses 4 and 5, the other row 2 and 3.
        int unchosen;
        double top;
        const char *caption;
    };
    const Choice choices[] = {{4, 10, "Shift+key"}, {2, 10 + ChoiceRow, "Shift+ALT+key"}};
    for (const Choice &c : choices) {
        for (int i : {c.unchosen, c.unchosen + 1}) {
            // The panel is the parent, so hiding it when the keys are switched off hides both
            // rows, and raise() orders the faces within it.
            auto *button =
                placeControl(new AccessFaceButton(i == c.unchosen ? AccessFaceButton::Face::Unchosen
                                                                  : AccessFaceButton::Face::Chosen,
                                                  m_picaccess),
                             indexedName("cmdaccess", i), 30, c.top, 280, 280);
            m_cmdaccess[static_cast<size_t>(i)] = button;
            connect(button, &QAbstractButton::clicked, this, [this, i] { cmdaccess_Click(i); });
        }
        placeLabel(m_picaccess, QString(), QString::fromLatin1(c.caption), 400, c.top + 20,
                   FrameWidth - 2 * Inset - 420, 240);
    }
}

// Both lists are built at the same place and size, and showList() decides which one is visible.
void AccessKeysFrame::buildList(int list)
{
    QFrame *panel = placePanel(this, indexedName("pickeylist", list), Inset, ListTop,
                               FrameWidth - 2 * Inset, ListLines * LineHeight);
    panel->setAutoFillBackground(true);
    // The lines are long for the column: a narrow face where the desktop has one.
    QFont small = panel->font();
    // Families are tried in order, ending with the panel's own font when neither narrow one is
    // installed.
    small.setFamilies(
        {QStringLiteral("Arial Narrow"), QStringLiteral("Liberation Sans Narrow"), small.family()});
    small.setPointSizeF(7);
    for (int line = 0; line < ListLines; ++line) {
        QLabel *label = placeLabel(panel, indexedName("lblshiftaltkeys", list * ListLines + line),
                                   keyListLine(list, line), 20, line * LineHeight,
                                   FrameWidth - 2 * Inset - 20, LineHeight);
        // Read as rich text, the runs of spaces that line up the function-key lines would collapse
        // into one.
        label->setTextFormat(Qt::PlainText);
        label->setFont(small);
        m_lines[static_cast<size_t>(list)][static_cast<size_t>(line)] = label;
    }
    m_pickeylist[static_cast<size_t>(list)] = panel;
}

QLabel *AccessKeysFrame::lblshiftaltkeys(int list, int line) const
{
    return m_lines.at(static_cast<size_t>(list)).at(static_cast<size_t>(line));
}

// list must be 0 or 1, as 1 - list picks the other panel to hide.
void AccessKeysFrame::showList(int list)
{
    QWidget *shown = m_pickeylist[static_cast<size_t>(list)];
    shown->raise();
    shown->show();
    m_pickeylist[static_cast<size_t>(1 - list)]->hide();
}

// Passes the switch's state to the hot keys; without them it does nothing.
void AccessKeysFrame::setTimer(bool on)
{
    if (m_keys)
        m_keys->setEnabled(on);
}

// index is the face that was clicked, which shows the state before the click: clicking the off
// face turns the keys on. The chosen faces 3 and 5 fall to the default, so clicking the set
// already in use changes nothing.
void AccessKeysFrame::cmdaccess_Click(int index)
{
    switch (index) {
    case 0:
        m_cmdaccess[1]->raise();
        m_picaccess->show();
        // The chosen set is kept in the flags while the keys are off, so switching on again brings
        // back the same list.
        showList(m_flags.functionkeyset ? 1 : 0);
        setTimer(true);
        break;
    case 1:
        m_cmdaccess[0]->raise();
        m_picaccess->hide();
        for (QWidget *list : m_pickeylist)
            list->hide();
        setTimer(false);
        break;
    case 2:
        // Both rows change together: 3 covers 2 to show this set as chosen, and 4 covers 5 to show
        // the other as unchosen. Raising only one would leave the rows showing two chosen sets or
        // none.
        m_cmdaccess[3]->raise();
        m_cmdaccess[4]->raise();
        showList(0);
        // The choice is passed on through this flag alone; setTimer() is not called, so changing
        // the set does not switch the keys on or off.
        m_flags.functionkeyset = false;
        break;
    case 4:
        m_cmdaccess[2]->raise();
        m_cmdaccess[5]->raise();
        showList(1);
        m_flags.functionkeyset = true;
        break;
    default:
        break;
    }
}
