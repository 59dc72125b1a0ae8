// The demo histories that the build writes: readable by the program, in the layouts they stand for.
#include "TestEnv.h"
#include "hvhu.h"

#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

TEST(DemoHistories, AreBuiltReadableAndTwinned) {
    struct Case { const char* name; int count, n, b, structures; std::uint8_t mode; };
    const Case cases[] = {
        {"demo649", 1043, 6, 0, 1, 6},          // twice a week for ten years, fixed width
        {"demo569", 1043, 5, 1, 2, 7},          // separate bonus pool and one structure change
        {"demokeno", 2192, 20, 0, 1, 64 + 1},   // daily keno in the bitmap packing
        {"demo539", 3653, 5, 0, 1, 128 + 6},    // daily with numeric ballsets
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString base = testsupport::buildDataPath(QString::fromLatin1(c.name));
        ASSERT_TRUE(QFileInfo::exists(base + QStringLiteral(".hvh")));
        tHvh hvh, ezh;
        ASSERT_TRUE(hvh.LoadFromFile(base + QStringLiteral(".hvh")));
        ASSERT_TRUE(ezh.LoadFromFile(base + QStringLiteral(".ezh")));
        EXPECT_TRUE(hvh.GameName().startsWith(QStringLiteral("Demo "))) << hvh.GameName().toStdString();
        EXPECT_EQ(hvh.DrawingCount(), c.count);
        EXPECT_EQ(hvh.NumbersPerDrawing(), c.n);
        EXPECT_EQ(hvh.BonusPerDrawing(), c.b);
        EXPECT_EQ(StructureCount(hvh.Header()), c.structures);
        EXPECT_EQ(hvh.Header()[hvhoff::Mode], c.mode);
        EXPECT_EQ(ezh.Header()[hvhoff::Mode], 0);
        EXPECT_EQ(ezh.Records(), hvh.Records());
        EXPECT_EQ(hvh.HasSeparateBonusPool(), c.b > 0);
        EXPECT_FALSE(hvh.IsModified());
    }
}

} // namespace
