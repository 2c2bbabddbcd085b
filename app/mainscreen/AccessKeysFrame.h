// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The frame "Short-cut Keys Access" on the main screen's second page: the switch
// that turns the global hot keys on and off, the choice of key set and the list
// of the chosen set's keys.

#include <QAbstractButton>
#include <QGroupBox>

#include <array>

class HotKeySwitch;
class QLabel;
struct ProgramFlags;

// A picture button of the frame: one face, drawn to fill the button so that the
// button stacked below it is not seen.
class AccessFaceButton : public QAbstractButton
{
    Q_OBJECT

public:
    enum class Face
    {
        SwitchOff,
        SwitchOn,
        Unchosen,
        Chosen,
    };

    AccessFaceButton(Face face, QWidget *parent);
    Face face() const { return m_face; }

    // The face drawn into a rectangle; the frame's buttons and the manual's
    // pictures use the same drawing.
    static void drawFace(QPainter &painter, const QRectF &area, Face face, bool enabled);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Face m_face;
};

class AccessKeysFrame : public QGroupBox
{
    Q_OBJECT

public:
    // Lines of each list; the "Shift+ALT+key" list is pickeylist(0), the
    // "Shift+key" list pickeylist(1).
    static constexpr int ListLines = 13;
    static QString keyListLine(int list, int line);

    // The frame switches keys on and off; without keys that can be read it shows
    // the switch off and says why.
    AccessKeysFrame(ProgramFlags &flags, HotKeySwitch *keys, QWidget *page);

    // The switch and set buttons: 0 on, 1 off, 2 choose "Shift+ALT+key",
    // 4 choose "Shift+key"; 3 and 5, the faces of the chosen set, do nothing.
    void cmdaccess_Click(int index);

    AccessFaceButton *cmdaccess(int index) const
    {
        return m_cmdaccess.at(static_cast<size_t>(index));
    }
    QWidget *picaccess() const { return m_picaccess; }
    QWidget *pickeylist(int index) const { return m_pickeylist.at(static_cast<size_t>(index)); }
    QLabel *lblshiftaltkeys(int list, int line) const;
    // The sentence shown where the keys cannot be read; hidden otherwise.
    QLabel *lblaccessnote() const { return m_lblaccessnote; }

private:
    void buildSwitch();
    void buildSetChoice();
    void buildList(int list);
    void showList(int list);
    void setTimer(bool on);

    ProgramFlags &m_flags;
    HotKeySwitch *m_keys;
    std::array<AccessFaceButton *, 6> m_cmdaccess{};
    QWidget *m_picaccess = nullptr;
    std::array<QWidget *, 2> m_pickeylist{};
    std::array<std::array<QLabel *, ListLines>, 2> m_lines{};
    QLabel *m_lblaccessnote = nullptr;
};
