// SPDX-License-Identifier: GPL-3.0-or-later
// A host window for trying the controls by hand: a scrolling frame with more rows than
// it shows, and a visible tip switch over buttons and labels that carry tooltips.

#include <glidepane/Glidepane.h>
#include <glidepane/LineShape.h>
#include <glidepane/Twips.h>
#include <hintlatch/Hintlatch.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

namespace {

constexpr double RowHeight = 300;
constexpr int RowCount = 25;

void fillRows(Glidepane *pane)
{
    for (int row = 0; row < RowCount; ++row) {
        auto *label = new QLabel(
            QStringLiteral("%1.  Place number %1, %2 NM").arg(row + 1).arg((row + 1) * 7), pane);
        label->setToolTip(QStringLiteral("Row %1 of the list").arg(row + 1));
        uictl::Twips::setGeometry(label, {120, 60 + row * RowHeight, 4200, 285});
    }
    // A rule under the fifth row, which scrolls with the rows.
    new uictl::LineShape(120, 60 + 5 * RowHeight - 8, 5400, 60 + 5 * RowHeight - 8, pane);
}

} // namespace

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    QWidget form;
    form.setWindowTitle(QStringLiteral("Controls demo"));
    uictl::Twips::setSize(&form, 7200, 4800);

    auto *pane = new Glidepane(&form);
    pane->setObjectName(QStringLiteral("sfrmnearest"));
    fillRows(pane);
    pane->setBottomOffset(60);
    uictl::Twips::setGeometry(pane, {240, 240, 6492, 3132});

    auto *calc = new QPushButton(QStringLiteral("Calculate"), &form);
    calc->setToolTip(QStringLiteral("Calculate course and distance to the destination"));
    uictl::Twips::setGeometry(calc, {240, 3600, 1500, 405});
    auto *heading = new QLabel(QStringLiteral("Heading  271 Deg"), &form);
    heading->setToolTip(
        QStringLiteral("Magnetic heading to fly in Flight Simulator 98 to reach destination"));
    uictl::Twips::setGeometry(heading, {1980, 3660, 2400, 285});

    auto *tips = new Hintlatch(&form);
    tips->setObjectName(QStringLiteral("tpsmain"));
    uictl::Twips::setGeometry(tips, {6384, 3600, Hintlatch::FaceWidth, Hintlatch::FaceHeight});

    form.show();
    // Options for looking at the other states: once the frame's own put-back after its
    // first showing is done, scroll it, switch the tips off, or open an about box.
    const QStringList options = application.arguments();
    QTimer::singleShot(200, &form, [&options, pane, tips] {
        if (options.contains(QStringLiteral("--scrolled")))
            pane->setValue(1500);
        if (options.contains(QStringLiteral("--tips-off")))
            tips->setSeeControlsTips(false);
        if (options.contains(QStringLiteral("--about-pane")))
            pane->about();
        if (options.contains(QStringLiteral("--about-tips")))
            tips->about();
    });
    return application.exec();
}
