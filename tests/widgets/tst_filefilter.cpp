// The file dialog's type filter: items, masks, extensions and the path a typed name gets.

#include "filefilter.h"

#include <QtTest>

using lumetra::widgets::FileFilter;

// Each check calls FileFilter's static helpers or one object built from a filter string, and the
// expected values pin down how a filter splits into items, how an item gives its mask and
// extension, and how a typed name becomes a path.
class TestFileFilter : public QObject {
    Q_OBJECT

private slots:
    void items_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QStringList>("items");
        // The filter splits at each '|', and every piece becomes an item exactly as written, with
        // its patterns in parentheses kept.
        QTest::newRow("three types") << QStringLiteral(
                                            "Text File (*.txt)|Bmp File (*.bmp)|All file (*.txt;*.bmp)")
                                     << QStringList{"Text File (*.txt)", "Bmp File (*.bmp)",
                                                    "All file (*.txt;*.bmp)"};
        // The leading, doubled and trailing bars give five pieces, three of them empty. The empty
        // ones are dropped rather than shown as blank items.
        QTest::newRow("empty pieces dropped")
            << QStringLiteral("|A (*.a)||B (*.b)|") << QStringList{"A (*.a)", "B (*.b)"};
        // A null filter gives no items at all, not a single empty item.
        QTest::newRow("no filter") << QString() << QStringList{};
    }
    void items()
    {
        QFETCH(QString, filter);
        QFETCH(QStringList, items);
        QCOMPARE(FileFilter::itemsOf(filter), items);
    }

    // Of the 150 joined pieces, only the first hundred are looked at. Piece 10 is empty and is one
    // of those hundred, so 100 - 1 = 99 items remain, and the last is piece 99, "T99 (*.t99)".
    // Pieces 100 to 149 never appear.
    void atMostAHundredPieces()
    {
        QStringList pieces;
        for (int i = 0; i < 150; ++i)
            pieces.append(QStringLiteral("T%1 (*.t%1)").arg(i));
        // An empty piece among the first hundred still counts as a piece.
        pieces[10].clear();
        const QStringList items = FileFilter::itemsOf(pieces.join(QLatin1Char('|')));
        QCOMPARE(items.size(), 99);
        QCOMPARE(items.last(), QStringLiteral("T99 (*.t99)"));
    }

    // The mask is the text inside the item's parentheses. The extension is taken from the mask
    // only when it holds a single "*." pattern.
    void maskAndExtension_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("mask");
        QTest::addColumn<QString>("extension");
        QTest::newRow("one pattern") << "Text File (*.txt)"
                                     << "*.txt"
                                     << ".txt";
        // A ';' in the mask means several patterns, so no single extension can be added to a typed
        // name.
        QTest::newRow("two patterns") << "All file (*.txt;*.bmp)"
                                      << "*.txt;*.bmp"
                                      << "";
        // "*.*" gives ".*", which fullPath treats like no extension at all (see "any extension
        // counts as none").
        QTest::newRow("any file") << "All (*.*)"
                                  << "*.*"
                                  << ".*";
        QTest::newRow("pattern without extension") << "Makefiles (Makefile)"
                                                   << "Makefile"
                                                   << "";
        // Only the text inside the parentheses counts; " 1 bit" after them is ignored.
        QTest::newRow("text after the mask") << "Pictures (*.bmp) 1 bit"
                                             << "*.bmp"
                                             << ".bmp";
        // With no parentheses the item falls back to "*.*", so it matches any file.
        QTest::newRow("no parentheses") << "Everything"
                                        << "*.*"
                                        << ".*";
    }
    void maskAndExtension()
    {
        QFETCH(QString, item);
        QFETCH(QString, mask);
        QFETCH(QString, extension);
        QCOMPARE(FileFilter::maskOf(item), mask);
        QCOMPARE(FileFilter::extensionOf(mask), extension);
    }

    // select keeps an index only within the items. With three items (0 to 2), both 3 and -1 fall
    // back to 0, the first item. With no items, selected is -1 and patterns fall back to "*.*".
    // The extension is then empty, although extensionOf("*.*") gives ".*".
    void selectionFollowsIndex_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("selected");
        QTest::addColumn<QStringList>("patterns");
        QTest::addColumn<QString>("extension");
        const QString three = QStringLiteral("Text File (*.txt)|Bmp File (*.bmp)|All file (*.txt;*.bmp)");
        QTest::newRow("second") << three << 1 << 1 << QStringList{"*.bmp"} << ".bmp";
        // patterns splits the mask at ';', so "*.txt;*.bmp" becomes two entries.
        QTest::newRow("third") << three << 2 << 2 << QStringList{"*.txt", "*.bmp"} << "";
        QTest::newRow("beyond the last") << three << 3 << 0 << QStringList{"*.txt"} << ".txt";
        QTest::newRow("negative") << three << -1 << 0 << QStringList{"*.txt"} << ".txt";
        QTest::newRow("no items") << QString() << 0 << -1 << QStringList{"*.*"} << "";
    }
    void selectionFollowsIndex()
    {
        QFETCH(QString, filter);
        QFETCH(int, index);
        QFETCH(int, selected);
        QFETCH(QStringList, patterns);
        QFETCH(QString, extension);
        FileFilter types(filter);
        types.select(index);
        QCOMPARE(types.selected(), selected);
        QCOMPARE(types.patterns(), patterns);
        QCOMPARE(types.extension(), extension);
    }

    // The typed name is trimmed. Its last extension is replaced by the type's, or the type's is
    // added when the name has none. An empty extension or ".*" leaves the name as typed, and an
    // empty or blank name gives no path.
    void fullPath_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("extension");
        QTest::addColumn<QString>("path");
        QTest::newRow("extension added") << "/data/texts"
                                         << "report"
                                         << ".txt"
                                         << "/data/texts/report.txt";
        QTest::newRow("extension replaced") << "/data/texts"
                                            << "report.doc"
                                            << ".txt"
                                            << "/data/texts/report.txt";
        // Only the part after the last dot counts as the extension, so "a.b.c" keeps "a.b" and
        // ends in ".bmp".
        QTest::newRow("last extension replaced") << "/d"
                                                 << "a.b.c"
                                                 << ".bmp"
                                                 << "/d/a.b.bmp";
        // A leading dot is part of the name, not an extension, so ".txt" is appended instead of
        // replacing ".plan".
        QTest::newRow("hidden file keeps its name") << "/d"
                                                    << ".plan"
                                                    << ".txt"
                                                    << "/d/.plan.txt";
        QTest::newRow("no extension: name kept") << "/d"
                                                 << "report.doc"
                                                 << ""
                                                 << "/d/report.doc";
        QTest::newRow("any extension counts as none") << "/d"
                                                      << "report.doc"
                                                      << ".*"
                                                      << "/d/report.doc";
        QTest::newRow("spaces around the name") << "/d"
                                                << "  report "
                                                << ".txt"
                                                << "/d/report.txt";
        // The root folder is joined without doubling its slash, giving "/x.bmp" and not "//x.bmp".
        QTest::newRow("root folder") << "/"
                                     << "x"
                                     << ".bmp"
                                     << "/x.bmp";
        QTest::newRow("empty name") << "/d"
                                    << ""
                                    << ".txt"
                                    << "";
        // Blank text is trimmed to nothing, so, as with the empty name, the result is an empty
        // path and not the bare folder.
        QTest::newRow("blank name") << "/d"
                                    << "   "
                                    << ".txt"
                                    << "";
    }
    void fullPath()
    {
        QFETCH(QString, folder);
        QFETCH(QString, name);
        QFETCH(QString, extension);
        QFETCH(QString, path);
        QCOMPARE(FileFilter::fullPath(folder, name, extension), path);
    }
};

// The tests build no widgets, so no application object is created.
QTEST_APPLESS_MAIN(TestFileFilter)
#include "tst_filefilter.moc"
