// SPDX-License-Identifier: GPL-3.0-or-later
// Choosing among simulators installed side by side: which kinds count as
// installed, what the command line and the last choice decide, and the dialog
// that asks.

#include "automation/SimulatorInstallation.h"
#include "MemoryRegistry.h"
#include "shell/fomsimchoice.h"
#include "shell/SimulatorChoice.h"

#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTest>

using platform::RootKey;
using Outcome = SimulatorChoice::Outcome;

namespace {

// Builds the list in memory without touching the disk. Each folder is derived from its name,
// "standin" giving "/sims/standin/", so a test can tell that the folder belonging to the right
// entry was returned.
QList<InstalledSimulator> kinds(const QStringList &names)
{
    QList<InstalledSimulator> list;
    for (const QString &name : names)
        list.append({name, QStringLiteral("/sims/%1/").arg(name)});
    return list;
}

// Keeps the order of the list, so comparing the result checks the order as well as the contents.
QStringList names(const QList<InstalledSimulator> &list)
{
    QStringList found;
    for (const InstalledSimulator &one : list)
        found << one.name;
    return found;
}

// A folder holding an executable program, as an installation leaves it.
QString installedFolder(const QTemporaryDir &dir, const QString &name)
{
    // The trailing slash lets callers append the program name directly, and matches the form in
    // which the folder is expected back.
    const QString folder = dir.filePath(name) + QLatin1Char('/');
    QDir().mkpath(folder);
    QFile program(folder + SimulatorInstallation::programName());
    if (!program.open(QIODevice::WriteOnly))
        return {};
    // A newly created file normally lacks the execute permission on Unix, so it is added to
    // whatever the file already has.
    program.setPermissions(program.permissions() | QFile::ExeOwner);
    return folder;
}

// Writes one value per kind under the shared key, named after the kind. The data is the program's
// full path with ",1" behind it, so the reader has to take off both the suffix and the program
// name to get the folder back. Writing the same kind again replaces its entry.
void writeEntry(platform::Registry &registry, const QString &kind, const QString &folder)
{
    registry.writeString(RootKey::LocalMachine, SimulatorInstallation::kindsKey(), kind,
                         folder + SimulatorInstallation::programName() + QStringLiteral(",1"));
}

} // namespace

class TestSimulatorChoice : public QObject
{
    Q_OBJECT

private slots:
    void choice_data()
    {
        QTest::addColumn<QStringList>("installed");
        QTest::addColumn<QString>("asked");
        QTest::addColumn<QString>("last");
        QTest::addColumn<Outcome>("outcome");
        QTest::addColumn<QStringList>("result"); // the one flown, or those offered
        const QString standin = QStringLiteral("standin");
        const QString flightgear = QStringLiteral("flightgear");
        // This order matters: it is the order expected in the offer when the last choice does not
        // change it.
        const QStringList both{standin, flightgear};

        // With no kinds installed and none asked for, the outcome is SimulatorEntry rather than an
        // error.
        QTest::newRow("older installation")
            << QStringList() << QString() << QString() << Outcome::SimulatorEntry << QStringList();
        // The same empty list becomes NotInstalled as soon as a kind is asked for by name.
        QTest::newRow("asked, none installed")
            << QStringList() << flightgear << QString() << Outcome::NotInstalled << QStringList();
        // The last choice, standin, is not installed and is ignored; a single installed kind is
        // flown without asking.
        QTest::newRow("one installed") << QStringList{flightgear} << QString() << standin
                                       << Outcome::Fly << QStringList{flightgear};
        // A single installed kind is not put in place of a different one that was asked for.
        QTest::newRow("asked for the other") << QStringList{standin} << flightgear << QString()
                                             << Outcome::NotInstalled << QStringList();
        // The kind asked for wins over the last choice, and no question follows.
        QTest::newRow("asked among both")
            << both << flightgear << standin << Outcome::Fly << QStringList{flightgear};
        // Case is ignored in the match, and the result carries the installed spelling,
        // "flightgear".
        QTest::newRow("asked in capitals") << both << QStringLiteral("FlightGear") << QString()
                                           << Outcome::Fly << QStringList{flightgear};
        QTest::newRow("both, never chosen")
            << both << QString() << QString() << Outcome::Ask << both;
        // A remembered choice does not decide, it only moves to the front: standin, flightgear
        // with last flightgear is offered as flightgear, standin.
        QTest::newRow("both, the last offered first")
            << both << QString() << flightgear << Outcome::Ask << QStringList{flightgear, standin};
        // A remembered kind that is no longer in the list leaves the order untouched and is not
        // offered.
        QTest::newRow("both, the last since removed")
            << both << QString() << QStringLiteral("fs2000") << Outcome::Ask << both;
    }

    void choice()
    {
        QFETCH(QStringList, installed);
        QFETCH(QString, asked);
        QFETCH(QString, last);
        QFETCH(Outcome, outcome);
        QFETCH(QStringList, result);
        const SimulatorChoice choice = choosesimulator(kinds(installed), asked, last);
        QCOMPARE(choice.outcome, outcome);
        if (outcome == Outcome::Fly) {
            QCOMPARE(QStringList{choice.chosen.name}, result);
            // The folder must come from the matching installed entry: asking for "FlightGear"
            // gives "/sims/flightgear/".
            QCOMPARE(choice.chosen.folder, QStringLiteral("/sims/%1/").arg(result.first()));
        }
        // Only Ask fills the offer; for the other outcomes it has to be empty.
        QCOMPARE(names(choice.offered), outcome == Outcome::Ask ? result : QStringList());
    }

    void installedAreTheKindsWhoseProgramIsThere()
    {
        QTemporaryDir dir;
        platform::MemoryRegistry registry;
        // The simulator's own entry alone is an older installation: no kind.
        registry.writeString(RootKey::LocalMachine, SimulatorInstallation::registryKey(),
                             SimulatorInstallation::registryValue(),
                             installedFolder(dir, QStringLiteral("old")) +
                                 SimulatorInstallation::programName() + QStringLiteral(",1"));
        QVERIFY(installedsimulators(registry).isEmpty());

        const QString flightgear = installedFolder(dir, QStringLiteral("fg"));
        writeEntry(registry, QStringLiteral("flightgear"), flightgear);
        // This folder is never created, so the entry names a program that is not there and the
        // kind must not be counted.
        writeEntry(registry, QStringLiteral("standin"), dir.filePath(QStringLiteral("removed/")));
        QCOMPARE(names(installedsimulators(registry)), QStringList{QStringLiteral("flightgear")});

        // Creates the program in a new folder and points the existing standin entry at it, after
        // which the kind counts.
        const QString standin = installedFolder(dir, QStringLiteral("standin"));
        writeEntry(registry, QStringLiteral("standin"), standin);
        const QList<InstalledSimulator> installed = installedsimulators(registry);
        // Standin comes first although its entry was written after flightgear's and its name sorts
        // later, so the order follows neither writing nor the alphabet.
        QCOMPARE(names(installed),
                 (QStringList{QStringLiteral("standin"), QStringLiteral("flightgear")}));
        QCOMPARE(installed.first().folder, standin);
        QCOMPARE(installed.last().folder, flightgear);
    }

    void lastChoiceIsKept()
    {
        platform::MemoryRegistry registry;
        // Nothing stored reads as an empty name, the value the choice rows use for "never chosen".
        QCOMPARE(lastsimulator(registry), QString());
        QVERIFY(rememberlastsimulator(registry, QStringLiteral("flightgear")));
        QCOMPARE(lastsimulator(registry), QStringLiteral("flightgear"));
        QVERIFY(rememberlastsimulator(registry, QStringLiteral("standin")));
        QCOMPARE(lastsimulator(registry), QStringLiteral("standin"));
    }

    void notInstalledSaysWhatIs()
    {
        // The kind asked for appears under its descriptive name, while the installed ones are
        // listed by their plain kind names.
        QCOMPARE(notinstalledtext(QStringLiteral("flightgear"), kinds({QStringLiteral("standin")})),
                 QStringLiteral("FlightGear, through its bridge is not installed. Installed: "
                                "standin."));
        // An empty list changes the second sentence instead of leaving "Installed:" with nothing
        // after it.
        QCOMPARE(notinstalledtext(QStringLiteral("standin"), {}),
                 QStringLiteral("The stand-in simulator is not installed. No simulator is "
                                "installed."));
    }

    void dialogOffersTheFirstAndKeysChooseAnother()
    {
        fomsimchoice first(kinds({QStringLiteral("flightgear"), QStringLiteral("standin")}));
        first.show();
        // The dialog is shown without exec(), so the test keeps control; it waits for the window
        // to be up before sending keys.
        QVERIFY(QTest::qWaitForWindowExposed(&first));
        QCOMPARE(first.windowTitle(), fomsimchoice::caption());
        QVERIFY(first.lstsimulators()->item(0)->text().startsWith(QStringLiteral("FlightGear")));
        // Return with no movement first proves that the first row is already current and that the
        // key accepts the dialog from within the list.
        QTest::keyClick(first.lstsimulators(), Qt::Key_Return);
        QCOMPARE(first.result(), int(QDialog::Accepted));
        QCOMPARE(first.chosen().name, QStringLiteral("flightgear"));

        fomsimchoice other(kinds({QStringLiteral("flightgear"), QStringLiteral("standin")}));
        other.show();
        QVERIFY(QTest::qWaitForWindowExposed(&other));
        // One step down from the first row reaches standin, the second of the two.
        QTest::keyClick(other.lstsimulators(), Qt::Key_Down);
        QTest::keyClick(other.lstsimulators(), Qt::Key_Return);
        QCOMPARE(other.result(), int(QDialog::Accepted));
        QCOMPARE(other.chosen().name, QStringLiteral("standin"));
        // The whole entry comes back, folder included, not just the name of the selected row.
        QCOMPARE(other.chosen().folder, QStringLiteral("/sims/standin/"));

        fomsimchoice quit(kinds({QStringLiteral("flightgear"), QStringLiteral("standin")}));
        quit.show();
        QVERIFY(QTest::qWaitForWindowExposed(&quit));
        // Sent to the dialog itself, where Escape rejects; a caller can tell this from a choice by
        // result().
        QTest::keyClick(&quit, Qt::Key_Escape);
        QCOMPARE(quit.result(), int(QDialog::Rejected));
    }
};

// Creates the application object before the tests run, which the dialogs need because they are
// widgets.
QTEST_MAIN(TestSimulatorChoice)
#include "test_simulatorchoice.moc"
