// SPDX-License-Identifier: GPL-3.0-or-later
// Finding places against the running simulator stand-in and the shipped store:
// where am I with the aircraft parked at the stand-in's start airport, making
// that place the destination, and the nearest airports with fuel to the
// aircraft, checked against distances worked out here from the store. With
// NAVORIA_SCREENSHOTS naming a folder (and an X server), pictures of the panels
// and of the where-am-I dialog over the simulator's window are saved there.

#include "glidepane/Glidepane.h"
#include "kit/ControlTag.h"
#include "kit/MessageBox.h"
#include "mainscreen/fommain.h"
#include "moddllcomms.h"
#include "search/CriteriaPanel.h"
#include "search/fomwhere.h"
#include "search/NameSearchPanel.h"
#include "search/NearestPanel.h"
#include "search/SearchPanels.h"
#include "shell/ProgramHub.h"
#include "SimbridgeControl.h"
#include "StandInSimulator.h"
#include "VanelinkLibrary.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>

#include <algorithm>
#include <cmath>

namespace {

// The stand-in's situation parks the aircraft at Chicago O'Hare.
const QString OHare = QStringLiteral("[Chicago] Chicago O'Hare International Airport");
const QString Illinois = QStringLiteral("United States - Illinois");

bool photographing()
{
    return !qEnvironmentVariableIsEmpty("NAVORIA_SCREENSHOTS");
}

QString pictureFolder()
{
    const QString folder = qEnvironmentVariable("NAVORIA_SCREENSHOTS");
    QDir().mkpath(folder);
    return folder + QLatin1Char('/');
}

void photographWidget(QWidget *widget, const QString &name)
{
    if (!photographing())
        return;
    QTest::qWait(300);
    QVERIFY(widget->grab().save(pictureFolder() + name));
}

void photographScreen(const QString &name)
{
    if (!photographing())
        return;
    QTest::qWait(1500);
    QScreen *screen = QGuiApplication::primaryScreen();
    QVERIFY(screen->grabWindow(0).save(pictureFolder() + name));
}

struct Airport
{
    QString area;
    QString name;
    double nm;
};

// Active airports with fuel and a runway row, nearest first, by a plain great
// circle in degrees (the 57.3 rule kept, so the figures compare).
std::vector<Airport> fuelAirportsByDistance(const QString &store, double latitude, double longitude)
{
    std::vector<Airport> found;
    {
        QSqlDatabase db =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("independent"));
        db.setDatabaseName(store);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (db.open()) {
            QSqlQuery query(db);
            query.exec(QStringLiteral(
                "SELECT area, Name, latreagon, latdegrees, latminutes, latseconds, longreagon,"
                " longdegrees, longminutes, longseconds FROM Locations"
                " WHERE isairport <> 0 AND hasfuel <> 0 AND active <> 0"
                " AND locid IN (SELECT LocID FROM Runways)"));
            while (query.next()) {
                const auto degrees = [&query](int first, const char *negative) {
                    const double value = query.value(first + 1).toInt() +
                                         query.value(first + 2).toInt() / 60.0 +
                                         query.value(first + 3).toInt() / 6000.0;
                    return query.value(first).toString() == QLatin1String(negative) ? -value
                                                                                    : value;
                };
                const double lat = degrees(2, "S") / 57.3;
                const double lon = degrees(6, "W") / 57.3;
                const double lat0 = latitude / 57.3;
                const double lon0 = longitude / 57.3;
                // Haversine form: a different route to the same central angle.
                const double h =
                    std::pow(std::sin((lat - lat0) / 2), 2) +
                    std::cos(lat) * std::cos(lat0) * std::pow(std::sin((lon - lon0) / 2), 2);
                found.push_back({query.value(0).toString(), query.value(1).toString(),
                                 2 * std::asin(std::sqrt(h)) * 3438});
            }
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("independent"));
    std::sort(found.begin(), found.end(),
              [](const Airport &a, const Airport &b) { return a.nm < b.nm; });
    return found;
}

} // namespace

class TestSearchEndToEnd : public QObject
{
    Q_OBJECT

private slots:
    void findsPlacesAroundTheAircraft();

private:
    StandInSimulator m_simulator;
};

void TestSearchEndToEnd::findsPlacesAroundTheAircraft()
{
    QVERIFY(m_simulator.isValid());
    const QString folder = m_simulator.install(QStringLiteral("sim"), QStringLiteral(MODULE_FILE));
    if (photographing())
        m_simulator.showWindow();
    QVERIFY(m_simulator.start(folder, 0));
    // The simulator's windows are looked for on its own socket.
    qputenv("NAVORIA_SIM_WINDOWS", QFile::encodeName(m_simulator.windowsEndpoint()));

    const QString shipped = QStringLiteral(NAVORIA_PROGRAM_FOLDER);
    const QString program = m_simulator.path(QStringLiteral("navoria"));
    QVERIFY(QDir().mkpath(program));
    for (const char *file : {"Locations.mdb", "model.dat"})
        QVERIFY(QFile::copy(shipped + QLatin1Char('/') + QLatin1String(file),
                            program + QLatin1Char('/') + QLatin1String(file)));
    moddllcomms::installBinding(std::make_shared<VanelinkLibrary>(shipped));
    QList<ShownMessage> messages;
    setMessageAnswerer([&messages](const ShownMessage &message) {
        messages.append(message);
        return boxanswer::Ok;
    });

    ProgramHub strip;
    QString error;
    QVERIFY2(strip.load(program, &error), qPrintable(error));
    fommain &screen = *strip.mainScreen();
    SimbridgeControl *link = screen.simbridge();
    QTRY_VERIFY_WITH_TIMEOUT((link->FS98Connect(), link->FS98Talking()), 20000);
    QTRY_VERIFY_WITH_TIMEOUT(std::abs(link->FS98PlaneLatitude() - 41.98) < 0.01, 20000);

    // Where am I (either): the airport is nearer than the beacon of the same name.
    strip.whereeither();
    fomwhere *dialog = strip.whereDialog();
    QVERIFY(dialog);
    QVERIFY(dialog->isVisible());
    QCOMPARE(dialog->lblwheredist()->text(), QStringLiteral("You are in the vicinity of"));
    QCOMPARE(dialog->lblwherelocation()->text(), OHare + QStringLiteral(" in ") + Illinois);
    QTRY_VERIFY_WITH_TIMEOUT(link->FS98Pause(), 5000);
    photographScreen(QStringLiteral("where-am-i.png"));
    QTest::mouseClick(dialog->cmdwhereami(1), Qt::LeftButton);
    const RoutePanel &to = screen.panel(Destination);
    QCOMPARE(to.cboareas->currentText(), Illinois);
    QCOMPARE(to.cbolocations->currentText(), OHare);
    QTRY_VERIFY_WITH_TIMEOUT(!link->FS98Pause(), 5000);
    QVERIFY(messages.isEmpty());

    // The nearest airports with fuel to the aircraft, from the departure read from it.
    QTest::mouseClick(screen.cmdgetposition(), Qt::LeftButton);
    const double latitude = link->FS98PlaneLatitude();
    const double longitude = link->FS98PlaneLongitude();
    CriteriaPanel &criteria = strip.search().criteria();
    QTest::mouseClick(screen.cmdfind(), Qt::LeftButton);
    criteria.optselect(0)->setChecked(true);
    criteria.chkwhere(0)->setChecked(true);
    criteria.chkwhere(4)->setChecked(true);
    photographWidget(&screen, QStringLiteral("criteria-panel.png"));
    QTest::mouseClick(criteria.cmdcriteriaok(), Qt::LeftButton);
    QVERIFY(messages.isEmpty());
    NearestPanel &nearest = strip.search().nearest();
    QVERIFY(!nearest.picnearest()->isHidden());
    photographWidget(&screen, QStringLiteral("nearest-list.png"));

    const std::vector<Airport> expected =
        fuelAirportsByDistance(program + QStringLiteral("/Locations.mdb"), latitude, longitude);
    QVERIFY(expected.size() >= NearestCount);
    for (int k = 1; k <= 5; ++k) {
        const Airport &a = expected[static_cast<size_t>(k - 1)];
        QCOMPARE(nearest.cmdnearest(k)->property(TagProperty).toString(), a.name);
        QCOMPARE(nearest.sspneararea(k)->property(TagProperty).toString(), a.area);
        const double shown = nearest.sspnearval(k)->text().chopped(2).toDouble();
        QVERIFY2(std::abs(shown - a.nm) < 0.15, qPrintable(nearest.sspnearval(k)->text()));
    }
    QCOMPARE(nearest.cmdnearest(1)->property(TagProperty).toString(), OHare);
    // The last row holds the 25th nearest.
    QVERIFY(std::abs(nearest.sspnearval(NearestCount)->text().chopped(2).toDouble() -
                     expected[NearestCount - 1].nm) < 0.15);
    QTest::mouseClick(nearest.cmdnearest(2), Qt::LeftButton);
    QCOMPARE(to.cbolocations->currentText(), expected[1].name);
    QVERIFY(!screen.lbldist()->text().isEmpty());

    // A name search, for the manual's picture.
    if (photographing()) {
        NameSearchPanel &names = strip.search().names();
        names.cmdfindexact_Click(0);
        names.txtexactlocation(0)->setText(QStringLiteral("Chicago"));
        names.txtexactlocation(1)->setText(QStringLiteral("*"));
        QTest::mouseClick(names.cmdfindexact(1), Qt::LeftButton);
        photographWidget(&screen, QStringLiteral("name-search.png"));
        names.cmdfindexact_Click(7);
    }

    link->FS98Disconnect();
    setMessageAnswerer({});
}

QTEST_MAIN(TestSearchEndToEnd)
#include "test_search_endtoend.moc"
