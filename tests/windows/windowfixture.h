// The main window on a small made-up data folder, with recorders in place of
// the error box and the shell.
#pragma once

#include "fixture.h"
#include "folders.h"
#include "globals.h"
#include "mainwindow.h"
#include "uiseams.h"
#include "weather.h"

#include <QLabel>
#include <QLineEdit>
#include <QSettings>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <fstream>
#include <memory>

using namespace aerolune;

class MainWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir.WriteRegion(1, {testfx::Row(1, "Alpha", "First", "11", 12.345, 1.5),
                            testfx::Row(1, "Alpha", "Last", "12", -33.971, -18.6)});
        for (int r = 2; r <= 7; ++r)
            dir.WriteStations(r, 2);
        aerolune::AppFolder = dir.root.string() + "/";
        aerolune::CacheFolder = aerolune::AppFolder; // the report page: root/Report/climate.htm
        // The units choice and any other setting stay inside the test folder.
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope,
                           QString::fromStdString(dir.root.string()));
        std::filesystem::create_directories(dir.root / "Report");
        std::ofstream(dir.root / "Report" / "template.htm", std::ios::binary)
            << "<p><#stn> <#lat><#dla></p>\n";
        Seams().showError = [this](QWidget*, const QString& m) { errors << m; };
        Seams().shellOpen = [this](const QString& p) { opened << p; };
        QSettings().clear(); // no size or place from an earlier test
        weather = std::make_unique<TWeather>();
        weather->SetRegion(1);
        Weather = weather.get();
    }
    void TearDown() override {
        form.reset();
        Weather = nullptr;
        ResetSeams();
    }
    QString Text(const char* name) const {
        auto* e = form->findChild<QLineEdit*>(QString::fromLatin1(name));
        return e ? e->text() : QStringLiteral("<missing %1>").arg(QString::fromLatin1(name));
    }
    QString LabelText(const char* name) const {
        auto* l = form->findChild<QLabel*>(QString::fromLatin1(name));
        return l ? l->text() : QString();
    }
    void ClickButton(const char* name) {
        auto* b = form->findChild<QToolButton*>(QString::fromLatin1(name));
        ASSERT_NE(b, nullptr) << name;
        QTest::mouseClick(b, Qt::LeftButton);
    }
    void Click(const char* name) {
        auto* l = form->findChild<QLabel*>(QString::fromLatin1(name));
        ASSERT_NE(l, nullptr) << name;
        QTest::mouseClick(l, Qt::LeftButton);
    }

    testfx::TempDataDir dir;
    std::unique_ptr<TWeather> weather;
    std::unique_ptr<TMainWindow> form;
    QStringList errors;
    QStringList opened;
};
