// The colour picker of the charts' bias colours.
#include "fmColorPicker.h"

#include "Colors.h"
#include "DialogService.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <algorithm>

namespace {

// RGB values as written in colour tables (#RRGGBB), turned into $00BBGGRR where they are listed.
struct tRgbName {
    const char* name;
    std::uint32_t rgb;
};

std::uint32_t fromRgb(std::uint32_t rgb) {
    return ui::TColorFromColor(QColor::fromRgb(QRgb(rgb)));
}

const tRgbName kStandard[] = {
    {"Black", 0x000000},  {"Maroon", 0x800000}, {"Green", 0x008000}, {"Olive", 0x808000},
    {"Navy", 0x000080},   {"Purple", 0x800080}, {"Teal", 0x008080},  {"Gray", 0x808080},
    {"Silver", 0xC0C0C0}, {"Red", 0xFF0000},    {"Lime", 0x00FF00},  {"Yellow", 0xFFFF00},
    {"Blue", 0x0000FF},   {"Fuchsia", 0xFF00FF}, {"Aqua", 0x00FFFF}, {"White", 0xFFFFFF},
};

const tRgbName kExtended[] = {
    {"MoneyGreen", 0xC0DCC0}, {"SkyBlue", 0xA6CAF0}, {"Cream", 0xFFFBF0}, {"MedGray", 0xA0A0A4}};

// The 140 colour keywords of web pages with their values.
const tRgbName kWeb[] = {
    {"AliceBlue", 0xF0F8FF}, {"AntiqueWhite", 0xFAEBD7}, {"Aqua", 0x00FFFF}, {"Aquamarine", 0x7FFFD4},
    {"Azure", 0xF0FFFF}, {"Beige", 0xF5F5DC}, {"Bisque", 0xFFE4C4}, {"Black", 0x000000},
    {"BlanchedAlmond", 0xFFEBCD}, {"Blue", 0x0000FF}, {"BlueViolet", 0x8A2BE2}, {"Brown", 0xA52A2A},
    {"BurlyWood", 0xDEB887}, {"CadetBlue", 0x5F9EA0}, {"Chartreuse", 0x7FFF00}, {"Chocolate", 0xD2691E},
    {"Coral", 0xFF7F50}, {"CornflowerBlue", 0x6495ED}, {"Cornsilk", 0xFFF8DC}, {"Crimson", 0xDC143C},
    {"Cyan", 0x00FFFF}, {"DarkBlue", 0x00008B}, {"DarkCyan", 0x008B8B}, {"DarkGoldenrod", 0xB8860B},
    {"DarkGray", 0xA9A9A9}, {"DarkGreen", 0x006400}, {"DarkKhaki", 0xBDB76B}, {"DarkMagenta", 0x8B008B},
    {"DarkOliveGreen", 0x556B2F}, {"DarkOrange", 0xFF8C00}, {"DarkOrchid", 0x9932CC}, {"DarkRed", 0x8B0000},
    {"DarkSalmon", 0xE9967A}, {"DarkSeaGreen", 0x8FBC8F}, {"DarkSlateBlue", 0x483D8B},
    {"DarkSlateGray", 0x2F4F4F}, {"DarkTurquoise", 0x00CED1}, {"DarkViolet", 0x9400D3},
    {"DeepPink", 0xFF1493}, {"DeepSkyBlue", 0x00BFFF}, {"DimGray", 0x696969}, {"DodgerBlue", 0x1E90FF},
    {"FireBrick", 0xB22222}, {"FloralWhite", 0xFFFAF0}, {"ForestGreen", 0x228B22}, {"Fuchsia", 0xFF00FF},
    {"Gainsboro", 0xDCDCDC}, {"GhostWhite", 0xF8F8FF}, {"Gold", 0xFFD700}, {"Goldenrod", 0xDAA520},
    {"Gray", 0x808080}, {"Green", 0x008000}, {"GreenYellow", 0xADFF2F}, {"Honeydew", 0xF0FFF0},
    {"HotPink", 0xFF69B4}, {"IndianRed", 0xCD5C5C}, {"Indigo", 0x4B0082}, {"Ivory", 0xFFFFF0},
    {"Khaki", 0xF0E68C}, {"Lavender", 0xE6E6FA}, {"LavenderBlush", 0xFFF0F5}, {"LawnGreen", 0x7CFC00},
    {"LemonChiffon", 0xFFFACD}, {"LightBlue", 0xADD8E6}, {"LightCoral", 0xF08080}, {"LightCyan", 0xE0FFFF},
    {"LightGoldenrodYellow", 0xFAFAD2}, {"LightGray", 0xD3D3D3}, {"LightGreen", 0x90EE90},
    {"LightPink", 0xFFB6C1}, {"LightSalmon", 0xFFA07A}, {"LightSeaGreen", 0x20B2AA},
    {"LightSkyBlue", 0x87CEFA}, {"LightSlateGray", 0x778899}, {"LightSteelBlue", 0xB0C4DE},
    {"LightYellow", 0xFFFFE0}, {"Lime", 0x00FF00}, {"LimeGreen", 0x32CD32}, {"Linen", 0xFAF0E6},
    {"Magenta", 0xFF00FF}, {"Maroon", 0x800000}, {"MediumAquamarine", 0x66CDAA}, {"MediumBlue", 0x0000CD},
    {"MediumOrchid", 0xBA55D3}, {"MediumPurple", 0x9370DB}, {"MediumSeaGreen", 0x3CB371},
    {"MediumSlateBlue", 0x7B68EE}, {"MediumSpringGreen", 0x00FA9A}, {"MediumTurquoise", 0x48D1CC},
    {"MediumVioletRed", 0xC71585}, {"MidnightBlue", 0x191970}, {"MintCream", 0xF5FFFA},
    {"MistyRose", 0xFFE4E1}, {"Moccasin", 0xFFE4B5}, {"NavajoWhite", 0xFFDEAD}, {"Navy", 0x000080},
    {"OldLace", 0xFDF5E6}, {"Olive", 0x808000}, {"OliveDrab", 0x6B8E23}, {"Orange", 0xFFA500},
    {"OrangeRed", 0xFF4500}, {"Orchid", 0xDA70D6}, {"PaleGoldenrod", 0xEEE8AA}, {"PaleGreen", 0x98FB98},
    {"PaleTurquoise", 0xAFEEEE}, {"PaleVioletRed", 0xDB7093}, {"PapayaWhip", 0xFFEFD5},
    {"PeachPuff", 0xFFDAB9}, {"Peru", 0xCD853F}, {"Pink", 0xFFC0CB}, {"Plum", 0xDDA0DD},
    {"PowderBlue", 0xB0E0E6}, {"Purple", 0x800080}, {"Red", 0xFF0000}, {"RosyBrown", 0xBC8F8F},
    {"RoyalBlue", 0x4169E1}, {"SaddleBrown", 0x8B4513}, {"Salmon", 0xFA8072}, {"SandyBrown", 0xF4A460},
    {"SeaGreen", 0x2E8B57}, {"Seashell", 0xFFF5EE}, {"Sienna", 0xA0522D}, {"Silver", 0xC0C0C0},
    {"SkyBlue", 0x87CEEB}, {"SlateBlue", 0x6A5ACD}, {"SlateGray", 0x708090}, {"Snow", 0xFFFAFA},
    {"SpringGreen", 0x00FF7F}, {"SteelBlue", 0x4682B4}, {"Tan", 0xD2B48C}, {"Teal", 0x008080},
    {"Thistle", 0xD8BFD8}, {"Tomato", 0xFF6347}, {"Turquoise", 0x40E0D0}, {"Violet", 0xEE82EE},
    {"Wheat", 0xF5DEB3}, {"White", 0xFFFFFF}, {"WhiteSmoke", 0xF5F5F5}, {"Yellow", 0xFFFF00},
    {"YellowGreen", 0x9ACD32},
};
static_assert(std::size(kWeb) == 140);

const QString kCustom = QStringLiteral("Custom...");

int lightness(std::uint32_t rgb) {
    return 299 * int((rgb >> 16) & 0xFF) + 587 * int((rgb >> 8) & 0xFF) + 114 * int(rgb & 0xFF);
}

QIcon swatch(std::uint32_t color) {
    QPixmap p(16, 12);
    p.fill(ui::ColorFromTColor(color));
    QPainter painter(&p);
    painter.setPen(Qt::black);
    painter.drawRect(p.rect().adjusted(0, 0, -1, -1));
    return QIcon(p);
}

void setBackground(QWidget* w, std::uint32_t color) {
    QPalette p = w->palette();
    p.setColor(QPalette::Window, ui::ColorFromTColor(color));
    w->setPalette(p);
}

void setTextColor(QWidget* w, std::uint32_t color) {
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, ui::ColorFromTColor(color));
    w->setPalette(p);
}

QFrame* panel(QWidget* parent, const char* name, const QRect& geometry, std::uint32_t color) {
    auto* f = new QFrame(parent);
    f->setObjectName(QString::fromLatin1(name));
    f->setFrameShape(QFrame::Panel);
    f->setFrameShadow(QFrame::Sunken);
    f->setAutoFillBackground(true);
    f->setGeometry(geometry);
    setBackground(f, color);
    return f;
}

} // namespace

const std::vector<tNamedColor>& tColorPicker::NamedColors() {
    static const std::vector<tNamedColor> table = [] {
        std::vector<tNamedColor> t;
        for (const tRgbName& e : kExtended)
            t.push_back({e.name, fromRgb(e.rgb)});
        // Names live as long as the program: "Web" + keyword.
        static std::vector<QByteArray> names;
        std::vector<tRgbName> web(std::begin(kWeb), std::end(kWeb));
        std::stable_sort(web.begin(), web.end(),
                         [](const tRgbName& a, const tRgbName& b) { return lightness(a.rgb) > lightness(b.rgb); });
        names.reserve(web.size());
        for (const tRgbName& e : web) {
            names.push_back(QByteArray("Web") + e.name);
            t.push_back({names.back().constData(), fromRgb(e.rgb)});
        }
        return t;
    }();
    return table;
}

tColorPicker::tColorPicker(QWidget* owner) : QDialog(owner, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("ColorPicker"));
    setWindowTitle(QStringLiteral("Color Picker"));
    setFixedSize(402, 472);

    clListbox = new QListWidget(this);
    clListbox->setObjectName(QStringLiteral("clListbox"));
    clListbox->setGeometry(8, 8, 153, 333);
    colorbox = new QComboBox(this);
    colorbox->setObjectName(QStringLiteral("colorbox"));
    colorbox->setGeometry(8, 349, 153, 24);
    colorbox->addItem(kCustom, QVariant());

    pnColor = panel(this, "pnColor", QRect(160 + 8, 8, 234 - 8, 177), 0x000000);
    pxTextSample = panel(this, "pxTextSample", QRect(160 + 8, 8 + 177 + 4, 234 - 8, 173), 0xFFFFFF);
    lbTextSample = new QLabel(QStringLiteral("This is sample Colored Text. 01-02-03-04-05-06"), pxTextSample);
    lbTextSample->setObjectName(QStringLiteral("lbTextSample"));
    lbTextSample->setAlignment(Qt::AlignCenter);
    lbTextSample->setWordWrap(true);
    QFont bold(QStringLiteral("Tahoma"));
    bold.setPixelSize(16);
    bold.setBold(true);
    lbTextSample->setFont(bold);
    lbTextSample->setGeometry(pxTextSample->rect().adjusted(6, 6, -6, -6));

    ckbBlacken = new QCheckBox(QStringLiteral("Black Background (space)"), this);
    ckbBlacken->setObjectName(QStringLiteral("ckbBlacken"));
    ckbBlacken->setGeometry(168, 370, 226, 22);
    lbCurrent = new QLabel(QStringLiteral("Current Color:"), this);
    lbCurrent->setObjectName(QStringLiteral("lbCurrent"));
    lbCurrent->setGeometry(8, 384, 100, 20);
    pnCurrent = panel(this, "pnCurrent", QRect(110, 384, 40, 20), 0x000000);

    btnToClip = new QPushButton(QStringLiteral("OK"), this);
    btnToClip->setObjectName(QStringLiteral("btnToClip"));
    btnToClip->setGeometry(232, 430, 75, 28);
    btnClose = new QPushButton(QStringLiteral("Cancel"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    btnClose->setGeometry(316, 430, 75, 28);
    btnClose->setAutoDefault(false);
    btnToClip->setAutoDefault(false);

    connect(clListbox, &QListWidget::itemClicked, this, &tColorPicker::clListboxClick);
    connect(colorbox, &QComboBox::activated, this, &tColorPicker::tcolClick);
    connect(ckbBlacken, &QCheckBox::clicked, this, &tColorPicker::ckbBlackenClick);
    connect(btnToClip, &QPushButton::clicked, this, &tColorPicker::btnToClipClick);
    connect(btnClose, &QPushButton::clicked, this, &tColorPicker::btnCloselClick);

    FormCreate();
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);
    installEventFilter(this);
}

void tColorPicker::FormCreate() {
    auto add = [this](const QString& name, std::uint32_t color) {
        auto* item = new QListWidgetItem(swatch(color), name, clListbox);
        item->setData(Qt::UserRole, color);
    };
    // The custom entry first; it holds no colour until the user picks one.
    new QListWidgetItem(kCustom, clListbox);
    for (const tRgbName& e : kStandard)
        add(QString::fromLatin1(e.name), fromRgb(e.rgb));
    for (const tRgbName& e : kExtended)
        add(QString::fromLatin1(e.name), fromRgb(e.rgb));
    StandardCount = clListbox->count();
    for (const tNamedColor& e : NamedColors())
        add(QString::fromLatin1(e.name), e.color);
}

void tColorPicker::SetCurrentColor(std::uint32_t color) {
    CurrentColor = color;
    Preview(color);
    clListbox->setCurrentRow(-1);
    clListbox->clearSelection();
    for (int i = 0; i < clListbox->count(); ++i) {
        const QVariant value = clListbox->item(i)->data(Qt::UserRole);
        if (value.isValid() && value.toUInt() == color) {
            clListbox->setCurrentRow(i);
            break;
        }
    }
    setTextColor(lbCurrent, color);
    setBackground(pnCurrent, color);
}

void tColorPicker::Preview(std::uint32_t color) {
    SelectedColor = color;
    setBackground(pnColor, color);
    setTextColor(lbTextSample, color);
}

bool tColorPicker::chooseCustom(std::uint32_t& color) {
    QColor chosen = ui::ColorFromTColor(color);
    if (!ui::dialogs().chooseColor(windowTitle(), chosen, this) || !chosen.isValid()) return false;
    color = ui::TColorFromColor(chosen);
    return true;
}

void tColorPicker::clListboxClick() {
    QListWidgetItem* item = clListbox->currentItem();
    if (!item) return;
    QVariant value = item->data(Qt::UserRole);
    if (clListbox->row(item) == 0) {
        std::uint32_t color = value.isValid() ? value.toUInt() : SelectedColor;
        if (!chooseCustom(color)) return;
        item->setData(Qt::UserRole, color);
        item->setIcon(swatch(color));
        value = color;
    }
    if (value.isValid()) Preview(value.toUInt());
}

void tColorPicker::tcolClick(int index) {
    if (index < 0) return;
    QVariant value = colorbox->itemData(index);
    if (index == 0) {
        std::uint32_t color = SelectedColor;
        if (!chooseCustom(color)) return;
        // A colour picked here stays offered in the combo while the dialog is open.
        colorbox->addItem(swatch(color), QStringLiteral("$%1").arg(color, 6, 16, QLatin1Char('0')).toUpper(), color);
        colorbox->setCurrentIndex(colorbox->count() - 1);
        value = color;
    }
    if (value.isValid()) Preview(value.toUInt());
}

void tColorPicker::ckbBlackenClick() {
    setBackground(pxTextSample, ckbBlacken->isChecked() ? 0x000000 : 0xFFFFFF);
    clListbox->setFocus();
}

void tColorPicker::btnToClipClick() {
    Accepted = true;
    accept();
}

void tColorPicker::btnCloselClick() {
    reject();
}

bool tColorPicker::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space) {
        if (!static_cast<QKeyEvent*>(event)->isAutoRepeat()) ckbBlacken->click();
        return true;
    }
    // The space's release and auto-repeat would click the box a second time.
    if (event->type() == QEvent::KeyRelease && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space)
        return true;
    return QDialog::eventFilter(watched, event);
}

bool ExecuteColorPicker(QWidget* owner, std::uint32_t& color) {
    tColorPicker picker(owner);
    picker.Accepted = false;
    picker.SetCurrentColor(color);
    ui::dialogs().execDialog(picker);
    if (picker.Accepted) color = picker.SelectedColor;
    return picker.Accepted;
}

bool PickChartColor(QWidget* chart, QWidget* mainWindow, std::uint32_t& color) {
    const Qt::WindowStates state = mainWindow ? mainWindow->windowState() : Qt::WindowNoState;
    if (mainWindow) mainWindow->setWindowState(state | Qt::WindowMinimized);
    bool chosen = false;
    try {
        chosen = ExecuteColorPicker(chart, color);
    } catch (...) {
        if (mainWindow) mainWindow->setWindowState(state);
        throw;
    }
    if (mainWindow) mainWindow->setWindowState(state);
    if (chart) {
        chart->raise();
        chart->activateWindow();
    }
    return chosen;
}
