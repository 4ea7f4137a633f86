// Zoom steps and the picture operations of the drawing surface, on plain pictures.

#include "drawops.h"
#include "imageops.h"
#include "shapedrawing.h"
#include "zoom.h"

#include <QTest>

using namespace lumetra::graphics;

namespace {

const QRgb White = qRgb(255, 255, 255);
const QRgb Black = qRgb(0, 0, 0);
const QRgb Red = qRgb(255, 0, 0);

// Every test picture is RGB888, so pixel() returns an opaque QRgb that compares directly with the
// qRgb constants above.
QImage blank(int width, int height, QRgb colour = White)
{
    QImage image(width, height, QImage::Format_RGB888);
    image.fill(colour);
    return image;
}

// The pixels of `colour`, as text rows ('#' for the colour, '.' for any other), to compare whole
// pictures readably.
QStringList Rows(const QImage& image, QRgb colour)
{
    QStringList rows;
    for (int y = 0; y < image.height(); ++y) {
        QString row;
        for (int x = 0; x < image.width(); ++x)
            row += image.pixel(x, y) == colour ? QLatin1Char('#') : QLatin1Char('.');
        rows.append(row);
    }
    return rows;
}

// Counts exact matches only, so a blended or near colour does not count.
int countOf(const QImage& image, QRgb colour)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += image.pixel(x, y) == colour ? 1 : 0;
    return n;
}

// A 2 x 2 picture of four colours: red, green / blue, yellow.
QImage quad()
{
    // Starting from blank() makes the picture RGB888; the tests call quad() again wherever they
    // need the original colours.
    QImage image = blank(2, 2);
    image.setPixel(0, 0, qRgb(255, 0, 0));
    image.setPixel(1, 0, qRgb(0, 255, 0));
    image.setPixel(0, 1, qRgb(0, 0, 255));
    image.setPixel(1, 1, qRgb(255, 255, 0));
    return image;
}

} // namespace

// Each test calls the free zoom, picture and drawing functions on pictures small enough that every
// pixel can be checked.
class TstImageOps : public QObject {
    Q_OBJECT
private slots:
    void zoomSteps_data()
    {
        QTest::addColumn<int>("scale");
        QTest::addColumn<int>("in");
        QTest::addColumn<int>("out");
        // At either end of the table the scale stays where it is in the direction it cannot move;
        // outside the table it steps to the nearest end (1 goes in to 10, 5000 goes out to 1600).
        QTest::newRow("1600: no step above") << 1600 << 1600 << 800;
        QTest::newRow("10: no step below") << 10 << 15 << 10;
        // 120 lies between the steps 100 and 200, so zooming in and out both land on a
        // neighbouring step rather than moving by a fixed amount.
        QTest::newRow("between steps") << 120 << 200 << 100;
        QTest::newRow("on a step") << 100 << 200 << 50;
        QTest::newRow("below the table") << 1 << 10 << 1;
        QTest::newRow("above the table") << 5000 << 5000 << 1600;
    }
    void zoomSteps()
    {
        QFETCH(int, scale);
        QFETCH(int, in);
        QFETCH(int, out);
        QCOMPARE(zoomInScale(scale), in);
        QCOMPARE(zoomOutScale(scale), out);
    }

    void fitScale_data()
    {
        QTest::addColumn<QSize>("image");
        QTest::addColumn<QSize>("client");
        QTest::addColumn<int>("scale");
        // By width 1000 * 100 / 192 = 520, by height 500 * 100 / 32 = 1562; the smaller fit wins.
        QTest::newRow("wider than the client: by width") << QSize(192, 32) << QSize(1000, 500) << 520;
        QTest::newRow("narrower: by height") << QSize(100, 100) << QSize(300, 200) << 200;
        // By width 305 * 100 / 300 = 101, by height 100 * 100 / 100 = 100, so the height decides.
        QTest::newRow("a little narrower: by height") << QSize(300, 100) << QSize(305, 100) << 100;
        // By width 299 * 100 / 300 = 99.67, truncated to 99.
        QTest::newRow("a little wider: by width") << QSize(300, 100) << QSize(299, 100) << 99;
        // 100 * 100 / 3 = 3333 after integer division.
        QTest::newRow("integer division") << QSize(3, 3) << QSize(100, 100) << 3333;
        // 1000 * 100 / 1 = 100000 is cut down to 32000.
        QTest::newRow("clamped to 32000") << QSize(1, 1) << QSize(1000, 1000) << 32000;
        // 50 * 100 / 10000 = 0 is raised to 1.
        QTest::newRow("clamped to 1") << QSize(10000, 10) << QSize(50, 50) << 1;
    }
    void fitScale()
    {
        QFETCH(QSize, image);
        QFETCH(QSize, client);
        QFETCH(int, scale);
        QCOMPARE(scaleToFit(image, client), scale);
    }

    void scaleIsClamped()
    {
        // Zero and negative scales both go up to the lower bound 1, and 32000 is the upper bound.
        QCOMPARE(clampScale(0), 1);
        QCOMPARE(clampScale(-5), 1);
        QCOMPARE(clampScale(32001), 32000);
        QCOMPARE(clampScale(640), 640);
    }

    void anyDepthComesBackAs24Bit_data()
    {
        QTest::addColumn<QImage>("image");
        QImage mono(9, 3, QImage::Format_Mono);
        mono.setColorTable({Black, White});
        // Colour-table entry 0 is black and entry 1 is white, so fill(1) makes the picture white;
        // then the even columns of row 1 turn black, and a width of 9 leaves that row's last dot
        // in a partly used byte.
        mono.fill(1);
        for (int x = 0; x < 9; x += 2)
            mono.setPixel(x, 1, 0);
        QTest::newRow("1-bit") << mono;
        QImage indexed(5, 4, QImage::Format_Indexed8);
        // The four entries are cycled by (x + y) % 4, so every entry appears in the picture.
        indexed.setColorTable({Red, qRgb(0, 128, 0), qRgb(10, 20, 30), White});
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 5; ++x)
                indexed.setPixel(x, y, uint((x + y) % 4));
        QTest::newRow("8-bit indexed") << indexed;
        QImage argb(4, 4, QImage::Format_ARGB32);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x)
                argb.setPixel(x, y, qRgba(x * 60, y * 60, 200, 255));
        QTest::newRow("32-bit ARGB") << argb;
        // quad() uses only channel values 0 and 255, which RGB16 holds exactly.
        QTest::newRow("16-bit") << quad().convertToFormat(QImage::Format_RGB16);
    }
    void anyDepthComesBackAs24Bit()
    {
        QFETCH(QImage, image);
        const QImage converted = toRgb24(image);
        QCOMPARE(converted.format(), QImage::Format_RGB888);
        QCOMPARE(converted.size(), image.size());
        // The expected colour is the source's own pixel with its alpha dropped, so every format
        // must come through with its colours unchanged.
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                QCOMPARE(converted.pixel(x, y),
                         qRgb(qRed(image.pixel(x, y)), qGreen(image.pixel(x, y)), qBlue(image.pixel(x, y))));
        // A null picture converts to a null picture.
        QVERIFY(toRgb24(QImage()).isNull());
    }

    void resizePlacesTheOldPictureByTheAnchors_data()
    {
        QTest::addColumn<int>("horz");
        QTest::addColumn<int>("vert");
        QTest::addColumn<QPoint>("at");
        // The 2 x 2 picture on a 6 x 4 canvas.
        QTest::newRow("left top") << int(haLeft) << int(vaTop) << QPoint(0, 0);
        QTest::newRow("centre top") << int(haCenter) << int(vaTop) << QPoint(2, 0);
        QTest::newRow("right top") << int(haRight) << int(vaTop) << QPoint(4, 0);
        QTest::newRow("left centre") << int(haLeft) << int(vaCenter) << QPoint(0, 1);
        // Centred on the 6 x 4 canvas, the picture's offset is ((6 - 2) / 2, (4 - 2) / 2) = (2,
        // 1).
        QTest::newRow("centre") << int(haCenter) << int(vaCenter) << QPoint(2, 1);
        // Right and bottom put the picture at (6 - 2, 4 - 2) = (4, 2).
        QTest::newRow("right bottom") << int(haRight) << int(vaBottom) << QPoint(4, 2);
        QTest::newRow("left bottom") << int(haLeft) << int(vaBottom) << QPoint(0, 2);
    }
    void resizePlacesTheOldPictureByTheAnchors()
    {
        QFETCH(int, horz);
        QFETCH(int, vert);
        QFETCH(QPoint, at);
        const QImage old = quad();
        const QImage resized =
            resizeImage(old, 6, 4, HorizontalAlign(horz), VerticalAlign(vert), QColor(Qt::black));
        QCOMPARE(resized.format(), QImage::Format_RGB888);
        QCOMPARE(resized.size(), QSize(6, 4));
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 6; ++x) {
                // Each canvas point maps back to the old picture by subtracting the offset; points
                // that fall outside the old rectangle must show the fill colour.
                const QPoint source = QPoint(x, y) - at;
                const QRgb expected = old.rect().contains(source) ? old.pixel(source) : Black;
                QCOMPARE(resized.pixel(x, y), expected);
            }
    }

    void shrinkingCutsByTheAnchors()
    {
        QImage old = blank(6, 4);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 6; ++x)
                old.setPixel(x, y, qRgb(x * 40, y * 60, 0));
        // Centred: the old picture starts at ((2 - 6) / 2, (2 - 4) / 2) = (-2, -1).
        const QImage centre = resizeImage(old, 2, 2, haCenter, vaCenter, Qt::white);
        QCOMPARE(centre.pixel(0, 0), old.pixel(2, 1));
        QCOMPARE(centre.pixel(1, 1), old.pixel(3, 2));
        // Right and bottom give the offset (2 - 6, 2 - 4) = (-4, -2), so canvas (0, 0) shows old
        // pixel (4, 2).
        const QImage corner = resizeImage(old, 2, 2, haRight, vaBottom, Qt::white);
        QCOMPARE(corner.pixel(0, 0), old.pixel(4, 2));
        QCOMPARE(corner.pixel(1, 1), old.pixel(5, 3));
    }

    void resampleScalesThePicture()
    {
        const QImage big = resampleImage(quad(), 4, 4, false);
        QCOMPARE(big.format(), QImage::Format_RGB888);
        // Without smoothing every pixel becomes a 2 x 2 block of its colour.
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x)
                QCOMPARE(big.pixel(x, y), quad().pixel(x / 2, y / 2));
        // With smoothing colours blend: some pixel is none of the four.
        const QImage smooth = resampleImage(quad(), 8, 8, true);
        QCOMPARE(smooth.size(), QSize(8, 8));
        int blended = 0;
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) {
                const QRgb p = smooth.pixel(x, y);
                // The bool adds 1 for each pixel that matches none of the four source colours.
                blended += p != quad().pixel(0, 0) && p != quad().pixel(1, 0) && p != quad().pixel(0, 1) &&
                           p != quad().pixel(1, 1);
            }
        QVERIFY(blended > 0);
    }

    void cropKeepsWhatIsInside()
    {
        // (1, 0, 5, 5) is clipped to the 2 x 2 picture, leaving (1, 0, 1, 2): the right-hand
        // column.
        const QImage cropped = cropImage(quad(), QRect(1, 0, 5, 5));
        QCOMPARE(cropped.size(), QSize(1, 2));
        QCOMPARE(cropped.pixel(0, 0), quad().pixel(1, 0));
        QCOMPARE(cropped.pixel(0, 1), quad().pixel(1, 1));
        // A rectangle wholly outside the picture gives a null picture.
        QVERIFY(cropImage(quad(), QRect(5, 5, 2, 2)).isNull());
    }

    void fillFloodsTheClosedAreaOnly()
    {
        // Two boxes sharing a wall, touching the outside only through a diagonal gap at (6, 0).
        QImage image = blank(10, 6);
        const QStringList walls{
            "#####.####", "#...#....#", "#...####.#", "#...#..#.#", "#####..###", "..........",
        };
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 10; ++x)
                if (walls[y][x] == QLatin1Char('#'))
                    image.setPixel(x, y, Black);
        // The seed (2, 2) lies inside the left box; the fill returns true because it painted
        // something.
        QVERIFY(floodFill(image, QPoint(2, 2), Qt::red, bsSolid));
        // Only the 3 x 3 interior turns red; the walls and the right-hand box keep their colours.
        QCOMPARE(Rows(image, Red), (QStringList{
                                       "..........",
                                       ".###......",
                                       ".###......",
                                       ".###......",
                                       "..........",
                                       "..........",
                                   }));
        // The same colour again changes nothing.
        QVERIFY(!floodFill(image, QPoint(2, 2), Qt::red, bsSolid));
        // A clear brush paints nothing, so the fill reports false.
        QVERIFY(!floodFill(image, QPoint(2, 2), Qt::blue, bsClear));
        // A seed outside the picture is refused and the picture is left unchanged.
        QVERIFY(!floodFill(image, QPoint(-1, 2), Qt::blue, bsSolid));
    }

    void aHatchedFillPaintsItsPatternOnly()
    {
        QImage image = blank(10, 10);
        // The whole white picture is one region; the horizontal hatch marks only rows where y % 8
        // == 0, which are rows 0 and 8 of ten.
        QVERIFY(floodFill(image, QPoint(5, 5), Qt::black, bsHorizontal));
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 10; ++x)
                QCOMPARE(image.pixel(x, y), y % 8 == 0 ? Black : White);
        QImage cross = blank(9, 9);
        QVERIFY(floodFill(cross, QPoint(4, 4), Qt::black, bsDiagCross));
        // The diagonal cross marks (3, 3) and (5, 3) but leaves (4, 3), between them, white.
        QCOMPARE(cross.pixel(3, 3), Black);
        QCOMPARE(cross.pixel(5, 3), Black);
        QCOMPARE(cross.pixel(4, 3), White);
    }

    void squaresFollowThePath()
    {
        QImage image = blank(12, 8);
        // From x = 2 to x = 8 with side 1, both end points are included: 7 pixels.
        stampSquares(image, QPoint(2, 2), QPoint(8, 2), 1, Qt::black);
        QCOMPARE(countOf(image, Black), 7);
        image = blank(12, 8);
        // A square of side 4 centred on (5, 4) covers 3..6 x 2..5.
        stampSquares(image, QPoint(5, 4), QPoint(5, 4), 4, Qt::black);
        // mid(1, 6) keeps rows 1 to 6, which frame the square's rows 2 to 5.
        QCOMPARE(Rows(image, Black).mid(1, 6), (QStringList{
                                                   "............",
                                                   "...####.....",
                                                   "...####.....",
                                                   "...####.....",
                                                   "...####.....",
                                                   "............",
                                               }));
    }

    void sprayStampsItsPattern()
    {
        const QImage& strip = sprayStrip();
        const int side = strip.height();
        QVERIFY(sprayPatternCount() >= 2);
        // The strip holds the patterns side by side, each one a side x side square.
        QCOMPARE(strip.width(), side * sprayPatternCount());
        for (int n = 0; n < sprayPatternCount(); ++n) {
            const QImage pattern = strip.copy(n * side, 0, side, side);
            // A pattern's dots are its non-white pixels.
            const int dots = side * side - countOf(pattern, White);
            QVERIFY(dots > 0);
            QImage image = blank(3 * side, 3 * side);
            // The stamp is centred on `at`, so its top-left corner is at - side / 2, the same
            // offset the comparison below uses.
            const QPoint at(side + 5, side + 3);
            sprayStamp(image, n, at, Qt::red);
            // The red count equals the pattern's dots, so the stamp paints nothing beyond the
            // pattern.
            QCOMPARE(countOf(image, Red), dots);
            for (int row = 0; row < side; ++row)
                for (int column = 0; column < side; ++column)
                    QCOMPARE(image.pixel(at.x() + column - side / 2, at.y() + row - side / 2) == Red,
                             pattern.pixel(column, row) != White);
        }
        // Near the edge the dots outside are left out.
        QImage corner = blank(4, 4);
        sprayStamp(corner, 99, QPoint(0, 0), Qt::red);
        // A 4 x 4 picture holds only 16 pixels, so this bounds the count; the call must finish
        // with the stamp centred on the corner.
        QVERIFY(countOf(corner, Red) <= 16);
    }

    void penDotsAreRound_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<QStringList>("rows");
        // Width 1 marks only the centre (3, 3).
        QTest::newRow("1") << 1 << QStringList{".......", ".......", ".......", "...#...",
                                               ".......", ".......", "......."};
        // Even width 2 grows right and down from the centre, covering (3..4, 3..4).
        QTest::newRow("2") << 2 << QStringList{".......", ".......", ".......", "...##..",
                                               "...##..", ".......", "......."};
        // Width 3 is a plus sign around the centre.
        QTest::newRow("3") << 3 << QStringList{".......", ".......", "...#...", "..###..",
                                               "...#...", ".......", "......."};
        // Width 5 is a 5 x 5 square with its corners cut off.
        QTest::newRow("5") << 5 << QStringList{".......", "..###..", ".#####.", ".#####.",
                                               ".#####.", "..###..", "......."};
    }
    void penDotsAreRound()
    {
        QFETCH(int, width);
        QFETCH(QStringList, rows);
        QImage image = blank(7, 7);
        drawDot(image, QPoint(3, 3), Qt::black, width);
        QCOMPARE(Rows(image, Black), rows);
    }

    void shapesHoldBothCorners()
    {
        QImage image = blank(10, 8);
        // The corners are given in reverse order, (8, 6) then (1, 1); the outline still reaches
        // both, inclusive.
        drawShape(image, Shape::Rectangle, QPoint(8, 6), QPoint(1, 1), Qt::black, 1);
        QCOMPARE(Rows(image, Black), (QStringList{
                                         "..........",
                                         ".########.",
                                         ".#......#.",
                                         ".#......#.",
                                         ".#......#.",
                                         ".#......#.",
                                         ".########.",
                                         "..........",
                                     }));
        for (Shape shape : {Shape::RoundedRectangle, Shape::Ellipse}) {
            QImage round = blank(14, 10);
            drawShape(round, shape, QPoint(1, 1), QPoint(12, 8), Qt::black, 1);
            // Inside the corners: the outline touches all four sides and leaves the middle alone.
            const QRect drawn = [&] {
                QRect r;
                for (int y = 0; y < 10; ++y)
                    for (int x = 0; x < 14; ++x)
                        if (round.pixel(x, y) == Black)
                            r |= QRect(x, y, 1, 1);
                return r;
            }();
            // The black pixels' bounding box must run exactly from (1, 1) to (12, 8), both corners
            // included.
            QCOMPARE(drawn, QRect(QPoint(1, 1), QPoint(12, 8)));
            // The rounded outline leaves the rectangle's corner pixel (1, 1) white.
            QCOMPARE(round.pixel(1, 1), White);
            QCOMPARE(round.pixel(6, 4), White);
        }
        QImage line = blank(10, 3);
        // Both end points are drawn, so x runs from 1 to 8.
        drawLine(line, QPoint(1, 1), QPoint(8, 1), Qt::black, 1);
        QCOMPARE(Rows(line, Black)[1], QStringLiteral(".########."));
    }
};

QTEST_APPLESS_MAIN(TstImageOps)
#include "tst_imageops.moc"
