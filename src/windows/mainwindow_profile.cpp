// The daily temperature profile chart below the tabs.
#include "mainwindow.h"

#include "chartpanel.h"
#include "globals.h"
#include "profilechart.h"
#include "reporttools.h"
#include "uiseams.h"
#include "weather.h"

#include <QComboBox>

using namespace aerolune;

void TMainWindow::SetupProfileChart() {
    TChartPanel& c = *profileChart;
    c.SetDrawWhenShown(true);
    c.SetWidth(303);
    c.SetHeight(217);
    c.SetColor(clWindow);
    c.SetAxesColor(clWindowText);
    c.SetGridColor(clWhite);
    c.SetLeftMargin(40);
    c.SetRightMargin(20);
    c.SetTopMargin(25);
    c.SetBottomMargin(40);
    c.SetXMin(1);
    c.SetXMax(24);
    c.SetYMin(-20);
    c.SetYMax(50);
    c.SetTitleAlignment(taCenter);
    c.SetShowXYPos(true);
    c.SetShowXYPosPlace(ppBottomLeft);
    c.SetShowXScale(true);
    c.SetScaleXTicks(13);
    c.SetShowYScale(true);
    c.SetScaleYTicks(8);
    TFont font;
    font.Name = QStringLiteral("courier new");
    font.Size = 8;
    font.Color = clBlack;
    SetProfileChartFont(c, font);
    c.SetAxisType(xtQuad1);
    c.SetScaleType(stXY);
}

void TMainWindow::showProfileMonth() {
    RunCommand(this, [this] { DrawProfile(); });
}

void TMainWindow::DrawProfile() {
    DrawProfileChart(*profileChart, *Weather, profileMonthCombo->currentData().toInt(),
                     ReportTools->Units());
}
