// SPDX-License-Identifier: GPL-3.0-or-later
// The progress dialog follows a long load without repainting for every row.

#include "kit/fomprogress.h"

#include <QProgressBar>
#include <QSignalSpy>
#include <QTest>

#include <cstdlib>

class TestProgress : public QObject
{
    Q_OBJECT

private slots:
    void movesOnlyWhenTheBarChanges()
    {
        fomprogress progress;
        QProgressBar *bar = progress.prgbar();
        const int rows = 100000;
        progress.setProgressValue(0);
        progress.setProgressRange(rows + 1);
        QSignalSpy moves(bar, &QProgressBar::valueChanged);
        int halfway = -1;
        for (int row = 1; row <= rows + 1; ++row) {
            progress.setProgressValue(row);
            if (row == rows / 2)
                halfway = bar->value();
        }
        QCOMPARE(bar->value(), rows + 1);
        QVERIFY2(moves.count() <= bar->width() + 2, qPrintable(QString::number(moves.count())));
        // Within a pixel's worth of rows of where the load is.
        QVERIFY(std::abs(halfway - rows / 2) <= rows / bar->width() + 1);
        progress.setProgressValue(0);
        QCOMPARE(bar->value(), 0);
    }
};

QTEST_MAIN(TestProgress)
#include "test_fomprogress.moc"
