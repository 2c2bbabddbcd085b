// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main screen's criteria panel: the kind of place, the airport criteria and
// a nearest search, turned into the destination's conditions, a refilled
// destination area list and, for a nearest search, the nearest twenty-five.

#include "seams/SearchView.h"
#include "SearchLookups.h"

#include <QObject>
#include <QStringList>

#include <array>

class NearestPanel;
class QCheckBox;
class QComboBox;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QWidget;

class CriteriaPanel : public QObject
{
    Q_OBJECT

public:
    CriteriaPanel(SearchView view, NearestPanel &nearest);

    // Replaces the areas offered by "Location is in:-" and selects the first.
    void fillwhereareas(const QStringList &areas);

    // "&Find" released: the left button opens the panel, the right one opens it
    // and searches again at once with the panel as it was left.
    void cmdfind_MouseUp(Qt::MouseButton button);
    void docriteria();
    void cmdcriteriacancel_Click();

    QWidget *piccriteria() const { return m_piccriteria; }
    QRadioButton *optselect(int index) const { return m_optselect.at(static_cast<size_t>(index)); }
    QCheckBox *chkwhere(int index) const { return m_chkwhere.at(static_cast<size_t>(index)); }
    QComboBox *cboairportarea() const { return m_cboairportarea; }
    QComboBox *cborunwaytypes() const { return m_cborunwaytypes; }
    QWidget *picwhere() const { return m_picwhere; }
    QWidget *picwheregrp() const { return m_picwheregrp; }
    QWidget *picprgareas() const { return m_picprgareas; }
    QWidget *picprglocs() const { return m_picprglocs; }
    QProgressBar *prgareas() const { return m_prgareas; }
    QPushButton *cmdcriteriaok() const { return m_cmdcriteriaok; }
    QPushButton *cmdcriteriacancel() const { return m_cmdcriteriacancel; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void build();
    QWidget *buildStrip(QWidget *parent, const char *name, const QString &text);
    void optselect_Click();
    void chkwhere_Click(int index);
    CriteriaChoice choice() const;
    void refillAreas(const QStringList &areas);
    int inform(const QString &text, const QString &title);

    SearchView m_view;
    NearestPanel &m_nearest;
    QWidget *m_piccriteria = nullptr;
    std::array<QRadioButton *, 3> m_optselect{};
    std::array<QCheckBox *, 8> m_chkwhere{}; // 0, 1, 2, 4, 6 and 7 are used
    QComboBox *m_cboairportarea = nullptr;
    QComboBox *m_cborunwaytypes = nullptr;
    QWidget *m_picwhere = nullptr;
    QWidget *m_picwheregrp = nullptr;
    QWidget *m_picprgareas = nullptr;
    QWidget *m_picprglocs = nullptr;
    QProgressBar *m_prgareas = nullptr;
    QPushButton *m_cmdcriteriaok = nullptr;
    QPushButton *m_cmdcriteriacancel = nullptr;
};
