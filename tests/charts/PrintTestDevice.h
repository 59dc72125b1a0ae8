// A sheet of paper at a fixed resolution for the print tests: enough of a device to measure text on.
#pragma once

#include <QPaintDevice>

// Two paint devices for tests, one that only answers size and resolution queries and one that also
// records. The plain device has no paint engine, so it serves for font metrics but cannot be
// painted on. The recording one hands the painter its own engine, which appends lines and text
// items to the device's public vectors, where a test reads them afterwards. Positions are stored
// after the painter's transform.
class FixedDevice : public QPaintDevice {
public:
    FixedDevice(int dpi, QSize size) : m_dpi(dpi), m_size(size) {}
    QPaintEngine* paintEngine() const override { return nullptr; }

protected:
    int metric(PaintDeviceMetric m) const override {
        switch (m) {
        case PdmWidth:
            return m_size.width();
        case PdmHeight:
            return m_size.height();
        case PdmWidthMM:
            // Millimetres are cut off, not rounded: 2550 pixels at 300 dpi are 215.9 mm and give
            // 215. The dpi must not be zero.
            return int(m_size.width() * 25.4 / m_dpi);
        case PdmHeightMM:
            return int(m_size.height() * 25.4 / m_dpi);
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return m_dpi;
        case PdmDepth:
            return 32;
        case PdmNumColors:
            return 1 << 24;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            // Qt expects the ratio times its fixed scale here, so the bare scale means 1.0 and
            // agrees with the case above.
            return int(QPaintDevice::devicePixelRatioFScale());
        default:
            return 0;
        }
    }

private:
    int m_dpi;
    QSize m_size;
};

#include <QPaintEngine>
#include <QTextItem>
#include <vector>

// A sheet that records what is drawn on it: lines and texts with their positions, nothing rasterised.
class RecordingDevice : public FixedDevice {
public:
    struct Text {
        QString text;
        QPointF pos;
    };
    RecordingDevice(int dpi, QSize size) : FixedDevice(dpi, size), m_engine(this) {}
    QPaintEngine* paintEngine() const override { return const_cast<Engine*>(&m_engine); }

    std::vector<QLineF> lines;
    std::vector<Text> texts;
    int pages = 1;

private:
    class Engine : public QPaintEngine {
    public:
        explicit Engine(RecordingDevice* d) : QPaintEngine(AllFeatures), m_d(d) {}
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState&) override {}
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
        void drawImage(const QRectF&, const QImage&, const QRectF&, Qt::ImageConversionFlags) override {}
        // Shapes are swallowed, so the borders of a rectangle or polygon do not turn up among the
        // recorded lines.
        void drawRects(const QRectF*, int) override {}
        void drawRects(const QRect*, int) override {}
        void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
        void drawPath(const QPainterPath&) override {}
        void drawLines(const QLineF* lines, int count) override {
            // The engine claims all features, so the painter leaves transforming to it: after
            // translate(10, 20) a line from (0,0) to (5,0) is stored from (10,20) to (15,20).
            const QTransform t = painter()->transform();
            for (int i = 0; i < count; ++i)
                m_d->lines.push_back(t.map(lines[i]));
        }
        void drawLines(const QLine* lines, int count) override {
            const QTransform t = painter()->transform();
            for (int i = 0; i < count; ++i)
                m_d->lines.push_back(t.map(QLineF(lines[i])));
        }
        void drawTextItem(const QPointF& p, const QTextItem& item) override {
            m_d->texts.push_back({item.text(), painter()->transform().map(p)});
        }
        Type type() const override { return User; }

    private:
        RecordingDevice* m_d;
    };
    Engine m_engine;
};
