// Cell markup measured on the device it is drawn on: a 300 dpi page lays a cell out in its own pixels.
#include "CellMarkup.h"

#include <QImage>
#include <gtest/gtest.h>

namespace {

QImage pageAt(int dpi) {
    QImage image(400, 200, QImage::Format_RGB32);
    image.setDotsPerMeterX(qRound(dpi / 0.0254));
    image.setDotsPerMeterY(qRound(dpi / 0.0254));
    image.fill(Qt::white);
    return image;
}

} // namespace

TEST(CellMarkupDevice, MeasuresInTheDevicesPixels) {
    const QImage screen = pageAt(96), paper = pageAt(300);
    ASSERT_EQ(paper.logicalDpiX(), 300);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSize(10);
    const QString text = QStringLiteral("12 34 56 78");
    const ui::MarkupLayout small = ui::LayoutMarkup(text, font, Qt::black, Qt::AlignLeft, 96, &screen);
    const ui::MarkupLayout large = ui::LayoutMarkup(text, font, Qt::black, Qt::AlignLeft, 300, &paper);
    // Points scale with the resolution; hinting moves a few pixels at most.
    EXPECT_NEAR(double(large.width) / small.width, 300.0 / 96, 0.25);
    EXPECT_NEAR(double(large.height) / small.height, 300.0 / 96, 0.25);
    // P WIDTH is in inches of the device.
    EXPECT_EQ(ui::LayoutMarkup("<P WIDTH=\"0.5\">x", font, Qt::black, Qt::AlignLeft, 300, &paper).width, 150);

    struct Case {
        const char* text;
        int lines;
        bool bold;
        double points; // of the last run
    };
    const Case cases[] = {
        {"<B>12</B> 13", 1, true, 10},
        {"12<BR>13", 2, false, 10},
        {"<FONT SIZE=3>12</FONT>", 1, false, 12},
        {"<FONT SIZE=\"9\">12</FONT>", 1, false, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const ui::MarkupLayout l =
            ui::LayoutMarkup(QString::fromLatin1(c.text), font, Qt::black, Qt::AlignLeft, 300, &paper);
        ASSERT_EQ(int(l.lines.size()), c.lines);
        EXPECT_EQ(l.lines.front().runs.front().font.bold(), c.bold);
        EXPECT_DOUBLE_EQ(l.lines.back().runs.back().font.pointSizeF(), c.points);
    }
    // Two lines are twice as high as one, in the device's pixels.
    const int one = ui::LayoutMarkup("12", font, Qt::black, Qt::AlignLeft, 300, &paper).height;
    EXPECT_EQ(ui::LayoutMarkup("12<BR>13", font, Qt::black, Qt::AlignLeft, 300, &paper).height, 2 * one);
    EXPECT_GT(ui::LayoutMarkup("<B>12</B>", font, Qt::black, Qt::AlignLeft, 300, &paper).width,
              ui::LayoutMarkup("12", font, Qt::black, Qt::AlignLeft, 300, &paper).width);
}
