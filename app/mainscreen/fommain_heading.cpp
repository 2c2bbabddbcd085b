// SPDX-License-Identifier: GPL-3.0-or-later
// The main screen's second page: course following and the aircraft status,
// wired to the screen's routines, its link and the strip's menu.
#include "automation/CourseFollowing.h"
#include "automation/SimulatorInstallation.h"
#include "automation/SimulatorWindow.h"
#include "fommain.h"
#include "Platform.h"
#include "strip/fomlonglatcall.h"
#include "strip/StripMenu.h"

#include <QAction>
#include <QMenu>
#include <QPushButton>

#include <memory>

void fommain::buildHeadingPage(QWidget *page)
{
    std::shared_ptr<platform::Registry> registry = platform::systemRegistry();
    CourseFollowing::Services services;
    services.flightsim = [this] {
        return m_strip ? m_strip->simulatorWindow().flightsim() : m_flags.simavailable;
    };
    services.getcurlocation = [this] { getcurlocation(); };
    services.calculate = [this] { calculate(); };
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
    if (!m_strip) {
        m_coursefollowing->setResetTargets(buttons, {}, nullptr);
        return;
    }
    const StripMenu &menu = m_strip->menu();
    m_coursefollowing->setResetTargets(buttons,
                                       {menu.mpopctower->menuAction(), menu.mpoppause,
                                        menu.mpoprecalc, menu.mpopupdate, menu.mpopupdateposition,
                                        menu.mpopwhere->menuAction()},
                                       menu.mpopupdate);
}

void fommain::simulatorgone(bool gone)
{
    setHeader(Departure, gone ? QStringLiteral("DEPARTURE - (SIMULATOR CLOSED)")
                              : QStringLiteral("DEPARTURE"));
    if (m_strip)
        m_strip->simulatorgone(gone);
}
