// SPDX-License-Identifier: GPL-3.0-or-later
// Navoria: a navigation companion for flight-simulator pilots. It starts at the
// title screen, which hands over to the heading strip, the program's hub.

#include "shell/fomtitle.h"
#include "shell/MessageBox.h"
#include "shell/ShellCommands.h"
#include "strip/fomlonglatcall.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Navoria"));
    QApplication::setQuitOnLastWindowClosed(false);

    fomlonglatcall strip;
    auto *title = new fomtitle(strip.flags());
    switch (title->load(QCoreApplication::applicationDirPath(), StartupServices::system())) {
    case StartupOutcome::Continue:
        break;
    case StartupOutcome::EndAfterFatal:
        delete title;
        return 1;
    default:
        delete title;
        return 0;
    }

    title->handOver = [&strip, title] {
        QString error;
        if (!strip.load(strip.flags().programfolder, &error, title)) {
            messagebox(title, error, boxstyle::Critical,
                       QStringLiteral("'Navoria' - Error Occurred"));
            QCoreApplication::exit(1);
            return;
        }
        ShellCommands::attach(strip, ShellServices::system());
    };
    title->show();
    return QApplication::exec();
}
