#include "stationsearchbox.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QFocusEvent>
#include <QStandardItemModel>

namespace {

// The region of a line that names no station (the "no match" line); region 0
// holds the user's own stations.
constexpr int NoTarget = -1;

QString Utf8(const std::string& s) {
    return QString::fromStdString(s);
}

QString Joined(const QStringList& parts) {
    QStringList kept;
    for (const QString& p : parts)
        if (!p.isEmpty()) kept << p;
    return kept.join(QStringLiteral(", "));
}
} // namespace

TStationSearchBox::TStationSearchBox(const aerolune::TSearchIndex& Index, QWidget* parent)
    : QLineEdit(parent), FIndex(Index), FModel(new QStandardItemModel(this)),
      FCompleter(new QCompleter(this)) {
    setObjectName(QStringLiteral("StationSearch"));
    setPlaceholderText(QStringLiteral("Find a station or a town (Ctrl+F): name, country or WMO"));
    // The clear button's icon comes from the icon theme, a search that the
    // first frame need not wait for: it is set up once there is text.
    connect(this, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (!text.isEmpty() && !isClearButtonEnabled()) setClearButtonEnabled(true);
    });
    FCompleter->setModel(FModel);
    // The index has chosen and ordered the matches; the drop-down shows them
    // as they are.
    FCompleter->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
    FCompleter->setMaxVisibleItems(static_cast<int>(MaxMatches));
    FCompleter->setWidget(this);
    connect(this, &QLineEdit::textEdited, this, &TStationSearchBox::UpdateMatches);
    connect(FCompleter, qOverload<const QModelIndex&>(&QCompleter::activated), this,
            [this](const QModelIndex& i) { ChooseMatch(i.row()); });
    connect(this, &QLineEdit::returnPressed, this, [this] {
        if (!FTargets.empty() && !FCompleter->popup()->isVisible()) ChooseMatch(0);
    });
}

void TStationSearchBox::focusInEvent(QFocusEvent* e) {
    QLineEdit::focusInEvent(e);
    // The index is built while the user starts to type, not at start-up.
    if (BeforeSearch) BeforeSearch();
}

QStringList TStationSearchBox::MatchTexts() const {
    return FLines;
}

void TStationSearchBox::UpdateMatches(const QString& text) {
    if (BeforeSearch) BeforeSearch();
    const std::string typed = text.toStdString();
    const aerolune::UnitSystem units = Units ? Units() : aerolune::UnitSystem::SI;
    const auto places = FIndex.FindPlaces(typed, MaxPlaces, NearestPerPlace);
    const std::size_t placeLines = std::min(MaxMatches, places.size() * NearestPerPlace);
    const auto stations = FIndex.Find(typed, MaxMatches - placeLines);

    FTargets.clear();
    FLines.clear();
    FModel->clear();
    auto add = [this](const QString& line, int region, int recNo) {
        FLines << line;
        FTargets.emplace_back(region, recNo);
        FModel->appendRow(new QStandardItem(line));
    };
    for (const auto* m : stations)
        add(Utf8(m->Station) + QStringLiteral(" \u2014 ") +
                Joined({Utf8(m->ProvState), Utf8(m->Country)}) + QStringLiteral(" (") +
                Utf8(m->WMONumber) + QStringLiteral(")"),
            m->Region, m->RecNo);
    // A town: its nearest stations, each with its distance.
    const QString unit =
        QString::fromUtf8(aerolune::UnitLabel(aerolune::Quantity::Distance, units));
    for (const auto& hit : places) {
        const QString town = Utf8(hit.Place->Name) + QStringLiteral(" (") +
                             Joined({Utf8(hit.Place->Division), Utf8(hit.Place->Country)}) +
                             QStringLiteral(")");
        for (const auto& [station, km] : hit.Nearest)
            add(town + QStringLiteral(" \u2192 ") + Utf8(station->Station) + QStringLiteral(", ") +
                    QString::fromStdString(
                        aerolune::FormatValue(aerolune::Quantity::Distance, km, units)) +
                    QLatin1Char(' ') + unit,
                station->Region, station->RecNo);
    }
    if (FLines.isEmpty() && !text.trimmed().isEmpty()) {
        const QString none =
            QStringLiteral("No station or town matches \u201C%1\u201D").arg(text.trimmed());
        FLines << none;
        FTargets.emplace_back(NoTarget, 0);
        auto* item = new QStandardItem(none);
        item->setFlags(Qt::NoItemFlags); // shown, but nothing to choose
        FModel->appendRow(item);
        emit Message(none);
    }
    if (FLines.isEmpty())
        FCompleter->popup()->hide();
    else
        FCompleter->complete();
}

void TStationSearchBox::ChooseMatch(int i) {
    if (i < 0 || static_cast<std::size_t>(i) >= FTargets.size()) return;
    const auto [region, recNo] = FTargets[static_cast<std::size_t>(i)];
    if (region == NoTarget) return;
    const QString line = FLines[i];
    FCompleter->popup()->hide();
    emit StationChosen(region, recNo);
    if (line.contains(QStringLiteral(" \u2192 "))) emit Message(line);
}
