// Placing controls beside each other and inside their parent.
#include "ControlPlacement.h"

#include <QWidget>
#include <gtest/gtest.h>

TEST(ControlPlacement, BesideEdgesAndCentre) {
    QWidget parent;
    parent.resize(300, 100);
    QWidget other(&parent);
    other.setGeometry(100, 10, 50, 20);
    QWidget control(&parent);
    control.setGeometry(0, 40, 30, 20);

    // The gap counts from the right edge of the other control: 100 + 50 + 5 = 155. The height
    // position stays at 40.
    ui::PlaceBeside(&control, &other, 5);
    EXPECT_EQ(control.geometry(), QRect(155, 40, 30, 20));
    // A negative gap means the left side: 100 - 5 - 30 = 65. Zero counts as the right side.
    ui::PlaceBeside(&control, &other, -5);
    EXPECT_EQ(control.x(), 65);
    ui::PlaceBeside(&control, &other, 0);
    EXPECT_EQ(control.x(), 150);

    ui::PlaceFromEdge(&control, true, 8);
    EXPECT_EQ(control.x(), 8);
    // From the right edge: 300 - 8 - 30 = 262, and with the 20 pixel margin below 280 - 8 - 30 =
    // 242.
    ui::PlaceFromEdge(&control, false, 8);
    EXPECT_EQ(control.x(), 262);
    parent.setContentsMargins(0, 0, 20, 0); // the client area is narrower than the parent
    ui::PlaceFromEdge(&control, false, 8);
    EXPECT_EQ(control.x(), 242);

    control.resize(31, 20);
    // Centring uses the full width of 300 despite the margin: (300 - 31) / 2 is 134 after rounding
    // down.
    ui::CentreInParent(&control);
    EXPECT_EQ(control.geometry(), QRect(134, 40, 31, 20));

    // Without a parent both calls leave the control where it is.
    QWidget orphan;
    orphan.setGeometry(7, 7, 10, 10);
    ui::CentreInParent(&orphan);
    ui::PlaceFromEdge(&orphan, false, 3);
    EXPECT_EQ(orphan.x(), 7);
}
