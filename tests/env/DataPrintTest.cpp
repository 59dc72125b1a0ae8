// The settings object's printing services: the saved printer and the logo of the page headings.
#include "EnvFixture.h"
#include "Printers.h"
#include "uData.h"

namespace {

class DataPrintTest : public envtest::InstallTree {
protected:
    void SetUp() override {
        InstallTree::SetUp();
        ui::SetSystemPrinterSource([] {
            return ui::SystemPrinters{{QStringLiteral("Laser"), QStringLiteral("Inkjet")}, {}, {}};
        });
        CreateConfigData(ProgramIniPath(QStringLiteral("evzelt")), nullptr);
    }
    void TearDown() override {
        SaveConfig();
        ui::SetSystemPrinterSource(nullptr);
        ui::SetPdfPrinterOffered(true);
        InstallTree::TearDown();
    }
};

} // namespace

TEST_F(DataPrintTest, SavedPrinterIsSelectedWhileInstalled) {
    tConfigData& cfg = *ConfigData();
    // Nothing selected and nothing saved: the first printer.
    EXPECT_EQ(cfg.SelectSavedPrinter(), "Laser");
    cfg.WriteString(cfg.MainSection, QStringLiteral("PrinterID"), QStringLiteral("Inkjet"));
    EXPECT_EQ(cfg.SelectSavedPrinter(), "Inkjet");
    EXPECT_EQ(ui::SelectedPrinterName(), "Inkjet");
    // A saved printer that is gone leaves the current one selected.
    cfg.WriteString(cfg.MainSection, QStringLiteral("PrinterID"), QStringLiteral("Gone"));
    EXPECT_EQ(cfg.SelectSavedPrinter(), "Inkjet");
    EXPECT_EQ(ui::SelectedPrinterName(), "Inkjet");

    ui::SetSystemPrinterSource([] { return ui::SystemPrinters{}; });
    EXPECT_EQ(cfg.SelectSavedPrinter(), "PDF File");
    ui::SetPdfPrinterOffered(false);
    EXPECT_EQ(cfg.SelectSavedPrinter(), "");
}

TEST_F(DataPrintTest, LogoInColourAndBlackAndWhite) {
    tConfigData& cfg = *ConfigData();
    const QImage& colour = cfg.LogoBitmap(true);
    const QImage& mono = cfg.LogoBitmap(false);
    ASSERT_FALSE(colour.isNull());
    EXPECT_EQ(colour.size(), mono.size());
    EXPECT_TRUE(mono.allGray());
    EXPECT_FALSE(colour.allGray());
    EXPECT_EQ(&cfg.LogoBitmap(true), &colour);
}
