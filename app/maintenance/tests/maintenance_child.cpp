// SPDX-License-Identifier: GPL-3.0-or-later
// A child for the kill test: the maintenance screen on the store in the folder
// given as its argument, adding places and deleting older ones through the
// screen's own buttons until it is killed. Prints "ready" once loaded. Each
// place's name holds the child's seed, as two places may not share one.

#include "kit/MessageBox.h"
#include "maintenance/fomadd.h"
#include "maintenance/MaintenanceStore.h"
#include "maintenance/MaskedField.h"

#include <QApplication>
#include <QLabel>
#include <QRandomGenerator>
#include <QScrollBar>

#include <cstdio>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    if (argc < 3)
        return 2;
    ProgramFlags flags;
    flags.programfolder = QString::fromLocal8Bit(argv[1]) + QLatin1Char('/');
    QRandomGenerator random(QString::fromLatin1(argv[2]).toUInt());
    // Every question is answered yes; any other box is a fault the parent sees.
    setMessageAnswerer([](const ShownMessage &message) {
        if (message.style & boxstyle::Question)
            return boxanswer::Yes;
        std::fprintf(stderr, "box: %s\n", qPrintable(message.text));
        std::exit(3);
        return boxanswer::Ok;
    });

    MaintenanceStore store;
    QString error;
    if (!store.open(flags.programfolder + QStringLiteral("Locations.mdb"), &error))
        return 2;
    MaintenanceTargets targets;
    targets.flags = &flags;
    fomadd screen(targets);
    if (!screen.load(store.highestLocId().value_or(0), &error))
        return 2;
    std::puts("ready");
    std::fflush(stdout);

    for (int round = 0;; ++round) {
        screen.cmdAdd_Click();
        const QStringList values = {
            QStringLiteral("Kill test"),
            QStringLiteral("[Round] %1.%2").arg(QString::fromLatin1(argv[2])).arg(round),
            QStringLiteral("N"),
            QStringLiteral("51"),
            QStringLiteral("10"),
            QStringLiteral("20"),
            QStringLiteral("W"),
            QStringLiteral("1"),
            QStringLiteral("2"),
            QStringLiteral("3")};
        for (int i = 0; i < values.size(); ++i)
            screen.mskfield(i)->setText(values.at(i));
        screen.cmdUpdate_Click();
        // Delete any place but the newest, so the highest id stays in use.
        screen.scrlocation()->setValue(
            static_cast<int>(random.bounded(1, screen.recordCount() + 1)));
        if (screen.lblid()->text().toInt() != screen.Highestlocid())
            screen.cmdDelete_Click();
    }
}
