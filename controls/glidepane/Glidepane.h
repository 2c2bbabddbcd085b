// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Glidepane, the scrolling frame: a frame whose directly contained controls the user
// scrolls up and down with the vertical scroll bar along its right edge.

#include "ControlInput.h"
#include "GlidepaneExport.h"

#include <QFrame>
#include <QPixmap>
#include <QRectF>

#include <optional>

namespace uictl {
class PropertyBag;
}
class QAction;
class QMenu;
class QScrollBar;
class QTimer;

// Place controls in the frame by making them its children; the frame moves them itself.
// Positions and sizes are in twips; uictl::Twips::setGeometry keeps fractions of a pixel exact.
// A control in the frame that takes the keyboard focus is scrolled into view.
class GLIDEPANE_EXPORT Glidepane : public QFrame
{
    Q_OBJECT
    Q_PROPERTY(quint32 BackColor READ BackColor WRITE setBackColor)
    Q_PROPERTY(GpaneBorderStyle BorderStyle READ BorderStyle WRITE setBorderStyle)
    Q_PROPERTY(QPixmap MouseIcon READ MouseIcon WRITE setMouseIcon)
    Q_PROPERTY(GpaneMousePointer MousePointer READ MousePointer WRITE setMousePointer)
    Q_PROPERTY(bool Enabled READ Enabled WRITE setEnabledProperty)
    Q_PROPERTY(qint16 LargeChange READ LargeChange WRITE setLargeChange)
    Q_PROPERTY(qint16 Max READ Max WRITE setMax)
    Q_PROPERTY(qint16 SmallChange READ SmallChange WRITE setSmallChange)
    Q_PROPERTY(qint16 Value READ Value WRITE setValue)
    Q_PROPERTY(qint32 ScrollBarWidth READ ScrollBarWidth WRITE setScrollBarWidth)
    Q_PROPERTY(bool ScrollBarVisible READ ScrollBarVisible WRITE setScrollBarVisible)
    Q_PROPERTY(bool ScrollToLast READ ScrollToLast WRITE setScrollToLast)
    Q_PROPERTY(float BottomOffset READ BottomOffset WRITE setBottomOffset)

public:
    enum GpaneBorderStyle : qint16
    {
        None = 0,
        Fixed_Single = 1
    };
    Q_ENUM(GpaneBorderStyle)
    enum GpaneScrollBarWidth : qint32
    {
        A__5th = 5,
        A_10th = 10,
        A_15th = 15,
        A_20th = 20,
        A_25th = 25,
        A_30th = 30,
        A_35th = 35,
        A_40th = 40
    };
    Q_ENUM(GpaneScrollBarWidth)
    enum GpaneMousePointer : qint16
    {
        Default = 0,
        Arrow = 1,
        Cross = 2,
        I_Beam = 3,
        Icon = 4,
        Size = 5,
        Size_NE_SW = 6,
        Size_N_S = 7,
        Size_NW_SE = 8,
        Size_W_E = 9,
        Up_Arrow = 10,
        Hourglass = 11,
        No_Drop = 12,
        Arrow_and_Hourglass = 13,
        Arrow_and_Question = 14,
        Size_All = 15,
        Custom = 99
    };
    Q_ENUM(GpaneMousePointer)

    explicit Glidepane(QWidget *parent = nullptr);

    Q_INVOKABLE void about();

    quint32 BackColor() const { return m_backColor; }
    void setBackColor(quint32 color);
    GpaneBorderStyle BorderStyle() const { return m_borderStyle; }
    void setBorderStyle(GpaneBorderStyle style);
    QPixmap MouseIcon() const { return m_mouseIcon; }
    void setMouseIcon(const QPixmap &icon);
    GpaneMousePointer MousePointer() const { return m_mousePointer; }
    void setMousePointer(GpaneMousePointer pointer);
    bool Enabled() const { return isEnabled(); }
    void setEnabledProperty(bool enabled);

    // Shows the host's menu as a pop-up. Flags: 0 left-aligned at X, 4 centred on it,
    // 8 right-aligned (any mouse button chooses); X and Y in twips from the frame's
    // top left, the mouse position when left out; DefaultMenu is shown in bold.
    void PopupMenu(QMenu *Menu, std::optional<qint16> Flags = {}, std::optional<float> X = {},
                   std::optional<float> Y = {}, QAction *DefaultMenu = nullptr);

    // Repaints, measures the range again when ScrollToLast is set, and puts the
    // contents back at the remembered position.
    Q_INVOKABLE void Refresh();

    qint16 LargeChange() const;
    void setLargeChange(qint16 change);
    qint16 Max() const { return m_max; }
    void setMax(qint16 maximum);
    qint16 SmallChange() const;
    void setSmallChange(qint16 change);
    qint16 Value() const;
    void setValue(qint16 value);

    qint32 ScrollBarWidth() const { return m_scrollBarWidth; }
    // A divisor of the frame's width; 0 and below are refused and leave it unchanged.
    void setScrollBarWidth(qint32 divisor);
    bool ScrollBarVisible() const { return m_scrollBarVisible; }
    void setScrollBarVisible(bool visible);
    bool ScrollToLast() const { return m_scrollToLast; }
    void setScrollToLast(bool scrollToLast);
    float BottomOffset() const { return m_bottomOffset; }
    void setBottomOffset(float offset);

    // The scroll range the contents need: negative when they end above the frame's
    // bottom by more than BottomOffset.
    Q_INVOKABLE float FindBottom() const;
    // Remembers the current position as a percentage of the range; always 0.
    Q_INVOKABLE float SavePosition();

    // Stored properties, read and written in their fixed order.
    void readProperties(const uictl::PropertyBag &bag);
    void writeProperties(uictl::PropertyBag &bag) const;

    // Where the scroll bar stands, in twips, as the last layout placed it.
    QRectF scrollBarGeometry() const { return m_barGeometry; }
    // The remembered position, in percent of the range.
    float savedPercent() const { return m_savedPercent; }

signals:
    // A property was set: the host's stored set is out of date.
    void PropertyChanged(const QString &name);
    void MouseDown(qint16 Button, qint16 Shift, float X, float Y);
    void MouseMove(qint16 Button, qint16 Shift, float X, float Y);
    void MouseUp(qint16 Button, qint16 Shift, float X, float Y);
    void DblClick();
    void Click();

protected:
    bool event(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    void scrvert_Change(int value);
    void timputback_Timer();
    void shiftContents(double distance);
    void rememberPositionLeft(int value);
    void bringIntoView(QWidget *focused);
    void layOutScrollBar();
    void placeScrollBar();
    void setRange(double maximum);
    bool isOnOwnSurface(const QMouseEvent *event) const;
    QList<QObject *> containedControls() const;
    void applyBackColor();
    void applyBorderStyle();

    QScrollBar *m_scrvert = nullptr;
    QTimer *m_timputback = nullptr;
    quint32 m_backColor;
    GpaneBorderStyle m_borderStyle = Fixed_Single;
    QPixmap m_mouseIcon;
    GpaneMousePointer m_mousePointer = Default;
    qint16 m_max = 5000;
    qint32 m_scrollBarWidth = A_20th;
    bool m_scrollBarVisible = true;
    bool m_scrollToLast = true;
    float m_bottomOffset = 0;
    int m_lastValue = 0;
    float m_savedPercent = 0;
    QRectF m_barGeometry;
    uictl::ClickTracker m_clicks;
};
