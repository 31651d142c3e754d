#include <gtest/gtest.h>

#include <QDir>
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <functional>
#include <memory>
#include <string>

#include "model/Field.h"
#include "model/MainWindowModel.h"
#include "model/Number.h"
#include "model/Page.h"
#include "platform/Group2D.h"
#include "platform/RectShape.h"
#include "platform/StringShape.h"
#include "platform/TextMetrics.h"
#include "platform/qt/QtTextMetrics.h"
#include "platform/qt/ScenePainter.h"

namespace {

// Installs the Qt metrics for one test.
struct QtMetricsScope {
    QtMetricsScope() { TextMetrics::SetCurrent(std::make_shared<QtTextMetrics>()); }
    ~QtMetricsScope() { TextMetrics::SetCurrent(nullptr); }
};

QImage Render(const Object2D& scene, int width, int height, double scale)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.scale(scale, scale);
    ScenePainter::Paint(painter, scene);
    painter.end();
    return image;
}

int CountPixels(const QImage& image, const QRect& area, const std::function<bool(QColor)>& match)
{
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) count += match(image.pixelColor(x, y));
    return count;
}

bool Reddish(QColor c)
{
    return c.red() > 150 && c.green() < 120 && c.blue() < 120;
}
bool Dark(QColor c)
{
    return c.red() < 100 && c.green() < 100 && c.blue() < 100;
}

// A paint engine that counts the texts it is asked to draw, and draws nothing.
class CountingEngine : public QPaintEngine {
public:
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override {}
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawTextItem(const QPointF&, const QTextItem&) override { ++texts; }
    Type type() const override { return QPaintEngine::User; }
    int texts = 0;
};

class CountingDevice : public QPaintDevice {
public:
    CountingDevice(int width, int height) : width_(width), height_(height) {}
    QPaintEngine* paintEngine() const override { return &engine; }
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth: return width_;
        case PdmHeight: return height_;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY: return 72;
        case PdmDepth: return 32;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return static_cast<int>(devicePixelRatioFScale());
        default: return 0;
        }
    }
    mutable CountingEngine engine;

private:
    int width_;
    int height_;
};

// A text item of `lines` lines, as the layout draws it: one string a line,
// 14 points apart.
std::shared_ptr<Group2D> LongText(int lines)
{
    auto text = std::make_shared<Group2D>();
    for (int i = 0; i < lines; ++i) {
        auto line = std::make_shared<StringShape>();
        line->Text = "Write the numbers into each field " + std::to_string(i);
        line->TextFont = "DejaVu Sans";
        line->HorizontalAlignment = StringShape::Alignment::Left;
        line->X = 2;
        line->Y = 14.0 * (i + 1);
        text->Append(line);
    }
    return text;
}

}  // namespace

TEST(ScenePainter, DrawsFieldsLabelsAndSolutionsAsThePreviewAndPaperShowThem)
{
    QtMetricsScope metrics;
    MainWindowModel window;
    window.SetDefaultPageValues();
    window.ShowTaskSolution = true;
    window.SolutionTextColor = 0xD00000;
    window.PagesArray.push_back(std::make_shared<Page>());

    auto scene = std::make_shared<Group2D>();
    const char* shapes[] = {"Rect", "Oval", "Circle"};
    for (int i = 0; i < 3; ++i) {
        for (int hidden = 0; hidden < 2; ++hidden) {
            Field field;
            field.Constructor(&window);
            field.Shape = shapes[i];
            field.ContainerWidth = 46;
            field.ContainerHeight = i == 2 ? 46 : 23;
            field.Text = hidden ? "17" : "8";
            field.ContentVisible = !hidden;
            // Hidden values show in the solution colour while solutions are on.
            field.TextColor = hidden ? field.SolutionTextColor : 0x000000;
            auto group = field.drawField();
            group->X = 20 + i * 70;
            group->Y = 20 + hidden * 60;
            scene->Append(group);
        }
    }
    for (int i = 0; i < 2; ++i) {
        Number label;
        label.Constructor(&window);
        label.ItemNumber = i == 0 ? "0.1" : "2.3";
        auto group = label.DrawItem();
        group->X = 240;
        group->Y = 20 + i * 40;
        scene->Append(group);
    }

    const QImage image = Render(*scene, 600, 300, 2.0);
    QDir().mkpath(KALVON_TEST_OUTPUT);
    ASSERT_TRUE(image.save(QString(KALVON_TEST_OUTPUT) + "/fields-and-labels.png"));

    // Visible values are dark, hidden ones in the solution red, each in its own cell.
    EXPECT_GT(CountPixels(image, QRect(40, 40, 92, 46), Dark), 20);
    EXPECT_EQ(CountPixels(image, QRect(42, 42, 88, 42), Reddish), 0);
    EXPECT_GT(CountPixels(image, QRect(40, 160, 92, 46), Reddish), 20);
    // The label box is outlined in light grey.
    EXPECT_GT(CountPixels(image, QRect(476, 36, 60, 40),
                          [](QColor c) { return std::abs(c.red() - 0xCC) < 30 && c.red() == c.blue(); }),
              10);
}

// A page may hold a text item of thousands of lines, far past the page's
// end; a window shows a few of them. Only the lines in sight are drawn, and
// at every scroll position the window shows what it showed when every line
// was drawn.
TEST(ScenePainter, DrawsOnlyTheLinesOfTextInSight)
{
    QtMetricsScope metrics;
    auto page = std::make_shared<Group2D>();
    page->Y = -700;  // scrolled down
    page->Append(LongText(10000));

    CountingDevice device(300, 200);
    QPainter painter(&device);
    painter.scale(0.5, 0.5);
    ScenePainter::Paint(painter, *page, QRectF(0, 0, 300, 200));
    painter.end();
    // 200 device pixels are 400 points, some 29 lines, and a line's height
    // more at either end.
    EXPECT_GE(device.engine.texts, 28);
    EXPECT_LE(device.engine.texts, 34);

    // Scrolled by half a point at a time across one line's height, a line
    // whose glyphs reach into the window at its top or bottom edge is drawn.
    auto shorter = std::make_shared<Group2D>();
    shorter->Append(LongText(100));
    const auto paint = [&](const QRectF& visible) {
        QImage image(300, 200, QImage::Format_ARGB32);
        image.fill(Qt::white);
        QPainter onImage(&image);
        onImage.scale(0.5, 0.5);
        ScenePainter::Paint(onImage, *shorter, visible);
        onImage.end();
        return image;
    };
    for (int halfPoints = 0; halfPoints < 28; ++halfPoints) {
        shorter->Y = -700 - halfPoints / 2.0;
        SCOPED_TRACE(testing::Message() << "scrolled to " << -shorter->Y);
        const QImage inSight = paint(QRectF(0, 0, 300, 200));
        EXPECT_GT(CountPixels(inSight, inSight.rect(), Dark), 100);
        EXPECT_EQ(inSight, paint(QRectF()));
    }
}

TEST(QtTextMetrics, MeasuresAtSeventyTwoPointsPerInch)
{
    QtTextMetrics metrics;
    const FontSpec font{"DejaVu Sans", 12, false, false};
    const double one = metrics.TextWidth("0", font);
    EXPECT_GT(one, 4);
    EXPECT_LT(one, 10);
    EXPECT_NEAR(metrics.TextWidth("00", font), 2 * one, 0.01);
    EXPECT_NEAR(metrics.TextWidth("0", {"DejaVu Sans", 24, false, false}), 2 * one, 0.2);
    EXPECT_GE(metrics.Ascent(font), 9);
    EXPECT_LE(metrics.Ascent(font), 13);
    EXPECT_GE(metrics.LineHeight(font), metrics.Ascent(font));
    EXPECT_EQ(metrics.TextWidth("x", {"", 0, false, false}), 0);
}

// Fonts are resolved once and widths kept; a measurement must still equal a
// fresh one, also after the family's substitutes changed.
TEST(QtTextMetrics, KeptMeasurementsFollowSubstitutes)
{
    const QString family = QStringLiteral("Kalvon Substituted Family");
    const auto fresh = [&](const std::string& text) {
        QFont font = QtTextMetrics::ToQFont({family.toStdString(), 12, false, false});
        font.setPointSizeF(12);
        const QFontMetricsF metrics(font);
        return metrics.horizontalAdvance(QString::fromStdString(text)) * 72.0 / metrics.fontDpi();
    };
    QtTextMetrics metrics;
    const FontSpec asked{family.toStdString(), 12, false, false};
    for (const QString& substitute : {QStringLiteral("DejaVu Sans"), QStringLiteral("DejaVu Sans Mono")}) {
        QFont::removeSubstitutions(family);
        QFont::insertSubstitution(family, substitute);
        QtTextMetrics::FontsChanged();
        for (const std::string text : {"iiii", "WWWW", "12 + 7 = 19"}) {
            EXPECT_EQ(metrics.TextWidth(text, asked), fresh(text)) << text << " in " << substitute.toStdString();
            EXPECT_EQ(metrics.TextWidth(text, asked), fresh(text)) << text << " again";
        }
    }
    QFont::removeSubstitutions(family);
    QtTextMetrics::FontsChanged();
}
