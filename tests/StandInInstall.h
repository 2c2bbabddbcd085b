// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Installing the simulator stand-in for end-to-end tests: `fltsim98.exe --install`
// lays out the folder and writes the registry entry naming it.

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QtDebug>

inline bool
installStandIn(const QString &program, const QString &folder,
               const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment())
{
    QProcess installer;
    installer.setProcessEnvironment(environment);
    installer.start(program, {QStringLiteral("--install"), folder});
    const bool installed = installer.waitForFinished(30000) &&
                           installer.exitStatus() == QProcess::NormalExit &&
                           installer.exitCode() == 0;
    if (!installed)
        qWarning() << "install failed:" << installer.readAllStandardError();
    return installed;
}
