// The scripted prompter fails a test on anything its script did not say.

#include "scriptedprompter.h"

#include <QtTest>

using lumetra::testing::ScriptedPrompter;
using Answer = ScriptedPrompter::Answer;

// Each departure from the script must reach onFailure as exactly one text, and a followed script
// must leave no expected prompt behind.
class TestScriptedPrompter : public QObject {
    Q_OBJECT

private slots:
    // Each row pairs a scene, played by the switch in the test below, with the one failure text
    // that scene must raise.
    void departuresFromTheScriptFail_data()
    {
        QTest::addColumn<int>("scene");
        QTest::addColumn<QString>("failure");
        QTest::newRow("a message nobody expected") << 0 << "unexpected message \"Check serial port\"";
        QTest::newRow("another message")
            << 1 << "expected message \"Saved\", got message \"Check serial port\"";
        QTest::newRow("Yes/No offered, Yes/No/Cancel expected")
            << 2 << "expected question \"Save?\" (Yes/No/Cancel), got question \"Save?\" (Yes/No)";
        QTest::newRow("an answer left unused")
            << 3 << "1 expected prompt(s) never came, the first: question \"Save?\" (Yes/No)";
        QTest::newRow("a file choice instead of a message")
            << 4 << "expected message \"Saved\", got open-file choice";
    }
    void departuresFromTheScriptFail()
    {
        QFETCH(int, scene);
        QFETCH(QString, failure);
        QStringList failures;
        {
            ScriptedPrompter prompter;
            // Failures are collected here rather than failing the test, so that their exact
            // wording can be compared.
            prompter.onFailure = [&](const QString& what) { failures.append(what); };
            switch (scene) {
            case 0:
                prompter.message(QStringLiteral("Check serial port"));
                break;
            case 1:
                prompter.expectMessage(QStringLiteral("Saved"));
                prompter.message(QStringLiteral("Check serial port"));
                break;
            case 2:
                // The script wants the question with Cancel offered, the third argument being
                // true, while the code asks it with Yes/No only; the prompter still answers No.
                prompter.expectQuestion(QStringLiteral("Save?"), Answer::Yes, true);
                QCOMPARE(prompter.question(QStringLiteral("Save?"), false), Answer::No);
                break;
            case 3:
                prompter.expectQuestion(QStringLiteral("Save?"), Answer::Yes);
                break;
            case 4:
                prompter.expectMessage(QStringLiteral("Saved"));
                // A file choice met where a message was expected yields an empty name besides the
                // failure.
                QVERIFY(prompter.openFileName({}, {}).isEmpty());
                break;
            }
        }
        QCOMPARE(failures, QStringList{failure});
    }

    void theScriptIsFollowed()
    {
        ScriptedPrompter prompter;
        // Here any departure fails the test at once.
        prompter.onFailure = [](const QString& what) { QFAIL(qPrintable(what)); };
        // Each expect call returns the prompter, so the script chains in the order the prompts
        // must come.
        prompter.expectQuestion(QStringLiteral("Close?"), Answer::Cancel, true)
            .expectSaveFile(QStringLiteral("/tmp/x.vis"))
            .expectMessage(QStringLiteral("Done"));
        QCOMPARE(prompter.question(QStringLiteral("Close?"), true), Answer::Cancel);
        QCOMPARE(prompter.saveFileName({}, {}), QStringLiteral("/tmp/x.vis"));
        prompter.message(QStringLiteral("Done"));
        // Zero here shows that all three scripted answers were used.
        QCOMPARE(prompter.pending(), 0);
    }
};

QTEST_APPLESS_MAIN(TestScriptedPrompter)
#include "tst_scriptedprompter.moc"
