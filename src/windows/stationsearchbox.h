// The search field over every station and every place of the place lists: a
// drop-down of the best matches of the text typed so far (stations by name,
// state or province, country or WMO number; places with their nearest
// stations and the distance to each); choosing a line reports the region and
// row of its station. A text without a match says so in the drop-down.
#pragma once

#include "searchindex.h"
#include "units.h"

#include <QLineEdit>

#include <functional>
#include <vector>

class QCompleter;
class QFocusEvent;
class QStandardItemModel;

class TStationSearchBox : public QLineEdit {
    Q_OBJECT
  public:
    // The index is the caller's and must outlive the box.
    explicit TStationSearchBox(const aerolune::TSearchIndex& Index, QWidget* parent = nullptr);

    // Lines shown at most; places take up to MaxPlaces of them, each with
    // NearestPerPlace stations, when stations match too.
    static constexpr std::size_t MaxMatches = 15;
    static constexpr std::size_t MaxPlaces = 3;
    static constexpr std::size_t NearestPerPlace = 2;

    // The drop-down's lines for the current text, best first.
    QStringList MatchTexts() const;
    // Chooses line i of the drop-down, as a click on it does; the line that
    // says there is no match chooses nothing.
    void ChooseMatch(int i);

    // Runs before each lookup and when the field takes the focus (the owner
    // fills the index on first use).
    std::function<void()> BeforeSearch;
    // The units of the distances shown.
    std::function<aerolune::UnitSystem()> Units;

  signals:
    void StationChosen(int Region, int RecNo);
    // A word for the status bar: no match, or the station a place led to.
    void Message(const QString& Text);

  protected:
    void focusInEvent(QFocusEvent* e) override;

  private:
    void UpdateMatches(const QString& text);

    const aerolune::TSearchIndex& FIndex;
    // The station of each line of the drop-down, by region and row; {0, 0}
    // for the line that says nothing matches.
    std::vector<std::pair<int, int>> FTargets;
    QStringList FLines;
    QStandardItemModel* FModel;
    QCompleter* FCompleter;
};
