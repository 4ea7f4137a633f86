// How the command-line tool reads its words.

#include "cliarguments.h"

#include <QtTest>

using lumetra::cli::CliArguments;

class TestCliArguments : public QObject {
    Q_OBJECT

private slots:
    void optionsAndPositionals()
    {
        CliArguments args({"text", "--line=12", "--blink", "HELLO", "--brightness", "2"});
        QCOMPARE(args.takePositional("command"), QStringLiteral("text"));
        QCOMPARE(args.takeInt("--line", -1, 0, 255), 12);
        QVERIFY(args.takeFlag("--blink"));
        QVERIFY(!args.takeFlag("--blink"));
        QCOMPARE(args.takeInt("--brightness", 3, 1, 3), 2);
        QCOMPARE(args.takeInt("--height", 1, 1, 2), 1);
        QCOMPARE(args.takePositional("TEXT"), QStringLiteral("HELLO"));
        QVERIFY(args.finish());
    }

    void textThatLooksLikeAnOptionFollowsADoubleDash()
    {
        CliArguments args({"--line", "3", "--", "--not-an-option"});
        QCOMPARE(args.takeInt("--line", -1, 0, 255), 3);
        QCOMPARE(args.takePositional("TEXT"), QStringLiteral("--not-an-option"));
        QVERIFY(args.finish());
    }

    void problems_data()
    {
        QTest::addColumn<QStringList>("words");
        QTest::addColumn<QString>("error");
        QTest::newRow("out of range") << QStringList{"--line", "300"} << "--line takes a whole number from 0 to 255";
        QTest::newRow("not a number") << QStringList{"--line", "x"} << "--line takes a whole number from 0 to 255";
        QTest::newRow("no value") << QStringList{"--line"} << "--line needs a value";
        QTest::newRow("flag with a value") << QStringList{"--blink=yes", "--line", "1"} << "--blink takes no value";
        QTest::newRow("left over") << QStringList{"--line", "1", "--frob"} << "unexpected --frob";
    }
    void problems()
    {
        QFETCH(QStringList, words);
        QFETCH(QString, error);
        CliArguments args(words);
        args.takeFlag("--blink");
        args.takeInt("--line", -1, 0, 255);
        QVERIFY(!args.finish());
        QCOMPARE(args.error(), error);
    }

    void missingPositional()
    {
        CliArguments args({});
        QVERIFY(args.takePositional("FILE", false).isEmpty());
        QVERIFY(args.ok());
        args.takePositional("FILE");
        QCOMPARE(args.error(), QStringLiteral("FILE is missing"));
    }
};

QTEST_APPLESS_MAIN(TestCliArguments)
#include "tst_cliarguments.moc"
