// The application's style: the one Qt would use, with the icon of the
// extension button of menu bars and tool bars loaded when it is first drawn.
#pragma once

#include <QIcon>
#include <QProxyStyle>
#include <QString>

#include <functional>

namespace aerolune {

// Every menu bar and tool bar makes its extension button (shown only where
// its items do not fit) as it is made, and the style loads the button's
// icon from a file then: Qt looks through its icon-engine and image-format
// plugins for it, loading every image-format plugin, a few milliseconds
// before the main window can show. Here the icon is the base style's own,
// made the first time it is drawn or measured.
class TAppStyle : public QProxyStyle {
  public:
    // The style named Key (QStyle::name), as QStyleFactory makes it.
    explicit TAppStyle(const QString& Key);
    QIcon standardIcon(StandardPixmap Which, const QStyleOption* Option = nullptr,
                       const QWidget* Widget = nullptr) const override;
};

// An icon that is Make() from the first time it is drawn or measured on.
// It is never null: for an icon that may be, use Make() itself.
QIcon LazyIcon(std::function<QIcon()> Make);

} // namespace aerolune
