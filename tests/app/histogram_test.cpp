// The light-histogram chart and dialog on the offscreen platform: bar tops
// measured against the axis, percentages and scale labels compared with the
// same texts drawn by hand, and the dialog's hook into the light pass.

#include <algorithm>
#include <cmath>
#include <functional>
#include <numeric>
#include <vector>

#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QImage>
#include <QPainter>
#include <QtTest>

#include "app/dialoghistogram.h"
#include "app/painthistogram.h"
#include "environment/environment.h"
#include "model/histogramstore.h"
#include "model/lightpass.h"
#include "model/tree.h"
#include "support/paintcounter.h"
#include "support/screenshot.h"
#include "support/streamcapture.h"

namespace {

// A widget of 845 x 330: plot width 800, plot height 300, bar slot 80. Bar k
// spans x = 35 + 5 + 80 k and 70 pixels to the right; the base line is y = 295.
constexpr int chartWidth = 845, chartHeight = 330, baseLine = 295;
int barLeft(int k) { return 40 + 80 * k; }
const QRect topLabel(0, 0, 32, 10), bottomLabel(0, 290, 32, 10);

template <typename Widget>
QImage render(Widget& widget, int ratio = 1, QSize size = QSize(chartWidth, chartHeight))
{
    widget.resize(size);
    QImage image(widget.size() * ratio, QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::black);
    widget.render(&image);
    return image;
}

QImage renderChart(const std::vector<int>& values, int ratio = 1, QSize size = QSize(chartWidth, chartHeight))
{
    int* bins = histogramStore().bins;
    std::fill(bins, bins + HistogramStore::binCount, 0);
    std::copy(values.begin(), values.end(), bins);
    PaintHistogram chart;
    return render(chart, ratio, size);
}

bool isBarColour(QRgb pixel, int k) { return pixel == qRgb(255, (255 * k) / 10, 0); }
bool isBarLike(QRgb pixel) { return qRed(pixel) == 255 && qBlue(pixel) == 0 && qGreen(pixel) < 255; }
bool isBluish(QRgb pixel) { return qBlue(pixel) > qRed(pixel) + 40; }  // navy text on white or a bar
// Navy text at least half covering a pixel, on white and on a bar alike (both
// have full red); the axes' grey is not text.
bool isTextInk(QRgb pixel) { return qRed(pixel) < 128 && pixel != qRgb(64, 64, 64); }

int countPixels(const QImage& image, const QRect& region, const std::function<bool(QRgb)>& test)
{
    int n = 0;
    const QRect r = region.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            n += test(image.pixel(x, y)) ? 1 : 0;
    return n;
}

// The smallest rectangle holding every pixel of `region` that passes `test`.
QRect inkBounds(const QImage& image, const QRect& region, const std::function<bool(QRgb)>& test)
{
    QRect bounds;
    const QRect r = region.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (test(image.pixel(x, y)))
                bounds |= QRect(x, y, 1, 1);
    return bounds;
}

// Whether `column` of the chart shows `text` whole, in navy, in the widget's
// font: drawn by hand centred in a box `width` wide (a bar's, which a wide
// text overhangs), its ink matches the column's ink but for a few antialiased
// pixels, wherever it stands in the column. Gives the ink's place.
bool findsText(const QImage& chart, const QRect& column, int width, const QString& text, QRect* found)
{
    struct Probe : QWidget {
        QString text;
        int width = 0;
        void paintEvent(QPaintEvent*) override
        {
            QPainter painter(this);
            painter.fillRect(rect(), Qt::white);
            painter.setPen(QColor(0, 0, 128));
            painter.drawText(QRect(40, 10, width, 40), Qt::AlignCenter | Qt::TextDontClip, text);
        }
    } probe;
    probe.text = text;
    probe.width = width;
    const QImage drawn = render(probe, 1, QSize(width + 80, 60));
    const QRect want = inkBounds(drawn, drawn.rect(), isTextInk);
    *found = inkBounds(chart, column, isTextInk);
    if (want.isEmpty() || found->isEmpty() || std::abs(want.width() - found->width()) > 1 ||
        std::abs(want.height() - found->height()) > 1)
        return false;
    const int ink = countPixels(drawn, want, isTextInk);
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            int differ = 0;
            for (int y = -1; y <= want.height(); ++y)
                for (int x = -1; x <= want.width(); ++x) {
                    const QPoint there = found->topLeft() + QPoint(x + dx, y + dy);
                    const QPoint here = want.topLeft() + QPoint(x, y);
                    const bool chartInk = column.contains(there) && isTextInk(chart.pixel(there));
                    differ += chartInk != isTextInk(drawn.pixel(here)) ? 1 : 0;
                }
            if (differ * 10 <= ink)
                return true;
        }
    return false;
}

// Whether the chart shows `text` whole as the scale label right-aligned at
// `box`'s right edge: in the widget's font or a smaller one (in half points),
// the text drawn by hand with nothing clipped, somewhere away from the edges,
// lies wholly between the widget's left edge and the axis, and the chart shows
// those very pixels there. A label cut at the widget's edge matches no size.
bool showsWholeLabel(const QImage& chart, const QRect& box, const QString& text)
{
    const int ratio = static_cast<int>(chart.devicePixelRatio());
    // Left of the axis and its ticks, within the widget.
    const QRect left = QRect(0, box.top() - 5, 34, box.height() + 10).intersected(QRect(0, 0, chartWidth, chartHeight));
    const QPoint away = QPoint(40, 40) - left.topLeft();
    struct Probe : QWidget {
        QString text;
        QRect box;
        void paintEvent(QPaintEvent*) override
        {
            QPainter painter(this);
            painter.fillRect(rect(), Qt::white);
            painter.setPen(QColor(64, 64, 64));
            painter.drawText(box, Qt::AlignRight | Qt::AlignVCenter | Qt::TextDontClip, text);
        }
    } probe;
    probe.text = text;
    probe.box = box.translated(away);
    auto inPixels = [ratio](const QRect& r) { return QRect(r.topLeft() * ratio, r.size() * ratio); };
    auto isInk = [](QRgb p) { return p != qRgb(255, 255, 255); };
    const QFont font = probe.font();
    for (qreal size = font.pointSizeF(); size >= 4.0; size -= 0.5) {
        QFont smaller = font;
        smaller.setPointSizeF(size);
        probe.setFont(smaller);
        const QImage drawn = render(probe, ratio);
        const QRect where = inPixels(left.translated(away));
        const int ink = countPixels(drawn, where, isInk);
        if (ink > 0 && ink == countPixels(drawn, drawn.rect(), isInk) && drawn.copy(where) == chart.copy(inPixels(left)))
            return true;
    }
    return false;
}

}  // namespace

class HistogramTest : public QObject {
    Q_OBJECT

private slots:
    // Each bar runs from the base line (the 0 % tick) up to its value on the
    // axis, whose top tick stands for the scale top; a class with leaves shows
    // at least a sliver and its percentage, in the bar or just above it.
    void barsStandAtTheirValues_data()
    {
        QTest::addColumn<std::vector<int>>("bins");
        QTest::addColumn<QSize>("size");
        for (QSize size : {QSize(chartWidth, chartHeight), QSize(691, 481)}) {
            auto row = [size](const char* name) -> QTestData& {
                return QTest::addRow("%s, %dx%d", name, size.width(), size.height());
            };
            row("1, 1, 2") << std::vector<int>{1, 1, 2} << size;
            row("1 of 100") << std::vector<int>{1, 99} << size;
            row("1 of 1,000") << std::vector<int>{1, 999} << size;  // under a pixel: a sliver
            row("a grown tree") << std::vector<int>{12998, 5943, 4717, 3833, 3226, 2710, 2172, 1678, 1146, 196} << size;
        }
    }

    void barsStandAtTheirValues()
    {
        QFETCH(std::vector<int>, bins);
        QFETCH(QSize, size);
        const QImage image = renderChart(bins, 1, size);
        widgettest::keepScreenshot(image, QStringLiteral("histogram bars ") + QTest::currentDataTag());
        bins.resize(HistogramStore::binCount);
        const double total = std::accumulate(bins.begin(), bins.end(), 0.0);
        const double largest = *std::max_element(bins.begin(), bins.end());
        const double scaleTop = std::ceil(largest * 100.0 / total) * total / 100.0;  // in leaves
        const int zero = size.height() - 35, top = 5;  // the axis's ticks
        const int slot = (size.width() - 45) / 10;
        for (int k = 0; k < HistogramStore::binCount; ++k) {
            const QRect bar(40 + slot * k, 0, slot - 10, zero);  // its column above the base line
            if (bins[k] == 0) {
                QCOMPARE(countPixels(image, bar, isBarLike), 0);
                continue;
            }
            const double value = zero - bins[k] / scaleTop * (zero - top);
            // Down the bar's left edge, where its centred percentage does not reach.
            int barTop = 0;
            while (barTop < zero && !isBarColour(image.pixel(bar.left() + 1, barTop), k))
                ++barTop;
            QVERIFY2(barTop < zero, qPrintable(QString("bin %1: no bar").arg(k)));
            QVERIFY2(std::abs(barTop - value) <= 1.0,
                     qPrintable(QString("bin %1: top at %2, value at %3").arg(k).arg(barTop).arg(value)));
            QVERIFY2(isBarColour(image.pixel(bar.left() + 1, zero - 1), k) &&
                         isBarColour(image.pixel(bar.right(), zero - 1), k),
                     qPrintable(QString("bin %1: does not reach the base line").arg(k)));

            const QString percent = QString::number(100.0 * bins[k] / total, 'f', 1) + " %";
            QRect text;
            // Its slot: the bar and half the gap on either side.
            QVERIFY2(findsText(image, bar.adjusted(-5, 0, 5, 0), bar.width(), percent, &text),
                     qPrintable(QString("bin %1: \"%2\" not found, ink at %3,%4 %5x%6")
                                    .arg(k).arg(percent).arg(text.x()).arg(text.y()).arg(text.width()).arg(text.height())));
            const bool inside = text.top() >= barTop;
            const bool justAbove = text.bottom() < barTop && text.bottom() >= barTop - 8;
            QVERIFY2(inside || justAbove, qPrintable(QString("bin %1: text rows %2-%3, bar from %4")
                                                        .arg(k).arg(text.top()).arg(text.bottom()).arg(barTop)));
            if (zero - barTop >= QFontMetrics(QApplication::font()).height())  // a line's room in the bar
                QVERIFY2(inside, qPrintable(QString("bin %1: not in its bar").arg(k)));
        }
    }

    // The scale's labels read whole at each scale top, on a screen of pixel
    // ratio 1 or 2, in this system's fonts.
    void scaleLabelsReadWhole_data()
    {
        QTest::addColumn<std::vector<int>>("bins");
        QTest::addColumn<QString>("top");
        QTest::addColumn<int>("ratio");
        for (int ratio : {1, 2}) {
            auto row = [ratio](const char* name) -> QTestData& { return QTest::addRow("%s, ratio %d", name, ratio); };
            row("one bud in the brightest class") << std::vector<int>{0, 0, 0, 0, 0, 0, 0, 0, 0, 1} << "100 %" << ratio;
            row("99 of 100") << std::vector<int>{1, 99} << "99 %" << ratio;
            row("2 of 4") << std::vector<int>{1, 1, 2} << "50 %" << ratio;
            row("evenly") << std::vector<int>(10, 3) << "10 %" << ratio;
            row("none") << std::vector<int>{} << "0 %" << ratio;
        }
    }

    void scaleLabelsReadWhole()
    {
        QFETCH(std::vector<int>, bins);
        QFETCH(QString, top);
        QFETCH(int, ratio);
        const QImage image = renderChart(bins, ratio);
        widgettest::keepScreenshot(image, QStringLiteral("histogram ") + QTest::currentDataTag());
        QVERIFY(showsWholeLabel(image, topLabel, top));
        QVERIFY(showsWholeLabel(image, bottomLabel, "0 %"));
    }

    void emptyHistogramDrawsTheFrameOnly()
    {
        // No young buds at all (a tree fully shed): no bars, no percentages.
        const QImage image = renderChart({});
        QCOMPARE(countPixels(image, image.rect(), isBarLike), 0);
        QCOMPARE(countPixels(image, image.rect(), isBluish), 0);
        QCOMPARE(image.pixel(40, 100), qRgb(64, 64, 64));
        QCOMPARE(image.pixel(500, baseLine), qRgb(64, 64, 64));
        // Class labels under the base line, the title along the bottom, the
        // rotated axis title along the left edge.
        auto isInk = [](QRgb p) { return qRed(p) < 200; };
        QVERIFY(countPixels(image, QRect(barLeft(4), baseLine + 1, 70, 14), isInk) > 0);
        QVERIFY(countPixels(image, QRect(0, chartHeight - 15, chartWidth, 15), isInk) > 0);
        QVERIFY(countPixels(image, QRect(10, 20, 10, chartHeight - 60), isInk) > 0);
        // The rotated title reads whole: the tails of its q, y and brackets too.
        struct Title : QWidget {
            void paintEvent(QPaintEvent*) override
            {
                QPainter painter(this);
                painter.fillRect(rect(), Qt::white);
                painter.setPen(QColor(64, 64, 64));
                painter.rotate(-90.0);
                painter.drawText(QRect(-height(), 10, height(), 10), Qt::AlignCenter | Qt::TextDontClip,
                                 "Leaf frequency (%)");
            }
        } title;
        const QRect leftOfTheAxis(0, 20, 35, chartHeight - 70);
        QCOMPARE(render(title).copy(leftOfTheAxis), image.copy(leftOfTheAxis));
    }

    void dialogRepaintsOncePerTreeWhileShownAndExisting()
    {
        StreamCapture printed(std::cout);  // the pass's lines
        Environment::create()->type = 1;  // every young bud gets light 1
        deleteAllTrees();
        allTrees.push_back(new Tree());
        allTrees.push_back(new Tree());

        auto* dialog = new DialogHistogram;
        QCOMPARE(dialog->size(), QSize(713, 503));
        QCOMPARE(dialog->windowTitle(), QString("Light interception histogram"));
        auto* chart = dialog->findChild<PaintHistogram*>("widget");
        QVERIFY(chart);
        QCOMPARE(dialog->findChild<QHBoxLayout*>("horizontalLayout")->indexOf(chart), 0);
        PaintCounter counter;
        chart->installEventFilter(&counter);
        lightAndAllocationPass();
        QCOMPARE(counter.paints, 0);  // hidden

        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        counter.paints = 0;
        lightAndAllocationPass();
        QCOMPARE(counter.paints, 2);

        delete dialog;
        QVERIFY(!histogramStore().onChanged);
        lightAndAllocationPass();  // notifies nobody, and nothing dangles
        deleteAllTrees();
    }
};

QTEST_MAIN(HistogramTest)
#include "histogram_test.moc"
