// SPDX-License-Identifier: GPL-3.0-or-later
// The maintenance screen against the running simulator stand-in: a place added
// at the aircraft's position, chosen as the destination after Go Back, is
// "Spot on" from the aircraft's position.

#include "FixtureStore.h"
#include "kit/MessageBox.h"
#include "mainscreen/fommain.h"
#include "maintenance/fomadd.h"
#include "maintenance/MaskedField.h"
#include "moddllcomms.h"
#include "shell/ProgramHub.h"
#include "shell/ShellCommands.h"
#include "SimbridgeControl.h"
#include "StandInSimulator.h"
#include "VanelinkLibrary.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include <cmath>

class TestMaintenanceEndToEnd : public QObject
{
    Q_OBJECT

private slots:
    void addsPlaceAtAircraftAndFindsItSpotOn()
    {
        QVERIFY(m_simulator.isValid());
        const QString folder =
            m_simulator.install(QStringLiteral("sim"), QStringLiteral(MODULE_FILE));
        QVERIFY(m_simulator.start(folder, 2500));
        const QString program = m_simulator.path(QStringLiteral("navoria"));
        QVERIFY(QDir().mkpath(program));
        QVERIFY(!writeFixtureStore(program).isEmpty());
        moddllcomms::installBinding(
            std::make_shared<VanelinkLibrary>(QStringLiteral(NAVORIA_PROGRAM_FOLDER)));
        QStringList messages;
        // Answers Ok at once, so no box waits for a user, and keeps the text for the check after
        // the update.
        setMessageAnswerer([&messages](const ShownMessage &message) {
            messages.append(message.text);
            return boxanswer::Ok;
        });

        ProgramHub strip;
        QString error;
        QVERIFY2(strip.load(program, &error), qPrintable(error));
        ShellServices services = ShellServices::system();
        ShellCommands::attach(strip, services);
        fommain &main = *strip.mainScreen();
        SimbridgeControl *link = main.simbridge();
        // The comma expression tries the connect again on each poll, then tests the link, since
        // the simulator may still be starting.
        QTRY_VERIFY_WITH_TIMEOUT((link->FS98Connect(), link->FS98Talking()), 20000);
        // Held still, so the two readings of its position agree.
        link->setFS98Pause(true);
        QTRY_VERIFY_WITH_TIMEOUT(link->FS98Pause(), 10000);

        QTest::mouseClick(main.findChild<QPushButton *>(QStringLiteral("cmdmaintain")),
                          Qt::LeftButton);
        fomadd &screen = *strip.maintenanceScreen();
        QVERIFY(screen.isVisible());
        photographRunways(screen);
        QTest::mouseClick(screen.button(QStringLiteral("cmdAdd")), Qt::LeftButton);
        screen.cbocurrareas_Click(screen.cbocurrareas()->findText(QStringLiteral("England")));
        QTest::keyClicks(screen.mskfield(1), QStringLiteral("[Test] Aircraft spot"));
        QTest::mouseClick(screen.button(QStringLiteral("cmdposition")), Qt::LeftButton);
        QVERIFY(!screen.mskfield(3)->text().isEmpty());
        photograph(screen, QStringLiteral("maintenance-adding.png"));
        QTest::mouseClick(screen.button(QStringLiteral("cmdUpdate")), Qt::LeftButton);
        // On failure the gathered texts are printed, one to a line, as the reason.
        QVERIFY2(messages.isEmpty(), qPrintable(messages.join(QLatin1Char('\n'))));
        QTest::mouseClick(screen.button(QStringLiteral("cmdback")), Qt::LeftButton);
        QVERIFY(main.isVisible());

        const RoutePanel &to = main.panel(Destination);
        main.selectEntry(to.cboareas, to.cboareas->findText(QStringLiteral("England")));
        const int place = to.cbolocations->findText(QStringLiteral("[Test] Aircraft spot"));
        // findText gives -1 for a missing entry, so this shows that the main screen's list has
        // picked up the added place.
        QVERIFY(place >= 0);
        main.selectEntry(to.cbolocations, place);
        // The place holds the aircraft's position, not an empty one.
        const double latitude = link->FS98PlaneLatitude();
        // Below one degree the whole-degree label would read 0, the same as for an empty position,
        // and the next comparison would prove nothing.
        QVERIFY(std::fabs(latitude) >= 1.0);
        // The sign is dropped and the fraction cut off, not rounded: 41.98 and -41.98 both give
        // 41.
        QCOMPARE(to.lblnorthsouthd->text(), QString::number(int(std::fabs(latitude))));
        QTest::mouseClick(main.cmdgetposition(), Qt::LeftButton);
        QTest::mouseClick(main.findChild<QPushButton *>(QStringLiteral("cmdcalc")), Qt::LeftButton);
        QCOMPARE(main.lbldist()->text(), QStringLiteral("Spot on"));

        // Sent before the disconnect, while the link can still carry it.
        link->setFS98Pause(false);
        link->FS98Disconnect();
        setMessageAnswerer({});
    }

private:
    // With NAVORIA_SCREENSHOTS naming a folder, the screen is saved there.
    static void photograph(QWidget &screen, const QString &name)
    {
        const QString folder = qEnvironmentVariable("NAVORIA_SCREENSHOTS");
        if (folder.isEmpty())
            return;
        QCoreApplication::processEvents();
        // A failed save marks the test failed but returns only from this helper. The folder must
        // already exist, as save does not create it.
        QVERIFY(screen.grab().save(QDir(folder).filePath(name)));
    }

    // An airport browsed, then with its runway panel open, then closed again.
    static void photographRunways(fomadd &screen)
    {
        // Checked here too, so that without pictures the browsing and clicking are skipped as
        // well.
        if (qEnvironmentVariableIsEmpty("NAVORIA_SCREENSHOTS"))
            return;
        // Records count from 1. Without a match the loop ends with the last record showing.
        for (int n = 1; n <= screen.recordCount(); ++n) {
            screen.scrlocation()->setValue(n);
            if (screen.mskfield(1)->text() == QStringLiteral("[London] Heathrow"))
                break;
        }
        photograph(screen, QStringLiteral("maintenance-browsing.png"));
        QTest::mouseClick(screen.button(QStringLiteral("cmdrunways(0)")), Qt::LeftButton);
        QTest::mouseClick(screen.findChild<QPushButton *>(QStringLiteral("datrunwayslast")),
                          Qt::LeftButton);
        photograph(screen, QStringLiteral("maintenance-runways.png"));
        QTest::mouseClick(screen.button(QStringLiteral("cmdrunways(1)")), Qt::LeftButton);
    }

    StandInSimulator m_simulator;
};

QTEST_MAIN(TestMaintenanceEndToEnd)
#include "test_maintenance_endtoend.moc"
