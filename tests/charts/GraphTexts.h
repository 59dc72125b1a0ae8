// What a chart's graph shows as text at its current size, for checks that no label was cut short, and the
// demo histories the graph checks run over.
#pragma once

#include "Graph.h"
#include "TestEnv.h"
#include "hvhu.h"

#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QGraphicsTextItem>
#include <QScrollBar>
#include <QStringList>

namespace charttest {

// The size the graph paints at: the widget less its scroll bars.
inline QSizeF PaintedSize(const ui::Graph& graph) {
    const QScrollBar* v = graph.VertScrollBar();
    const QScrollBar* h = graph.HorzScrollBar();
    return QSizeF(graph.width() - (v->isVisible() ? v->width() : 0),
                  graph.height() - (h->isVisible() ? h->height() : 0));
}

// Every text the graph shows: its own and those Qt Charts draws for the axes (it keeps hidden ones too).
inline QStringList GraphTexts(const ui::Graph& graph) {
    QStringList texts;
    for (QGraphicsItem* item : graph.Model().SceneFor(PaintedSize(graph)).items()) {
        if (!item->isVisible()) continue;
        if (auto* t = dynamic_cast<QGraphicsSimpleTextItem*>(item)) texts << t->text();
        if (auto* t = dynamic_cast<QGraphicsTextItem*>(item)) texts << t->toPlainText();
    }
    return texts;
}

// The texts that were shortened to dots.
inline QStringList CutTexts(const ui::Graph& graph) {
    QStringList cut;
    for (const QString& t : GraphTexts(graph))
        if (t.contains(QLatin1String("...")) || t.contains(QChar(0x2026))) cut << t;
    return cut;
}

// The numbers standing beside value axis `axis`.
inline QStringList ValueLabels(const ui::Graph& graph, int axis) {
    QStringList texts;
    for (QGraphicsItem* item : graph.Model().SceneFor(PaintedSize(graph)).items())
        if (item->data(0).toString() == QLatin1String("valuelabel") && item->data(1).toInt() == axis)
            texts << static_cast<QGraphicsSimpleTextItem*>(item)->text();
    return texts;
}

// The demo 6/49, Power 5/69 + 1/26 and Keno 20/80 histories.
inline const char* const kDemoHistories[] = {"demo649.hvh", "demo569.hvh", "demokeno.hvh"};

inline bool LoadDemo(tHvh& h, const char* name) {
    if (!h.LoadFromFile(testsupport::buildDataPath(QLatin1String(name)))) return false;
    h.SetRangeEnd(h.DrawingCount());
    h.SetRangeStart(1);
    return true;
}

} // namespace charttest
