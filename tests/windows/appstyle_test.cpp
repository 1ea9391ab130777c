// The application's style: the extension buttons' icon made when first
// drawn, and the same as the base style's.
#include "appstyle.h"

#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <QStyleFactory>
#include <QStyleOption>

#include <gtest/gtest.h>

#include <memory>

namespace {

QImage Drawn(const QIcon& icon, qreal scale) {
    return icon.pixmap(QSize(16, 16), scale).toImage();
}

TEST(LazyIcon, IsMadeOnceWhenFirstDrawnAndDrawsAsTheMadeIcon) {
    int made = 0;
    const QIcon source = QApplication::style()->standardIcon(QStyle::SP_DialogOkButton);
    QIcon icon = aerolune::LazyIcon([&] {
        ++made;
        return source;
    });
    // What widgets ask of an icon as they are made makes nothing.
    const QIcon copy = icon;
    EXPECT_FALSE(icon.isNull());
    EXPECT_FALSE(copy.isNull());
    EXPECT_EQ(made, 0);

    for (const qreal scale : {1.0, 2.0}) {
        SCOPED_TRACE(scale);
        EXPECT_EQ(Drawn(icon, scale), Drawn(source, scale));
        EXPECT_EQ(Drawn(copy, scale), Drawn(source, scale));
    }
    EXPECT_EQ(icon.actualSize(QSize(64, 64)), source.actualSize(QSize(64, 64)));
    EXPECT_EQ(made, 1);
}

TEST(AppStyle, GivesTheBaseStylesIconsInEitherDirection) {
    const std::unique_ptr<QStyle> base(QStyleFactory::create(QStringLiteral("fusion")));
    ASSERT_TRUE(base);
    aerolune::TAppStyle style(QStringLiteral("fusion"));
    EXPECT_EQ(style.baseStyle()->name(), base->name());

    for (const auto which : {QStyle::SP_ToolBarHorizontalExtensionButton,
                             QStyle::SP_ToolBarVerticalExtensionButton, QStyle::SP_DialogOkButton}) {
        for (const auto direction : {Qt::LeftToRight, Qt::RightToLeft}) {
            SCOPED_TRACE(testing::Message() << which << " " << direction);
            QStyleOption option;
            option.direction = direction;
            const QIcon expected = base->standardIcon(which, &option);
            const QIcon got = style.standardIcon(which, &option);
            ASSERT_FALSE(expected.isNull());
            for (const qreal scale : {1.0, 2.0})
                EXPECT_EQ(Drawn(got, scale), Drawn(expected, scale));
        }
    }
    // The horizontal arrow points the other way right to left: the test
    // tells the two directions apart.
    QStyleOption ltr, rtl;
    ltr.direction = Qt::LeftToRight;
    rtl.direction = Qt::RightToLeft;
    EXPECT_NE(Drawn(style.standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton, &ltr), 1),
              Drawn(style.standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton, &rtl), 1));
}

} // namespace
