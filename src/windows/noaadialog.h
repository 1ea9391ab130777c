// File > Long-term values from NOAA...: choose one of NOAA's stations (by
// name, ICAO code, WMO number, or nearest to the current station or to a
// place), download its ISD-Lite years into the cache and compute its design
// conditions, all off the user-interface thread with progress and Cancel;
// the station is then shown in the main window and may be kept in My
// stations. The dialog is modeless: the viewer stays usable meanwhile.
#pragma once

#include "isdstationlist.h"
#include "searchindex.h"

#include <QDialog>
#include <QString>

#include <memory>
#include <string>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QThread;
class QTreeWidget;
class TUserData;

class TNoaaDialog : public QDialog {
    Q_OBJECT
  public:
    // The settings key of the server address (the one settings file).
    static constexpr const char* BaseUrlKey = "NOAA/IsdLiteUrl";

    TNoaaDialog(QWidget* parent, TUserData* userData);
    ~TNoaaDialog() override;

    bool ListReady() const { return FList != nullptr; }
    bool Busy() const { return FThread != nullptr; }
    QString Status() const;
    // The station chosen in the list, or empty.
    QString ChosenId() const;

    // The commands of the buttons.
    void FindText(const QString& text);
    void NearestToCurrent();
    void NearestToPlace();
    void Start();
    void CancelRun();
    void Keep();
    void EmptyCache();

  signals:
    // The station list and the places are read (or could not be).
    void ListLoaded();
    // A download ended: shown, failed or cancelled.
    void RunFinished();

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    struct TLoad;
    struct TRun;
    void LoadDone();
    void RunDone();
    void StationChosen();
    void ShowStations(const std::vector<std::pair<const aerolune::download::TIsdListStation*, double>>& rows);
    void SetStatus(const QString& text);
    void UpdateButtons();
    void StopThread();

    TUserData* FUserData;
    std::unique_ptr<aerolune::download::TIsdStationList> FList;
    std::unique_ptr<aerolune::TSearchIndex> FPlaces;
    std::shared_ptr<TLoad> FLoad;
    std::shared_ptr<TRun> FRun;
    QThread* FThread = nullptr;
    bool FShown = false; // a computed station is shown and may be kept

    QLineEdit* FFind;
    QLineEdit* FPlace;
    QPushButton* FNearestButton;
    QPushButton* FPlaceButton;
    QTreeWidget* FStations;
    QSpinBox* FFirstYear;
    QSpinBox* FLastYear;
    QLabel* FHeld;
    QPushButton* FDownloadButton;
    QPushButton* FCancelButton;
    QProgressBar* FFileProgress;
    QProgressBar* FAllProgress;
    QLabel* FStatus;
    QPushButton* FKeepButton;
    QPushButton* FClearButton;
};
