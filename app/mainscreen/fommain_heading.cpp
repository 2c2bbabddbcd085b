// SPDX-License-Identifier: GPL-3.0-or-later
// The main screen's second page: course following and the aircraft status,
// wired to the screen's routines, its link and the strip's menu items.
#include "automation/CourseFollowing.h"
#include "automation/SimulatorInstallation.h"
#include "fommain.h"
#include "Platform.h"

#include <QPushButton>

#include <memory>

// Lends the course following a set of callbacks into the screen, then hands it the buttons and
// strip items to reset. The callbacks run later and read the panels, flags and elevations as they
// stand at that moment. m_simbridge, m_cmdgetposition and figures() are read once, here, so the
// controls behind them have to be built first.
void fommain::buildHeadingPage(QWidget *page)
{
    std::shared_ptr<platform::Registry> registry = platform::systemRegistry();
    CourseFollowing::Services services;
    // The strip's own answer comes first; the flag counts when the strip supplies no callback.
    services.flightsim = [this] {
        return m_strip.flightsim ? m_strip.flightsim() : m_flags.simavailable;
    };
    services.getcurlocation = [this] { getcurlocation(); };
    services.calculate = [this] { calculate(); };
    // The captured shared pointer keeps the registry alive after this function returns, as the
    // reference passed on needs.
    services.currentaircraft = [this, registry] {
        return SimulatorInstallation(*registry, m_flags).currentaircraft();
    };
    services.showEnRoute = [this] {
        m_panels[Departure].header->setText(QStringLiteral("DEPARTURE - (EN ROUTE)"));
    };
    services.fieldelevations = [this] {
        return CourseFollowing::FieldElevations{m_fieldelevation[Departure],
                                                m_fieldelevation[Destination]};
    };
    services.simulatorgone = [this](bool gone) { simulatorgone(gone); };
    m_coursefollowing =
        new CourseFollowing(m_flags, m_simbridge, figures(), page, std::move(services), this);

    QList<QWidget *> buttons{m_cmdgetposition};
    if (auto *tower = findChild<QPushButton *>(QStringLiteral("cmdsettower(2)")))
        buttons.append(tower);
    m_coursefollowing->setResetTargets(buttons, m_strip.courseItems, m_strip.updateItem);
}

void fommain::simulatorgone(bool gone)
{
    setHeader(Departure, gone ? QStringLiteral("DEPARTURE - (SIMULATOR CLOSED)")
                              : QStringLiteral("DEPARTURE"));
    if (m_strip.display)
        m_strip.display->simulatorgone(gone);
}
