// How the command-line tool reads its words.

#include "cliarguments.h"

#include <QtTest>

#include <optional>

using lumetra::cli::CliArguments;
using lumetra::device::displayAddresses;
using lumetra::device::NumberSet;
using lumetra::device::powerBoxAddresses;
using lumetra::device::textLineNumbers;
using lumetra::device::unitAddresses;

// Checks how CliArguments consumes option and positional words, and the exact error text it gives
// for each kind of problem.
class TestCliArguments : public QObject {
    Q_OBJECT

private slots:
    void optionsAndPositionals()
    {
        // Options may use "=value" or a separate word, and may be taken in any order relative to
        // the positional words.
        CliArguments args({"text", "--line=12", "--blink", "HELLO", "--brightness", "2"});
        QCOMPARE(args.takePositional("command"), QStringLiteral("text"));
        QCOMPARE(args.takeInt("--line", -1, 0, 255), 12);
        QVERIFY(args.takeFlag("--blink"));
        // A taken flag is consumed, so asking again finds nothing.
        QVERIFY(!args.takeFlag("--blink"));
        QCOMPARE(args.takeInt("--brightness", 3, 1, 3), 2);
        // An option that is absent gives its default, 1 here, even though 1 is also the lowest
        // value allowed.
        QCOMPARE(args.takeInt("--height", 1, 1, 2), 1);
        QCOMPARE(args.takePositional("TEXT"), QStringLiteral("HELLO"));
        // finish() succeeds only when every word was taken and no error was recorded.
        QVERIFY(args.finish());
    }

    void textThatLooksLikeAnOptionFollowsADoubleDash()
    {
        // After "--", every word is positional, even one that starts with dashes.
        CliArguments args({"--line", "3", "--", "--not-an-option"});
        QCOMPARE(args.takeInt("--line", -1, 0, 255), 3);
        QCOMPARE(args.takePositional("TEXT"), QStringLiteral("--not-an-option"));
        QVERIFY(args.finish());
    }

    // Each row is checked against the same two takes in problems(): the flag is taken first, then
    // --line.
    void problems_data()
    {
        QTest::addColumn<QStringList>("words");
        QTest::addColumn<QString>("error");
        QTest::newRow("out of range")
            << QStringList{"--line", "300"} << "--line takes a whole number from 0 to 255";
        QTest::newRow("not a number")
            << QStringList{"--line", "x"} << "--line takes a whole number from 0 to 255";
        QTest::newRow("no value") << QStringList{"--line"} << "--line needs a value";
        QTest::newRow("flag with a value")
            << QStringList{"--blink=yes", "--line", "1"} << "--blink takes no value";
        // --frob is not wrong in itself; it is reported only by finish() because no take claimed
        // it.
        QTest::newRow("left over") << QStringList{"--line", "1", "--frob"} << "unexpected --frob";
    }
    // The taken values are ignored here; only the failure and its wording matter.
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

    // Addresses and line numbers are refused unless the sign knows them, naming the ones it does.
    void numbersTheSignKnows_data()
    {
        QTest::addColumn<QString>("option");
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("taken");
        QTest::newRow("the first display") << "--address"
                                           << "1" << true;
        QTest::newRow("the last display") << "--address"
                                          << "10" << true;
        QTest::newRow("the first power box") << "--address"
                                             << "17" << true;
        QTest::newRow("the last power box") << "--address"
                                            << "20" << true;
        QTest::newRow("no unit: 0") << "--address"
                                    << "0" << false;
        QTest::newRow("no unit: 11") << "--address"
                                     << "11" << false;
        QTest::newRow("no unit: 21") << "--address"
                                     << "21" << false;
        QTest::newRow("no unit: 99") << "--address"
                                     << "99" << false;
        // -1 is refused because unitAddresses() without true leaves out "every unit";
        // unitAddresses(true) adds it.
        QTest::newRow("every unit, where one is asked") << "--address"
                                                        << "-1" << false;
        QTest::newRow("no number") << "--address"
                                   << "one" << false;
        QTest::newRow("the first cell line") << "--line"
                                             << "1" << true;
        QTest::newRow("the last cell line") << "--line"
                                            << "40" << true;
        QTest::newRow("every unit's line") << "--line"
                                           << "96" << true;
        QTest::newRow("the first scrolling row") << "--line"
                                                 << "128" << true;
        QTest::newRow("the last scrolling row") << "--line"
                                                << "137" << true;
        QTest::newRow("the text clear") << "--line"
                                        << "144" << true;
        QTest::newRow("the graphic clear") << "--line"
                                           << "160" << true;
        QTest::newRow("line 0") << "--line"
                                << "0" << false;
        QTest::newRow("line 41") << "--line"
                                 << "41" << false;
        QTest::newRow("line 95") << "--line"
                                 << "95" << false;
        QTest::newRow("line 138") << "--line"
                                  << "138" << false;
        QTest::newRow("line 255") << "--line"
                                  << "255" << false;
        QTest::newRow("line 256") << "--line"
                                  << "256" << false;
    }
    void numbersTheSignKnows()
    {
        QFETCH(QString, option);
        QFETCH(QString, value);
        QFETCH(bool, taken);
        // The allowed set is picked per option, so one test body covers both addresses and line
        // numbers.
        const NumberSet allowed = option == "--address" ? unitAddresses() : textLineNumbers();
        CliArguments args({option, value});
        // -7 is outside both sets, so getting it back shows the value was refused rather than
        // taken.
        const int got = args.takeInt(option, -7, allowed);
        QCOMPARE(args.finish(), taken);
        QCOMPARE(got, taken ? value.toInt() : -7);
        // The error joins the option name with the set's own description, so the refusal names
        // every accepted range.
        if (!taken)
            QCOMPARE(args.error(), option + " takes " + allowed.describe());
    }

    void theWordsOfTheNumbersTheSignKnows()
    {
        // Parts are joined with commas and a final "or". Two parts give "A or B"; with -1 added
        // there are three, giving "A, B or C".
        QCOMPARE(unitAddresses().describe(), QStringLiteral("1..10 (a display) or 17..20 (a power box)"));
        QCOMPARE(unitAddresses(true).describe(),
                 QStringLiteral("1..10 (a display), 17..20 (a power box) or -1 (every unit)"));
        QCOMPARE(displayAddresses().describe(), QStringLiteral("1..10 (a display)"));
        QCOMPARE(powerBoxAddresses().describe(), QStringLiteral("17..20 (a power box)"));
        QCOMPARE(textLineNumbers().describe(),
                 QStringLiteral(
                     "1..40 (a display cell's line), 96 (every unit's brightness level and scroll speed), "
                     "128..137 (a scrolling row), 144 (the text units' clear and scroll stop) or 160 (the "
                     "graphic units' clear)"));
    }

    void missingPositional()
    {
        CliArguments args({});
        // Passing false makes the word optional: absence yields an empty string and leaves ok()
        // true.
        QVERIFY(args.takePositional("FILE", false).isEmpty());
        QVERIFY(args.ok());
        // Without false, the same absence records "FILE is missing".
        args.takePositional("FILE");
        QCOMPARE(args.error(), QStringLiteral("FILE is missing"));
    }

    // A required option that is absent is told once every word was read, in the order the options
    // were read: a wrong value or a missing positional word read after it is told first.
    void requiredOptions_data()
    {
        QTest::addColumn<QStringList>("words");
        QTest::addColumn<QString>("error"); // empty: taken
        QTest::newRow("both given") << QStringList{"--config", "a.vis", "--bank", "3", "FILE"} << "";
        QTest::newRow("both given with =") << QStringList{"--config=a.vis", "--bank=3", "FILE"} << "";
        QTest::newRow("the first missing") << QStringList{"--bank", "3", "FILE"} << "--config is missing";
        // "--config=" gives an empty value, and that counts as missing.
        QTest::newRow("an empty value is missing")
            << QStringList{"--config=", "--bank", "3", "FILE"} << "--config is missing";
        QTest::newRow("the second missing")
            << QStringList{"--config", "a.vis", "FILE"} << "--bank is missing";
        QTest::newRow("both missing: the first read") << QStringList{"FILE"} << "--config is missing";
        // The range error is recorded as soon as --bank is read. The absent --config, read
        // earlier, is only told at finish(), so 17 wins.
        QTest::newRow("a wrong number before a missing option")
            << QStringList{"--bank", "17", "FILE"} << "--bank takes a whole number from 1 to 16";
        QTest::newRow("no number before a missing option")
            << QStringList{"--bank", "x", "FILE"} << "--bank takes a whole number from 1 to 16";
        QTest::newRow("a missing word before a missing option")
            << QStringList{"--bank", "3"} << "FILE is missing";
        // A trailing --config with no value is a value error, not an absence, so it is told at
        // once.
        QTest::newRow("no value before a missing option")
            << QStringList{"--bank", "3", "FILE", "--config"} << "--config needs a value";
        // Required options are checked before leftover words, so --config is reported rather than
        // --frob.
        QTest::newRow("a missing option before a word left over")
            << QStringList{"--bank", "3", "FILE", "--frob"} << "--config is missing";
        QTest::newRow("left over") << QStringList{"--config", "a.vis", "--bank", "3", "FILE", "--frob"}
                                   << "unexpected --frob";
    }
    void requiredOptions()
    {
        QFETCH(QStringList, words);
        QFETCH(QString, error);
        CliArguments args(words);
        // takeRequired returns an empty string when absent, and takeRequiredInt returns an empty
        // optional, so the values are compared only on success.
        const QString config = args.takeRequired("--config");
        const std::optional<int> bank = args.takeRequiredInt("--bank", 1, 16);
        const QString file = args.takePositional("FILE");
        // finish() and error() must agree: success exactly when no error text is expected.
        QCOMPARE(args.finish(), error.isEmpty());
        QCOMPARE(args.error(), error);
        if (error.isEmpty()) {
            QCOMPARE(config, QStringLiteral("a.vis"));
            QCOMPARE(bank.value_or(-1), 3);
            QCOMPARE(file, QStringLiteral("FILE"));
        }
    }

    void requiredNumberTheSignKnows()
    {
        CliArguments given({"--line", "96"});
        // The NumberSet form of takeRequiredInt checks membership rather than a min and max.
        QCOMPARE(given.takeRequiredInt("--line", textLineNumbers()).value_or(-1), 96);
        QVERIFY(given.finish());

        CliArguments wrong({"--line", "95"});
        QVERIFY(!wrong.takeRequiredInt("--line", textLineNumbers()).has_value());
        QCOMPARE(wrong.error(), QStringLiteral("--line takes ") + textLineNumbers().describe());

        CliArguments absent({});
        QVERIFY(!absent.takeRequiredInt("--line", textLineNumbers()).has_value());
        // Absence alone does not end ok(); finish() is what turns it into "--line is missing".
        QVERIFY(absent.ok());
        QVERIFY(!absent.finish());
        QCOMPARE(absent.error(), QStringLiteral("--line is missing"));
    }

    // A command that checks the values it was given tells what is missing first.
    void missingOptionsComeBeforeLaterChecks()
    {
        CliArguments args({"--at", "never"});
        QVERIFY(args.takeRequired("--config").isEmpty());
        QCOMPARE(args.takeValue("--at"), QStringLiteral("never"));
        QVERIFY(args.ok());
        // checkRequired() reports the absent --config before finish(), so a command can skip its
        // later value checks.
        QVERIFY(!args.checkRequired());
        // Even after a later failure is recorded, the missing option is what finish() reports.
        args.fail("--at takes a time");
        QVERIFY(!args.finish());
        QCOMPARE(args.error(), QStringLiteral("--config is missing"));
    }

    void missingInSomeCases()
    {
        CliArguments args({"--out", "x"});
        args.takeValue("--out");
        // failMissing records an absence by name without any take, for options required only in
        // some cases.
        args.failMissing("--bank");
        QVERIFY(!args.finish());
        QCOMPARE(args.error(), QStringLiteral("--bank is missing"));
    }

    void wholeNumbers_data()
    {
        QTest::addColumn<QString>("text");
        // The -1 column matches value_or(-1), which stands for "no number".
        QTest::addColumn<int>("number"); // -1: none
        QTest::newRow("the lowest") << "1" << 1;
        QTest::newRow("the highest") << "16" << 16;
        QTest::newRow("below") << "0" << -1;
        QTest::newRow("above") << "17" << -1;
        QTest::newRow("negative") << "-3" << -1;
        QTest::newRow("no number") << "x" << -1;
        QTest::newRow("a fraction") << "1.5" << -1;
        QTest::newRow("nothing") << "" << -1;
    }
    void wholeNumbers()
    {
        QFETCH(QString, text);
        QFETCH(int, number);
        // wholeNumber is static and inclusive at both ends. It refuses a sign, a fraction and
        // empty text as well as values outside 1..16.
        QCOMPARE(CliArguments::wholeNumber(text, 1, 16).value_or(-1), number);
    }
};

// No widgets are used, so the test runs without an application object.
QTEST_APPLESS_MAIN(TestCliArguments)
#include "tst_cliarguments.moc"
