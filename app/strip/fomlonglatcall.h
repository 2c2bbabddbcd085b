// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The heading strip: a thin always-on-top window that shows the heading and
// distance to fly and the destination's details, and the program's hub that
// loads the main screen at start.

#include "nav/LongitudeFeet.h"
#include "shell/ProgramFlags.h"
#include "store/LocationStore.h"

#include <QWidget>

#include <array>
#include <memory>

class QComboBox;
class QLabel;
class QPushButton;
class fommain;

class fomlonglatcall : public QWidget
{
    Q_OBJECT

public:
    explicit fomlonglatcall(QWidget *parent = nullptr);
    ~fomlonglatcall() override;

    // Fills the longitude table, opens the store in programFolder, loads the main
    // screen, builds the location cache and shows the main screen. Returns false
    // with a sentence naming the store and the reason when the store cannot be used.
    bool load(const QString &programFolder, QString *error);

    ProgramFlags &flags() { return m_flags; }
    fommain *mainScreen() const { return m_fommain.get(); }
    const LongitudeFeetTable &longitudefeet() const { return m_longitudefeet; }

    QLabel *lblcourse() const { return m_lblcourse; }
    QLabel *lbldist() const { return m_lbldist; }
    QLabel *lblarea() const { return m_lblarea; }
    QLabel *lblname() const { return m_lblname; }
    QLabel *lblheight() const { return m_lblheight; }
    QLabel *lblrunwayheading() const { return m_lblrunwayheading; }
    QLabel *lblrunwayils() const { return m_lblrunwayils; }
    QLabel *lblrunwaytype() const { return m_lblrunwaytype; }
    QLabel *lblcontroltower() const { return m_lblcontroltower; }
    QComboBox *cborunways() const { return m_cborunways; }

private:
    void buildTopRow();
    QWidget *buildDetailPage(int index);
    void buildDestinationPage(QWidget *page);
    void buildRunwayPage(QWidget *page);
    void placeAtTopOfScreen();

    ProgramFlags m_flags;
    LongitudeFeetTable m_longitudefeet{};
    LocationStore m_datlocations;
    std::unique_ptr<fommain> m_fommain;

    QPushButton *m_cmdmove = nullptr;
    QPushButton *m_cmddetails = nullptr;
    QLabel *m_lblcourse = nullptr;
    QLabel *m_lbldist = nullptr;
    std::array<QWidget *, 2> m_picdetail{};
    std::array<QPushButton *, 2> m_cmdnext{};
    QLabel *m_lblarea = nullptr;
    QLabel *m_lblname = nullptr;
    QLabel *m_lblheight = nullptr;
    QComboBox *m_cborunways = nullptr;
    QLabel *m_lblrunwayheading = nullptr;
    QLabel *m_lblrunwayils = nullptr;
    QLabel *m_lblrunwaytype = nullptr;
    QLabel *m_lblcontroltower = nullptr;
};
