// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The title screen: makes sure the simulator runs with its module and answers,
// plays the title animation, then hands over to the heading strip.

#include "kit/ProgramFlags.h"
#include "shell/StartupChecks.h"

#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

class QLabel;
class QMediaPlayer;
class QVideoWidget;
class SimbridgeControl;

class fomtitle : public QWidget
{
    Q_OBJECT

public:
    // flags must outlive the title screen.
    explicit fomtitle(ProgramFlags &flags, QWidget *parent = nullptr);
    ~fomtitle() override;

    // Runs the start-up checks in programFolder and prepares the animation.
    // Anything but Continue means the program is to end (the messages have been
    // shown); on Continue, Timer1 is running and the screen is ready to be shown.
    StartupOutcome load(const QString &programFolder, StartupServices services);

    // Runs at the Timer2 tick: loads the heading strip, which unloads this screen.
    std::function<void()> handOver;

    QWidget *pictitle() const { return m_pictitle; }
    QWidget *frmdetails() const { return m_frmdetails; }
    QLabel *hint() const { return m_hint; }
    SimbridgeControl *link() const { return m_link; }
    const QTimer &Timer1() const { return m_timer1; }
    const QTimer &Timer2() const { return m_timer2; }

    // The title animation's file in the program folder.
    static QString videoName() { return QStringLiteral("Title.avi"); }

public Q_SLOTS:
    void Timer1_Timer();
    void Timer2_Timer();
    // The animation ended (or could not be played).
    void mmctitle_Done();
    void pictitle_Click();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    void buildPicture();
    void buildDetails();
    void centreOnScreen();
    void setProgramFolder(const QString &programFolder);
    void prepareVideo();
    void closeVideo();

    ProgramFlags &m_flags;
    QWidget *m_pictitle = nullptr;
    QVideoWidget *m_video = nullptr;
    QLabel *m_hint = nullptr;
    QWidget *m_frmdetails = nullptr;
    SimbridgeControl *m_link = nullptr;
    QMediaPlayer *m_mmctitle = nullptr;
    QTimer m_timer1;
    QTimer m_timer2;
    // While the start-up waits for a started simulator, a click stops the wait.
    StartupChecks *m_waiting = nullptr;
    bool m_done = false;
};
