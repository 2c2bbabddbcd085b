// SPDX-License-Identifier: GPL-3.0-or-later
// The magnetic model's load and synthesis, on small model files written by the
// test and on the shipped World Magnetic Model file.

#include "nav/MagneticModel.h"

#include <QTemporaryDir>
#include <QTest>

// Checks loading and synthesis by writing a short model text to a temporary folder, loading it and
// comparing the declination with a value that can be worked out by hand. Refused texts must leave
// degree 0 and a message that names the file. The last tests load the full model from the data
// folder instead. Tests that use the shared temporary file overwrite it first, so none relies on
// another.
class TestMagneticModel : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;

    // loadmagmodel appends the file name directly, so the slash has to be here.
    QString folder() const { return m_dir.path() + QLatin1Char('/'); }

    void writeModel(const QByteArray &text)
    {
        // The file object closes at the end of the function, which writes out the text before a
        // load reads it.
        QFile file(folder() + QStringLiteral("model.dat"));
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
    }

    MagneticModel loadedFrom(const QByteArray &text)
    {
        writeModel(text);
        MagneticModel model;
        model.loadmagmodel(folder());
        return model;
    }

private slots:
    void missingFileGivesZero()
    {
        // A folder of its own, as the shared one may still hold a model from another test.
        QTemporaryDir empty;
        MagneticModel model;
        model.loadmagmodel(empty.path() + QLatin1Char('/'));
        QCOMPARE(model.degree(), 0);
        QCOMPARE(model.magneticdeclination(51, -1), 0.0);
        QCOMPARE(model.magneticdeclination(-80, 240), 0.0);
        // The documented state without a model, not a damaged file.
        QCOMPARE(model.problem(), QString());
    }

    // Only g(1,0) is set, so the east sum stays 0; its negative sign makes north positive, and the
    // arctangent of 0 is 0 at each longitude.
    void axialFieldHasNoDeclination()
    {
        MagneticModel model = loadedFrom("2025.0, Axial\n1 0 -30000 0 0 0\n9999\n");
        QCOMPARE(model.degree(), 1);
        for (double lat : {-60.0, 0.0, 45.0, 89.0})
            for (double lon : {-170.0, 0.0, 33.0, 120.0})
                QCOMPARE(qAbs(model.magneticdeclination(lat, lon)) < 1e-9, true);
    }

    // At 0, 0 the sine of the longitude is 0 and the cosine 1, so h(1,1) adds nothing to north and
    // works on east with its sign reversed. With h 5000 east is negative, s equals its magnitude,
    // and 2 * atan(-1) is -90 degrees.
    void equatorialDipole_data()
    {
        QTest::addColumn<QByteArray>("h");
        QTest::addColumn<double>("expected");
        QTest::newRow("h 5000 points west") << QByteArray("5000") << -90.0;
        QTest::newRow("h -5000 points east") << QByteArray("-5000") << 90.0;
    }

    void equatorialDipole()
    {
        QFETCH(QByteArray, h);
        QFETCH(double, expected);
        MagneticModel model = loadedFrom("2025.0 Test\n1 1 0 " + h + " 0 0\n9999\n");
        QVERIFY(qAbs(model.magneticdeclination(0, 0) - expected) < 1e-6);
        // The call above already stored this point's value, so the order in which the two
        // arguments are evaluated makes no difference.
        QCOMPARE(model.declination(), model.magneticdeclination(0, 0));
    }

    void southPointingFieldIsGuardedToZero()
    {
        // g(1,0) positive turns the north component negative with no east part.
        MagneticModel model = loadedFrom("2025.0, Reversed\n1 0 30000 0 0 0\n9999\n");
        // North plus its own magnitude is 0, which the code raises to 0.00001 before dividing; 0 /
        // 0.00001 gives 0 where 0 / 0 would not be a number.
        QCOMPARE(model.magneticdeclination(10, 20), 0.0);
    }

    void readsUpToTheEndRecordOnly()
    {
        // The record after 9999 would be refused if it were read, leaving degree 0.
        MagneticModel model =
            loadedFrom("2025.0, Test\n1 1 0 5000 0 0\n9999\n2 0 not numbers at all\n");
        QCOMPARE(model.degree(), 1);
        QVERIFY(qAbs(model.magneticdeclination(0, 0) + 90.0) < 1e-6);
    }

    void fileWithoutEndRecordEndsAtItsEnd()
    {
        MagneticModel model = loadedFrom("2025.0,Test\n1,1,0,5000,0,0");
        QCOMPARE(model.degree(), 1);
        QVERIFY(qAbs(model.magneticdeclination(0, 0) + 90.0) < 1e-6);
    }

    // Where a good record comes ahead of the bad one, the row also shows that nothing read before
    // the fault is kept. The expected texts are only the start of the message.
    void refusedFiles_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("problem");
        QTest::newRow("degree above 12")
            << QByteArray("2025.0, Big\n1 1 0 5000 0 0\n13 0 1 0 0 0\n9999\n")
            << QStringLiteral("line 3: degree 13 is outside 0 to 12");
        QTest::newRow("order above degree")
            << QByteArray("2025.0, Odd\n1 1 0 5000 0 0\n2 3 1 0 0 0\n")
            << QStringLiteral("line 3: order 3 is outside 0 to the degree 2");
        QTest::newRow("letters in a record")
            << QByteArray("2025.0, Bad\n1 1 0 5000 0 0\n2 1 x 0 0 0\n")
            << QStringLiteral("line 3: a record needs an order and four coefficients");
        QTest::newRow("record cut short")
            << QByteArray("2025.0, Short\n1 1 0 5000 0 0\n2 1 4")
            << QStringLiteral("line 3: a record needs an order and four coefficients");
        QTest::newRow("negative degree")
            << QByteArray("2025.0, Neg\n1 1 0 5000 0 0\n-2 0 4 0 0 0\n")
            << QStringLiteral("line 3: degree -2 is outside");
        QTest::newRow("fractional degree")
            << QByteArray("2025.0, Frac\n1 1 0 5000 0 0\n1.5 0 4 0 0 0\n")
            << QStringLiteral("line 3: the degree is not a whole number");
        QTest::newRow("header not a number")
            << QByteArray("WMM, 2025\n1 1 0 5000 0 0\n9999\n")
            << QStringLiteral("line 1: the model's epoch is not a number");
        // 1e308 is a finite double and so passes as a number; the limit of 1e6 stops it.
        QTest::newRow("huge coefficient")
            << QByteArray("2025.0, Huge\n1 0 -30000 0 0 0\n1 1 1e308 1e308 0 0\n9999\n")
            << QStringLiteral("line 3: a coefficient of");
        // Rates are not stored, yet one beyond the limit still refuses the file.
        QTest::newRow("huge rate") << QByteArray("2025.0, Huge\n1 1 0 5000 0 1e308\n9999\n")
                                   << QStringLiteral("line 2: a coefficient of");
        QTest::newRow("empty") << QByteArray() << QStringLiteral("holds no coefficients");
    }

    void refusedFiles()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, problem);
        MagneticModel model = loadedFrom(text);
        QCOMPARE(model.degree(), 0);
        for (const double latitude : {0.0, 45.0, -60.0})
            QCOMPARE(model.magneticdeclination(latitude, 30), 0.0);
        QVERIFY2(model.problem().startsWith(folder() + QStringLiteral("model.dat: ") + problem),
                 qPrintable(model.problem()));
    }

    void reloadReplacesTheModel()
    {
        MagneticModel model = loadedFrom("2025.0, Test\n1 1 0 5000 0 0\n9999\n");
        writeModel("2025.0, Axial\n1 0 -30000 0 0 0\n9999\n");
        model.loadmagmodel(folder());
        QCOMPARE(model.problem(), QString());
        QCOMPARE(model.declination(), 0.0);
        // An h(1,1) of 5000 left over from the first load would turn this to atan(-5000 / 30000),
        // about -9.5 degrees.
        QVERIFY(qAbs(model.magneticdeclination(0, 0)) < 1e-9);
    }

    void shippedWorldModel_data()
    {
        QTest::addColumn<double>("latitude");
        QTest::addColumn<double>("longitude");
        QTest::addColumn<double>("expected");
        QTest::newRow("80N 0E") << 80.0 << 0.0 << 1.28;
        QTest::newRow("0N 120E") << 0.0 << 120.0 << -0.16;
        QTest::newRow("80S 240E") << -80.0 << 240.0 << 68.78;
    }

    void shippedWorldModel()
    {
        QFETCH(double, latitude);
        QFETCH(double, longitude);
        QFETCH(double, expected);
        MagneticModel model;
        // The macro has to be a string literal, since it is joined with the slash at compile time.
        model.loadmagmodel(QStringLiteral(NAVORIA_DATA_FOLDER "/"));
        QCOMPARE(model.degree(), 12);
        const double declination = model.magneticdeclination(latitude, longitude);
        QVERIFY2(qAbs(declination - expected) <= 0.01,
                 qPrintable(QString::number(declination, 'f', 4)));
    }

    // East is divided by an st that is 0 or nearly 0 here, so the result is checked for being
    // finite; doubling an arctangent keeps it within 180 degrees either way.
    void shippedModelAtThePoles()
    {
        MagneticModel model;
        model.loadmagmodel(QStringLiteral(NAVORIA_DATA_FOLDER "/"));
        for (double latitude : {90.0, -90.0}) {
            const double declination = model.magneticdeclination(latitude, 0);
            QVERIFY(std::isfinite(declination));
            QVERIFY(declination >= -180.0 && declination <= 180.0);
        }
    }
};

QTEST_GUILESS_MAIN(TestMagneticModel)
#include "test_magneticmodel.moc"
