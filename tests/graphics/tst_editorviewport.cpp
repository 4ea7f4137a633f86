// Where the drawing surface shows its picture, without a surface: the mapping between the view and
// the picture, the scroll ranges and the scroll position a new zoom keeps.

#include "editorviewport.h"

#include <QTest>

using namespace lumetra::graphics;

class TstEditorViewport : public QObject {
    Q_OBJECT
private slots:
    void aViewPointMapsToThePixelUnderItsCentre_data()
    {
        QTest::addColumn<int>("scale");
        QTest::addColumn<QPoint>("scroll");
        QTest::addColumn<QPointF>("point");
        QTest::addColumn<QPoint>("pixel");
        // Traced with the factor 400 / 100 = 4: view pixel (0, 0) has its centre at (0.5, 0.5);
        // adding the scroll gives (100.5, 42.5); dividing by 4 gives (25.1, 10.6), which floors to
        // (25, 10).
        QTest::newRow("400 %, scrolled") << 400 << QPoint(100, 42) << QPointF(0, 0) << QPoint(25, 10);
        // The centre (3.5, 1.5) plus the scroll, divided by 4, is (25.9, 10.9), so it is still
        // pixel (25, 10).
        QTest::newRow("400 %, the same pixel") << 400 << QPoint(100, 42) << QPointF(3, 1) << QPoint(25, 10);
        // (104.5, 44.5) / 4 = (26.1, 11.1) moves on to the next pixel in both directions.
        QTest::newRow("400 %, the next pixel") << 400 << QPoint(100, 42) << QPointF(4, 2) << QPoint(26, 11);
        // The point is first reduced to its view pixel (5, 7), whose centre (5.5, 7.5) floors to
        // (5, 7); the raw 5.9 plus a half would have given 6.
        QTest::newRow("100 %, inside a view pixel")
            << 100 << QPoint(0, 0) << QPointF(5.9, 7.2) << QPoint(5, 7);
        // This floors rather than truncating toward zero: the centre (-0.5, -0.5) lands on pixel
        // (-1, -1), outside the picture.
        QTest::newRow("100 %, left of the view") << 100 << QPoint(0, 0) << QPointF(-1, -1) << QPoint(-1, -1);
        // The centre 2.5 divided by the factor 1.5 is 1.67, which floors to 1.
        QTest::newRow("150 %") << 150 << QPoint(0, 0) << QPointF(2, 0) << QPoint(1, 0);
        // At the factor 0.5 the centre (3.5, 0.5) maps to (7, 1), the second of the two picture
        // pixels that view pixel spans.
        QTest::newRow("50 %: two pixels a view pixel") << 50 << QPoint(0, 0) << QPointF(3, 0) << QPoint(7, 1);
    }
    void aViewPointMapsToThePixelUnderItsCentre()
    {
        QFETCH(int, scale);
        QFETCH(QPoint, scroll);
        QFETCH(QPointF, point);
        QFETCH(QPoint, pixel);
        // The picture is 200 x 100 and the view 240 x 180 in every row; only the scale and the
        // scroll change.
        const EditorViewport view(scale, QSize(200, 100), QSize(240, 180), scroll);
        QCOMPARE(view.imagePoint(point), pixel);
    }

    void aPixelsCornerLiesInTheView_data()
    {
        QTest::addColumn<int>("scale");
        QTest::addColumn<QPoint>("scroll");
        QTest::addColumn<QPoint>("pixel");
        QTest::addColumn<QPointF>("corner");
        // This is the inverse mapping, the pixel's top-left corner times the factor minus the
        // scroll: 25 * 4 - 100 = 0 and 10 * 4 - 42 = -2, so the pixel starts above the view.
        QTest::newRow("400 %, scrolled") << 400 << QPoint(100, 42) << QPoint(25, 10) << QPointF(0, -2);
        QTest::newRow("150 %") << 150 << QPoint(0, 0) << QPoint(3, 1) << QPointF(4.5, 1.5);
        // 7 * 0.5 - 10 = -6.5 and 7 * 0.5 - 0 = 3.5.
        QTest::newRow("50 %, scrolled") << 50 << QPoint(10, 0) << QPoint(7, 7) << QPointF(-6.5, 3.5);
    }
    void aPixelsCornerLiesInTheView()
    {
        QFETCH(int, scale);
        QFETCH(QPoint, scroll);
        QFETCH(QPoint, pixel);
        QFETCH(QPointF, corner);
        const EditorViewport view(scale, QSize(200, 100), QSize(240, 180), scroll);
        QCOMPARE(view.viewPoint(pixel), corner);
    }

    void aRectangleOfPixelsCoversTheirWholeArea()
    {
        const EditorViewport view(400, QSize(200, 100), QSize(240, 180), QPoint(100, 42));
        // Two pixels across and one down at the factor 4 span 8 x 4 view units from the corner (0,
        // -2), so the rectangle covers the full area of the last pixels.
        QCOMPARE(view.viewRect(QRect(25, 10, 2, 1)), QRectF(0, -2, 8, 4));
        // The scroll divided by the factor and floored: 42 / 4 = 10.5 gives 10.
        QCOMPARE(view.visibleOrigin(), QPoint(25, 10));
    }

    void theScrollRangesFollowTheZoomedPicture_data()
    {
        QTest::addColumn<int>("scale");
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<QSize>("viewSize");
        QTest::addColumn<QSize>("content");
        QTest::addColumn<QPoint>("furthest");
        QTest::addColumn<int>("step");
        // 3 x 5 at 1.5 is 4.5 x 7.5, rounded up to 5 x 8; the furthest scroll is the content minus
        // the view, held at 0 where the view is larger (8 - 10).
        QTest::newRow("150 %: a pixel in part counts whole")
            << 150 << QSize(3, 5) << QSize(4, 10) << QSize(5, 8) << QPoint(1, 0) << 8;
        // 800 - 240 = 560 and 400 - 180 = 220; the step is 32 here but 8 at both 150 % and 50 %.
        QTest::newRow("400 %") << 400 << QSize(200, 100) << QSize(240, 180) << QSize(800, 400)
                               << QPoint(560, 220) << 32;
        QTest::newRow("50 %") << 50 << QSize(7, 3) << QSize(2, 1) << QSize(4, 2) << QPoint(2, 1) << 8;
        // An empty picture gives no content and no scrolling, but the step stays 8.
        QTest::newRow("no picture") << 100 << QSize(0, 0) << QSize(240, 180) << QSize(0, 0) << QPoint(0, 0)
                                    << 8;
    }
    void theScrollRangesFollowTheZoomedPicture()
    {
        QFETCH(int, scale);
        QFETCH(QSize, picture);
        QFETCH(QSize, viewSize);
        QFETCH(QSize, content);
        QFETCH(QPoint, furthest);
        QFETCH(int, step);
        const EditorViewport view(scale, picture, viewSize, QPoint(0, 0));
        QCOMPARE(view.contentSize(), content);
        QCOMPARE(view.scrollMaximum(), furthest);
        QCOMPARE(view.scrollStep(), step);
    }

    void aNewZoomKeepsTheMiddleOfTheView_data()
    {
        QTest::addColumn<int>("scale");
        QTest::addColumn<QPoint>("scroll");
        QTest::addColumn<QSize>("viewSize");
        QTest::addColumn<int>("newScale");
        QTest::addColumn<QPoint>("kept");
        // The middle of the view in content units is the scroll plus half the view, (50, 25),
        // which is picture point (50, 25); at 200 % that point is (100, 50), and subtracting half
        // the view gives the new scroll (50, 25).
        QTest::newRow("in") << 100 << QPoint(0, 0) << QSize(100, 50) << 200 << QPoint(50, 25);
        QTest::newRow("back out") << 200 << QPoint(50, 25) << QSize(100, 50) << 100 << QPoint(0, 0);
        // The middle (60, 25) times 3 is (180, 75); minus (50, 25) gives (130, 50).
        QTest::newRow("scrolled") << 100 << QPoint(10, 0) << QSize(100, 50) << 300 << QPoint(130, 50);
        // Rounded to the nearest; below 0 where the scroll bars hold it.
        QTest::newRow("rounded") << 300 << QPoint(0, 0) << QSize(101, 51) << 100 << QPoint(-34, -17);
    }
    // The rounded row: the middle (50.5, 25.5) at 300 % is picture point (16.83, 8.5); at 100 %,
    // minus half the view, that gives (-33.67, -17), which rounds to (-34, -17).
    void aNewZoomKeepsTheMiddleOfTheView()
    {
        QFETCH(int, scale);
        QFETCH(QPoint, scroll);
        QFETCH(QSize, viewSize);
        QFETCH(int, newScale);
        QFETCH(QPoint, kept);
        const EditorViewport view(scale, QSize(200, 100), viewSize, scroll);
        QCOMPARE(view.scrollKeepingMiddle(newScale), kept);
    }

    void theFittingScaleIsThePicturesInTheClientArea()
    {
        const EditorViewport view(1600, QSize(192, 32), QSize(240, 180), QPoint(0, 0));
        // Only the picture and client sizes count here, not the view's own scale or size: 192 x 32
        // fits 1000 x 500 by width, 1000 * 100 / 192 = 520, the same result scaleToFit gives for
        // these sizes.
        QCOMPARE(view.fitScale(QSize(1000, 500)), 520);
    }

    void anEmptyViewShowsNothingAtFullSize()
    {
        const EditorViewport view;
        QCOMPARE(view.scale(), 100);
        // A scale of 100 % gives the factor 1.0.
        QCOMPARE(view.zoomFactor(), 1.0);
        QCOMPARE(view.contentSize(), QSize(0, 0));
        QCOMPARE(view.scrollMaximum(), QPoint(0, 0));
        QCOMPARE(view.visibleOrigin(), QPoint(0, 0));
    }
};

// The tests run without an application object, so none of them may need a widget or a screen.
QTEST_APPLESS_MAIN(TstEditorViewport)
#include "tst_editorviewport.moc"
