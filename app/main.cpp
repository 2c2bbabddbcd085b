// SPDX-License-Identifier: GPL-3.0-or-later
// Navoria: a navigation companion for flight-simulator pilots.

#include "shell/MessageBox.h"
#include "strip/fomlonglatcall.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Navoria"));
    QApplication::setQuitOnLastWindowClosed(false);

    fomlonglatcall strip;
    QString error;
    if (!strip.load(QCoreApplication::applicationDirPath(), &error)) {
        messagebox(nullptr, error, boxstyle::Critical,
                   QStringLiteral("'Navoria' - Error Occurred"));
        return 1;
    }
    return QApplication::exec();
}
