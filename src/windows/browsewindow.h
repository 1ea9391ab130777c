// The browse window: region > country > station. Every choice makes a station
// current and refreshes the main window.
#pragma once

#include <QStringList>
#include <QWidget>

#include <string>
#include <vector>

class QComboBox;
class QKeyEvent;
class QListWidget;
class QSplitter;

class TBrowseWindow : public QWidget {
    Q_OBJECT
  public:
    explicit TBrowseWindow(QWidget* parent = nullptr);

    QComboBox* regionCombo = nullptr;
    QListWidget* countryList = nullptr;
    QSplitter* listSplitter = nullptr;
    QListWidget* stationList = nullptr;

    bool FirstActivatePending() const { return FFirstActivate; }
    // The country values of the chosen region, in the order of countryList.
    const std::vector<std::string>& Countries() const { return FCountries; }

  public slots:
    void fillOnNextActivate();
    void fillOnFirstActivate();
    void showRegion();
    void showCountry();
    void showStation();

  protected:
    bool event(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

  private:
    void FillCountries();
    void FillStations();
    void ChooseStation();

    bool FFirstActivate = true;
    std::vector<std::string> FCountries;
    bool FFilling = false; // no re-entry while the lists are being filled
    int FPressRow = -1;    // the current row of the list last pressed, before the press
};
