#include "app/painthistogram.h"

#include <algorithm>
#include <cmath>

#include <QFontMetricsF>
#include <QPainter>

#include "model/histogramstore.h"

namespace {

// The scale's labels stand right-aligned in this width left of the axis.
constexpr int scaleLabelWidth = 32;

// The widget's font, or a smaller one (in half points) where the widest label,
// "100 %", would not fit in the labels' width: in some fonts it does not at
// the usual size, and a cut label reads "00 %".
QFont scaleLabelFont(QFont font, QPaintDevice* device)
{
    const QString widest = QStringLiteral("100 %");
    const bool inPoints = font.pointSizeF() > 0.0;
    qreal size = inPoints ? font.pointSizeF() : font.pixelSize();
    const qreal step = inPoints ? 0.5 : 1.0;
    while (QFontMetricsF(font, device).horizontalAdvance(widest) > scaleLabelWidth && size > 2.0 * step) {
        size -= step;
        if (inPoints)
            font.setPointSizeF(size);
        else
            font.setPixelSize(static_cast<int>(size));
    }
    return font;
}

}  // namespace

PaintHistogram::PaintHistogram(QWidget* parent) : QWidget(parent) {}

PaintHistogram::~PaintHistogram() = default;

void PaintHistogram::paintEvent(QPaintEvent*)
{
    const int* bins = histogramStore().bins;
    constexpr int classes = HistogramStore::binCount;

    float largest = static_cast<float>(bins[0]);
    float total = 0.0f;
    for (int k = 0; k < classes; ++k) {
        largest = std::max(largest, static_cast<float>(bins[k]));
        total += static_cast<float>(bins[k]);
    }
    // With no young buds at all there are no percentages: the scale would be
    // 0/0, and a NaN converted to a pixel coordinate is undefined.
    const bool empty = total == 0.0f;
    // The scale's top in whole per cent, and the count that reaches it.
    const float topPercent = empty ? 0.0f : std::ceil(largest * 100.0f / total);
    const float topCount = topPercent * (total / 100.0f);

    const int w = width();
    const int h = height();
    QPainter painter(this);
    painter.fillRect(QRect(0, 0, w, h), QBrush(Qt::white, Qt::SolidPattern));

    const float plotWidth = static_cast<float>(w - 45);
    const float plotHeight = static_cast<float>(h - 30);
    const int slot = static_cast<int>(plotWidth / 10.0f);
    // The axis's ticks: 0 % on the base line, the scale top at scaleTopY.
    const int baseLine = static_cast<int>(plotHeight - 5.0f);
    constexpr int scaleTopY = 5;
    const int lineHeight = painter.fontMetrics().height();
    painter.translate(35, 0);

    for (int k = 0; k < classes; ++k) {
        const int x = 5 + k * slot;
        if (!empty && bins[k] > 0) {
            // The bar stands on the base line and reaches its count's place on
            // the axis, rounded to a pixel; however few leaves a class has, it
            // shows a sliver, so it never looks empty.
            const float barHeight = static_cast<float>(bins[k]) / topCount * static_cast<float>(baseLine - scaleTopY);
            const int height = std::max(static_cast<int>(std::lround(barHeight)), 1);
            const QBrush barBrush(QColor(255, (255 * k) / 10, 0), Qt::SolidPattern);
            painter.setPen(QColor(0, 0, 128));
            painter.setBrush(barBrush);
            const QRect bar(x, baseLine - height, slot - 10, height);
            painter.fillRect(bar, barBrush);
            // The percentage in the bar where a line fits, else on top of it;
            // never lower, where the class labels stand. Not clipped: a text
            // wider than the bar overhangs into the gaps beside it.
            const QRect textBox = height >= lineHeight ? bar : QRect(x, bar.top() - lineHeight, bar.width(), lineHeight);
            const float percent = static_cast<float>(bins[k]) / total * 100.0f;
            painter.drawText(textBox, Qt::AlignCenter | Qt::TextDontClip, QString::number(percent, 'f', 1) + " %");
        }

        painter.setPen(QColor(128, 128, 128));
        const float lower = static_cast<float>(k) * 0.1f;
        const float upper = static_cast<float>(k + 1) * 0.1f;
        const QString label = QString::number(lower, 'g', 6) + "-" + QString::number(upper, 'g', 6);
        painter.drawText(QRect(x - 5, static_cast<int>(plotHeight) - 5, slot, 15), Qt::AlignHCenter | Qt::AlignTop,
                         label);
    }

    painter.setPen(QColor(64, 64, 64));
    painter.drawLine(5, 0, 5, static_cast<int>(plotHeight));
    painter.drawLine(0, baseLine, 10, baseLine);
    painter.drawLine(0, baseLine, static_cast<int>(plotWidth), baseLine);
    painter.drawLine(0, scaleTopY, 10, scaleTopY);

    painter.resetTransform();
    const QFont font = painter.font();
    painter.setFont(scaleLabelFont(font, this));
    const int scaleTop = empty ? 0 : static_cast<int>(std::round(topCount * 100.0f / total));
    // Not clipped to their boxes, which are lower than a line: the font fits
    // the widest label across, and the digits stand within a line's height.
    const int flags = Qt::AlignRight | Qt::AlignVCenter | Qt::TextDontClip;
    painter.drawText(QRect(0, 0, scaleLabelWidth, 10), flags, QString::number(scaleTop) + " %");
    painter.drawText(QRect(0, static_cast<int>(plotHeight - 10.0f), scaleLabelWidth, 10), flags, "0 %");
    painter.setFont(font);

    painter.resetTransform();
    painter.drawText(QRect(0, h - 15, w, 15), Qt::AlignCenter, "Light interception");
    painter.rotate(-90.0);
    // Its box is lower than a line; clipped to it, the text would lose the
    // tails of its q, y and brackets.
    painter.drawText(QRect(-h, 10, h, 10), Qt::AlignCenter | Qt::TextDontClip, "Leaf frequency (%)");
}
