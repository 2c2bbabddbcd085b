// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A small host form for the scrolling frame's tests: the frame at a size in twips,
// controls placed in it, and a way to let its first showing settle.

#include <glidepane/Glidepane.h>
#include <glidepane/Twips.h>

#include <QLabel>
#include <QTest>
#include <QTimer>

struct GlidepaneHost
{
    explicit GlidepaneHost(double width = 6492, double height = 3132)
        : pane(new Glidepane(&form))
    {
        uictl::Twips::setSize(&form, width + 600, height + 600);
        uictl::Twips::setGeometry(pane, {300, 300, width, height});
    }

    QLabel *place(double top, double height, const QString &text = QStringLiteral("row"))
    {
        auto *label = new QLabel(text, pane);
        uictl::Twips::setGeometry(label, {150, top, 3000, height});
        return label;
    }

    QTimer *putBack() const { return pane->findChild<QTimer *>(QStringLiteral("timputback")); }

    // Shows the form and waits for the put-back refresh that follows the first layout.
    bool showAndSettle()
    {
        form.show();
        return QTest::qWaitFor([this] { return !putBack()->isActive(); }, 2000);
    }

    QWidget form;
    Glidepane *pane;
};
