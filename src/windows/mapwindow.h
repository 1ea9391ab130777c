// The map window: the world map of the stations with the choice of the value
// the dots are coloured by and a "Whole world" reset. It reads the outlines
// and the station list when it is first shown (or first saved as an image),
// loads a station into the global record when its dot is clicked and says so
// with stationLoaded(), and remembers the view and the value between runs.
#pragma once

#include "mapstations.h"

#include <QString>
#include <QWidget>

#include <functional>

class QComboBox;
class QPushButton;
class TMapWidget;

class TMapWindow : public QWidget {
    Q_OBJECT
  public:
    explicit TMapWindow(QWidget* parent = nullptr);
    ~TMapWindow() override;

    QComboBox* valueCombo = nullptr; // the value the dots are coloured by
    QPushButton* wholeWorldButton = nullptr; // "Whole world"
    TMapWidget* mapView = nullptr;

    // Reads the outlines and the stations, once; an error is shown and the
    // map goes on without what failed.
    void EnsureLoaded();
    bool Loaded() const { return FLoaded; }
    // Reads the stations anew (the user's own stations changed, or another
    // data set was chosen), once loaded.
    void ReloadStations();
    // Moves the highlight to the station of the global record.
    void ShowCurrentStation();
    // The unit system of the legend and the tooltips (SI at first).
    void SetUnits(aerolune::UnitSystem Units);
    // Loads station Index of the map into the global record, moving the
    // cursor to its region and row, and emits stationLoaded().
    void LoadMapStation(int Index);
    // Writes the map as a PNG image; throws EInOutError when it cannot.
    void SaveMapImage(const QString& FileName);
    // Asks for a file name and saves the map there.
    void SaveMapAsPngClick();

    // Asks for the name of the PNG file; empty means cancelled. Tests replace it.
    std::function<QString(QWidget* parent, const QString& suggested)> AskSaveName;

    void SaveSettings() const;

  signals:
    // The global record holds a station picked on the map; whoever shows the
    // record refreshes. Emitted inside the command, so that an error while
    // refreshing is reported as the command's.
    void stationLoaded();
    // A map image was saved: the status bar's word on where it went.
    void saved(const QString& Message);

  protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

  private:
    void RestoreSettings();
    bool FLoaded = false;
};
