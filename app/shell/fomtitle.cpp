// SPDX-License-Identifier: GPL-3.0-or-later
#include "fomtitle.h"

#include "kit/Controls.h"
#include "kit/Twips.h"
#include "SimbridgeControl.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QMediaPlayer>
#include <QMouseEvent>
#include <QScreen>
#include <QUrl>
#include <QVideoWidget>

namespace {

// Shows the title screen while the program starts: load() runs the startup checks, an animation
// follows if it can play, and a details panel stands until handOver is called. Two single-shot
// timers link the steps. Timer1_Timer() starts the video; mmctitle_Done(), reached by its end, an
// error, a click or a time limit, shows the details and starts the second timer. m_done lets that
// middle step happen once, and while m_waiting is set a click stops the wait for the simulator
// instead of skipping the animation.
const QColor Background(0x80, 0x40, 0x40);
const double PictureLeft = 120;
const double PictureTop = 240;
const double PictureWidth = 5208;
const double PictureHeight = 3000;
const char *const SkipHint = "Click on the animation to skip it";
const char *const WaitHint =
    "Starting Microsoft Flight Simulator 98 - Please wait..\nClick anywhere here to stop waiting: "
    "Navoria then closes, and the simulator stays open.";
const double HintTop = PictureTop + PictureHeight + 120;
const double HintHeight = 300;
// The wait's longer hint takes the picture's empty lower part as well.
const double WaitHintTop = PictureTop + PictureHeight - 420;
// Ends where the short hint ends: the top is 240 + 3000 - 420 = 2820 and the bottom 3360 + 300 =
// 3660, which leaves 840 twips.
const double WaitHintHeight = HintTop + HintHeight - WaitHintTop;
// A backend that accepts the file but never plays or reports must not keep the
// title screen up: the animation lasts four seconds.
const int LongestAnimationMs = 12000;

// The line runs from the parent's left edge across PictureWidth, so it is centred only in a parent
// of that width, as both panels here are.
QLabel *placeTitleLine(QWidget *parent, const QString &name, const QString &text, double top,
                       double height, double pointSize, bool bold)
{
    QLabel *line = placeLabel(parent, name, text, 0, top, PictureWidth, height);
    line->setAlignment(Qt::AlignCenter);
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(pointSize);
    font.setBold(bold);
    line->setFont(font);
    return line;
}

} // namespace

fomtitle::fomtitle(ProgramFlags &flags, QWidget *parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint)
    , m_flags(flags)
{
    setObjectName(QStringLiteral("fomtitle"));
    setWindowTitle(QStringLiteral("Navoria"));
    // Closing the window also deletes it, so it must live on the heap and must not be used after
    // it is closed.
    setAttribute(Qt::WA_DeleteOnClose);
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, Background);
    colours.setColor(QPalette::WindowText, Qt::white);
    setPalette(colours);
    // The width is the picture's 5208 twips with a margin of 120 on either side.
    setFixedSize(twips(5448), twips(3948));

    buildPicture();
    buildDetails();

    m_timer1.setInterval(500);
    m_timer1.setSingleShot(true);
    m_timer2.setInterval(500);
    m_timer2.setSingleShot(true);
    connect(&m_timer1, &QTimer::timeout, this, &fomtitle::Timer1_Timer);
    connect(&m_timer2, &QTimer::timeout, this, &fomtitle::Timer2_Timer);
}

fomtitle::~fomtitle() = default;

void fomtitle::buildPicture()
{
    m_pictitle = placePanel(this, QStringLiteral("pictitle"), PictureLeft, PictureTop, PictureWidth,
                            PictureHeight);
    m_pictitle->setCursor(Qt::PointingHandCursor);
    // The panel has no click signal of its own here; eventFilter() turns a left press on it into
    // pictitle_Click().
    m_pictitle->installEventFilter(this);
    // The title picture, seen until the animation starts and wherever it cannot play.
    placeTitleLine(m_pictitle, QStringLiteral("lblpicture"), QStringLiteral("Navoria"), 900, 900,
                   30, true)
        ->setAttribute(Qt::WA_TransparentForMouseEvents);

    m_video = new QVideoWidget(m_pictitle);
    m_video->setObjectName(QStringLiteral("videotitle"));
    m_video->setGeometry(0, 0, twips(PictureWidth), twips(PictureHeight));
    m_video->setAspectRatioMode(Qt::IgnoreAspectRatio);
    // The video covers the whole panel and would receive the clicks meant for it, so it needs the
    // same filter.
    m_video->installEventFilter(this);
    m_video->hide();

    m_hint = placeLabel(this, QStringLiteral("lblhint"), QString::fromLatin1(SkipHint), PictureLeft,
                        HintTop, PictureWidth, HintHeight);
    m_hint->setAlignment(Qt::AlignCenter);
    m_hint->setWordWrap(true);
    QPalette hintColours = m_hint->palette();
    hintColours.setColor(QPalette::WindowText, QColor(0xFF, 0xE8, 0xC0));
    m_hint->setPalette(hintColours);
}

void fomtitle::buildDetails()
{
    // Takes the same place as the picture and stays hidden until mmctitle_Done() swaps the two.
    m_frmdetails = placePanel(this, QStringLiteral("frmdetails"), PictureLeft, PictureTop,
                              PictureWidth, PictureHeight);
    placeTitleLine(m_frmdetails, QStringLiteral("lblproduct"), QStringLiteral("Navoria"), 300, 900,
                   30, true);
    placeTitleLine(m_frmdetails, QStringLiteral("lbldescription"),
                   QStringLiteral("Navigation companion for Microsoft Flight Simulator 98"), 1200,
                   300, 8.5, false);
    placeTitleLine(m_frmdetails, QStringLiteral("lblversion"), QStringLiteral("Version 1.0"), 1560,
                   300, 8.5, false);
    placeTitleLine(m_frmdetails, QStringLiteral("lblloading"),
                   QStringLiteral("Loading Navoria - Please wait.."), 2280, 360, 10.2, true);
    // The title screen's own link to the simulator: it has no face to show here.
    m_link = new SimbridgeControl(m_frmdetails);
    m_link->setObjectName(QStringLiteral("simbridgetitle"));
    m_link->hide();
    m_frmdetails->hide();
}

void fomtitle::centreOnScreen()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // The whole screen is used, including space taken by panels or a task bar.
    const QRect area = screen->geometry();
    move(area.center().x() - width() / 2, area.center().y() - height() / 2);
}

void fomtitle::setProgramFolder(const QString &programFolder)
{
    QDir::setCurrent(programFolder);
    const QString current = QDir::currentPath();
    // QDir::currentPath() has no separator at its end except for the root folder, and the paths
    // built from programfolder need one.
    m_flags.programfolder =
        current.endsWith(QLatin1Char('/')) ? current : current + QLatin1Char('/');
}

// Returns only when the checks have ended, but events run during their waits, so clicks can arrive
// while this call is still in progress.
StartupOutcome fomtitle::load(const QString &programFolder, StartupServices services)
{
    centreOnScreen();
    // Must come before the checks, which look for the shipped module below programfolder.
    setProgramFolder(programFolder);

    StartupChecks checks(std::move(services), m_flags, *m_link, this);
    checks.waitingStarted = [this, &checks] {
        // checks is a local of load(), so this pointer is good only until run() returns and is
        // cleared right after that.
        m_waiting = &checks;
        m_hint->setText(QString::fromLatin1(WaitHint));
        m_hint->setGeometry(twips(PictureLeft), twips(WaitHintTop), twips(PictureWidth),
                            twips(WaitHintHeight));
        m_hint->raise();
        setCursor(Qt::PointingHandCursor);
        // The simulator's window comes up while this one waits; the title screen
        // stays above it from now until it is unloaded.
        setWindowFlag(Qt::WindowStaysOnTopHint, true);
        // Changing a window flag hides a window that is already visible, so it has to be shown
        // again.
        show();
        raise();
    };
    const StartupOutcome outcome = checks.run();
    m_waiting = nullptr;
    unsetCursor();
    // The same label serves the animation next, so its text and place go back to those of the skip
    // hint.
    m_hint->setText(QString::fromLatin1(SkipHint));
    m_hint->setGeometry(twips(PictureLeft), twips(HintTop), twips(PictureWidth), twips(HintHeight));
    // Any other outcome leaves the ending to the caller, with no video prepared and no timer
    // started here.
    if (outcome != StartupOutcome::Continue)
        return outcome;

    setProgramFolder(programFolder);
    prepareVideo();
    m_timer1.start();
    return outcome;
}

// Leaves m_mmctitle null when the file is missing or no player is available; Timer1_Timer() then
// goes straight to the details.
void fomtitle::prepareVideo()
{
    const QString file = m_flags.programfolder + videoName();
    if (!QFileInfo(file).isFile())
        return;
    m_mmctitle = new QMediaPlayer(this);
    if (!m_mmctitle->isAvailable()) {
        delete m_mmctitle;
        m_mmctitle = nullptr;
        return;
    }
    m_mmctitle->setVideoOutput(m_video);
    connect(m_mmctitle, &QMediaPlayer::mediaStatusChanged, this,
            [this](QMediaPlayer::MediaStatus status) {
                // A file that cannot be played counts as finished, so the start goes on without
                // the animation.
                if (status == QMediaPlayer::EndOfMedia || status == QMediaPlayer::InvalidMedia)
                    mmctitle_Done();
            });
    connect(m_mmctitle, &QMediaPlayer::errorOccurred, this, &fomtitle::mmctitle_Done);
    m_mmctitle->setSource(QUrl::fromLocalFile(file));
}

void fomtitle::Timer1_Timer()
{
    m_timer1.stop();
    // The player may have reported an error, or the user may have clicked, before this timer
    // fired.
    if (m_done)
        return;
    // The simulator's window, started meanwhile, may have come up over this one.
    raise();
    activateWindow();
    if (!m_mmctitle) {
        mmctitle_Done();
        return;
    }
    m_video->show();
    m_mmctitle->play();
    // This shot is not cancelled when the animation ends sooner; m_done makes the late call do
    // nothing.
    QTimer::singleShot(LongestAnimationMs, this, &fomtitle::mmctitle_Done);
}

void fomtitle::pictitle_Click()
{
    // The wait is tested first: during it a click only asks the checks to stop, and the details
    // must not appear.
    if (m_waiting) {
        m_waiting->stopWaiting();
        return;
    }
    if (m_mmctitle)
        m_mmctitle->stop();
    mmctitle_Done();
}

void fomtitle::mmctitle_Done()
{
    if (m_done)
        return;
    // Set before the other steps, so that a signal they raise which leads back here returns at
    // once.
    m_done = true;
    m_timer1.stop();
    m_pictitle->hide();
    m_hint->hide();
    m_frmdetails->show();
    closeVideo();
    // The half second lets the details be painted before handOver is called.
    m_timer2.start();
}

void fomtitle::closeVideo()
{
    if (!m_mmctitle)
        return;
    // Disconnected first, because stopping the player can itself report a change of status.
    m_mmctitle->disconnect(this);
    m_mmctitle->stop();
    // This may be running inside one of the player's own signals, so the player must not be
    // deleted on the spot.
    m_mmctitle->deleteLater();
    m_mmctitle = nullptr;
}

void fomtitle::Timer2_Timer()
{
    m_timer1.stop();
    m_timer2.stop();
    // Paints at once instead of waiting for the event loop, which handOver may keep busy.
    repaint();
    if (handOver)
        handOver();
}

void fomtitle::mousePressEvent(QMouseEvent *event)
{
    // While the started simulator is awaited, a click anywhere stops the wait; the
    // picture's own click is handled through its filter.
    if (m_waiting && event->button() == Qt::LeftButton) {
        m_waiting->stopWaiting();
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}

bool fomtitle::eventFilter(QObject *watched, QEvent *event)
{
    // A press handled here is swallowed, so it does not travel on to mousePressEvent() and count a
    // second time.
    if ((watched == m_pictitle || watched == m_video) &&
        event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        pictitle_Click();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
