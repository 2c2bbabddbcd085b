// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the search panels share: the colours of the two kinds of place, the
// wait dialog around a request, and placing the controls the shell's helpers
// do not place.

#include <QColor>
#include <QPointer>
#include <QString>

class QCheckBox;
class QGroupBox;
class QWidget;
class fomwait;

namespace placecolour {
// The colours that tell an airport (&H0080C0FF) from any other place (&H00C0FFFF).
inline const QColor Airport{0xFF, 0xC0, 0x80};
inline const QColor OtherPlace{0xFF, 0xFF, 0xC0};
} // namespace placecolour

inline QColor placeColour(bool isairport)
{
    return isairport ? placecolour::Airport : placecolour::OtherPlace;
}

// Asked when a place chosen from a search's list falls outside its criteria.
inline const QString OutsideCriteriaQuestion = QStringLiteral(
    "This location falls outside the currently specified criteria.  Please click Yes to make it "
    "the destination anyway or click No to keep the current destination.");

// A control's back colour, as a button or label paints it.
void setBackColour(QWidget *control, const QColor &colour);
QColor backColour(const QWidget *control);

// The wait dialog, shown and painted when made, closed by close() or at the end
// of the scope, whichever comes first.
class WaitScope
{
public:
    explicit WaitScope(QWidget *owner);
    ~WaitScope();
    WaitScope(const WaitScope &) = delete;
    WaitScope &operator=(const WaitScope &) = delete;
    void close();

private:
    QPointer<fomwait> m_wait;
};

QCheckBox *placeCheck(QWidget *parent, const QString &name, const QString &caption, double left,
                      double top, double width, double height);
QGroupBox *placeGroup(QWidget *parent, const QString &name, const QString &title, double left,
                      double top, double width, double height);
// A raised heading or title panel with centred text.
QWidget *placeHeading(QWidget *parent, const QString &name, const QString &text, double left,
                      double top, double width, double height);
