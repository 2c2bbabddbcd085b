// SPDX-License-Identifier: GPL-3.0-or-later
#include "fomlonglatcall.h"

#include "mainscreen/fommain.h"
#include "shell/Controls.h"
#include "shell/fomprogress.h"
#include "shell/Twips.h"

#include <QComboBox>
#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

namespace {

const double StripWidth = 4236;
const double CompactHeight = 300;
const char *const PopupTip = "Move the mouse rapidly over the blue area for the pop-up menu";

// A transparent label over a row of the strip that catches rapid mouse movement;
// placed first so the row's buttons stay above it and keep their clicks.
QLabel *placePopupCatcher(QWidget *parent, int index, double width, double height)
{
    QLabel *catcher =
        placeLabel(parent, indexedName("lblpop", index), QString(), 0, 0, width, height);
    catcher->setToolTip(QString::fromLatin1(PopupTip));
    catcher->setAttribute(Qt::WA_TranslucentBackground);
    return catcher;
}

} // namespace

fomlonglatcall::fomlonglatcall(QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("fomlonglatcall"));
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, palette().color(QPalette::Active, QPalette::Highlight));
    colours.setColor(QPalette::WindowText, Qt::cyan);
    setPalette(colours);
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(7.2);
    font.setBold(true);
    setFont(font);
    setFixedSize(twips(StripWidth), twips(CompactHeight));

    buildTopRow();
    buildDestinationPage(buildDetailPage(0));
    buildRunwayPage(buildDetailPage(1));
    m_picdetail[1]->hide();
}

fomlonglatcall::~fomlonglatcall() = default;

void fomlonglatcall::buildTopRow()
{
    placePopupCatcher(this, 0, StripWidth, CompactHeight);
    m_cmdmove = placeButton(this, QStringLiteral("cmdmove"), QStringLiteral("X"), QString(), 96, 24,
                            252, 252);
    placeLabel(this, QStringLiteral("Label1"), QStringLiteral("Heading"), 336, 48, 700, 228);
    m_lblcourse = placeValueLabel(this, QStringLiteral("lblcourse"), 1056, 12, 660, 276);
    placeLabel(this, QStringLiteral("Label2"), QStringLiteral("Distance"), 1776, 48, 760, 228);
    m_lbldist = placeValueLabel(this, QStringLiteral("lbldist"), 2544, 12, 1000, 276);
    m_cmddetails = placeButton(this, QStringLiteral("cmddetails"), QStringLiteral("More"),
                               QStringLiteral("Click to see more details"), 3600, 13, 560, 264);
    for (QPushButton *button : {m_cmdmove, m_cmddetails}) {
        QFont regular = button->font();
        regular.setBold(false);
        button->setFont(regular);
    }
}

QWidget *fomlonglatcall::buildDetailPage(int index)
{
    QWidget *page =
        placePanel(this, indexedName("picdetail", index), 48, 288, StripWidth - 96, 828);
    placePopupCatcher(page, index + 1, StripWidth - 96, 828);
    m_picdetail[static_cast<size_t>(index)] = page;
    m_cmdnext[static_cast<size_t>(index)] =
        placeButton(page, indexedName("cmdnext", index), QStringLiteral("Next"),
                    QStringLiteral("Click to change display"), 3460, 540, 560, 264);
    return page;
}

void fomlonglatcall::buildDestinationPage(QWidget *page)
{
    const auto row = [page](const char *caption, const char *name, double top) {
        placeLabel(page, QString(), QString::fromLatin1(caption), 48, top, 700, 240);
        return placeValueLabel(page, QString::fromLatin1(name), 760, top, 2640, 240);
    };
    m_lblarea = row("Area", "lblarea", 24);
    m_lblname = row("Name", "lblname", 288);
    m_lblheight = row("Altitude", "lblheight", 552);
}

void fomlonglatcall::buildRunwayPage(QWidget *page)
{
    placeLabel(page, QString(), QStringLiteral("Runway number"), 48, 24, 1100, 240);
    m_cborunways =
        placeList(page, QStringLiteral("cborunways"),
                  QStringLiteral("List of runways at this airport that meet the current criteria"),
                  1160, 0, 720, 288);
    const auto row = [page](const char *caption, const char *name, double left, double top) {
        placeLabel(page, QString(), QString::fromLatin1(caption), left, top, 1100, 240);
        return placeValueLabel(page, QString::fromLatin1(name), left + 1112, top, 720, 240);
    };
    m_lblrunwayheading = row("Runway heading", "lblrunwayheading", 48, 300);
    m_lblrunwayils = row("Runway ILS", "lblrunwayils", 48, 564);
    m_lblrunwaytype = row("Runway type", "lblrunwaytype", 1980, 24);
    m_lblcontroltower = row("Control tower", "lblcontroltower", 1980, 300);
}

void fomlonglatcall::placeAtTopOfScreen()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const int stripWidth = width();
    move(screen->geometry().width() - stripWidth - stripWidth / 4, twips(-28));
}

bool fomlonglatcall::load(const QString &programFolder, QString *error)
{
    filllongitudefeet(m_longitudefeet);
    m_flags.programfolder =
        programFolder.endsWith(QLatin1Char('/')) ? programFolder : programFolder + QLatin1Char('/');
    QDir::setCurrent(m_flags.programfolder);

    const QString storePath = m_flags.programfolder + QStringLiteral("Locations.mdb");
    QString reason;
    std::optional<int> highest;
    if (m_datlocations.open(storePath, &reason)) {
        highest = m_datlocations.highestLocId();
        if (!highest)
            reason = m_datlocations.lastError();
    }
    if (!highest) {
        if (error)
            *error = QStringLiteral("The location database %1 cannot be used.\n\n%2")
                         .arg(QDir::toNativeSeparators(storePath), reason);
        return false;
    }
    placeAtTopOfScreen();

    m_fommain = std::make_unique<fommain>(m_flags, this);
    m_fommain->load();
    {
        fomprogress progress(m_fommain.get());
        if (!m_fommain->loaddata(*highest, progress, &reason)) {
            if (error)
                *error = QStringLiteral("The location database %1 cannot be read.\n\n%2")
                             .arg(QDir::toNativeSeparators(storePath), reason);
            return false;
        }
    }
    QCoreApplication::processEvents();
    m_fommain->show();
    return true;
}
